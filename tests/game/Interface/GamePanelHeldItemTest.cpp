// The held item and the panel's clicks, piece flights of complex items, the item-found window, and the
// mended faults: an arriving push item deleted, a negative right-list index.
#include "GamePanelFixture.h"

#include <dvkgame/GUIControls.h>
#include <dvkgame/StaticObject3D.h>

namespace
{

using namespace paneltest;

// Three push items rest in the strip in the order they are added: Key is mPushItems[0] in slot 0,
// Rope is [1] in slot 1 and Gem is [2] in slot 2. The tests rely on these indices.
class HeldItemTest : public PanelTest
{
  protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        for (const wchar_t* name : {L"Key", L"Rope", L"Gem"})
            panel.AddSimpleItem(name, L"start", 0, 3);
        panel.CountFindItems(); // the push strip is shown
        panel.UpdateCursorItemVisible(&cursor);
    }
    // The held item hangs at (W.x + 50, 249, W.z - 60) from the cursor point W.
    void HoldAt(const std::wstring& item, float wx, float wz)
    {
        // Takes the item directly, without a click or any question to the logic, and then sets the
        // matrix by hand, so no frame has to run before a release.
        panel.TakeItemOnCursor(item);
        panel.mHeldMatrix = PanelTranslation({wx + 50.0f, 249.0f, wz - 60.0f});
    }
};

// The second question is asked only if the first was answered with 1. The two refused cases leave
// Key in its cell, so the same press can be repeated; the accepted case must stay last because it
// empties the cell.
TEST_F(HeldItemTest, TakingAnItemNeedsBothLogicAnswersAndTheItemThenHangsAtTheCursor)
{
    struct Case
    {
        int click, inCursor;
        bool taken;
    };
    for (const Case& c : {Case{0, 1, false}, Case{1, 0, false}, Case{1, 1, true}})
    {
        episod.mAnswers = {{L"gpanel_mc_Key", c.click}, {L"gpanel_in_cursor_Key", c.inCursor}};
        episod.mEvents.clear();
        Press(SlotX(0), SlotY());
        panel.HandleMouse(0.01f, &cursor);
        EXPECT_EQ(panel.mHeldName == L"Key", c.taken) << c.click << c.inCursor;
        EXPECT_EQ(panel.mPushItems[0].mInCell, c.taken ? 0 : 1);
        const std::vector<std::wstring> asked =
            c.click ? std::vector<std::wstring>{L"gpanel_mc_Key", L"gpanel_in_cursor_Key"}
                    : std::vector<std::wstring>{L"gpanel_mc_Key"};
        EXPECT_EQ(episod.mEvents, asked);
    }
    // One sound after three presses: the refused ones are silent.
    EXPECT_EQ(panel.mSounds, std::vector<std::wstring>{L"I_Vzyatie_sleva"});
    EXPECT_TRUE(panel.IsCursorItem(L"Key"));
    // Item names are compared with case.
    EXPECT_FALSE(panel.IsCursorItem(L"key"));

    cursor.SetPosition({600.0f, 300.0f, 0.0f});
    input.Update();
    panel.UpdateCursorItem(0.01f, &cursor);
    const dvkmath::Vec3f hang = PanelTranslationOf(panel.mHeldMatrix);
    // With the cursor at (600, 300), W is (88, 84), so the item hangs at x = 88 + 50 = 138 and z =
    // 84 - 60 = 24.
    EXPECT_EQ(hang, (dvkmath::Vec3f{600.0f - 512.0f + 50.0f, 249.0f, 384.0f - 300.0f - 60.0f}));

    // The right button gives it back along a return flight.
    Press(600, 300, true);
    panel.UpdateCursorItem(0.01f, &cursor);
    // The hold ends at once, while the item itself is still on its way; its cell is checked only
    // after the flight has landed.
    EXPECT_TRUE(panel.mHeldName.empty());
    ASSERT_EQ(panel.mPushFlights.size(), 1u);
    EXPECT_GE(RunIdle(), 0);
    EXPECT_EQ(panel.mPushItems[0].mInCell, 1);
    EXPECT_EQ(panel.mSounds.back(), L"I_Popadanie_vlevo");
}

