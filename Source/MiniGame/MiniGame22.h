// Mini-game 22, the pipes and the heated tiles: loose pipes carried from a tray onto a 10 x 10 board lay
// one water path from the tap; spouts throw the water across a cell onto the tiles there, and with the
// tap open the wet tiles cool. Solved when all eight tiles are cold.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"
#include "MiniGame/PointGrid.h"
#include "Objects/Points.h"

#include <array>
#include <memory>

class CMiniGame22 : public CBaseMiniGame
{
  public:
    static constexpr int kPipes = 30;
    static constexpr int kLoosePipes = 25;
    static constexpr int kTiles = 8;
    static constexpr int kEntryCell = 98;
    static constexpr std::array<int, kTiles> kTileCells{14, 21, 27, 43, 58, 65, 72, 86};

    // One end of a pipe: the direction out of it, a spout (water crosses one empty cell), flowing.
    struct SPipeEnd
    {
        dvkmath::Vec3f mOut{-1.0f, 0.0f, 0.0f};
        int mSpout = 0;
        int mFlowing = 0;
    };

    // A pipe (or the tap's outlet, without models).
    struct CNode : CModel
    {
        dvkgame::CTriangleObject3D* mPick = nullptr;
        dvkmath::Vec3f mHome{};
        int mHeld = 0;
        int mHover = 0;
        int mState = 0;                             // 1: fixed
        dvkmath::Vec3f mSplash{500.0f, 0.0f, 0.0f}; // where falling water lands; x 500: nowhere
        int mSpan = 0;                              // 0 one cell, 1 two, 2 three
        int mVertical = 0;                          // two cells: 0 the second at +60 x, 1 at -60 z
        int mNumber = 0;
        int mWet = 0;
        std::array<SPipeEnd, 2> mEnds{};
        CNode* mNextPipe = nullptr;
    };

    struct CBar : CModel
    {
        float mHeat = 0.02f;
        int mHeating = 1;
    };

    struct CTap : CModel
    {
        dvkgame::CTriangleObject3D* mPick = nullptr;
        int mHover = 0;
        float mOpening = 0.0f; // 0 closed to about 1 open
    };

    // A pipe's fixed description; ends point along kPlusX, kMinusX, kPlusZ or kMinusZ.
    enum EOut
    {
        kPlusX,
        kMinusX,
        kPlusZ,
        kMinusZ
    };
    struct SPipeInfo
    {
        int model; // n of "pipe_%.2d"
        int span;
        int vertical;
        int out0, spout0, out1, spout1;
        float trayX, trayZ; // the loose pipes' place in the tray
        int solutionCell;
    };
    static const std::array<SPipeInfo, kPipes>& PipeTable();

    explicit CMiniGame22(dvkgame::CGameCore* core);
    ~CMiniGame22() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // Read by the tests.
    const CNode& GetPipe(int i) const { return mPipes[size_t(i)]; }
    const CNode& GetSource() const { return mSource; }
    const CBar& GetTile(int i) const { return mTiles[size_t(i)]; }
    const CTap& GetTap() const { return mTap; }
    const CPointGrid& GetGrid() const { return mGrid; }
    int IsTapOpen() const { return mTapOpen; }
    int IsHolding() const { return mHolding; }
    float GetRecordedOpening() const { return mRecordedOpening; }
    bool HasWater() const { return mParticles != nullptr; }
    // Drops the water pool, as a failed set-up does (the tests of the game without water).
    void DropWater() { mParticles.reset(); }

  private:
    void ResetBoard();
    void HandleInput();
    void ConnectSource();
    void FlowWater();
    int LinkAt(const dvkmath::Vec3f& point, CNode& cur, SPipeEnd& e, bool jump);
    bool TryInlet(const dvkmath::Vec3f& point, const dvkmath::Vec3f& cell, CNode& cur, SPipeEnd& e, bool jump,
                  CNode& pipe);
    CNode& LastPipe();
    void UpdateTap(float dt);
    void WaterTick(float dt);
    void EmitWater(CNode& pipe, const SPipeEnd& end);
    void MovePipes(float dt);
    void UpdateTiles(float dt);
    void MarkCells();
    void SendHome(CNode& pipe);
    bool Fits(const CNode& pipe, int cell) const;
    dvkmath::Vec3f Cell(int i) const;

    dvkgame::CStaticObject3D* mBack = nullptr;
    dvkgame::CStaticObject3D* mBolt = nullptr;
    dvkgame::CStaticObject3D* mFurniture = nullptr;
    dvkmath::Vec3f mCursor{};
    dvkmath::Vec3f mGrabOffset{};
    int mEnded = 0;
    int mHolding = 0;
    float mEndTimer = 0.0f;
    CNode mSource;
    std::array<CNode, kPipes> mPipes{};
    std::array<CBar, kTiles> mTiles{};
    CTap mTap;
    int mTapOpen = 0;
    float mRecordedOpening = 0.0f; // the tap's opening as the water tick saw it
    CPointGrid mGrid{10, 10, -375, -270, 60};
    std::unique_ptr<PointsSystem> mParticles;
    SPointsSystemDesc mParticleDesc;
};
