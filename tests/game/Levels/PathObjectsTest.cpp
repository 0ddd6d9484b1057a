// Path objects: the loader's rules for the _path companion, restarts, waited runs as consecutive
// activity states, stopping and finishing runs, and the end settings written to the saved state.
#include "SceneFixture.h"

using namespace scenetest;

namespace
{

// Records the events that the paths run at their ends instead of passing them to the base, and
// checks that each arrives in the Run phase. It also opens the path lists and the activity queue
// to the tests.
class CPathBack : public CBaseBack
{
  public:
    int RunLogicEvent(const std::wstring& event, ELogicPhase phase) override
    {
        EXPECT_EQ(phase, ELogicPhase::Run);
        mEvents.push_back(event);
        return 0;
    }
    const std::vector<SPathObject>& Paths() const { return mPathObjects; }
    const std::vector<SRunningPath>& Running() const { return mRunningPaths; }
    size_t QueueLength() const { return mActivityQueue.size(); }
    std::vector<SBackObject>& Objects() { return mObjects; }
    std::vector<std::wstring> mEvents;
};

// Builds a group with one slot and two keys, from the origin at time 0 to the given x at time 1. A
// run thus lasts one second, which the step times in the tests rely on. The x is written as a
// whole number.
std::string Group(const std::string& name, const std::string& slot, float x, const std::string& extra = {})
{
    return "<GroupPath Name=\"" + name + "\" " + extra + "><" + slot +
           "><Key T=\"0\" Pos=\"0 0 0\"/><Key T=\"1\" Pos=\"" + std::to_string(int(x)) + " 0 0\"/></" + slot +
           "></GroupPath>\n";
}

const char* const kPathFile = R"(<Level>
<Pathes>
)";

// Loads a scene of two drawn objects and one with a pick model only, together with a path file
// that mixes usable and unusable entries. The tests rely on the order: bird 0, boat 1.
class PathObjects : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        WriteModels({{"Bird", {100, 100, 200, 200}, 10}, {"Boat", {300, 300, 400, 400}, 10}},
                    {{"T_Only", {0, 0, 50, 50}, 10}});
        std::string xml = kPathFile;
        // "Fly" appears twice with different ends, 100 and 999, so the bird's end position tells
        // which one was kept. The last two groups lack a name and a full position.
        xml +=
            Group("Fly", "Bird", 100) + Group("Fly", "Bird", 999) + Group("Sail", "Boat", 50) +
            Group("Spin", "Bird", 10, "Loop=\"1\"") + "<GroupPath><Bird/></GroupPath>\n" +
            "<GroupPath Name=\"Broken\"><Bird><Key Pos=\"1 2\"/></Bird></GroupPath>\n</Pathes>\n" +
            R"(<PathObject Name="BirdPath" PathGroup="Fly"><Bird Obj="Bird" SaveEndPos="1" EndVisible="0" StartVisible="1"/></PathObject>
<PathObject Name="BirdPath" PathGroup="Sail"><Boat Obj="Boat"/></PathObject>
<PathObject Name="BoatPath" PathGroup="Sail"><Boat Obj="Boat"/><Boat Obj="Boat"/><Boat Obj="Nobody"/><Boat Obj="T_Only"/><Boat/></PathObject>
<PathObject PathGroup="Sail"><Boat Obj="Boat"/></PathObject>
<PathObject Name="Looping" PathGroup="Spin"><Bird Obj="Bird"/></PathObject>
<PathObject Name="Unknown" PathGroup="NoGroup"><Bird Obj="Bird"/></PathObject>
<PathObject Name="NoGroup"><Bird Obj="Bird"/></PathObject>
<PathObject Name="Useless" PathGroup="Fly"><Bird Obj="Nobody"/></PathObject>
</Level>
)";
        mDir.Write("Data/Level/Back_001_path.xml", xml);
        ASSERT_EQ(mBack.LoadScene(WriteScene(SceneXml({{"Bird", ""}, {"Boat", ""}, {"", "T_Only"}}))), 1);
        mBack.SetName(L"Back_001");
    }
    float BirdX() { return mBack.Objects()[0].mVisual->GetPosition3D().x; }

    CPathBack mBack;
};

