// The task popup: the slide in, five seconds shown and the slide out on fixed steps, the frame it
// begins to leave, announcements that replace or cut short one another, and the close mark.
#include "Interface/ZadanieMenu.h"

#include "MenuFrameFixture.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/GUIControls.h>

#include <dvkfixture/ModelFileBuilder.h>

#include <cmath>
#include <memory>

namespace
{

// The close button has the same rectangle as the pick box diary_tip_close_T written by
// WriteModels.
const char* kPopupForm = R"(<Form Name="ZadanieMenu">
  <Label Name="L_Text" Rect="340 570 660 610"/>
  <Button Name="B_Close" Rect="680 570 704 594"/>
</Form>)";

// The slide's phase at the hidden end, where the depth is -200 * sin(pi / 2) = -200. Phase 0 is
// the fully shown end.
constexpr float kHalfPi = 1.5707964f;

// The depth expected at a phase, worked out apart from the popup so that the tests can compare the
// two.
float Slide(float phase)
{
    return -200.0f * std::sin(phase);
}

// Runs one popup on time steps chosen by the test. The models are written before the popup is
// made, because it looks them up while it is being set up.
class ZadanieMenuTest : public menutest::MenuTest
{
  protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        StartRender();
        cwd = std::make_unique<dvktest::ScopedCwd>(tmp.Path());
        WriteModels(withCheck);
        popup = Make();
    }
    void TearDown() override
    {
        // The popup was built on the base fixture's systems, so it has to go before they are taken
        // down.
        popup.reset();
        MenuTest::TearDown();
    }

    void WriteModels(bool check)
    {
        dvkfixture::CModelFileBuilder models;
        models.AddQuad("diary_tip_back", {312, 560, 712, 620})
            .AddQuad("diary_tip_new", {312, 560, 712, 620})
            .AddQuad("diary_tip_vipoln", {312, 560, 712, 620});
        if (check)
            models.AddQuad("diary_tip_check", {316, 570, 336, 590});
        ASSERT_TRUE(models.Write(tmp.Path() / "game_panel.DVKM"));
        dvkfixture::CModelFileBuilder picks;
        picks.AddPickRect("diary_tip_close_T", {680, 570, 704, 594});
        ASSERT_TRUE(picks.Write(tmp.Path() / "game_panel.DVKT"));
    }
    std::unique_ptr<CZadanieMenu> Make()
    {
        auto made = std::make_unique<CZadanieMenu>(systems, nullptr);
        const auto path = tmp.Write("ZadanieMenu.xml", kPopupForm);
        // EXPECT is used because a gtest ASSERT returns without a value and wouldn't compile in a
        // function that returns a pointer.
        EXPECT_GE(made->Load(path.wstring().c_str(), 3), 0);
        return made;
    }
    int Step(float dt)
    {
        // The frame comes first so that the popup's update sees the mouse input fed since the last
        // step. The result is the popup's own: 1 in the frame it begins to leave, otherwise 0.
        Frame();
        return popup->Update(dt, nullptr);
    }
    std::wstring Shown()
    {
        auto* label = dynamic_cast<dvkgame::CGUILabel*>(popup->GetChild(L"L_Text"));
        // The marker keeps a missing label apart from one whose text is empty.
        return label ? label->GetText() : L"<none>";
    }
    // Steps until the popup is fully shown (bounded).
    void Arrive(float dt = 0.25f)
    {
        for (int i = 0; i < 100 && popup->GetState() != CZadanieMenu::kShown; ++i)
            Step(dt);
    }

    std::unique_ptr<dvktest::ScopedCwd> cwd;
    std::unique_ptr<CZadanieMenu> popup;
    bool withCheck = true;
};

// The model file without the check mark.
class ZadanieMenuWithoutCheckTest : public ZadanieMenuTest
{
  protected:
    // gtest constructs the fixture before it calls SetUp, so the flag is in place when the models
    // are written.
    ZadanieMenuWithoutCheckTest() { withCheck = false; }
};

TEST_F(ZadanieMenuTest, SlidesInStaysFiveSecondsAndSlidesOut)
{
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kHidden);
    EXPECT_FLOAT_EQ(popup->GetDepth(), -200.0f);
    popup->SetTip(L"Find the vase", 1);
    // This step takes up the tip and starts the slide, but doesn't move the phase yet.
    EXPECT_EQ(Step(0.25f), 0);
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kArriving);
    EXPECT_EQ(Shown(), L"Find the vase");
    EXPECT_EQ(popup->GetShownKind(), 1);

    // pi / 4 s at -200 sin(phase), the phase falling twice as fast as time.
    for (float phase = kHalfPi - 0.5f; phase > 0.0f; phase -= 0.5f)
    {
        EXPECT_EQ(Step(0.25f), 0);
        EXPECT_NEAR(popup->GetDepth(), Slide(phase), 1e-3f);
    }
    // The loop saw phases of about 1.07, 0.57 and 0.07. Another 0.5 would pass 0, so the phase
    // stops there and the depth is exactly 0.
    EXPECT_EQ(Step(0.25f), 0);
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kShown);
    EXPECT_FLOAT_EQ(popup->GetDepth(), 0.0f);
    EXPECT_FLOAT_EQ(popup->GetPosition2D().y, 384.0f); // the form itself is in its place

    // Five seconds shown: 1 exactly in the frame the leaving starts.
    for (int i = 1; i < 20; ++i)
        ASSERT_EQ(Step(0.25f), 0) << i;
    // The twentieth step makes 20 * 0.25 = 5 seconds; the step of arrival isn't counted.
    EXPECT_EQ(Step(0.25f), 1);
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kLeaving);
    EXPECT_FLOAT_EQ(popup->GetDepth(), 0.0f);

    EXPECT_EQ(Step(0.25f), 0);
    EXPECT_NEAR(popup->GetDepth(), Slide(0.5f), 1e-3f);
    // The form's y grows downwards, so a depth of about -95.9 puts it at about 479.9.
    EXPECT_NEAR(popup->GetPosition2D().y, 384.0f - Slide(0.5f), 1e-3f);
    // The phase goes on through 1.0 and 1.5, and the third step passes pi / 2, where the popup is
    // hidden.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Step(0.25f), 0);
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kHidden);
    EXPECT_FLOAT_EQ(popup->GetDepth(), -200.0f);
}

