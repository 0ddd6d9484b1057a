// The main menu: loading with its background scene, the intro zoom, the button commands, the greeting,
// the menu sounds and the hover glows.
#include "Interface/MainMenu.h"

#include "EngineGlobals.h"
#include "GameState.h"
#include "Interface/InterfaceBack.h"
#include "Profiles/UserInfo.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/ScriptFunctions.h>
#include <plat/win32types.h>

#include <array>
#include <cmath>
#include <utility>

// Runs the main menu as a GUI form drawn over a background scene. Its buttons arrive as script
// commands, plain functions that find the menu through gMainMenu; the leaving ones close it and
// write the next request into game-wide variables. StartIntro puts form and scene at the magnified
// start view, UpdateIntro eases both to the normal view, and Update does nothing until mIntroState
// is back at 0. Load has to run before StartIntro for the scene to take part, since uses of mBack
// are skipped while it is null.
CMainMenu* gMainMenu = nullptr;

namespace
{

constexpr const wchar_t* kSource = L".\\Source\\Interface\\MainMenu";
constexpr const wchar_t* kSceneFile = L"Data\\Interface\\Main_menu_window.xml";
constexpr float kPi = 3.1415927f;

// The intro starts magnified this much around this shifted point.
constexpr float kIntroScale = 7.16f;
constexpr float kIntroX = 2323.0f;
constexpr float kIntroZ = 275.0f;

// The start-screen objects (they carry the loading screen's names) and the menu's own.
constexpr std::array<const wchar_t*, 4> kStartScreen = {L"start_screen_fon", L"logo_start_screen",
                                                        L"loader_shkala", L"loader_fon"};
// The start screen without its logo: LayoutIntro moves these three sideways together, while the
// logo follows a path and scale of its own.
constexpr std::array<const wchar_t*, 3> kSlidingOff = {L"start_screen_fon", L"loader_shkala", L"loader_fon"};
constexpr std::array<const wchar_t*, 4> kFadedIn = {L"A_portal", L"zvezdi_01", L"zvezdi_02", L"zvezdi_03"};
constexpr const wchar_t* kStartLogo = L"logo_start_screen";
constexpr const wchar_t* kMenuLogo = L"logo_main_menu";
constexpr const wchar_t* kGlowExit = L"glaza_svet_exit";
constexpr const wchar_t* kGlowGreen = L"glaza_svet_green";

// The menu's music and ambient loops with their volumes.
constexpr std::array<std::pair<const wchar_t*, float>, 8> kMenuSounds = {{{L"Music_Menu", 0.3f},
                                                                          {L"AS_Peshera", 0.62f},
                                                                          {L"AS_Ogon_L", 0.02f},
                                                                          {L"AS_Ogon_R", 0.02f},
                                                                          {L"AS_Portal_L", 0.15f},
                                                                          {L"AS_Portal_R", 0.1f},
                                                                          {L"AS_Myshi", 0.11f},
                                                                          {L"AS_Pobereje", 0.13f}}};

// The scene magnified s times in the screen plane and shifted by (x, 0, z).
dvkmath::Mat4f IntroMatrix(float s, float x, float z)
{
    // Row 3 holds the shift, and y keeps its scale of 1. IntroMatrix(1, 0, 0) is the identity,
    // which is what the last intro frame leaves on the scene.
    dvkmath::Mat4f m = dvkmath::Mat4f::Identity();
    m.m[0][0] = s;
    m.m[2][2] = s;
    m.m[3][0] = x;
    m.m[3][2] = z;
    return m;
}

bool HasProfile()
{
    return !gCurrentUser.mName.empty();
}

void CloseMainMenu()
{
    // Without a menu object the closing is skipped, but the calling command still writes its
    // request.
    if (gMainMenu)
        gMainMenu->Close();
}

void CommandExit(int)
{
    CloseMainMenu();
    gExitRequested = 1;
}

void CommandChange(int)
{
    CloseMainMenu();
    // With a profile this opens the profile menu; without one there is nothing to change yet, so
    // the name entry comes first.
    gNextGameState = HasProfile() ? EGameState::UserMenu : EGameState::UserNameFirstStart;
}

void CommandPlay(int)
{
    CloseMainMenu();
    gNextGameState = HasProfile() ? EGameState::Game : EGameState::UserNameOnPlay;
}

void CommandOptions(int)
{
    CloseMainMenu();
    // The options dialog goes back to gReturnState when it closes and also picks its motion by it,
    // so a value left from the pause menu must be replaced here.
    gReturnState = EGameState::MainMenu;
    gNextGameState = EGameState::Options;
}

void CommandCredits(int)
{
    CloseMainMenu();
    gNextGameState = EGameState::Credits;
}

void CommandVideo(int)
{
    CloseMainMenu();
    gNextGameState = EGameState::VideoMenu;
}

void CommandMoveExit(int)
{
    // Runs inside the form's update, between the clearing of the hover flags and the test of them
    // in CMainMenu::Update.
    if (gMainMenu)
        gMainMenu->GlowExitOn();
}

void CommandMoveGreen(int)
{
    if (gMainMenu)
        gMainMenu->GlowGreenOn();
}

} // namespace