TEST_F(HeldItemTest, AReturnFlightsFirstLegGrowsItsArcWithItsLengthUpToTwoHundred)
{
    // Key rests in slot 0 at (-250, -324); its first leg aims at (-200, -264), half a pitch right of it.
    struct Case
    {
        float wx, wz; // the cursor point
        int state;
        float height, duration;
    };
    // For the second case HoldAt puts the item at x = -250 + 50 = -200 and z = 396 - 60 = 336. The
    // aim is (-200, -264), so the leg is 600 long, its arc is held at 200 and it flies at 700 a
    // second. The third starts at z = 46 - 60 = -14: 250 long, arc 100, at 600 a second.
    const Case cases[] = {
        {-200.0f, -324.0f, 2, 50.0f, 0.0f},            // within 110 of the cell: straight to the second leg
        {-250.0f, 396.0f, 1, 200.0f, 600.0f / 700.0f}, // 600 units away
        {-250.0f, 46.0f, 1, 100.0f, 250.0f / 600.0f},  // 250 units away
    };
    for (const Case& c : cases)
    {
        // The flight of the case before never gets a frame to finish, so it is removed to make the
        // new one the only entry.
        panel.mPushFlights.clear();
        HoldAt(L"Key", c.wx, c.wz);
        panel.ReleaseCursorItem(int(ECursorRelease::FlyBack));
        ASSERT_EQ(panel.mPushFlights.size(), 1u);
        const SPushFlight& flight = panel.mPushFlights[0];
        EXPECT_EQ(flight.state, c.state) << c.wz;
        EXPECT_FLOAT_EQ(flight.arc.height, c.height) << c.wz;
        // A flight that starts on its second leg has no first-leg duration to compare.
        if (c.state == 1)
        {
            EXPECT_NEAR(flight.duration, c.duration, 1e-4f) << c.wz;
        }
    }
}

// Key is clicked while Rope is held. The pair can be known under two names, "gpanel_mc_Key_Rope"
// and "gpanel_mc2_Rope_Key", tried in that order. A refusal passes on to the second name; an
// accepted event uses the held item and ends the hold.
TEST_F(HeldItemTest, ClickingAnotherItemRunsTheFirstKnownPairEventAndHoverAsksForTheGear)
{
    struct Case
    {
        std::set<std::wstring> known;
        std::map<std::wstring, int> answers;
        std::vector<std::wstring> asked; // after "gpanel_mc_Key"
        bool used;
    };
    // In the last case both names are known but the first is answered with 0, so the second is run
    // as well and gets the default answer 1. An unknown name is never run, as the first two cases
    // show.
    const Case cases[] = {
        {{}, {}, {L"dragend Rope"}, false}, // nothing known: the held item flies back on its own later
        {{L"gpanel_mc_Key_Rope"}, {}, {L"gpanel_mc_Key_Rope", L"dragend Rope"}, true},
        {{L"gpanel_mc_Key_Rope", L"gpanel_mc2_Rope_Key"},
         {{L"gpanel_mc_Key_Rope", 0}},
         {L"gpanel_mc_Key_Rope", L"gpanel_mc2_Rope_Key", L"dragend Rope"},
         true},
    };
    for (const Case& c : cases)
    {
        panel.mPushFlights.clear();
        HoldAt(L"Rope", 0.0f, 0.0f);
        episod.mKnown = c.known;
        episod.mAnswers = c.answers;
        episod.mEvents.clear();
        Press(SlotX(0), SlotY());
        panel.HandleMouse(0.01f, &cursor);
        // The clicked item's own event comes before any pair event, even with another item in
        // hand.
        std::vector<std::wstring> asked = {L"gpanel_mc_Key"};
        asked.insert(asked.end(), c.asked.begin(), c.asked.end());
        if (!c.used)
            asked = {L"gpanel_mc_Key"};
        EXPECT_EQ(episod.mEvents, asked);
        EXPECT_EQ(panel.mHeldName.empty(), c.used);
        if (c.used)
        {
            EXPECT_EQ(panel.mPushItems[1].mInCell, 1); // Restore: back in its cell at once
        }
    }

    // Hovering with a known pair asks the logic in the test phase and shows the gear.
    HoldAt(L"Rope", 0.0f, 0.0f);
    // Only the second name is known, so the gear must not depend on the first one.
    episod.mKnown = {L"gpanel_mc2_Rope_Key"};
    episod.mAnswers.clear();
    episod.mEvents.clear();
    Hover(SlotX(0), SlotY());
    panel.HandleMouse(0.01f, &cursor);
    // Exactly one event, with the suffix the test episode adds for the test phase: hovering does
    // not run "gpanel_mc_Key" and does not use the item, so Rope is still held below.
    EXPECT_EQ(episod.mEvents, std::vector<std::wstring>{L"gpanel_mc2_Rope_Key test"});
    EXPECT_EQ(panel.mCursorMode, ECursorMode::Gear);
    EXPECT_EQ(panel.mHeldName, L"Rope");
}

