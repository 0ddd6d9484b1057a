// The demo's two hidden-object rooms played through: the storeroom of the first episode, entered from the
// second room, and the vestry of the second, entered from the garden's cloister walk. Each lists its
// things on the panel's find strip from the start; each thing clicked flies into its cell and leaves the
// strip, the torn map and the glazier's tools are found piece by piece, the hint lantern points at what
// is left, and the room's task is ticked when the strip is empty. Screenshots are read back at each
// moment; the profile is checked after the quit.
#include "EpisodePlay.h"
#include "HiddenObjectRooms.h"
#include "Shot.h"

#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace dvktest;

constexpr const wchar_t* kStoreroom = L"Back_005.xml";
constexpr const wchar_t* kVestry = L"Back_051.xml";
// The find strip's cells (six along row 708 from x 280, 96 apart) and the hint button.
constexpr int kStripLeft = 232, kStripTop = 664, kStripRight = 808, kStripBottom = 752;
constexpr const char* kHint = "95 704";

struct SRect
{
    int l, t, r, b;
};

std::string Click(int frame, const char* at)
{
    return std::to_string(frame) + " click left " + at + "\n";
}

SPhase Shot(SPhase phase, const std::string& name, int at)
{
    phase.screenshot = name;
    phase.screenshotAt = at;
    return phase;
}

class HiddenObjectRoom : public EpisodeRun
{
  protected:
    ~HiddenObjectRoom() override { KeepShots(mTemp.Path()); }

    CShot Picture(const std::string& name) const
    {
        CShot shot(mTemp.Path() / name);
        EXPECT_TRUE(shot.IsLoaded()) << name;
        return shot;
    }

    // The room's phases: its start (the strip filled), the first find in flight, the finds but the last
    // piece, a hint, the last piece and the strip empty, then back out through its door; `in` is the
    // room, `back` the room it leads back to.
    static std::vector<SPhase> Search(const wchar_t* in, const std::vector<SFindPoint>& finds,
                                      const char* exit, const wchar_t* back)
    {
        const auto inRoom = [in] { return IdleIn(in); };
        return {
            // The things fly into the strip one after the other; by frame 300 all stand in their cells.
            Shot({inRoom, "310 move 600 500\n"}, "start.png", 300),
            Shot({inRoom, Click(2, finds[0].at) + "40 move 600 500\n"}, "flight.png", 8),
            {inRoom, FindScript(finds, 5, 25, 1, finds.size() - 1) + "380 move 600 500\n"},
            Shot({inRoom, Click(5, kHint) + "120 move 600 500\n"}, "hint.png", 40),
            Shot({inRoom, Click(5, finds.back().at) + "120 move 600 500\n"}, "done.png", 110),
            {inRoom, Click(5, exit)},
            {[back] { return IdleIn(back); }, kQuitAsPlayer},
        };
    }

