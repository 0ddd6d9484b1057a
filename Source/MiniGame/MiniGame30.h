// Mini-game 30, the water pipes: three boards of pipe fittings joined by pipe runs. Each fitting has four
// ports a quarter turn apart, outlets or inlets by its kind; a click turns it a quarter clockwise. Water
// enters node 1 from the source above it and flows out of every outlet of a wet fitting into a facing
// inlet. A board is solved when every run carries water out of a wet fitting's outlet; after boards 1
// and 2 a dark fade brings the next one, and board 3 wins.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"
#include "Objects/Points.h"

#include <array>
#include <memory>

class CMiniGame30 : public CBaseMiniGame
{
  public:
    static constexpr int kBoards = 3;
    static constexpr int kMaxNodes = 20;
    static constexpr std::array<int, kBoards> kNodeCounts{15, 18, 20};
    // The number of runs of each board: all of them must carry water.
    static constexpr std::array<int, kBoards> kFlowCounts{18, 24, 27};
    static constexpr std::array<int, kBoards> kExitNodes{12, 16, 19};
    // The batch step of the flow check and the drops, in seconds.
    static constexpr float kBatchStep = 0.33f;

    // A fitting: mModel the fitting drawn and turned, mMoveProgress its turn's progress (0 idle), mAngle
    // its angle (never wrapped), mAngleStart and mAngleTarget the turn's ends.
    class CNode : public CModel
    {
      public:
        // Port k points along (sin(a + k pi/2), 0, cos(a + k pi/2)) for the angle a.
        void UpdatePortDirections();
        // Sends the water on from this wet node through each outlet into a facing inlet of a neighbour,
        // `depth` bounding the walk (no visited mark: a node is flooded on every path that reaches it).
        void Flood(int depth);
        // The link of this node that leads to `other`, or -1.
        int LinkTo(const CNode* other) const;

        dvkgame::CStaticObject3D* mUpper = nullptr;     // "point_verh_NN": placed, not drawn
        dvkgame::CStaticObject3D* mShadow = nullptr;    // "point_NN_S": under the fitting, not turned
        dvkgame::CTriangleObject3D* mPick = nullptr;    // "point_NN_T"
        dvkgame::CStaticObject3D* mReference = nullptr; // "point_NN" again: gives the place
        dvkmath::Vec3f mHome{};                         // the node's place
        dvkmath::Vec3f mFacing{};                       // the reference's direction
        int mHover = 0;
        int mWet = 0;
        int mFilling = 0; // 1 after the fill sound, 0 after the drain sound
        CModel mRing;     // mModel "krug", scaled by the water level
        float mLevel = 1.0f;
        int mIndex = 0;
        std::array<int, 4> mPortKinds{}; // 1 outlet, 0 inlet
        std::array<dvkmath::Vec3f, 4> mPorts{};
        std::array<CNode*, 4> mLinks{};
        std::array<int, 4> mFlowing{};
    };

    // The fitting kinds by their outlets: A port 0; B ports 0, 2; C ports 0, 1; D ports 0, 1, 3.
    static std::array<int, 4> PortKindsOf(char kind);
    // Counts the links that carry water out of a wet node's outlet, each link once, and marks them in
    // the nodes' flowing flags (cleared by the caller).
    static int CountFlow(CNode* nodes, int count);

    explicit CMiniGame30(dvkgame::CGameCore* core);
    ~CMiniGame30() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // Read by the tests.
    const CNode& GetNode(int board, int j) const { return mNodes[size_t(board)][size_t(j)]; }
    int GetBoard() const { return mBoard; }
    int IsBusy() const { return mBusy; }
    float GetChangeProgress() const { return mChange; }
    float GetOverlayAlpha() const { return mOverlayAlpha; }
    int GetLastFlowCount() const { return mLastFlowCount; }
    int LiveDrops() const { return mDrops ? mDrops->mCountLive : 0; }
    bool HasDropPool() const { return mDrops != nullptr; }
    // Drops the drop pool, as when its set-up fails.
    void DropPool();
    // The batch clock (kept across games, never reset).
    static float GetBatchClock();

  private:
    void ResetBoards();
    void BuildLinks();
    void HandleClick();
    void RunBatches(float dt);
    void RunBatch();
    void AddDrops(const dvkmath::Vec3f& middle, const dvkmath::Vec3f& along, float length, int count);
    void UpdateTurns(float dt);
    void UpdateWater(float dt);
    void UpdateBoardChange(float dt);
    CNode* Nodes() { return mNodes[size_t(mBoard)].data(); }
    int NodeCount() const { return kNodeCounts[size_t(mBoard)]; }

    dvkmath::Vec3f mCursor{};
    int mEnded = 0;
    int mBusy = 0;
    float mEndTimer = 0.0f;
    int mBoard = 0;
    std::unique_ptr<PointsSystem> mDrops;
    SPointsSystemDesc mDropDesc;
    std::array<CModel, kBoards> mBacks{};
    float mChange = 0.0f; // the board change's progress, 0 when none runs
    int mChanged = 0;     // the board index has moved on in this change
    std::array<std::array<CNode, kMaxNodes>, kBoards> mNodes{};
    CModel mOverlay; // "Plane01" of Dark_rectang.DVKM
    float mOverlayAlpha = 0.0f;
    int mLastFlowCount = 0;
};
