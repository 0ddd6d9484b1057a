// The game object as the application drives it (see Game.h).
#include "Game.h"

#include "LoadProgress.h"

#include "dvkcore/DebugLog.h"
#include "dvkcore/RenderSystem.h"
#include "dvkgame/Camera.h"
#include "dvkgame/GameCore.h"

namespace
{

void Report(void (*level)(), const wchar_t* message, int line)
{
    dvkcore::InitError(message);
    dvkcore::ErrorAddFileAndLine(L".\\Source\\Game", line);
    level();
}

} // namespace

CGame::CGame()
{
    Report(dvkcore::AddDebugInfo, L"New Game Ok.", __LINE__);
}

CGame::~CGame() = default;

bool CGame::Init(dvkgame::CGameCore* core)
{
    mCore = core;
    if (!mCore)
    {
        Report(dvkcore::AddDebugError, L"Null core.", __LINE__);
        return false;
    }
    if (dvkcore::CRenderSystem* render = mCore->GetRender())
        SetUpCamera(*render);
    if (gLoadProgress)
        gLoadProgress->AdvanceTo(0.05f);
    return true;
}

void CGame::SetUpCamera(dvkcore::CRenderSystem& render)
{
    // Looking down at the world plane from above, the screen's top towards +z.
    mCamera = std::make_unique<dvkgame::CCamera>(&render);
    mCamera->SetProjectionType(0);
    mCamera->SetFovX(1024.0f * render.GetWideKoef());
    mCamera->SetFovY(768.0f);
    mCamera->SetFarDist(1110.0f);
    mCamera->SetNearDist(0.1f);
    mCamera->SetPosition(dvkmath::Vec3f{0.0f, 1000.0f, 0.0f});
    mCamera->SetDirection(dvkmath::Vec3f{0.0f, -1.0f, 0.0f}, dvkmath::Vec3f{0.0f, 0.0f, 1.0f});
    mCamera->Update(0.0f);
    render.Set2DOrthoInfo(1024.0f, 768.0f);
    render.SetTransform(D3DTS_VIEW, mCamera->GetViewMatrix());
    render.SetTransform(D3DTS_PROJECTION, mCamera->GetProjectionMatrix());
    render.SetTransformIdentity();
}

bool CGame::Start()
{
    // Nothing to load yet: the bar goes to its end and one loading frame of its own is drawn.
    if (gLoadProgress)
    {
        gLoadProgress->AdvanceTo(100.0f);
        gLoadProgress->Render(0, nullptr);
    }
    return true;
}

int CGame::Update(float dt)
{
    if (gLoadProgress)
        gLoadProgress->Update(dt);
    return mExitRequested ? 0 : 1;
}

int CGame::Render()
{
    // The loading screen stays up: it is the only screen there is.
    if (gLoadProgress)
        gLoadProgress->Render(1, nullptr);
    return 1;
}

void CGame::Pause()
{
}

bool CGame::ReInit()
{
    return true;
}

void CGame::RequestExit()
{
    mExitRequested = true;
}

void CGame::ResetCamera()
{
    if (mCamera)
        mCamera->Update(0.0f);
}

bool CGame::Release()
{
    return true;
}

void CGame::ClearSystemPointers()
{
    mCamera.reset();
    mCore = nullptr;
}
