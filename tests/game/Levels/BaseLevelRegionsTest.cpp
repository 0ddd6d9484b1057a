// The level's side of its regions: Run Region opening one region at a time, the Region state entered and
// replaced in place by its closing states, Escape, the close button's Close, Leave and Done, the hot
// spot's task, and the requests and counters while a region is open.
#include "BaseLevelDoubles.h"
#include "Logic/BaseEpisod.h"

#include <dvkcore/InputSystem.h>

using namespace leveltest;

namespace
{

// A region whose frame result, closing acceptance and closing length the test sets.
class CScriptedRegion : public CRegionDouble
{
  public:
    using CRegionDouble::CRegionDouble;
    // The comma operator logs the call before yielding mResult, which the tests fill with an
    // ERegionResult cast to int.
    int Update(float, dvkgame::CMouseCursor*) override { return Call(L"Update"), mResult; }
    // An accepted close loads the frame counter that UpdateClosing counts down. A refused one
    // returns 0 and leaves the counter alone, but the attempt is still logged.
    int Close(float delay) override
    {
        // std::to_wstring prints six decimals, so 1.0f becomes "1.000000" and the first three
        // characters give the "1.0" that the tests compare with.
        Call(L"Close " + std::to_wstring(delay).substr(0, 3));
        if (!mAcceptClose)
            return 0;
        mClosingFrames = mClosingLength;
        return 1;
    }
    // Post-decrement compares the old value: with a closing length of 2 the calls return 1, 1 and
    // 0, so the closing ends on the third call. The tests therefore run three frames after a
    // close.
    int UpdateClosing(float, dvkgame::CMouseCursor*) override
    {
        Call(L"UpdateClosing");
        return mClosingFrames-- > 0 ? 1 : 0;
    }
    void RenderOverPanel() override { Call(L"RenderOverPanel"); }
    void FadeOutAmbientSounds() override { Call(L"FadeOutAmbientSounds"); }
    void FadeOutMusic() override { Call(L"FadeOutMusic"); }
    void StopAllSounds() override { Call(L"StopAllSounds"); }
    void PauseSound() override { Call(L"PauseSound"); }
    bool IsIdle() override { return mIdle; }
    bool CanLeave() override { return mCanLeave; }
    void QueueSceneDialog(const std::wstring& name, int) override { Call(L"QueueSceneDialog " + name); }
    bool QueueGiveItem(const std::wstring& item) override { return Call(L"QueueGiveItem " + item), true; }
    void OnReset(int) override { Call(L"OnReset"); }

    int mResult = 0;
    // When false, Close returns 0, as for a region that is still zooming in.
    bool mAcceptClose = true;
    int mClosingLength = 2; // frames in which UpdateClosing still runs
    int mClosingFrames = 0;
    bool mIdle = true;
    bool mCanLeave = false;

