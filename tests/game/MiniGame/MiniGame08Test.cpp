// Mini-game 08 on the generated discs: the quarter-turn arithmetic, turning and snapping a disc, the
// shared slot's change-over, the solved picture and the longer wait before closing.
#include "MiniGame/MiniGame08.h"

#include "MiniGameFixture.h"

#include <dvkgame/StaticObject3D.h>

#include <cmath>
#include <numbers>

using namespace minitest;

namespace
{

constexpr float kPi = std::numbers::pi_v<float>;

TEST(MiniGame08Turns, WrapQuarterTurnsKeepsEveryCountInMinusOneToTwo)
{
    const int cases[][2] = {{0, 0},  {1, 1},   {2, 2},  {3, -1}, {4, 0},  {5, 1},   {6, 2},
                            {7, -1}, {-1, -1}, {-2, 2}, {-3, 1}, {-4, 0}, {-5, -1}, {-6, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(WrapQuarterTurns(c[0]), c[1]) << c[0];
}

TEST(MiniGame08Turns, SnapQuarterTurnLeavesTheRemainderWithinAQuarterOfPi)
{
    struct SCase
    {
        float angle;
        int step;
        float remainder;
    };
    const SCase cases[] = {
        {0.5f, 0, 0.5f},
        {0.79f, 1, 0.79f - kPi / 2}, // just past 45 degrees snaps on
        {-0.79f, -1, -0.79f + kPi / 2},
        {2.36f, 2, 2.36f - kPi}, // past 135 degrees: a half turn
        {-2.36f, 2, -2.36f + kPi},
        {2.3f, 1, 2.3f - kPi / 2},
        {2 * kPi + 0.1f, 0, 0.1f}, // whole turns drop off first
        {-kPi, 2, 0.0f},
    };
    for (const SCase& c : cases)
    {
        float angle = c.angle;
        EXPECT_EQ(SnapQuarterTurn(angle), c.step) << c.angle;
        EXPECT_NEAR(angle, c.remainder, 1e-4f) << c.angle;
        EXPECT_LE(std::fabs(angle), kPi / 4 + 1e-4f);
    }
}

class MiniGame08Test : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
    }
    // Drags a disc from its far side, 150 from the hub, round by `degrees` in steps of at most 10.
    void TurnBy(int disc, float degrees)
    {
        const float hubX = disc == 0 ? 392.0f : 632.0f, from = disc == 0 ? kPi : 0.0f;
        const int steps = int(std::ceil(std::fabs(degrees) / 10.0f));
        std::vector<std::pair<float, float>> points;
        for (int i = 0; i <= steps; ++i)
        {
            const float a = from + degrees * kPi / 180.0f * float(i) / float(steps);
            points.push_back({hubX + 150.0f * std::cos(a), 384.0f - 150.0f * std::sin(a)});
        }
        DragAlong(mGame, points);
    }
    dvkmath::Vec3f At(int piece) { return mGame.Piece(piece).model->GetPosition3D(); }
    void ExpectNear(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
    {
        EXPECT_NEAR(a.x, b.x, 0.01f);
        EXPECT_NEAR(a.z, b.z, 0.01f);
    }
    // Sets the solved picture: both discs home, every piece at its place, 05 in the shared slot.
    void Solve()
    {
        const int place[7][2] = {{0, 1}, {1, 1}, {0, 2}, {0, 0}, {1, 0}, {0, -1}, {1, -1}};
        mGame.SetTurns(0, 0);
        for (int i = 0; i < 7; ++i)
        {
            CMiniGame08::SPiece& piece = mGame.Piece(i);
            piece.disc = place[i][0];
            piece.slot = place[i][1];
            piece.turn = 0;
            piece.travel = i == 3;
        }
    }

    CMiniGame08 mGame{&mCore};
};

TEST_F(MiniGame08Test, AReleasePastHalfAQuarterSnapsOnAndTheSnapSoundsByTheRemainder)
{
    EXPECT_EQ(mGame.GetTurn(0), 1);
    EXPECT_EQ(mSound.Count(L"mg08_WO_Take_2"), 0);
    TurnBy(0, 60.0f);
    EXPECT_EQ(mSound.Count(L"mg08_WO_Take_2"), 1);
    EXPECT_EQ(mGame.GetTurn(0), 2);
    EXPECT_TRUE(mGame.IsSnapping());
    EXPECT_NEAR(mGame.GetSnapVolume(), 30.0f / 45.0f, 1e-3f);
    // Back at 3 rad/s from the release frame on: 30 degrees (0.52 rad) take 4 frames of 0.05 s.
    EXPECT_NEAR(mGame.GetDragAngle(), -kPi / 6.0f + 0.15f, 1e-3f);
    Frames(mGame, 2);
    EXPECT_TRUE(mGame.IsSnapping());
    EXPECT_EQ(mSound.Count(L"mg08_WO_Put_2"), 0);
    Frames(mGame, 1);
    EXPECT_FALSE(mGame.IsSnapping());
    EXPECT_EQ(mGame.GetActive(), -1);
    EXPECT_EQ(mGame.GetDragAngle(), 0.0f);
    EXPECT_EQ(mSound.Count(L"mg08_WO_Put_2"), 1);

    TurnBy(0, 30.0f); // under half a quarter: back to where it was
    EXPECT_EQ(mGame.GetTurn(0), 2);
}

TEST_F(MiniGame08Test, AReleasePastThreeEighthsOfATurnSnapsByHalfATurnWithoutAJump)
{
    // A drag past 135 degrees, then the release in place.
    TurnBy(1, -140.0f);
    EXPECT_EQ(mGame.GetTurn(1), 1); // -1 + 2
    Frames(mGame, 10);
    // Both ways round the same: the left disc turned the other way.
    std::vector<dvkmath::Vec3f> before;
    const float hubX = 392.0f;
    std::vector<std::pair<float, float>> points;
    for (int i = 0; i <= 14; ++i)
    {
        const float a = kPi + 140.0f * kPi / 180.0f * float(i) / 14.0f;
        points.push_back({hubX + 150.0f * std::cos(a), 384.0f - 150.0f * std::sin(a)});
    }
    MoveTo(points[0].first, points[0].second);
    Button(true);
    mGame.Update(0.05f, &mCursor);
    for (size_t i = 1; i < points.size(); ++i)
    {
        MoveTo(points[i].first, points[i].second);
        Frames(mGame, 1);
    }
    for (int i = 0; i < 7; ++i)
        before.push_back(At(i));
    Button(false);
    mGame.Update(0.0f, &mCursor);    // the snap-back has not moved yet
    EXPECT_EQ(mGame.GetTurn(0), -1); // 1 + 2 wraps
    for (int i = 0; i < 7; ++i)
        ExpectNear(At(i), before[size_t(i)]);
}

TEST_F(MiniGame08Test, TheSharedSlotsPieceChangesDiscWithoutMovingOnScreen)
{
    // After the start piece 09 lies in the shared slot, on the right disc.
    CMiniGame08::SPiece& piece = mGame.Piece(6);
    ASSERT_TRUE(piece.travel);
    ASSERT_EQ(piece.disc, 1);
    ExpectNear(At(6), {0, 0, 0});
    const dvkmath::Vec3f direction = piece.model->GetDirection3D();
    mGame.SetActive(0);
    mGame.RotateDisc(0.0f);
    EXPECT_EQ(piece.disc, 0);
    ExpectNear(At(6), {0, 0, 0});
    EXPECT_NEAR(piece.model->GetDirection3D().x, direction.x, 1e-4f);
    EXPECT_NEAR(piece.model->GetDirection3D().z, direction.z, 1e-4f);
    // A quarter of the left disc carries it up the screen, on the left disc.
    mGame.SetActive(-1);
    TurnBy(0, 90.0f);
    Frames(mGame, 2);
    EXPECT_EQ(piece.disc, 0);
    EXPECT_FALSE(piece.travel);
    ExpectNear(At(6), {-120, 0, 120});
}

TEST_F(MiniGame08Test, OnlyThePictureWithBothDiscsHomeIsSolved)
{
    mGame.CheckSolved();
    EXPECT_EQ(mGame.GetEnd(), 0);
    mGame.SetTurns(0, 0); // the discs home alone
    mGame.CheckSolved();
    EXPECT_EQ(mGame.GetEnd(), 0);

    Solve();
    mGame.SetTurns(0, 1);
    mGame.CheckSolved();
    EXPECT_EQ(mGame.GetEnd(), 0);
    Solve();
    mGame.Piece(3).travel = 0; // 05 not in the shared slot
    mGame.CheckSolved();
    EXPECT_EQ(mGame.GetEnd(), 0);
    Solve();
    mGame.Piece(0).turn = 1; // 01 turned a quarter
    mGame.CheckSolved();
    EXPECT_EQ(mGame.GetEnd(), 0);
    Solve();
    mGame.CheckSolved();
    EXPECT_EQ(mGame.GetEnd(), 1);
    EXPECT_TRUE(mGame.IsWon());
}

TEST_F(MiniGame08Test, AWonGameClosesTwoAndAHalfSecondsAfterTheWin)
{
    Solve();
    TurnBy(1, 90.0f); // away and back
    EXPECT_EQ(mGame.GetEnd(), 0);
    Frames(mGame, 2);
    TurnBy(1, -90.0f); // the winning turn
    ASSERT_EQ(mGame.GetEnd(), 1);
    EXPECT_EQ(mGame.GetTurn(1), 0);
    Frames(mGame, 68); // 3.4 s: closing began at 2.5 s
    EXPECT_FALSE(mGame.IsFinished());
    Frames(mGame, 4);
    EXPECT_TRUE(mGame.IsFinished());
}

} // namespace
