// Glints on a point set and the flickering lamp.
#include "EffectFixture.h"
#include "Objects/Blesk.h"
#include "Objects/Lampa.h"

namespace
{

using fxtest::EffectFixture;

// Checks two timed effects by loading them from XML and stepping them with fixed frame times:
// glints that sit on the points of a set, and a lamp that switches between off and on. Each glint
// runs through its own states, from Wait through Appear and AppearEnd to Shine, while the lamp has
// one state and one alpha. Where a test needs exact times, it gives the minimum and maximum of a
// range the same value, which leaves nothing to chance.
class GlintsLamp : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        mBuilder.AddQuad("Glint", {500, 380, 524, 404}, 2.0f);
        // Four points give four glints, which the start times below rely on.
        mBuilder.AddPoints("PSet", {{-100, 0, 0}, {0, 0, 0}, {100, 0, 0}, {200, 0, 50}});
        WriteModelFile();
    }

    // Loads a glint effect with the given attributes on its four child elements. The elements are
    // written even when they have no attributes, because the loader refuses an element without
    // Point or Center.
    std::unique_ptr<CBlesk> Glints(const std::string& point, const std::string& begin = "",
                                   const std::string& center = "", const std::string& end = "")
    {
        auto glints = std::make_unique<CBlesk>(&mCore);
        EXPECT_EQ(glints->Load(Props("<Properties NameModel=\"Glint\" NamePoint=\"Data\\Models\\Fx.DVKM\" "
                                     "NameModelPoint=\"PSet\"><Point " +
                                     point + "/><Begin " + begin + "/><Center " + center + "/><End " + end +
                                     "/></Properties>"),
                               kModels, 0),
                  0);
        return glints;
    }

    std::unique_ptr<CLampa> Lamp(const std::string& attributes)
    {
        auto lamp = std::make_unique<CLampa>(&mCore);
        EXPECT_EQ(lamp->Load(Props("<Properties NameModel=\"Glint\" " + attributes + "/>"), kModels, 0), 0);
        return lamp;
    }
};

TEST_F(GlintsLamp, GlintsWithoutRandomWaitStartOneAfterAnother)
{
    // A wait of 2 s shared by four glints puts the starts 2 / 4 = 0.5 s apart. The appear time of
    // 10 s keeps the started glints from finishing and waiting again during the test.
    auto glints = Glints("MinDeltaTime=\"2\" MaxDeltaTime=\"2\"", "MinTime=\"10\" MaxTime=\"10\"");
    ASSERT_EQ(glints->GetGlints().size(), 4u);
    const float starts[] = {0.0f, 0.5f, 1.0f, 1.5f};
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(glints->GetGlints()[i].mState, EBleskState::Wait);
        EXPECT_FLOAT_EQ(glints->GetGlints()[i].mDuration, starts[i]) << i;
    }
    // In 0.1 s steps the second glint starts to appear on the fifth step (0.5 s).
    for (int step = 1; step <= 5; ++step)
    {
        glints->Update(0.1f, nullptr);
        EXPECT_EQ(glints->GetGlints()[1].mState == EBleskState::Wait, step < 5) << step;
    }
    EXPECT_NE(glints->GetGlints()[0].mState, EBleskState::Wait);
    EXPECT_EQ(glints->GetGlints()[2].mState, EBleskState::Wait);
}

TEST_F(GlintsLamp, PointRangeRules)
{
    struct SCase
    {
        std::string point;
        float baseScale, minScale, maxScale, minWait, maxWait;
    };
    // A negative base scale falls back to 0.1. A minimum scale below the base is raised to it, so
    // 0.5 becomes 0.8. A maximum below its minimum is raised to the minimum, as with 3 and -1 or 2
    // and -3. A negative longest wait with no minimum given leaves the range 0 to 1.
    const SCase cases[] = {
        {"BaseScale=\"-1\"", 0.1f, 1.0f, 1.0f, 0.0f, 0.0f},
        {"BaseScale=\"0.8\" MinScale=\"0.5\"", 0.8f, 0.8f, 1.0f, 0.0f, 0.0f},
        {"MinScale=\"3\" MaxScale=\"-1\"", 0.1f, 3.0f, 3.0f, 0.0f, 0.0f},
        {"MinDeltaTime=\"2\" MaxDeltaTime=\"-3\"", 0.1f, 1.0f, 1.0f, 2.0f, 2.0f},
        {"MaxDeltaTime=\"-3\"", 0.1f, 1.0f, 1.0f, 0.0f, 1.0f},
    };
    for (const SCase& c : cases)
    {
        auto glints = Glints(c.point);
        EXPECT_FLOAT_EQ(glints->GetBaseScale(), c.baseScale) << c.point;
        EXPECT_FLOAT_EQ(glints->GetScaleRange().mMin, c.minScale) << c.point;
        EXPECT_FLOAT_EQ(glints->GetScaleRange().mMax, c.maxScale) << c.point;
        EXPECT_FLOAT_EQ(glints->GetWait().mMin, c.minWait) << c.point;
        EXPECT_FLOAT_EQ(glints->GetWait().mMax, c.maxWait) << c.point;
    }
}

