// The game object's start-up with the engine, its loading sequence behind the loading screen, the device
// re-init of the logic and the menus, and the release that saves the player's progress.
#include "AppGlobals.h"
#include "EngineGlobals.h"
#include "Game.h"
#include "GameInterface.h"
#include "GameState.h"
#include "IniFile.h"
#include "LoadProgress.h"
#include "Logic/Logic.h"
#include "LogicLink.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/d3dtypes.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameLight.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/ParticleStateManager.h>
#include <plat/process.h>

#include <concepts>
#include <functional>
#include <type_traits>

CHintMenu* gLevelHintMenu = nullptr;
CHintMenu* gRegionHintMenu = nullptr;
CHintMenu* gMiniGameHintMenu = nullptr;
int gSoundLoadCalls = 0;

namespace
{

constexpr const wchar_t* kSource = L".\\Source\\Game";
// Form files are read with their models and their texts.
constexpr int kFormLoadFlags = 3;
// The counter runs 1..21 between steps (0..21 before the first).
constexpr int kSoundCallsBeforeStep = 20;
constexpr float kSoundProgressStep = 0.6f;

void GameError(const wchar_t* text, int line)
{
    dvkcore::Report(dvkcore::ELogLevel::Error, kSource, line, L"%s", text);
}

// A form made with the core and no parent where its class takes them.
template <class Form> Form* Create(std::unique_ptr<Form>& slot, Form*& shared)
{
    if constexpr (std::is_constructible_v<Form, dvkgame::CGameCore*, dvkgame::CBaseObject*>)
        slot = std::make_unique<Form>(gGameCore, nullptr);
    else if constexpr (std::is_constructible_v<Form, dvkgame::CGameCore*>)
        slot = std::make_unique<Form>(gGameCore);
    else
        slot = std::make_unique<Form>();
    shared = slot.get();
    return shared;
}

// Loads the object's form file: through its own Load where it has one, else into an engine form the
// game keeps for it. Negative on failure.
template <class Form> int LoadFormFile(SGameInterface& ui, Form& form, const wchar_t* file)
{
    if constexpr (requires {
                      {
                          form.Load(file, kFormLoadFlags)
                          } -> std::convertible_to<int>;
                  })
        return form.Load(file, kFormLoadFlags);
    else
    {
        auto held = std::make_unique<dvkgame::CGUIForm>(gGameCore, nullptr);
        const int result = held->Load(file, kFormLoadFlags);
        ui.heldForms[&form] = std::move(held);
        return result;
    }
}

// A hint box loads with its own Load (false is a failure) where it has one.
template <class Hint> bool LoadHintFile(SGameInterface& ui, Hint& hint, const wchar_t* file)
{
    if constexpr (requires {
                      {
                          hint.Load(file)
                          } -> std::convertible_to<bool>;
                  })
        return hint.Load(file);
    else
        return LoadFormFile(ui, hint, file) >= 0;
}

// One ReInit of the chain (the object's own, then that of the form kept for it): a failure is
// reported and the chain goes on.
template <class Object> void ReInitOne(SGameInterface* ui, Object* object, const wchar_t* error, int line)
{
    if (!object)
        return;
    int result = 1;
    if constexpr (requires {
                      {
                          object->ReInit()
                          } -> std::convertible_to<int>;
                  })
        result = object->ReInit();
    if (ui)
    {
        const auto held = ui->heldForms.find(object);
        if (held != ui->heldForms.end() && held->second->ReInit() < 0)
            result = -1;
    }
    if (result < 0)
        GameError(error, line);
}

// Deletes what the game made and clears the shared pointer when it still points there.
template <class Object, class Shared> void Delete(std::unique_ptr<Object>& slot, Shared*& shared)
{
    if (slot && shared == slot.get())
        shared = nullptr;
    slot.reset();
}

} // namespace

// ---------------------------------------------------------------- start-up