  private:
    // Prefixing the region's name tells the shelf's calls from the chest's in the shared log and
    // lets a test filter the log by region.
    void Call(const std::wstring& what) { Log(GetName() + L"." + what); }
};

// Task deletion is logged instead of carried out, so a test can count completions without setting
// up any tasks.
class CEpisodRecorder : public CBaseEpisod
{
  public:
    void DeleteSimpleTask(const std::wstring& kind, const std::wstring& name) override
    {
        Log(L"episode.DeleteSimpleTask " + kind + L" " + name);
    }
};

// A level whose own logic, overlays and queue steps are recorded; the region side is the real one.
class CRegionLevel : public CBaseLevel
{
  public:
    // The phase is part of the logged text, so an expected hook line has to end in "Run" to match.
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override
    {
        Log(L"hook " + event + L" " + PhaseName(phase));
        return 1;
    }
    // Cut to three characters like the region's delays, so an alpha of 0.7 is logged as "DimIn
    // 0.7".
    void DimOverlayIn(float alpha) override { Log(L"DimIn " + std::to_wstring(alpha).substr(0, 3)); }
    void DimOverlayOut(float hold) override { Log(L"DimOut " + std::to_wstring(hold).substr(0, 3)); }
    void QueueDialog(const std::wstring& name, int) override { Log(L"level.QueueDialog " + name); }
    void AddRegion(const std::wstring& name, CBaseRegion* region) { mRegions[name] = region; }
    void SetEpisode(CBaseEpisod* episode) { mEpisode = episode; }
    // Sets directly the name that a mouse move over a hot spot would leave behind; the region
    // opened next takes it as its object name.
    void SetHovered(const std::wstring& name) { mHoveredRegionObject = name; }
    const std::vector<EBackState>& Queue() const { return mActivityQueue; }
    int PickStop() const { return mBusyCount; }
    int InputStop() const { return mActiveCount; }
    int DimState() const { return mDimState; }
    // Lets a test start from a chosen dim state without running the overlay's fade, which this
    // class replaces with log lines.
    void SetDimState(int state) { mDimState = state; }
};

// Builds the action as a level script would give it. Beware of showFrame: it goes into par_i2,
// where 1 means that the region is shown without its frame. A time above 0 delays the opening
// until RunDueCommands has counted it down.
SAction RunRegion(const std::wstring& name, int showFrame = 0, int overPanel = 0, float time = 0.0f)
{
    SAction action;
    action.verb = EActionName::Run;
    action.type = EActionType::Region;
    action.par1 = name;
    action.par_i2 = showFrame;
    action.par_i3 = overPanel;
    action.time = time;
    return action;
}

// One level with two scripted regions and a real input system fed with injected keys. The shelf is
// the region that most tests open; the chest serves as a second region or as the region of a
// second level.
class LevelRegions : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gLog.clear();
        // The panel pointer is global and other fixtures set it, so it is cleared here to keep a
        // pointer left by an earlier test out of these tests.
        gGamePanel = nullptr;
        ASSERT_GE(mInput.Init(nullptr), 0);
        ASSERT_GE(mInput.Acquire(), 0);
        gInputSystem = &mInput;
        mLevel.SetName(L"Back_010.xml");
        mLevel.SetEpisode(&mEpisode);
        mLevel.AddRegion(kShelf, &mShelf);
        mLevel.AddRegion(kChest, &mChest);
        mLevel.SetHovered(L"Shelf_spot");
    }
    // The global must let go of mInput before the fixture, and mInput with it, is destroyed.
    void TearDown() override { gInputSystem = nullptr; }

    // Opens the shelf region through its action and runs the level's region step once.
    void OpenShelf()
    {
        ASSERT_EQ(mLevel.ExecuteCommand(RunRegion(kShelf), ELogicPhase::Run), 1);
        ASSERT_EQ(mLevel.GetActiveRegion(), &mShelf);
        // Drops the StartBack and DimIn lines of the opening, so tests can compare the whole log
        // with just what follows.
        gLog.clear();
    }

    // The release is injected after Update, so the key still counts as pressed for the level step
    // that follows. It takes effect with the next Update, which NextFrame runs.
    void PressEscape()
    {
        mInput.InjectKey("Escape", true);
        mInput.Update();
        mInput.InjectKey("Escape", false);
    }
    void NextFrame() { mInput.Update(); }

    // Matches whole entries, so the region prefix, the arguments and the phase must all be spelled
    // out.
    int CountLogged(const std::wstring& call) { return int(std::count(gLog.begin(), gLog.end(), call)); }

    static constexpr const wchar_t* kShelf = L"Back_010_reg_01.xml";
    static constexpr const wchar_t* kChest = L"Back_010_reg_02.xml";
    // Members are destroyed in reverse order: the level, declared last, goes before the regions,
    // the episode and the input it points to. Keep it last.
    dvkcore::CInputSystem mInput;
    CEpisodRecorder mEpisode;
    CScriptedRegion mShelf{kShelf};
    CScriptedRegion mChest{kChest};
    CRegionLevel mLevel;
};

TEST_F(LevelRegions, RunRegionOpensTheRegionWithItsFlagsAndEntersItsState)
{
    SAction action = RunRegion(kShelf, 1, 1);
    ASSERT_EQ(mLevel.ExecuteCommand(action, ELogicPhase::Run), 1);
    EXPECT_EQ(mLevel.GetActiveRegion(), &mShelf);
    EXPECT_EQ(mShelf.GetRegionObjectName(), L"Shelf_spot");
    EXPECT_EQ(mShelf.GetShowFrame(), 0);           // par_i2 1: no frame
    EXPECT_EQ(mShelf.GetRenderOverPanelFlag(), 1); // par_i3 1: over the panel
    EXPECT_EQ(mLevel.Queue(), (std::vector<EBackState>{EBackState::Region}));
    // Comparing the whole log also fixes the order: the region starts before the overlay dims, and
    // nothing else is called.
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"Back_010_reg_01.xml.StartBack 1", L"DimIn 0.7"}));
    // Picking stops, the panel keeps its input.
    EXPECT_EQ(mLevel.PickStop(), 1);
    EXPECT_EQ(mLevel.InputStop(), 0);
}

