// The figure moving along a point-set path: its random start, pauses, speed blend, run states, restart,
// rings and the mirrored figure going backwards.
#include "EffectFixture.h"
#include "Objects/ROMoveSpline.h"
#include "Utilities.h"

#include <dvkgame/StaticObject3D.h>
#include <plat/crt.h>

#include <cmath>

namespace
{

using fxtest::EffectFixture;

class MoveSpline : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        // A large white figure centred on its origin, in two frames, and a single-frame one.
        for (const char* name : {"Bird01", "Bird02", "Mouse"})
            mBuilder.AddQuad(name, {412, 284, 612, 484}, 2.0f);
        WriteModelFile();
        dvkfixture::CModelFileBuilder points;
        points.AddPoints("Bird", {{-300, 0, 0}, {-200, 0, 0}, {0, 0, 0}, {100, 0, 0}});
        points.AddPoints("Grow", {{0, 0, 0}, {100, 0, 0}, {300, 0, 0}, {400, 0, 0}});
        points.AddPoints("Shrink", {{0, 0, 0}, {200, 0, 0}, {250, 0, 0}, {400, 0, 0}});
        points.AddPoints("Hill", {{0, 0, 0}, {100, 10, 0}, {200, 20, 0}});
        points.AddPoints("One", {{0, 0, 0}});
        ASSERT_TRUE(points.Write(mDir.Path() / "Data/Models/Fx.DVKP"));
    }

    std::unique_ptr<CROMoveSpline> Mover(const std::string& model, const std::string& move, int expected = 0)
    {
        auto mover = std::make_unique<CROMoveSpline>(&mCore);
        EXPECT_EQ(mover->Load(Props("<Properties><Model " + model + "/><Move " + move + "/></Properties>"),
                              kModels, 0),
                  expected);
        return mover;
    }

    // A mover on a path, run state 2, at the first point going forward and not paused.
    std::unique_ptr<CROMoveSpline> Started(const std::string& spline, const std::string& move)
    {
        auto mover = Mover("Model=\"Bird\" CountKadr=\"2\" Spline=\"" + spline + "\"", move);
        mover->Restart();
        return mover;
    }

    // Whether the figure covers the pixel of its own position (16 world units per pixel).
    bool FigureDrawn(CROMoveSpline& mover)
    {
        BeginFrame();
        mover.Render();
        mRender->End();
        const dvkmath::Vec3f p = mover.GetCurrentPosition();
        return At(int((p.x + 512.0f) / 16.0f), int((384.0f - p.z) / 16.0f)).r > 128;
    }

    // Updates in steps of `dt` until `done` holds (at most 100 steps); false when it never did.
    template <class Done> static bool RunUntil(CROMoveSpline& mover, float dt, Done done)
    {
        for (int i = 0; i < 100; ++i)
        {
            if (done())
                return true;
            mover.Update(dt, nullptr);
        }
        return done();
    }
};

TEST_F(MoveSpline, ModelNamesPathDefaultsAndRefusedValues)
{
    dvkcore::ClearLogReports();
    auto numbered = Mover("Model=\"Bird\" CountKadr=\"2\"", "");
    EXPECT_NE(numbered->GetFrame(0), nullptr);
    EXPECT_NE(numbered->GetFrame(1), nullptr);
    // The point set defaults to the model file with its last letter "P", named like the model.
    EXPECT_EQ(numbered->GetPathFile(), L"Data\\Models\\Fx.DVKP");
    EXPECT_EQ(numbered->GetPathName(), L"Bird");
    EXPECT_EQ(numbered->GetPointCount(), 4);
    std::vector<std::wstring> used;
    numbered->GetUsedModels(used);
    EXPECT_EQ(used, (std::vector<std::wstring>{L"Bird01", L"Bird02"}));

    auto plain = Mover("Model=\"Mouse\" Spline=\"Bird\"", "");
    EXPECT_NE(plain->GetFrame(0), nullptr);

    // Too many frames are clamped to the slots; times of 0 or less keep their defaults, with a warning.
    auto bad = Mover("Model=\"Bird\" CountKadr=\"40\" TimeAnim=\"0\"", "TimeMove=\"-1\"");
    EXPECT_EQ(bad->GetCountKadr(), CROMoveSpline::kMaxFrames);
    EXPECT_EQ(bad->GetTimeAnim(), 1.0f);
    EXPECT_EQ(bad->GetTimeMove(), 0.2f);
    EXPECT_EQ(bad->GetSegmentRate(), 1.0f);
    EXPECT_EQ(fxtest::LogCount(L"Bad TimeAnim"), 1);
    EXPECT_EQ(fxtest::LogCount(L"Bad TimeMove"), 1);
    for (int i = 0; i < 100; ++i)
        bad->Update(0.05f, nullptr);
    EXPECT_GE(bad->GetCurrentFrame(), 0);
    EXPECT_LT(bad->GetCurrentFrame(), CROMoveSpline::kMaxFrames);

    // A missing path, or one of a single point, is no path: the loader answers 1 and nothing travels.
    for (const char* spline : {"Spline=\"Nothing\"", "Spline=\"One\""})
    {
        auto lost = Mover(std::string("Model=\"Mouse\" ") + spline, "", 1);
        EXPECT_EQ(lost->GetPointCount(), 0);
        lost->Restart();
        lost->Update(0.5f, nullptr);
        EXPECT_EQ(lost->GetCurrentPosition(), dvkmath::Vec3f{});
    }
}