bool CGame::Init(dvkgame::CGameCore* core)
{
    gCurrentUser.mName.clear();
    mCore = core;
    gGameCore = core;
    if (!mCore)
    {
        GameError(L"Null core.", __LINE__);
        return false;
    }
    gWindowSystem = mCore->GetWindow();
    gInputSystem = mCore->GetInput();
    gRenderSystem = mCore->GetRender();
    gSoundSystem = mCore->GetSound();
    gModelAnimationManager = mCore->GetAnimModelManager();
    gTextManager = mCore->GetTextManager();
    gParticleStateManager = mCore->GetParticleStateManager();
    if (gRenderSystem)
    {
        SetUpCamera(*gRenderSystem);
        SetUpLight(*gRenderSystem);
        gRenderSystem->SetRenderState(D3DRS_AMBIENT, 0xFEFEFEFEu);
    }
    if (!SetUpCursor(gRenderSystem))
        return false;
    mUsers = std::make_unique<CUserManager>();
    gUserManager = mUsers.get();
    gUserManager->Load();
    if (gLoadProgress)
        gLoadProgress->AdvanceTo(0.05f);
    gNextGameState = EGameState::Loading;
    gGameState = EGameState::Loading;
    return true;
}

void CGame::SetUpLight(dvkcore::CRenderSystem& render)
{
    // One white directional light shining straight down.
    mLight = std::make_unique<dvkgame::CGameLight>(&render);
    gLight = mLight.get();
    mLight->Init(L"Light");
    mLight->SetType(3);
    mLight->SetDiffuse(1.0f, 1.0f, 1.0f, 1.0f);
    mLight->SetAmbient(0.0f, 0.0f, 0.0f, 1.0f);
    mLight->SetSpecular(1.0f, 1.0f, 1.0f, 1.0f);
    mLight->SetDirection(dvkmath::Vec3f{0.0f, -1.0f, 0.0f});
    mLight->SetRange(1000.0f);
    mLight->SetAttenuation(1.0f, 0.0f, 0.0f);
    mLight->Enable(true);
}

bool CGame::SetUpCursor(dvkcore::CRenderSystem* render)
{
    mCursor = std::make_unique<dvkgame::CMouseCursor>(mCore);
    gMouseCursor = mCursor.get();
    if (mCursor->Load(L"Data\\Cursors\\Cursors.xml") < 0)
    {
        GameError(L"Load info for mouse cursor.", __LINE__);
        return false;
    }
    if (render)
        mCursor->SetPosition(
            dvkmath::Vec3f{render->GetBackBufferWidth() * 0.5f, render->GetBackBufferHeight() * 0.5f, 0.0f});
    return true;
}

// ---------------------------------------------------------------- loading sequence

void CGame::ShowLoadProgress(float percent)
{
    if (!gLoadProgress)
        return;
    gLoadProgress->AdvanceTo(percent);
    gLoadProgress->Render(0, gMouseCursor);
}