TEST_F(LevelRegions, ASecondRunRegionIsRefusedWhileOneIsOpenOrQueuedAndAnUnknownNameOpensNothing)
{
    // An unknown name gives 0 and leaves the level without an active region, so a later Run Region
    // can still succeed.
    EXPECT_EQ(mLevel.OpenRegion(L"Back_010_reg_09.xml", 1, 1, 0), 0);
    EXPECT_EQ(mLevel.GetActiveRegion(), nullptr);

    // Queued behind a message: already the open region, not yet started.
    mLevel.EnqueueState(EBackState::Message, 0);
    mLevel.ExecuteCommand(RunRegion(kShelf), ELogicPhase::Run);
    // The shelf already holds the place of the open region although it has not started, and that
    // is enough to refuse the chest.
    mLevel.ExecuteCommand(RunRegion(kChest), ELogicPhase::Run);
    EXPECT_EQ(mLevel.GetActiveRegion(), &mShelf);
    EXPECT_EQ(mLevel.Queue(), (std::vector<EBackState>{EBackState::Message, EBackState::Region}));
    EXPECT_FALSE(Logged(L"Back_010_reg_01.xml.StartBack 1"));
    EXPECT_FALSE(Logged(L"Back_010_reg_02.xml.StartBack 1"));
}

TEST_F(LevelRegions, ADelayedRunRegionOpensWhenDueAndAFlushOpensNothing)
{
    mLevel.ExecuteCommand(RunRegion(kShelf, 0, 0, 0.5f), ELogicPhase::Run);
    EXPECT_EQ(mLevel.GetActiveRegion(), nullptr);
    // The first step leaves 0.2 of the 0.5 seconds; the second brings the total to 0.6, past the
    // due time.
    mLevel.RunDueCommands(0.3f);
    EXPECT_EQ(mLevel.GetActiveRegion(), nullptr);
    mLevel.RunDueCommands(0.3f);
    EXPECT_EQ(mLevel.GetActiveRegion(), &mShelf);

    // The shelf region is already open in mLevel, so this second level gets the chest's double
    // under the shelf's name.
    CRegionLevel flushed;
    flushed.AddRegion(kShelf, &mChest);
    flushed.ExecuteCommand(RunRegion(kShelf, 0, 0, 0.5f), ELogicPhase::Run);
    flushed.OnReset(0); // runs the delayed commands in RunNow
    EXPECT_EQ(flushed.GetActiveRegion(), nullptr);
    EXPECT_TRUE(flushed.Queue().empty());
}

TEST_F(LevelRegions, EscapeRaisesTheCloseEventAtOnceAndAgainWhenTheClosingEnds)
{
    OpenShelf();
    PressEscape();
    mLevel.UpdateRegion(0.02f, nullptr);
    // No Update appears in the log: in the frame of the Escape the close takes the place of the
    // region's own step. The event is raised after the region has accepted the close and before
    // its sounds fade.
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"Back_010_reg_01.xml.Close 0.0",
                                               L"hook close_region_Back_010_reg_01.xml Run",
                                               L"Back_010_reg_01.xml.FadeOutAmbientSounds",
                                               L"Back_010_reg_01.xml.FadeOutMusic", L"DimOut 0.0"}));
    EXPECT_EQ(mLevel.Queue(), (std::vector<EBackState>{EBackState::RegionClosing}));

    // Takes in the key's release, so the closing frames run without Escape held.
    NextFrame();
    for (int frame = 0; frame < 3; ++frame)
        mLevel.UpdateRegion(0.02f, nullptr);
    // One event came with the key press and one with the end of the closing. A handler of this
    // event has to bear being run twice for one Escape.
    EXPECT_EQ(CountLogged(L"hook close_region_Back_010_reg_01.xml Run"), 2);
    EXPECT_TRUE(Logged(L"Back_010_reg_01.xml.StopAllSounds"));
    // Closing by Escape does not complete the hot spot's task, so the region can be opened again.
    EXPECT_FALSE(Logged(L"episode.DeleteSimpleTask region Shelf_spot"));
    EXPECT_TRUE(mLevel.Queue().empty());
    EXPECT_EQ(mLevel.GetActiveRegion(), nullptr);
    EXPECT_EQ(mLevel.PickStop(), 0);
}

