// The panel's hint button (recharge, bar scale, the click that asks for a hint, the saved state) and the
// task tips it hands to the task popup with their sounds.
#include "GamePanelFixture.h"
#include "Interface/BookMenu.h"
#include "Interface/ZadanieMenu.h"

#include <dvkgame/GUIControls.h>
#include <dvkgame/StaticObject3D.h>

namespace
{

using namespace paneltest;

// The episode's hint answers: whether a hint may be asked for and what the search returns.
class CHintEpisod : public CPanelEpisod
{
  public:
    bool CanUseHint() override { return true; }
    int SearchHint() override
    {
        ++mSearches;
        return mSearchResult;
    }
    int mSearches = 0;
    int mSearchResult = 1;
};

// A popup that records what it is given and closes when told to.
class CRecordingZadanie : public CZadanieMenu
{
  public:
    using CZadanieMenu::CZadanieMenu;
    void SetTip(const std::wstring& text, int kind) override { mTips.push_back({text, kind}); }
    int Update(float, dvkgame::CMouseCursor*) override { return mClosing ? 1 : 0; }
    std::vector<std::pair<std::wstring, int>> mTips;
    bool mClosing = false;
};

class CDiary : public CBookMenu
{
  public:
    std::wstring GetTaskText(const std::wstring& task) override
    {
        return task == L"unknown" ? std::wstring() : L"text of " + task;
    }
};

class CHintPanel : public CTestPanel
{
  public:
    using CGamePanel::mHintBarAlpha;
    using CGamePanel::mHintButton;
    using CGamePanel::mZadanieMenu;
    using CTestPanel::CTestPanel;
};

class HintButtonTest : public PanelTest
{
  protected:
    void SetUp() override
    {
        PanelTest::SetUp();
        hint.mHintBarAlpha = std::make_unique<dvkgame::CStaticObject3D>(nullptr);
        auto button = std::make_unique<dvkgame::CGUIButton>(systems, &hint);
        button->SetName(L"B_Hint");
        button->SetRect({20, 700, 80, 760});
        hint.mHintButton = hint.AddChild(std::move(button));
        auto popup = std::make_unique<CRecordingZadanie>(nullptr, nullptr);
        zadanie = popup.get();
        hint.mZadanieMenu = std::move(popup);
        hint.StartEpisode(&hintEpisod);
        gBookMenu = &diary;
    }
    void TearDown() override
    {
        gBookMenu = nullptr;
        PanelTest::TearDown();
    }
    float BarScale() const { return hint.mHintBarAlpha->GetScale().z; }
    void Charge()
    {
        hint.UpdatePanel(gHintRechargeTime + 1.0f, nullptr);
        ASSERT_EQ(hint.IsHintReady(), 1);
    }
    void ClickHint()
    {
        Press(50, 730);
        hint.Update(0.01f, &cursor);
    }