bool CGame::Start()
{
    if (gMouseCursor)
        gMouseCursor->SetVisible(1);
    ApplySavedVolumes();
    mLogicObject = std::make_unique<CLogic>();
    gLogic = mLogicObject.get();
    CLogic& logic = *mLogicObject;

    // Each step in order: its loader, the error when it fails and the loading-screen step after it.
    struct SStep
    {
        std::function<bool()> load;
        const wchar_t* error;
        float progress; // negative: no step drawn
    };
    const SStep steps[] = {
        {[this] { return LoadParticles(); }, L"Load particles info", -1.0f},
        {[&logic] { return logic.LoadStepsLogic(L"Data\\Logic\\Steps.xml") != 0; }, L"load steps!!!", 0.7f},
        {[&logic] { return logic.LoadLogicXml(L"Data\\Logic\\logic.xml"); }, L"load sadanies!!!", 9.3f},
        {[&logic] { return logic.LoadLevels() != 0; }, L"load levels !!!", 37.3f},
        {[&logic] { return logic.LoadRegions() != 0; }, L"load regions !!!", 45.6f},
        {[&logic] { return logic.LoadMiniGames() != 0; }, L"load mini games !!!", 58.1f},
        {[&logic] { return logic.LoadRoliki() != 0; }, L"load roliki !!!", -1.0f},
        {[&logic] { return logic.LoadPredmets(L"Data\\Logic\\predmets.xml") != 0; }, L"load predmets !!!",
         76.0f},
        {[&logic] { return logic.LoadDialogs() != 0; }, L"load dialogs personag!!!", -1.0f},
        {[this] { return LoadInterface(); }, L"Load interface !!!", -1.0f},
    };
    for (const SStep& step : steps)
    {
        // A quit signal stops the loading between steps (the long steps stop early themselves).
        if (plat::QuitSignal() != 0)
            return false;
        if (!step.load())
        {
            GameError(step.error, __LINE__);
            return false;
        }
        if (step.progress >= 0.0f)
            ShowLoadProgress(step.progress);
    }
    // The interface step's end is not drawn: the sound loader draws its own steps.
    if (gLoadProgress)
        gLoadProgress->AdvanceTo(82.8f);
    if (plat::QuitSignal() != 0)
        return false;
    if (!LoadSounds())
    {
        GameError(L"Load sound !!!", __LINE__);
        return false;
    }

    ChooseLastProfile();
    // Pictures the workers have not decoded behind the loading screen are decoded at their first use:
    // none goes on into the menu's frames.
    if (gRenderSystem && gRenderSystem->GetTextureManager())
        gRenderSystem->GetTextureManager()->StopDecodingAhead();
    gNextGameState = EGameState::Loading;
    gGameState = EGameState::Loading;
    ShowLoadProgress(100.0f);
    mLoaded = true;
    return true;
}

void CGame::ApplySavedVolumes()
{
    const CIniFile ini;
    gSoundVolume = ini.ReadFloat(L"Game", L"SoundVolume", 0.75f);
    gMusicVolume = ini.ReadFloat(L"Game", L"MusikVolume", 0.75f);
    gEffectVolume = ini.ReadFloat(L"Game", L"EffectVolume", 0.75f);
    if (!gSoundSystem)
        return;
    gSoundSystem->SetVolume(0, gSoundVolume);
    gSoundSystem->SetVolume(2, gEffectVolume);
    gSoundSystem->SetVolume(1, gMusicVolume);
    gSoundSystem->SetVolume(3, 1.0f);
}

void CGame::ChooseLastProfile()
{
    // The player of the last run (any letter case), else the first profile.
    if (!gUserManager || gUserManager->mUsers.empty())
    {
        gCurrentUser.mName.clear();
        return;
    }
    CIniFile ini;
    std::wstring last;
    ini.ReadString(L"Game", L"PlayerName", L"", last);
    if (gUserManager->FindUser(last, gCurrentUser) >= 0 || gUserManager->GetUser(0, gCurrentUser))
        ini.WriteString(L"Game", L"PlayerName", gCurrentUser.mName.c_str());
    else
        gCurrentUser.mName.clear();
    if (gMainMenu)
        gMainMenu->UpdateGreeting();
}

bool CGame::LoadParticles()
{
    if (!gParticleStateManager)
        return true;
    if (gParticleStateManager->Load(L"Data\\Particles\\Emiters.xml") < 0)
    {
        GameError(L"Load particle emiter info from file", __LINE__);
        return false;
    }
    return true;
}