TEST_F(LevelRegions, EscapeWhileTheRegionZoomsInIsIgnoredAndTheRegionIsNotUpdated)
{
    OpenShelf();
    mShelf.mAcceptClose = false;
    PressEscape();
    mLevel.UpdateRegion(0.02f, nullptr);
    // A refused close stops everything behind it: no event, no fades, no dimming and no Update in
    // that frame.
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"Back_010_reg_01.xml.Close 0.0"}));
    EXPECT_EQ(mLevel.Queue(), (std::vector<EBackState>{EBackState::Region}));
}

// The frame result of the open region and what the level does with it.
struct SResultCase
{
    ERegionResult result;
    EBackState closingState; // the front state after the frame; None: the state has left the queue
    // Close events raised in the very frame of the result; those raised when the closing ends are
    // not counted here.
    int closeEventsAtOnce;
    std::vector<std::wstring> calls; // of the region in that frame, after its Update
};

TEST_F(LevelRegions, TheRegionsResultDecidesHowItCloses)
{
    // The value 7 is handled like None and keeps the region open. Close and Done go through a
    // closing state, with a delay of 0.0 and 1.0, and raise no event yet. Leave skips Close and
    // the closing state: it raises the event, stops the sounds and empties the queue in the same
    // frame.
    const std::vector<SResultCase> cases = {
        {ERegionResult::None, EBackState::Region, 0, {}},
        {ERegionResult(7), EBackState::Region, 0, {}},
        {ERegionResult::Close,
         EBackState::RegionClosing,
         0,
         {L"Back_010_reg_01.xml.Close 0.0", L"Back_010_reg_01.xml.FadeOutAmbientSounds",
          L"Back_010_reg_01.xml.FadeOutMusic"}},
        {ERegionResult::Done,
         EBackState::RegionDone,
         0,
         {L"Back_010_reg_01.xml.Close 1.0", L"Back_010_reg_01.xml.FadeOutAmbientSounds",
          L"Back_010_reg_01.xml.FadeOutMusic"}},
        {ERegionResult::Leave,
         EBackState::None,
         1,
         {L"Back_010_reg_01.xml.FadeOutAmbientSounds", L"Back_010_reg_01.xml.FadeOutMusic",
          L"Back_010_reg_01.xml.StopAllSounds"}},
    };
    for (const SResultCase& c : cases)
    {
        SCOPED_TRACE(int(c.result));
        // A fresh level for each case, since the previous one may be left in a closing state. The
        // shelf is shared, so its result is set anew below.
        CRegionLevel level;
        level.SetEpisode(&mEpisode);
        level.AddRegion(kShelf, &mShelf);
        level.ExecuteCommand(RunRegion(kShelf), ELogicPhase::Run);
        // Set by hand to something other than 0, so that the 0 expected after Leave must come from
        // the frame under test.
        level.SetDimState(2);
        mShelf.mResult = int(c.result);
        gLog.clear();
        level.UpdateRegion(0.02f, nullptr);

        std::vector<std::wstring> regionCalls;
        // rfind with position 0 is a prefix test; it drops the hook and dim lines. Update is left
        // out because it comes before the result in every case.
        for (const std::wstring& call : gLog)
            if (call.rfind(L"Back_010_reg_01.xml.", 0) == 0 && call != L"Back_010_reg_01.xml.Update")
                regionCalls.push_back(call);
        EXPECT_EQ(regionCalls, c.calls);
        EXPECT_EQ(CountLogged(L"hook close_region_Back_010_reg_01.xml Run"), c.closeEventsAtOnce);
        if (c.closingState == EBackState::None)
        {
            EXPECT_TRUE(level.Queue().empty());
            EXPECT_EQ(level.GetActiveRegion(), nullptr);
            EXPECT_EQ(level.DimState(), 0); // the dim is off at once, not faded
        }
        else
            EXPECT_EQ(level.Queue(), (std::vector<EBackState>{c.closingState}));
    }
}

TEST_F(LevelRegions, ADoneRegionCompletesItsHotSpotsTaskWhenItHasClosed)
{
    OpenShelf();
    mShelf.mResult = int(ERegionResult::Done);
    mLevel.UpdateRegion(0.02f, nullptr);
    EXPECT_TRUE(Logged(L"DimOut 1.0")); // the dim holds as long as the region
    EXPECT_FALSE(Logged(L"episode.DeleteSimpleTask region Shelf_spot"));
    // Two frames of closing and a third that ends it. mResult still says Done, yet the task is
    // completed once, as the closing state no longer asks for the result.
    for (int frame = 0; frame < 3; ++frame)
        mLevel.UpdateRegion(0.02f, nullptr);
    EXPECT_EQ(CountLogged(L"episode.DeleteSimpleTask region Shelf_spot"), 1);
    // Unlike Escape, a Done result raises the event just at the end of the closing.
    EXPECT_EQ(CountLogged(L"hook close_region_Back_010_reg_01.xml Run"), 1);
    EXPECT_TRUE(mLevel.Queue().empty());
}