TEST_F(GlintsLamp, AGlintEnteringAppearEndKeepsItsScaleThroughShine)
{
    auto glints = Glints("MinScale=\"2\" MaxScale=\"2\" MinAlpha=\"1\" MaxAlpha=\"1\"",
                         "Scale=\"1\" MinTime=\"1\" MaxTime=\"1\"", "MinTime=\"5\" MaxTime=\"5\"");
    // A reference into the effect, so the checks below read the state after each update.
    const SBleskGlint& g = glints->GetGlints()[0];
    glints->Update(0.0f, nullptr); // wait 0: appear
    ASSERT_EQ(g.mState, EBleskState::Appear);
    // 0.95 s of a 1 s appearance is already inside the end window. The scale grows from the base
    // 0.1 to 2, so it stands at 0.1 + 0.95 * 1.9 = 1.905.
    glints->Update(0.95f, nullptr);
    ASSERT_EQ(g.mState, EBleskState::AppearEnd);
    const float scale = g.mScale;
    EXPECT_NEAR(scale, 0.1f + 0.95f * 1.9f, 1e-5f);
    // This step passes the full second, yet the scale must stay at 1.905 and not jump to 2.
    glints->Update(0.1f, nullptr);
    EXPECT_EQ(g.mState, EBleskState::Shine);
    EXPECT_FLOAT_EQ(g.mScale, scale);
    EXPECT_FLOAT_EQ(g.mAlpha, 1.0f);
    // A glint that passes the window in one frame goes straight to Shine at the full scale.
    auto fast = Glints("MinScale=\"2\" MaxScale=\"2\"", "Scale=\"1\" MinTime=\"1\" MaxTime=\"1\"",
                       "MinTime=\"5\" MaxTime=\"5\"");
    fast->Update(0.0f, nullptr);
    // The 5 s of Center leave the glint in Shine even though this frame is a second longer than
    // the appearance.
    fast->Update(2.0f, nullptr);
    EXPECT_EQ(fast->GetGlints()[0].mState, EBleskState::Shine);
    EXPECT_FLOAT_EQ(fast->GetGlints()[0].mScale, 2.0f);
}

TEST_F(GlintsLamp, ALongFrameMakesSeveralLampSwitches)
{
    auto lamp = Lamp("TimeVis=\"1\" TimeUnVis=\"1\" MinAlpha=\"0.2\" MaxAlpha=\"0.9\"");
    EXPECT_EQ(lamp->GetState(), ELampaState::Off);
    EXPECT_FLOAT_EQ(lamp->GetCurrentAlpha(), 0.2f);
    // The lamp starts off and switches at 1, 2 and 3 s, to on, off and on again, with half a
    // second left over.
    lamp->Update(3.5f, nullptr);
    EXPECT_EQ(lamp->GetSwitches(), 3);
    EXPECT_EQ(lamp->GetState(), ELampaState::On);
    EXPECT_FLOAT_EQ(lamp->GetCurrentAlpha(), 0.9f);
    EXPECT_FLOAT_EQ(lamp->GetMesh().GetAlphaAll(), 0.9f);
}

TEST_F(GlintsLamp, TheOnRampIsCutToTheOnTimeAndFadesRunThroughTurningOn)
{
    // TempTime 1 already fills the off time of 1 s, so an update of 0 is enough to switch the lamp
    // on.
    auto lamp = Lamp("TimeVis=\"0.5\" TimeUnVis=\"1\" MaxAlpha=\"1\" TimeAddAlpha=\"1\" TempTime=\"1\"");
    lamp->Update(0.0f, nullptr);
    EXPECT_EQ(lamp->GetState(), ELampaState::On);
    EXPECT_FLOAT_EQ(lamp->GetOnRampLength(), 0.5f);
    EXPECT_FLOAT_EQ(lamp->GetCurrentAlpha(), 0.0f); // the ramp starts from the off level
    // Half of the shortened 0.5 s ramp gives half of the full alpha.
    lamp->Update(0.25f, nullptr);
    EXPECT_FLOAT_EQ(lamp->GetCurrentAlpha(), 0.5f);

    // MinTimeVis puts a turning-on fade of 0.2 s before the on state: 0.1 s reaches alpha 0.5 and
    // the next 0.1 s completes it.
    auto fading = Lamp("TimeVis=\"1\" TimeUnVis=\"1\" MaxAlpha=\"1\" MinTimeVis=\"0.2\" TempTime=\"1\"");
    fading->Update(0.1f, nullptr);
    EXPECT_EQ(fading->GetState(), ELampaState::TurningOn);
    EXPECT_NEAR(fading->GetCurrentAlpha(), 0.5f, 1e-5f);
    fading->Update(0.1f, nullptr);
    EXPECT_EQ(fading->GetState(), ELampaState::On);
}

TEST_F(GlintsLamp, NegativeOrZeroLampTimesNeverHang)
{
    // Both 0: the lamp keeps its starting alpha.
    auto still = Lamp("TVisible=\"1\" MaxAlpha=\"0.7\"");
    // With both times 0 a switch uses up no time, so catching up on 10 s by switching would never
    // end.
    still->Update(10.0f, nullptr);
    EXPECT_FLOAT_EQ(still->GetCurrentAlpha(), 0.7f);
    // A negative time counts as 0: the frame ends, and the on state passes at once.
    auto negative = Lamp("TimeVis=\"-1\" TimeUnVis=\"1\" MaxAlpha=\"1\"");
    // Each of the five full off seconds brings two switches, on and at once off again, which makes
    // 10. The last half second is spent off.
    negative->Update(5.5f, nullptr);
    EXPECT_EQ(negative->GetState(), ELampaState::Off);
    EXPECT_EQ(negative->GetSwitches(), 10);
    auto negativeOff = Lamp("TimeVis=\"1\" TimeUnVis=\"-2\" TVisible=\"1\" MaxAlpha=\"1\"");
    // The mirrored case: the off state takes no time, so after two on periods of 1 s the lamp is
    // on again with half a second spent.
    negativeOff->Update(2.5f, nullptr);
    EXPECT_EQ(negativeOff->GetState(), ELampaState::On);
}

} // namespace