// SetCursorMode changes only the panel's own mode; ApplyCursor then passes it on to the global
// image mode. "arrow" leads to None, and "LUPA" is recognised in capitals.
TEST_F(HeldItemTest, CursorModesByNameAndTheImageModeTheyLeave)
{
    struct Case
    {
        const wchar_t* name;
        ECursorMode mode;
    };
    for (const Case& c : {Case{L"LUPA", ECursorMode::Lupa}, Case{L"push", ECursorMode::Take},
                          Case{L"shesterni", ECursorMode::Gear}, Case{L"arrow", ECursorMode::None}})
    {
        panel.SetCursorMode(c.name);
        EXPECT_EQ(panel.mCursorMode, c.mode);
        panel.ApplyCursor(0.0f, &cursor);
        EXPECT_EQ(gCursorImageMode, c.mode);
    }
    panel.ApplyCursor(0.0f, nullptr); // no cursor: nothing
    EXPECT_EQ(gCursorImageMode, ECursorMode::None);
}

// Pieces 1 and 3 of the Vase are missing and piece 2 is already there. The test follows one piece
// through its states: 1 while it waits, 2 while it flies, then a fading trail until the flight is
// removed.
TEST_F(PanelTest, PiecesFlyAfterAWaitAtOneAndAHalfTimesAndTheStripRefusesWhatItCannotTake)
{
    OpenFindTask(L"Vase", {1, 3});
    panel.AddFindObject(L"Vase", 0);
    dvkgame::CStaticObject3D piece;
    piece.GetMesh() = mLogic.GetFindPredmets().at(L"Vase").pieces[0].Clone(2);
    // The box is 140 wide so that the final scale comes out as a plain number: 70 / 140 = 0.5.
    piece.GetMesh().SetBox({{0.0f, 0.0f, 0.0f}, {140.0f, 0.0f, 40.0f}});
    piece.SetPosition3D({100.0f, 0.0f, 100.0f});
    Frames(1);
    EXPECT_FALSE(panel.DelKusokComplexObject(L"Vase", 1, &piece)); // still flying in
    EXPECT_GE(RunIdle(), 0);
    struct Refused
    {
        int piece;
        const wchar_t* log;
    };
    // Piece numbers start at 1, so 0 and 4 are out of range for three pieces and are logged. Piece
    // 2 is a valid number that is not missing: it is refused, with no log text expected.
    for (const Refused& r : {Refused{0, L"Invalin num_kus 0 object Vase"},
                             Refused{4, L"Invalin num_kus 4 object Vase"}, Refused{2, nullptr}})
    {
        dvkcore::ClearLogReports();
        EXPECT_FALSE(panel.DelKusokComplexObject(L"Vase", r.piece, &piece)) << r.piece;
        if (r.log)
        {
            EXPECT_TRUE(LogHas(r.log)) << r.piece;
        }
    }
    EXPECT_FALSE(panel.DelKusokComplexObject(L"Nothing", 1, nullptr));
    EXPECT_TRUE(LogHas(L"DelKusokComplexObject. No find object Nothing for game panel"));

    ASSERT_TRUE(panel.DelKusokComplexObject(L"Vase", 1, &piece));
    ASSERT_EQ(panel.mPieceFlights.size(), 1u);
    const float duration = panel.mPieceFlights[0].mDuration;
    EXPECT_GT(duration, 0.0f);
    const float dt = 0.001f;
    float waited = 0.0f;
    // Small steps measure the wait of 0.8 seconds. The count can run past the change of state by
    // part of a frame, hence the tolerance of two steps.
    while (panel.mPieceFlights[0].mState == 1)
        Frames(1, dt), waited += dt;
    EXPECT_NEAR(waited, 0.8f, 2 * dt);
    float flown = 0.0f, scale = 0.0f;
    // The scale is read before each frame, so after the loop it holds the last value seen in
    // flight and not whatever the flight has after landing.
    while (panel.mPieceFlights[0].mState == 2)
        scale = panel.mPieceFlights[0].mScale, Frames(1, dt), flown += dt;
    // The flight advances one and a half times as fast as its stored duration suggests: a duration
    // of 1.5 would be flown in 1 second.
    EXPECT_NEAR(flown, duration / 1.5f, 2 * dt);
    EXPECT_NEAR(scale, 70.0f / 140.0f, 0.01f);
    // One of the two missing pieces has arrived, so one is left. Piece 1 is entry 0 of mPieces,
    // and -1 marks it as placed.
    EXPECT_EQ(panel.mFindItems[0].mCount, 1);
    EXPECT_EQ(panel.mFindItems[0].mPieces[0].mState, -1);
    EXPECT_EQ(panel.mSounds.back(), L"I_Popadanie_vniz");
    EXPECT_GE(RunIdle(), 0);
    EXPECT_TRUE(panel.mPieceFlights.empty()); // the trail faded for as long again
}

