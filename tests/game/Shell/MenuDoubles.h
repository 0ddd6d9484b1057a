// Recording stand-ins for the menus and the logic object that the screen machine drives: the menus are
// installed in the game's global pointers for the length of a test, the logic is linked to the game.
#pragma once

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
#include "LogicLink.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace statetest
{

// Every call the doubles saw, in order, as "Owner.Call".
struct SCallLog
{
    // Repeated calls stay as separate entries, so both the number of calls and their order can be
    // read back.
    std::vector<std::string> calls;

    void Add(std::string call) { calls.push_back(std::move(call)); }
    // Compares the whole text, so counting "OptionsMenu.Open" leaves out
    // "OptionsMenu.OpenOverGame".
    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    bool Has(const std::string& call) const { return Count(call) > 0; }
    // Index of the first such call, -1 when there is none.
    int IndexOf(const std::string& call) const
    {
        // To check order, compare two indices. A missing call gives -1, which is below every real
        // index, so check with Has first that the earlier call is there.
        const auto it = std::find(calls.begin(), calls.end(), call);
        return it == calls.end() ? -1 : static_cast<int>(it - calls.begin());
    }
};

// One log for all the doubles, so calls to different menus and to the logic keep their order
// relative to each other. Being inline, it is the same object in every source file that includes
// this header.
inline SCallLog gCalls;

// Puts recording overrides on top of a real menu class. None of them calls the Base version, so
// the menu's own update, drawing and re-initialising do not run. Base must be default
// constructible.
template <class Base> class RecordingForm : public Base
{
  public:
    explicit RecordingForm(std::string name) : mName(std::move(name)) {}

    int Update(float dt, dvkgame::CMouseCursor*) override
    {
        lastDt = dt;
        gCalls.Add(mName + ".Update");
        return 1;
    }
    void Render() override { gCalls.Add(mName + ".Render"); }
    int ReInit() override
    {
        // Logged before the result is returned, so the call shows up whatever reInitResult a test
        // has set.
        gCalls.Add(mName + ".ReInit");
        return reInitResult;
    }

    // Stays -1 until the first Update, which tells a frame time of 0 from no update at all.
    float lastDt = -1.0f;
    int reInitResult = 1;

  protected:
    std::string mName;
};

// For menus whose Open takes no argument. The options menu opens with a flag, so its double
// derives from RecordingForm directly.
template <class Base> class DialogDouble : public RecordingForm<Base>
{
  public:
    using RecordingForm<Base>::RecordingForm;
    // The this-> is required: mName lives in a base that depends on the template parameter, and
    // plain lookup would not find it.
    void Open() override { gCalls.Add(this->mName + ".Open"); }
};

// The quit dialog: when asked to, its next update ends the closing animation as the real one does.
class CExitMenuDouble : public DialogDouble<CExitMenu>
{
  public:
    CExitMenuDouble() : DialogDouble("ExitMenu") {}

    // The call is logged first, then the close happens within the same update, so the caller sees
    // the new state as soon as this returns. gStateAfterClose is read here, so it must be set
    // before this update.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override
    {
        DialogDouble::Update(dt, cursor);
        if (closeOnNextUpdate)
        {
            // Works once per request: later updates only log until a test sets the flag again.
            closeOnNextUpdate = false;
            gExitMenuShown = 0;
            gNextGameState = gStateAfterClose;
        }
        return 1;
    }

    bool closeOnNextUpdate = false;
};

class CEscMenuDouble : public DialogDouble<CEscMenu>
{
  public:
    CEscMenuDouble() : DialogDouble("EscMenu") {}
    void ShowOpened() override { gCalls.Add("EscMenu.ShowOpened"); }
};

class COptionsMenuDouble : public RecordingForm<COptionsMenu>
{
  public:
    COptionsMenuDouble() : RecordingForm("OptionsMenu") {}
    // The flag is folded into the entry's name, so a test can tell the two ways of opening apart
    // by text alone.
    void Open(bool fromPauseMenu) override
    {
        gCalls.Add(fromPauseMenu ? "OptionsMenu.OpenOverGame" : "OptionsMenu.Open");
    }
    void RefreshFullScreenCheck() override { gCalls.Add("OptionsMenu.RefreshFullScreenCheck"); }
};

class CVideoMenuDouble : public DialogDouble<CVideoMenu>
{
  public:
    CVideoMenuDouble() : DialogDouble("VideoMenu") {}
    // Leaves no log entry; the answer is whatever the test put in galleryShown.
    bool IsGalleryShown() override { return galleryShown; }
    bool galleryShown = true;
};

// The main menu: its intro runs for `introFrames` background updates.
class CMainMenuDouble : public RecordingForm<CMainMenu>
{
  public:
    CMainMenuDouble() : RecordingForm("MainMenu") {}
    void ShowMenu() override { gCalls.Add("MainMenu.ShowMenu"); }
    void StartIntro() override { gCalls.Add("MainMenu.StartIntro"); }
    void UpdateGreeting() override { gCalls.Add("MainMenu.UpdateGreeting"); }
    // With introFrames = 2 the calls return 1, 1 and then 0, leaving three log entries, since the
    // call that reports the end is logged too. The default of 0 ends the intro on the first call.
    int UpdateIntro(float, dvkgame::CMouseCursor*) override
    {
        gCalls.Add("MainMenu.UpdateIntro");
        if (introFrames <= 0)
            return 0;
        --introFrames;
        return 1;
    }
    int introFrames = 0;
};

// Unlike the menus, this one is not installed by SMenuDoubles; it only shares the log with them.
class CLogicDouble : public CLogicLink
{
  public:
    bool IsPresent() const override { return true; }
    void Update(float dt, dvkgame::CMouseCursor*) override
    {
        // Only Update stores the frame time; UpdatePaused drops its own, so lastDt keeps the value
        // of the last running frame.
        lastDt = dt;
        gCalls.Add("Logic.Update");
    }
    void Render() override { gCalls.Add("Logic.Render"); }
    void Pause() override { gCalls.Add("Logic.Pause"); }
    void UpdatePaused(float) override { gCalls.Add("Logic.UpdatePaused"); }
    void Continue() override { gCalls.Add("Logic.Continue"); }
    void ResumeSounds() override { gCalls.Add("Logic.ResumeSounds"); }
    int StartGame() override
    {
        gCalls.Add("Logic.StartGame");
        return startResult;
    }
    void SaveProgress() override { gCalls.Add("Logic.SaveProgress"); }
    void ExitToMenu() override { gCalls.Add("Logic.ExitToMenu"); }
    int ReInit() override
    {
        gCalls.Add("Logic.ReInit");
        return 1;
    }

    int startResult = 1;
    float lastDt = -1.0f;
};

// One double of each menu, installed in the global pointers while it lives.
struct SMenuDoubles
{
    // The members are already built when this body runs, so the pointers lead to finished objects.
    // The log is emptied here, so each set starts with no calls from an earlier test.
    SMenuDoubles()
    {
        gCalls = {};
        gMainMenu = &mainMenu;
        gUserMenu = &userMenu;
        gUserNameMenu = &userNameMenu;
        gUserDeleteMenu = &userDeleteMenu;
        gUserExistMenu = &userExistMenu;
        gOptionsMenu = &optionsMenu;
        gSaveOptionsMenu = &saveOptionsMenu;
        gEscMenu = &escMenu;
        gCreditsMenu = &creditsMenu;
        gExitMenu = &exitMenu;
        gVideoMenu = &videoMenu;
    }
    // The destructor body runs before the members are destroyed, so no global pointer is left on a
    // dead menu. Keep one set alive at a time: the end of any set clears the pointers for all.
    ~SMenuDoubles() { Uninstall(); }
    // The globals point into this very object, and destroying a copy would clear them while the
    // original is still in use.
    SMenuDoubles(const SMenuDoubles&) = delete;
    SMenuDoubles& operator=(const SMenuDoubles&) = delete;

    // Static, so it can be called without a set at hand. It writes null rather than earlier
    // values, and leaves gCalls readable.
    static void Uninstall()
    {
        gMainMenu = nullptr;
        gUserMenu = nullptr;
        gUserNameMenu = nullptr;
        gUserDeleteMenu = nullptr;
        gUserExistMenu = nullptr;
        gOptionsMenu = nullptr;
        gSaveOptionsMenu = nullptr;
        gEscMenu = nullptr;
        gCreditsMenu = nullptr;
        gExitMenu = nullptr;
        gVideoMenu = nullptr;
    }

    CMainMenuDouble mainMenu;
    DialogDouble<CUserMenu> userMenu{"UserMenu"};
    DialogDouble<CUserNameMenu> userNameMenu{"UserNameMenu"};
    DialogDouble<CUserDeleteMenu> userDeleteMenu{"UserDeleteMenu"};
    DialogDouble<CUserExistMenu> userExistMenu{"UserExistMenu"};
    COptionsMenuDouble optionsMenu;
    DialogDouble<CSaveOptionsMenu> saveOptionsMenu{"SaveOptionsMenu"};
    CEscMenuDouble escMenu;
    DialogDouble<CCreditsMenu> creditsMenu{"CreditsMenu"};
    CExitMenuDouble exitMenu;
    CVideoMenuDouble videoMenu;
};

} // namespace statetest
