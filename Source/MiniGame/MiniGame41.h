// Mini-game 41, the mine railway: carts of four cargoes stand on a 6 x 6 board; a drag slides a whole
// row or column, which settles on whole cells. When rows 1 to 4 of column 4 hold the cargoes the signs
// name and the cell above them is free, a train takes the four carts away; three trains solve it.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"

#include <array>

class CMiniGame41 : public CBaseMiniGame
{
  public:
    static constexpr int kSize = 6;
    static constexpr int kCells = kSize * kSize;
    static constexpr int kCarts = 15;
    static constexpr int kStages = 3;
    static constexpr int kEmpty = 99;
    static constexpr int kTrainColumn = 4;
    static constexpr std::array<int, kStages> kStageCarts{9, 12, 15};
    // The type each sign place asks for (place k beside row k + 1 of the train column), per stage.
    static constexpr std::array<std::array<int, 4>, kStages> kStageSigns{
        {{0, 1, 2, 3}, {0, 3, 1, 2}, {3, 2, 1, 0}}};
    using SLayout = std::array<int, kCells>;
    static const std::array<SLayout, kStages> kLayouts;

    // A cart: its cargo type is its number modulo 4; the pulse of CModel shows a cart blocking the train.
    struct SCart : CModel
    {
        dvkgame::CTriangleObject3D* mPick = nullptr;
        int mNumber = 0;
        int mType = 0;
        dvkmath::Vec3f mGrab{}; // cursor minus position at the last press
        int mInLine = 0;
        int mHover = 0;
        int mStop = 0; // the stop sound has played at a board edge
    };
    // A piece with a rest place of its own (locomotive, platform, signs, highlights).
    struct SPiece : CModel
    {
        dvkmath::Vec3f mHome{};
        int mState = 0;
    };

    explicit CMiniGame41(dvkgame::CGameCore* core);
    ~CMiniGame41() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override;
    int Skip() override;

    static dvkmath::Vec3f CellPoint(int cell);

    // Read by the tests.
    const SCart& GetCart(int k) const { return mCarts[size_t(k)]; }
    int GetCell(int row, int column) const { return mBoard[size_t(row * kSize + column)]; }
    int GetStage() const { return mStage; }
    int GetAxis() const { return mAxis; }
    int IsTrainRunning() const { return mTrain; }
    int GetTrainState() const { return mLoco.mState; }
    const SPiece& GetSign(int type) const { return mSigns[size_t(type)]; }
    const dvkmath::Vec3f& GetSignPlace(int place) const { return mSignPlaces[size_t(place)]; }
    int GetEnded() const { return mEnded; }
    // Lays a board out (the stage's own layout at every stage change); the tests lay their own.
    void CopyLayout(const SLayout& layout);
    // Every cart of the stage that the board names at its cell's point.
    void PlacePieces();

  private:
    void ResetGame();
    void NextStage();
    void PlaceSigns();
    bool ArePiecesIdle() const;
    void HandleClick();
    void StartSlide();
    void MoveLine(dvkgame::CMouseCursor* cursor);
    void EndSlide();
    // The cell an in-line cart settles in: one closer than 50, else the nearest of its line.
    int SettleCell(const SCart& cart) const;
    void PinToLine(dvkgame::CMouseCursor* cursor);
    void ReleaseStopFlags();
    void UpdateCarts(float dt);
    void MoveTrain(float dt);
    void TestRoute();
    void RunTrain();
    void RunFade(float dt);
    void PutTrainBack();
    void StopErrorSound();
    int CartCount() const { return kStageCarts[size_t(mStage)]; }

    SPiece mBack;                                   // "back"; its floats keep the stage fade
    dvkgame::CStaticObject3D* mShadow = nullptr;    // "ten"
    dvkgame::CStaticObject3D* mFurniture = nullptr; // "mebel"
    SPiece mRowBar;                                 // "sel_horz"
    SPiece mColumnBar;                              // "sel_vert"
    SPiece mLoco;                                   // "tyagach"
    SPiece mPlatform;                               // "platforma"
    std::array<SPiece, 4> mSigns{};
    std::array<dvkmath::Vec3f, 4> mSignPlaces{};
    std::array<SCart, kCarts> mCarts{};
    SLayout mBoard{};
    int mStage = 0;
    dvkmath::Vec3f mCursor{};
    dvkmath::Vec3f mPress{};
    int mGrabbed = -1;
    int mAxis = -1; // 0 row, 1 column
    int mGrabRow = 0;
    int mGrabColumn = 0;
    int mSlideLock = 0;
    int mTrain = 0;
    int mErrorSound = 0;
    float mFadeProgress = 0.0f;
    float mFadeAlpha = 0.0f;
    int mEnded = 0;
    float mEndTimer = 0.0f;
};