TEST_F(PathObjects, LoaderKeepsUsableEntriesAndNamedPathsOnce)
{
    // Four of the eight path objects remain. Dropped are the second "BirdPath", the one with an
    // unknown group, the one without a group, and the one whose only entry names no object.
    ASSERT_EQ(mBack.Paths().size(), 4u);
    const std::vector<std::wstring> names = {L"BirdPath", L"BoatPath", L"", L"Looping"};
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(mBack.Paths()[i].mName, names[i]);
    ASSERT_EQ(mBack.Paths()[1].mEntries.size(), 1u); // the same object twice, unknown, no model, no Obj
    EXPECT_EQ(mBack.Paths()[1].mEntries[0].mIndex, 1);
    // A visibility setting absent from the file is stored as -1, which keeps it apart from 0,
    // hide, and 1, show.
    EXPECT_EQ(mBack.Paths()[1].mEntries[0].mStartVisible, -1);
    const SPathObjectEntry& bird = mBack.Paths()[0].mEntries.at(0);
    EXPECT_EQ(bird.mSaveEndPos, 1);
    EXPECT_EQ(bird.mEndVisible, 0);
    EXPECT_EQ(bird.mStartVisible, 1);
    EXPECT_TRUE(LogContains(L"LoadPathObjects: No find group path NoGroup for pathobject Unknown"));
    EXPECT_TRUE(LogContains(L"LoadPathObjects: Load path Broken"));

    // The first group of a name wins; the nameless path object starts by the empty name.
    EXPECT_EQ(mBack.StartPathObject(L"BirdPath", L"", 0), 1);
    // Finishing jumps to the last key, so the end can be checked without stepping time: 100
    // belongs to the first "Fly", 999 would be the second.
    mBack.FinishPathObjects(1);
    EXPECT_FLOAT_EQ(BirdX(), 100.0f);
    EXPECT_EQ(mBack.StartPathObject(L"", L"nameless", 0), 1);
    // Path names are case-sensitive. An unknown name returns 0 and leaves a line in the log.
    EXPECT_EQ(mBack.StartPathObject(L"birdpath", L"", 0), 0);
    EXPECT_TRUE(LogContains(L"StartPathObject: No find path object birdpath"));
}

TEST_F(PathObjects, RestartRunsTheInterruptedEventAtOnceAndTheNewOneAtTheEnd)
{
    mBack.StartPathObject(L"BirdPath", L"first", 0);
    mBack.UpdatePathObjects(0.5f);
    // Starting a path that is already running ends the old run early. Its event is not lost but
    // runs inside this call, before the new run has moved.
    mBack.StartPathObject(L"BirdPath", L"second", 0);
    EXPECT_EQ(mBack.mEvents, std::vector<std::wstring>{L"first"});
    EXPECT_FLOAT_EQ(BirdX(), 0.0f); // restarted from its first key
    EXPECT_EQ(mBack.Running().size(), 1u);
    // The restart sets the run's time back to 0. Had the earlier 0.5 s counted, this step would
    // reach 1.1 s and end the run; it takes the next one to do so.
    mBack.UpdatePathObjects(0.6f);
    EXPECT_EQ(mBack.mEvents.size(), 1u);
    mBack.UpdatePathObjects(0.5f);
    EXPECT_EQ(mBack.mEvents, (std::vector<std::wstring>{L"first", L"second"}));
    EXPECT_TRUE(mBack.Running().empty());
}