bool CGame::LoadInterface()
{
    if (!mInterface)
        mInterface = std::make_unique<SGameInterface>();
    SGameInterface& ui = *mInterface;
    // Each form is made, then loaded; the first failure stops and leaves the forms made so far.
    const auto form = [&ui](auto& slot, auto*& shared, const wchar_t* file, const wchar_t* error, int line)
    {
        if (LoadFormFile(ui, *Create(slot, shared), file) >= 0)
            return true;
        GameError(error, line);
        return false;
    };
    const auto hint = [&ui](std::unique_ptr<CHintMenu>& slot, CHintMenu*& shared, int line)
    {
        if (LoadHintFile(ui, *Create(slot, shared), L"Data\\Interface\\HintMenu.xml"))
            return true;
        GameError(L"Load hint menu", line);
        return false;
    };

    if (!form(ui.mainMenu, gMainMenu, L"Data\\Interface\\MainMenu.xml", L"Load main menu.", __LINE__))
        return false;
    gMainMenu->UpdateGreeting();
    ShowLoadProgress(78.3f);
    if (!form(ui.userMenu, gUserMenu, L"Data\\Interface\\UserMenu.xml", L"Load user menu.", __LINE__) ||
        !form(ui.userNameMenu, gUserNameMenu, L"Data\\Interface\\UserNameMenu.xml", L"Load user name menu.",
              __LINE__) ||
        !form(ui.userDeleteMenu, gUserDeleteMenu, L"Data\\Interface\\UserDeleteMenu.xml",
              L"Load user delete menu.", __LINE__) ||
        !form(ui.userExistMenu, gUserExistMenu, L"Data\\Interface\\UserExistMenu.xml",
              L"Load user exist menu.", __LINE__) ||
        !form(ui.optionsMenu, gOptionsMenu, L"Data\\Interface\\OptionsMenu.xml", L"Load options menu.",
              __LINE__))
        return false;
    ShowLoadProgress(79.3f);
    if (!form(ui.saveOptionsMenu, gSaveOptionsMenu, L"Data\\Interface\\SaveOptionsMenu.xml",
              L"Load save options menu.", __LINE__) ||
        !form(ui.escMenu, gEscMenu, L"Data\\Interface\\EscMenu.xml", L"Load esc menu.", __LINE__) ||
        !form(ui.creditsMenu, gCreditsMenu, L"Data\\Interface\\CreditsMenu.xml", L"Load credits menu.",
              __LINE__) ||
        !form(ui.exitMenu, gExitMenu, L"Data\\Interface\\ExitMenu.xml", L"Load exit menu.", __LINE__))
        return false;
    ShowLoadProgress(80.3f);
    return form(ui.videoMenu, gVideoMenu, L"Data\\Interface\\VideoMenu.xml", L"Load video menu.", __LINE__) &&
           form(ui.gamePanel, gGamePanel, L"Data\\Interface\\GamePanel.xml", L"Load game panel.", __LINE__) &&
           hint(ui.levelHint, gLevelHintMenu, __LINE__) && hint(ui.regionHint, gRegionHintMenu, __LINE__) &&
           hint(ui.miniGameHint, gMiniGameHintMenu, __LINE__) &&
           form(ui.bookMenu, gBookMenu, L"Data\\Interface\\BookMenu.xml", L"Load book menu", __LINE__);
}

bool CGame::LoadSounds()
{
    if (!gSoundSystem || !gSoundSystem->LoadSounds(L"Data\\Sounds\\Sounds.xml", SoundLoadProgress))
    {
        GameError(L"Load games sound.", __LINE__);
        return false;
    }
    return true;
}

void SoundLoadProgress()
{
    if (gSoundLoadCalls <= kSoundCallsBeforeStep)
    {
        ++gSoundLoadCalls;
        return;
    }
    if (gLoadProgress)
    {
        gLoadProgress->AddProgress(kSoundProgressStep);
        gLoadProgress->Render(0, gMouseCursor);
    }
    gSoundLoadCalls = 1;
}

// ---------------------------------------------------------------- device re-init

bool CGame::ReInit()
{
    ReInitOne<CLogicLink>(nullptr, mLogic.get(), L"Logic ReInit.", __LINE__);
    ReInitInterface();
    return true;
}

