// The application object: engine start-up, display-mode choice, the main loop with pause and device
// re-init, the window procedure and the two release paths; and RunGame, the program after its command line.
#include "GameApp.h"

#include "AppConfig.h"
#include "AppGlobals.h"
#include "Game.h"
#include "GameState.h"
#include "IniFile.h"
#include "LoadProgress.h"
#include "Logo.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/TestAids.h>
#include <dvkcore/WindowSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/InterfaceKoef.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TextManager.h>
#include <dvksound/SoundLog.h>
#include <plat/crt.h>
#include <plat/fs.h>
#include <plat/process.h>
#include <plat/wstr.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

// Carries the program from its command line to shutdown. RunGame fixes the folders, reads the
// configuration and opens the logs, then creates gApp and calls Init, InitGame and Run in that
// order before deleting it. The video settings travel from the ini into gDevParams, are matched
// against the modes the device reports, go to the window and the renderer, and are written back.
// Run repeats RunPass, which turns one window state into a pause, a frame or the end of the loop.
// Menus ask for a mode change through gVideoReInitRequest, served after the frame's update, and
// the outcome returns in gVideoReInitResult.
CGameApp* gApp = nullptr;
// The settings start-up runs with; SaveVideoConfig writes this set, not the pending one, to the
// ini.
dvkcore::SDevInitParams gDevParams;
// The settings a mode change is asked to apply; ChangeMode and the wide switch read them, so they
// must be filled in before a request is raised.
dvkcore::SDevInitParams gPendingDevParams;
dvkcore::SDisplayModeI gDisplayModes;
// Position in gDisplayModes of the entry that PickDisplayMode matched; Restore checks it against
// the list size before using it.
int gDisplayModeIndex = 0;
// Owned here and freed by DeleteWideBars. It stays null when the model cannot be loaded, so each
// user tests it first.
dvkgame::CStaticObject3D* gWideBars = nullptr;
// Set by EndLoop before it sends WM_CLOSE. WndProc then lets the close go through instead of
// asking the game for its quit dialog.
int gQuitting = 0;
// While a request is pending RunPass does not draw, because ServeVideoReInit is about to rebuild
// the device.
int gVideoReInitRequest = 0;
// 0 when nothing happened, 1 when the renderer refused the new mode, 2 when the change back
// succeeded. It is set at the end of one pass and is there for the game's update in the next.
int gVideoReInitResult = 0;

namespace
{

constexpr const wchar_t* kSource = L".\\Source\\GameApp";
// Longest step, in seconds, that the game is given for one frame.
constexpr float kMaxFrameTime = 0.05f;

// The save root as messages show it, with one kind of separator.
std::wstring ShownSaveRoot()
{
    return plat::Utf8ToWide(plat::fs::ToNative(gSaveRoot).string());
}

// These are macros so that __LINE__ is the line of the call, not of a shared helper.
#define APP_INFO(...) dvkcore::Report(dvkcore::ELogLevel::Info, kSource, __LINE__, __VA_ARGS__)
#define APP_WARNING(...) dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__, __VA_ARGS__)
#define APP_ERROR(...) dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__, __VA_ARGS__)

} // namespace

// ---------------------------------------------------------------- display modes and game.ini

bool PickDisplayMode(const dvkcore::SDisplayModeI& modes, dvkcore::SDevInitParams& params, int& index)
{
    // Width and height must match exactly, and an entry without refresh rates is passed over. The
    // first match wins; without one, params and index are left as they were.
    for (size_t i = 0; i < modes.size(); ++i)
    {
        const dvkcore::SDisplayModeEntry& mode = modes[i];
        if (mode.Width != params.Width || mode.Height != params.Height || mode.RefreshRates.empty())
            continue;
        const auto& rates = mode.RefreshRates;
        // A rate the mode does not offer is replaced by the last one in its list: 85 asked of {60,
        // 75} becomes 75, while 75 asked of the same list stays.
        if (std::find(rates.begin(), rates.end(), params.RefreshRate) == rates.end())
            params.RefreshRate = rates.back();
        index = int(i);
        return true;
    }
    return false;
}

bool ChooseDisplayMode(const dvkcore::SDisplayModeI& modes, dvkcore::SDevInitParams& params, int& index)
{
    // Two tries: the size in params, then 800 x 600. Success may therefore leave params with
    // another size or rate than the caller passed in.
    if (!PickDisplayMode(modes, params, index))
    {
        APP_ERROR(L"Find best mode 1024 x 768.");
        params.Width = 800;
        params.Height = 600;
        if (!PickDisplayMode(modes, params, index))
        {
            APP_ERROR(L"Find best mode 800 x 600.");
            return false;
        }
        // The fallback size goes to the ini at once, so the next start asks for a size that was
        // found.
        CIniFile ini;
        ini.WriteInt(L"Video", L"Width", 800);
        ini.WriteInt(L"Video", L"Height", 600);
    }
    APP_INFO(L"FindBestMode. OK.");
    return true;
}

void ReadVideoConfig(dvkcore::SDevInitParams& params)
{
    CIniFile ini;
    // The key is spelled this way in WriteVideoConfig too. The two must stay equal, or a saved
    // setting would no longer be read back.
    params.Antialiasing = ini.ReadInt(L"Video", L"Antialising", 0);
    params.FullScreen = ini.ReadInt(L"Video", L"FullScreen", 1);
    params.Width = ini.ReadInt(L"Video", L"Width", 1024);
    params.Height = ini.ReadInt(L"Video", L"Height", 768);
    params.RefreshRate = ini.ReadInt(L"Video", L"RefreshRate", 85);
    params.Wide = ini.ReadInt(L"Video", L"Wide", 0);
    // These three are fixed in code and have no ini key; the six values above are the ones that
    // WriteVideoConfig saves.
    params.Version = 1;
    params.Format = D3DFMT_X8R8G8B8;
    params.Reserved = 0;
}

