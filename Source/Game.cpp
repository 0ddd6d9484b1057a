// The game object's life cycle: start-up with the engine, loading, device re-init, camera and release
// (the screen state machine is in GameStates.cpp).
#include "Game.h"

#include "EngineGlobals.h"
#include "GameState.h"
#include "Interface/CreditsMenu.h"
#include "Interface/EscMenu.h"
#include "Interface/ExitMenu.h"
#include "Interface/MainMenu.h"
#include "Interface/OptionsMenu.h"
#include "Interface/SaveOptionsMenu.h"
#include "Interface/UserDeleteMenu.h"
#include "Interface/UserExistMenu.h"
#include "Interface/UserMenu.h"
#include "Interface/UserNameMenu.h"
#include "Interface/VideoMenu.h"
#include "LoadProgress.h"
#include "LogicLink.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"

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

// One ReInit of the chain: a failure is reported and the chain goes on.
template <class Object> void ReInitOne(Object* object, const wchar_t* error, int line)
{
    if (object && object->ReInit() < 0)
        Report(dvkcore::AddDebugError, error, line);
}

} // namespace

CGame::CGame() : mLogic(MakeLogicLink())
{
    Report(dvkcore::AddDebugInfo, L"New Game Ok.", __LINE__);
}

CGame::~CGame() = default;

bool CGame::Init(dvkgame::CGameCore* core)
{
    gCurrentUser.mName.clear();
    mCore = core;
    gGameCore = core;
    if (!mCore)
    {
        Report(dvkcore::AddDebugError, L"Null core.", __LINE__);
        return false;
    }
    gInputSystem = mCore->GetInput();
    gRenderSystem = mCore->GetRender();
    if (gRenderSystem)
        SetUpCamera(*gRenderSystem);
    if (gLoadProgress)
        gLoadProgress->AdvanceTo(0.05f);
    gNextGameState = EGameState::Loading;
    gGameState = EGameState::Loading;
    return true;
}

void CGame::SetUpCamera(dvkcore::CRenderSystem& render)
{
    // Looking down at the world plane from above, the screen's top towards +z.
    mCamera = std::make_unique<dvkgame::CCamera>(&render);
    gCamera = mCamera.get();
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
    gNextGameState = EGameState::Loading;
    gGameState = EGameState::Loading;
    return true;
}

bool CGame::ReInit()
{
    ReInitOne(mLogic.get(), L"Logic ReInit.", __LINE__);
    ReInitOne(gMainMenu, L"MainMenu ReInit.", __LINE__);
    ReInitOne(gUserMenu, L"UserMenu ReInit.", __LINE__);
    ReInitOne(gUserNameMenu, L"UserNameMenu ReInit.", __LINE__);
    ReInitOne(gUserDeleteMenu, L"UserDeleteMenu ReInit.", __LINE__);
    ReInitOne(gUserExistMenu, L"UserExistMenu ReInit.", __LINE__);
    ReInitOne(gOptionsMenu, L"OptionsMenu ReInit.", __LINE__);
    ReInitOne(gSaveOptionsMenu, L"SaveOptionsMenu ReInit.", __LINE__);
    ReInitOne(gEscMenu, L"EscMenu ReInit.", __LINE__);
    ReInitOne(gCreditsMenu, L"CreditsMenu ReInit.", __LINE__);
    ReInitOne(gExitMenu, L"ExitMenu ReInit.", __LINE__);
    ReInitOne(gVideoMenu, L"VideoMenu ReInit.", __LINE__);
    return true;
}

void CGame::ResetCamera()
{
    if (mCamera && gRenderSystem)
    {
        mCamera->SetProjectionType(0);
        mCamera->SetFovX(1024.0f * gRenderSystem->GetWideKoef());
        mCamera->SetFovY(768.0f);
        mCamera->Update(0.0f);
        gRenderSystem->SetTransform(D3DTS_VIEW, mCamera->GetViewMatrix());
        gRenderSystem->SetTransform(D3DTS_PROJECTION, mCamera->GetProjectionMatrix());
    }
    if (gGameState == EGameState::Options && gOptionsMenu)
        gOptionsMenu->RefreshFullScreenCheck();
}

bool CGame::Release()
{
    // Quitting saves the game into the current profile: the step progress first when it was running.
    if (gUserManager && !gCurrentUser.mName.empty())
    {
        const bool inGame = gGameState == EGameState::Game || gGameState == EGameState::EscMenu ||
                            (gGameState == EGameState::Options && gReturnState == EGameState::EscMenu);
        if (inGame)
            mLogic->SaveProgress();
        gUserManager->SaveUser(gCurrentUser);
    }
    return true;
}

void CGame::ClearSystemPointers()
{
    gCamera = nullptr;
    mCamera.reset();
    gGameCore = nullptr;
    gInputSystem = nullptr;
    gRenderSystem = nullptr;
    mCore = nullptr;
}
