// Small steps the scripted level and region classes share: a sound of the game core's sound system and
// the fragment bursts that throw scene models through the level's effect particle system.
#pragma once

#include <dvkgame/ParamInitEmiterStaticObj3D.h>

#include <string>
#include <vector>

class CBaseBack;

namespace dvkgame
{
class CBaseGeometryObject;
class CParticleSystem;
} // namespace dvkgame

using FragmentList = std::vector<dvkgame::CStaticObject3D*>;

// Moves the model to the point and draws it there (a carried item at the cursor); nothing for null.
void PlaceAndRender(dvkgame::CBaseGeometryObject* model, const dvkmath::Vec3f& at);

// Plays the sound once through gSoundSystem (fade 0, restart); nothing without a sound system.
void PlayLevelSound(const wchar_t* name);

// The named scene object's click animation, when it is an animated model with a list of animations.
void PlayClickAnimation(CBaseBack& scene, const std::wstring& object);

// The list rebuilt from scratch: the visual model of each named object, null where one is missing.
void BuildFragmentList(CBaseBack& scene, const std::vector<std::wstring>& names, FragmentList& out);
// Names of a prefix followed by i in decimal, i = first .. last.
std::vector<std::wstring> NumberedNames(const std::wstring& prefix, int first, int last);
// The burst record of the list: its length as both counts, the static and piece flags 1, the emitter.
dvkgame::CParamInitEmiterStaticObj3D FragmentBurstRecord(const FragmentList& list,
                                                         const std::wstring& emitter);
// Hands the list to the particle system as one fragment burst of the named emitter at time 0; nothing
// without a particle system. Null entries count.
void StartFragmentBurst(dvkgame::CParticleSystem* particles, const FragmentList& list,
                        const std::wstring& emitter);
