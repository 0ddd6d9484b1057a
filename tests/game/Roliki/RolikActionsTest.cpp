// The timed actions: the easing curves, the standard window and its exceptions, the shared timing
// attributes, the time scale, and the actions' own effects as tables.
#include "RolikFixture.h"
#include "Roliki/RAAlphaMove.h"
#include "Roliki/RAChangeAlpha.h"
#include "Roliki/RATalk.h"
#include "Roliki/RATime.h"

#include <plat/wstr.h>

#include <cmath>

namespace roliktest
{
namespace
{

TEST(RolikEasing, CurvesAndCodes)
{
    EXPECT_FLOAT_EQ(EaseRamp(0.25f, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(EaseRamp(0.75f, 0.5f), 0.875f);
    EXPECT_FLOAT_EQ(EaseCurve(0.5f, 0.5f), 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(EaseCurve(1.0f, 0.3f), 1.0f);
    // A ramp with p 0.25: the middle part is a straight line through (0.5, 0.5).
    EXPECT_FLOAT_EQ(EaseRamp(0.5f, 0.25f), 0.5f);
    struct SCase
    {
        int code;
        float u, expected;
    };
    for (const SCase& c : {SCase{2, 0.25f, 0.125f}, SCase{1, 0.5f, 2.0f / 3.0f}, SCase{-1, 0.5f, 1.0f / 3.0f},
                           SCase{3, 0.3f, 0.3f}, SCase{0, 0.7f, 0.7f}})
        EXPECT_FLOAT_EQ(EaseByCode(c.code, c.u, 0.5f), c.expected) << c.code;
}

class RolikActionsTest : public RolikFixture
{
  protected:
    TRolikModelMap mMap;
};

TEST_F(RolikActionsTest, StandardWindowReachesTheEndStateInTheCrossingFrame)
{
    CProbe* model = Probe(mMap, L"m");
    auto fade = Action(L"ChangeAlpha", "<Action Model='m' From='0' To='1' Start='1' Length='2'/>", mMap);
    ASSERT_TRUE(fade);
    fade->Reset();
    struct SStep
    {
        float dt;
        float alpha; // after the step
    };
    // 0.5 (before the window), 1.5 (p 0.25: 0.0625), 2.0 (p 0.5: 0.25), 3.4 (past the end by less than a
    // step of 1.4: p capped at 1), 4.8 (outside: unchanged).
    for (const SStep& s : {SStep{0.5f, 0.0f}, SStep{1.0f, 0.0625f}, SStep{0.5f, 0.25f}, SStep{1.4f, 1.0f}})
    {
        fade->Update(s.dt, nullptr);
        EXPECT_FLOAT_EQ(model->GetAlpha(), s.alpha) << fade->mElapsed;
    }
    model->SetAlpha(0.3f);
    fade->Update(1.4f, nullptr);
    EXPECT_FLOAT_EQ(model->GetAlpha(), 0.3f);
}

TEST_F(RolikActionsTest, FramesAttributesWinOverSeconds)
{
    Probe(mMap, L"m");
    auto a =
        Action(L"ChangeAlpha", "<Action Model='m' Start='3' kStart='15' Length='1' kLength='60'/>", mMap);
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->mStart, 0.5f);
    EXPECT_FLOAT_EQ(a->mLength, 2.0f);
    auto b = Action(L"Scale", "<Action Model='m' FromT='1' ToT='4'/>", mMap);
    ASSERT_TRUE(b);
    EXPECT_FLOAT_EQ(b->mStart, 1.0f);
    EXPECT_FLOAT_EQ(b->mLength, 3.0f);
}

TEST_F(RolikActionsTest, MissingTargetsDropTheActionWithItsMessage)
{
    struct SCase
    {
        const wchar_t* type;
        const char* element;
        const wchar_t* message;
    };
    for (const SCase& c :
         {SCase{L"2PointMove", "<Action Model='x'/>", L"2point move anim can't find model x"},
          SCase{L"Scale", "<Action Model='x'/>", L"transform anim can't find model x"},
          SCase{L"Visible", "<Action/>", L"RAVisible can't find model "},
          SCase{L"SwitchPart", "<Action/>", L"no Model Tag"},
          SCase{L"PlayAnim", "<Action Model='x'/>", L"play anim can't find "},
          SCase{L"AnimTransform", "<Action/>", L"AnimTransform misses Model tag!"},
          SCase{L"Spline", "<Action Model='x'/>", L"transform anim can't find model x"}})
    {
        dvkcore::ClearLogReports();
        EXPECT_FALSE(Action(c.type, c.element, mMap));
        EXPECT_EQ(LogCount(c.message), 1) << plat::WideToUtf8(c.type);
    }
    // Actions whose model is optional or none load without one.
    for (const wchar_t* type : {L"PlayAnim", L"StopAnim", L"Talk", L"Time", L"FlySpline"})
        EXPECT_TRUE(Action(type, "<Action/>", mMap)) << plat::WideToUtf8(type);
}

TEST_F(RolikActionsTest, ActionsOfAnotherKindOfTargetLoadWithoutIt)
{
    CProbe* probe = Probe(mMap, L"m");
    for (const wchar_t* type : {L"PlayAnim", L"StopAnim", L"SwitchPart", L"MoveTexture", L"ChangeRotation"})
    {
        dvkcore::ClearLogReports();
        auto action = Action(type, "<Action Model='m' Start='0'/>", mMap);
        ASSERT_TRUE(action) << plat::WideToUtf8(type);
        action->Reset();
        action->Update(0.1f, nullptr);
        EXPECT_EQ(action->Render(), 0);
        EXPECT_EQ(dvkcore::GetLogReports().size(), 1u) << plat::WideToUtf8(type); // the warning
        EXPECT_EQ(action->GetTarget(), nullptr);
    }
    EXPECT_TRUE(probe->mDraws.empty());
}

TEST_F(RolikActionsTest, OneShotActionsFireOnceInTheStepThatReachesTheirStart)
{
    CProbe* model = Probe(mMap, L"m");
    auto show = Action(L"Visible", "<Action Model='m' Visible='0' Start='1'/>", mMap);
    ASSERT_TRUE(show);
    show->Reset();
    for (int i = 0; i < 8; ++i) // to 1.0 in steps of 1/8 s: the start is not yet passed
    {
        show->Update(0.125f, nullptr);
        EXPECT_EQ(model->GetVisible(), 1) << i;
    }
    show->Update(0.125f, nullptr); // the step from 1.0 fires
    EXPECT_EQ(model->GetVisible(), 0);
    model->SetVisible(1);
    show->Update(0.125f, nullptr);
    EXPECT_EQ(model->GetVisible(), 1);
    show->Reset();               // visible again, fires anew
    show->Update(5.0f, nullptr); // a step that jumps over the start still fires
    EXPECT_EQ(model->GetVisible(), 0);
}

TEST_F(RolikActionsTest, AlphaMoveCrossFadesTwoNeighbouringSteps)
{
    CProbe* model = Probe(mMap, L"m");
    auto move = Action(L"AlphaMove", "<Action Model='m' ToX='100' Steps='3' Start='0' Length='1'/>", mMap);
    ASSERT_TRUE(move);
    move->Reset();
    move->Update(0.75f, nullptr);
    ASSERT_EQ(move->Render(), 0);
    ASSERT_EQ(model->mDraws.size(), 2u);
    EXPECT_FLOAT_EQ(model->mDraws[0].position.x, 50.0f); // step 1 of 2
    EXPECT_FLOAT_EQ(model->mDraws[0].alpha, 0.75f);
    EXPECT_FLOAT_EQ(model->mDraws[1].position.x, 100.0f);
    EXPECT_FLOAT_EQ(model->mDraws[1].alpha, 0.5f);
    EXPECT_FLOAT_EQ(model->GetAlpha(), 1.0f);
    // Before the window and over 0.1 s after it the model is drawn unchanged, once.
    model->mDraws.clear();
    move->Update(0.5f, nullptr);
    move->Render();
    EXPECT_EQ(model->mDraws.size(), 1u);
}

// Bad numbers in a shot file's action: a non-finite time is refused with a warning naming the file and the
// attribute, and no step count or time makes the stepped move's step index leave an int.
TEST_F(RolikActionsTest, BadStepsAndTimesKeepTheSteppedMoveInsideItsSteps)
{
    struct SCase
    {
        const char* attributes;
        const wchar_t* warning; // null: none expected
    };
    const SCase cases[] = {
        {"Steps='3' Length='1'", nullptr},
        {"Steps='2147483647' Length='1'", L"Bad Steps = 2.14748e+09 in move-shot.xml, used 1000"},
        {"Steps='-2147483648' Length='1'", nullptr}, // fewer than two: one step
        {"Steps='3e9' Length='1'", nullptr},
        {"Steps='3' Length='nan'", L"Bad Length = nan in move-shot.xml, used 0"},
        {"Steps='3' Length='inf'", L"Bad Length = inf in move-shot.xml, used 3.40282e+38"},
        {"Steps='3' Length='-inf'", L"Bad Length = -inf in move-shot.xml"},
        {"Steps='3' Length='1e38'", nullptr},
        {"Steps='3' Start='nan' Length='1'", L"Bad Start = nan in move-shot.xml"},
        {"Steps='3' Start='-inf' Length='1'", L"Bad Start = -inf in move-shot.xml"},
        {"Steps='3' kStart='-3e38' Length='1'", nullptr},
        {"Steps='3' kLength='nan'", L"Bad kLength = nan in move-shot.xml"},
        {"Steps='3' kLength='inf'", L"Bad kLength = inf in move-shot.xml"},
        {"Steps='3' FromT='nan' ToT='inf'", L"Bad FromT = nan in move-shot.xml"},
    };
    for (const SCase& c : cases)
    {
        dvkcore::ClearLogReports();
        TRolikModelMap map;
        CProbe* model = Probe(map, L"m");
        TiXmlDocument doc("move-shot.xml");
        doc.Parse((std::string("<Action Model='m' ToX='100' ") + c.attributes + "/>").c_str());
        std::unique_ptr<RolikActions> move = CreateRolikAction(L"AlphaMove", nullptr, &map);
        ASSERT_TRUE(move && move->Load(doc.RootElement(), 3) >= 0) << c.attributes;
        if (c.warning)
            EXPECT_EQ(LogCount(c.warning), 1) << c.attributes;
        else
            EXPECT_EQ(LogCount(L"Bad "), 0) << c.attributes;
        EXPECT_TRUE(std::isfinite(move->mStart) && std::isfinite(move->mLength)) << c.attributes;
        move->Reset();
        for (const float dt : {0.25f, 0.5f, 1e30f})
        {
            move->Update(dt, nullptr);
            move->Render();
        }
        // Every step drawn lies on the way from 0 to 100.
        for (const auto& draw : model->mDraws)
            EXPECT_TRUE(draw.position.x >= 0.0f && draw.position.x <= 100.0f) << c.attributes;
    }
}

TEST_F(RolikActionsTest, AlphaSinFollowsTheShotClockAndTalkNeverRepeatsAMouth)
{
    CProbe* model = Probe(mMap, L"m");
    auto pulse = Action(L"AlphaSin", "<Action Model='m' Start='2'/>", mMap);
    ASSERT_TRUE(pulse);
    pulse->Reset();
    pulse->Update(1.0f, nullptr);
    EXPECT_FLOAT_EQ(model->GetAlpha(), 0.5f); // the reset value, before the start
    pulse->Update(1.25f, nullptr);
    EXPECT_NEAR(model->GetAlpha(), 1.0f, 1e-4f); // sin at 2.25 s of the shot clock

    CProbe* idle = Probe(mMap, L"idle");
    std::vector<CProbe*> mouths = {Probe(mMap, L"a"), Probe(mMap, L"b")};
    auto talk = Action(L"Talk",
                       "<Action Start='0' Length='5' Change='0.1'><ModelInit Name='idle'/><Model Name='a'/>"
                       "<Model Name='b'/><Model Name='gone'/></Action>",
                       mMap);
    ASSERT_TRUE(talk);
    auto* t = static_cast<CRATalk*>(talk.get());
    EXPECT_EQ(t->mCount, 3);
    EXPECT_EQ(t->mMouths[2], nullptr);
    talk->Reset();
    talk->Update(0.05f, nullptr); // enters the window after this step
    dvkgame::CBaseGeometryObject* last = nullptr;
    for (int i = 0; i < 40; ++i)
    {
        talk->Update(0.1f, nullptr);
        if (t->mShown != nullptr && t->mShown != idle)
        {
            EXPECT_NE(t->mShown, last);
        }
        last = t->mShown;
    }
    (void)mouths;
}

TEST_F(RolikActionsTest, TimeActionsScaleOnlyWhatComesAfterThem)
{
    Write("shot.xml", "<Cadr Time='5'><RenderObject/><Actions>"
                      "<Action Type='ChangeAlpha' Model='before' From='0' To='1' Start='0' Length='2'/>"
                      "<Action Type='Time' From='0.5' To='0.5' Start='0' Length='10'/>"
                      "<Action Type='ChangeAlpha' Model='after' From='0' To='1' Start='0' Length='2'/>"
                      "</Actions></Cadr>");
    RolikActionsManager manager(nullptr);
    CProbe* before = Probe(manager.mModels, L"before");
    CProbe* after = Probe(manager.mModels, L"after");
    ASSERT_EQ(manager.LoadCadrXml(L"shot.xml", 3), 0);
    ASSERT_EQ(manager.GetActions().size(), 3u);
    manager.Reset();
    manager.Update(1.0f, nullptr);
    EXPECT_FLOAT_EQ(before->GetAlpha(), 0.25f);  // p 0.5 at full speed
    EXPECT_FLOAT_EQ(after->GetAlpha(), 0.0625f); // p 0.25 at half speed
    EXPECT_FLOAT_EQ(manager.mClock, 1.0f);       // the clock is never scaled
    EXPECT_FLOAT_EQ(manager.GetTimeScale(), 0.5f);
}

TEST_F(RolikActionsTest, TimeFactorFollowsItsQuadraticAndEndsWithItsWindow)
{
    auto time = Action(L"Time", "<Action From='1' To='0.2' Start='0' Length='2'/>", mMap);
    ASSERT_TRUE(time);
    EXPECT_TRUE(time->mTimeAction);
    time->Update(1.0f, nullptr);
    EXPECT_TRUE(time->mActive);
    EXPECT_FLOAT_EQ(time->mValue, 0.8f);
    time->Update(1.0f, nullptr);
    EXPECT_FLOAT_EQ(time->mValue, 0.2f);
    time->Update(1.0f, nullptr); // 3.0 still lies within Start + Length + dt
    EXPECT_TRUE(time->mActive);
    time->Update(1.0f, nullptr);
    EXPECT_FALSE(time->mActive);
}

TEST_F(RolikActionsTest, SplineTracksRunOnFramesOrOnTheirLength)
{
    CProbe* model = Probe(mMap, L"m");
    auto spline = Action(
        L"Spline",
        "<Action Model='m' Start='0' Length='2'><X><s t='0' x='0'/><s t='30' x='30'/><s t='60' x='60'/></X>"
        "<A><s t='0' x='0.5'/></A><Z><s x='1'/></Z></Action>",
        mMap);
    ASSERT_TRUE(spline);
    EXPECT_EQ(LogCount(L"RASpline misses attribute t in Z tag"), 1);
    spline->Reset();
    spline->Update(1.0f, nullptr); // half the Length: half the last key time
    EXPECT_NEAR(model->GetPosition3D().x, 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(model->GetAlpha(), 0.0f); // a track of one key gives 0
    spline->Update(5.0f, nullptr);
    EXPECT_NEAR(model->GetPosition3D().x, 60.0f, 1e-3f); // held at the last key time
    // Without a Length the track time is (clock - Start) / CPS.
    auto frames = Action(
        L"Spline", "<Action Model='m' CPS='10'><X><s t='0' x='0'/><s t='1' x='100'/></X></Action>", mMap);
    ASSERT_TRUE(frames);
    frames->Update(5.0f, nullptr);
    EXPECT_NEAR(model->GetPosition3D().x, 50.0f, 1e-3f);
}

} // namespace
} // namespace roliktest