void WriteVideoConfig(const dvkcore::SDevInitParams& params)
{
    CIniFile ini;
    ini.Defer(); // the six keys in one rewrite
    ini.WriteInt(L"Video", L"Antialising", params.Antialiasing);
    ini.WriteInt(L"Video", L"FullScreen", params.FullScreen);
    ini.WriteInt(L"Video", L"Width", params.Width);
    ini.WriteInt(L"Video", L"Height", params.Height);
    ini.WriteInt(L"Video", L"RefreshRate", params.RefreshRate);
    ini.WriteInt(L"Video", L"Wide", params.Wide);
}

// ---------------------------------------------------------------- construction

CGameApp::CGameApp()
{
    APP_INFO(L"GameApp Constructor");
    // The CGame constructor nulls the shared engine pointers, and CGame::Init fills them later
    // from the core, so nothing may use them in between.
    mGame = std::make_unique<CGame>();
    mCore = std::make_unique<dvkgame::CGameCore>();
    APP_INFO(L"New Core Ok.");
}

// Takes a ready game and makes no core, so TakeSystemsFromCore changes nothing and the systems
// come from AttachSystems.
CGameApp::CGameApp(std::unique_ptr<CGame> game) : mGame(std::move(game)) {}

CGameApp::~CGameApp()
{
    // This also runs after ReleaseOnDestroy has done its work. That path nulls each pointer it has
    // finished with, so the steps here skip what is already gone.
    Release();
}

void CGameApp::AttachSystems(dvkcore::CWindowSystem* window, dvkcore::CInputSystem* input,
                             dvkcore::CRenderSystem* render, dvkgame::CGameSoundSystem* sound)
{
    // The pointers are borrowed: Release only forgets them. The text manager and the file system
    // are not part of this set and keep their values.
    mWindowSys = window;
    mInputSys = input;
    mRenderSys = render;
    mSoundSys = sound;
}

void CGameApp::TakeSystemsFromCore()
{
    if (!mCore)
        return;
    mWindowSys = mCore->GetWindow();
    mInputSys = mCore->GetInput();
    mRenderSys = mCore->GetRender();
    mSoundSys = mCore->GetSound();
    mTextManager = mCore->GetTextManager();
    mFileSystem = mCore->GetFileSystem();
}

// ---------------------------------------------------------------- start-up

bool CGameApp::Init(const wchar_t* iniName)
{
    APP_INFO(L"Init. Beg");
    TakeSystemsFromCore();
    // The packs go in before the texts, render settings, fonts and models are loaded further down.
    if (mFileSystem)
        for (const std::wstring& pack : gAppConfig.mDataFiles)
            mFileSystem->InsertPack(pack.c_str());

    // Set before the first CIniFile is made, since those objects are constructed without a file
    // name.
    gIniFileName = iniName;
    APP_INFO(L"Read info for ini. Beg");
    ReadVideoConfig(gDevParams);
    APP_INFO(L"Read info for ini. OK.");

    if (!mRenderSys)
    {
        APP_ERROR(L"Find mode.");
        return false;
    }
    dvkcore::SFindModeParams find;
    find.Formats = {D3DFMT_X8R8G8B8};
    find.Format = D3DFMT_X8R8G8B8;
    find.BitsPerPixel = 32;
    // The lower bound equals the fallback size of ChooseDisplayMode, so a search with a larger
    // bound would leave that fallback nothing to match.
    find.MinWidth = 800;
    find.MinHeight = 600;
    find.FullScreen = gDevParams.FullScreen;
    find.Flag1 = find.Flag2 = find.Flag3 = 1;
    if (mRenderSys->FindMode(find, gDisplayModes) < 0)
    {
        APP_ERROR(L"Find mode.");
        return false;
    }
    APP_INFO(L"FindMode. OK.");

    if (!PickDisplayMode())
        return false;

    // The order matters and the first failure stops the chain. The texts supply the window title,
    // and the window supplies the handle that the renderer and the input need.
    if (!InitTexts() || !InitWindow() || !InitRender() || !InitInput() || !InitSound())
        return false;
    APP_INFO(L"Init all global. OK.");

    // Deleting the old object first keeps a repeated Init from leaking it; deleting null does
    // nothing.
    delete gLoadProgress;
    gLoadProgress = new CLoadProgress;
    if (!gLoadProgress->Init(mCore.get()))
    {
        APP_ERROR(L"Init load progress");
        return false;
    }
    APP_INFO(L"Init Load Progress. OK.");

    PlayLogo();

    APP_INFO(L"Init. OK.");
    gLoadProgress->AddProgress(0.05f);
    // The loop must start without a request, since RunPass skips drawing while one is pending.
    gVideoReInitRequest = kVideoReInitNone;
    return true;
}

bool CGameApp::PickDisplayMode()
{
    return ChooseDisplayMode(gDisplayModes, gDevParams, gDisplayModeIndex);
}

bool CGameApp::InitTexts()
{
    // Texts are optional for the start: without a manager, or with a file that fails to load, the
    // function still returns true and the failure is only logged.
    if (!mTextManager)
        return true;
    mTextManager->Release();
    for (const std::wstring& file : gAppConfig.mTextFiles)
        if (mTextManager->Load(file.c_str()) == 0)
            APP_ERROR(L"Load text from file %s", file.c_str());
    return true;
}