// Landing the last piece queues ShowItem and Remove for the finished item. With a free cell a
// waiting Add can go first. Without one it would wait for the cell that only the Remove gives
// back, so the pair must go in front of it.
TEST_F(PanelTest, TheLastPieceLeavesBehindAnAddWithRoomAndBeforeOneWithout)
{
    OpenFindTask(L"Coins", {1}, false);
    panel.AddFindObject(L"Coins", 1);
    for (bool freeCell : {true, false})
    {
        // The landing uses up the count and marks the item for deletion, so both are set back for
        // the second round.
        panel.mFindItems[0].mCount = 1;
        panel.mFindItems[0].mState = GP_S_PR_IDLE;
        panel.mStrips[0].mCommands = {{EPanelCommand::Add, 5, -1}};
        if (freeCell)
            panel.mStrips[0].mCells.push_back(SPanelCell{});
        else
            panel.mStrips[0].mCells.resize(1);
        // The landing is called directly with a hand-made flight, so no frame runs and the queue
        // can be checked before the strip starts on it.
        SPieceFlight flight;
        flight.mItem = 0;
        panel.OnKusokLanded(flight);
        const std::vector<int> expected =
            freeCell ? std::vector<int>{EPanelCommand::Add, EPanelCommand::ShowItem, EPanelCommand::Remove}
                     : std::vector<int>{EPanelCommand::ShowItem, EPanelCommand::Remove, EPanelCommand::Add};
        EXPECT_EQ(Types(panel.mStrips[0].mCommands), expected) << freeCell;
        EXPECT_EQ(panel.mFindItems[0].mState, GP_S_PR_DELETE);
        EXPECT_EQ(panel.mSounds.back(), L"I_Sbor");
    }
}