    CHintEpisod hintEpisod;
    CDiary diary;
    CHintPanel hint{systems, nullptr};
    CRecordingZadanie* zadanie = nullptr;
};

TEST_F(HintButtonTest, TheBarShrinksWithTheTimeLeftAndTheButtonChargesWhenItRunsOut)
{
    EXPECT_EQ(hint.IsHintReady(), 0);
    EXPECT_FLOAT_EQ(hint.GetHintTimeLeft(), 25.0f);
    EXPECT_EQ(gEpisodState.mHintReady, 0); // a new episode stores its fresh state at once
    EXPECT_FLOAT_EQ(gEpisodState.mHintTime, 25.0f);
    hint.UpdatePanel(15.0f, nullptr);
    EXPECT_NEAR(BarScale(), 0.406f, 1e-5f);
    // A step past the end charges the button; the time goes negative and the bar keeps its last scale.
    hint.UpdatePanel(12.0f, nullptr);
    EXPECT_EQ(hint.IsHintReady(), 1);
    EXPECT_FLOAT_EQ(hint.GetHintTimeLeft(), -2.0f);
    EXPECT_NEAR(BarScale(), 0.406f, 1e-5f);
}

TEST_F(HintButtonTest, OnlyAFoundHintRestartsTheRecharge)
{
    Charge();
    // Not charged: the click is not seen and nothing is searched.
    hint.RestartHintTimer();
    ClickHint();
    EXPECT_EQ(hintEpisod.mSearches, 0);
    Charge();

    hintEpisod.mSearchResult = 0;
    ClickHint();
    EXPECT_EQ(hintEpisod.mSearches, 1);
    EXPECT_EQ(hint.IsHintReady(), 1);
    EXPECT_EQ(hint.mHintButton->GetVisible(), 1);

    hintEpisod.mSearchResult = 1;
    input.Update();
    ClickHint();
    EXPECT_EQ(hintEpisod.mSearches, 2);
    EXPECT_EQ(hint.IsHintReady(), 0);
    EXPECT_FLOAT_EQ(hint.GetHintTimeLeft(), 25.0f);
    EXPECT_FLOAT_EQ(BarScale(), 1.0f); // the bar's transform is back at the file's
}

TEST_F(HintButtonTest, TheSavedStateRoundTripsThroughTheEpisodeState)
{
    struct SCase
    {
        int ready;
        float left;
        float scale; // expected bar scale after the restore
    };
    for (const SCase c : {SCase{0, 10.0f, 0.406f}, SCase{1, -0.5f, 1.0f}, SCase{0, 25.0f, 1.0f}})
    {
        SCOPED_TRACE(c.left);
        hint.StartEpisode(&hintEpisod);
        hint.UpdatePanel(25.0f - c.left, nullptr);
        ASSERT_EQ(hint.IsHintReady(), c.ready);
        hint.StoreHintState();
        EXPECT_EQ(gEpisodState.mHintReady, c.ready);
        EXPECT_FLOAT_EQ(gEpisodState.mHintTime, c.left);

        CHintPanel resumed{systems, nullptr};
        resumed.mHintBarAlpha = std::make_unique<dvkgame::CStaticObject3D>(nullptr);
        resumed.SetTaskTip(L"open_sad", L"t1");
        resumed.RestoreEpisode(&hintEpisod);
        EXPECT_EQ(resumed.IsHintReady(), c.ready);
        EXPECT_FLOAT_EQ(resumed.GetHintTimeLeft(), c.left);
        EXPECT_NEAR(resumed.mHintBarAlpha->GetScale().z, c.scale, 1e-5f);
    }
}

TEST_F(HintButtonTest, TaskTipsGoToThePopupWithTheirSoundsTheLastOneOfAFrameWins)
{
    struct SCase
    {
        std::vector<std::pair<std::wstring, std::wstring>> posted;
        std::wstring sound;
        std::wstring text;
        int kind;
    };
    const SCase cases[] = {
        {{{L"open_sad", L"a"}}, L"I_Zadanie_1", L"text of a", 0},
        {{{L"open_sad", L"a"}, {L"close_sad", L"b"}}, L"I_Zadanie_2", L"text of b", 1},
        {{{L"close_sad", L"b"}, {L"open_sad", L"a"}}, L"I_Zadanie_1", L"text of a", 0},
        {{{L"I_Zadanie_2", L"c"}}, L"I_Zadanie_2", L"text of c", 1}, // an unknown kind is a finished task
        {{{L"Open_sad", L"c"}}, L"I_Zadanie_2", L"text of c", 1},    // the kind is compared exactly
        {{{L"open_sad", L"unknown"}}, L"I_Zadanie_1", L"", 0},       // the popup takes "" as no tip
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.sound + L" " + c.text);
        hint.mSounds.clear();
        zadanie->mTips.clear();
        for (const auto& [kind, task] : c.posted)
            hint.SetTaskTip(kind, task);
        hint.UpdateTaskTip(0.01f, &cursor);
        EXPECT_EQ(hint.mSounds, std::vector<std::wstring>{c.sound});
        ASSERT_EQ(zadanie->mTips.size(), 1u);
        EXPECT_EQ(zadanie->mTips[0], std::make_pair(c.text, c.kind));
        // The tip was passed on: the next frame gives nothing.
        hint.UpdateTaskTip(0.01f, &cursor);
        EXPECT_EQ(zadanie->mTips.size(), 1u);
    }
}

TEST_F(HintButtonTest, TheClosingPopupSoundsAndAClearedTipIsNeverShown)
{
    hint.SetTaskTip(L"open_sad", L"a");
    hint.ClearTaskTips();
    zadanie->mClosing = true;
    hint.UpdateTaskTip(0.01f, &cursor);
    EXPECT_TRUE(zadanie->mTips.empty());
    EXPECT_EQ(hint.mSounds, std::vector<std::wstring>{L"I_Zadanie_0"});

    // Without a popup the tip keeps waiting.
    CTestPanel bare{systems, nullptr};
    bare.SetTaskTip(L"open_sad", L"a");
    bare.UpdateTaskTip(0.01f, &cursor);
    EXPECT_TRUE(bare.mSounds.empty());
}

} // namespace
