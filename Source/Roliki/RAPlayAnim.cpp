// The animation trigger, and the typed target look-up of the one-shot actions.
#include "Roliki/RAPlayAnim.h"

#include "Roliki/AnimAlpha.h"
#include "Roliki/RAVisible.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/ModelAnimation3D.h>
#include <dvkgame/ParticleSystem.h>

// Looks up an action's target by name and kind, and uses it to start an animation or an alpha wave
// once the clock reaches the start time. Load fills either mWave or mModel depending on
// mAnimAlpha, and Fire and Reset branch on the same flag. Update fires the trigger, and Reset
// rewinds the clock and prepares the target for another run.
template <class T>
int FindTypedTarget(const TiXmlElement* element, const TRolikModelMap* models, const wchar_t* source,
                    const wchar_t* missing, T*& out)
{
    out = nullptr;
    std::wstring name;
    if (!ReadAttributeUpper(element, "Model", name))
        return 0;
    // The empty iterator only gives both branches one type; the null test below comes first, so it
    // is never compared.
    auto found = models != nullptr ? models->find(name) : TRolikModelMap::const_iterator{};
    if (models == nullptr || found == models->end() || found->second == nullptr)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, source, __LINE__, missing, name.c_str());
        return E_FAIL;
    }
    out = dynamic_cast<T*>(found->second);
    if (out == nullptr)
        dvkcore::Report(dvkcore::ELogLevel::Warning, source, __LINE__, L"%s is of another kind",
                        name.c_str());
    // A target of the wrong kind still counts as success, so callers must check out for null.
    return 0;
}

// The template body exists only in this file, so each kind used elsewhere needs its own
// instantiation here or the program won't link.
template int FindTypedTarget<dvkgame::CModelAnimation3D>(const TiXmlElement*, const TRolikModelMap*,
                                                         const wchar_t*, const wchar_t*,
                                                         dvkgame::CModelAnimation3D*&);
template int FindTypedTarget<CAnimAlpha>(const TiXmlElement*, const TRolikModelMap*, const wchar_t*,
                                         const wchar_t*, CAnimAlpha*&);
template int FindTypedTarget<dvkgame::CParticleSystem>(const TiXmlElement*, const TRolikModelMap*,
                                                       const wchar_t*, const wchar_t*,
                                                       dvkgame::CParticleSystem*&);

int CRAPlayAnim::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    const wchar_t* source = L".\\Source\\Roliki\\RAPlayAnim";
    int flag = 0;
    // The && skips flag when the attribute is missing, so one buffer can serve all three reads.
    mAnimAlpha = ReadAttributeUpper(element, "AnimAlpha", flag) && flag == 1;
    mLoop = ReadAttributeUpper(element, "Loop", flag) && flag == 1;
    mBlend = ReadAttributeUpper(element, "Blend", flag) && flag == 1;
    ReadAttributeUpper(element, "Anim", mAnim);
    // The flag must be read before this, as it decides which kind the name is cast to.
    const int found = mAnimAlpha
                          ? FindTypedTarget(element, mModels, source, L"play anim can't find ", mWave)
                          : FindTypedTarget(element, mModels, source, L"play anim can't find ", mModel);
    if (found < 0)
        return E_FAIL;
    ReadTiming(element);
    return 0;
}

void CRAPlayAnim::Fire()
{
    if (mAnimAlpha)
    {
        if (mWave != nullptr)
            mWave->Play(mLoop ? 1 : 0);
        return;
    }
    // Null when the element named no model or one of another kind; Load accepts both.
    if (mModel == nullptr)
        return;
    if (mLoop && mBlend)
    {
        mModel->PlayBlendLoop(mAnim, true, false, 0.0f, nullptr, nullptr);
        mModel->SetRender2D(0);
    }
    else if (mLoop)
        mModel->PlayLoop(mAnim, true, false, 0.0f, nullptr, nullptr);
    else if (mBlend)
        mModel->PlayBlend(mAnim, true, false, 0.0f, nullptr, nullptr);
    else
        mModel->Play(mAnim, true, false, 0.0f, nullptr, nullptr);
}

int CRAPlayAnim::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    // The test gets the clock from before this step, so dt must be added afterwards; the other
    // order would test the following interval.
    if (FiresInStep(mElapsed, dt, mStart))
        Fire();
    mElapsed += dt;
    return 0;
}

int CRAPlayAnim::Reset()
{
    mElapsed = 0.0f;
    if (mAnimAlpha)
    {
        if (mWave != nullptr)
            mWave->mClock = -1.0f;
        return 0;
    }
    if (mModel == nullptr)
        return 0;
    // Puts the model at the animation's own starting transform, so it stands in place before the
    // trigger fires.
    mModel->SetLocationMatrix3D(mModel->GetTransformFirstMesh(mAnim));
    // Play followed at once by Stop selects mAnim without letting it run on; Fire starts it
    // properly later.
    mModel->Play(mAnim, true, false, 0.0f, nullptr, nullptr);
    mModel->Stop(0);
    if (mBlend)
        mModel->SetRender2D(0);
    return 0;
}
