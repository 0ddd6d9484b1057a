// The shot base.
#include "Roliki/BaseRolik.h"

#include "Roliki/RolikActionsManager.h"
#include "Roliki/RolikInterface.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>

#include <cmath>

// Runs the life of a cut-scene shot between its action manager and the overlay it borrows. Init
// binds the overlay, StartShot resets both, then UpdateShot and RenderShot serve each frame until
// IsFinished reports that the overlay is done. Release drops the manager, and the overlay may
// never have been bound, so the methods test both pointers before use.
CBaseRolik::CBaseRolik(dvkgame::CGameCore* core)
    : dvkgame::CBaseObject(core), mManager(std::make_unique<RolikActionsManager>(core))
{
    for (auto& row : mMatrix.m)
        for (float& v : row)
            v = 0.0f;
}

CBaseRolik::~CBaseRolik()
{
    // Drops the manager ahead of the registry; Release alone would empty the registry first.
    mManager.reset();
    Release(0);
}

int CBaseRolik::Load(unsigned long flags)
{
    mFlags = flags;
    // A registry result of 0 ends the call before the manager's models are touched, but mFlags has
    // already changed.
    if (mRegistry.Load(flags) == 0)
        return 0;
    if (mManager)
        mManager->LoadModels(flags);
    return 1;
}

int CBaseRolik::UnLoad(unsigned long flags)
{
    mFlags = flags;
    if (mRegistry.UnLoad(flags) == 0)
        return 0;
    if (mManager)
        mManager->UnLoadModels(flags);
    return 1;
}

int CBaseRolik::Release(int /*flags*/)
{
    mRegistry.ReleaseAll();
    mManager.reset();
    return 0;
}

int CBaseRolik::RenderInterface()
{
    if (mInterface != nullptr)
        mInterface->Render();
    return 0;
}

int CBaseRolik::Init()
{
    mInterface = PeekRolikInterface();
    if (mInterface == nullptr)
    {
        ROLIK_LOG(Error, L".\\Source\\Roliki\\BaseRolik", L"RInterface is null!");
        return E_FAIL;
    }
    return 0;
}

int CBaseRolik::UpdateShot(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mManager)
        mManager->Update(dt, cursor);
    if (mInterface == nullptr)
        return 0;
    mInterface->Update(dt, cursor);
    // Tested after the manager's update. Nothing here remembers that the fade began, so
    // StartFadeOut is called again on each frame while the clock is past mTime.
    if (mManager && mManager->mTime < mManager->mClock)
        mInterface->StartFadeOut();
    mSkipped = mInterface->IsSkipped();
    return 0;
}

void CBaseRolik::SetTransform(float ox, float /*oy*/, float oz, float sx, float /*sy*/, float sz, float a)
{
    const float c = a == 0.0f ? 1.0f : std::cos(a);
    const float s = a == 0.0f ? 0.0f : std::sin(a);
    // For row vectors: turns the point about Y, subtracts the origin, then scales, leaving the
    // height alone. With ox 10, sx 2 and no angle, x = 12 becomes 24 - 20 = 4.
    dvkmath::Mat4f m;
    m.m[0][0] = sx * c;
    m.m[0][2] = -sz * s;
    m.m[1][1] = 1.0f;
    m.m[2][0] = sx * s;
    m.m[2][2] = sz * c;
    m.m[3][0] = -ox * sx;
    m.m[3][2] = -oz * sz;
    m.m[3][3] = 1.0f;
    mMatrix = m;
    mRegistry.SetWorldMatrix3D(mMatrix);
}

int CBaseRolik::LoadShot(unsigned long /*flags*/, const std::wstring& /*file*/)
{
    return 0;
}

int CBaseRolik::Reset()
{
    mSkipped = false;
    // The overlay gets this shot's fade times before its own Reset runs.
    if (mInterface != nullptr && mManager)
        mInterface->SetFadeTimes(mManager->mFadeIn, mManager->mFadeOut);
    if (mInterface != nullptr)
        mInterface->Reset();
    if (mManager)
        mManager->Reset();
    return 0;
}

int CBaseRolik::ReInit()
{
    if (mInterface != nullptr)
        mInterface->ReInit();
    return 0;
}

int CBaseRolik::IsFinished() const
{
    // A shot with no overlay counts as finished at once, so a failed Init cannot hold up a caller
    // waiting for the end.
    return mInterface == nullptr || mInterface->IsFinished() != 0 ? 1 : 0;
}

void CBaseRolik::ShowText(const std::wstring& section, const std::wstring& key)
{
    if (mInterface != nullptr)
        mInterface->ShowText(section, key);
}

void CBaseRolik::SetFadeColor(uint32_t argb)
{
    if (mInterface != nullptr)
        mInterface->SetFadeColor(argb);
}

void CBaseRolik::SetFadeColorRGBA(float r, float g, float b, float a)
{
    if (mInterface != nullptr)
        mInterface->SetFadeColorRGBA(r, g, b, a);
}

void CBaseRolik::StartShot(bool setInitColor)
{
    if (setInitColor && mManager)
        SetFadeColor(mManager->mInitColor);
    SetTransform(0, 0, 0, 1, 1, 1, 0);
    Reset();
}

void CBaseRolik::RenderShot()
{
    if (dvkcore::CRenderSystem* render = mCore != nullptr ? mCore->GetRender() : nullptr)
        render->SetZEnable(0);
    if (mManager)
        mManager->RenderAll();
    RenderInterface();
}