bool CGameApp::InitWindow()
{
    std::wstring title;
    if (mTextManager)
        title = mTextManager->GetText(L"window_app_name");
    // The title from the text files wins; the built-in one serves when there is no text manager or
    // no such text. The same string also names the single-instance lock.
    if (title.empty())
        title = gWindowTitle;

    // One running copy: a lock file in the save root stops a second start of the game. A save root where
    // no lock file can be made holds no progress that a second copy could spoil: the game goes on.
    mInstanceLock = std::make_unique<plat::SingleInstanceLock>(title, gSaveRoot);
    if (mInstanceLock->State() == plat::SingleInstanceLock::EState::HeldElsewhere)
    {
        APP_ERROR(L"Another copy of the game is running on the save folder %s.", ShownSaveRoot().c_str());
        ForceForeground(nullptr, 1);
        return false;
    }
    if (mInstanceLock->State() == plat::SingleInstanceLock::EState::Unavailable)
        APP_WARNING(
            L"No lock file can be made in the save folder %s (%S): a second copy would not be stopped.",
            ShownSaveRoot().c_str(), mInstanceLock->Reason().c_str());

    if (!mWindowSys)
    {
        APP_ERROR(L"Init window.");
        return false;
    }
    bool fullScreen = gDevParams.FullScreen != 0;
    if (mWindowSys->Init(title.c_str(), title.c_str(), 101, gDevParams.Width, gDevParams.Height, fullScreen,
                         &CGameApp::WndProc, nullptr) < 0)
    {
        APP_ERROR(L"Init window.");
        return false;
    }
    // The flag is copied back in case Init changed it, so the renderer and the ini get the state
    // the window really has.
    gDevParams.FullScreen = fullScreen ? 1 : 0;
    // The system pointer is hidden because the game draws a cursor of its own in its Render.
    plat::ShowCursor(0);
    APP_INFO(L"Init window [OK].");
    return true;
}

bool CGameApp::InitRender()
{
    if (!mRenderSys || mRenderSys->Init(mWindowSys ? mWindowSys->GetHWnd() : nullptr, gDevParams) < 0)
    {
        APP_ERROR(L"Init render.");
        return false;
    }
    // Written once the renderer has accepted the settings, so the ini also receives a refresh rate
    // that PickDisplayMode had to replace.
    SaveVideoConfig();
    // Test-aid and fixed-step runs draw as fast as they can, so tests stay fast, unless asked to keep the
    // paced loop.
    const bool testRun = dvkcore::CTimer::GetFixedStep() > 0.0f || (mTestAids && mTestAids->IsActive());
    // A normal run is paced. A fixed-step run without test aids is not, and a run with active aids
    // is paced only if they ask for it.
    mRenderSys->SetFramePacing(!testRun || (mTestAids && mTestAids->IsPaced()));
    // Only screenshots read a frame after it is shown: a run without them draws as the player's does.
    mRenderSys->SetShownFramesRead(mTestAids && mTestAids->TakesScreenshots());
    mFrameLog.OpenIfRequested(gSaveRoot + L"\\frametimes.txt");
    mRenderSys->GetVertexBufferManager()->SetSaveDirectory(gSaveRoot.c_str());
    mRenderSys->GetTextureManager()->SetSaveDirectory(gSaveRoot.c_str());

    // Unlike a missing text file, a settings file that fails to load ends the start, both here and
    // in the configured list below.
    if (mRenderSys->GetRenderSetingsManager()->LoadSetingsFromXml(L"BaseSetings.xml", 1) < 0)
    {
        APP_ERROR(L"Init render setings.");
        return false;
    }
    for (const std::wstring& file : gAppConfig.mRenderSettingFiles)
        if (mRenderSys->GetRenderSetingsManager()->LoadSetingsFromXml(file.c_str(), 1) < 0)
        {
            APP_ERROR(L"Init render setings. File %s", file.c_str());
            return false;
        }

    // The folders must be registered before the wide-bar model is loaded below, because that call
    // gives a file name without a folder.
    if (mFileSystem)
    {
        for (const std::wstring& folder : gAppConfig.mModelPaths)
            mFileSystem->InsertPath(folder.c_str(), dvkcore::CFileSystem::kPathModels);
        for (const std::wstring& folder : gAppConfig.mTexturePaths)
            mFileSystem->InsertPath(folder.c_str(), dvkcore::CFileSystem::kPathTextures);
    }
    // Depends on the current screen size, so ChangeMode and Restore repeat the call after they
    // rebuild the device.
    dvkgame::CalculateInterfaceKoef(mRenderSys);
    if (!AddFonts())
        return false;

    // Shared vertex buffers: position + colour + texture, position + texture, position + normal, texture.
    mRenderSys->AddInfoBuffer(0, 322, 1, 1048576);
    // The second argument is a sum of Direct3D vertex format flags: 258 is 2 for position plus 256
    // for one texture set, 322 adds 64 for the colour, and 18 is 2 plus 16 for the normal.
    mRenderSys->AddInfoBuffer(0, 258, 1, 262160);
    mRenderSys->AddInfoBuffer(0, 18, 1, 1048576);
    mRenderSys->AddInfoBuffer(0, 256, 1, 640000);

    DeleteWideBars();
    gWideBars = new dvkgame::CStaticObject3D(mCore.get());
    // LoadModel reports failure with 0, not with a negative number as the renderer does. The game
    // runs without the bars. When loaded they sit at height 490 under the camera at 1000, a
    // distance of 510, which lies inside its range of 0.1 to 1110.
    if (gWideBars->LoadModel(L"widescreen_blacklines.dvkm", L"widescreen_blacklines", 15, 0) == 0)
    {
        APP_ERROR(L"Load Wide Back model.");
        DeleteWideBars();
    }
    else
        gWideBars->SetPosition3D(dvkmath::Vec3f{0.0f, 490.0f, 0.0f});

    APP_INFO(L"Init render [OK].");
    return true;
}

bool CGameApp::AddFonts()
{
    return mRenderSys && AddConfiguredFonts(*mRenderSys);
}

