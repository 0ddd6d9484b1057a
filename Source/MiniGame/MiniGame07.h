// Mini-game 07, the bridge: in three stages, six comb-shaped pieces dragged from a tray are interleaved
// to cover a strip of 15 cells; a full strip slides the picture to the next stage, the third wins.
#pragma once

#include "MiniGame/BaseMiniGame.h"

#include <array>

// 2t² up to 0.5, then 1 - 2(t - 1)².
float EaseInOutQuad(float t);

class CMiniGame07 : public CBaseMiniGame
{
  public:
    static constexpr int kPieces = 18;
    static constexpr int kPerStage = 6;
    static constexpr int kCells = 15;
    static constexpr float kCellWidth = 63.0f;
    static constexpr float kBridgeScale = 1.515f;

    struct SPiece
    {
        dvkgame::CStaticObject3D* bodyBridge = nullptr;
        dvkgame::CStaticObject3D* bodyTray = nullptr;
        dvkgame::CStaticObject3D* plankBridge = nullptr;
        dvkgame::CStaticObject3D* plankTray = nullptr;
        dvkgame::CTriangleObject3D* pickBridge = nullptr;
        dvkgame::CTriangleObject3D* pickTray = nullptr;
        std::array<int, kCells> mask{};
        int column = 0;
        unsigned char placed = 0, hover = 0;
        dvkmath::Vec3f saved{};
    };

    explicit CMiniGame07(dvkgame::CGameCore* core);
    ~CMiniGame07() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    // Places a piece with its left end at a strip cell; false (nothing changed) when it does not fit.
    bool TryPlacePiece(int column, int piece);
    // Takes a placed piece off the strip, freeing exactly its cells.
    void LiftPiece(int piece);
    void NextStage();

    // Read by the tests.
    int GetStage() const { return mStage; }
    int Strip(int cell) const { return mStrip[size_t(cell)]; }
    const SPiece& Piece(int i) const { return mPieces[size_t(i)]; }
    int GetHeld() const { return mHeld; }
    bool IsSliding() const { return mSliding != 0; }
    int GetEnd() const { return mEnd; }
    float GetEndTime() const { return mEndTime; }
    const dvkmath::Vec3f& GetOrigin() const { return mOrigin; }

  private:
    void Slide(float dt);
    void PlayPieces(float dt);
    void SetPieceBody(SPiece& piece, const dvkmath::Vec3f& at);
    // Drawn, then once more slightly higher as a half-strength overlay.
    static void DrawHighlighted(dvkgame::CStaticObject3D* model, float rise);

    std::array<SPiece, kPieces> mPieces{};
    std::array<dvkmath::Vec3f, kPieces> mHomes{};
    std::array<int, kCells> mStrip{};
    int mStage = 0;
    unsigned char mSliding = 0;
    float mSlideProgress = 0.0f;
    int mHeld = -1;
    dvkmath::Vec3f mGrabOffset{};
    float mFlyProgress = -1.0f;
    dvkmath::Vec3f mFlyStart{};
    dvkmath::Vec3f mOrigin{-440.0f, 0.0f, 77.0f};
    dvkmath::Vec3f mCursor{};
    float mWaterPhase = 0.0f;
    int mEnd = 0;
    float mEndTime = 0.0f;

    dvkgame::CStaticObject3D* mBridge = nullptr;
    dvkgame::CTriangleObject3D* mBuildArea = nullptr;
    std::array<dvkgame::CStaticObject3D*, 3> mBacks{};
    std::array<dvkgame::CStaticObject3D*, 8> mWater{};
    std::array<dvkgame::CStaticObject3D*, 4> mBoards{};
    std::array<dvkmath::Vec3f, 3> mBackHomes{};
    std::array<dvkmath::Vec3f, 8> mWaterHomes{};
    std::array<dvkmath::Vec3f, 4> mBoardHomes{};
};
