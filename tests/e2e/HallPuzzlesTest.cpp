// Rooms of the hall (Back_012, reached from the second room's arch) played by clicks: the symbol pairs
// that vanish in Back_026, the bricks of Back_029 whose order slides the hatch, which stays where it went
// after the game is quit and started again, and the dripping cellar Back_019.
#include "EpisodePlay.h"
#include "Levels/Level19.h"
#include "Levels/Level29.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"
#include "Objects/Points.h"
#include "Shot.h"

#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using namespace dvktest;

constexpr const char* kVase = "280 385";
constexpr const char* kDoor = "100 300";
constexpr const char* kArchToHall = "95 365";
constexpr const char* kDoorToSymbols = "280 280";
constexpr const char* kDoorToHatchRoom = "740 280";
constexpr const char* kDoorToCellar = "935 555";

// The walk from the first room into the hall.
std::vector<SPhase> IntoTheHall()
{
    return {
        {[] { return InLevel(L"Back_001.xml"); },
         std::string("5 click left ") + kVase + "\n40 click left " + kDoor + "\n"},
        {[] { return IdleIn(L"Back_002.xml"); }, std::string("5 click left ") + kArchToHall + "\n"},
    };
}

std::string Click(int frame, int x, int y)
{
    return std::to_string(frame) + " click left " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// --- the symbol pairs ---

// A rectangle on the screen.
struct SRect
{
    int left, top, right, bottom;
    int CentreX() const { return (left + right) / 2; }
    int CentreY() const { return (top + bottom) / 2; }
};

// Symbol i (1..9) of a column; the right column holds the glyphs in another order.
SRect Symbol(int i, bool right)
{
    const int rightRow[9] = {4, 7, 1, 9, 2, 6, 3, 8, 5};
    const int top = 40 + 64 * ((right ? rightRow[i - 1] : i) - 1);
    return right ? SRect{664, top, 724, top + 56} : SRect{300, top, 360, top + 56};
}

// A wrong pair first (left 1 with right 2: both buttons come back), then every symbol with its partner,
// each pair given the time to vanish.
std::string PairEverySymbol()
{
    std::string script = Click(5, Symbol(1, false).CentreX(), Symbol(1, false).CentreY());
    script += Click(15, Symbol(2, true).CentreX(), Symbol(2, true).CentreY());
    int frame = 60;
    for (int i = 1; i <= 9; ++i, frame += 40)
    {
        script += Click(frame, Symbol(i, false).CentreX(), Symbol(i, false).CentreY());
        script += Click(frame + 10, Symbol(i, true).CentreX(), Symbol(i, true).CentreY());
    }
    return script;
}

bool SymbolsIdle()
{
    return IdleIn(L"Back_026.xml");
}

TEST_F(EpisodeRun, EverySymbolPairedByClicksVanishesAndTheProfileKeepsThePairsGone)
{
    AddProfile(L"Tester");
    std::vector<SPhase> phases = IntoTheHall();
    phases.push_back(
        {[] { return IdleIn(L"Back_012.xml"); }, std::string("5 click left ") + kDoorToSymbols + "\n"});
    SPhase pairs{SymbolsIdle, PairEverySymbol()};
    pairs.screenshot = "symbols_before.png";
    pairs.screenshotAt = 3;
    phases.push_back(pairs);
    SPhase quit{SymbolsIdle, std::string("40 move 900 80\n") + "80 close\n225 click left 456 421\n"};
    quit.screenshot = "symbols_after.png";
    quit.screenshotAt = 78; // every pair faded out, the cursor away from the columns
    quit.playerQuits = true;
    phases.push_back(quit);
    ASSERT_EQ(Play(phases, "0.02"), 0) << Log();
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");

    // Where each symbol stood the wall shows again; the wall between the columns is as it was.
    const CShot before(mTemp.Path() / "symbols_before.png");
    const CShot after(mTemp.Path() / "symbols_after.png");
    ASSERT_TRUE(before.IsLoaded() && after.IsLoaded());
    for (int i = 1; i <= 9; ++i)
        for (bool right : {false, true})
        {
            const SRect r = Symbol(i, right);
            EXPECT_GT(after.DifferenceIn(before, r.left + 8, r.top + 8, r.right - 8, r.bottom - 8), 30.0)
                << "symbol " << i << (right ? " right" : " left");
        }
    EXPECT_LT(after.DifferenceIn(before, 420, 300, 600, 400), 4.0);

    SUserInfo saved = Profile(L"Tester");
    for (const wchar_t* open : {L"S_Simvol_10", L"S_Simvol_11"})
    {
        int32_t value = 0;
        const std::wstring pick = std::wstring(L"T") + (open + 1);
        EXPECT_TRUE(saved.GetObjectInt(L"Back_026.xml", open, pick.c_str(), &value)) << open;
        EXPECT_EQ(value, -1) << open;
    }
    for (int i = 1; i <= 9; ++i)
        for (int side = 0; side < 2; ++side)
        {
            const std::wstring number = std::to_wstring(i) + std::to_wstring(side);
            const std::wstring model = L"S_Simvol_" + number, pick = L"T_Simvol_" + number;
            int32_t visible = 1;
            EXPECT_TRUE(saved.GetObjectVisible(L"Back_026.xml", model.c_str(), pick.c_str(), &visible));
            EXPECT_EQ(visible, 0) << plat::WideToUtf8(model);
            // The task's object is done in the level's record (its take was refused, the pair closed it).
            EXPECT_EQ(SavedKind(saved, L"Back_026.xml", model.c_str(), pick.c_str()), 3)
                << plat::WideToUtf8(model);
        }
}

// --- the bricks and the hatch ---

// Brick i (1..7) lies in the row under the hatch.
int BrickX(int i)
{
    return 170 + 120 * (i - 1);
}
constexpr int kBrickY = 585;
// The hatch's rectangle in the scene file; the level draws it lowered by its height.
constexpr SRect kHatch{362, 200, 662, 500};

CLevel29* HatchRoom()
{
    return InLevel(L"Back_029.xml") ? dynamic_cast<CLevel29*>(gLogic->GetEpisod()->GetCurrentBack())
                                    : nullptr;
}

bool HatchRoomIdle()
{
    CLevel29* room = HatchRoom();
    return room && IdleIn(L"Back_029.xml") && std::fabs(room->GetHatch() - room->GetHatchTarget()) < 0.01f;
}

bool HatchOpen()
{
    CLevel29* room = HatchRoom();
    return HatchRoomIdle() && room->GetHatch() == 100.0f;
}

// Watched each frame after brick 2 was taken first: it went, and the broken order put it back to be
// taken again.
bool BrickTwoCameBack()
{
    static bool sawItGo = false;
    CLevel29* room = HatchRoom();
    if (!room)
        return false;
    const bool shown = room->IsObjectVisible(L"S_Kirpich_02");
    sawItGo = sawItGo || !shown;
    return sawItGo && shown && HatchRoomIdle() && room->GetPlacedCount() == 0;
}

// The seven bricks in their numbered order.
std::string TakeTheBricksInOrder()
{
    std::string script;
    for (int i = 1; i <= 7; ++i)
        script += Click(5 + 15 * (i - 1), BrickX(i), kBrickY);
    return script;
}

TEST_F(EpisodeRun, TheBricksInTheirOrderSlideTheHatchWhichStaysOpenAfterARestart)
{
    AddProfile(L"Tester");
    std::vector<SPhase> phases = IntoTheHall();
    phases.push_back(
        {[] { return IdleIn(L"Back_012.xml"); }, std::string("5 click left ") + kDoorToHatchRoom + "\n"});
    SPhase wrong{HatchRoomIdle, Click(5, BrickX(2), kBrickY)};
    wrong.screenshot = "hatch_shut.png";
    wrong.screenshotAt = 3;
    phases.push_back(wrong);
    phases.push_back({BrickTwoCameBack, TakeTheBricksInOrder()});
    SPhase quit{HatchOpen, "5 move 900 80\n20 close\n165 click left 456 421\n"};
    quit.screenshot = "hatch_open.png";
    quit.screenshotAt = 10;
    quit.playerQuits = true;
    phases.push_back(quit);
    ASSERT_EQ(Play(phases, "0.02"), 0) << Log();
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");

    SUserInfo saved = Profile(L"Tester");
    EXPECT_EQ(saved.mEpisodState.mBackName, L"Back_029.xml");
    float hatch = 0.0f;
    EXPECT_TRUE(saved.GetObjectFloat(L"Back_029.xml", L"S_Lyuk", L"", &hatch));
    EXPECT_FLOAT_EQ(hatch, 100.0f);
    for (int i = 1; i <= 7; ++i)
    {
        const std::wstring brick = L"Kirpich_0" + std::to_wstring(i);
        EXPECT_EQ(saved.mEpisodState.GetSimpleState(L"mouse", brick.c_str()), 3) << i;
    }

    // The hatch went 100 units down: the top of its old place shows the wall, and its lower part covers
    // the floor under it.
    const CShot shut(mTemp.Path() / "hatch_shut.png");
    const CShot open(mTemp.Path() / "hatch_open.png");
    ASSERT_TRUE(shut.IsLoaded() && open.IsLoaded());
    EXPECT_GT(open.DifferenceIn(shut, kHatch.left + 20, kHatch.top + 10, kHatch.right - 20, kHatch.top + 90),
              10.0);
    EXPECT_GT(
        open.DifferenceIn(shut, kHatch.left + 20, kHatch.bottom + 10, kHatch.right - 20, kHatch.bottom + 70),
        10.0);

    // The second start comes back in the hatch room with the hatch where it was left, and keeps it there.
    SPhase again{[] { return InLevel(L"Back_029.xml"); }, "60 move 900 80\n70 move 900 81\n"};
    again.screenshot = "hatch_again.png";
    again.screenshotAt = 65;
    SPhase stays{HatchOpen, kQuitAsPlayer};
    stays.playerQuits = true;
    ASSERT_EQ(Play({again, stays}, "0.02"), 0) << Log();
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");
    const CShot restarted(mTemp.Path() / "hatch_again.png");
    ASSERT_TRUE(restarted.IsLoaded());
    EXPECT_LT(restarted.DifferenceIn(open, kHatch.left, kHatch.top, kHatch.right, kHatch.bottom + 100), 4.0);
    saved = Profile(L"Tester");
    hatch = 0.0f;
    EXPECT_TRUE(saved.GetObjectFloat(L"Back_029.xml", L"S_Lyuk", L"", &hatch));
    EXPECT_FLOAT_EQ(hatch, 100.0f);
}

// --- the dripping cellar ---

CLevel19* Cellar()
{
    return InLevel(L"Back_019.xml") ? dynamic_cast<CLevel19*>(gLogic->GetEpisod()->GetCurrentBack())
                                    : nullptr;
}

// The water runs: the streams are full, and drops splash where a jug is missing.
bool Splashing()
{
    CLevel19* cellar = Cellar();
    return cellar && IdleIn(L"Back_019.xml") && cellar->GetDrops() && cellar->GetSplashes() &&
           cellar->GetDrops()->mCountLive > 100 && cellar->GetSplashes()->mCountLive > 0;
}

// Screen X of stream 1..6.
int StreamX(int stream)
{
    return 232 + 120 * (stream - 1);
}

TEST_F(EpisodeRun, TheCellarDripsIntoItsJugsAndSplashesWhereOneIsMissing)
{
    AddProfile(L"Tester");
    std::vector<SPhase> phases = IntoTheHall();
    phases.push_back(
        {[] { return IdleIn(L"Back_012.xml"); }, std::string("5 click left ") + kDoorToCellar + "\n"});
    SPhase first{Splashing, "5 move 900 700\n10 move 900 701\n"};
    first.screenshot = "cellar_1.png";
    first.screenshotAt = 8;
    phases.push_back(first);
    SPhase second{Splashing, "5 move 900 700\n30 close\n175 click left 456 421\n"};
    second.screenshot = "cellar_2.png";
    second.screenshotAt = 8;
    second.playerQuits = true;
    phases.push_back(second);
    ASSERT_EQ(Play(phases, "0.02"), 0) << Log();
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");

    // Along each stream, between the beam and the jugs, the drops have moved on from one shot to the
    // next and are drawn lighter than the wall; the wall between the streams stays as it was.
    const CShot one(mTemp.Path() / "cellar_1.png");
    const CShot two(mTemp.Path() / "cellar_2.png");
    ASSERT_TRUE(one.IsLoaded() && two.IsLoaded());
    for (int stream = 1; stream <= 6; ++stream)
    {
        const int x = StreamX(stream);
        EXPECT_GT(two.DifferenceIn(one, x - 2, 200, x + 2, 480), 3.0) << stream;
        EXPECT_LT(two.DifferenceIn(one, x + 50, 200, x + 70, 480), 0.5) << stream;
        EXPECT_GT(one.Brightness(x - 2, 200, x + 2, 480), one.Brightness(x + 50, 200, x + 70, 480)) << stream;
    }
    // The jugs of spots 2 and 5 are away from the first visit on.
    SUserInfo saved = Profile(L"Tester");
    for (const wchar_t* jug : {L"S_Kuvshin2", L"S_Kuvshin5"})
    {
        int32_t visible = 1;
        EXPECT_TRUE(saved.GetObjectVisible(L"Back_019.xml", jug, L"", &visible)) << plat::WideToUtf8(jug);
        EXPECT_EQ(visible, 0) << plat::WideToUtf8(jug);
    }
}

} // namespace