bool AddConfiguredFonts(dvkcore::CRenderSystem& render)
{
    // A named font is made of its sub-fonts; a plain font uses its own three files.
    for (const SFontConfig& font : gAppConfig.mFonts)
    {
        std::vector<SSubFontConfig> parts = font.mSubFonts;
        // A plain font is wrapped into a list of one part, so the loop below handles both kinds.
        if (font.mFontName.empty())
            parts = {SSubFontConfig{font.mFileFont, font.mFileEffect, font.mFileMetrik}};
        for (const SSubFontConfig& part : parts)
        {
            const bool named = !font.mFontName.empty();
            const wchar_t* name = font.mFontName.c_str();
            int result = 0;
            // Two choices give four calls: with or without an effect file, and with or without a
            // font name as the first argument.
            if (!part.mFileEffect.empty())
                result =
                    named ? render.AddResourceFontEffect(name, part.mFileFont.c_str(),
                                                         part.mFileEffect.c_str(), part.mFileMetrik.c_str())
                          : render.AddResourceFontEffect(part.mFileFont.c_str(), part.mFileEffect.c_str(),
                                                         part.mFileMetrik.c_str());
            else
                result = named
                             ? render.AddResourceFont(name, part.mFileFont.c_str(), part.mFileMetrik.c_str())
                             : render.AddResourceFont(part.mFileFont.c_str(), part.mFileMetrik.c_str());
            // The first failure ends the whole function; fonts added before it stay in the
            // renderer.
            if (result < 0)
            {
                APP_ERROR(L"No add %s.", part.mFileMetrik.c_str());
                return false;
            }
        }
    }
    return true;
}

bool CGameApp::InitInput()
{
    if (!mInputSys || mInputSys->Init(mWindowSys ? mWindowSys->GetHWnd() : nullptr) < 0)
    {
        APP_ERROR(L"Init input.");
        return false;
    }
    // The device must be initialised on the window before it can be acquired; either failure ends
    // the start.
    if (mInputSys->Acquire() < 0)
    {
        APP_ERROR(L"Acquire input.");
        return false;
    }
    APP_INFO(L"Init input [OK].");
    return true;
}

bool CGameApp::InitSound()
{
    if (!mSoundSys)
        return true;
    // A failed sound start does not stop the game. The folders and volumes below are still set,
    // and the function returns true.
    if (mSoundSys->Init(4) == 0)
    {
        APP_ERROR(L"Init sound.");
        dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__,
                        L"No audio device: the game runs silent.");
    }
    for (const std::wstring& folder : gAppConfig.mSoundPaths)
        mSoundSys->AddPath(folder);
    for (int group = 0; group < 4; ++group)
        mSoundSys->SetVolume(group, 1.0f);
    APP_INFO(L"Init sound [OK].");
    return true;
}

void CGameApp::SetTestAids(dvkcore::TestAids* aids)
{
    mTestAids = aids;
    // Screenshots read the frame from the render system of the moment (none before InitRender).
    if (!mTestAids)
        return;
    // Both callbacks capture this application and look up mRenderSys when called. The aids are not
    // owned here, so Release replaces the callbacks with null before the application is gone.
    mTestAids->SetScreenshotWriter(
        [this](const std::wstring& path)
        { return mRenderSys ? mRenderSys->SaveScreenshot(path.c_str()) : E_FAIL; });
    // Script coordinates are points of the render system's 2D picture (pillarboxed with the wide view).
    mTestAids->SetRenderSource([this]() -> const dvkcore::CRenderSystem* { return mRenderSys; });
}

void CGameApp::PlayLogo()
{
    if (mTestAids && mTestAids->SkipsLogo())
        return;
    if (mRenderSys)
        mRenderSys->SetZEnable(0);
    mLogo = std::make_unique<CLogo>();
    if (mLogo->Load(L"Data\\Textures\\Logo", mRenderSys, mInputSys))
    {
        // Restarting the timer keeps the time spent loading the pictures out of the first
        // picture's display time.
        ZeroTimer();
        if (mInputSys)
            mInputSys->Update();
        // The first update gets 0 and each later one the full time since the last frame, without
        // the cap that RunPass applies.
        float dt = 0.0f;
        // A quit signal cuts the slideshow short; the loading that follows stops at once too.
        while (!QuitSignalNoticed() && mLogo->Update(dt))
        {
            mLogo->Render();
            if (gWideBars)
                gWideBars->Render();
            if (mTestAids)
                mTestAids->OnLogoFrame();
            // Input arrives through the window's events: pump them so that a click can skip a picture.
            if (mWindowSys)
                mWindowSys->PeekMessageWindow();
            if (mInputSys)
                mInputSys->Update();
            dt = GetElapsedTime();
        }
    }
    mLogo.reset();
}

bool CGameApp::QuitSignalNoticed()
{
    const int signal = plat::QuitSignal();
    // The signal stays readable and is polled every frame, so the flag limits the log to one line.
    if (signal != 0 && !mQuitSignalLogged)
    {
        APP_INFO(L"Quit signal %d: the game ends.", signal);
        mQuitSignalLogged = true;
    }
    return signal != 0;
}

void CGameApp::SaveVideoConfig()
{
    WriteVideoConfig(gDevParams);
}

bool CGameApp::InitGame()
{
    if (mInputSys)
        mInputSys->Update();
    // Makes a game again if DeleteGame has removed the earlier one.
    if (!mGame)
        mGame = std::make_unique<CGame>();
    if (!mGame->Init(mCore.get()))
    {
        APP_ERROR(L"Init game.");
        return false;
    }
    APP_INFO(L"Game init [OK].");
    ZeroTimer();
    return true;
}

// ---------------------------------------------------------------- main loop

