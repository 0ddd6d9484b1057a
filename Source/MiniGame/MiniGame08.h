// Mini-game 08, the picture on two turning discs: seven pieces in the quarter-turn slots of two
// overlapping discs; the piece in the shared slot changes over to whichever disc turns next.
#pragma once

#include "MiniGame/BaseMiniGame.h"

#include <array>

// n wrapped to -1..2 quarter turns.
int WrapQuarterTurns(int n);
// The quarter-turn step nearest to an angle (-1, 0, 1 or 2); the angle keeps the remainder, within a
// quarter of pi of 0.
int SnapQuarterTurn(float& angle);

class CMiniGame08 : public CBaseMiniGame
{
  public:
    static constexpr int kPieces = 7;

    struct SPiece
    {
        dvkgame::CStaticObject3D* model = nullptr;
        int turn = 0; // quarter turns of the piece's yaw relative to its disc
        int slot = 0; // quarter turns of its place around its disc's hub, relative to the disc
        int disc = 0; // 0 left, 1 right
        float leftRadius = 0.0f, rightRadius = 0.0f;
        unsigned char travel = 0; // lies in the shared slot: moves with the next disc turned
    };

    explicit CMiniGame08(dvkgame::CGameCore* core);
    ~CMiniGame08() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    // Turns the active disc by a further angle and lays it out.
    void RotateDisc(float delta);
    // Ends a turn: the active disc snaps to a quarter turn, the shared slot's piece is marked.
    void SnapDisc();
    void CheckSolved();

    // Read and set up by the tests.
    SPiece& Piece(int i) { return mPieces[size_t(i)]; }
    int GetTurn(int disc) const { return disc == 0 ? mLeftTurn : mRightTurn; }
    void SetTurns(int left, int right) { mLeftTurn = left, mRightTurn = right; }
    void SetActive(int disc) { mActive = disc; }
    int GetActive() const { return mActive; }
    float GetDragAngle() const { return mDragAngle; }
    bool IsSnapping() const { return mSnapping != 0; }
    float GetSnapVolume() const { return mSnapVolume; }
    const dvkmath::Vec3f& GetHub(int disc) const { return disc == 0 ? mLeftHub : mRightHub; }
    int GetEnd() const { return mEnd; }
    float GetEndTime() const { return mEndTime; }

  private:
    void LayOut();
    void Grab();
    void Turn();
    void SnapBack(float dt);

    std::array<SPiece, kPieces> mPieces{};
    int mLeftTurn = 0, mRightTurn = 0;
    float mDragAngle = 0.0f;
    int mActive = -1;
    dvkmath::Vec3f mGrab{}, mCursor{};
    int mSnapping = 0;
    float mSnapVolume = 0.0f;
    dvkmath::Vec3f mLeftHub{}, mRightHub{};
    int mEnd = 0;
    float mEndTime = 0.0f;

    dvkgame::CStaticObject3D* mBack = nullptr;
    dvkgame::CStaticObject3D* mLeftRim = nullptr;
    dvkgame::CStaticObject3D* mRightRim = nullptr;
    dvkgame::CStaticObject3D* mLeftHubModel = nullptr;
    dvkgame::CStaticObject3D* mRightHubModel = nullptr;
    dvkgame::CTriangleObject3D* mLeftPick = nullptr;
    dvkgame::CTriangleObject3D* mRightPick = nullptr;
};
