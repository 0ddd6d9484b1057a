// The dialog player: the dialog logic file's rules, the "Standart" fallback, the sub-step timing of
// Time, Click, Dialog and portrait lines, and the portraits' slides.
#include "Personages/DialogPersonag.h"

#include "Personages/PersLeft.h"
#include "Personages/PersRight.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/InputSystem.h>
#include <dvkgame/DialogManager.h>
#include <dvkgame/GameCore.h>
#include <plat/fs.h>
#include <plat/wstr.h>

#include <InputFeed.h>
#include <TempDir.h>
#include <gtest/gtest.h>

#include <string>

namespace
{

// A timed engine dialog (it ends by itself) and the bubbles it needs.
const char* const kEngineDialogs =
    "<Dialogs KeyText='k_dialogs'>"
    "<Bubble Name='Right' Rect='560 500 980 640' TextRect='580 515 960 625'/>"
    "<Dialog Name='Talk'><Line Bubble='Right' Text='One.' Time='1'/></Dialog>"
    "<Dialog Name='Other'><Line Bubble='Right' Text='Two.' Time='0.5'/></Dialog>"
    "</Dialogs>";

class DialogPersonagTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dvkcore::ClearLogReports();
        mCore.GetInput()->Init(nullptr);
        mCore.GetInput()->Acquire();
        mDir.Write("Data/Dialogi/GDialogs.xml", kEngineDialogs);
    }

    // Loads a dialog logic file made of these dialogs.
    void LoadLogic(const std::string& dialogs)
    {
        mDir.Write("Data/Dialogi/GDialogsLogic.xml", "<DialogLogic>" + dialogs + "</DialogLogic>");
        plat::fs::InvalidateCache();
        ASSERT_EQ(mPlayer.LoadDialogLogic(L"Data\\Dialogi\\GDialogsLogic.xml"), 0);
    }

    // The frames of `dt` until Update reports the end (the first frame counts 1); -1 after `limit`.
    int FramesToEnd(float dt, int limit = 500)
    {
        for (int frame = 1; frame <= limit; ++frame)
            if (mPlayer.Update(dt, nullptr) != 0)
                return frame;
        return -1;
    }

    // One frame with the left button pressed in it.
    int ClickFrame(float dt)
    {
        dvktest::InputFeed feed(*mCore.GetInput());
        feed.Button(true, 0, 0);
        mCore.GetInput()->Update();
        const int result = mPlayer.Update(dt, nullptr);
        feed.Button(false, 0, 0);
        mCore.GetInput()->Update();
        return result;
    }

    dvktest::TempDir mDir;
    dvktest::ScopedCwd mCwd{mDir.Path()};
    dvkgame::CGameCore mCore;
    CDialogPersonag mPlayer{&mCore};
};

TEST_F(DialogPersonagTest, FileRulesKeepTheUsableLinesAndTheFirstOfTwoNames)
{
    LoadLogic("<Dialog Name='A'>"
              "  <SubStep><Right Name='Alex' Move='Open'/><Time Value='1'/><Click/><Dialog Name='Talk'/>"
              "           <Left Move='Open'/></SubStep>"
              "  <Time Value='0'/><Time Value='-1'/><Time/><Dialog/><Right/><Left Name=''/><Unknown/>"
              "  <Time Value='0.5'/><Click/>"
              "</Dialog>"
              "<Dialog Name='Empty'><Time Value='0'/></Dialog>"
              "<Dialog><Click/></Dialog>"
              "<Dialog Name='A'><Click/></Dialog>");
    ASSERT_EQ(mPlayer.GetDialogs().size(), 2u);
    const SDialogInfo& a = mPlayer.GetDialogs()[0];
    ASSERT_EQ(a.steps.size(), 3u);
    ASSERT_EQ(a.steps[0].size(), 2u); // the SubStep keeps its portrait and Dialog lines only
    EXPECT_EQ(a.steps[0][0].code, kDialogRight);
    EXPECT_EQ(a.steps[0][1].code, kDialogDialog);
    EXPECT_EQ(a.steps[1][0].code, kDialogTime);
    EXPECT_FLOAT_EQ(a.steps[1][0].time, 0.5f);
    EXPECT_EQ(a.steps[2][0].code, kDialogClick);
    // The nameless left portrait still counts among the dialog's portraits.
    EXPECT_EQ(a.portraits, (std::vector<int>{0, 1}));
    // Both dialogs named A are stored; the first one plays.
    EXPECT_EQ(mPlayer.PlayDialog(L"A"), 1);
    EXPECT_EQ(mPlayer.GetCurrent(), &mPlayer.GetDialogs()[0]);
    EXPECT_EQ(mPlayer.PlayDialog(L"Empty"), 0);
}

