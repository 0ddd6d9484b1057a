// Mini-game 07 on the generated bridge: placing pieces on the strip, the column of a drop, lifting and
// re-laying a piece, and the three stages.
#include "MiniGame/MiniGame07.h"

#include "MiniGameFixture.h"

#include <dvkgame/StaticObject3D.h>

using namespace minitest;

namespace
{

// Columns that fill each stage's strip with its six pieces.
constexpr int kColumns[3][6] = {{0, 2, 5, 7, 10, 11}, {0, 1, 11, 10, 4, 7}, {0, 7, 11, 3, 1, 8}};

class MiniGame07Test : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
    }
    int Covered() const
    {
        int n = 0;
        for (int c = 0; c < CMiniGame07::kCells; ++c)
            n += mGame.Strip(c) > 0;
        return n;
    }

    CMiniGame07 mGame{&mCore};
};

TEST_F(MiniGame07Test, APieceFitsOnlyOnFreeCellsInsideTheStrip)
{
    struct SCase
    {
        int column, piece;
        bool placed;
    } cases[] = {{-1, 0, false}, {12, 0, false}, {11, 0, true}, {9, 2, false}, {10, 2, true}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.column << " " << c.piece);
        EXPECT_EQ(mGame.TryPlacePiece(c.column, c.piece), c.placed);
    }
    EXPECT_EQ(Covered(), 5);              // {11, 12, 14} and {10, 13}
    EXPECT_EQ(mSound.mPlayed.size(), 0u); // refused placements are silent
}

TEST_F(MiniGame07Test, LiftingAPieceFreesExactlyItsCellsAndRelayingRestoresTheStrip)
{
    ASSERT_TRUE(mGame.TryPlacePiece(0, 0)); // {0, 1, 3}
    ASSERT_TRUE(mGame.TryPlacePiece(2, 3)); // {2, 4}
    mGame.LiftPiece(0);
    EXPECT_EQ(Covered(), 2);
    EXPECT_EQ(mGame.Strip(2), 1);
    EXPECT_EQ(mGame.Strip(0), -1);
    ASSERT_TRUE(mGame.TryPlacePiece(0, 0));
    EXPECT_EQ(Covered(), 5);
}

TEST_F(MiniGame07Test, ADropUpToOneAndAHalfCellsLeftOfTheStripLandsOnCellZero)
{
    // Piece 3 ({0, 2}) sits at the tray's third place; its left end is where it is taken.
    const dvkmath::Vec3f tray = mGame.Piece(3).bodyTray->GetPosition3D();
    PressAt(mGame, tray.x + 512.0f, 384.0f - tray.z);
    ASSERT_EQ(mGame.GetHeld(), 3);
    const float cellZero = mGame.GetOrigin().x + 512.0f;
    PressAt(mGame, cellZero - 45.0f, 307.0f); // the column value lies between -1 and 0
    EXPECT_EQ(mGame.GetHeld(), -1);
    EXPECT_EQ(mGame.Piece(3).column, 0);
    EXPECT_EQ(mSound.Count(L"mg07_WO_Put_1"), 1);
}

TEST_F(MiniGame07Test, FullStripsSlideToTheNextStageAndTheThirdWinsWithoutASlide)
{
    for (int stage = 0; stage < 3; ++stage)
    {
        ASSERT_EQ(mGame.GetStage(), stage);
        for (int k = 0; k < 6; ++k)
            ASSERT_TRUE(mGame.TryPlacePiece(kColumns[stage][k], stage * 6 + k)) << stage << " " << k;
        if (stage < 2)
        {
            EXPECT_TRUE(mGame.IsSliding());
            Frames(mGame, 21); // the one-second slide
            EXPECT_FALSE(mGame.IsSliding());
        }
    }
    EXPECT_EQ(mGame.GetStage(), 2);
    EXPECT_FALSE(mGame.IsSliding());
    EXPECT_EQ(mGame.GetEnd(), 1);
    EXPECT_TRUE(mGame.IsWon());
    EXPECT_FLOAT_EQ(mGame.GetEndTime(), 0.0f);
}

} // namespace