TEST_F(LevelRegions, AFlushedDoneStateStillCompletesTheTask)
{
    OpenShelf();
    mShelf.mResult = int(ERegionResult::Done);
    mLevel.UpdateRegion(0.02f, nullptr);
    // Ends the closing state directly, with no UpdateClosing frame, as a flush of the queue would.
    // The task and the pick counter must come out as after a full closing.
    mLevel.FinishState(1);
    EXPECT_EQ(CountLogged(L"episode.DeleteSimpleTask region Shelf_spot"), 1);
    EXPECT_EQ(mLevel.GetActiveRegion(), nullptr);
    EXPECT_EQ(mLevel.PickStop(), 0);
}

TEST_F(LevelRegions, WhileTheRegionRunsRequestsGoToItAndDuringItsClosingToTheLevel)
{
    OpenShelf();
    mLevel.QueueSceneDialog(L"Talk", 1);
    mLevel.QueueGiveItem(L"Key");
    // The level's own QueueDialog is missing from the log, so the request is handed over and not
    // queued twice.
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"Back_010_reg_01.xml.QueueSceneDialog Talk",
                                               L"Back_010_reg_01.xml.QueueGiveItem Key"}));
    // Idle follows the open region; the counters of an open region do not make the level busy.
    mShelf.mIdle = false;
    EXPECT_FALSE(mLevel.IsIdle());
    mShelf.mIdle = true;
    EXPECT_TRUE(mLevel.IsIdle());
    EXPECT_FALSE(mLevel.CanLeave()); // the region answers (it is zooming)
    // A reset flushes the region first, then the level's own queue.
    mLevel.OnReset(0);
    EXPECT_TRUE(Logged(L"Back_010_reg_01.xml.OnReset"));
    EXPECT_TRUE(mLevel.Queue().empty());

    // The reset has emptied mLevel's queue, so a new level brings the shelf into its closing
    // state.
    CRegionLevel closing;
    closing.AddRegion(kShelf, &mShelf);
    closing.ExecuteCommand(RunRegion(kShelf), ELogicPhase::Run);
    mShelf.mResult = int(ERegionResult::Close);
    closing.UpdateRegion(0.02f, nullptr);
    gLog.clear();
    closing.QueueSceneDialog(L"Talk", 1);
    // The region is still on screen but takes no more requests; they land in the level's queue.
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"level.QueueDialog Talk"}));
    // The region itself reports idle at this point, so the busy answer comes from the level's
    // closing state.
    EXPECT_FALSE(closing.IsIdle());
}

TEST_F(LevelRegions, SoundsAndDrawingReachTheRegionOnlyInItsStates)
{
    OpenShelf();
    mLevel.PauseSound();
    mLevel.RenderRegionOverPanel();
    EXPECT_EQ(gLog, (std::vector<std::wstring>{L"Back_010_reg_01.xml.PauseSound",
                                               L"Back_010_reg_01.xml.RenderOverPanel"}));

    // Opened but still waiting behind another state: neither sounds nor drawing.
    CRegionLevel waiting;
    waiting.AddRegion(kChest, &mChest);
    waiting.EnqueueState(EBackState::Message, 0);
    waiting.ExecuteCommand(RunRegion(kChest), ELogicPhase::Run);
    // Removes what the opening logged, so the empty log below speaks for PauseSound and
    // RenderRegion alone.
    gLog.clear();
    waiting.PauseSound();
    waiting.RenderRegion();
    EXPECT_TRUE(gLog.empty());
}

TEST_F(LevelRegions, ReleasingTheSoundsClosesTheOpenRegion)
{
    OpenShelf();
    mLevel.ReleaseSounds();
    EXPECT_TRUE(Logged(L"Back_010_reg_01.xml.Close 0.0"));
    // The region is gone at once, without an UpdateRegion call to play out its closing frames.
    EXPECT_EQ(mLevel.GetActiveRegion(), nullptr);
}

} // namespace