CMainMenu::CMainMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent) : CMenuForm(core, parent)
{
    RegisterCommands();
}

CMainMenu::CMainMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CMenuForm(systems, parent)
{
    RegisterCommands();
}

CMainMenu::~CMainMenu()
{
    // The qualified name fixes which Release runs: in a destructor, overrides of a derived class
    // are out of reach. The destructor is defined here because the header only forward-declares
    // CInterfaceBack, and mBack needs the complete type to delete it.
    CMainMenu::Release(0);
}

void CMainMenu::RegisterCommands()
{
    dvkgame::CScriptFunctions* script = GetSystems().script;
    if (!script)
        return;
    script->AddCommand(L"MainBCExit", &CommandExit);
    script->AddCommand(L"MainBCChange", &CommandChange);
    script->AddCommand(L"MainBCPlay", &CommandPlay);
    script->AddCommand(L"MainBCOptions", &CommandOptions);
    script->AddCommand(L"MainBCCredits", &CommandCredits);
    script->AddCommand(L"MainBCVideo", &CommandVideo);
    script->AddCommand(L"MainBMoveExit", &CommandMoveExit);
    script->AddCommand(L"MainBMoveGreen", &CommandMoveGreen);
}

std::unique_ptr<CInterfaceBack> CMainMenu::CreateBack()
{
    // Load calls this through the virtual, so a derived menu can supply another background;
    // returning null makes Load fail with E_FAIL.
    return std::make_unique<CInterfaceBack>();
}

int CMainMenu::Load(const wchar_t* path, int flags)
{
    const int result = CMenuForm::Load(path, flags);
    mBack = CreateBack();
    // The scene is loaded whatever the form's own load returned; that result is passed on only
    // when the scene succeeds.
    if (!mBack || mBack->LoadScene(kSceneFile) == 0)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__, L"%s", L"MainMenu. Load back.");
        return E_FAIL;
    }
    return result;
}

int CMainMenu::LoadProperty(TiXmlElement* element)
{
    // The engine form's, not the dialogs': the main menu is placed about the screen centre.
    const int result = CGUIForm::LoadProperty(element);
    // Half of the 1024 x 768 virtual screen, where the dialogs use (516, 388).
    KorectOpornPoint2D(dvkmath::Vec3f(512.0f, 384.0f, 0.0f), 1, 1);
    mIntroState = 0;
    return result;
}

void CMainMenu::Render()
{
    // The scene is drawn first so that the form's controls lie over it.
    if (mBack)
        mBack->Render();
    CGUIForm::Render();
}

