// The in-process driver of the end-to-end story runs: one start of the game in a child process (a fresh
// copy of the game's globals) through the same start-up as the program entry, on a copy of Data/, played
// by scripted phases that each wait until the game stands where their script is for. Also the watches
// the phases wait on and the saved profile's look-ups the tests check.
#pragma once

#include "GameRunTest.h"
#include "Profiles/UserInfo.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class CBaseRegion;

namespace dvktest
{

// The debug log's error rows.
inline constexpr const char* kErrorRow = "<tr class=\"Error\"";
// Ending the game as a player does: the window's close button, then Yes once the dialog has dropped in.
inline constexpr const char* kQuitAsPlayer = "5 close\n150 click left 456 421\n";
// The main menu's Play button.
inline constexpr const char* kPlay = "905 489";

// One scripted stretch of play: it starts once `ready` holds and the script before it is through, its
// script's frame numbers counting from then; with `quitAfter` the run ends that many frames after its
// start, the way --frames ends it. Phase lists name only the fields a phase uses.
struct SPhase
{
    std::function<bool()> ready;
    std::string script;
    int quitAfter = 0;
    // A screenshot of this phase's frame `screenshotAt` into the run's folder under this name.
    std::string screenshot;
    int screenshotAt = 0;
    // The script ends the game as a player does (window close, then Yes in the quit dialog).
    bool playerQuits = false;
};

// Watches on the running game.
bool InLevel(const wchar_t* level);
bool InMiniGame();
std::function<bool()> InMiniGameNamed(const wchar_t* name);
// The current level plays the named mini-game (one a hot spot started, not a story step).
std::function<bool()> InSceneMiniGame(const std::wstring& name);
bool EpisodeOver();
bool InMainMenu();
CBaseRegion* OpenRegion();
// In the level with no close-up open and its scene idle.
bool IdleIn(const wchar_t* level);

// The shipped mini-game's solving clicks, as the generator wrote them.
std::string SolveScript(const char* game);
// The log's error rows but the one that ends the main loop when the player quits ("Update game.").
std::string ErrorRowsBeyondTheQuit(const std::string& log);
// Inserts `text` before the first `before` in the file (the way an author edits it by hand).
void InsertBefore(const std::filesystem::path& file, const std::string& before, const std::string& text);
// Removes every line of the file that holds `text` (the way an author cuts entries out by hand).
void EraseLines(const std::filesystem::path& file, const std::string& text);
// Copies the screenshots (*.png) of `folder` beside the game binary's build folder, into
// story-shots/<suite>.<test> of the running test, for a reader to look at.
void KeepShots(const std::filesystem::path& folder);
// The saved kind of a level object, -1 when the profile has none.
int32_t SavedKind(SUserInfo& user, const wchar_t* level, const wchar_t* model, const wchar_t* pick);

// The program entry's start-up and main loop, with a click on Play and then the phases, in the current
// folder; 0 when the game started and every phase ran (the last closing the window when due), 10 when
// the configuration or save root failed, 11 when the game did not start, 12 when a phase never became
// ready or the last did not close the window in time.
int PlayGame(const std::filesystem::path& scripts, const std::vector<SPhase>& phases,
             const std::string& fixedDt);

class EpisodeRun : public GameRunTest
{
  protected:
    // Plays one start of the game in a child process; its exit code (see PlayGame).
    int Play(const std::vector<SPhase>& phases, const std::string& fixedDt = "0.05");
    // A new player; with `step`, one whose story resumes at that step.
    void AddProfile(const std::wstring& name, const std::wstring& step = {});
    SUserInfo Profile(const std::wstring& name);
};

} // namespace dvktest
