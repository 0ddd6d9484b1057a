// The scene's command interpreter: the phase gate, the dispatch to the scene, the episode and the panel,
// the mini-game and camera commands, and the delayed list counted down and flushed.
#include "Logic/Logic.h"
#include "SceneDoubles2.h"

#include <memory>

using namespace scene2test;

namespace
{

using V = EActionName;
using T = EActionType;
using P = ELogicPhase;

// MakeAction takes only the verb, the type and the first two parameters, so the rest is set here.
// key_tips is "tip" in every command, which is why the OpenSimpleTask row expects "tip" between
// par2 and par3: "opentask find cup tip camera".
SAction Cmd(V verb, T type, std::wstring p1 = {}, std::wstring p2 = {}, std::wstring p3 = {}, int i1 = 0,
            float time = 0.0f)
{
    SAction a = MakeAction(verb, type, std::move(p1), std::move(p2));
    a.par3 = std::move(p3);
    a.par_i1 = i1;
    a.time = time;
    a.key_tips = L"tip";
    return a;
}

// One row of the dispatch table. The three call lists are compared whole and in order, so an empty
// list demands that its target recorded nothing at all.
struct SCommandCase
{
    const char* label;
    SAction action;
    ELogicPhase phase;
    Calls back;
    Calls episode;
    Calls panel;
    // Length of the delayed list after the command: 1 when it was put off, 0 when it ran or was
    // dropped.
    size_t delayed;
};

class CommandInterpreter : public Scene2Fixture, public ::testing::WithParamInterface<SCommandCase>
{
};

TEST_P(CommandInterpreter, Dispatch)
{
    const SCommandCase& c = GetParam();
    UsePanel();
    mBack.Attach(&mEpisode);
    // The result is 1 for every row, even when the phase or an unknown verb makes the command do
    // nothing, so it cannot tell whether anything ran. The recorded calls have to show that.
    EXPECT_EQ(mBack.ExecuteCommand(c.action, c.phase), 1);
    EXPECT_EQ(mBack.mCalls, c.back);
    EXPECT_EQ(mEpisode.mCalls, c.episode);
    EXPECT_EQ(mPanel.mCalls, c.panel);
    EXPECT_EQ(mBack.mDelayedActions.size(), c.delayed);
}

// The first rows pin the phase gate with one sound command. Test and Probe do nothing, and Probe
// does not queue a timed command either. With a time of 1.5 s, Run queues it, while RunNow ignores
// the delay. As sounds, music and ambients are skipped in RunNow, that last row records no call
// and shows only that the queue stayed empty. Later rows pin the routing: ObjTri with a scene name
// in par2 goes to the episode, with an empty par2 to this scene, and "predmet_menu" must match in
// case, or the item goes to the episode's plain add.
const SCommandCase kCommandCases[] = {
    {"TestDoesNothing", Cmd(V::Run, T::Sound, L"s"), P::Test, {}, {}, {}, 0},
    {"ProbeDoesNothing", Cmd(V::Run, T::Sound, L"s"), P::Probe, {}, {}, {}, 0},
    {"ProbeWithTimeQueuesNothing", Cmd(V::Run, T::Sound, L"s", L"", L"", 0, 1.5f), P::Probe, {}, {}, {}, 0},
    {"RunWithTimeQueues", Cmd(V::Run, T::Sound, L"s", L"", L"", 0, 1.5f), P::Run, {}, {}, {}, 1},
    {"RunNowWithTimeRuns", Cmd(V::Run, T::Sound, L"s", L"", L"", 0, 1.5f), P::RunNow, {}, {}, {}, 0},
    {"SoundRuns", Cmd(V::Run, T::Sound, L"s"), P::Run, {L"sound s"}, {}, {}, 0},
    {"SoundSkippedInRunNow", Cmd(V::Run, T::Sound, L"s"), P::RunNow, {}, {}, {}, 0},
    {"MusicSkippedInRunNow", Cmd(V::Run, T::Musik, L"m"), P::RunNow, {}, {}, {}, 0},
    {"AmbientSkippedInRunNow", Cmd(V::Run, T::AmbientSound, L"a"), P::RunNow, {}, {}, {}, 0},
    {"StopMusicSkippedInRunNow", Cmd(V::Stop, T::Musik, L"m"), P::RunNow, {}, {}, {}, 0},
    {"StopAmbientSkippedInRunNow", Cmd(V::Stop, T::AmbientSound, L"a"), P::RunNow, {}, {}, {}, 0},
    {"StopAmbientRuns", Cmd(V::Stop, T::AmbientSound, L"a"), P::Run, {L"stopambient a"}, {}, {}, 0},
    {"MusicRuns", Cmd(V::Run, T::Musik, L"m"), P::Run, {L"music m"}, {}, {}, 0},
    {"VisibleObjTriOtherBack",
     Cmd(V::Visible, T::ObjTri, L"t", L"B2", L"R", 1),
     P::Run,
     {},
     {L"setpickable B2/R/t 1"},
     {},
     0},
    {"VisibleObjTriHere",
     Cmd(V::Visible, T::ObjTri, L"t", L"", L"", 1),
     P::Run,
     {L"pickable t 1"},
     {},
     {},
     0},
    {"VisibleObj",
     Cmd(V::Visible, T::Obj, L"o", L"alpha1+", L"", 0),
     P::Run,
     {L"visible o 0 alpha1+"},
     {},
     {},
     0},
    {"OpenSimpleTask",
     Cmd(V::Open, T::Sadanie_simple, L"find", L"cup", L"camera"),
     P::Run,
     {},
     {L"opentask find cup tip camera"},
     {},
     0},
    {"AddPredmetMenu",
     Cmd(V::Add, T::Predmet, L"key", L"predmet_menu"),
     P::Run,
     {L"sound I_Predmet"},
     {L"give key"},
     {L"menu key"},
     0},
    {"AddPredmetOtherCase",
     Cmd(V::Add, T::Predmet, L"key", L"Predmet_menu"),
     P::Run,
     {},
     {L"add key Predmet_menu"},
     {},
     0},
    {"DeletePredmet", Cmd(V::Delete, T::Predmet, L"key"), P::Run, {}, {}, {L"delpush key"}, 0},
    {"CursorClearAnyCase",
     Cmd(V::Cursor, T::Predmet, L"clear", L"", L"", 1),
     P::Run,
     {},
     {},
     {L"release 1"},
     0},
    {"CursorOtherWord", Cmd(V::Cursor, T::Predmet, L"key"), P::Run, {}, {}, {}, 0},
    {"CursorSetPredmet", Cmd(V::Cursor, T::SetPredmet, L"key"), P::Run, {}, {}, {L"take key"}, 0},
    {"CursorSetType", Cmd(V::Cursor, T::SetType, L"gear"), P::Run, {}, {}, {L"cursormode gear"}, 0},
    {"RunBeg", Cmd(V::Run, T::Beg), P::Run, {L"beg"}, {}, {}, 0},
    {"CloseNothing", Cmd(V::Close, T::Obj, L"x"), P::Run, {}, {}, {}, 0},
    {"UnknownVerb", Cmd(V::Unknown, T::Obj, L"x"), P::Run, {}, {}, {}, 0},
};

// The label becomes the test's name suffix, so each must be unique and hold only characters
// googletest accepts in a name.
INSTANTIATE_TEST_SUITE_P(Cases, CommandInterpreter, ::testing::ValuesIn(kCommandCases),
                         [](const auto& test) { return std::string(test.param.label); });

TEST_F(Scene2Fixture, RunActionRunsThisScenesLogic)
{
    mBack.mTable = LoadActions(R"(<Actions><Action Name="inner" Ret="0"><Close Type="Obj" par1="c"/>
      </Action></Actions>)");
    // The phase of the outer command is handed on to the named action: run in RunNow, "inner" is
    // logged as "inner RunNow" and not as a normal Run.
    mBack.ExecuteCommand(Cmd(V::Run, T::ActionE, L"inner"), P::RunNow);
    EXPECT_EQ(mBack.mEvents, (Calls{L"inner RunNow"}));
}

TEST_F(Scene2Fixture, PauseWaitsItsMillisecondsThenRunsItsEvent)
{
    mBack.mTable = LoadActions(R"(<Actions><Action Name="after" Ret="0"/></Actions>)");
    // The wait is given in milliseconds in par_i1 and kept in seconds, so 1500 becomes a timer of
    // 1.5.
    mBack.ExecuteCommand(Cmd(V::Run, T::Pause, L"after", L"", L"", 1500), P::Run);
    ASSERT_EQ(mBack.mTimers.size(), 1u);
    EXPECT_FLOAT_EQ(mBack.mTimers[0].mTime, 1.5f);
    EXPECT_EQ(mBack.mActivityQueue, std::vector<EBackState>{EBackState::Timer});
    mBack.UpdateTimerState(1.0f);
    EXPECT_TRUE(mBack.mEvents.empty());
    // After the first 1.0 s half a second is left. This step brings the timer to exactly zero,
    // which already counts as elapsed. The Timer state then leaves the activity queue, and without
    // that the scene would never be idle again.
    mBack.UpdateTimerState(0.5f);
    EXPECT_EQ(mBack.mEvents, (Calls{L"after Run"}));
    EXPECT_TRUE(mBack.mActivityQueue.empty());
    EXPECT_TRUE(mBack.IsIdle());
}

TEST_F(Scene2Fixture, CameraCommandWords)
{
    mBack.ShowMessage(L"hold"); // the camera states wait behind the message box
    mBack.ExecuteCommand(Cmd(V::Run, T::CameraMove, L"Start", L"target", L"done"), P::Run);
    // An unknown word is dropped whole: it adds neither a zoom command nor an activity state, so
    // the counts below stay at two.
    mBack.ExecuteCommand(Cmd(V::Run, T::CameraMove, L"sideways"), P::Run);
    mBack.ExecuteCommand(Cmd(V::Run, T::CameraMove, L"END", L"", L"back"), P::Run);
    ASSERT_EQ(mBack.mZoomCommands.size(), 2u);
    // The word is matched in any case and stored in lower case: "Start" becomes "start", "END"
    // becomes "end".
    EXPECT_EQ(mBack.mZoomCommands[0].mCommand, L"start");
    EXPECT_EQ(mBack.mZoomCommands[0].mTarget, L"target");
    EXPECT_EQ(mBack.mZoomCommands[0].mEvent, L"done");
    EXPECT_FLOAT_EQ(mBack.mZoomCommands[0].mZoomFactor, 2.0f);
    EXPECT_FLOAT_EQ(mBack.mZoomCommands[0].mFrameScale, 2.0f);
    EXPECT_EQ(mBack.mZoomCommands[1].mCommand, L"end");
    EXPECT_EQ(mBack.mZoomCommands[1].mEvent, L"back");
    // The message box stays at the front, so both camera states are still queued and their
    // commands can be inspected before either starts.
    EXPECT_EQ(mBack.mActivityQueue,
              (std::vector<EBackState>{EBackState::Message, EBackState::CameraZoom, EBackState::CameraZoom}));
}

// Adds a live CLogic behind gLogic for the tests that look up a registered mini-game by name.
class MiniGameCommand : public Scene2Fixture
{
  protected:
    void SetUp() override
    {
        Scene2Fixture::SetUp();
        mLogic = std::make_unique<CLogic>();
        gLogic = mLogic.get();
    }
    void TearDown() override
    {
        mLogic.reset(); // deletes the registered mini-games
        gLogic = nullptr;
        Scene2Fixture::TearDown();
    }
    // The list takes over the new game, which dies with mLogic. A test may use the returned
    // pointer until TearDown but must not delete it.
    CMiniGameDouble* Register(const std::wstring& name, bool custom)
    {
        auto* game = new CMiniGameDouble(name, custom);
        gMiniGames.push_back(game);
        return game;
    }
    std::unique_ptr<CLogic> mLogic;
};

TEST_F(MiniGameCommand, CustomMenuGameIsEnteredBehindTheFades)
{
    UsePanel();
    CMiniGameDouble* game = Register(L"MiniGame07", true);
    // The name is looked up without regard to case: "minigame07" finds the game registered as
    // "MiniGame07".
    mBack.ExecuteCommand(Cmd(V::Run, T::MiniGame, L"minigame07"), P::Run);
    EXPECT_EQ(mBack.mMiniGame, game);
    EXPECT_EQ(game->mLoadFlags, 3);
    EXPECT_EQ(mPanel.mCalls, (Calls{L"release 1"}));
    // A custom game is put between two fades. Only the fade in has begun by now, and the scene
    // cannot be left while these states are pending.
    EXPECT_EQ(mBack.mActivityQueue,
              (std::vector<EBackState>{EBackState::FadeIn, EBackState::MiniGame, EBackState::FadeOut}));
    EXPECT_EQ(mBack.mCalls, (Calls{L"fadein"}));
    EXPECT_FALSE(mBack.CanLeave());
}

TEST_F(MiniGameCommand, PlainGameStartsAtOnceAndUnknownNameClearsThePointer)
{
    CMiniGameDouble* game = Register(L"MiniGame02", false);
    mBack.ExecuteCommand(Cmd(V::Run, T::MiniGame, L"MiniGame02"), P::Run);
    EXPECT_EQ(mBack.mActivityQueue, std::vector<EBackState>{EBackState::MiniGame});
    // Without the custom flag there are no fades, and the game is started inside the command
    // itself.
    EXPECT_EQ(game->mStarts, 1);
    // The first game's state is removed by hand, so the empty queue checked below can only mean
    // that the unknown name added nothing.
    mBack.mActivityQueue.clear();

    mBack.ExecuteCommand(Cmd(V::Run, T::MiniGame, L"NoSuchGame"), P::Run);
    EXPECT_EQ(mBack.mMiniGame, nullptr);
    EXPECT_TRUE(mBack.mActivityQueue.empty());
}

// Close has no effect of its own, as the CloseNothing row shows, so these commands only leave
// their label and phase in mCommands, where the order of running can be read.
SAction Labelled(const wchar_t* label, float time)
{
    return Cmd(V::Close, T::Obj, label, L"", L"", 0, time);
}

TEST_F(Scene2Fixture, DueCommandsRunInAscendingRemainingTimeTiesInQueueOrder)
{
    for (auto [label, time] : {std::pair{L"a", 0.5f}, {L"b", 0.3f}, {L"c", 0.5f}, {L"late", 5.0f}})
        mBack.ExecuteCommand(Labelled(label, time), P::Run);
    // Forgets what queuing the commands recorded, so that only those run from the delayed list are
    // compared.
    mBack.mCommands.clear();
    mBack.RunDueCommands(0.2f);
    EXPECT_TRUE(mBack.mCommands.empty());
    // The first step left b at 0.1 and a and c at 0.3. This one takes them to -0.7 and -0.5, so b
    // runs first, though it was queued after a, and the tied a and c keep their queue order.
    // "late" has 5.0 - 0.2 - 0.8 = 4.0 left and stays.
    mBack.RunDueCommands(0.8f);
    EXPECT_EQ(mBack.mCommands, (Calls{L"b Run", L"a Run", L"c Run"}));
    ASSERT_EQ(mBack.mDelayedActions.size(), 1u);
    EXPECT_FLOAT_EQ(mBack.mDelayedActions[0].time, 4.0f);
}

TEST_F(Scene2Fixture, DelayedCommandTakesEffectWhenDue)
{
    mBack.ExecuteCommand(Cmd(V::Run, T::Sound, L"s", L"", L"", 0, 1.5f), P::Run);
    mBack.RunDueCommands(1.0f);
    EXPECT_TRUE(mBack.mCalls.empty());
    // 1.5 - 1.0 - 0.5 is exactly zero, which is already due. The empty list afterwards shows that
    // the command was not queued a second time when it ran.
    mBack.RunDueCommands(0.5f);
    EXPECT_EQ(mBack.mCalls, (Calls{L"sound s"}));
    EXPECT_TRUE(mBack.mDelayedActions.empty());
}

TEST_F(Scene2Fixture, FlushRunsSmallestFirstInRunNowAndDropsTheFarOnes)
{
    for (auto [label, time] : {std::pair{L"three", 3.0f}, {L"one", 1.0f}, {L"far", 20000.0f}, {L"two", 1.0f}})
        mBack.ExecuteCommand(Labelled(label, time), P::Run);
    mBack.mCommands.clear();
    // The flush waits for no time to pass. The commands run in RunNow, by rising delay with ties
    // in queue order, so "one" and "two" (1.0 each) come before "three", which was queued first.
    // "far", at 20000 s, is neither run nor kept.
    mBack.RunAllDelayedCommands();
    EXPECT_EQ(mBack.mCommands, (Calls{L"one RunNow", L"two RunNow", L"three RunNow"}));
    EXPECT_TRUE(mBack.mDelayedActions.empty());
}

} // namespace