bool CGameApp::Run()
{
    // Start runs the whole loading sequence, so this call returns only when loading is complete or
    // has been stopped.
    if (!mGame || !mGame->Start())
    {
        // A loading stopped by a quit signal ends the program as asked, not as a failure.
        if (QuitSignalNoticed())
            return true;
        APP_ERROR(L"Start game.");
        return false;
    }
    APP_INFO(L"Start game [OK].");

    mPaused = 0;
    if (mTestAids)
        mTestAids->Start(mWindowSys);
    // Without a window system each pass would be told to quit, so the loop ends on its first pass.
    while (RunPass(mWindowSys ? mWindowSys->PeekMessageWindow() : dvkcore::CWindowSystem::kQuit))
    {
    }
    // EndLoop has already made this call when a frame ended the loop; a quit reported by the
    // window passes only through here.
    if (mTestAids)
        mTestAids->OnLoopEnd();
    // Once loading has succeeded the result is true however the loop ends, and RunGame then
    // returns 0.
    return true;
}

bool CGameApp::RunPass(int windowState)
{
    if (QuitSignalNoticed())
    {
        // The game is told once, although the signal is seen again on every later pass; repeating
        // it would reopen the dialog's business each frame.
        if (!mQuitOnSignal && mGame)
            mGame->QuitOnSignal();
        mQuitOnSignal = true;
        // Frames go on while the window is hidden or unfocused, so the orderly end is reached.
        if (windowState == dvkcore::CWindowSystem::kInactive)
            windowState = dvkcore::CWindowSystem::kActive;
    }
    switch (windowState)
    {
    case dvkcore::CWindowSystem::kQuit:
        ZeroFrameTime();
        return false;
    case dvkcore::CWindowSystem::kNoFrame:
        return true;
    case dvkcore::CWindowSystem::kInactive:
        // Called on every inactive pass, but after the first one mPaused makes it return at once.
        Pause();
        if (mWindowSys)
            mWindowSys->UpdateSizeDesktop();
        if (mRenderSys)
            mRenderSys->UpdateSizeDesktop();
        // Blocks until a message arrives, so an inactive window does not keep the processor busy.
        WaitForMessage();
        ZeroFrameTime(); // the time spent waiting is not handed to the game
        return true;
    default:
        break;
    }

    // The first pass with an active window after a pause brings sound, sizes, input and camera
    // back before the frame is timed.
    if (mPaused)
        Restore();
    const auto workStart = std::chrono::steady_clock::now();
    if (mFrameLog.IsOpen() && mRenderSys)
        mRenderSys->TakeFramePacingHold(); // holds of earlier loops (logo, loading) are not this frame's
    // A frame that took 0.2 s moves the game on by 0.05 s only, so a stall slows the game down
    // instead of making things jump.
    const float dt = std::min(TakeFrameTime(), kMaxFrameTime);
    if (mInputSys)
        mInputSys->Update();
    if (!Update(dt))
    {
        EndLoop();
        return false;
    }
    // Cleared between the game's update and ServeVideoReInit: the update has had its chance to
    // read the old result, and a new one survives until the next pass.
    gVideoReInitResult = 0;
    if (gVideoReInitRequest == kVideoReInitNone && !Render(dt))
    {
        EndLoop();
        return false;
    }
    if (!ServeVideoReInit())
    {
        EndLoop();
        return false;
    }
    // The time held back for pacing is taken out, so the log shows work only: a pass of 16 ms with
    // a 10 ms hold is logged as 6 ms.
    if (mFrameLog.IsOpen())
    {
        const double work =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - workStart).count();
        mFrameLog.Frame(gGameState, work - (mRenderSys ? mRenderSys->TakeFramePacingHold() : 0.0));
    }
    if (mTestAids && mTestAids->OnFrameEnd())
    {
        EndLoop();
        return false;
    }
    return true;
}

void CGameApp::EndLoop()
{
    if (mTestAids)
        mTestAids->OnLoopEnd(); // while the last frame can still be read back
    // The flag must be set before the message, because SendMessage runs WndProc before it returns.
    // The close can destroy the window and lead into ReleaseOnDestroy, which nulls the system
    // pointers, so callers leave the loop right after this.
    gQuitting = 1;
    if (mWindowSys)
        plat::SendMessageW(mWindowSys->GetHWnd(), WM_CLOSE, 0, 0);
}

void CGameApp::WaitForMessage()
{
    plat::WaitMessage();
}

int CGameApp::ReInitRender(dvkcore::SDevInitParams& params)
{
    // A missing render system gives E_FAIL, which is negative, so callers need only the one test
    // for failure.
    return mRenderSys ? mRenderSys->ReInit(mWindowSys ? mWindowSys->GetHWnd() : nullptr, params) : E_FAIL;
}

bool CGameApp::ChangeMode(int request)
{
    HWND hwnd = mWindowSys ? mWindowSys->GetHWnd() : nullptr;
    // The order is fixed: the device's resources are saved and released first, then the window
    // changes, then input, and the renderer is rebuilt last on the new window.
    if (mRenderSys && mRenderSys->ReleaseAndSave() < 0)
    {
        APP_ERROR(L"mRenderSys Release and Save.");
        return false;
    }
    bool fullScreen = gPendingDevParams.FullScreen != 0;
    if (mWindowSys &&
        mWindowSys->ReInit(gPendingDevParams.Width, gPendingDevParams.Height, fullScreen, nullptr) < 0)
    {
        APP_ERROR(L"mWindowSys ReInit.");
        return false;
    }
    // As in InitWindow, the flag is read back so that the renderer is rebuilt for the state the
    // window ended up in.
    gPendingDevParams.FullScreen = fullScreen ? 1 : 0;
    if (mInputSys && mInputSys->ReInit(hwnd) < 0)
    {
        APP_ERROR(L"mInputSys ReInit.");
        return false;
    }
    if (ReInitRender(gPendingDevParams) < 0)
    {
        // A refused new mode is survivable: the result becomes 1 and the loop goes on, so the game
        // can ask to go back. When going back fails there is no mode left to try, so false ends
        // the loop.
        if (request == kVideoReInitBack)
        {
            APP_ERROR(L"mRenderSys re ReInit.");
            return false;
        }
        APP_ERROR(L"mRenderSys ReInit.");
        gVideoReInitResult = 1;
    }
    else
        dvkgame::CalculateInterfaceKoef(mRenderSys);
    if (request == kVideoReInitBack)
        gVideoReInitResult = 2;
    return true;
}

