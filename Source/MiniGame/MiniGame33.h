// Mini-game 33, the turning stones: eighteen stones in three columns of six, plain or marked; a click on
// one of the ten pivots between them turns the four stones round it one step clockwise. Three stages,
// each matched against the pattern on the display beside the board; the last match sets the gears and
// the chain going.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"
#include "MiniGame/PointGrid.h"

#include <array>

class CMiniGame33 : public CBaseMiniGame
{
  public:
    static constexpr int kStones = 18;
    static constexpr int kPivots = 10;
    static constexpr int kGears = 8;
    static constexpr int kStages = 3;

    // A stone of the board (mModel plain, mMarked marked, tweened by the CModel positions) or a mark of
    // the display (mModel "tochka").
    class CStone : public CModel
    {
      public:
        dvkgame::CStaticObject3D* mMarked = nullptr;
        int mState = 0; // 0 plain, 1 marked
    };
    // A gear: mModel the wheel, mAxle its axle.
    struct SGear : CModel
    {
        dvkgame::CStaticObject3D* mAxle = nullptr;
        int mTeeth = 0;
        int mDirection = 1;
    };
    // A pivot: mModel the frame "ramka", its arrow and highlight.
    struct SPivot : CModel
    {
        dvkgame::CStaticObject3D* mArrow = nullptr;   // "strelka"
        dvkgame::CStaticObject3D* mOverlay = nullptr; // "overlay"
        float mHover = 0.0f;
        float mArrowAngle = 0.0f;
    };

    // The starting boards of the three stages, then their targets; stone j = 6 c + r (column c from the
    // left, row r from the bottom); 1 marked.
    static const std::array<int, 2 * kStages * kStones> kPatterns;

    explicit CMiniGame33(dvkgame::CGameCore* core);
    ~CMiniGame33() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // True when every stone's state equals the current stage's target.
    bool IsMatched() const;

    // Read by the tests.
    const CStone& GetStone(int j) const { return mStones[static_cast<size_t>(j)]; }
    const CStone& GetMark(int j) const { return mMarks[static_cast<size_t>(j)]; }
    const SPivot& GetPivot(int m) const { return mPivots[static_cast<size_t>(m)]; }
    const SGear& GetGear(int i) const { return mGears[static_cast<size_t>(i)]; }
    int GetStage() const { return mStage; }
    int IsBusy() const { return mBusy; }
    int IsGearsRunning() const { return mGearsRunning; }
    float GetMatchTimer() const { return mMatchTimer; }
    float GetFadeProgress() const { return mFade.mMoveProgress; }
    float GetFadeAlpha() const { return mFadeAlpha; }
    float GetChainClock() const { return mChainClock; }
    dvkmath::Vec3f GetPivotPoint(int m) const;

  private:
    void ResetGame();
    void LoadStage(int stage);
    void TurnGroup();
    void UpdatePivots(float dt);
    void UpdateStones(float dt);
    void UpdateMatch(float dt);
    void UpdateGears(float dt);
    void UpdateStageFade(float dt);

    dvkgame::CStaticObject3D* mBack = nullptr; // "S_back"
    dvkmath::Vec3f mCursor{};
    int mEnded = 0;
    int mBusy = 0;
    int mGearsRunning = 0;
    float mMatchTimer = 0.0f;
    float mEndTimer = 0.0f;
    float mChainClock = 0.0f;
    int mStage = 0;
    // The turn in progress: top-left, top-right, bottom-left, bottom-right.
    std::array<int, 4> mTurn{-1, -1, -1, -1};
    dvkgame::CStaticObject3D* mFurniture = nullptr; // "mebel"
    dvkgame::CStaticObject3D* mChain = nullptr;     // "cep"
    std::array<SGear, kGears> mGears{};
    std::array<CStone, kStones> mStones{};
    std::array<CStone, kStones> mMarks{};
    CPointGrid mBoardPoints;
    CPointGrid mMarkPoints;
    CPointGrid mPivotPoints;
    std::array<SPivot, kPivots> mPivots{};
    CModel mFade; // "Plane01" of Dark_rectang.DVKM; the stage change's progress
    float mFadeAlpha = 0.0f;
};