TEST_F(MoveSpline, TheRandomStartMomentKeepsTheIndexOffThePathEnds)
{
    int backwards = 0;
    for (unsigned seed = 1; seed <= 60; ++seed)
    {
        crt::srand(seed);
        // The same draws the loader makes: direction, pause length, start moment.
        const int direction = crt::rand() % 2 == 0 ? 1 : -1;
        const float pause = 1.0f + RandomFloat() * 2.0f;
        const float moment = RandomFloat() * (4.0f * 0.5f + pause);
        crt::srand(seed);
        auto mover =
            Mover("Model=\"Bird\" CountKadr=\"2\"", "TimeMove=\"0.5\" TimeStop1=\"1\" TimeStop2=\"3\"");
        ASSERT_EQ(mover->GetDirection(), direction);
        EXPECT_FLOAT_EQ(mover->GetPauseLength(), pause);
        EXPECT_EQ(mover->GetPauseTimer(), moment > pause ? pause : 0.0f);
        const int raw = std::clamp(int((moment - pause) / 0.5f), 0, 3);
        const int index = mover->GetPointIndex();
        if (direction == 1)
            EXPECT_EQ(index, std::min(raw, 2)) << seed;
        else
            EXPECT_EQ(index, std::max(raw, 1)) << seed;
        backwards += direction == -1 ? 1 : 0;
    }
    EXPECT_GT(backwards, 10);
    EXPECT_LT(backwards, 50);
}

TEST_F(MoveSpline, TheFigureIsHiddenDuringPauses)
{
    auto mover = Started("Bird", "Rand=\"0\" TimeMove=\"0.2\" TimeStop1=\"1\" TimeStop2=\"1\"");
    mover->Update(0.25f, nullptr);
    EXPECT_EQ(mover->GetPointIndex(), 1);
    EXPECT_FALSE(mover->IsPaused());
    // Reaching the last point begins a new run behind a pause of one second.
    mover->Update(0.2f, nullptr);
    mover->Update(0.2f, nullptr);
    EXPECT_TRUE(mover->IsPaused());
    EXPECT_EQ(mover->GetPointIndex(), 0);
    mover->Update(0.5f, nullptr);
    mover->Update(0.45f, nullptr);
    EXPECT_TRUE(mover->IsPaused());
    EXPECT_FALSE(FigureDrawn(*mover));
    mover->Update(0.1f, nullptr);
    EXPECT_FALSE(mover->IsPaused());
    EXPECT_TRUE(FigureDrawn(*mover));
}

TEST_F(MoveSpline, ANewSegmentBlendsFromTheOldSpeedOverItsFirstFortyPercent)
{
    struct SCase
    {
        const char* spline;
        float carried; // progress carried into the second segment
        float s;       // the old segment's linear speed on the new one
    };
    // Lengths 100 then 200: half the rate; 200 then 50: four times, capped at twice.
    const SCase cases[] = {{"Grow", 0.125f, 0.5f},
                           {"Grow", 0.25f, 0.5f},
                           {"Grow", 0.5f, 0.5f},
                           {"Shrink", 0.125f, 2.0f},
                           {"Shrink", 0.5f, 2.0f}};
    for (const SCase& c : cases)
    {
        auto mover = Started(c.spline, "Rand=\"0\" TimeMove=\"1\"");
        mover->Update(1.0f + c.carried, nullptr);
        ASSERT_EQ(mover->GetPointIndex(), 1);
        ASSERT_FLOAT_EQ(mover->GetProgress(), c.carried);
        const float dt = 0.0625f;
        mover->Update(dt, nullptr);
        const float h = std::min(1.0f, c.carried / 0.4f);
        EXPECT_FLOAT_EQ(mover->GetProgress(), c.carried + dt * ((1.0f - h) * c.s + h))
            << c.spline << c.carried;
    }
}

