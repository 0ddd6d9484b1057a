// Animation sets and animated models: the keyframe file form and its refusals, frame timing of once,
// loop and blended plays, the pose a blend starts from, the empty play request.
#include "FxFixture.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/ModelAnimation3D.h>
#include <dvkgame/ModelAnimationManager.h>
#include <plat/wstr.h>

#include <TempDir.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using dvkgame::CModelAnimation3D;
using dvkgame::CModelAnimationManager;

namespace
{

// MinTime is the time from a Cadr's own key to the next one, and a Cadr without it takes the value
// before it. Gear therefore has keys at 0, 0.1 and 0.2 s and loops in 0.3 s, while Fly has keys at
// 0 and 0.2 s. Timing holds the special cases: a Cadr without a model name, a change of file, the
// d mark and a zero MinTime.
const char* kSet = R"(<Animations>
  <Animation Name="Gear" FileModel="gear.dvkm">
    <Cadr NameModel="g1" MinTime="0.1"/>
    <Cadr NameModel="g2"/>
    <Cadr NameModel="g3"/>
  </Animation>
  <Animation Name="Fly" FileModel="gear.dvkm">
    <Cadr NameModel="f1" MinTime="0.2"/>
    <Cadr NameModel="f2"/>
  </Animation>
  <Animation Name="Timing" FileModel="gear.dvkm">
    <Cadr NameModel="g1" MinTime="0.5"/>
    <Cadr NameModel="g2"/>
    <Cadr MinTime="0.25"/>
    <Cadr NameModel="o1" FileModel="other.dvkm" d="1"/>
    <Cadr NameModel="o1" MinTime="0"/>
  </Animation>
</Animations>)";

class AnimationTest : public ::testing::Test
{
  protected:
    // The working directory becomes the temporary folder, so the relative names used for the set
    // and model files find what the fixture wrote there.
    AnimationTest() : cwd(tmp.Path()) {}

    // Model files are written before the set is loaded because a set naming a missing model or
    // file is refused. The manager likewise gets its renderer before it loads, and the model gets
    // its renderer and manager before it asks for animations.
    void SetUp() override
    {
        // Poses are counted from an animation's first frame, so Gear's x places 100, 110, 120 show
        // as 0, 10, 20. Fly's -300 and -100 show as 0 and 200, and f2 is also drawn at double
        // scale.
        fxtest::WriteModelFile(tmp, "gear.dvkm",
                               {{"g1", 100, 0, 50},
                                {"g2", 110, 0, 50},
                                {"g3", 120, 0, 50},
                                {"f1", -300, 0, 0},
                                {"f2", -100, 0, 0, 2.0f}});
        fxtest::WriteModelFile(tmp, "other.dvkm", {{"o1", 0, 0, 0}});
        tmp.Write("Data/Animation/set.xml", kSet);
        manager.SetRenderSystem(&render);
        ASSERT_NE(manager.LoadAnimations(L"Data\\Animation\\set.xml"), 0);
        model.SetRenderSystem(&render);
        model.SetAnimationManager(&manager);
        // The model takes over animations one by one from the manager, and 1 means the name was
        // found. Timing is left out on purpose: a later test reads it through the manager alone.
        ASSERT_EQ(model.LoadAnimation(L"Gear", 3, 0), 1);
        ASSERT_EQ(model.LoadAnimation(L"Fly", 3, 2), 1);
    }

    // The matrices keep their translation in the fourth row, so this is the x shift of the shown
    // pose from the animation's first frame.
    float X() const { return model.GetCurrentPose().m[3][0]; }

    // Time advances in separate updates, as in a game loop, so frame changes, wraps and end
    // callbacks happen on the way and not in one jump.
    void Run(int frames, float dt)
    {
        for (int i = 0; i < frames; ++i)
            model.Update(dt);
    }

    // The order of these members matters: tmp has to exist before cwd is built from its path, and
    // on destruction cwd goes first, so the folder is no longer the working directory when it is
    // removed.
    dvktest::TempDir tmp;
    dvktest::ScopedCwd cwd;
    dvkcore::CRenderSystem render;
    CModelAnimationManager manager;
    CModelAnimation3D model;
};

// The callback is a free function without access to the fixture, so the count lives here. It
// survives from test to test, and a test that reads it must set it to 0 first.
int gEnded = 0;
void CountEnd(CModelAnimation3D*, const std::wstring&)
{
    ++gEnded;
}

} // namespace