bool CGameApp::ServeVideoReInit()
{
    switch (gVideoReInitRequest)
    {
    case kVideoReInitNewMode:
    case kVideoReInitBack:
    {
        const int request = gVideoReInitRequest;
        if (!ChangeMode(request))
            return false;
        // Cleared only after a successful change; after a failed one the loop ends anyway.
        gVideoReInitRequest = kVideoReInitNone;
        return true;
    }
    case kVideoReInitWide:
        // The request is cleared first because a failed wide switch does not end the loop and must
        // not be tried again on every pass.
        gVideoReInitRequest = kVideoReInitNone;
        if (!mRenderSys || mRenderSys->ReWide(gPendingDevParams) < 0)
            SaveVideoConfig();
        else
            CIniFile().WriteInt(L"Video", L"Wide", gPendingDevParams.Wide);
        return true;
    default:
        return true;
    }
}

int CGameApp::Update(float dt)
{
    // Having no game counts as success, so the loop can run without one.
    if (!mGame)
        return 1;
    // The game returns 0 once its state is Exit, so this is also the ordinary way for the loop to
    // end.
    if (mGame->Update(dt) == 0)
    {
        APP_ERROR(L"Update game.");
        return 0;
    }
    return 1;
}

int CGameApp::Render(float)
{
    // A device that is not ready means a skipped frame, not an error: returning 1 keeps the loop
    // going until it can draw again.
    if (!mRenderSys || mRenderSys->TestCooperativeLevel() < 0)
        return 1;
    mRenderSys->Clear();
    if (mRenderSys->Begin() < 0)
        return 1;
    int result = 1;
    if (mGame)
    {
        if (mGame->Render() == 0)
        {
            APP_ERROR(L"Render game.");
            result = 0;
        }
        else
        {
            // The bars are drawn last and without the depth test, so nothing in the game's picture
            // can cover them.
            mRenderSys->SetZEnable(0);
            if (gWideBars)
                gWideBars->Render();
        }
    }
    // Reached after a failed game render as well, so every successful Begin gets its End.
    mRenderSys->End();
    return result;
}

void CGameApp::Pause()
{
    if (mPaused)
        return;
    if (mInputSys)
        mInputSys->ClearAllState();
    if (mSoundSys)
        mSoundSys->Pause();
    if (mGame)
        mGame->Pause();
    // A step of zero time lets the screens settle after the game's Pause without moving the game
    // on, and the render leaves a current picture in the window. mPaused is set after both.
    Update(0.0f);
    Render(0.0f);
    mPaused = 1;
}

int CGameApp::Restore()
{
    if (!mPaused)
        return 1;
    if (mSoundSys)
        mSoundSys->Resume();
    mPaused = 0;
    if (mWindowSys)
        mWindowSys->UpdateSizeDesktop();
    if (mRenderSys)
        mRenderSys->UpdateSizeDesktop();

    // Handles a windowed game whose chosen mode the window system now treats as full screen: the
    // settings switch to full screen, and window, input and renderer are rebuilt in the same order
    // as in ChangeMode.
    if (mWindowSys && gDisplayModeIndex >= 0 && size_t(gDisplayModeIndex) < gDisplayModes.size())
    {
        const dvkcore::SDisplayModeEntry& mode = gDisplayModes[size_t(gDisplayModeIndex)];
        if (mWindowSys->IsModeFullScreen(mode.Width, mode.Height) && gDevParams.FullScreen == 0)
        {
            gDevParams.FullScreen = 1;
            if (mRenderSys && mRenderSys->ReleaseAndSave() < 0)
            {
                APP_ERROR(L"Pause. mRenderSys Release and Save.");
                return 0;
            }
            bool fullScreen = true;
            if (mWindowSys->ReInit(gDevParams.Width, gDevParams.Height, fullScreen, nullptr) < 0)
            {
                APP_ERROR(L"Pause. mWindowSys ReInit.");
                return 0;
            }
            if (mInputSys && mInputSys->ReInit(mWindowSys->GetHWnd()) < 0)
            {
                APP_ERROR(L"Pause. mInputSys ReInit.");
                return 0;
            }
            if (ReInitRender(gDevParams) < 0)
                APP_ERROR(L"Pause. mRenderSys ReInit.");
            dvkgame::CalculateInterfaceKoef(mRenderSys);
            CIniFile().WriteInt(L"Video", L"FullScreen", gDevParams.FullScreen);
        }
    }

    if (gDevParams.Wide && mRenderSys)
    {
        // If the switch succeeds but the renderer does not end up in wide mode, the setting is
        // dropped to 0, and the line below stores that.
        if (mRenderSys->ReWide(gDevParams) >= 0 && !mRenderSys->IsWideMode())
            gDevParams.Wide = 0;
        CIniFile().WriteInt(L"Video", L"Wide", gDevParams.Wide);
    }

    if (mInputSys)
    {
        // Clearing the state keeps keys and buttons from before the pause from counting as pressed
        // in the first frame.
        mInputSys->ClearAllState();
        mInputSys->Update();
    }
    // The wide factor may have changed above, and the camera's width is 1024 times that factor:
    // with a factor of 1.25 it becomes 1280.
    if (mGame)
        mGame->ResetCamera();
    return 1;
}

