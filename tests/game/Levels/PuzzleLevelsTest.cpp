// The puzzles played inside level scenes: the symbol pairs of level 26 (events and sounds in order, the
// open choices kept across a re-entry and cleared in the saved state too) and the bricks and hatch of
// level 29 (the order rule, the hatch target count/7 x 100, its height kept across a re-entry).
#include "Levels/Level26.h"
#include "Levels/Level29.h"
#include "ScriptedSceneFixture.h"

#include <memory>

namespace
{

using scripted::CRecorded;
using scripted::Names;

// Plays the symbol puzzle on a scripted level. The saved state lives in gCurrentUser, outside the
// level object, so calling Make a second time within a test acts as leaving the scene and entering
// it again.
class SymbolPairs : public scripted::ScriptedSceneFixture
{
  protected:
    void SetUp() override
    {
        ScriptedSceneFixture::SetUp();
        Make();
    }
    // Builds nine symbols with a button for each side, where side 0 is left and 1 is right. The
    // objects have to be there before "a_back_start", which restores the saved choices. The
    // journal is emptied last, so tests see only their own entries.
    void Make()
    {
        mLevel = std::make_unique<CRecorded<CLevel26>>(L"Back_026.xml");
        for (int i = 1; i <= 9; ++i)
            for (int side = 0; side < 2; ++side)
            {
                mLevel->AddObject(L"S_Simvol_" + std::to_wstring(i) + std::to_wstring(side));
                mLevel->AddObject(L"S_KnopkaOrange_" + std::to_wstring(i) + std::to_wstring(side));
            }
        Journal(*mLevel);
        mLevel->Event(L"a_back_start");
        mLevel->mJournal.clear();
    }
    // Symbol 3 on side 0 gives "del_mouse_Simvol30". The result is the level's own answer to the
    // event.
    int Pick(int symbol, int side)
    {
        return mLevel->Event(L"del_mouse_Simvol" + std::to_wstring(symbol) + std::to_wstring(side));
    }
    // The visibility the scene keeps (a hidden object stays drawn while it fades out).
    bool Visible(const std::wstring& name)
    {
        // The saved value wins, and the live flag is asked only when nothing was saved for the
        // object.
        int saved = 1;
        return !mLevel->GetSavedVisible(name, saved) ? mLevel->IsObjectVisible(name) : saved != 0;
    }

