// The application object: engine start-up, display-mode choice, the main loop with pause and device
// re-init, the window procedure and the two release paths; and RunGame, the program after its command line.
#pragma once

#include <dvkcore/FrameTimeLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/Timer.h>
#include <plat/win32types.h>

#include <memory>
#include <string>

class CGame;
class CLogo;

namespace dvkcore
{
class CFileSystem;
class CInputSystem;
class CWindowSystem;
class TestAids;
} // namespace dvkcore
namespace dvkgame
{
class CGameCore;
class CGameSoundSystem;
class CStaticObject3D;
class CTextManager;
} // namespace dvkgame
namespace plat
{
class SingleInstanceLock;
}

// Adds the fonts of the loaded configuration (gAppConfig) to the renderer; false (reported) at the first
// that cannot be added.
bool AddConfiguredFonts(dvkcore::CRenderSystem& render);

// Requests of the screen machine served by the main loop between frames.
enum EVideoReInitRequest
{
    kVideoReInitNone = 0,
    kVideoReInitNewMode = 1,
    kVideoReInitWide = 2,
    kVideoReInitBack = 3,
};

class CGameApp : public dvkcore::CTimer
{
  public:
    // Makes the game object and the engine core.
    CGameApp();
    // Drives the given game object without a core: the engine systems are attached by the caller.
    explicit CGameApp(std::unique_ptr<CGame> game);
    ~CGameApp() override;
    CGameApp(const CGameApp&) = delete;
    CGameApp& operator=(const CGameApp&) = delete;

    // Start-up before the game's data is loaded; false at the first step that fails.
    bool Init(const wchar_t* iniName);
    bool PickDisplayMode();
    bool InitTexts();
    bool InitWindow();
    bool InitRender();
    bool InitInput();
    bool InitSound();
    // Writes the six Video keys of game.ini from the active device settings.
    void SaveVideoConfig();
    bool InitGame();

    // The main loop: returns when the program is to end; false when the game's loading failed.
    bool Run();
    // One pass of the loop for the window's answer (0 active, 1, 2 inactive, 3 quit); false ends the loop.
    bool RunPass(int windowState);
    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    int Update(float dt);
    int Render(float dt);
    void Pause();
    int Restore();
    bool ForceForeground(HWND hwnd, int restore);

    void ReleaseGame();
    void ReleaseOnDestroy();
    void Release();

    // The test aids of the command line: the loop reports every frame to them.
    void SetTestAids(dvkcore::TestAids* aids);
    // Systems owned elsewhere (the core, or a test).
    void AttachSystems(dvkcore::CWindowSystem* window, dvkcore::CInputSystem* input,
                       dvkcore::CRenderSystem* render, dvkgame::CGameSoundSystem* sound);

    bool IsPaused() const { return mPaused != 0; }
    CGame* GetGame() const { return mGame.get(); }
    dvkcore::CRenderSystem* GetRenderSystem() const { return mRenderSys; }
    dvkcore::CWindowSystem* GetWindowSystem() const { return mWindowSys; }

  protected:
    // The frame clock and the message wait, replaceable for tests.
    virtual float TakeFrameTime() { return GetElapsedTime(); }
    virtual void ZeroFrameTime() { ZeroTimer(); }
    virtual void WaitForMessage();
    // One device re-creation with new settings; negative on failure.
    virtual int ReInitRender(dvkcore::SDevInitParams& params);

  private:
    void TakeSystemsFromCore();
    // The fonts of the configuration; false (reported) at the first that cannot be added.
    bool AddFonts();
    void PlayLogo();
    // True once a quit signal has come; its log row is written the first time.
    bool QuitSignalNoticed();
    // Serves gVideoReInitRequest after the frame; false when a failure ends the program.
    bool ServeVideoReInit();
    bool ChangeMode(int request);
    void EndLoop();
    void DeleteGame();
    void ReleaseLoadProgress();
    void DeleteWideBars();

    std::unique_ptr<CLogo> mLogo;
    std::unique_ptr<dvkgame::CGameCore> mCore;
    dvkcore::CWindowSystem* mWindowSys = nullptr;
    dvkcore::CInputSystem* mInputSys = nullptr;
    dvkcore::CRenderSystem* mRenderSys = nullptr;
    dvkgame::CGameSoundSystem* mSoundSys = nullptr;
    dvkgame::CTextManager* mTextManager = nullptr;
    dvkcore::CFileSystem* mFileSystem = nullptr;
    std::unique_ptr<CGame> mGame;
    int mPaused = 0;
    bool mQuitOnSignal = false;     // a quit signal has been handed to the game
    bool mQuitSignalLogged = false; // its log row is written
    std::unique_ptr<plat::SingleInstanceLock> mInstanceLock;
    dvkcore::TestAids* mTestAids = nullptr;
    dvkcore::CFrameTimeLog mFrameLog; // DVK_FRAME_LOG=1: frametimes.txt in the save root
};

// Walks the mode list for the configured width and height: with its refresh rate, or else the last rate
// of that size (written into `params`). False when no entry of that size has a rate.
bool PickDisplayMode(const dvkcore::SDisplayModeI& modes, dvkcore::SDevInitParams& params, int& index);
// PickDisplayMode with the fall-back to 800 x 600 (then written into game.ini); reported.
bool ChooseDisplayMode(const dvkcore::SDisplayModeI& modes, dvkcore::SDevInitParams& params, int& index);
// The Video section of game.ini into `params` (defaults when missing), and back.
void ReadVideoConfig(dvkcore::SDevInitParams& params);
void WriteVideoConfig(const dvkcore::SDevInitParams& params);

// Start-up steps of RunGame: makes the executable's folder the working folder when Data\config.xml is
// not found in the current one, and notes the result in gStartDirectory.
void FixWorkingFolder();
// Builds gSaveRoot from the per-user data folder and the configured save folder (creating one level).
bool BuildSaveRoot();
// Says once, on stderr and in the log, when no file can be made in the save root, and why: the game plays
// on, and each save that fails is logged. False in that case.
bool CheckSaveRootWritable();
// The program once its command line is read: start-up, the main loop and the release; `aids` may be null.
// 0 after a played game, kStartFailed (said on stderr) when the start could not go on.
constexpr int kStartFailed = 1;
int RunGame(dvkcore::TestAids* aids);

extern CGameApp* gApp;
extern int gQuitting;
extern int gVideoReInitRequest;
extern int gVideoReInitResult;