void CGame::ReInitInterface()
{
    SGameInterface* ui = mInterface.get();
    ReInitOne(ui, gGamePanel, L"GamePanel ReInit", __LINE__);
    ReInitOne(ui, gMainMenu, L"MainMenu ReInit.", __LINE__);
    ReInitOne(ui, gUserMenu, L"UserMenu ReInit.", __LINE__);
    ReInitOne(ui, gUserNameMenu, L"UserNameMenu ReInit.", __LINE__);
    ReInitOne(ui, gUserDeleteMenu, L"UserDeleteMenu ReInit.", __LINE__);
    ReInitOne(ui, gUserExistMenu, L"UserExistMenu ReInit.", __LINE__);
    ReInitOne(ui, gOptionsMenu, L"OptionsMenu ReInit.", __LINE__);
    ReInitOne(ui, gSaveOptionsMenu, L"SaveOptionsMenu ReInit.", __LINE__);
    ReInitOne(ui, gEscMenu, L"EscMenu ReInit.", __LINE__);
    ReInitOne(ui, gCreditsMenu, L"CreditsMenu ReInit.", __LINE__);
    ReInitOne(ui, gExitMenu, L"ExitMenu ReInit.", __LINE__);
    ReInitOne(ui, gVideoMenu, L"VideoMenu ReInit.", __LINE__);
    ReInitOne(ui, gLevelHintMenu, L"HintMenu ReInit.", __LINE__);
    ReInitOne(ui, gRegionHintMenu, L"HintMenu ReInit.", __LINE__);
    ReInitOne(ui, gMiniGameHintMenu, L"HintMenu ReInit.", __LINE__);
    ReInitOne(ui, gBookMenu, L"BookMenu ReInit.", __LINE__);
}

// ---------------------------------------------------------------- release

bool CGame::Release()
{
    // Quitting saves the game into the current profile: the step progress first when it was running. A
    // quit through the quit dialog has left its screen for the quit state: the screen under the dialog
    // tells whether the game was running.
    if (gUserManager && !gCurrentUser.mName.empty())
    {
        const int state = gGameState == EGameState::Exit ? gStateBeforeExitMenu : gGameState;
        const bool inGame = state == EGameState::Game || state == EGameState::EscMenu ||
                            (state == EGameState::Options && gReturnState == EGameState::EscMenu);
        if (inGame)
            mLogic->SaveProgress();
        gUserManager->SaveUser(gCurrentUser);
    }
    DeleteObjects();
    WriteGameSettings();
    return true;
}

void CGame::DeleteInterface()
{
    if (!mInterface)
        return;
    SGameInterface& ui = *mInterface;
    ui.heldForms.clear();
    Delete(ui.gamePanel, gGamePanel);
    Delete(ui.mainMenu, gMainMenu);
    Delete(ui.userMenu, gUserMenu);
    Delete(ui.userNameMenu, gUserNameMenu);
    Delete(ui.userDeleteMenu, gUserDeleteMenu);
    Delete(ui.userExistMenu, gUserExistMenu);
    Delete(ui.optionsMenu, gOptionsMenu);
    Delete(ui.escMenu, gEscMenu);
    Delete(ui.creditsMenu, gCreditsMenu);
    Delete(ui.miniGameHint, gMiniGameHintMenu);
    Delete(ui.levelHint, gLevelHintMenu);
    Delete(ui.regionHint, gRegionHintMenu);
    Delete(ui.saveOptionsMenu, gSaveOptionsMenu);
    Delete(ui.exitMenu, gExitMenu);
    Delete(ui.videoMenu, gVideoMenu);
    Delete(ui.bookMenu, gBookMenu);
    mInterface.reset();
}

void CGame::DeleteObjects()
{
    DeleteInterface();
    Delete(mLogicObject, gLogic);
    Delete(mCursor, gMouseCursor);
    Delete(mLight, gLight);
    Delete(mUsers, gUserManager); // writes every profile file
    Delete(mCamera, gCamera);
}

void CGame::WriteGameSettings() const
{
    CIniFile ini;
    ini.Defer(); // the four keys in one rewrite
    ini.WriteFloat(L"Game", L"SoundVolume", gSoundVolume);
    ini.WriteFloat(L"Game", L"MusikVolume", gMusicVolume);
    ini.WriteFloat(L"Game", L"EffectVolume", gEffectVolume);
    // A loading cut short (a quit signal, a failed step) has not chosen the last player: without a player
    // in play the name in the file stays, or it would be forgotten.
    if (mLoaded || !gCurrentUser.mName.empty())
        ini.WriteString(L"Game", L"PlayerName", gCurrentUser.mName.c_str());
}
