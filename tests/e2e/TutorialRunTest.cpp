// The game binary playing the demo's tutorial cellar (down the first room's trapdoor) and its switch room
// (up the ladder) by scripted clicks with a fixed frame time: the hint chain that lets only the hinted
// thing act, and the items carried from the panel into a scene (the struck match, the sponge).
#include "AppGlobals.h"
#include "GameRunTest.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"

#include "plat/wstr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

constexpr const char* kErrorRow = "<tr class=\"Error\"";

// One scripted click per entry: the frame it is due in and the screen point.
struct SClick
{
    int frame;
    const char* point;
};

std::string Clicks(const std::vector<SClick>& clicks)
{
    std::string script;
    for (const SClick& click : clicks)
        script += std::to_string(click.frame) + " click left " + click.point + "\n";
    return script;
}

class TutorialRun : public dvktest::GameRunTest
{
  protected:
    TutorialRun() { gSaveRoot = plat::Utf8ToWide(SaveRoot().string()); }
    ~TutorialRun() override { gSaveRoot.clear(); }

    // A player whose story starts past the opening cut-scene, in the first room.
    static void AddPlayer()
    {
        CUserManager users;
        users.Load();
        SUserInfo user;
        user.mName = L"Tester";
        user.mStepName = L"Init_E01";
        users.SaveUser(user);
    }

    static SUserInfo Saved()
    {
        CUserManager users;
        users.Load();
        SUserInfo found;
        EXPECT_GE(users.FindUser(L"Tester", found), 0);
        return found;
    }

    // The log's error rows other than the main loop's report that the player ended the game.
    std::string UnexpectedErrors() const
    {
        std::string rows;
        const std::string log = Log();
        for (size_t at = log.find(kErrorRow); at != std::string::npos; at = log.find(kErrorRow, at + 1))
        {
            const std::string row = log.substr(at, log.find('\n', at) - at);
            if (row.find("Update game.") == std::string::npos)
                rows += row + "\n";
        }
        return rows;
    }

    // Plays the script (then the window's close button and Yes in the quit dialog at `quitAt`) with
    // screenshots at the given frames; the game's exit code.
    int Play(const std::string& script, int quitAt,
             const std::vector<std::pair<int, std::string>>& shots = {})
    {
        const fs::path input = WriteInput(script + std::to_string(quitAt) + " close\n" +
                                          std::to_string(quitAt + 50) + " click left 456 421\n");
        std::string aids =
            "--fixed-dt 0.05 --frames " + std::to_string(quitAt + 400) + " --input '" + input.string() + "'";
        for (const auto& [frame, name] : shots)
            aids += " --screenshot-at " + std::to_string(frame) + " '" + (mTemp.Path() / name).string() + "'";
        return Run(aids);
    }

    bool Shot(const std::string& name) const
    {
        const fs::path file = mTemp.Path() / name;
        return fs::exists(file) && fs::file_size(file) > 0;
    }
};

// The main menu's Play, then the trapdoor once the first room has faded in.
constexpr SClick kIntoTheGame = {160, "905 489"};
constexpr const char* kTrapdoor = "75 580";

} // namespace

namespace
{

int32_t SavedKind(SUserInfo& user, const wchar_t* level, const wchar_t* model, const wchar_t* pick)
{
    int32_t kind = -1;
    user.GetObjectKind(level, model, pick, &kind);
    return kind;
}

// Down the trapdoor the first hint points at the second checker: a click on another one is refused (it
// stays, untaken), the hinted one is taken. The cellar is saved as the player's place.
TEST_F(TutorialRun, TheTrapdoorLeadsToTheCellarWhereOnlyTheHintedCheckerCanBeTaken)
{
    AddPlayer();
    const std::string script = Clicks({kIntoTheGame, {300, kTrapdoor}, {380, "100 222"}, {400, "452 337"}});
    ASSERT_EQ(Play(script, 460, {{370, "hint.png"}}), 0) << Output();
    EXPECT_TRUE(Shot("hint.png"));
    EXPECT_EQ(UnexpectedErrors(), "");
    SUserInfo saved = Saved();
    EXPECT_EQ(saved.mEpisodState.mBackName, L"Back_003.xml");
    EXPECT_EQ(SavedKind(saved, L"Back_003.xml", L"Shashka_02", L"TK_Shashki_02"), 3);
    EXPECT_NE(SavedKind(saved, L"Back_003.xml", L"Shashka_03", L"TK_Shashki_03"), 3);
    EXPECT_EQ(saved.mEpisodState.GetComplexPieceCount(L"find", L"Shashki"), 5);
}

// Up the ladder the room gives a box of matches; taken from the panel it strikes a match, and the flame
// brought to the switch by the door lights the lamp. The lit switch (state 3) and the light are saved.
TEST_F(TutorialRun, TheStruckMatchHeldToTheSwitchLightsTheLampUpTheLadder)
{
    AddPlayer();
    const std::string script = Clicks({kIntoTheGame, {300, "718 300"}, {420, "280 708"}}) +
                               "430 move 700 300\n440 move 900 200\n450 move 975 171\n460 move 976 172\n"
                               "480 click right 976 172\n";
    ASSERT_EQ(Play(script, 500, {{460, "match.png"}}), 0) << Output();
    EXPECT_TRUE(Shot("match.png"));
    EXPECT_EQ(UnexpectedErrors(), "");
    SUserInfo saved = Saved();
    EXPECT_EQ(saved.mEpisodState.mBackName, L"Back_040.xml");
    int32_t match = -1, light = -1;
    EXPECT_TRUE(saved.GetObjectInt(L"Back_040.xml", L"A_SpichkaOverlay", L"", &match));
    EXPECT_EQ(match, 3);
    EXPECT_TRUE(saved.GetObjectVisible(L"Back_040.xml", L"S_SvetLampy", L"", &light));
    EXPECT_EQ(light, 1);
}

} // namespace
