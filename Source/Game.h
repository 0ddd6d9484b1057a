// The game object: initialisation with the engine, the loading sequence, the screen state machine that
// decides every frame which screen is updated and drawn, pause, device re-init, the exit request and the
// release. Its state lives in the globals of GameState.h so that menus and the logic can request screens.
#pragma once

#include <memory>

class CLogic;
class CLogicLink;
class CUserManager;
struct SGameInterface;

namespace dvkcore
{
class CRenderSystem;
}
namespace dvkgame
{
class CCamera;
class CGameCore;
class CGameLight;
class CMouseCursor;
} // namespace dvkgame

class CGame
{
  public:
    CGame();
    virtual ~CGame();
    CGame(const CGame&) = delete;
    CGame& operator=(const CGame&) = delete;

    // Keeps the core and its systems in the shared pointers, sets up the camera of the 1024 x 768
    // screen and starts on the loading screen; false (reported "Null core.") without a core.
    virtual bool Init(dvkgame::CGameCore* core);
    // The loading sequence, drawn on the loading screen; false stops the start.
    virtual bool Start();
    // One frame of the current screen with the frame time times gGameSpeed; 0 once the state is Exit.
    virtual int Update(float dt);
    // Draws the current screen, the quit dialog and the cursor, then applies a requested state change
    // (not while the quit dialog shows). Always 1.
    virtual int Render();
    // The application pauses: in the game a pending state change is applied at once.
    virtual void Pause();
    // Rebuilds the device resources of the logic and the menus after a display-mode change; always true.
    virtual bool ReInit();
    // The player asked to close the window: the quit dialog opens on the next update.
    virtual void RequestExit();
    // The user asked the process to end (a signal): the quit dialog opens over whatever screen is up and
    // is answered Yes (its closing done at once), so the game ends and saves as when the player confirms;
    // without a dialog the state goes to Exit at once. No screen can turn that request into another.
    void QuitOnSignal();
    // Camera reset, then the options dialog's full-screen check box is refreshed.
    virtual void ResetCamera();
    virtual bool Release();
    // Forgets the engine pointers before the game object is deleted.
    virtual void ClearSystemPointers();

    // The loading steps of the menus, the panel and the hint boxes, of the particle emitters and of the
    // sound list (GameLoading.cpp); false after the failure has been reported.
    bool LoadInterface();
    bool LoadParticles();
    bool LoadSounds();

    // Carries out a pending request: the leave action of the old state, the enter action of the new one.
    void ApplyStateChange();
    // The developer speed keys, only with CheatOn.
    void UpdateCheatKeys();
    // Replaces the link to the logic object (tests link a double).
    void SetLogicLink(std::unique_ptr<CLogicLink> link);

    static constexpr float kGameSpeedStep = 0.33f;

  protected:
    // The speed keys of this frame: F1 held, then presses of Page Up, Page Down and Home.
    struct SSpeedKeys
    {
        bool modifierHeld = false;
        bool faster = false;
        bool slower = false;
        bool normal = false;
    };
    virtual SSpeedKeys ReadSpeedKeys() const;

    void SetUpCamera(dvkcore::CRenderSystem& render);
    void SetUpLight(dvkcore::CRenderSystem& render);
    bool SetUpCursor(dvkcore::CRenderSystem* render);
    // One loading-screen step: the bar moves forward to `percent` and a frame of its own is drawn.
    virtual void ShowLoadProgress(float percent);

    dvkgame::CGameCore* mCore = nullptr;
    std::unique_ptr<dvkgame::CCamera> mCamera;
    std::unique_ptr<CLogicLink> mLogic;
    // What the game object made; the shared pointers (gLogic, gMouseCursor, ...) point at these.
    std::unique_ptr<CLogic> mLogicObject;
    std::unique_ptr<dvkgame::CMouseCursor> mCursor;
    std::unique_ptr<dvkgame::CGameLight> mLight;
    std::unique_ptr<CUserManager> mUsers;
    std::unique_ptr<SGameInterface> mInterface;
    bool mQuitOnSignal = false;
    bool mLoaded = false; // the loading sequence ran to its end (the last player is known)

  private:
    // Loading steps (GameLoading.cpp).
    void ApplySavedVolumes();
    void ChooseLastProfile();
    void DeleteInterface();
    void ReInitInterface();
    void DeleteObjects();
    void WriteGameSettings() const;

    static constexpr int kVkF1 = 112;
    static constexpr int kDikPageUp = 201;
    static constexpr int kDikPageDown = 209;
    static constexpr int kDikHome = 199;

    // Update steps (GameStates.cpp).
    void OpenExitMenuOnRequest();
    // Shows the quit dialog over the current screen; false without one.
    bool OpenExitMenu();
    void UpdateUnderExitMenu(float dt);
    void UpdateBackground(float dt);
    void UpdateState(float dt);
    void UpdateModeChange();
    void FinishModeChange();
    void UpdateModeRevert();
    // Render steps.
    void PrepareFrame();
    void RenderState();
    void RenderUnder();
    // The state change.
    void LeaveState(int state);
    int EnterState(int oldState, int newState);
    int EnterGame();
    // The cursor's per-frame steps.
    void PrepareCursor();
    void UpdateCursor(float dt);
    void RenderCursor();
};

// Calls of the sound-loading callback since its last progress step.
extern int gSoundLoadCalls;
// The sound loader's callback: every 21st call moves the loading screen on by 0.6 and draws a frame.
void SoundLoadProgress();