// A third argument of 1 makes a start waited. Both starts enter the activity queue, but only the
// front one becomes a running path; the other starts when the first has ended.
TEST_F(PathObjects, TwoWaitedStartsRunAsTwoConsecutiveStates)
{
    mBack.StartPathObject(L"BirdPath", L"bird done", 1);
    mBack.StartPathObject(L"BoatPath", L"boat done", 1);
    EXPECT_EQ(mBack.QueueLength(), 2u);
    ASSERT_EQ(mBack.Running().size(), 1u);
    EXPECT_EQ(mBack.Running()[0].mWaited, 1);
    const float boatX = mBack.Objects()[1].mVisual->GetPosition3D().x;

    EXPECT_EQ(mBack.StopPathObject(L"BirdPath", 1), 0); // a waited run is not stopped
    mBack.UpdatePathObjects(0.5f);
    EXPECT_FLOAT_EQ(mBack.Objects()[1].mVisual->GetPosition3D().x, boatX); // the second waits
    // 0.5 + 0.6 = 1.1 s passes the bird's one second. The same update runs its event, removes its
    // state from the queue and starts the boat, whose path index 1 is its place in the loaded
    // list.
    mBack.UpdatePathObjects(0.6f);
    EXPECT_EQ(mBack.mEvents, std::vector<std::wstring>{L"bird done"});
    EXPECT_EQ(mBack.QueueLength(), 1u);
    ASSERT_EQ(mBack.Running().size(), 1u);
    EXPECT_EQ(mBack.Running()[0].mPathIndex, 1);
    mBack.UpdatePathObjects(1.1f);
    EXPECT_EQ(mBack.mEvents, (std::vector<std::wstring>{L"bird done", L"boat done"}));
    EXPECT_EQ(mBack.QueueLength(), 0u);
}

// The looping path is started first, so it stands ahead of the boat in the list. Finishing has to
// pass over it, since a loop has no end to jump to.
TEST_F(PathObjects, StopAndFinishEndOneRunEachAndLoopsAreNotFlushed)
{
    mBack.StartPathObject(L"Looping", L"loop", 0);
    mBack.StartPathObject(L"BoatPath", L"boat", 0);
    EXPECT_EQ(mBack.StopPathObject(L"Nothing", 1), 0);
    mBack.FinishPathObjects(1);
    EXPECT_EQ(mBack.mEvents, std::vector<std::wstring>{L"boat"});
    EXPECT_FLOAT_EQ(mBack.Objects()[1].mVisual->GetPosition3D().x, 50.0f);
    // Only the loop is left, and a second call does not end it. It takes a stop by name.
    mBack.FinishPathObjects(1);
    EXPECT_EQ(mBack.Running().size(), 1u);
    EXPECT_EQ(mBack.StopPathObject(L"Looping", 0), 1);
    EXPECT_EQ(mBack.mEvents.size(), 1u); // stopped without its event
    EXPECT_TRUE(mBack.Running().empty());
}

TEST_F(PathObjects, TheEndPositionAndVisibilityAreSaved)
{
    // Hidden first, so that the path's StartVisible of 1 has something to change. The start shows
    // the bird and saves that at once, not only at the end of the run.
    mBack.Objects()[0].mVisible = 0;
    mBack.StartPathObject(L"BirdPath", L"", 0);
    EXPECT_EQ(mBack.Objects()[0].mVisible, 1);
    int visible = -1;
    ASSERT_TRUE(mBack.GetSavedVisible(0, visible));
    EXPECT_EQ(visible, 1);
    mBack.UpdatePathObjects(0.4f);
    // The bird is at x = 40 after 0.4 s. The finish moves it to its last key before saving, so 100
    // is stored and not 40; then EndVisible 0 hides it and replaces the saved 1.
    mBack.FinishPathObjects(1); // jumps to the end first
    dvkmath::Vec3f saved;
    ASSERT_TRUE(mBack.GetSavedPosition(0, saved));
    EXPECT_FLOAT_EQ(saved.x, 100.0f);
    ASSERT_TRUE(mBack.GetSavedVisible(0, visible));
    EXPECT_EQ(visible, 0);
    EXPECT_EQ(mBack.Objects()[0].mVisible, 0);
}

} // namespace
