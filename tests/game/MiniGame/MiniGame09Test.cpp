// Mini-game 09 on the generated frame: where a pane fits, the alternating strip that wins from either
// kind, a drop that stays in the hand, the fly-back home and a hint that holds the pane.
#include "MiniGame/MiniGame09.h"

#include "MiniGameFixture.h"

#include <dvkgame/StaticObject3D.h>

using namespace minitest;

namespace
{

constexpr float kCell = 328.0f / 7.0f;
// Screen points: the centre of the frame's cell k, and pane i's place in the tray (its left end).
std::pair<float, float> CellPoint(int k)
{
    return {39.0f + kCell * float(k), 337.0f};
}
std::pair<float, float> TrayPoint(int i)
{
    return {110.0f + 300.0f * float(i % 3), 480.0f + 90.0f * float(i / 3)};
}

class MiniGame09Test : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
    }
    void Click(std::pair<float, float> at) { PressAt(mGame, at.first, at.second); }
    void PlaceAll(const int (&columns)[9])
    {
        for (int i = 0; i < 9; ++i)
            ASSERT_TRUE(mGame.TryPlacePane(columns[i], i)) << i;
    }

    CMiniGame09 mGame{&mCore};
};

TEST_F(MiniGame09Test, APaneFitsOnlyOnEmptyCellsInsideTheStrip)
{
    struct SCase
    {
        int column, pane;
        bool placed;
    } cases[] = {{-1, 0, false}, {16, 0, false}, {15, 0, true},  {15, 3, false},
                 {16, 3, false}, {13, 3, true},  {11, 4, false}, {10, 4, true}};
    for (const SCase& c : cases)
        EXPECT_EQ(mGame.TryPlacePane(c.column, c.pane), c.placed) << c.column << " " << c.pane;
    EXPECT_EQ(mGame.Cell(15), 1);
    EXPECT_EQ(mGame.Cell(14), 2);
    mGame.LiftPane(0);
    EXPECT_EQ(mGame.Cell(15), -1);
    EXPECT_EQ(mGame.Cell(19), -1);
    EXPECT_EQ(mGame.Cell(13), 1); // pane 4's cells stay
}

TEST_F(MiniGame09Test, OnlyAnAlternatingFullStripWinsStartingWithEitherKind)
{
    const int mixed[9] = {0, 1, 5, 6, 10, 13, 8, 15, 17}; // full, but 8 and 9 hold the same kind
    PlaceAll(mixed);
    EXPECT_EQ(mGame.GetEnd(), 0);
    const int fromKind1[9] = {0, 1, 5, 6, 8, 11, 13, 15, 17};
    const int fromKind2[9] = {1, 0, 4, 9, 11, 16, 12, 14, 6};
    for (const auto* columns : {&fromKind1, &fromKind2})
    {
        mGame.Start();
        PlaceAll(*columns);
        EXPECT_EQ(mGame.GetEnd(), 1);
        EXPECT_TRUE(mGame.IsWon());
    }
}

TEST_F(MiniGame09Test, ADropThatDoesNotFitStaysInTheHandAndOneOutsideFliesHome)
{
    Click(TrayPoint(0));
    ASSERT_EQ(mGame.GetHeld(), 0);
    EXPECT_EQ(mSound.Count(L"mg09_GL_Take_1"), 1);
    Click(CellPoint(17)); // cells 17, 19, 21: past the end
    EXPECT_EQ(mGame.GetHeld(), 0);
    EXPECT_EQ(mSound.mPlayed.size(), 1u);
    Click(CellPoint(15));
    EXPECT_EQ(mGame.GetHeld(), -1);
    EXPECT_EQ(mSound.Count(L"mg09_GL_Put_1"), 1);
    EXPECT_EQ(mGame.Cell(19), 1);

    Click(TrayPoint(3)); // cells 0 and 1 of pane 4 onto pane 1's cell 15
    Click(CellPoint(14));
    EXPECT_EQ(mGame.GetHeld(), 3);
    Click({500, 600}); // outside the frame
    EXPECT_EQ(mSound.Count(L"mg09_Fly_1"), 1);
    EXPECT_EQ(mGame.GetFlyBack(), 1.0f);
    Frames(mGame, 2);
    EXPECT_EQ(mGame.GetHeld(), 3); // 0.2 s in the air
    Frames(mGame, 3);
    EXPECT_EQ(mGame.GetHeld(), -1);
    EXPECT_EQ(mGame.Pane(3).resting->GetPosition3D(), mGame.GetHome(3));
    EXPECT_EQ(mGame.Pane(3).resting->GetScale().x, 1.0f);
}

TEST_F(MiniGame09Test, WhileTheHintShowsAHeldPaneStopsAndAFlyingOneWaits)
{
    Click(TrayPoint(1));
    ASSERT_EQ(mGame.GetHeld(), 1);
    const dvkmath::Vec3f held = mGame.Pane(1).lifted->GetPosition3D();
    mHint.mShown = true;
    MoveTo(600, 200);
    Frames(mGame, 1);
    EXPECT_EQ(mGame.Pane(1).lifted->GetPosition3D(), held);
    mHint.mShown = false;
    Click({500, 650});
    mHint.mShown = true;
    Frames(mGame, 10);
    EXPECT_EQ(mGame.GetHeld(), 1);
    EXPECT_EQ(mGame.GetFlyBack(), 1.0f);
    mHint.mShown = false;
    Frames(mGame, 6);
    EXPECT_EQ(mGame.GetHeld(), -1);
}

} // namespace