TEST_F(ZadanieMenuTest, ATipDuringTheSlideInMakesItLeaveFromItsHeight)
{
    popup->SetTip(L"first", 0);
    Step(0.2f);
    Step(0.2f);
    Step(0.2f); // phase pi/2 - 0.8
    const float height = popup->GetDepth();
    EXPECT_NEAR(height, Slide(kHalfPi - 0.8f), 1e-3f);
    popup->SetTip(L"second", 1);
    // The step that notices the new tip turns the slide round without moving it, so the height is
    // the same as before.
    EXPECT_EQ(Step(0.2f), 1);
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kLeaving);
    EXPECT_FLOAT_EQ(popup->GetDepth(), height);
    Step(0.3f);
    EXPECT_NEAR(popup->GetDepth(), Slide(kHalfPi - 0.2f), 1e-3f); // going down from there
    Step(0.3f);
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kHidden);
    // Hiding and taking up the waiting tip are separate steps, so the second text starts one step
    // later.
    Step(0.3f);
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kArriving);
    EXPECT_EQ(Shown(), L"second");
    EXPECT_EQ(popup->GetShownKind(), 1);
}

TEST_F(ZadanieMenuTest, ANewTipReplacesAPendingOneAndHidesTheShownAtOnce)
{
    popup->SetTip(L"first", 0);
    Arrive();
    popup->SetTip(L"second", 0);
    // One tip can wait at a time, so this one overwrites "second".
    popup->SetTip(L"third", 1);
    EXPECT_EQ(Step(0.01f), 1);
    Step(0.01f); // the phase was set to the hidden end: hidden in one step
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kHidden);
    Step(0.01f);
    EXPECT_EQ(Shown(), L"third");
    Arrive();
    for (int i = 0; i < 100 && popup->GetState() != CZadanieMenu::kHidden; ++i)
        Step(0.25f);
    // One more step would start a tip that was still waiting.
    Step(0.25f);
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kHidden); // "second" never shows
}

TEST_F(ZadanieMenuTest, AnEmptyTextAnnouncesNothing)
{
    popup->SetTip(L"", 1);
    // A text that isn't empty would have brought the popup to kArriving in this step.
    EXPECT_EQ(Step(0.25f), 0);
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kHidden);
}

TEST_F(ZadanieMenuTest, TheCloseMarkWorksOnlyWhileFullyShown)
{
    popup->SetTip(L"first", 0);
    Step(0.25f);
    Step(0.25f);
    // The mark's centre is at (692, 582) at rest. After two steps the depth is about -175.5, which
    // puts it near y = 757, so the click does hit the mark and is ignored because of the state.
    Click(692, int(582.0f - popup->GetDepth())); // where the mark is on its way in
    EXPECT_EQ(Step(0.01f), 0);
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kArriving);

    Arrive();
    feed.Move(692, 582);
    Frame();
    EXPECT_TRUE(popup->IsCursorOver(nullptr));
    Click(692, 582);
    EXPECT_EQ(Step(0.01f), 1);
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kLeaving);
    // The popup leaves from the shown end, so a click on the mark gives a full slide out and not a
    // jump.
    EXPECT_FLOAT_EQ(popup->GetPhase(), 0.0f);
    feed.Move(600, 300);
    Frame();
    EXPECT_FALSE(popup->IsCursorOver(nullptr));
}

TEST_F(ZadanieMenuTest, ClearStateHidesAtOnceAndKeepsThePendingTip)
{
    popup->SetTip(L"first", 1);
    Arrive();
    popup->SetTip(L"second", 0);
    popup->ClearState();
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kHidden);
    EXPECT_FLOAT_EQ(popup->GetDepth(), -200.0f);
    // The tip that was shown is forgotten along with its kind, while the waiting one starts with
    // the next step.
    EXPECT_EQ(popup->GetShownKind(), 0);
    Step(0.01f);
    EXPECT_EQ(Shown(), L"second");
}

TEST_F(ZadanieMenuWithoutCheckTest, AMissingModelIsLoggedAndThePopupRunsWithoutIt)
{
    bool logged = false;
    // Text and line must agree within one report, so two different reports can't satisfy the check
    // between them.
    for (const dvkcore::SLogReport& report : dvkcore::GetLogReports())
        logged |= report.message == L"Load model diary_tip_check" && report.line == 47;
    EXPECT_TRUE(logged);
    popup->SetTip(L"done", 1);
    Arrive();
    // No pixels are compared; what counts is that drawing gets through without the model and the
    // popup stays shown.
    popup->Render();
    EXPECT_EQ(popup->GetState(), CZadanieMenu::kShown);
}

} // namespace
