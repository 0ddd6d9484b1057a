// The cut-scene player with the overlay: the start and shot sequence, skips and sounds, the shot timing
// and fades, and the cut-scene files that hold no cut-scene.
#include "RolikFixture.h"
#include "Roliki/BaseRolik.h"
#include "Roliki/Rolik.h"

namespace roliktest
{
namespace
{

class RolikPlay : public RolikFixture
{
  protected:
    // A cut-scene file of Data\Roliki with the given root content.
    std::unique_ptr<CRolik> Load(const std::string& body, const std::string& root = "<Rolik Sound='Theme'>")
    {
        Write("Data/Roliki/r.xml", root + body + "</Rolik>");
        auto rolik = std::make_unique<CRolik>(nullptr, L"r.xml");
        EXPECT_EQ(rolik->LoadFromOwnXML(3), 1);
        return rolik;
    }
    // A shot file of Data\Roliki.
    void Shot(const std::string& name, const std::string& attributes)
    {
        Write("Data/Roliki/" + name, "<Cadr " + attributes + "><RenderObject/><Actions/></Cadr>");
    }
    // Frames of `dt` until the cut-scene is finished; the number of frames, or -1 after `limit`.
    static int RunToEnd(CRolik& rolik, float dt, int limit = 1000)
    {
        for (int frame = 1; frame <= limit; ++frame)
        {
            rolik.Update(dt, nullptr);
            if (rolik.IsFinished())
                return frame;
        }
        return -1;
    }
};

TEST_F(RolikPlay, StartCoversBlackAndSetsTheShotFlagsAndTheSound)
{
    Shot("a.xml", "Time='1'");
    auto rolik = Load("<Cadr File='a.xml'/>");
    ASSERT_EQ(rolik->GetCountShots(), 1u);
    ASSERT_EQ(rolik->Start(), 0);
    EXPECT_TRUE(Overlay().IsFirstShot());
    EXPECT_TRUE(Overlay().IsLastShot()); // the only shot is the last one too
    EXPECT_TRUE(Overlay().IsFadingIn());
    EXPECT_FALSE(rolik->IsFinished());
    EXPECT_EQ(mSound.mCalls, (std::vector<std::wstring>{L"stop Theme 0.000000", L"volume Theme 1.000000",
                                                        L"play Theme 0.500000"}));
}

TEST_F(RolikPlay, ShotsRunTimePlusFadeOutAndTheSecondShotClearsTheFirstShotFlag)
{
    Shot("a.xml", "Time='1' FadeOut='0.25'");
    Shot("b.xml", "Time='0.5'");
    auto rolik = Load("<Cadr File='a.xml'/><Cadr File='b.xml'/>");
    rolik->Start();
    EXPECT_FALSE(Overlay().IsLastShot());
    // At 1/8 s a frame: the clock passes Time 1 in frame 9, where the fade-out starts; its 0.25 s end in
    // frame 11, and frame 12 passes to the next shot.
    int frame = 0;
    while (rolik->GetCurrentShot() == 0 && frame < 100)
    {
        rolik->Update(0.125f, nullptr);
        ++frame;
    }
    EXPECT_EQ(frame, 12);
    EXPECT_FALSE(Overlay().IsFirstShot());
    EXPECT_TRUE(Overlay().IsLastShot());
    EXPECT_GT(RunToEnd(*rolik, 0.05f), 0);
    // A normal end leaves the sound playing.
    EXPECT_EQ(mSound.mCalls.back(), L"play Theme 0.500000");
}

TEST_F(RolikPlay, TimeZeroFadesOutInTheFirstFrame)
{
    Shot("a.xml", "Time='0' FadeIn='0.5' FadeOut='0.5'");
    auto rolik = Load("<Cadr File='a.xml'/>");
    rolik->Start();
    rolik->Update(0.05f, nullptr);
    EXPECT_TRUE(Overlay().IsFadingOut());
}

TEST_F(RolikPlay, ZeroFadesAreInstantChanges)
{
    Shot("a.xml", "Time='0.1' FadeIn='0' FadeOut='0'");
    auto rolik = Load("<Cadr File='a.xml'/>");
    rolik->Start();
    rolik->Update(0.125f, nullptr); // the fade-in is over at once and the fade-out begins
    EXPECT_FALSE(Overlay().IsFadingIn());
    EXPECT_TRUE(Overlay().IsFadingOut());
    // The fade-out is over in the next frame, and the one after ends the cut-scene.
    EXPECT_EQ(RunToEnd(*rolik, 0.125f), 2);
}

TEST_F(RolikPlay, SkipFadesTheFirstShotsSoundAndEndsAfterHalfASecond)
{
    Shot("a.xml", "Time='10' FadeOut='2'");
    auto rolik = Load("<Cadr File='a.xml'/><Cadr File='a.xml'/>");
    rolik->Start();
    rolik->Update(0.05f, nullptr);
    rolik->Skip();
    EXPECT_EQ(mSound.mCalls.back(), L"stop Theme 0.100000");
    EXPECT_FLOAT_EQ(Overlay().GetFadeOutTime(), 0.5f);
    // 0.5 s of fade at 0.05 s, then the frame that sees the skipped shot finished ends the cut-scene.
    EXPECT_EQ(RunToEnd(*rolik, 0.05f), 11);
    EXPECT_EQ(rolik->GetCurrentShot(), 1); // the next shot was started but never played
}

TEST_F(RolikPlay, SkipInALaterShotLeavesTheSoundAndTheOverlaySkipStopsItAtTheEnd)
{
    Shot("a.xml", "Time='0' FadeOut='0'");
    Shot("b.xml", "Time='10'");
    auto rolik = Load("<Cadr File='a.xml'/><Cadr File='b.xml'/>");
    rolik->Start();
    for (int frame = 0; frame < 3; ++frame) // fade-out begun, over, next shot
        rolik->Update(0.05f, nullptr);
    ASSERT_EQ(rolik->GetCurrentShot(), 1);
    mSound.mCalls.clear();
    // The overlay's own skip (its button) does not go through CRolik::Skip.
    Overlay().Skip();
    EXPECT_TRUE(mSound.mCalls.empty());
    EXPECT_GT(RunToEnd(*rolik, 0.05f), 0);
    EXPECT_EQ(mSound.mCalls, std::vector<std::wstring>{L"stop Theme 0.500000"});
}

TEST_F(RolikPlay, FinishedShotsPassInOneFrame)
{
    Shot("a.xml", "Time='0' FadeOut='0'");
    auto rolik = Load("<Cadr File='a.xml'/><Cadr File='a.xml'/><Cadr File='a.xml'/>");
    rolik->Start();
    rolik->Update(0.05f, nullptr); // shot 0's fade-out begins
    rolik->Update(0.05f, nullptr); // and is over
    rolik->Update(0.05f, nullptr); // shot 0 passes; shot 1 starts and plays its first frame
    EXPECT_EQ(rolik->GetCurrentShot(), 1);
    // Without an overlay every shot reports finished at once: the whole cut-scene passes in one frame.
    delete gRolikInterface;
    gRolikInterface = nullptr;
    auto bare = Load("<Cadr File='a.xml'/><Cadr File='a.xml'/><Cadr File='a.xml'/>");
    bare->Start();
    bare->Update(0.05f, nullptr);
    EXPECT_TRUE(bare->IsFinished());
    EXPECT_EQ(bare->GetCurrentShot(), 3);
    EXPECT_EQ(LogCount(L"RInterface is null!"), 3);
}

TEST_F(RolikPlay, EntriesThatNameNoShotAreDroppedAndSpecialNamesAreExact)
{
    Shot("a.xml", "Time='1'");
    auto rolik =
        Load("<Cadr/><Cadr Special='1' File='a.xml'/><Cadr Special='1' Name='memchange' File='a.xml'/>"
             "<Cadr Special='1' Name='MEMCHANGE'/><Cadr Special='1' Name='MEMCHANGE' File='a.xml'/>"
             "<Cadr Special='0' File='a.xml'/>");
    EXPECT_EQ(rolik->GetCountShots(), 2u);
}

TEST_F(RolikPlay, FilesWithoutACutSceneFailAndACutSceneWithoutShotsEndsAtOnce)
{
    CRolik missing(nullptr, L"none.xml");
    EXPECT_LT(missing.LoadFromOwnXML(3), 0);
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(LogCount(L"rolik LoadFromXML none.xml load failed"), 1);

    Write("Data/Roliki/rootless.xml", "<Film><Cadr File='a.xml'/></Film>");
    CRolik rootless(nullptr, L"rootless.xml");
    EXPECT_LT(rootless.LoadFromOwnXML(3), 0);
    EXPECT_FALSE(rootless.IsLoaded());

    auto empty = Load("", "<Rolik>");
    EXPECT_TRUE(empty->IsLoaded());
    EXPECT_EQ(empty->Start(), 0);
    EXPECT_TRUE(empty->IsFinished());
    empty->Update(0.05f, nullptr);
    empty->Render();
    EXPECT_TRUE(empty->IsFinished());
}

TEST_F(RolikPlay, AShotWithoutItsFileRunsOnTheDefaults)
{
    auto rolik = Load("<Cadr File='missing.xml'/>");
    ASSERT_EQ(rolik->GetCountShots(), 1u);
    EXPECT_EQ(LogCount(L"rolik xml Data\\Roliki\\missing.xml load failed"), 1);
    rolik->Start();
    // Time 1.0 and a fade-out of 0.5 s: at 1/8 s a frame it begins in frame 9, ends in frame 13, and
    // frame 14 ends the cut-scene.
    EXPECT_EQ(RunToEnd(*rolik, 0.125f), 14);
}

} // namespace
} // namespace roliktest
