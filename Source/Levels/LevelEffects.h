// Small steps the scripted level and region classes share: a sound of the game core's sound system, the
// fragment bursts that throw scene models through the level's effect particle system, the texture and
// blend states of their own draws, the view's jolt and the light of falling stones.
#pragma once

#include <dvkgame/ParamInitEmiterStaticObj3D.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBaseBack;

namespace dvkgame
{
class CBaseGeometryObject;
class CGameLight;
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

// The texture coordinates of the stage moved by (u, v) in the next draws (a two-coordinate transform).
void ShiftTexture(int stage, float u, float v);
// The stage's texture transform back to identity and off.
void ResetTextureShift(int stage);
// Texture addressing of the stage in u and v (D3DTADDRESS_WRAP, _CLAMP).
void SetTextureAddress(int stage, uint32_t mode);
// Every sub-mesh of the model drawn with the named render setting; a renderer without it keeps the mesh's.
void SetModelSeting(dvkgame::CStaticObject3D& model, const wchar_t* name);

// Textured, alpha-blended drawing under the caller's states (RenderEx without the mesh's setting):
// lighting on, Gouraud, no fog, solid fill, the given blend factors, optionally the alpha test (>= 1),
// vertex colour off with the diffuse colour from the material, stage 0 texture x diffuse, stage 1 off.
// Every state it changes is put back when it goes out of scope, so later draws see the scene's states.
class CBlendedTexturing
{
  public:
    CBlendedTexturing(uint32_t srcBlend, uint32_t destBlend, bool alphaTest);
    ~CBlendedTexturing();
    CBlendedTexturing(const CBlendedTexturing&) = delete;
    CBlendedTexturing& operator=(const CBlendedTexturing&) = delete;

  private:
    struct SSaved
    {
        int stage; // -1 for a render state
        int type;
        uint32_t value;
    };
    void Set(int stage, int type, uint32_t value);

    std::vector<SSaved> mSaved;
};

// The view's jolt, the Z offset of the scene matrix at progress q of the jolt: 0 at both ends, -49 in
// the middle, 0 from 1 on.
float SceneJolt(float q);

// The warm point light "LightObval" that lights falling rocks and stones, switched off.
std::unique_ptr<dvkgame::CGameLight> MakeFallLight();
// Models drawn under a light of their own: the scene light off, `own` on, the ambient colour (ARGB), the
// depth test on, culling on when asked.
void UseOwnLight(dvkgame::CGameLight* own, uint32_t ambient, bool cull);
// Back to the scene's lighting: the scene light on, `own` off, white ambient, depth test and culling off.
void UseSceneLight(dvkgame::CGameLight* own);
