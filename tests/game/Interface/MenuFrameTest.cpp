// The menu dialog frame: the eased opening and closing with their start and end points, the request
// handed over when a closing ends, input ignored while animating, and Escape as the cancel command.
#include "Interface/MenuForm.h"
#include "MenuFrameFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

// Tests the CMenuForm base through a small dialog with a Yes button and a cancel command, both of
// which end in CloseRequesting(). That call stores the wanted screen in gStateAfterClose and
// starts the closing; the value reaches gNextGameState only when the closing is over. The
// animation state tells the phase: 1 and 2 are the openings, -1 and -2 the closings, the larger
// ones over the game, and 0 is rest. The tests either step the animation alone with
// UpdateOpenClose or run whole frames when input matters.
constexpr float kPi = 3.1415927f;

const char* kDialogForm = R"(<Form Name="Dialog">
  <Button Name="BYes" Rect="100 100 200 140" Command="DlgYes"/>
</Form>)";

class CTestDialog;
// The script commands are static functions without an object, so they find the dialog here. It
// holds one dialog at a time: the last one built.
CTestDialog* gTestDialog = nullptr;

// A dialog as the menus build them: its commands reach it through its global pointer.
class CTestDialog : public CMenuForm
{
  public:
    // Registers the commands before any form is loaded, under the names used by the form's button
    // and by SetCancel.
    explicit CTestDialog(const dvkgame::SGuiSystems& systems) : CMenuForm(systems, nullptr)
    {
        systems.script->AddCommand(L"DlgYes", &Yes);
        systems.script->AddCommand(L"DlgNo", &No);
        gTestDialog = this;
    }
    ~CTestDialog() override { gTestDialog = nullptr; }

    void Open(bool overGame = false) { StartOpen(overGame ? 2 : 1); }
    void SetMotions(const SMotion& normal, const SMotion& overGame)
    {
        SetMotion(normal);
        SetMotionOverGame(overGame);
    }
    void SetCancel(EEscape when) { SetCancelCommand(L"DlgNo", when); }
    // Lets a test enter a state directly, including values that no normal call sets.
    void SetAnimState(int state) { mAnimState = state; }
    void Show() { ShowAtRest(); }

    // The null check covers a command run after the dialog is gone. The 9 here and the 5 for No
    // differ only so that a test can tell which answer made the request.
    static void Yes(int)
    {
        if (gTestDialog)
            gTestDialog->Answer("Yes", 9);
    }
    static void No(int)
    {
        if (gTestDialog)
            gTestDialog->Answer("No", 5);
    }

    std::vector<std::string> answers;
    std::vector<float> shown;
    int closedCalls = 0;
    // Starts at a number no test expects, so an OnClosed() that was never called cannot look like
    // a handed-over request.
    int nextStateWhenClosed = -100;

  protected:
    // Keeps the factor of each step; the last entry must be exactly 1 after an opening and 0 after
    // a closing.
    void OnOpenCloseStep(float s) override { shown.push_back(s); }
    // Copies gNextGameState at the moment of the call, which shows that the request is already in
    // place when the hook runs.
    void OnClosed() override
    {
        ++closedCalls;
        nextStateWhenClosed = gNextGameState;
    }

  private:
    void Answer(const char* name, int state)
    {
        answers.emplace_back(name);
        CloseRequesting(state);
    }
};

class MenuFrameTest : public menutest::MenuTest
{
  protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        dialog = std::make_unique<CTestDialog>(systems);
        const auto path = tmp.Write("Interface/Dialog.xml", kDialogForm);
        ASSERT_GE(dialog->Load(path.wstring().c_str(), 3), 0);
    }

    // Updates until the animation is idle (bounded); the number of updates.
    int RunAnimation(float dt)
    {
        int steps = 0;
        // The limit turns an animation that never ends into a failed expectation instead of a
        // hanging test.
        while (dialog->GetAnimState() != 0 && steps < 1000)
        {
            Frame();
            dialog->Update(dt, nullptr);
            ++steps;
        }
        return steps;
    }

    void ExpectPlaced(float x, float y, float scale, float alpha)
    {
        const dvkmath::Vec3f p = dialog->GetPosition2D();
        EXPECT_NEAR(p.x, x, 1e-3f);
        EXPECT_NEAR(p.y, y, 1e-3f);
        EXPECT_NEAR(dialog->GetScaleX(), scale, 1e-5f);
        EXPECT_NEAR(dialog->GetScaleY(), scale, 1e-5f);
        EXPECT_NEAR(dialog->GetAlpha(), alpha, 1e-5f);
    }

    std::unique_ptr<CTestDialog> dialog;
};

