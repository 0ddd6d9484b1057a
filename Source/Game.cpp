// The game object's construction, camera and engine pointers (start-up, loading and release are in
// GameLoading.cpp, the screen state machine in GameStates.cpp).
#include "Game.h"

#include "EngineGlobals.h"
#include "GameInterface.h"
#include "GameState.h"
#include "Logic/Logic.h"
#include "LogicLink.h"
#include "Profiles/UserManager.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameLight.h>
#include <dvkgame/MouseCursor.h>

namespace
{

void Report(void (*level)(), const wchar_t* message, int line)
{
    dvkcore::InitError(message);
    dvkcore::ErrorAddFileAndLine(L".\\Source\\Game", line);
    level();
}

} // namespace

CGame::CGame() : mLogic(MakeLogicLink())
{
    // Nothing is shared before Init: the engine, the cursor and the profiles come from it.
    gGameCore = nullptr;
    gWindowSystem = nullptr;
    gInputSystem = nullptr;
    gRenderSystem = nullptr;
    gTextManager = nullptr;
    gSoundSystem = nullptr;
    gParticleStateManager = nullptr;
    gMouseCursor = nullptr;
    gUserManager = nullptr;
    Report(dvkcore::AddDebugInfo, L"New Game Ok.", __LINE__);
}

CGame::~CGame() = default;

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

void CGame::ClearSystemPointers()
{
    // The camera, the light and the cursor hold engine systems: they go with the pointers.
    gCamera = nullptr;
    mCamera.reset();
    if (gLight == mLight.get())
        gLight = nullptr;
    mLight.reset();
    if (gMouseCursor == mCursor.get())
        gMouseCursor = nullptr;
    mCursor.reset();
    gGameCore = nullptr;
    gWindowSystem = nullptr;
    gInputSystem = nullptr;
    gRenderSystem = nullptr;
    gSoundSystem = nullptr;
    gModelAnimationManager = nullptr;
    gTextManager = nullptr;
    gParticleStateManager = nullptr;
    mCore = nullptr;
}