TEST_F(MoveSpline, RunStatesStopAndInfinity)
{
    struct SCase
    {
        int infinity, stop, state;
    };
    const SCase cases[] = {{1, 0, 2}, {1, 1, 0}, {1, 2, 2}, {0, 0, 0}, {0, 2, 0}};
    for (const SCase& c : cases)
    {
        auto mover = Started("Bird", "Infinity=\"" + std::to_string(c.infinity) + "\"");
        mover->Stop(c.stop);
        EXPECT_EQ(mover->GetRunState(), c.state) << c.infinity << " " << c.stop;
    }

    // A stopped figure stays where it is and is still drawn.
    auto stopped = Started("Bird", "Rand=\"0\" TimeMove=\"0.5\"");
    stopped->Update(0.25f, nullptr);
    const dvkmath::Vec3f at = stopped->GetCurrentPosition();
    stopped->Stop(1);
    stopped->Update(0.25f, nullptr);
    EXPECT_EQ(stopped->GetCurrentPosition(), at);

    // Run once ends at the next path end; run on begins a new run there.
    auto once = Started("Bird", "Rand=\"0\" TimeMove=\"0.2\" TimeStop1=\"0.5\" TimeStop2=\"0.5\"");
    auto on = Started("Bird", "Rand=\"0\" TimeMove=\"0.2\" TimeStop1=\"0.5\" TimeStop2=\"0.5\"");
    once->PlayOnce();
    EXPECT_TRUE(RunUntil(*once, 0.05f, [&] { return once->GetRunState() == 0; }));
    EXPECT_EQ(once->GetPointIndex(), 3);
    EXPECT_TRUE(RunUntil(*on, 0.05f, [&] { return on->IsPaused(); }));
    EXPECT_EQ(on->GetRunState(), 2);
    EXPECT_EQ(on->GetPointIndex(), 0);
    // Run once during a pause ends it at once.
    on->PlayOnce();
    on->Update(0.1f, nullptr);
    EXPECT_EQ(on->GetRunState(), 0);
}

TEST_F(MoveSpline, RestartMovesAtTheNextUpdate)
{
    auto mover = Started("Bird", "Rand=\"0\" TimeMove=\"0.5\" TimeStop1=\"5\" TimeStop2=\"5\"");
    ASSERT_TRUE(RunUntil(*mover, 0.1f, [&] { return mover->IsPaused(); }));
    mover->PlayOnceFromStart();
    EXPECT_EQ(mover->GetRunState(), 1);
    EXPECT_EQ(mover->GetCurrentPosition(), (dvkmath::Vec3f{-300, 0, 0}));
    EXPECT_FALSE(mover->IsPaused());
    mover->Update(0.25f, nullptr);
    EXPECT_FLOAT_EQ(mover->GetCurrentPosition().x, -250.0f);
    EXPECT_EQ(mover->GetFrame(0)->GetPosition3D(), mover->GetCurrentPosition());
}

TEST_F(MoveSpline, ALoopedPathHasNoPausesAndWraps)
{
    auto mover = Started("Bird", "Loop=\"1\" Rand=\"0\" TimeMove=\"0.25\" TimeStop1=\"2\" TimeStop2=\"3\"");
    EXPECT_EQ(mover->GetTimeStop1(), 0.0f);
    EXPECT_EQ(mover->GetTimeStop2(), 0.0f);
    EXPECT_EQ(mover->GetPauseLength(), 0.0f);
    int seenLast = 0;
    for (int i = 0; i < 20; ++i)
    {
        mover->Update(0.15f, nullptr);
        EXPECT_FALSE(mover->IsPaused());
        EXPECT_GE(mover->GetPointIndex(), 0);
        EXPECT_LE(mover->GetPointIndex(), 3);
        seenLast += mover->GetPointIndex() == 3 ? 1 : 0;
    }
    // The ring's closing segment runs from the last point back to the first.
    EXPECT_GT(seenLast, 0);
    EXPECT_EQ(mover->GetRunState(), 2);
}

TEST_F(MoveSpline, MovingBackwardsFlipsTheUpVectorAndHeightSetsTheScale)
{
    unsigned seed = 1;
    std::unique_ptr<CROMoveSpline> back;
    for (; seed < 100; ++seed)
    {
        crt::srand(seed);
        back = Mover("Model=\"Bird\" CountKadr=\"2\" Spline=\"Hill\"",
                     "UpKoef=\"2\" MinScale=\"1\" MaxScale=\"3\" TimeStop1=\"0\" TimeStop2=\"0\"");
        if (back->GetDirection() == -1)
            break;
    }
    ASSERT_EQ(back->GetDirection(), -1);
    back->Update(0.01f, nullptr);
    dvkgame::CStaticObject3D* frame = back->GetFrame(back->GetCurrentFrame());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetUp3D().y, -2.0f);
    // Height 0 .. 20 maps the scale from MinScale to MaxScale.
    const float b = back->GetCurrentPosition().y / 20.0f;
    EXPECT_FLOAT_EQ(frame->GetScale().x, 1.0f + 2.0f * b);

    auto forward = Started("Hill", "Rand=\"0\" UpKoef=\"2\"");
    forward->Update(0.01f, nullptr);
    EXPECT_EQ(forward->GetFrame(forward->GetCurrentFrame())->GetUp3D().y, 2.0f);
}

} // namespace