// The reference point is (516, 388) while the dialog rests at (516, 380), so an open form is drawn
// 8 units above its written rectangles.
TEST_F(MenuFrameTest, LoadingSetsTheReferencePointAndAnIdleAnimation)
{
    const dvkmath::Vec3f pivot = dialog->GetOpornPoint2D();
    EXPECT_FLOAT_EQ(pivot.x, 516.0f);
    EXPECT_FLOAT_EQ(pivot.y, 388.0f);
    EXPECT_EQ(dialog->GetAnimState(), 0);
}

// Opening runs at 5 radians a second, so half of its phase is pi/10 seconds. The factor is then
// 0.5: x is 576, y is 400, the scale (0.2 + 1) / 2 = 0.6 and alpha 0.5.
TEST_F(MenuFrameTest, OpeningEasesFromItsStartPointToTheRestPointInPiOverFiveSeconds)
{
    dialog->Open();
    EXPECT_EQ(dialog->GetAnimState(), 1);
    Frame();
    EXPECT_EQ(dialog->Update(0.0f, nullptr), 0);
    ExpectPlaced(636.0f, 420.0f, 0.2f, 0.0f); // dt 0: still at the start

    // Half the phase: the eased factor is one half.
    dialog->UpdateOpenClose(kPi / 10.0f);
    ExpectPlaced((636.0f + 516.0f) / 2, (420.0f + 380.0f) / 2, 0.6f, 0.5f);

    const int steps = RunAnimation(0.01f);
    // The remaining pi/10 = 0.314 seconds take 31.4 steps of 0.01, so 32 whole ones.
    EXPECT_EQ(steps, static_cast<int>(std::ceil((kPi / 5.0f - kPi / 10.0f) / 0.01f)));
    ExpectPlaced(516.0f, 380.0f, 1.0f, 1.0f);
    EXPECT_EQ(dialog->GetRender2D(), 1);
    ASSERT_FALSE(dialog->shown.empty());
    EXPECT_FLOAT_EQ(dialog->shown.back(), 1.0f);
}

TEST_F(MenuFrameTest, AClosingThatOvershootsEndsAtItsEndPointAndHandsOverTheRequestInThatStep)
{
    dialog->Show();
    gStateAfterClose = 4;
    gNextGameState = 0;
    dialog->StartClose();
    EXPECT_EQ(dialog->GetAnimState(), -1);

    // The overshoot must not carry the dialog beyond its end point or swing the easing back.
    dialog->UpdateOpenClose(1.0f); // 7 rad: far past pi
    EXPECT_EQ(dialog->GetAnimState(), 0);
    ExpectPlaced(150.0f, 320.0f, 0.2f, 0.0f);
    EXPECT_EQ(gNextGameState, 4);
    EXPECT_EQ(dialog->closedCalls, 1);
    EXPECT_EQ(dialog->nextStateWhenClosed, 4);
    EXPECT_FLOAT_EQ(dialog->shown.back(), 0.0f);
}

TEST_F(MenuFrameTest, TheRequestWaitsForTheEndOfTheClosing)
{
    dialog->Show();
    gStateAfterClose = 13;
    dialog->StartClose();
    // Closing runs at 7 radians a second, so this is half of pi/7. The dialog is at (333, 350),
    // and the request must still be held back.
    dialog->UpdateOpenClose(kPi / 14.0f); // half way
    EXPECT_EQ(gNextGameState, 0);
    ExpectPlaced((516.0f + 150.0f) / 2, (380.0f + 320.0f) / 2, 0.6f, 0.5f);
    const int steps = RunAnimation(0.01f);
    EXPECT_NEAR(steps, (kPi / 7.0f - kPi / 14.0f) / 0.01f, 1.0f);
    EXPECT_EQ(gNextGameState, 13);
}

