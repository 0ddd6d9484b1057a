// The game binary playing the demo's tutorial cellar (down the first room's trapdoor) and its switch room
// (up the ladder) by scripted clicks with a fixed frame time: the hint chain that lets only the hinted
// thing act, and the items carried from the panel into a scene (the struck match, the sponge).
#include "AppGlobals.h"
#include "EngineGlobals.h"
#include "EpisodePlay.h"
#include "Interface/GamePanel.h"
#include "Levels/Level3.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"
#include "Regions/Level3Region2.h"
#include "Shot.h"

#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

// The same scenes played through the in-process story driver: each stretch of clicks starts once the
// game stands where it is meant for (the hint named on the screen, the panel at rest), so the whole
// tutorial chain can be played to its end.
namespace
{

using dvktest::CShot;
using dvktest::EpisodeRun;
using dvktest::SPhase;

CLevel3* Cellar()
{
    CBaseEpisod* episode = gLogic ? gLogic->GetEpisod() : nullptr;
    return episode ? dynamic_cast<CLevel3*>(episode->GetCurrentBack()) : nullptr;
}

bool PanelAtRest()
{
    return gGamePanel && gGamePanel->IsStripIdle(0) && gGamePanel->IsStripIdle(1) &&
           gGamePanel->GetPieceFlightCount() == 0;
}

// The cellar, no close-up open, shows this hint.
std::function<bool()> CellarHint(const wchar_t* hint)
{
    return [hint] {
        return dvktest::InLevel(L"Back_003.xml") && !dvktest::OpenRegion() &&
               Cellar()->GetShownHint() == hint;
    };
}

// The chest's close-up is open and shows this hint, with the panel at rest.
std::function<bool()> CloseUpHint(const wchar_t* hint)
{
    return [hint]
    {
        auto* closeUp = dynamic_cast<CLevel3Region2*>(dvktest::OpenRegion());
        return closeUp && closeUp->IsMessageShown() && closeUp->GetMessageText() == hint && PanelAtRest();
    };
}

// The rocks have come down over the passage; the blast follows half a second later.
bool RocksDown()
{
    return Cellar() && !Cellar()->IsRockFallRunning() && Cellar()->GetRockFallTime() > 2.0f;
}

// Clicks as a player makes them: the cursor comes to the point a few frames before the button.
std::string PlayerClicks(std::initializer_list<std::pair<int, const char*>> clicks)
{
    std::string script;
    for (const auto& [frame, point] : clicks)
        script += std::to_string(frame - 4) + " move " + point + "\n" + std::to_string(frame) +
                  " click left " + point + "\n";
    return script;
}

// A stretch that only waits (the cursor parked), with a screenshot at its frame `at`.
SPhase Watch(std::function<bool()> ready, const std::string& shot, int at = 28)
{
    return {std::move(ready), "1 move 600 300\n30 move 600 300\n", 0, shot, at};
}

// Share (0..1) of the points of a rectangle of the virtual screen whose colour passes the test.
template <class Test> double Share(const CShot& shot, int left, int top, int right, int bottom, Test test)
{
    int hits = 0, count = 0;
    for (int y = top; y < bottom; y += 2)
        for (int x = left; x < right; x += 2, ++count)
            hits += test(shot.At(x, y)) ? 1 : 0;
    return count ? double(hits) / count : 0.0;
}

bool Yellow(const dvktest::SRgb& c)
{
    return c.r > 200 && c.g > 150 && c.b < 100;
}

bool Brass(const dvktest::SRgb& c)
{
    return c.r > 40 && c.r > c.b + 20 && c.g > c.b + 12;
}

// The rocks are the lightest thing in the dark passage.
bool Light(const dvktest::SRgb& c)
{
    return c.r + c.g + c.b > 240;
}

// Down the trapdoor and through every hint of the cellar: the first checker pointed at, the other five,
// the chest (still locked), the three crowbar pieces, the chest again, whose close-up teaches the panel,
// the crowbar taken from it, used on the lock and pulled; the lid's jolt brings the roof down, the blast
// clears the passage, and the last hint points at the stairs, which lead back up to the first room.
TEST_F(EpisodeRun, TheWholeTutorialChainPlaysFromTheCheckersToTheStairsBackUp)
{
    AddProfile(L"Tester");
    const std::vector<SPhase> phases = {
        {[] { return dvktest::InLevel(L"Back_001.xml"); }, PlayerClicks({{5, "75 580"}})},
        // A click on another checker than the one pointed at is refused; the pointed one is taken.
        {CellarHint(L"HintShashki"), PlayerClicks({{20, "100 222"}, {40, "452 337"}}), 0, "checker_hint.png",
         15},
        {CellarHint(L"HintShashki2"),
         PlayerClicks(
             {{20, "224 536"}, {40, "100 222"}, {60, "580 576"}, {80, "316 200"}, {100, "840 416"}})},
        {CellarHint(L"HintSunduk"), PlayerClicks({{20, "746 537"}})},
        {CellarHint(L"HintLom"), PlayerClicks({{20, "295 430"}, {40, "425 576"}, {60, "441 204"}})},
        {CellarHint(L"HintLom2"), PlayerClicks({{20, "746 537"}})},
        // In the close-up: the Items button, the crowbar on the panel, the lock, the crowbar in it.
        {CloseUpHint(L"HintVkladki"), PlayerClicks({{30, "839 708"}})},
        {CloseUpHint(L"HintLomPanel"), PlayerClicks({{30, "280 708"}})},
        {CloseUpHint(L"HintLomZamok"), PlayerClicks({{30, "524 368"}}), 0, "lock_hint.png", 20},
        {CloseUpHint(L"HintLomMouse"), PlayerClicks({{30, "520 366"}})},
        Watch(RocksDown, "rock_fall.png", 2),
        {CellarHint(L"HintDetonator"), PlayerClicks({{30, "952 542"}}), 0, "stairs_hint.png", 20},
        {[] { return dvktest::IdleIn(L"Back_001.xml"); }, dvktest::kQuitAsPlayer, 0, "", 0, true},
    };
    ASSERT_EQ(Play(phases), 0) << Log();
    EXPECT_EQ(dvktest::ErrorRowsBeyondTheQuit(Log()), "");

    SUserInfo saved = Profile(L"Tester");
    SEpisodState& state = saved.mEpisodState;
    EXPECT_EQ(state.mBackName, L"Back_001.xml");
    EXPECT_EQ(state.GetComplexPieceCount(L"find", L"Shashki"), 0);
    EXPECT_EQ(state.GetComplexPieceCount(L"find", L"Lom"), 0);
    EXPECT_EQ(state.GetSimpleState(L"region", L"Lom"), 3);
    EXPECT_EQ(state.GetSimpleState(L"push", L"Lom"), 3);
    EXPECT_EQ(state.GetSimpleState(L"mouse", L"Lom01"), 3);
    EXPECT_EQ(state.IsRegionDone(L"Back_003.xml", L"Back_003_reg_02.xml"), 1);
    EXPECT_TRUE(std::none_of(saved.mItems.begin(), saved.mItems.end(),
                             [](const SUserInfo::SItem& item)
                             { return item.mName == L"Lom" && item.mCount > 0; }));

    // The first hint's arrow points at the second checker, the close-up's at its padlock; once the rocks
    // are down the zoomed passage is full of them; the last hint's arrow points at the stairs.
    const CShot checker(mTemp.Path() / "checker_hint.png"), lock(mTemp.Path() / "lock_hint.png"),
        fall(mTemp.Path() / "rock_fall.png"), stairs(mTemp.Path() / "stairs_hint.png");
    ASSERT_TRUE(checker.IsLoaded() && lock.IsLoaded() && fall.IsLoaded() && stairs.IsLoaded());
    EXPECT_GT(Share(checker, 400, 290, 460, 340, Yellow), 0.05);
    EXPECT_LT(Share(checker, 40, 40, 200, 200, Yellow), 0.01);
    EXPECT_GT(Share(lock, 500, 300, 550, 360, Yellow), 0.05);
    EXPECT_GT(Share(lock, 490, 370, 560, 400, Brass), 0.3);
    EXPECT_GT(Share(fall, 440, 400, 540, 520, Light), 0.3);
    EXPECT_GT(Share(stairs, 930, 520, 1000, 600, Yellow), 0.05);
}

// The sponge held down on the table's cloth and rubbed to and fro: strokes of 8 units a frame, so that
// every tenth of a second it has moved well over 5 units.
std::string RubTheCloth()
{
    std::string script = "1 move 420 330\n5 down left 420 330\n";
    int frame = 6;
    for (int stroke = 0; stroke < 6; ++stroke)
        for (int step = 0; step <= 20; ++step, ++frame)
        {
            const int x = stroke % 2 == 0 ? 420 + 8 * step : 580 - 8 * step;
            script += std::to_string(frame) + " move " + std::to_string(x) + " " +
                      std::to_string(330 + (step % 5) * 10) + "\n";
        }
    return script + std::to_string(frame + 1) + " up left\n";
}

bool SwitchRoomAtRest()
{
    return dvktest::IdleIn(L"Back_040.xml") && PanelAtRest();
}

bool TableCloseUpAtRest()
{
    CBaseRegion* region = dvktest::OpenRegion();
    return region && region->GetName() == L"Back_008_reg_03.xml" && region->IsIdle() && PanelAtRest();
}

// Up the ladder, the table's close-up: the sponge taken from the panel and rubbed over the cloth wipes
// the two stains off; the close-up closes by itself and the table in the room is clean. The stains' faded
// strength, the table's clean top and the finished close-up are saved.
TEST_F(EpisodeRun, TheSpongeRubbedOverTheClothWipesTheStainsOffTheTable)
{
    AddProfile(L"Tester");
    const std::vector<SPhase> phases = {
        {[] { return dvktest::InLevel(L"Back_001.xml"); }, PlayerClicks({{5, "718 300"}})},
        {SwitchRoomAtRest, PlayerClicks({{25, "480 520"}}), 0, "stained_table.png", 18},
        {TableCloseUpAtRest, PlayerClicks({{15, "376 708"}}) + "20 move 450 400\n30 move 420 330\n", 0,
         "stains.png", 28},
        {[] { return true; }, RubTheCloth()},
        Watch(SwitchRoomAtRest, "clean_table.png"),
        {SwitchRoomAtRest, dvktest::kQuitAsPlayer, 0, "", 0, true},
    };
    ASSERT_EQ(Play(phases), 0) << Log();
    EXPECT_EQ(dvktest::ErrorRowsBeyondTheQuit(Log()), "");

    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.mBackName, L"Back_040.xml");
    EXPECT_EQ(saved.mEpisodState.IsRegionDone(L"Back_040.xml", L"Back_008_reg_03.xml"), 1);
    int32_t stainsOnTable = -1;
    EXPECT_TRUE(saved.GetObjectVisible(L"Back_040.xml", L"S_PyatnaStol", L"", &stainsOnTable));
    EXPECT_EQ(stainsOnTable, 0);
    float strength = -1.0f;
    EXPECT_TRUE(
        saved.GetRegionObjectFloat(L"Back_040.xml", L"Back_008_reg_03.xml", L"S_Pyatno_01", L"", &strength));
    EXPECT_LT(strength, 0.2f);

    // Before the rub the first stain is darker than the bare cloth; in the room the table's top loses its
    // stains and the table itself stays.
    const CShot before(mTemp.Path() / "stains.png"), room(mTemp.Path() / "stained_table.png"),
        after(mTemp.Path() / "clean_table.png");
    ASSERT_TRUE(before.IsLoaded() && room.IsLoaded() && after.IsLoaded());
    EXPECT_LT(before.Brightness(370, 240, 410, 280), before.Brightness(600, 220, 700, 260) - 12.0);
    EXPECT_GT(room.DifferenceIn(after, 400, 430, 560, 452), 6.0);
    EXPECT_LT(room.DifferenceIn(after, 310, 470, 650, 590), 3.0);
}

} // namespace