// Two pieces are flying to the same item when its cell moves. Only the first flight has its target
// shifted; the second keeps the one it started with.
TEST_F(PanelTest, OnlyAnItemsFirstFlightFollowsItsCellAndOnlyForModerateMoves)
{
    OpenFindTask(L"Vase", {1, 2, 3}, false);
    // The task is shown again and the item added with 1, so it accepts pieces at once. A new item,
    // as in the test of the waiting piece, refuses them while it flies in.
    panel.AddFindObject(L"Vase", 1);
    dvkgame::CStaticObject3D piece;
    piece.GetMesh() = mLogic.GetFindPredmets().at(L"Vase").pieces[0].Clone(2);
    piece.SetPosition3D({100.0f, 0.0f, 100.0f});
    ASSERT_TRUE(panel.DelKusokComplexObject(L"Vase", 1, &piece));
    ASSERT_TRUE(panel.DelKusokComplexObject(L"Vase", 2, &piece));
    const dvkmath::Vec3f start = panel.mPieceFlights[0].mTarget;
    const dvkmath::Vec3f second = panel.mPieceFlights[1].mTarget;
    struct Case
    {
        float dx, dz;
        bool follows;
    };
    // A move of 5 is too small to follow and one of 130 too large; 60 lies between. The two
    // ignored moves leave the target at its start, so the last case ends at exactly start.x + 60.
    // Put a followed case earlier and that final check no longer holds.
    for (const Case& c : {Case{5.0f, 0.0f, false}, Case{0.0f, 130.0f, false}, Case{60.0f, 0.0f, true}})
    {
        const dvkmath::Vec3f before = panel.mPieceFlights[0].mTarget;
        panel.SetFindItemMatrix(PanelTranslation({start.x + c.dx, 154.0f, start.z + c.dz}), 0);
        const dvkmath::Vec3f after = panel.mPieceFlights[0].mTarget;
        EXPECT_EQ(after.x != before.x || after.z != before.z, c.follows) << c.dx << " " << c.dz;
        EXPECT_EQ(panel.mPieceFlights[1].mTarget, second);
    }
    EXPECT_FLOAT_EQ(panel.mPieceFlights[0].mTarget.x, start.x + 60.0f);
}

// Update returns 0 while nothing is decided, -1 in the one frame where OK is clicked, 0 again
// while the window closes and -2 once it is closed. The -2 repeats on later calls, so a caller
// must act on it once by itself.
TEST_F(PanelTest, TheFoundWindowOpensInFiveStepsAnswersOkOnceAndReportsItsClose)
{
    // No form file is loaded; the window gets a single button made by hand, named as the code
    // expects.
    CPredmetMenu menu(systems, nullptr);
    auto button = std::make_unique<dvkgame::CGUIButton>(systems, &menu);
    button->SetName(L"BOk");
    button->SetRect({462, 440, 562, 476});
    menu.AddChild(std::move(button));
    struct CTestMenu : CPredmetMenu
    {
        using CPredmetMenu::mOkButton;
    };
    static_cast<CTestMenu&>(static_cast<CPredmetMenu&>(menu)).mOkButton = menu.GetChild(L"BOk");

    // An unknown item is refused with a log entry, and the same window can still be set to a known
    // one.
    EXPECT_FALSE(menu.SetPredmet(L"Nothing", 0));
    EXPECT_TRUE(LogHas(L"SetPredmet. No find logic push predmet."));
    ASSERT_TRUE(menu.SetPredmet(L"Gem", 1));
    EXPECT_EQ(menu.GetPredmetName(), L"Gem");
    int updates = 0;
    // The bound of 10 keeps a window that never finishes opening from hanging the test. Five steps
    // of 0.05 make an opening of about a quarter of a second.
    while (menu.GetAnimState() == 1 && updates < 10)
    {
        EXPECT_EQ(menu.Update(0.05f, &cursor), 0);
        ++updates;
    }
    EXPECT_EQ(updates, 5);
    EXPECT_FLOAT_EQ(menu.GetMatrix().m[0][0], 1.0f);
    EXPECT_EQ(menu.GetItemPosition(), (dvkmath::Vec3f{0.0f, 0.0f, 100.0f}));

    input.Update();
    EXPECT_EQ(menu.Update(0.05f, &cursor), 0); // no click yet
    // The button's own rectangle is centred at (512, 458), so 100 higher is y = 358.
    Press(512, 358);                           // the OK button, 100 higher at full size
    EXPECT_EQ(menu.Update(0.05f, &cursor), -1);
    // Ends the click, so the next update is not answered by the same press.
    input.Update();
    EXPECT_EQ(menu.Update(0.05f, &cursor), 0); // closing
    for (int i = 0; i < 6; ++i)
        menu.Update(0.05f, &cursor);
    EXPECT_EQ(menu.Update(0.05f, &cursor), -2);
    EXPECT_EQ(menu.Update(0.05f, &cursor), -2);

    // Without a window the panel reports a closed one at once.
    EXPECT_EQ(panel.UpdatePredmetMenu(0.05f, &cursor), -2);
    EXPECT_FALSE(panel.ShowPredmetMenu(L"Gem"));
}