// Gives the two motions different values, so that a mix-up would show in the start point.
TEST_F(MenuFrameTest, TheDialogOverTheGameTakesItsOwnMotion)
{
    dialog->SetMotions(CMenuForm::kMotionSide, CMenuForm::kMotionTop);
    dialog->Open(true);
    EXPECT_EQ(dialog->GetAnimState(), 2);
    dialog->UpdateOpenClose(0.0f);
    ExpectPlaced(516.0f, -200.0f, 0.2f, 0.0f);
    RunAnimation(0.02f);

    dialog->StartClose();
    // Selects the closing over the game by hand, to check its end point apart from how
    // StartClose() picks a state.
    dialog->SetAnimState(-2);
    dialog->UpdateOpenClose(10.0f);
    ExpectPlaced(0.0f, 380.0f, 0.5f, 0.0f);
    EXPECT_EQ(dialog->closedCalls, 1);
}

// Falls back to rest without counting as a closing, so the hook is not called.
TEST_F(MenuFrameTest, AnUnknownAnimationStateIsResetToIdle)
{
    dialog->SetAnimState(7);
    dialog->UpdateOpenClose(0.1f);
    EXPECT_EQ(dialog->GetAnimState(), 0);
    EXPECT_EQ(dialog->closedCalls, 0);
}

// Tries both inputs in the opening and again in the closing. The point lies on the button, so only
// the animation can keep the answer away.
TEST_F(MenuFrameTest, ClicksAndEscapeDuringTheAnimationsHaveNoEffect)
{
    dialog->SetCancel(CMenuForm::EEscape::AfterUpdate);
    dialog->Open();
    Click(150, 115);
    TapEscape();
    Frame();
    EXPECT_EQ(dialog->Update(0.01f, nullptr), 0);
    EXPECT_TRUE(dialog->answers.empty());

    RunAnimation(0.05f);
    dialog->StartClose();
    Click(150, 115);
    TapEscape();
    Frame();
    dialog->Update(0.01f, nullptr);
    EXPECT_TRUE(dialog->answers.empty());
}

// The button is written at y 100 to 140 and drawn at 92 to 132, so y 115 hits it. The answer
// starts the closing, and 9 waits in gStateAfterClose until the animation has run out.
TEST_F(MenuFrameTest, AButtonOfTheOpenDialogRequestsItsScreenThroughTheClosing)
{
    dialog->Show();
    Click(150, 115); // the button, 8 units up with the form at its rest point
    Frame();
    dialog->Update(0.01f, nullptr);
    ASSERT_EQ(dialog->answers, std::vector<std::string>{"Yes"});
    EXPECT_EQ(dialog->GetAnimState(), -1);
    EXPECT_EQ(gStateAfterClose, 9);
    EXPECT_EQ(gNextGameState, 0);
    RunAnimation(0.05f);
    EXPECT_EQ(gNextGameState, 9);
}

TEST_F(MenuFrameTest, EscapeRunsTheCancelCommandBeforeOrAfterTheFormUpdate)
{
    for (const auto when : {CMenuForm::EEscape::AfterUpdate, CMenuForm::EEscape::BeforeUpdate})
    {
        dialog->answers.clear();
        dialog->SetCancel(when);
        // The round before left the dialog closing; this puts it back at rest, where input counts
        // again.
        dialog->Show();
        TapEscape();
        Frame();
        dialog->Update(0.01f, nullptr);
        EXPECT_EQ(dialog->answers, std::vector<std::string>{"No"});
        EXPECT_EQ(gStateAfterClose, 5);
        EXPECT_EQ(dialog->GetAnimState(), -1);
    }
}

// With AfterUpdate the form sees the click first and starts to close, so Escape comes too late to
// add a second answer or to change 9 into 5.
TEST_F(MenuFrameTest, EscapeInTheFrameOfAClickDoesNotReplaceTheButtonsAnswer)
{
    dialog->SetCancel(CMenuForm::EEscape::AfterUpdate);
    dialog->Show();
    Click(150, 115);
    TapEscape();
    Frame();
    dialog->Update(0.01f, nullptr);
    EXPECT_EQ(dialog->answers, std::vector<std::string>{"Yes"});
    EXPECT_EQ(gStateAfterClose, 9);
}

TEST_F(MenuFrameTest, WithoutACancelCommandEscapeDoesNothing)
{
    dialog->Show();
    TapEscape();
    Frame();
    dialog->Update(0.01f, nullptr);
    EXPECT_TRUE(dialog->answers.empty());
    EXPECT_EQ(dialog->GetAnimState(), 0);
}

} // namespace
