// Starting an episode: its levels taken from the registry, the already-complete episode, the "a_init"
// event of a new episode, the start's result, and resuming from a save.
#include "EpisodDoubles.h"

namespace
{

using namespace episodtest;

using EpisodInitTest = EpisodTest;

// Names are matched without regard to case in both directions: from the episode's map to the
// registered levels during Init, and again in FindBack.
TEST_F(EpisodInitTest, BacksAreTakenInMapOrderMatchedWithoutRegardToCase)
{
    // The keys differ in case from the names Back_A and Back_B. back_b goes in first, so the
    // expected order A, B shows that insertion order does not count.
    gEpisodState.mBacks.clear();
    gEpisodState.mBacks[L"back_b"].mEnd = 1;
    gEpisodState.mBacks[L"BACK_A"].mEnd = 1;
    ASSERT_TRUE(mEpisod->Init());
    EXPECT_EQ(mEpisod->GetBacks(), (std::vector<CBaseLevel*>{mA, mB}));
    EXPECT_EQ(mEpisod->GetName(), L"Episode1");
    // The panel has to hear of the episode before any level is attached, so this must be the very
    // first recorded call.
    EXPECT_EQ(IndexOf("panel.StartEpisode"), 0);
    EXPECT_TRUE(Called("Back_A.InitBack"));
    // A registered level that the episode's map does not list is left alone, and FindBack does not
    // find it either.
    EXPECT_FALSE(Called("Other.InitBack"));
    EXPECT_EQ(mEpisod->FindBack(L"BACK_b"), mB);
    EXPECT_EQ(mEpisod->FindBack(L"Other"), nullptr);
    EXPECT_EQ(mEpisod->FindBack(L""), nullptr);
    EXPECT_NE(mEpisod->GetSounds(), nullptr);
    EXPECT_NE(mEpisod->GetAmbient(), nullptr);
    EXPECT_NE(mEpisod->GetMusic(), nullptr);
}

TEST_F(EpisodInitTest, BackThatFailsToAttachFailsInit)
{
    // Back_A comes earlier in the order, so one failing level must also empty the list of those
    // already taken.
    mB->mInitResult = 0;
    EXPECT_FALSE(mEpisod->Init());
    EXPECT_TRUE(mEpisod->GetBacks().empty());
}

TEST_F(EpisodInitTest, EpisodeAlreadyCompleteFailsInitWithoutInitEvent)
{
    // The entry would leave the tab "init" behind, so an empty tab list proves that the event did
    // not run.
    Entry(L"a_init", {Tab(L"init")});
    gEpisodState.mEnd = 0;
    gEpisodState.mBacks[L"Back_A"].mEnd = 0;
    gEpisodState.mBacks[L"Back_B"].mEnd = 0;
    EXPECT_FALSE(mEpisod->Init());
    EXPECT_TRUE(Tabs().empty());

    // One level still to do keeps the episode open.
    gEpisodState.mBacks[L"Back_B"].mEnd = 1;
    // The same object is used again: a failed Init leaves it able to be initialised once the state
    // allows it.
    EXPECT_TRUE(mEpisod->Init());
    EXPECT_EQ(Tabs(), std::vector<std::wstring>{L"init"});
}

TEST_F(EpisodInitTest, InitEventRunsOnlyForANewEpisode)
{
    // Two events with different tabs show which step raises which: a_init belongs to Init,
    // a_episod_start to Start.
    Entry(L"a_init", {Tab(L"init")});
    Entry(L"a_episod_start", {Tab(L"start")});
    ASSERT_TRUE(mEpisod->InitFromSave());
    EXPECT_TRUE(Called("panel.RestoreEpisode"));
    EXPECT_TRUE(Called("Back_A.InitBackFromSave"));
    EXPECT_TRUE(Tabs().empty());
    // Nothing was asked for: the start fails.
    EXPECT_FALSE(mEpisod->Start());
    // The start event runs after a resume as well, even though Start then reports failure for want
    // of a level to enter.
    EXPECT_EQ(Tabs(), std::vector<std::wstring>{L"start"});

    // Tabs pile up, so "start" is left from above and only "init" is new.
    ASSERT_TRUE(mEpisod->Init());
    EXPECT_EQ(Tabs(), (std::vector<std::wstring>{L"start", L"init"}));
}

TEST_F(EpisodInitTest, StartEntersTheLevelTheInitEventOpens)
{
    // The command hangs on a_episod_start, so the level is opened inside Start and not yet by
    // Init.
    Entry(L"a_episod_start", {Cmd(EActionName::Open, EActionType::Level, L"back_b")});
    ASSERT_TRUE(mEpisod->Init());
    EXPECT_TRUE(mEpisod->Start());
    EXPECT_EQ(mEpisod->GetState(), EEpisodState::EnterLevel);
    EXPECT_EQ(mEpisod->GetCurrentBack(), mB);
    EXPECT_LT(IndexOf("Back_B.Load"), IndexOf("Back_B.StartBack 1"));
    // Entering begins fully covered: alpha is 1 and direction -1 takes it down to 0.
    EXPECT_EQ(mEpisod->GetFadeDir(), -1);
    EXPECT_FLOAT_EQ(mEpisod->GetFadeAlpha(), 1.0f);
    // The state keeps the level's own spelling, not the "back_b" written in the command.
    EXPECT_EQ(gEpisodState.mBackName, L"Back_B");
}

TEST_F(EpisodInitTest, ResumingEntersTheSavedBackAndAMissingBackGoesIdle)
{
    gEpisodState.mBackName = L"BACK_B";
    ASSERT_TRUE(mEpisod->InitFromSave());
    EXPECT_TRUE(Called("panel.ReleaseCursorItem 0"));
    EXPECT_TRUE(mEpisod->Start());
    EXPECT_EQ(mEpisod->GetCurrentBack(), mB);
    // The fade takes 1 s and a frame 0.25 s, hence four frames.
    EXPECT_EQ(RunUntil(EEpisodState::Level), 4);

    mEpisod = std::make_unique<CBaseEpisod>();
    // InitFromSave does not look the name up, so it still succeeds. Start fails on it, and Update
    // answers 1 to tell the caller the episode is over.
    gEpisodState.mBackName = L"Gone";
    ASSERT_TRUE(mEpisod->InitFromSave());
    EXPECT_FALSE(mEpisod->Start());
    EXPECT_EQ(mEpisod->Update(kFrame, nullptr), 1);
}

TEST_F(EpisodInitTest, FadeRunsAtItsSpeedAndStopsAtItsEnd)
{
    // The argument is alpha per second: 0.125 s * 4 = 0.5. The next 0.2 s would give 0.5 + 0.8 =
    // 1.3, which is held at 1, and that last step already returns false.
    mEpisod->StartFadeOut(4.0f);
    EXPECT_TRUE(mEpisod->UpdateFade(0.125f));
    EXPECT_FLOAT_EQ(mEpisod->GetFadeAlpha(), 0.5f);
    EXPECT_FALSE(mEpisod->UpdateFade(0.2f));
    EXPECT_FLOAT_EQ(mEpisod->GetFadeAlpha(), 1.0f);
    EXPECT_EQ(mEpisod->GetFadeDir(), 0);
    EXPECT_FALSE(mEpisod->UpdateFade(0.2f)); // nothing runs
    // Fading in runs from 1 downwards: 1 - 1.5 would be -0.5 and is held at 0.
    mEpisod->StartFadeIn(1.0f);
    EXPECT_FALSE(mEpisod->UpdateFade(1.5f));
    EXPECT_FLOAT_EQ(mEpisod->GetFadeAlpha(), 0.0f);
}

} // namespace