// A frame here is Update followed by UpdatePanel, both with the cursor. The second frame has no
// new press and must not ask for the pause again.
TEST_F(PanelTest, TheMenuButtonAsksTheEpisodeForThePauseOncePerClick)
{
    auto button = std::make_unique<dvkgame::CGUIButton>(systems, &panel);
    button->SetName(L"B_Menu");
    button->SetRect({872, 704, 1010, 744});
    // The panel takes ownership of the button; mMenuButton only points at the child that AddChild
    // returns.
    panel.mMenuButton = panel.AddChild(std::move(button));
    Press(940, 724);
    panel.Update(0.01f, &cursor);
    panel.UpdatePanel(0.01f, &cursor);
    EXPECT_EQ(episod.mPauses, 1);
    input.Update();
    panel.Update(0.01f, &cursor);
    panel.UpdatePanel(0.01f, &cursor);
    EXPECT_EQ(episod.mPauses, 1);
    EXPECT_EQ(panel.mMenuButton->GetVisible(), 1); // shown while the episode lets the player leave
}

// No frame runs after the two adds, so both items are still in their staging cells when Key is
// deleted. Its item entry, staging cell, pending entry and queued commands must all go together,
// since a command left behind would act on a freed item.
TEST_F(PanelTest, DeletingAnArrivingPushItemTakesItOffWhereItWaits)
{
    panel.AddSimpleObject(L"Key", L"", nullptr, 0);
    panel.AddSimpleObject(L"Rope", L"", nullptr, 0);
    ASSERT_EQ(panel.mStagingCells.size(), 2u);
    panel.DelPushObject(L"Key");
    EXPECT_EQ(panel.mPushItems[0].mState, GP_S_PR_FREE);
    EXPECT_EQ(panel.mStagingCells[0].mState, EPanelCellState::Free);
    // Only Rope, item 1, is still waiting.
    EXPECT_EQ(panel.mStrips[1].mPending, std::vector<int>{1});
    for (const SPanelCommand& command : panel.mStrips[1].mCommands)
        EXPECT_NE(command.item, 0);
    EXPECT_GT(RunIdle(), 0); // the queue empties: nothing is queued again
    EXPECT_EQ(panel.mPushItems[1].mState, GP_S_PR_IDLE);
    // Rope takes cell 0, the place Key would have had, so the deletion leaves no gap in the strip.
    EXPECT_EQ(panel.mPushItems[1].mCell, 0);
}

// With two cells, Coins and Vase fill the row and Bell goes to the list on its right. Shifting
// that list by -2 drives Bell's index below zero.
TEST_F(PanelTest, ANegativeRightIndexIsLoggedAndItsCellIsSkipped)
{
    SetCells(2);
    OpenFindTask(L"Coins", {1}, false);
    OpenFindTask(L"Vase", {1}, false);
    OpenFindTask(L"Bell", {1}, false);
    for (const wchar_t* name : {L"Coins", L"Vase", L"Bell"})
        panel.AddFindObject(name, 1);
    ASSERT_EQ(panel.mFindItems[2].mPlace, EStripPlace::Right);
    panel.ShiftRightCellIndexes(0, -2);
    // The bad index is logged and kept, not corrected, so later code that uses it has to check it
    // first.
    EXPECT_EQ(panel.mFindItems[2].mCell, -2);
    EXPECT_TRUE(LogHas(L"Invalid ind cell find panel right"));
    EXPECT_EQ(panel.mFindItems[0].mCell, 0); // the row keeps its indices

    // A ShowItem and a piece for the broken item change nothing and read nothing outside the lists.
    panel.QueueCommand(0, EPanelCommand::ShowItem, 2, -1);
    // The piece is accepted even though the item has no usable cell and no object is given.
    // RunIdle then shows that the queued command and the flight both finish instead of blocking
    // the strip.
    EXPECT_TRUE(panel.DelKusokComplexObject(L"Bell", 1, nullptr));
    EXPECT_GE(RunIdle(), 0);
}

} // namespace