    // The strip at the start holds things; the first find leaves its place in a trail of sparks while it
    // flies; with one piece left the strip holds one cell, and the hint darkens the room but round that
    // piece; after the last find the strip is empty and every thing has left its place.
    void ExpectTheStripEmptiedAsThingsWereFound(const std::vector<SFindPoint>& finds, const SRect& first,
                                                const SRect& last)
    {
        const CShot start = Picture("start.png"), flight = Picture("flight.png"), hint = Picture("hint.png"),
                    done = Picture("done.png");
        EXPECT_GT(done.DifferenceIn(start, kStripLeft, kStripTop, kStripRight, kStripBottom), 8.0);
        // The cells right of the first one: full at the start, empty with one piece left and at the end.
        EXPECT_GT(hint.DifferenceIn(start, kStripLeft + 96, kStripTop, kStripRight, kStripBottom), 8.0);
        EXPECT_LT(hint.DifferenceIn(done, kStripLeft + 96, kStripTop, kStripRight, kStripBottom), 3.0);
        EXPECT_GT(hint.DifferenceIn(done, kStripLeft, kStripTop, kStripLeft + 96, kStripBottom), 8.0);
        // The first thing in flight: gone from its place or moving over it in its sparks.
        EXPECT_GT(flight.DifferenceIn(start, first.l, first.t, first.r, first.b), 10.0) << finds.front().name;
        // The hint's clear hole round the last piece, the room dark elsewhere (the far corner from it).
        const int cx = (last.l + last.r) / 2, cy = (last.t + last.b) / 2;
        const int fx = cx < 512 ? 900 : 60, fy = cy < 384 ? 560 : 60;
        EXPECT_LT(hint.Brightness(fx, fy, fx + 60, fy + 60),
                  start.Brightness(fx, fy, fx + 60, fy + 60) * 0.7);
        EXPECT_GT(hint.Brightness(last.l, last.t, last.r, last.b),
                  start.Brightness(last.l, last.t, last.r, last.b) * 0.8);
        for (const SFindPoint& find : finds)
        {
            const int x = std::stoi(find.at),
                      y = std::stoi(std::string(find.at).substr(std::string(find.at).find(' ')));
            EXPECT_GT(done.DifferenceIn(start, x - 7, y - 7, x + 7, y + 7), 4.0) << find.name;
        }
    }
};

// The storeroom: reached through the second room's new door, searched to its end, left again.
TEST_F(HiddenObjectRoom, TheStoreroomListsItsThingsOnTheStripAndEachFoundOneFliesIntoItsCell)
{
    AddProfile(L"Tester");
    std::vector<SPhase> phases = {
        {[] { return IdleIn(L"Back_001.xml"); }, "5 click left 100 300\n"},
        {[] { return IdleIn(L"Back_002.xml"); }, Click(5, kStoreDoor)},
    };
    for (const SPhase& phase : Search(kStoreroom, kStoreroomFinds, kStoreExit, L"Back_002.xml"))
        phases.push_back(phase);
    phases.back().playerQuits = true;
    ASSERT_EQ(Play(phases), 0) << Log();
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");

    SUserInfo saved = Profile(L"Tester");
    SEpisodState& state = saved.mEpisodState;
    for (const wchar_t* item : kStoreroomItems)
        EXPECT_TRUE(state.IsComplexCollected(L"find", item)) << plat::WideToUtf8(item);
    EXPECT_EQ(state.GetSimpleState(L"text", L"t_store"), 3);
    EXPECT_TRUE(state.IsBackDone(kStoreroom));
    ExpectTheStripEmptiedAsThingsWereFound(kStoreroomFinds, {198, 148, 216, 170}, {320, 118, 337, 166});
}

// The vestry: reached from the garden's cloister walk; searched, it ticks its task.
TEST_F(HiddenObjectRoom, TheVestryListsItsThingsAndTheToolsAreFoundPieceByPiece)
{
    AddProfile(L"Tester", L"Init_E02");
    std::vector<SPhase> phases = {{[] { return IdleIn(L"Back_050.xml"); }, Click(5, kWalk)}};
    for (const SPhase& phase : Search(kVestry, kVestryFinds, kVestryExit, L"Back_050.xml"))
        phases.push_back(phase);
    phases.back().playerQuits = true;
    ASSERT_EQ(Play(phases), 0) << Log();
    EXPECT_EQ(ErrorRowsBeyondTheQuit(Log()), "");

    SUserInfo saved = Profile(L"Tester");
    SEpisodState& state = saved.mEpisodState;
    for (const wchar_t* item : kVestryItems)
        EXPECT_TRUE(state.IsComplexCollected(L"find", item)) << plat::WideToUtf8(item);
    EXPECT_EQ(state.GetSimpleState(L"text", L"t_vestry"), 3);
    ExpectTheStripEmptiedAsThingsWereFound(kVestryFinds, {300, 300, 336, 344}, {960, 398, 988, 424});
}

} // namespace
