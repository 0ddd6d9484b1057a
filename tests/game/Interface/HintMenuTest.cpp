// The hint box: reading HintMenu.xml, the automatic placement beside the target with the arrow, the fades,
// the closing variants and the empty queue, on a headless 1024 x 768 renderer.
#include "Interface/HintMenu.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIMessageBox.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>

#include <TempDir.h>
#include <dvkfixture/ModelFileBuilder.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

namespace
{

// A box of no texts with margins of 100 and a minimum width of 300 measures 300 x 200.
constexpr const char* kHintFile = R"(<?xml version="1.0" encoding="utf-8"?>
<HintMenu>
  <MessageBox Name="Box" FileModel="Data\Models\hint.dvkm" Margin="100" Gap="8" MinWidth="300" Color="FF204060">
    <Button Name="BOk" Rect="0 0 80 30"/>
  </MessageBox>
  <DefaultProperty MaxLenghtText="350" PerenosText="1"/>
  <Text Name="Plain"/>
  <Text Name="Plain" Value="the second of a name is left out"/>
  <Text Name="Both" Value="given" NameText="a_key" Title="Heading"/>
  <Text Name="Checked" ButtonOk="BOk" CheckText="Do not show" CheckNameText="other"/>
  <Text Value="no name: skipped"/>
  <Arrow Width="60">
    <Object3D NameModel="Arrow"/>
    <Move Delta="10" Speed="1"/>
  </Arrow>
</HintMenu>
)";

// Every test starts with the same file loaded and an empty queue. Hints go through two steps,
// selecting by name and then showing, and time moves only through UpdateHint, so the fades and the
// arrow's bounce can be checked at exact moments.
class HintMenuTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The working directory has to change first: the model and HintMenu.xml are found by
        // relative paths from here on.
        mCwd = std::make_unique<dvktest::ScopedCwd>(mDir.Path());
        dvkcore::SDevInitParams params;
        params.Width = 1024;
        params.Height = 768;
        params.FullScreen = 0;
        ASSERT_EQ(mCore.GetRender()->Init(nullptr, params), 0);
        mCore.GetRender()->Set2DOrthoInfo(1024, 768);
        dvkfixture::CModelFileBuilder models;
        // The quad is 30 x 120 and centred on (512, 384), the middle of the 1024 x 768 screen.
        models.AddQuad("Arrow", {497, 324, 527, 444});
        ASSERT_TRUE(models.Write(mDir.Path() / "Data/Models/hint.dvkm"));
        std::ofstream(mDir.Path() / "HintMenu.xml") << kHintFile;
        mHint = std::make_unique<CHintMenu>(&mCore);
        ASSERT_EQ(mHint->Load(L"HintMenu.xml"), 1);
    }

    void TearDown() override
    {
        // The hint menu was built on mCore and goes before the renderer is released.
        mHint.reset();
        mCore.GetRender()->Release();
    }

    // Selects and queues a hint at the target with fade speed 2.0.
    bool Show(const wchar_t* name, const dvkmath::Vec3f& target, int clear, int arrow, int autoPlace)
    {
        // If no hint has the name, the && stops before ShowHint and nothing is queued.
        return mHint->SelectHint(name) && mHint->ShowHint(target, clear, arrow, autoPlace, 0.0f, 2.0f, 1, 4);
    }

    // Members are destroyed in reverse order, so the working directory guard goes before the
    // temporary directory it points at.
    dvktest::TempDir mDir;
    std::unique_ptr<dvktest::ScopedCwd> mCwd;
    dvkgame::CGameCore mCore;
    std::unique_ptr<CHintMenu> mHint;
};

TEST_F(HintMenuTest, TheFileGivesTheHintsTheFirstOfANameAndValueBeforeItsTextKey)
{
    const auto& hints = mHint->GetHints();
    // Five Text elements give three hints: the second Plain and the one without a name are
    // dropped.
    ASSERT_EQ(hints.size(), 3u);
    EXPECT_EQ(hints.at(L"Plain").mText, L"");
    EXPECT_FLOAT_EQ(hints.at(L"Plain").mMaxLenghtText, 350.0f); // from the defaults
    // The file sets no title length, so this 300 is the code's own default and not the 350 given
    // for texts.
    EXPECT_FLOAT_EQ(hints.at(L"Plain").mMaxLenghtTitle, 300.0f);
    EXPECT_EQ(hints.at(L"Both").mText, L"given");
    EXPECT_EQ(hints.at(L"Both").mTitle, L"Heading");
    EXPECT_EQ(hints.at(L"Checked").mCheckText, L"Do not show");
    EXPECT_EQ(hints.at(L"Checked").mHasCheck, 1);
    EXPECT_EQ(hints.at(L"Plain").mHasCheck, 0);
    EXPECT_FLOAT_EQ(mHint->GetArrowWidth(), 60.0f);
    EXPECT_FALSE(mHint->SelectHint(L"plain")); // names match exactly
    // No hint is selected at this point, so there is nothing to queue and the call is refused.
    EXPECT_FALSE(mHint->ShowHint({}, 1, 0, 0, 0.0f, 2.0f, 1, 4));
}

