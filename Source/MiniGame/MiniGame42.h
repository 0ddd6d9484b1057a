// Mini-game 42, the ropes: mini-game 21's rules on a larger board. Twenty-three bolts in twenty-four holes
// of a point set, forty-three ropes in a strip of triangles; solved when no rope is bad, the bolts fill
// holes 1 to 23 and a rope joins the bolts in holes 2 and 3.
#pragma once

#include "MiniGame/MiniGame21.h"

namespace dvkgame
{
class CPointObject3D;
}

class CMiniGame42 : public CBaseMiniGame
{
  public:
    static constexpr int kBolts = 23;
    static constexpr int kRopes = 43;
    static constexpr int kHoles = 24;
    // The hole each bolt starts in (hole 17 starts free).
    static constexpr std::array<int, kBolts> kStartHoles{6, 0,  1, 3,  11, 2,  4,  8,  16, 5,  12, 10,
                                                         9, 15, 7, 14, 13, 18, 19, 20, 21, 22, 23};
    using CNode = CMiniGame21::CNode;
    using CRope = CMiniGame21::CRope;
    // The ropes' end bolts: the odd chain, the even chain, then the zigzag between them.
    static std::array<int, 2> RopeEnds(int rope);

    explicit CMiniGame42(dvkgame::CGameCore* core);
    ~CMiniGame42() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // Read by the tests.
    const CNode& GetBolt(int i) const { return mBolts[size_t(i)]; }
    const CRope& GetRope(int i) const { return mRopes[size_t(i)]; }
    const CPointGrid& GetGrid() const { return mGrid; }
    int BadRopes() const;
    int IsHolding() const { return mHolding; }
    int GetEnded() const { return mEnded; }
    // Puts the bolts into the given holes at once and marks the holes (the tests' layouts).
    void PlaceBolts(const std::array<int, kBolts>& holes);
    // The goal: no bad rope, nothing held, hole 0 free and 1 to 23 taken, a rope between holes 2 and 3.
    bool IsGoalReached() const;

  private:
    void ResetBoard();
    void HandleInput();
    void UpdateWires();
    void UpdateShadows(float dt);
    void RenderRope(CRope& rope, const dvkmath::Vec3f& at);

    dvkgame::CStaticObject3D* mBack = nullptr; // "S_back"
    dvkgame::CPointObject3D* mPointSet = nullptr;
    CPointGrid mGrid;
    std::array<CNode, kBolts> mBolts{};
    std::array<CRope, kRopes> mRopes{};
    std::array<CRope, kRopes> mRopeShadows{};
    dvkmath::Vec3f mCursor{};
    int mEnded = 0;
    int mHolding = 0;
    float mEndTimer = 0.0f;
    float mGlowPhase = 0.01f;
    float mGlow = 0.0f;
    float mGlowSpeed = 0.5f;
    dvkgame::CGUIForm* mResetForm = nullptr;
    dvkgame::CGUIBaseObject* mResetButton = nullptr;
};