TEST_F(DialogPersonagTest, LoadFailuresAreReported)
{
    EXPECT_LT(mPlayer.LoadDialogLogic(L"Data\\Dialogi\\None.xml"), 0);
    mDir.Write("Data/Dialogi/Bad.xml", "<Dialogs/>");
    plat::fs::InvalidateCache();
    EXPECT_LT(mPlayer.LoadDialogLogic(L"Data\\Dialogi\\Bad.xml"), 0);
    bool missing = false, noRoot = false;
    for (const auto& r : dvkcore::GetLogReports())
    {
        missing = missing || r.message == L"DialogPersonag. No load fila xml Data\\Dialogi\\None.xml";
        noRoot = noRoot || r.message == L"No find teg DialogLogic.";
    }
    EXPECT_TRUE(missing);
    EXPECT_TRUE(noRoot);
    EXPECT_EQ(mPlayer.Update(0.05f, nullptr), 1);
}

TEST_F(DialogPersonagTest, StandardFallbackByTheNamesDigit)
{
    LoadLogic("<Dialog Name='Standart5'><Dialog Name='Talk'/></Dialog>"
              "<Dialog Name='s5_Direct'><Click/></Dialog>");
    struct SCase
    {
        const wchar_t* request;
        int played;
        const wchar_t* shows;
    };
    for (const SCase& c : {SCase{L"s5_Intro", 1, L"Intro"}, SCase{L"S5_x", 0, L""}, SCase{L"s9_x", 0, L""},
                           SCase{L"s5_", 0, L""}, SCase{L"s5_Direct", 1, L""}})
    {
        EXPECT_EQ(mPlayer.PlayDialog(c.request), c.played) << plat::WideToUtf8(c.request);
        if (c.played)
        {
            EXPECT_EQ(mPlayer.GetOverrideName(), c.shows) << plat::WideToUtf8(c.request);
        }
    }
    EXPECT_EQ(mPlayer.GetExtraName(), L"s5_Direct");
}

TEST_F(DialogPersonagTest, UpdateIsOneWithoutADialogAndAfterItsEnd)
{
    LoadLogic("<Dialog Name='A'><Click/></Dialog>");
    EXPECT_EQ(mPlayer.Update(0.05f, nullptr), 1);
    ASSERT_EQ(mPlayer.PlayDialog(L"A"), 1);
    // The Click sub-step starts in the first frame and is over at its first update, clicked or not.
    EXPECT_EQ(mPlayer.Update(0.05f, nullptr), 0);
    EXPECT_EQ(mPlayer.Update(0.05f, nullptr), 1);
    EXPECT_EQ(mPlayer.Update(0.05f, nullptr), 1);
    ASSERT_EQ(mPlayer.PlayDialog(L"A"), 1);
    mPlayer.StopDialog();
    EXPECT_EQ(mPlayer.Update(0.05f, nullptr), 1);
}

TEST_F(DialogPersonagTest, TimeLinesWaitTheirTimeOrUntilAClick)
{
    LoadLogic("<Dialog Name='A'><Time Value='2'/></Dialog>");
    ASSERT_EQ(mPlayer.PlayDialog(L"A"), 1);
    // 2 s at 1/4 s: the sub-step starts in frame 1, runs frames 2 to 8, and frame 9 ends the dialog.
    EXPECT_EQ(FramesToEnd(0.25f), 9);
    ASSERT_EQ(mPlayer.PlayDialog(L"A"), 1);
    EXPECT_EQ(mPlayer.Update(0.25f, nullptr), 0);
    EXPECT_EQ(ClickFrame(0.25f), 1); // the click ends the wait and, with no next sub-step, the dialog
}