    std::unique_ptr<CRecorded<CLevel26>> mLevel;
};

// The first pick gives its side's click sound and event. The second gives no click, only the
// verdict event followed by its sound. Which side is picked first changes the click and the first
// event but not the verdict.
TEST_F(SymbolPairs, ChoicesGiveTheirEventsAndSoundsInOrder)
{
    struct SCase
    {
        int firstSymbol, firstSide, secondSymbol, secondSide;
        Names journal;
    };
    const SCase cases[] = {
        {3, 0, 3, 1, {L"sound M_Click_L", L"SimvolLeftDelete", L"DeleteLeftRihgth", L"sound M_Ok"}},
        {3, 0, 5, 1, {L"sound M_Click_L", L"SimvolLeftDelete", L"HideLeftRihgth", L"sound M_Error"}},
        {4, 1, 4, 0, {L"sound M_Click_R", L"SimvolRightDelete", L"DeleteLeftRihgth", L"sound M_Ok"}},
    };
    for (const SCase& c : cases)
    {
        // Without a new user the choices left open by the case before would be restored in Make,
        // and the first pick would already meet a partner.
        gCurrentUser = SUserInfo{};
        Make();
        EXPECT_EQ(Pick(c.firstSymbol, c.firstSide), 0);
        EXPECT_EQ(Pick(c.secondSymbol, c.secondSide), 0);
        EXPECT_EQ(mLevel->mJournal, c.journal);
        // The clicked symbols' buttons are hidden in every outcome.
        EXPECT_FALSE(
            Visible(L"S_KnopkaOrange_" + std::to_wstring(c.firstSymbol) + std::to_wstring(c.firstSide)));
        EXPECT_FALSE(
            Visible(L"S_KnopkaOrange_" + std::to_wstring(c.secondSymbol) + std::to_wstring(c.secondSide)));
    }
    // A result of 1 marks an event the level did not take over, against 0 for the picks above. A
    // pick in the Test phase gives 1 as well.
    EXPECT_EQ(mLevel->Event(L"a_other"), 1);
    EXPECT_EQ(mLevel->OnLogicEvent(L"del_mouse_Simvol10", ELogicPhase::Test), 1);
}

TEST_F(SymbolPairs, APairVanishesClosesItsTasksAndActivates)
{
    Pick(3, 0);
    Pick(3, 1);
    mLevel->mJournal.clear();
    // The pick only announces the verdict; the pair is removed when this second event arrives. It
    // closes both choices first, then the two mouse tasks, and activates last.
    EXPECT_EQ(mLevel->Event(L"DeleteLeftRihgthLevel"), 1);
    EXPECT_FALSE(Visible(L"S_Simvol_30"));
    EXPECT_FALSE(Visible(L"S_Simvol_31"));
    EXPECT_TRUE(Visible(L"S_Simvol_21"));
    const Names expected = {L"SimvolLeftOpen", L"SimvolRightOpen", L"task mouse Simvol30",
                            L"task mouse Simvol31", L"a_activation"};
    EXPECT_EQ(mLevel->mJournal, expected);
    EXPECT_EQ(mLevel->GetOpenLeft(), -1);
    EXPECT_EQ(mLevel->GetOpenRight(), -1);
}

// After a mismatch the event ending in "Level" shows the buttons again and forgets both choices.
// If right 5 were still open, the left 5 picked below would complete a pair, and the journal would
// begin with the verdict instead of a click.
TEST_F(SymbolPairs, AMismatchShowsBothButtonsAgain)
{
    Pick(3, 0);
    Pick(5, 1);
    EXPECT_EQ(mLevel->Event(L"HideLeftRihgthLevel"), 1);
    EXPECT_TRUE(Visible(L"S_KnopkaOrange_30"));
    EXPECT_TRUE(Visible(L"S_KnopkaOrange_51"));
    EXPECT_EQ(mLevel->GetOpenLeft(), -1);
    // A new left pick now waits for a partner.
    mLevel->mJournal.clear();
    Pick(5, 0);
    EXPECT_EQ(mLevel->mJournal.front(), L"sound M_Click_L");
}

// No closing event is sent after the mismatch, so left 7 and right 2 both stay open. Left 2 takes
// the place of 7 and is compared with right 2 at once.
TEST_F(SymbolPairs, ASecondLeftReplacesTheOpenOneAndMeetsTheOpenRight)
{
    Pick(2, 1); // right 2 open
    Pick(7, 0); // mismatch
    mLevel->mJournal.clear();
    Pick(2, 0); // replaces left 7; right 2 is still open
    EXPECT_EQ(mLevel->Count(L"DeleteLeftRihgth"), 1);
}

TEST_F(SymbolPairs, OpenChoicesSurviveAReEntryButClearedOnesDoNot)
{
    Pick(6, 0);
    Make();
    // Choices are kept as zero-based numbers, so symbol 6 is stored as 5, and -1 means that none
    // is open.
    EXPECT_EQ(mLevel->GetOpenLeft(), 5);
    Pick(6, 1);
    EXPECT_EQ(mLevel->Count(L"DeleteLeftRihgth"), 1);
    // Clears the choices in the saved state as well as in the level. Otherwise the next Make would
    // bring the removed pair back, and the right pick at the end would give a verdict instead of a
    // click.
    mLevel->Event(L"DeleteLeftRihgthLevel");
    // The removed pair must not come back as open choices.
    Make();
    EXPECT_EQ(mLevel->GetOpenLeft(), -1);
    EXPECT_EQ(mLevel->GetOpenRight(), -1);
    mLevel->mJournal.clear();
    Pick(1, 1);
    EXPECT_EQ(mLevel->mJournal.front(), L"sound M_Click_R");
}

// Seven bricks drive the height of one hatch, and four stars turn beside them. A brick counts as
// done when its object is invisible. The journal still holds the start's entries after Make, so a
// test that compares it clears it first.
class BricksAndHatch : public scripted::ScriptedSceneFixture
{
  protected:
    void SetUp() override
    {
        ScriptedSceneFixture::SetUp();
        Make();
    }
    void Make()
    {
        mLevel = std::make_unique<CRecorded<CLevel29>>(L"Back_029.xml");
        for (int i = 1; i <= 7; ++i)
            mLevel->AddObject(L"S_Kirpich_0" + std::to_wstring(i));
        mLevel->AddObject(L"S_Lyuk", {10.0f, 5.0f, 200.0f});
        for (int i = 1; i <= 4; ++i)
            mLevel->AddObject(L"A_Zvezda_0" + std::to_wstring(i));
        Journal(*mLevel);
        mLevel->Event(L"a_back_start");
    }
    // Only hides the bricks. The level counts them again when "a_kirpich" or
    // "a_RecalcKamneyPravilno" arrives, so one of these has to follow.
    void SetDone(std::initializer_list<int> bricks)
    {
        for (int brick : bricks)
            mLevel->Object(L"S_Kirpich_0" + std::to_wstring(brick)).mVisible = 0;
    }
    // The hatch drawn (which refreshes its target) and a frame of dt.
    void Frame(float dt)
    {
        // Drawing comes first, so that the update already moves towards the new target.
        mLevel->DrawObject(mLevel->Object(L"S_Lyuk"));
        mLevel->UpdateLevelEffects(dt, nullptr);
    }