int CMainMenu::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mIntroState != 0)
        return 0;
    // Both flags are cleared before the form's update, whose hover commands set them again through
    // GlowOn. A flag still 0 afterwards means that the button was not hovered this frame, so its
    // glow goes out.
    mHoverExit = 0;
    mHoverGreen = 0;
    const int result = CGUIForm::Update(dt, cursor);
    if (EscapePressed())
        CommandExit(0);
    if (!mHoverGreen)
        GlowGreenOff();
    if (!mHoverExit)
        GlowExitOff();
    return result;
}

int CMainMenu::Release(int flags)
{
    // The glow flags describe objects of the scene dropped here. If one stayed 1, GlowOn would
    // return early after a reload and the new scene's glow would never fade in.
    mGlowExit = 0;
    mGlowGreen = 0;
    mBack.reset();
    return CGUIForm::Release(flags);
}

void CMainMenu::GlowExitOn()
{
    GlowOn(mHoverExit, mGlowExit, kGlowExit);
}

void CMainMenu::GlowGreenOn()
{
    GlowOn(mHoverGreen, mGlowGreen, kGlowGreen);
}

void CMainMenu::GlowExitOff()
{
    GlowOff(mGlowExit, kGlowExit);
}

void CMainMenu::GlowGreenOff()
{
    GlowOff(mGlowGreen, kGlowGreen);
}

void CMainMenu::GlowOn(int& hover, int& glow, const wchar_t* name)
{
    // Set before the early return, because Update needs the hover confirmed in each frame, while
    // the fade must start only once.
    hover = 1;
    if (glow)
        return;
    if (mBack)
    {
        mBack->StartAlphaFadeByName(name, L"alpha2+");
        mBack->SetVisibleFlag(name, 1);
    }
    glow = 1;
}

void CMainMenu::GlowOff(int& glow, const wchar_t* name)
{
    // Update calls this in every frame without hover; the flag lets only the first call start the
    // fade out, so a running fade is not restarted.
    if (!glow)
        return;
    if (mBack)
        mBack->StartAlphaFadeByName(name, L"alpha2-");
    glow = 0;
}

void CMainMenu::StartIntro()
{
    if (mBack)
    {
        CInterfaceBack& back = *mBack;
        back.Load(3);
        back.StartBack();
        // 2D rendering is switched off for the whole scene first and then back on for the start
        // screen alone; the reverse order would switch that off too.
        back.SetRender2DAll(0);
        for (const wchar_t* name : kStartScreen)
            back.SetModelRender2D(name, 1);
        back.SetVisibleFlag(L"loader_shkala_alpha", 0);
        for (const wchar_t* name : kFadedIn)
            back.SetObjectVisible(name, 1, L"alpha1+", 0);
        back.SetVisibleFlag(kMenuLogo, 0);
        // The start-screen objects are taken out of the scene matrix, so the magnification set
        // below does not apply to them and LayoutIntro positions them directly.
        for (const wchar_t* name : kStartScreen)
            back.SetUseSceneMatrix(name, 0);
        back.SetVisibleFlag(kGlowExit, 0);
        back.SetVisibleFlag(kGlowGreen, 0);
        back.SetObjectAlpha(kGlowExit, 0.0f);
        back.SetObjectAlpha(kGlowGreen, 0.0f);
        back.SetSceneMatrix(IntroMatrix(kIntroScale, kIntroX, kIntroZ));
        // The form gets the same shift and scale as the scene matrix, so that buttons and
        // background stay aligned. The form's y scale corresponds to the scene's z.
        SetPositionX3D(kIntroX);
        SetPositionZ3D(kIntroZ);
        SetScaleX(kIntroScale);
        SetScaleY(kIntroScale);
    }
    mIntroState = 1;
    mIntroTime = 0.0f;
}

int CMainMenu::IsIntroDone()
{
    return mIntroState == 0 ? 1 : 0;
}

