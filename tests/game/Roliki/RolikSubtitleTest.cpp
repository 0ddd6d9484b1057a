// The overlay's own subtitle sequence: a text fades in, stays, and fades out when another one waits;
// queued texts follow one by one in the order they came.
#include "RolikFixture.h"

#include <dvkgame/GUIControls.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/TextManager.h>

namespace
{

using namespace roliktest;

constexpr float kStep = 1.0f / 16.0f;

// The overlay with a bare label of its own, so its text and alpha can be read.
class CLabelledOverlay : public CRolikInterface
{
  public:
    explicit CLabelledOverlay(dvkgame::CGameCore* core) : CRolikInterface(core), mOwnLabel(core, nullptr)
    {
        mLabel = &mOwnLabel;
    }
    ~CLabelledOverlay() override { mLabel = nullptr; }
    int State() const { return mSubtitleState; }
    size_t Queued() const { return mQueue.size(); }

  private:
    dvkgame::CGUILabel mOwnLabel;
};

class RolikSubtitle : public RolikFixture
{
  protected:
    void SetUp() override
    {
        RolikFixture::SetUp();
        Write("texts.xml", "<Texts><Section Name='Sub'><Text Key='a'>First</Text><Text Key='b'>Second</Text>"
                           "<Text Key='c'>Third</Text></Section></Texts>");
        ASSERT_EQ(mCore.GetTextManager()->Load(L"texts.xml"), 1);
    }

    // Runs the overlay for `seconds` in steps of 1/16 s (exact in binary, so 0.5 s is exactly 8 steps).
    void Run(CLabelledOverlay& overlay, float seconds)
    {
        for (int step = 0; step < int(seconds * 16.0f + 0.5f); ++step)
            overlay.Update(kStep, nullptr);
    }

    // Runs until the label shows `text` fully (state 2), at most five seconds.
    bool RunUntilShown(CLabelledOverlay& overlay, const std::wstring& text)
    {
        for (int frame = 0; frame < 100; ++frame)
        {
            if (overlay.State() == 2 && overlay.GetLabel()->GetText() == text)
                return true;
            overlay.Update(kStep, nullptr);
        }
        return false;
    }

    dvkgame::CGameCore mCore;
};

TEST_F(RolikSubtitle, AQueuedTextFollowsTheShownOneAfterItsFadeOut)
{
    CLabelledOverlay overlay(&mCore);
    overlay.ShowText(L"Sub", L"a");
    EXPECT_EQ(overlay.State(), 1);
    EXPECT_EQ(overlay.GetLabel()->GetText(), L"First");
    EXPECT_FLOAT_EQ(overlay.GetLabel()->GetAlpha(), 0.0f);
    Run(overlay, 0.5f);
    EXPECT_EQ(overlay.State(), 2);
    EXPECT_FLOAT_EQ(overlay.GetLabel()->GetAlpha(), 1.0f);
    Run(overlay, 1.0f);
    EXPECT_EQ(overlay.State(), 2); // nothing waits: the text stays

    overlay.ShowText(L"Sub", L"b");
    EXPECT_EQ(overlay.Queued(), 1u);
    Run(overlay, kStep); // shown -> fading out
    EXPECT_EQ(overlay.State(), 3);
    Run(overlay, 0.5f); // faded out: the queued text begins at once
    EXPECT_EQ(overlay.State(), 1);
    EXPECT_EQ(overlay.GetLabel()->GetText(), L"Second");
    EXPECT_FLOAT_EQ(overlay.GetLabel()->GetAlpha(), 0.0f);
    EXPECT_EQ(overlay.Queued(), 0u);
    Run(overlay, 0.5f);
    EXPECT_EQ(overlay.State(), 2);
}

// Two and three texts waiting behind the shown one: each is shown in turn, none is lost.
TEST_F(RolikSubtitle, SeveralQueuedTextsAreEachShownInTurn)
{
    for (const int waiting : {2, 3})
    {
        SCOPED_TRACE(waiting);
        CLabelledOverlay overlay(&mCore);
        const std::vector<std::pair<std::wstring, std::wstring>> texts = {
            {L"a", L"First"}, {L"b", L"Second"}, {L"c", L"Third"}, {L"a", L"First"}};
        for (int i = 0; i <= waiting; ++i)
            overlay.ShowText(L"Sub", texts[size_t(i)].first);
        EXPECT_EQ(overlay.Queued(), size_t(waiting));
        for (int i = 0; i <= waiting; ++i)
        {
            ASSERT_TRUE(RunUntilShown(overlay, texts[size_t(i)].second)) << "text " << i;
            EXPECT_EQ(overlay.Queued(), size_t(waiting - i));
        }
        Run(overlay, 2.0f); // the last one stays
        EXPECT_EQ(overlay.State(), 2);
        EXPECT_EQ(overlay.GetLabel()->GetText(), texts[size_t(waiting)].second);
    }
}

} // namespace