bool CGameApp::ForceForeground(HWND, int)
{
    // The window system keeps the game window raised itself; another process's window cannot be
    // brought forward from here.
    return true;
}

LRESULT CGameApp::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Until InitGame has succeeded there is no game ready to show a quit dialog, so a close is
    // swallowed and other messages get the default handling.
    if (gInitializing)
    {
        if (message == WM_CLOSE)
            return 0;
        return plat::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    switch (message)
    {
    case WM_DESTROY:
        if (gApp)
            gApp->ReleaseOnDestroy();
        break;
    case WM_PAINT:
        // The loop draws nothing during a pause, so the window's picture has to be renewed here
        // when it is uncovered.
        if (gApp && gApp->mPaused && !gQuitting)
            gApp->Render(0.0f);
        break;
    case WM_CLOSE:
        // Leaving the switch hands the message to the default procedure, which destroys the
        // window. In the other case returning 0 keeps the window open while the game asks the
        // player.
        if (gQuitting)
            break;
        if (gApp && gApp->mGame)
            gApp->mGame->RequestExit();
        return 0;
    default:
        break;
    }
    return plat::DefWindowProcW(hwnd, message, wParam, lParam);
}

// ---------------------------------------------------------------- release

void CGameApp::DeleteGame()
{
    if (!mGame)
        return;
    // This must come before the deletion: the camera, the light and the cursor hold engine
    // systems, and the shared pointers would otherwise outlive them.
    mGame->ClearSystemPointers();
    mGame.reset();
    APP_INFO(L"Game Release OK.");
}

void CGameApp::ReleaseLoadProgress()
{
    // Both release paths call this, so it has to accept an object that is already gone.
    if (!gLoadProgress)
        return;
    gLoadProgress->Release();
    delete gLoadProgress;
    gLoadProgress = nullptr;
    APP_INFO(L"LoadProgress Release OK.");
}

void CGameApp::DeleteWideBars()
{
    delete gWideBars;
    gWideBars = nullptr;
}

void CGameApp::ReleaseGame()
{
    APP_INFO(L"Game Release Beg.");
    // After a release through the window's destruction mGame is already null, and only the log
    // lines remain.
    if (mGame && !mGame->Release())
        APP_ERROR(L"Delete game.");
    APP_INFO(L"Game Release OK.");
}

void CGameApp::ReleaseOnDestroy()
{
    APP_INFO(L"Release No Window Beg.");
    // Goes on only when the window system reports its window as deleted; otherwise the later
    // Release does the work. Afterwards mWindowSys is null, so a second call stops here too.
    if (!mWindowSys || !mWindowSys->IsDelete())
        return;
    if (mGame && !mGame->Release())
        APP_ERROR(L"Delete game.");
    // The game, the bars and the load progress go before the renderer, and the window system goes
    // after input, renderer and sound. Each pointer is nulled once its system is released, so
    // Release does not touch it again.
    DeleteGame();
    DeleteWideBars();
    SaveVideoConfig();
    APP_INFO(L"SetConfig OK.");
    if (mInputSys)
        mInputSys->UnAcquire();
    ReleaseLoadProgress();
    if (mInputSys)
        mInputSys->Release();
    mInputSys = nullptr;
    if (mRenderSys)
        mRenderSys->AddLogInfoForBuffers();
    APP_INFO(L"InputSys Release OK.");
    if (mRenderSys)
        mRenderSys->Release();
    mRenderSys = nullptr;
    APP_INFO(L"RenderSys Release OK.");
    if (mSoundSys)
        mSoundSys->Release();
    mSoundSys = nullptr;
    APP_INFO(L"SoundSys Release OK.");
    mWindowSys->DestroyWnd();
    mWindowSys = nullptr;
    APP_INFO(L"WindowSys Release OK.");
    if (mTextManager)
        mTextManager->Release();
    mTextManager = nullptr;
    APP_INFO(L"TextManager Release OK.");
    if (mFileSystem)
        mFileSystem->Release();
    mFileSystem = nullptr;
    APP_INFO(L"FileSystem Release OK.");
}

void CGameApp::Release()
{
    APP_INFO(L"App Release Beg.");
    // CGame::Release is not called on this path; RunGame calls ReleaseGame before it deletes the
    // application.
    DeleteGame();
    SaveVideoConfig();
    APP_INFO(L"SetConfig OK.");
    if (mInputSys)
        mInputSys->UnAcquire();
    ReleaseLoadProgress();
    DeleteWideBars();
    APP_INFO(L"WideBack Release OK.");
    if (mRenderSys)
    {
        mRenderSys->AddLogInfoForBuffers();
        APP_INFO(L"AddLogInfoForBuffers OK.");
    }
    // The systems are only forgotten here. They must not be used from this point on, because the
    // core is deleted below.
    mWindowSys = nullptr;
    mInputSys = nullptr;
    mRenderSys = nullptr;
    mSoundSys = nullptr;
    mTextManager = nullptr;
    mFileSystem = nullptr;
    if (mTestAids)
    {
        mTestAids->Start(nullptr); // lets go of the window before the core deletes it
        mTestAids->SetScreenshotWriter(nullptr);
        mTestAids->SetRenderSource(nullptr);
    }
    if (mCore)
    {
        mCore.reset();
        APP_INFO(L"GameCore Release OK.");
    }
}

// ---------------------------------------------------------------- program entry