TEST_F(DialogPersonagTest, PortraitSlidesHoldTheirSubSteps)
{
    LoadLogic("<Dialog Name='In'><Right Name='Alex' Move='Open' State='Def'/></Dialog>"
              "<Dialog Name='InOut'><Left Name='NikiBig' Move='Open'/><Left Name='NikiBig' "
              "Move='Close'/></Dialog>");
    ASSERT_EQ(mPlayer.PlayDialog(L"In"), 1);
    // Open lasts 1/3 s: at 0.05 s the seventh update of the slide is the first to report it over.
    EXPECT_EQ(mPlayer.Update(0.05f, nullptr), 0); // starts the sub-step
    int updates = 0;
    while (mPlayer.Update(0.05f, nullptr) == 0 && updates < 50)
        ++updates;
    EXPECT_EQ(updates, 6); // six updates sliding; the seventh ends the slide and with it the dialog
    CBasePersonag* right = mPlayer.GetPortrait(0);
    EXPECT_EQ(right->GetCharacter(), 0);
    EXPECT_EQ(right->GetStateBits(), 1);
    EXPECT_FLOAT_EQ(right->GetPosition().x, 390.0f);

    ASSERT_EQ(mPlayer.PlayDialog(L"InOut"), 1);
    CBasePersonag* left = mPlayer.GetPortrait(1);
    int frames = 0;
    while (mPlayer.Update(0.05f, nullptr) == 0 && frames < 50)
        ++frames;
    // The start frame, six sliding Open updates, the seventh starting Close, five sliding Close updates;
    // the sixth ends the dialog.
    EXPECT_EQ(frames, 13);
    EXPECT_FLOAT_EQ(left->GetPosition().x, -692.0f);
}

TEST_F(DialogPersonagTest, ADialogLineLastsWhileTheEngineDialogShows)
{
    LoadLogic("<Dialog Name='A'><Dialog Name='Talk'/></Dialog>");
    ASSERT_EQ(mPlayer.PlayDialog(L"A"), 1);
    const int frames = FramesToEnd(0.1f);
    EXPECT_GE(frames, 10); // the line's own second
    EXPECT_LE(frames, 13);
}

TEST(PersonagSlides, OpenCloseAndStates)
{
    CPersLeft left(nullptr);
    left.SetMove(L"Open");
    EXPECT_FLOAT_EQ(left.GetPosition().x, -692.0f);
    for (int i = 0; i < 7; ++i)
        left.Update(0.05f, nullptr);
    EXPECT_FLOAT_EQ(left.GetPosition().x, -412.0f);
    left.SetMove(L"open"); // the same move does not restart
    EXPECT_FLOAT_EQ(left.GetSlide(), 0.5f);
    left.SetMove(L"Close");
    int updates = 1;
    while (left.Update(0.05f, nullptr) != 0)
        ++updates;
    EXPECT_EQ(updates, 6);
    EXPECT_FLOAT_EQ(left.GetPosition().x, -692.0f);

    CPersRight right(nullptr);
    right.SetMove(L"Open");
    right.Update(0.1f, nullptr); // half-way: parameter 0.15 + 0 of 0.5
    right.SetMove(L"Close");     // starts where the open slide stands
    EXPECT_NEAR(right.GetPosition().x, 692.0f - (692.0f - 390.0f) * 0.3f, 1e-3f);

    right.SetState(L"Def");
    EXPECT_EQ(right.GetStateBits(), 1);
    right.SetState(L"+Def");
    EXPECT_EQ(right.GetStateBits(), 1);
    right.SetState(L"Other");
    EXPECT_EQ(right.GetStateBits(), 0);
    EXPECT_EQ(right.SetPersonag(L"lisa"), 1);
    EXPECT_EQ(right.SetPersonag(L"NikiSmall"), -1);
}

} // namespace