TEST_F(HintMenuTest, ABadFileLeavesNoBoxAndIsLogged)
{
    std::ofstream(mDir.Path() / "NoBox.xml") << "<HintMenu><Text Name=\"A\"/></HintMenu>";
    // Clears what SetUp may have logged, so the report found below comes from these two loads.
    dvkcore::ClearLogReports();
    EXPECT_EQ(mHint->Load(L"NoBox.xml"), 0);
    EXPECT_EQ(mHint->Load(L"Missing.xml"), 0);
    bool tagReported = false;
    for (const auto& report : dvkcore::GetLogReports())
        tagReported |=
            report.message.find(L"No find teg <MessageBox> for xml hint menu") != std::wstring::npos;
    EXPECT_TRUE(tagReported);
    // The box loaded in SetUp is gone after the failed loads, so showing fails and the update
    // gives the same 0x80 as an empty queue.
    EXPECT_FALSE(Show(L"A", {}, 1, 0, 0));
    EXPECT_EQ(mHint->UpdateHint(0.1f, nullptr), 0x80);
}

// An arrow whose model is missing is no arrow: a hint that asks for one stands at its own distance.
TEST_F(HintMenuTest, AnArrowThatDoesNotLoadLeavesTheHintAtItsDistance)
{
    std::string file = kHintFile;
    // The replaced piece, NameModel="Arrow", is exactly 17 characters long; a longer model name in
    // the file needs another length here.
    file.replace(file.find("NameModel=\"Arrow\""), 17, "NameModel=\"Gone\"");
    std::ofstream(mDir.Path() / "NoArrow.xml") << file;
    ASSERT_EQ(mHint->Load(L"NoArrow.xml"), 1);
    EXPECT_EQ(mHint->GetArrowModel(), nullptr);
    // Anchors (0, 4): the box's left edge 130 units right of the target.
    ASSERT_TRUE(mHint->SelectHint(L"Plain"));
    // An arrow is asked for with a distance of 130. The file's arrow width is 60, so the box's
    // position tells which of the two was used.
    ASSERT_TRUE(mHint->ShowHint({0, 0, 0}, 1, 1, 0, 130.0f, 2.0f, 0, 4));
    EXPECT_FALSE(mHint->IsArrowVisible());
    EXPECT_NEAR(mHint->GetBox()->GetPosition3D().x, 130.0f, 1e-3f);
    EXPECT_NEAR(mHint->GetBox()->GetPosition3D().z, 0.0f, 1e-3f);
}

TEST_F(HintMenuTest, TheWorkedPlacementPutsTheBoxAboveLeftAndTheArrowOnTheTarget)
{
    ASSERT_TRUE(Show(L"Plain", {300, 0, -200}, 1, 1, 1));
    const dvkmath::Rect2f measured = mHint->GetBox()->GetRectRender();
    EXPECT_FLOAT_EQ(measured.width, 300.0f);
    EXPECT_FLOAT_EQ(measured.height, 200.0f);
    // Anchors (2, 8) and the turn pi/4: the box's bottom right corner 60 units from the target.
    const dvkmath::Vec3f anchor = mHint->GetBox()->GetPosition3D();
    // 60 units at 45 degrees are 42.43 along each axis: 300 - 42.43 = 257.57 and -200 + 42.43 =
    // -157.57.
    EXPECT_NEAR(anchor.x, 257.57f, 0.01f);
    EXPECT_NEAR(anchor.z, -157.57f, 0.01f);
    const dvkmath::Rect2f box = mHint->GetBox()->GetBoxRect();
    // Screen x is 512 plus the world x. Screen y grows downwards while z grows upwards, so it is
    // 384 minus z, here 384 + 157.57 = 541.57.
    EXPECT_NEAR(box.right, 512.0f + 257.57f, 0.01f);
    EXPECT_NEAR(box.bottom, 384.0f + 157.57f, 0.01f);
    EXPECT_TRUE(mHint->IsArrowVisible());
    const dvkmath::Vec3f tip = mHint->GetArrowModel()->GetPosition3D();
    EXPECT_NEAR(tip.x, 300.0f, 1e-3f);
    EXPECT_NEAR(tip.z, -200.0f, 1e-3f);
    const dvkmath::Vec3f forward = mHint->GetArrowModel()->GetDirection3D();
    // The model's direction runs from the target back to the box, up and to the left, so x is
    // negative and z positive.
    EXPECT_NEAR(forward.x, -std::sin(std::numbers::pi_v<float> / 4), 1e-5f);
    EXPECT_NEAR(forward.z, std::cos(std::numbers::pi_v<float> / 4), 1e-5f);

    // The bounce: half-way back towards the box a quarter second before it touches the target again.
    mHint->UpdateHint(0.25f, nullptr);
    const dvkmath::Vec3f touching = mHint->GetArrowModel()->GetPosition3D();
    EXPECT_NEAR(touching.x, 300.0f, 1e-3f);
    // Half a second after touching the target the arrow is at its farthest, the full Delta of 10.
    // That is half of a one-second cycle, in line with the file's Speed of 1.
    mHint->UpdateHint(0.5f, nullptr);
    const dvkmath::Vec3f far = mHint->GetArrowModel()->GetPosition3D();
    EXPECT_NEAR(std::hypot(far.x - 300.0f, far.z + 200.0f), 10.0f, 1e-3f);
}