void FixWorkingFolder()
{
    // The configuration file serves as the mark of the right folder. If it is not found from the
    // working folder, the program moves to the folder of its executable.
    if (!plat::fs::Exists(L"Data\\config.xml"))
    {
        const std::wstring exeDir = plat::GetExeDir();
        if (!exeDir.empty())
            plat::SetCurrentDir(exeDir); // a failure leaves the working folder as it is
    }
    // Recorded after the move, because BuildSaveRoot changes the working folder and returns to
    // this one.
    gStartDirectory = plat::GetCurrentDir();
}

bool BuildSaveRoot()
{
    gSaveRoot = plat::fs::GetAppDataDir(true);
    if (gSaveRoot.empty())
    {
        APP_ERROR(L"No find application data folder.");
        return false;
    }
    if (!gAppConfig.mSaveDir.empty())
    {
        // The configured folder is relative, so the program steps into the application data folder
        // first. Entering the save folder doubles as the test that it exists, and it is created
        // only if that fails. Data folder D:\App with save folder Saves gives D:\App\Saves.
        plat::SetCurrentDir(gSaveRoot);
        if (!plat::SetCurrentDir(gAppConfig.mSaveDir))
            plat::fs::MakeDir(gAppConfig.mSaveDir); // a single folder level; a failure is not reported
        gSaveRoot += L"\\" + gAppConfig.mSaveDir;
    }
    // Files such as Data\config.xml are opened relative to the start folder, so it has to be
    // restored.
    plat::SetCurrentDir(gStartDirectory);
    return true;
}

bool CheckSaveRootWritable()
{
    std::string reason;
    if (plat::fs::CanWriteIn(gSaveRoot, &reason))
        return true;
    const std::wstring message = plat::WFormat(
        L"Progress cannot be saved in the folder %s: %S. The game plays on, but nothing is saved.",
        ShownSaveRoot().c_str(), reason.c_str());
    // Goes to stderr as well because the log lives in this same folder and is not open yet.
    // RunGame ignores the result, so an unwritable folder does not stop the start.
    std::fprintf(stderr, "%s\n", plat::WideToUtf8(message).c_str());
    APP_WARNING(L"%s", message.c_str());
    return false;
}

namespace
{

// A start that cannot go on says why on stderr: the log's errors, whose first ones name the cause (a file
// that cannot be read) and whose last ones the step that failed.
void TellWhyTheStartStopped(bool logOpen)
{
    constexpr size_t kFirstShown = 3;
    constexpr size_t kLastShown = 5;
    std::vector<std::string> errors;
    // Read from the reports kept in memory, so this works when the log file could not be opened.
    for (const dvkcore::SLogReport& report : dvkcore::GetLogReports())
        if (report.level == dvkcore::ELogLevel::Error)
            errors.push_back(plat::WideToUtf8(report.message));
    const std::string log = plat::fs::ToNative(gSaveRoot + L"\\log.html").string();
    if (logOpen)
        std::fprintf(stderr, "The game cannot start (the log is %s):\n", log.c_str());
    else
        std::fprintf(stderr, "The game cannot start:\n");
    for (size_t i = 0; i < errors.size(); ++i)
    {
        // With 12 errors, numbers 0 to 2 are printed, then at 3 the line says 4 more and i jumps
        // to 7, so 7 to 11 follow. With 8 or fewer nothing is skipped.
        if (errors.size() > kFirstShown + kLastShown && i == kFirstShown)
        {
            std::fprintf(stderr, "  ... (%zu more)\n", errors.size() - kFirstShown - kLastShown);
            i = errors.size() - kLastShown;
        }
        std::fprintf(stderr, "  %s\n", errors[i].c_str());
    }
    std::fflush(stderr);
}

} // namespace

int RunGame(dvkcore::TestAids* aids)
{
    // Step 1 pins nothing here: the monotonic clock agrees on every core, and a mask would be
    // inherited by the GL driver's rasteriser threads and the audio thread.
    gWindowTitle = L"VELKCindermoth";
    // WndProc holds back closes and releases while this is set.
    gInitializing = 1;

    // The order counts: the configuration is opened by a relative path, it names the save folder,
    // and the logs are written into that folder.
    FixWorkingFolder();
    if (!LoadConfig(L"Data\\config.xml"))
        APP_ERROR(L"No load config app!!!");
    const bool saveRoot = BuildSaveRoot();
    if (saveRoot)
        CheckSaveRootWritable();

    // A log that cannot be opened does not stop the start; the flag only decides whether the
    // closing message names the file.
    const bool logOpen = saveRoot && dvkcore::InitDebugSystem(gSaveRoot.c_str(), L"log.html") >= 0;
    if (saveRoot)
        dvksound::InitDebugSystemSound(gSaveRoot.c_str(), L"soundlog.html");
    APP_INFO(L"WinMain. Beg.");
    if (!saveRoot)
    {
        TellWhyTheStartStopped(false);
        return kStartFailed;
    }

    crt::srand(static_cast<unsigned>(std::time(nullptr)));

    gApp = new CGameApp;
    gApp->SetTestAids(aids);
    APP_INFO(L"New App. OK.");

    bool played = false;
    if (gApp->Init(L"game.ini"))
    {
        if (gApp->InitGame())
        {
            // Cleared only after InitGame, because from here on a close request is passed to the
            // game.
            gInitializing = 0;
            played = gApp->Run();
        }
        else
            APP_ERROR(L"Init game!!!");
        gApp->ReleaseGame();
    }
    else
        APP_ERROR(L"Init game app!!!");

    delete gApp; // the destructor releases the application
    // WndProc tests this pointer, so a late message finds null instead of a deleted object.
    gApp = nullptr;
    APP_INFO(L"WinApp. OK.");
    if (played)
        return 0;
    TellWhyTheStartStopped(logOpen);
    return kStartFailed;
}
