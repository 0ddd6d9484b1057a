// The panel's strips: the level start from the profile, switching strips, adding and removing items with
// their flights, the queue's merges and the scrolls.
#include "GamePanelFixture.h"

#include <cmath>

namespace
{

using namespace paneltest;

// Drives a panel frame by frame and reads its strips, items and command queues directly. Strip 0
// holds the find items and strip 1 the push items. An item's mPlace names the list its cell is in
// (left, visible or right) and mCell is the index within that list, so items and cells have to
// change together. Requests queue commands on a strip, later frames start them and carry them out,
// and a command can put another one in front of itself, so the tests look at the queue, the
// running command and the idle result in turn.
constexpr float kPi = 3.1415927f;

TEST_F(PanelTest, ALevelStartFillsThePushStripFromTheProfileWithoutCommands)
{
    // Eight names for six slots, so two must overflow to the right. Gem gets 5 to go over the
    // count its item allows.
    for (const wchar_t* name : {L"Key", L"Rope", L"Gem", L"Box", L"Hook", L"Pick", L"Lamp", L"Cup"})
        gCurrentUser.mItems.push_back({name, std::wstring(name) == L"Gem" ? 5 : 1});
    panel.ClearItems();
    const SPanelStrip& push = panel.mStrips[1];
    ASSERT_EQ(push.mCells.size(), 6u);
    ASSERT_EQ(push.mRightCells.size(), 2u);
    EXPECT_TRUE(push.mCommands.empty());
    for (const SPanelCell& cell : push.mRightCells)
        EXPECT_FLOAT_EQ(cell.mMatrix.m[3][0], 250.0f + kPitch); // one pitch past the last point
    EXPECT_EQ(panel.mPushItems[6].mPlace, EStripPlace::Right);
    // mCell counts within the list that mPlace names, not along the whole strip: item 7 is the
    // second of the two cells on the right, so 7 - 6 = 1.
    EXPECT_EQ(panel.mPushItems[7].mCell, 1);
    const SPanelItem& gem = panel.mPushItems[2];
    EXPECT_EQ(gem.mCount, 3); // at most the item's Count
    EXPECT_EQ(gem.mCountText, L"3");
    EXPECT_EQ(gem.mState, GP_S_PR_IDLE);

    // No find items: the push strip is shown at once, in place.
    panel.CountFindItems();
    EXPECT_EQ(push.mView, EStripView::Shown);
    EXPECT_EQ(push.mMatrix.m[3][2], 0.0f);
    EXPECT_EQ(panel.mStrips[0].mView, EStripView::Hidden);
    EXPECT_EQ(panel.mSide, 1);
}

TEST_F(PanelTest, ThePushStripRisesInAnEighthOfPiSecondsAndASideIsRefusedWhileTheOtherStripWorks)
{
    EXPECT_EQ(panel.mStrips[1].mMatrix.m[3][2], -170.0f);
    // Setting mBusy by hand makes strip 0 look as if it were in the middle of an Add. The refused
    // request must leave mPendingSide at -1, or the switch would still happen later.
    panel.mStrips[0].mBusy = EPanelCommand::Add;
    EXPECT_FALSE(panel.RequestSide(1));
    EXPECT_EQ(panel.mPendingSide, -1);
    panel.mStrips[0].mBusy = 0;

    ASSERT_TRUE(panel.RequestSide(1));
    Frames(1);
    EXPECT_EQ(panel.mStrips[1].mView, EStripView::Showing);
    Frames(1);
    EXPECT_EQ(panel.mStrips[0].mView, EStripView::Hidden);
    float last = -170.0f;
    float rising = 0.0f;
    // The limit of one second ends the loop if the strip never leaves Showing; the time check
    // below then fails instead of the test hanging.
    while (panel.mStrips[1].mView == EStripView::Showing && rising < 1.0f)
    {
        Frames(1);
        rising += 0.01f;
        const float z = panel.mStrips[1].mMatrix.m[3][2];
        EXPECT_GE(z, last);
        last = z;
    }
    // pi / 8 is about 0.3927 s, which falls between two frames of 0.01 s. The tolerance of just
    // over one frame accepts 0.39 and 0.40 but neither 0.38 nor 0.41.
    EXPECT_NEAR(rising, kPi / 8.0f, 0.011f);
    EXPECT_EQ(panel.mStrips[1].mMatrix.m[3][2], 0.0f);
    // The request is still pending in the frame in which the strip arrives and is cleared one
    // frame later, so code that waits for -1 sees the strip already in place.
    EXPECT_EQ(panel.mPendingSide, 1);
    Frames(1);
    EXPECT_EQ(panel.mPendingSide, -1);
}

// The times at which a cell's state changes, for a frame time of 0.001 s.
struct STimeline
{
    std::vector<std::pair<int, float>> changes; // state, time
};

TEST_F(PanelTest, AFindItemRisesWaitsAndDropsAndTheNextStartsASixthOfASecondLater)
{
    OpenFindTask(L"Coins", {1, 2, 3});
    OpenFindTask(L"Vase", {1, 2, 3});
    panel.AddFindObject(L"Coins", 0);
    panel.AddFindObject(L"Vase", 0);
    panel.AddFindObject(L"Coins", 0); // already there
    EXPECT_EQ(Types(panel.mStrips[0].mCommands), (std::vector<int>{EPanelCommand::Add, EPanelCommand::Add}));

    const float dt = 0.001f;
    std::vector<STimeline> lines(2);
    // The start value differs from the states seen, so a cell's first state is recorded as a
    // change too. That is why four changes are expected below: the first state and the three
    // transitions after it.
    std::vector<int> last{-100, -100};
    float highest = -1000.0f, depthInFlight = 0.0f;
    float time = 0.0f;
    // Before the first update the commands are only queued and mBusy is still 0, so frame 0 has to
    // be let through. The cap of 3000 frames is 3 s, about twice the 1.41 s that both flights
    // need.
    for (int frame = 0; frame < 3000 && (frame == 0 || panel.mStrips[0].mBusy != 0); ++frame)
    {
        panel.UpdatePanel(dt, nullptr);
        time += dt;
        // The cell list is read again in each frame because it can grow while the command runs;
        // the bound of 2 keeps the index inside lines and last.
        for (size_t c = 0; c < panel.mStrips[0].mCells.size() && c < 2; ++c)
        {
            const SPanelCell& cell = panel.mStrips[0].mCells[c];
            if (cell.mState != last[c])
                lines[c].changes.push_back({cell.mState, time}), last[c] = cell.mState;
            // Height and depth are taken from the first cell only while it is in FlyIn, so the
            // drop and the resting place cannot affect them.
            if (c == 0 && cell.mState == EPanelCellState::FlyIn)
                highest = std::max(highest, cell.mMatrix.m[3][2]), depthInFlight = cell.mMatrix.m[3][1];
        }
    }
    // The lambda below indexes without a check, so the number of changes has to be asserted before
    // it is used for a cell.
    ASSERT_EQ(lines[0].changes.size(), 4u);
    const auto at = [&](int cell, int k) { return lines[size_t(cell)].changes[size_t(k)].second; };
    EXPECT_NEAR(at(0, 1) - at(0, 0), kPi / 6.0f, 0.003f); // the rise
    EXPECT_NEAR(at(0, 2) - at(0, 1), 0.2f, 0.003f);       // the wait
    EXPECT_NEAR(at(0, 3) - at(0, 2), kPi / 6.0f, 0.003f); // the drop
    EXPECT_NEAR(highest, -195.0f, 0.5f);
    EXPECT_FLOAT_EQ(depthInFlight, 140.0f);
    ASSERT_EQ(lines[1].changes.size(), 4u);
    // One flight takes pi/6 + 0.2 + pi/6, about 1.247 s, so the two overlap. Both last equally
    // long, and the gap between the landings therefore equals the gap between the starts.
    EXPECT_NEAR(at(1, 3) - at(0, 3), 1.0f / 6.0f, 0.003f);
    EXPECT_EQ(panel.mSounds, (std::vector<std::wstring>{L"I_Popadanie_vniz", L"I_Popadanie_vniz"}));
    // The command ended in the frame after the last landing, and the queue's second Add went with it.
    EXPECT_NEAR(time - at(1, 3), dt, dt / 2);
    EXPECT_TRUE(panel.mStrips[0].mCommands.empty());
    // Both tasks were opened with three pieces, yet only the coins show a number, so the text does
    // not follow from the number of pieces alone.
    EXPECT_EQ(panel.mFindItems[0].mCountText, L"3");
    EXPECT_TRUE(panel.mFindItems[1].mCountText.empty());
}

TEST_F(PanelTest, AShownAgainTaskIsPlacedWithoutAFlightAndAFullRowMakesRoomFirst)
{
    SetCells(2);
    OpenFindTask(L"Coins", {1}, false);
    OpenFindTask(L"Vase", {1, 3}, false);
    panel.AddFindObject(L"Coins", 1);
    panel.AddFindObject(L"Vase", 1);
    ASSERT_EQ(States(panel.mStrips[0].mCells),
              (std::vector<int>{EPanelCellState::Rest, EPanelCellState::Rest}));
    EXPECT_TRUE(panel.mStrips[0].mCommands.empty());
    EXPECT_EQ(panel.mFindItems[1].mPieces[0].mState, 0);
    EXPECT_EQ(panel.mFindItems[1].mPieces[1].mState, -1);

    OpenFindTask(L"Bell", {1});
    panel.AddFindObject(L"Bell", 0);
    // Queued behind the Add to show that a command put in front of the Add leaves the later ones
    // in their order.
    panel.QueueCommand(0, EPanelCommand::ShowItem, 0, -1);
    EXPECT_FALSE(panel.StartCommand(0)); // the running Add makes way
    EXPECT_EQ(Types(panel.mStrips[0].mCommands),
              (std::vector<int>{EPanelCommand::MakeRoom, EPanelCommand::Add, EPanelCommand::ShowItem}));
    EXPECT_GE(RunIdle(), 0);
    // The room was made by scrolling the coins out; the bell took the last slot, and the ShowItem behind
    // it scrolled the coins back in, which put the bell first in the right list.
    EXPECT_EQ(panel.mFindItems[0].mPlace, EStripPlace::Visible);
    // With two slots the row goes from Coins, Vase to Vase, Bell with Coins on the left, and then
    // back to Coins, Vase with Bell on the right.
    EXPECT_EQ(panel.mFindItems[0].mCell, 0);
    EXPECT_EQ(panel.mFindItems[2].mState, GP_S_PR_IDLE);
    EXPECT_EQ(panel.mFindItems[2].mPlace, EStripPlace::Right);
    EXPECT_EQ(panel.mFindItems[2].mCell, 0);
}

TEST_F(PanelTest, ADownPanelItemWaitsUnderThePanelUntilTheFindItemOfItsNameLeaves)
{
    OpenFindTask(L"Coins", {1, 2}, false);
    panel.AddFindObject(L"Coins", 1);
    panel.AddSimpleObject(L"Coins", L"down_panel", nullptr, 0);
    ASSERT_EQ(panel.mStagingCells.size(), 1u);
    // Time alone does not release the waiting item: after a hundred frames its cell is still
    // Reserved and the item is still in its initial state.
    Frames(100);
    EXPECT_EQ(panel.mStagingCells[0].mState, EPanelCellState::Reserved);
    EXPECT_EQ(panel.mPushItems[0].mState, GP_S_PR_INIT);

    ASSERT_TRUE(panel.DelKusokComplexObject(L"Coins", 1, nullptr));
    EXPECT_EQ(panel.mFindItems[0].mCount, 1); // counted at once without a scene object
    // This is the last piece, so the find item goes into its delete state. It becomes free only
    // when its cell has left, and that lets the push item of the same name come up.
    ASSERT_TRUE(panel.DelKusokComplexObject(L"Coins", 2, nullptr));
    EXPECT_EQ(panel.mFindItems[0].mState, GP_S_PR_DELETE);
    EXPECT_GE(RunIdle(), 0);
    EXPECT_EQ(panel.mFindItems[0].mState, GP_S_PR_FREE);
    EXPECT_EQ(panel.mPushItems[0].mState, GP_S_PR_IDLE);
    EXPECT_EQ(panel.mPushItems[0].mPlace, EStripPlace::Visible);
    // A used staging cell is marked Free and stays in the list, so its index can still be read
    // here.
    EXPECT_EQ(panel.mStagingCells[0].mState, EPanelCellState::Free);
}

TEST_F(PanelTest, AnItemFromTheFoundWindowStartsWhereTheWindowShowsIt)
{
    // The window has to exist before the item is added, because the flight's start point is
    // compared with the position it reports.
    panel.mPredmetMenu = std::make_unique<CPredmetMenu>(nullptr, nullptr);
    panel.AddSimpleObject(L"Key", L"p_menu", nullptr, 0);
    ASSERT_EQ(panel.mStagingCells.size(), 1u);
    const SPanelCell& cell = panel.mStagingCells[0];
    EXPECT_EQ(cell.mState, EPanelCellState::StagingSlide);
    EXPECT_EQ(cell.mFrom, panel.mPredmetMenu->GetItemPosition());
    EXPECT_EQ(cell.mMatrix.m[3][0], cell.mFrom.x);
    EXPECT_GE(RunIdle(), 0);
    EXPECT_EQ(panel.mPushItems[0].mState, GP_S_PR_IDLE);
    EXPECT_EQ(panel.mSounds.back(), L"I_Popadanie_vlevo");
}

TEST_F(PanelTest, RemovingAPushItemEmptiesItsProfileEntrySinksItsCellAndCompactsTheRow)
{
    gCurrentUser.mItems = {{L"Ghost", 1}};
    panel.DelPushObject(L"Ghost"); // not on the strip: the profile entry goes all the same
    EXPECT_TRUE(gCurrentUser.mItems.empty());
    EXPECT_TRUE(LogHas(L"DelPushObject. No find object Ghost for game panel"));

    for (const wchar_t* name : {L"Key", L"Rope", L"Gem"})
        panel.AddSimpleItem(name, L"start", 0, 1);
    panel.CountFindItems();
    // Stands for the player holding the key with the cursor inside the window. Only the held item
    // makes a flight, so removing Rope as well still leaves one entry in mPushFlights.
    panel.mHeldName = L"Key";
    panel.mCursorInWindow = 1;
    panel.DelPushObject(L"Key");
    panel.DelPushObject(L"Rope");
    EXPECT_TRUE(panel.mHeldName.empty());
    ASSERT_EQ(panel.mPushFlights.size(), 1u);
    EXPECT_EQ(panel.mPushFlights[0].state, 5); // the held item bursts

    const SPanelStrip& push = panel.mStrips[1];
    for (int frame = 0; frame < 5 && push.mBusy != EPanelCommand::Remove; ++frame)
        Frames(1); // the ShowItem of an item in view is dropped in its frame
    ASSERT_EQ(push.mBusy, EPanelCommand::Remove);
    // One Remove command takes both removed items: their cells leave together while Gem's cell
    // rests.
    EXPECT_EQ(States(push.mCells),
              (std::vector<int>{EPanelCellState::Leave, EPanelCellState::Leave, EPanelCellState::Rest}));
    // Key's phase is 0.2 ahead of Rope's, so the cells sink one after the other within the same
    // command.
    EXPECT_NEAR(push.mCells[0].mPhase - push.mCells[1].mPhase, 0.2f, 1e-5f);
    EXPECT_EQ(push.mCells[0].mTo.z, -440.0f);
    while (push.mBusy == EPanelCommand::Remove)
        Frames(1);
    // Closing the gap is a command of its own, put in front when the removal ends, so nothing
    // queued later runs on a row with holes.
    EXPECT_EQ(Types(push.mCommands).front(), EPanelCommand::Compact);
    EXPECT_GE(RunIdle(), 0);
    ASSERT_EQ(push.mCells.size(), 1u);
    // Compacting moves Gem's cell from 2 to 0, but Gem stays item 2. Items are freed in place and
    // not erased, which keeps the other item indexes valid.
    EXPECT_EQ(panel.mPushItems[2].mCell, 0);
    EXPECT_EQ(panel.mPushItems[0].mState, GP_S_PR_FREE);

    // A freed slot takes the next new name, never the same one.
    panel.AddSimpleItem(L"Key", L"start", 0, 1);
    EXPECT_EQ(panel.mPushItems[0].mState, GP_S_PR_FREE);
    panel.AddSimpleItem(L"Hook", L"start", 0, 1);
    EXPECT_EQ(panel.mPushItems[0].mName, L"Hook");
    EXPECT_EQ(panel.mPushItems.size(), 3u);
}

TEST_F(PanelTest, ARunOfShowItemCollapsesIntoTheLastAndARightCellComesInWithThoseBeforeIt)
{
    for (const wchar_t* name : {L"Key", L"Rope", L"Gem", L"Box", L"Hook", L"Pick", L"Lamp", L"Cup", L"Coins"})
        panel.AddSimpleItem(name, L"start", 0, 1);
    panel.CountFindItems();
    // Items 6, 7 and 8 are the three cells on the right. Showing 8 brings in the two before it as
    // well, so the row becomes items 3 to 8, with item 8 in slot 5 and three cells on the left.
    for (int item : {6, 7, 8})
        panel.QueueCommand(1, EPanelCommand::ShowItem, item, -1);
    ASSERT_TRUE(panel.StartCommand(1));
    EXPECT_EQ(panel.mStrips[1].mCommands.size(), 1u);
    EXPECT_EQ(panel.mStrips[1].mBusy, 6);
    EXPECT_GE(RunIdle(), 0);
    EXPECT_EQ(panel.mPushItems[8].mPlace, EStripPlace::Visible);
    EXPECT_EQ(panel.mPushItems[8].mCell, 5);
    EXPECT_EQ(panel.mStrips[1].mLeftCells.size(), 3u);
    EXPECT_TRUE(panel.mStrips[1].mRightCells.empty());
    // Every cell rests at its slot, in item order.
    for (size_t slot = 0; slot < 6; ++slot)
        EXPECT_FLOAT_EQ(panel.mStrips[1].mCells[slot].mMatrix.m[3][0], -250.0f + kPitch * float(slot));
}

TEST_F(PanelTest, ScrollingInThreeFromTheRightLeavesThreeCells)
{
    SetCells(5);
    for (const wchar_t* name : {L"Key", L"Rope", L"Gem", L"Box", L"Hook", L"Pick"})
        panel.AddSimpleItem(name, L"start", 0, 1);
    // Called directly, without the queue, so the result can be read at once. Only Pick waits on
    // the right, but three cells still leave on the left: Box, Hook and Pick remain, and the row
    // is shorter than its five slots.
    ASSERT_TRUE(panel.ScrollInFromRight(1, 3));
    const SPanelStrip& push = panel.mStrips[1];
    EXPECT_EQ(push.mCells.size(), 3u);
    EXPECT_EQ(push.mLeftCells.size(), 3u);
    EXPECT_TRUE(push.mRightCells.empty());
    EXPECT_EQ(panel.mPushItems[5].mPlace, EStripPlace::Visible);
    EXPECT_EQ(panel.mPushItems[5].mCell, 2);
    EXPECT_EQ(panel.mPushItems[2].mPlace, EStripPlace::Left);
    // The left list keeps the item order, so Gem, the last to leave, has the highest index and is
    // the nearest to the row.
    EXPECT_EQ(panel.mPushItems[2].mCell, 2);
    EXPECT_FALSE(panel.ScrollInFromRight(1, 0));
}

TEST_F(PanelTest, ThePanelWithoutItsFormChildrenStillSwitchesScrollsAndTakes)
{
    // No form was loaded: every button, label and model is missing and each use skips it.
    for (const wchar_t* name : {L"Key", L"Rope", L"Gem", L"Box", L"Hook", L"Pick", L"Lamp"})
        panel.AddSimpleItem(name, L"start", 0, 1);
    panel.CountFindItems();
    // With seven items in six slots, one step moves Key to the left list and brings Lamp in from
    // the right.
    panel.QueueCommand(1, EPanelCommand::ScrollLeft, -1, -1);
    panel.Update(0.01f, &cursor);
    panel.HandleMouse(0.01f, &cursor);
    panel.Render();
    EXPECT_GE(RunIdle(), 0);
    EXPECT_EQ(panel.mStrips[1].mLeftCells.size(), 1u);
    EXPECT_EQ(panel.mStrips[1].mLeftButtonFade, 0);
    EXPECT_EQ(panel.mStrips[1].mRightButtonFade, 2); // offered: cells are hidden on the left
}

} // namespace