// Checks how the file's MinTime values add up to key times, and which attributes carry over from
// one Cadr to the next.
TEST_F(AnimationTest, KeyTimesFollowMinTimeAndItsInheritance)
{
    const dvkgame::SAnimationDesc* timing = manager.Find(L"Timing");
    ASSERT_NE(timing, nullptr);
    ASSERT_EQ(timing->frames.size(), 4u) << "a Cadr without NameModel adds no frame";
    // The first two keys are 0.5 s apart, and g2 inherits that 0.5, which leads to 1.0. The
    // nameless Cadr adds its 0.25 without a frame, so o1 stands at 1.25, and it inherits 0.25,
    // which puts the last key at 1.5.
    const float times[4] = {0.0f, 0.5f, 1.25f, 1.5f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(timing->frames[size_t(i)].time, times[i], 1e-5f) << "frame " << i;
    EXPECT_EQ(timing->frames[2].fileModel, L"other.dvkm") << "FileModel stays for the frames after it";
    EXPECT_EQ(timing->frames[3].fileModel, L"other.dvkm");
    EXPECT_TRUE(timing->frames[2].stop);
    EXPECT_FALSE(timing->frames[3].stop);
    EXPECT_NEAR(timing->length, 1.5f, 1e-5f);
    // The length ends at the last key, while the loop length adds the last frame's own duration:
    // 1.5 + 0.01 = 1.51. Without that least duration the last frame would take no time in a loop.
    EXPECT_NEAR(timing->loopLength, 1.51f, 1e-5f) << "a MinTime of 0 means 0.01 s";
    EXPECT_EQ(manager.Find(L"gear"), nullptr) << "names are compared exactly";
    EXPECT_NEAR(manager.Find(L"Gear")->loopLength, 0.3f, 1e-5f);
}

TEST_F(AnimationTest, LoopedAnimationWraps)
{
    model.PlayLoop(L"Gear", true, false, 0.0f, nullptr, nullptr);
    EXPECT_EQ(model.IsState(), CModelAnimation3D::kPlaying);
    // Five steps make 0.25 s, midway between the last key at 0.2 and the loop's end at 0.3, so
    // rounding in the summed steps can't change the frame.
    Run(5, 0.05f);
    EXPECT_EQ(model.GetCurrentFrame(), 2);
    EXPECT_NEAR(X(), 20.0f, 1e-3f) << "poses are relative to the first frame";
    Run(2, 0.05f);
    EXPECT_EQ(model.GetCurrentFrame(), 0) << "0.35 s into a 0.3 s loop";
    EXPECT_NEAR(model.GetTime(), 0.05f, 1e-4f);
    EXPECT_EQ(model.IsState(), CModelAnimation3D::kPlaying);
}

TEST_F(AnimationTest, OncePlayedAnimationEndsInStateTwoAndHoldsItsLastFrame)
{
    gEnded = 0;
    // The play ends at the last key, 0.2 s, and doesn't wait for the 0.3 s of a loop: it still
    // runs at 0.15 s and is finished at 0.25 s. The empty request passes a null callback, so the
    // single count at the end also shows that CountEnd was not replaced.
    model.Play(L"Gear", true, false, 0.0f, nullptr, CountEnd);
    model.Play(L"", false, false, 0.0f, nullptr, nullptr); // the empty request changes nothing
    EXPECT_EQ(model.GetPlayingName(), L"Gear");
    Run(3, 0.05f);
    EXPECT_EQ(model.IsState(), CModelAnimation3D::kPlaying);
    Run(2, 0.05f);
    EXPECT_EQ(model.IsState(), CModelAnimation3D::kFinished);
    EXPECT_EQ(model.GetCurrentFrame(), 2);
    // Another half second after the end must neither move the pose nor call the callback again.
    Run(10, 0.05f);
    EXPECT_EQ(model.GetCurrentFrame(), 2);
    EXPECT_NEAR(X(), 20.0f, 1e-3f);
    EXPECT_EQ(gEnded, 1) << "the end is reported once";
}

TEST_F(AnimationTest, StopHoldsTheShownFrameAndRestartRulesApply)
{
    model.PlayLoop(L"Gear", true, false, 0.0f, nullptr, nullptr);
    Run(3, 0.05f);
    // The play stands at 0.15 s, inside frame 1 (0.1 to 0.2 s). After the stop further updates
    // must leave that frame shown.
    model.Stop(0);
    EXPECT_EQ(model.IsState(), CModelAnimation3D::kIdle);
    Run(5, 0.05f);
    EXPECT_EQ(model.GetCurrentFrame(), 1);
    model.PlayLoop(L"Gear", false, false, 0.0f, nullptr, nullptr);
    EXPECT_NEAR(model.GetTime(), 0.0f, 1e-6f) << "a stopped play starts again";
    Run(3, 0.05f);
    // The same call with restart false has two outcomes: above it began again because the play was
    // stopped, here it leaves the running play at 0.15 s. With restart true, below, the time
    // returns to 0 even while running.
    model.PlayLoop(L"Gear", false, false, 0.0f, nullptr, nullptr);
    EXPECT_NEAR(model.GetTime(), 0.15f, 1e-4f) << "restart false leaves a running play alone";
    model.PlayLoop(L"Gear", true, false, 0.0f, nullptr, nullptr);
    EXPECT_NEAR(model.GetTime(), 0.0f, 1e-6f);
    model.Play(L"Gear", true, true, 0.0f, nullptr, nullptr);
    EXPECT_EQ(model.GetCurrentFrame(), 2) << "reverse starts at the end";
    model.Play(L"Missing", true, false, 0.0f, nullptr, nullptr);
    EXPECT_EQ(model.GetPlayingName(), L"Gear") << "an animation not loaded is ignored";
}

TEST_F(AnimationTest, BlendInterpolatesBetweenFramesAndStartsFromTheCurrentPose)
{
    // A blended loop also blends across its end: from 0.2 to 0.3 s the pose moves from the last
    // frame, x 20, back to the first, x 0, which gives 10 at 0.25 s.
    model.PlayBlendLoop(L"Gear", true, false, 0.0f, nullptr, nullptr);
    Run(1, 0.05f);
    EXPECT_NEAR(X(), 5.0f, 1e-3f) << "half way from frame 0 to frame 1";
    Run(4, 0.05f);
    EXPECT_NEAR(X(), 10.0f, 1e-3f) << "0.25 s: half way from the last frame back to the first";

    // The unblended loop is run to 0.25 s to get a known pose, x 20 at scale 1, for the next blend
    // to start from.
    model.PlayLoop(L"Gear", true, false, 0.0f, nullptr, nullptr);
    Run(5, 0.05f);
    ASSERT_NEAR(X(), 20.0f, 1e-3f);
    model.PlayBlend(L"Fly", true, false, 0.0f, nullptr, nullptr);
    EXPECT_NEAR(X(), 20.0f, 1e-3f) << "the blend begins at the pose shown";
    Run(1, 0.1f);
    // Half the first frame's 0.2 s: half way from 20 to Fly's own pose there (x 100 at share 0.5).
    EXPECT_NEAR(X(), 60.0f, 1e-2f);
    // Fly's own scale halfway from 1 to 2 is 1.5, and mixing that at share 0.5 with the starting
    // scale 1 gives 1.25.
    EXPECT_NEAR(model.GetCurrentPose().m[0][0], 1.25f, 1e-3f) << "scales mix too";
    // At 0.2 s the share of the starting pose is used up and f2's own x 200 remains. The state is
    // checked a step later, at 0.3 s, clear of rounding at the last key.
    Run(1, 0.1f);
    EXPECT_NEAR(X(), 200.0f, 1e-2f);
    Run(1, 0.1f);
    EXPECT_EQ(model.IsState(), CModelAnimation3D::kFinished);
    EXPECT_NEAR(X(), 200.0f, 1e-2f);
}

// The name given to SetTexture may be an animation's, which reaches its frames, or a single frame
// model's. Gear and Fly come from the same model file, so the checks on Gear also show that a
// texture doesn't spread through the file.
TEST_F(AnimationTest, TextureGoesOnEveryFrameOfTheAnimationOrOnTheNamedModel)
{
    std::vector<uint8_t> pixels(4 * 4 * 4, 200);
    const dvkcore::CTexture page = dvkcore::CTexture::FromPixels(4, 4, pixels.data(), L"page");
    model.SetTexture(L"Fly", 0, page);
    EXPECT_TRUE(model.GetFrameMesh(L"Fly", 0)->GetTexture(0, 0) == page);
    EXPECT_TRUE(model.GetFrameMesh(L"Fly", 1)->GetTexture(0, 0) == page);
    EXPECT_TRUE(model.GetFrameMesh(L"Gear", 0)->GetTexture(0, 0).IsEmpty());

    const dvkcore::CTexture other = dvkcore::CTexture::FromPixels(4, 4, pixels.data(), L"other");
    model.SetTexture(L"g2", 1, other); // a frame model's name
    EXPECT_TRUE(model.GetFrameMesh(L"Gear", 1)->GetTexture(0, 1) == other);
    EXPECT_TRUE(model.GetFrameMesh(L"Gear", 2)->GetTexture(0, 1).IsEmpty());
    // Gear has frames 0 to 2, and an index past the end gives null.
    EXPECT_EQ(model.GetFrameMesh(L"Gear", 3), nullptr);
}

TEST_F(AnimationTest, FirstMeshTransformIsTheFirstFramesFileTransform)
{
    dvkmath::Mat4f expected;
    ASSERT_GE(render.GetMatrixTransform(expected, L"gear.dvkm", L"f1"), 0);
    EXPECT_EQ(model.GetTransformFirstMesh(L"Fly"), expected);
    // Both animations begin with g1 of gear.dvkm, so the transform read through the manager must
    // equal the one of the loaded animation.
    EXPECT_EQ(model.GetTransformFirstMesh(L"Timing"), model.GetTransformFirstMesh(L"Gear"))
        << "read from the manager for an animation not loaded";

    // With the object placed at f1's own transform the box is back in file coordinates. The first
    // frame spans x -310 to -290, and the second, doubled around -100, spans -120 to -80, so the
    // box over both runs from -310 to -80.
    model.SetLocationMatrix3D(expected);
    dvkmath::AABBox3f box;
    ASSERT_EQ(model.GetAABBox(box, L"Fly", 1), 1);
    EXPECT_NEAR(box.min.x, -310.0f, 1e-2f);
    EXPECT_NEAR(box.max.x, -80.0f, 1e-2f) << "the second frame doubled and 200 further";
    EXPECT_LT(model.GetAABBox(box, L"Nothing", 1), 0);

    model.PlayLoop(L"Gear", true, false, 0.0f, nullptr, nullptr);
    // The position is first moved away, so that the return to g1's place in the file can be seen.
    model.SetPosition3D({1, 2, 3});
    model.LoadTransformForMesh();
    EXPECT_EQ(model.GetPosition3D(), (dvkmath::Vec3f{100, 0, 50})) << "back to Gear's first frame";
}

// A refusal must leave the manager as it was and log a report that names the reason.
TEST_F(AnimationTest, FilesWithAKeyAtADuplicateTimeOrAMissingModelAreRefused)
{
    struct SCase
    {
        const char* what;
        const char* xml;
        // Text that one of the case's log reports has to contain.
        const wchar_t* logged;
    };
    // In the first case the keys fall at 0, 0.1 and, after the -0.1, at 0 again, which is not
    // after the key before it. The second has a good first frame, so it also shows that a
    // half-read animation is dropped.
    const SCase cases[] = {
        {"duplicate time",
         R"(<Animations><Animation Name="Bad" FileModel="gear.dvkm"><Cadr NameModel="g1" MinTime="0.1"/>)"
         R"(<Cadr NameModel="g2" MinTime="-0.1"/><Cadr NameModel="g3"/></Animation></Animations>)",
         L"not after"},
        {"missing model",
         R"(<Animations><Animation Name="Bad" FileModel="gear.dvkm"><Cadr NameModel="g1"/>)"
         R"(<Cadr NameModel="nope"/></Animation></Animations>)",
         L"nope"},
        {"missing model file",
         R"(<Animations><Animation Name="Bad" FileModel="none.dvkm"><Cadr NameModel="g1"/></Animation></Animations>)",
         L"none.dvkm"},
        {"malformed", R"(<Animations><Animation Name="Bad">)", L"bad.xml"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Reports are cleared for each case, or the message of an earlier case could satisfy a
        // later one. The same file name is written again each time, so a refused file must be read
        // anew.
        dvkcore::ClearLogReports();
        tmp.Write("bad.xml", c.xml);
        EXPECT_EQ(manager.LoadAnimations(L"bad.xml"), 0);
        EXPECT_EQ(manager.Find(L"Bad"), nullptr) << "nothing of a refused file is registered";
        bool logged = false;
        for (const auto& report : dvkcore::GetLogReports())
            logged = logged || report.message.find(c.logged) != std::wstring::npos;
        EXPECT_TRUE(logged);
    }
    EXPECT_EQ(manager.LoadAnimations(L"Data\\Animation\\absent.xml"), 0);
    EXPECT_EQ(model.LoadAnimation(L"Bad", 3, 0), 0);
    EXPECT_NE(manager.Find(L"Gear"), nullptr) << "earlier animations stay";
}

TEST_F(AnimationTest, LaterFileReplacesAnAnimationWithAWarningAndNamelessOnesAreSkipped)
{
    dvkcore::ClearLogReports();
    // The nameless animation names a model that doesn't exist and yet the file loads, so it is
    // skipped before its frames are checked. Gear then goes from three frames to one and takes its
    // loop mark from the new file.
    tmp.Write("again.xml",
              R"(<Animations><Animation FileModel="gear.dvkm"><Cadr NameModel="nope"/></Animation>)"
              R"(<Animation Name="Gear" FileModel="gear.dvkm" Loop="1"><Cadr NameModel="g3"/></Animation>)"
              R"(</Animations>)");
    EXPECT_NE(manager.LoadAnimations(L"again.xml"), 0);
    ASSERT_NE(manager.Find(L"Gear"), nullptr);
    EXPECT_EQ(manager.Find(L"Gear")->frames.size(), 1u);
    EXPECT_TRUE(manager.Find(L"Gear")->loop);
    bool warned = false;
    for (const auto& report : dvkcore::GetLogReports())
        warned = warned || (report.level == dvkcore::ELogLevel::Warning &&
                            report.message.find(L"Gear") != std::wstring::npos);
    EXPECT_TRUE(warned);
}

// Each user of a shared file loads it (the panel and the item window both load the gear's): reading the
// same file again, under any letter case, changes nothing and reports nothing.
TEST_F(AnimationTest, TheSameFileReadAgainKeepsItsAnimationsWithoutAWarning)
{
    const int count = manager.GetCount();
    dvkcore::ClearLogReports();
    // The second spelling differs in letter case alone and must count as the same file. Treated as
    // a new one, it would replace each animation by itself and log a warning for it.
    for (const wchar_t* again : {L"Data\\Animation\\set.xml", L"data\\animation\\SET.xml"})
        EXPECT_NE(manager.LoadAnimations(again), 0);
    EXPECT_EQ(manager.GetCount(), count);
    ASSERT_NE(manager.Find(L"Gear"), nullptr);
    EXPECT_EQ(manager.Find(L"Gear")->frames.size(), 3u);
    for (const auto& report : dvkcore::GetLogReports())
        EXPECT_NE(report.level, dvkcore::ELogLevel::Warning) << plat::WideToUtf8(report.message);
}

namespace
{

// The demo gear drawn headless in the 2D set-up of a 256 x 192 back buffer.
class GearRenderTest : public ::testing::Test
{
  protected:
    // The demo data is read relative to the working directory the test is started in. Scene
    // coordinates stay 1024 x 768 on a 256 x 192 buffer, so four units make one pixel.
    void SetUp() override
    {
        params.Width = 256;
        params.Height = 192;
        params.FullScreen = 0;
        ASSERT_EQ(render.Init(nullptr, params), 0);
        render.Set2DOrthoInfo(1024, 768);
        files.InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        render.SetFileSystem(&files);
        ASSERT_EQ(render.GetRenderSetingsManager()->LoadSetingsFromXml(L"Data\\BaseSetings.xml", 1), 0);
        manager.SetRenderSystem(&render);
        ASSERT_NE(manager.LoadAnimations(L"Data\\Animation\\a_panel_shesternya.xml"), 0);
        gear.SetRenderSystem(&render);
        gear.SetAnimationManager(&manager);
        ASSERT_EQ(gear.LoadAnimation(L"Panel_Shesternya", 3, 0), 1);
        // Poses are relative to the first frame, so the object itself must carry that frame's
        // transform for the gear to appear where its file puts it.
        gear.SetLocationMatrix3D(gear.GetTransformFirstMesh(L"Panel_Shesternya"));
        gear.SetRender2D(1);
        gear.PlayLoop(L"Panel_Shesternya", true, false, 0.0f, nullptr, nullptr);
    }

    // GoogleTest calls this even when an assertion in SetUp failed, so the release may follow a
    // set-up that stopped half way.
    void TearDown() override { render.Release(); }

    std::vector<uint8_t> Draw()
    {
        render.Clear();
        render.Begin();
        gear.Render();
        render.End();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        // The pixels are read after End, when the frame is complete. EXPECT is used because the
        // ASSERT macros can't return from a function that has a result.
        EXPECT_TRUE(render.ReadPixels(rgba, w, h));
        return rgba;
    }

    // Pixels with colour inside a box of the back buffer.
    static int LitIn(const std::vector<uint8_t>& rgba, int x0, int y0, int x1, int y1)
    {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                // The row width is fixed to the fixture's 256 pixels and the box excludes x1 and
                // y1. Only the red byte is compared, and the size check makes an empty picture
                // count as 0.
                const size_t i = (size_t(y) * 256 + size_t(x)) * 4;
                if (i + 2 < rgba.size() && rgba[i] > 100)
                    ++lit;
            }
        return lit;
    }

    dvkcore::SDevInitParams params;
    dvkcore::CRenderSystem render;
    dvkcore::CFileSystem files;
    CModelAnimationManager manager;
    CModelAnimation3D gear;
};

} // namespace

TEST_F(GearRenderTest, DemoGearTurnsFrameByFrameWhereItIsPlaced)
{
    const std::vector<uint8_t> first = Draw();
    EXPECT_GT(LitIn(first, 116, 84, 140, 108), 40) << "the 12-pixel gear at the screen centre";
    EXPECT_EQ(LitIn(first, 0, 0, 100, 192), 0);
    gear.Update(0.03f);
    EXPECT_TRUE(Draw() == first) << "half a frame later the same frame shows";
    gear.Update(0.03f);
    EXPECT_FALSE(Draw() == first) << "the next frame is turned";
    // Two steps of 0.03 s and seven of 0.06 s make 0.48 s, one whole turn of the loop.
    for (int i = 0; i < 7; ++i)
        gear.Update(0.06f);
    EXPECT_EQ(gear.GetCurrentFrame(), 0);
    EXPECT_TRUE(Draw() == first) << "the loop comes back to the first frame";

    // At four units per pixel, -400 units move the gear 100 pixels left, so the test box moves
    // from x 116-140 to 16-40.
    gear.SetPosition3D({-400, 0, 0});
    const std::vector<uint8_t> moved = Draw();
    EXPECT_EQ(LitIn(moved, 116, 84, 140, 108), 0);
    EXPECT_GT(LitIn(moved, 16, 84, 40, 108), 40) << "the whole animation moves with the object";
}

// The object's alpha and one animation's alpha (SetAlpha (name, a)) multiply what the gear draws.
TEST_F(GearRenderTest, ObjectAndAnimationAlphaFadeTheGear)
{
    // The brightest sum of red, green and blue measures the fade: over the black background it
    // falls in proportion to alpha, wherever the gear is drawn.
    auto brightest = [](const std::vector<uint8_t>& rgba)
    {
        int best = 0;
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            best = std::max(best, int(rgba[i]) + rgba[i + 1] + rgba[i + 2]);
        return best;
    };
    const int full = brightest(Draw());
    ASSERT_GT(full, 300);
    struct SRow
    {
        const char* what;
        float objectAlpha, animationAlpha;
        const wchar_t* animation;
        float expected; // share of the full picture
    };
    const SRow rows[] = {
        {"object alpha 0.5", 0.5f, 1, L"Panel_Shesternya", 0.5f},
        {"object alpha 0", 0.0f, 1, L"Panel_Shesternya", 0.0f},
        {"animation alpha 0.5", 1, 0.5f, L"Panel_Shesternya", 0.5f},
        {"both at 0.5", 0.5f, 0.5f, L"Panel_Shesternya", 0.25f},
        {"another animation's alpha leaves it", 1, 0.0f, L"NoSuchAnimation", 1.0f},
    };
    for (const SRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        gear.SetAlpha(row.objectAlpha);
        // Alphas stay set from row to row, so the gear's own is put back to 1 before the row's
        // value is applied. In the last row the value goes to another name, and the gear must stay
        // at full brightness.
        gear.SetAlpha(L"Panel_Shesternya", 1.0f);
        gear.SetAlpha(row.animation, row.animationAlpha);
        // The tolerance covers rounding to whole colour values. With a full sum of 600, both
        // alphas at 0.5 would have to give 150, give or take 12.
        EXPECT_NEAR(brightest(Draw()), full * row.expected, 12);
    }
}