    std::unique_ptr<CRecorded<CLevel29>> mLevel;
};

// The count is the unbroken run from brick 1. With 1, 2 and 4 done it stops at 2, and brick 4
// beyond the gap sends the bricks back. No brick at all counts as in order, and all seven add the
// win event after the sound.
TEST_F(BricksAndHatch, OnlyARunFromBrickOneIsInOrder)
{
    struct SCase
    {
        std::initializer_list<int> done;
        int placed;
        Names journal;
    };
    const SCase cases[] = {
        {{}, 0, {L"sound RO_Vydvijenie"}},
        {{1, 2, 3}, 3, {L"sound RO_Vydvijenie"}},
        {{1, 2, 4}, 2, {L"a_return_kamni"}},
        {{2}, 0, {L"a_return_kamni"}},
        {{1, 2, 3, 4, 5, 6, 7}, 7, {L"sound RO_Vydvijenie", L"a_kamni_win"}},
    };
    for (const SCase& c : cases)
    {
        Make();
        SetDone(c.done);
        mLevel->mJournal.clear();
        EXPECT_EQ(mLevel->Event(L"a_kirpich"), 1);
        EXPECT_EQ(mLevel->mJournal, c.journal);
        EXPECT_EQ(mLevel->GetPlacedCount(), c.placed);
        mLevel->DrawObject(mLevel->Object(L"S_Lyuk"));
        // Three bricks give 3 / 7 x 100 = 42.86. The target is refreshed by drawing the hatch, not
        // by the event, hence the draw just before.
        EXPECT_FLOAT_EQ(mLevel->GetHatchTarget(), float(c.placed) / 7.0f * 100.0f);
    }
}

TEST_F(BricksAndHatch, TheHatchRunsAtAHundredPerSecondAndIsDrawnLowered)
{
    // A first visit starts at 100; with no brick done it runs to 0 in one second.
    EXPECT_FLOAT_EQ(mLevel->GetHatch(), 100.0f);
    // Each frame moves the hatch by 0.1 x 100 = 10, so five bring it from 100 to 50. The six after
    // them could cover 60 and show that it stops at 0.
    for (int i = 0; i < 5; ++i)
        Frame(0.1f);
    EXPECT_NEAR(mLevel->GetHatch(), 50.0f, 1e-3f);
    for (int i = 0; i < 6; ++i)
        Frame(0.1f);
    EXPECT_FLOAT_EQ(mLevel->GetHatch(), 0.0f);

    SetDone({1, 2, 3});
    mLevel->Event(L"a_RecalcKamneyPravilno");
    Frame(0.2f); // target 42.86, not passed
    EXPECT_NEAR(mLevel->GetHatch(), 20.0f, 1e-3f);
    // Ten frames could raise the hatch by 100 from its 20, but it stops at the target and does not
    // swing past it.
    for (int i = 0; i < 10; ++i)
        Frame(0.1f);
    EXPECT_NEAR(mLevel->GetHatch(), 300.0f / 7.0f, 1e-3f);
    // Drawing lowers the model only while it is drawn.
    const dvkmath::Vec3f at = mLevel->Model(L"S_Lyuk").GetPosition3D();
    EXPECT_FLOAT_EQ(at.z, 200.0f);
}

TEST_F(BricksAndHatch, TheHatchStaysWhereItWasAfterAReEntry)
{
    SetDone({1, 2, 3, 4, 5, 6, 7});
    mLevel->Event(L"a_kirpich");
    // A frame without time refreshes the target to 100 before the hatch can move; the next one
    // then finds it already there.
    Frame(0.0f);
    Frame(0.25f); // 100 -> target 100: stays
    EXPECT_FLOAT_EQ(mLevel->GetHatch(), 100.0f);
    Make();
    SetDone({1, 2});
    mLevel->Event(L"a_RecalcKamneyPravilno");
    // Two bricks give a target of 28.57. Half a second lowers the hatch from 100 to 50, still
    // short of it, so the height is a value that no target gives.
    Frame(0.5f);
    EXPECT_NEAR(mLevel->GetHatch(), 50.0f, 1e-3f);
    // The level is reset before it is built again. The 50 found afterwards differs from the 100 of
    // a first visit, so it comes from the saved state.
    mLevel->OnReset(0);
    Make();
    EXPECT_NEAR(mLevel->GetHatch(), 50.0f, 1e-3f);
}

TEST_F(BricksAndHatch, TheStarsTurnWithTheProgramClock)
{
    // The clock is a global that runs on across levels and tests, so only its growth is checked,
    // not its value.
    const float before = gLevel29Time;
    Frame(0.5f);
    EXPECT_FLOAT_EQ(gLevel29Time, before + 0.5f);
    const float t = gLevel29Time;
    mLevel->DrawObject(mLevel->Object(L"A_Zvezda_01"));
    mLevel->DrawObject(mLevel->Object(L"A_Zvezda_03"));
    const dvkmath::Vec3f d1 = mLevel->Model(L"A_Zvezda_01").GetDirection3D();
    const dvkmath::Vec3f d3 = mLevel->Model(L"A_Zvezda_03").GetDirection3D();
    // The clock is brought into the half turn either way that atan2 returns. Star 1 turns by t and
    // star 3 the other way by 1.5 t: at t = 0.5 the angles are 0.5 and -0.75, and the scale of
    // star 3 is 0.3 x sin 3 + 0.7, about 0.74.
    EXPECT_NEAR(std::atan2(d1.z, d1.x), std::remainder(t, 2.0f * float(M_PI)), 1e-3f);
    EXPECT_NEAR(std::atan2(d3.z, d3.x), std::remainder(-1.5f * t, 2.0f * float(M_PI)), 1e-3f);
    EXPECT_NEAR(mLevel->Model(L"A_Zvezda_03").GetScale().x, 0.3f * std::sin(6.0f * t) + 0.7f, 1e-5f);
}

} // namespace