TEST_F(HintMenuTest, AHintFadesInInHalfASecondClosesAndFadesOutBeforeTheNextOpens)
{
    ASSERT_TRUE(Show(L"Plain", {}, 1, 0, 0));
    // With clear set to 0 the second hint joins the queue behind the first instead of replacing
    // it.
    ASSERT_TRUE(Show(L"Both", {}, 0, 0, 0));
    EXPECT_TRUE(mHint->IsHintShown());
    EXPECT_EQ(mHint->GetQueue().front().mState, 0);
    mHint->UpdateHint(0.25f, nullptr);
    // The fade speed is alpha per second: 0.25 s * 2.0 = 0.5. The next quarter reaches 1.0 and the
    // state changes to 1.
    EXPECT_FLOAT_EQ(mHint->GetQueue().front().mAlpha, 0.5f);
    mHint->UpdateHint(0.25f, nullptr);
    EXPECT_EQ(mHint->GetQueue().front().mState, 1);
    EXPECT_FLOAT_EQ(mHint->GetBox()->GetAlpha(), 1.0f);

    // Closing by hand fades the front hint out; only then does the second one open.
    mHint->CloseHint(0, 2.0f);
    // The hint counts as not shown from the moment it is closed, although its entry stays in the
    // queue until the fade ends.
    EXPECT_FALSE(mHint->IsHintShown());
    mHint->UpdateHint(0.25f, nullptr);
    EXPECT_EQ(mHint->GetQueue().size(), 2u);
    mHint->UpdateHint(0.25f, nullptr);
    ASSERT_EQ(mHint->GetQueue().size(), 1u);
    EXPECT_EQ(mHint->GetQueue().front().mName, L"Both");
    // The update that removes the faded hint does not open the next one. That takes another call,
    // for which a step of zero time is enough.
    mHint->UpdateHint(0.0f, nullptr);
    EXPECT_TRUE(mHint->IsHintShown());
}

TEST_F(HintMenuTest, TheClosingVariantsAndTheEmptyQueue)
{
    struct SCase
    {
        int all;
        float fade;
        size_t left;
        int frontState;
    };
    // Closing all without a fade empties the queue. Closing one with a fade keeps both, the front
    // one in state 2, fading out. Closing one without a fade removes it at once and leaves Both in
    // front, still unopened at -1.
    const SCase cases[] = {{1, 0.0f, 0, 0}, {0, 2.0f, 2, 2}, {0, 0.0f, 1, -1}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.all * 10 + int(c.fade));
        // The first hint is shown with clear set to 1, which drops what the previous case left in
        // the queue.
        ASSERT_TRUE(Show(L"Plain", {}, 1, 0, 0));
        ASSERT_TRUE(Show(L"Both", {}, 0, 0, 0));
        mHint->CloseHint(c.all, c.fade);
        EXPECT_FALSE(mHint->IsHintShown());
        ASSERT_EQ(mHint->GetQueue().size(), c.left);
        if (c.left)
        {
            EXPECT_EQ(mHint->GetQueue().front().mState, c.frontState);
        }
    }
    // The last case leaves one hint queued, so the queue is emptied before the checks on an empty
    // one.
    mHint->CloseHint(1, 0.0f);
    EXPECT_EQ(mHint->UpdateHint(0.1f, nullptr), 0x80);
    // Filled with other values first, so the zeros below prove that the call writes the rectangle
    // even when no hint is queued.
    dvkmath::Rect2f rect{1, 2, 3, 4};
    mHint->GetBoxRect(rect);
    EXPECT_EQ(rect.left + rect.top + rect.right + rect.bottom + rect.width + rect.height, 0.0f);
    EXPECT_EQ(rect.scaleX, 1.0f);
    EXPECT_EQ(rect.scaleY, 1.0f);

    // Not all, on an empty queue: nothing changes, the shown flag included.
    mHint->CloseHint(0, 2.0f);
    EXPECT_TRUE(mHint->GetQueue().empty());
}

} // namespace
