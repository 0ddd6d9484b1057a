// Sounds and fragment bursts of the scripted level and region classes.
#include "Levels/LevelEffects.h"

#include "EngineGlobals.h"
#include "Levels/BaseBack.h"
#include "Objects/ROModelAnimatoinList.h"

#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/ParticleSystem.h>
#include <dvkgame/StaticObject3D.h>

void PlaceAndRender(dvkgame::CBaseGeometryObject* model, const dvkmath::Vec3f& at)
{
    if (!model)
        return;
    model->SetPosition3D(at);
    model->Render();
}

void PlayLevelSound(const wchar_t* name)
{
    if (gSoundSystem)
        gSoundSystem->PlaySound(name, 0.0f, 1);
}

void BuildFragmentList(CBaseBack& scene, const std::vector<std::wstring>& names, FragmentList& out)
{
    out.clear();
    for (const std::wstring& name : names)
        out.push_back(dynamic_cast<dvkgame::CStaticObject3D*>(scene.GetObjectModel(name)));
}

std::vector<std::wstring> NumberedNames(const std::wstring& prefix, int first, int last)
{
    std::vector<std::wstring> names;
    for (int i = first; i <= last; ++i)
        names.push_back(prefix + std::to_wstring(i));
    return names;
}

dvkgame::CParamInitEmiterStaticObj3D FragmentBurstRecord(const FragmentList& list,
                                                         const std::wstring& emitter)
{
    dvkgame::CParamInitEmiterStaticObj3D record;
    record.mPieceCount = int(list.size());
    record.mEmitCount = int(list.size());
    record.mStaticFlag1 = 1;
    record.mStaticFlag2 = 1;
    record.SetStaticObjects(list);
    record.mEmiterName = emitter;
    record.mPieceFlag = 1;
    return record;
}

void StartFragmentBurst(dvkgame::CParticleSystem* particles, const FragmentList& list,
                        const std::wstring& emitter)
{
    if (particles)
        particles->AddEmiter(FragmentBurstRecord(list, emitter), 0.0f);
}

void PlayClickAnimation(CBaseBack& scene, const std::wstring& object)
{
    if (auto* animated = dynamic_cast<CROModelAnimatoinList*>(scene.GetObjectModel(object)))
        animated->PlayClickAnim();
}
