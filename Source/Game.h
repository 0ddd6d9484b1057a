// The game object as the application drives it: initialisation with the engine, the loading sequence,
// one frame of update and drawing, pause, device re-init, the exit request and the release.
// This body has nothing to load and only the loading screen to show; the screen state machine and the
// loading sequence of the game's data replace these bodies behind the same operations.
#pragma once

#include <memory>

namespace dvkcore
{
class CRenderSystem;
}
namespace dvkgame
{
class CCamera;
class CGameCore;
}

class CGame
{
public:
    CGame();
    virtual ~CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // Keeps the core and sets up the camera of the 1024 x 768 screen; false (reported "Null core.")
    // without a core.
    virtual bool Init(dvkgame::CGameCore* core);
    // The loading sequence, drawn on the loading screen; false stops the start.
    virtual bool Start();
    // One frame; 0 once the game is to end.
    virtual int Update(float dt);
    // Draws inside the application's frame; 0 on failure.
    virtual int Render();
    virtual void Pause();
    // Rebuilds device resources after a display-mode change.
    virtual bool ReInit();
    // The player asked to close the window.
    virtual void RequestExit();
    virtual void ResetCamera();
    virtual bool Release();
    // Forgets the engine pointers before the game object is deleted.
    virtual void ClearSystemPointers();

    bool IsExitRequested() const { return mExitRequested; }

protected:
    void SetUpCamera(dvkcore::CRenderSystem& render);

    dvkgame::CGameCore* mCore = nullptr;
    std::unique_ptr<dvkgame::CCamera> mCamera;
    bool mExitRequested = false;
};