int CMainMenu::UpdateIntro(float dt, dvkgame::CMouseCursor* cursor)
{
    // The scene keeps being updated after the intro too, since this comes before the state test.
    if (mBack)
        mBack->Update(dt, cursor);
    if (mIntroState == 0)
        return 0;
    if (mIntroState != 1)
        return 1;
    mIntroTime += dt;
    // Stays 1 in the last frame, so the layout ends exactly on the menu view however far
    // mIntroTime has run past pi.
    float e = 1.0f;
    if (mIntroTime >= kPi)
    {
        // The last frame of the intro: the menu's logo replaces the start screen's, all in 2D.
        mIntroState = 0;
        SetRender2D(1);
        if (mBack)
        {
            mBack->SetRender2DAll(1);
            mBack->SetVisibleFlag(kMenuLogo, 1);
            mBack->SetVisibleFlag(kStartLogo, 0);
        }
    }
    else
        e = (std::sin(mIntroTime - kPi / 2.0f) + 1.0f) / 2.0f;
    // Called in the last frame as well. That call still returns 1 although mIntroState is already
    // 0; the next one returns 0.
    LayoutIntro(e);
    return 1;
}

void CMainMenu::LayoutIntro(float e)
{
    // At e = 0.5 the scale is 0.5 + 0.5 * 7.16 = 4.08 and the shift (1161.5, 137.5); at e = 1 they
    // are 1 and (0, 0).
    const float s = e + (1.0f - e) * kIntroScale;
    const float x = kIntroX * (1.0f - e);
    const float z = kIntroZ * (1.0f - e);
    if (mBack)
    {
        for (const wchar_t* name : kSlidingOff)
            if (dvkgame::CBaseGeometryObject* model = mBack->GetObjectModel(name))
                model->SetPositionX3D(-559.0f * e);
        if (dvkgame::CBaseGeometryObject* logo = mBack->GetObjectModel(kStartLogo))
        {
            // Shrinks from 1 to 0.65, for example 0.825 at e = 0.5, while the logo moves towards
            // (36, 170).
            const float logoScale = 1.0f - e + 0.65f * e;
            logo->SetPositionX3D(36.0f * e);
            logo->SetPositionZ3D(170.0f * e);
            logo->SetScaleX(logoScale);
            logo->SetScaleZ(logoScale);
        }
        mBack->SetSceneMatrix(IntroMatrix(s, x, z));
    }
    SetPositionX3D(x);
    SetPositionZ3D(z);
    SetScaleX(s);
    SetScaleY(s);
}

void CMainMenu::ShowMenu()
{
    ClearState();
    UpdateGreeting();
    // Update returns at once while this is not 0, so the menu would ignore its buttons if it were
    // shown without a finished intro.
    mIntroState = 0;
    PlayMenuSounds();
}

void PlayMenuSounds()
{
    if (!gSoundSystem)
        return;
    for (const auto& [name, volume] : kMenuSounds)
        gSoundSystem->PlaySoundLoop(name, 2.0f, 0);
    // The volumes are set in a second pass, after all the loops have been started.
    for (const auto& [name, volume] : kMenuSounds)
        gSoundSystem->SetSoundVolume(name, volume);
}

void StopMenuSounds(dvkgame::CGameSoundSystem* sound)
{
    if (!sound)
        return;
    // Walks the same table as PlayMenuSounds, so a sound added there is both started and stopped.
    // The sound system comes from the caller, not from gSoundSystem.
    for (const auto& [name, volume] : kMenuSounds)
        sound->StopSound(name, 2.0f);
}

int CMainMenu::Close()
{
    ClearState();
    return 1;
}

void CMainMenu::UpdateGreeting()
{
    const std::wstring& name = gCurrentUser.mName;
    // The cast gives null both for a missing child and for one of another type, and the label is
    // then left out.
    if (auto* label = dynamic_cast<dvkgame::CGUILabel*>(GetChild(L"NameUser")))
        label->SetText(name);
    if (dvkgame::CGUIBaseObject* greeting = GetChild(L"Privet"))
        greeting->SetVisible(name.empty() ? 0 : 1);
}
