// Mini-game 21, the wires between bolts: eleven bolts in sixteen holes of a 4 x 4 board, seventeen wires
// between them. A click unscrews a bolt, a second click screws it into a free hole near it; wires that
// cross, run over a bolt or lie on each other glow red (crossings spark). Solved when no wire is bad and
// no bolt is in the hand.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"
#include "MiniGame/PointGrid.h"
#include "Objects/Points.h"

#include <array>
#include <memory>
#include <span>

namespace dvkgame
{
class CGUIForm;
}

class CMiniGame21 : public CBaseMiniGame
{
  public:
    static constexpr int kBolts = 11;
    static constexpr int kWires = 17;
    static constexpr int kHoles = 16;
    static constexpr int kMaxCrossPoints = 10;
    // The hole each bolt starts in, and the wires' end bolts (A, B).
    static constexpr std::array<int, kBolts> kStartHoles{6, 5, 2, 8, 7, 9, 15, 11, 14, 12, 10};
    static constexpr std::array<std::array<int, 2>, kWires> kWireEnds{{{0, 1},
                                                                       {0, 2},
                                                                       {0, 3},
                                                                       {3, 2},
                                                                       {2, 1},
                                                                       {3, 6},
                                                                       {1, 6},
                                                                       {1, 9},
                                                                       {7, 6},
                                                                       {7, 10},
                                                                       {4, 8},
                                                                       {8, 9},
                                                                       {9, 10},
                                                                       {4, 5},
                                                                       {5, 9},
                                                                       {1, 4},
                                                                       {6, 10}}};

    // A bolt: mModel the bolt, its shadow, head and pick; mHome its start hole; the screw-in move of
    // CModel (mStart, mPosition, mTarget, mMoveProgress).
    struct CNode : CModel
    {
        dvkgame::CStaticObject3D* mShadow = nullptr; // "Bolt_shad"
        dvkgame::CStaticObject3D* mTop = nullptr;    // "Bolt_top"
        dvkgame::CTriangleObject3D* mPick = nullptr; // "Bolt_T"
        dvkmath::Vec3f mHome{};
        int mHeld = 0; // in the hand, or still moving into a hole
        int mHover = 0;
        float mLift = 0.0f; // 0 to about 10
        float mTurn = 0.0f; // 0 to about 2 pi
    };

    // A wire (or a wire's shadow, without ends): drawn from mPosition along mDir, mLength x 102 long.
    struct CRope : CModel
    {
        CNode* mEndA = nullptr;
        CNode* mEndB = nullptr;
        std::array<dvkmath::Vec3f, kMaxCrossPoints> mCrossPoints{};
        int mCrossCount = 0;
        dvkmath::Vec3f mDir{0.0f, 0.0f, 1.0f};
        float mLength = 0.0f;
        int mBad = 0;                             // crosses a wire, runs over a bolt or overlaps a wire
        int mSparking = 0;                        // crosses a wire
        dvkgame::CStaticObject3D* mRed = nullptr; // mini-game 42's red overdraw of a bad rope
    };

    explicit CMiniGame21(dvkgame::CGameCore* core);
    ~CMiniGame21() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // Read by the tests.
    const CNode& GetBolt(int i) const { return mBolts[static_cast<size_t>(i)]; }
    const CRope& GetWire(int i) const { return mWires[static_cast<size_t>(i)]; }
    const CPointGrid& GetGrid() const { return mGrid; }
    int BadWires() const;
    int IsHolding() const { return mHolding; }
    int GetEnded() const { return mEnded; }
    bool HasSparks() const { return mParticles != nullptr; }
    int LiveSparks() const;
    dvkgame::CGUIBaseObject* GetResetButton() const { return mResetButton; }
    // Puts the bolts into the given holes at once (the tests' layouts).
    void PlaceBolts(const std::array<int, kBolts>& holes);

    // The rules shared with mini-game 42. The wire tests of one frame (crossings, a wire over a bolt,
    // overlaps): 1 when no wire is bad and no bolt is held.
    static int TestWires(std::span<CRope> wires, std::span<const CNode> bolts);
    // A wire laid from its A bolt to its B bolt; a shadow offset by each end's lift.
    static void LayWire(CRope& wire);
    static void LayShadow(CRope& shadow, const CRope& wire);
    // The holes' occupied flags: a bolt at rest within 5 units (x-z plane).
    static void MarkHoles(CPointGrid& grid, std::span<const CNode> bolts);
    // The first free hole within 40 units of a point, or -1.
    static int FreeHoleNear(const CPointGrid& grid, const dvkmath::Vec3f& at);

  private:
    void ResetBoard();
    void HandleInput();
    void UpdateWires();
    void UpdateShadows(float dt);
    void UpdateSparks(float dt);
    void UpdateBolts();
    void UpdateLamps(float dt);
    void PlaceModels();
    void RenderWire(CRope& wire, float height);
    void RenderBolt(CNode& bolt, float height, bool overlay);

    dvkgame::CStaticObject3D* mBack = nullptr;
    CModel mRedLamp;   // mModel "krasniy svet", mMoveProgress its blink timer
    CModel mGreenLamp; // mModel "zeleniy svet"
    dvkmath::Vec3f mCursor{};
    dvkmath::Vec3f mGrabOffset{};
    int mEnded = 0;
    int mHolding = 0;
    float mEndTimer = 0.0f;
    float mGlowPhase = 0.01f;
    float mGlow = 0.0f;
    CPointGrid mGrid{4, 4, -246, -246, 164};
    std::array<CNode, kBolts> mBolts{};
    std::array<CRope, kWires> mWires{};
    std::array<CRope, kWires> mWireShadows{};
    std::unique_ptr<PointsSystem> mParticles;
    SPointsSystemDesc mParticleDesc;
    dvkgame::CGUIForm* mResetForm = nullptr;
    dvkgame::CGUIBaseObject* mResetButton = nullptr;
};
