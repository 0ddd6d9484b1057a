// Mini-game 17, the rope over pulleys: twelve wheels set on pegs, each in a straight free line from the one
// set before, carry the rope from the start pulley to the goal pulley.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/PointGrid.h"

#include <array>
#include <vector>

namespace dvkgame
{
// Declared by name alone, which is enough because the header holds no more than a pointer to it;
// code that calls into the object needs its full header.
class CPointObject3D;
}

// The two end pulleys have the same type as the twelve wheels, so the chain formed by the previous
// and next links can run through them without a special case. They sit outside mWheels, so a loop
// over that array doesn't visit them.
class CMiniGame17 : public CBaseMiniGame
{
  public:
    // Sizes mWheels, so an index passed to Wheel must be 0 to 11; the array's operator[] does no
    // range check.
    static constexpr int kWheels = 12;

    // A nested struct has no hidden link to the game around it, which is why ReleaseChain is
    // handed the game while FindLast and PlaceModels work from the wheel alone.
    struct SWheel
    {
        // Raw pointers, null until set. The struct has no destructor, so destroying or overwriting
        // a wheel frees none of these objects.
        dvkgame::CStaticObject3D* trayShadow = nullptr;
        dvkgame::CStaticObject3D* trayModel = nullptr;
        dvkgame::CStaticObject3D* pulleyModel = nullptr;
        dvkgame::CStaticObject3D* pulleyShadow = nullptr;
        dvkgame::CTriangleObject3D* trayPick = nullptr;
        dvkgame::CTriangleObject3D* pulleyPick = nullptr;
        dvkgame::CStaticObject3D* bracket = nullptr;
        dvkmath::Vec3f home{};
        dvkmath::Vec3f position{};
        dvkmath::Vec3f back{};
        int state = 0; // 0 in the tray, 1 taken
        // -1 means no peg, the same value FreePegNear gives when it finds none, so test for it
        // before using this as a peg number.
        int peg = -1;
        float angle = 0.0f;
        float flight = 0.0f;
        dvkmath::Vec3f flightStart{}, flightTarget{};
        int carried = 0;
        int hover = 0;
        int error = 0;
        int spin = 0;
        // Null at an end of the chain. The wheels live inside the game object, so their addresses
        // hold for its lifetime, but copying an SWheel copies the links without making the
        // neighbours point to the copy.
        SWheel* previous = nullptr;
        SWheel* next = nullptr;

        SWheel* FindLast();
        void PlaceModels();
        // Takes the rope back from this wheel on.
        void ReleaseChain(CMiniGame17& game);
    };

    struct SRope
    {
        dvkgame::CStaticObject3D* rope = nullptr;
        dvkgame::CStaticObject3D* shadow = nullptr;
        // The start point comes in as a copy, so stepping it along the direction leaves the
        // caller's point unchanged.
        void Draw(dvkmath::Vec3f start, const dvkmath::Vec3f& direction, int count);
    };

    explicit CMiniGame17(dvkgame::CGameCore* core);
    ~CMiniGame17() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    // IsFinished, Cancel and Skip all work on the same pair, mEnd and mEndTime, through helpers of
    // the base class, so the two fields have to be kept consistent with each other.
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime, 3.0f); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    void UpdateReachable();
    void HandleClicks();
    void ResetWheels();

    // Read by the tests.
    const SWheel& Wheel(int i) const { return mWheels[size_t(i)]; }
    const SWheel& StartPulley() const { return mStart; }
    const SWheel& GoalPulley() const { return mGoal; }
    // Gives a reference to the live list, not a copy; iterators and element references taken from
    // it become invalid if the vector reallocates.
    const std::vector<SGridCell>& Pegs() const { return mPegs; }
    int GetHolding() const { return mHolding; }
    int GetGoalFlag() const { return mGoalFlag; }
    int GetComplete() const { return mComplete; }
    int GetEnd() const { return mEnd; }
    float GetEndTime() const { return mEndTime; }

  private:
    void FreePeg(int peg);
    // The first free peg, in peg order, within 20 units of a point; -1 when none.
    int FreePegNear(const dvkmath::Vec3f& at) const;
    void SendHome(SWheel& wheel);
    void TakeBack(SWheel& wheel);
    void TakeFromTray(SWheel& wheel);
    void Drop(SWheel& wheel);
    void RunFlights(float dt);
    bool OnWall(const dvkmath::Vec3f& at) const;
    // Static, so it can't reach mCursor by itself; the caller passes the point to test.
    static bool Picks(const dvkgame::CTriangleObject3D* pick, const dvkmath::Vec3f& at);
    void RenderWheel(SWheel& wheel, float y);

    std::array<SWheel, kWheels> mWheels{};
    SWheel mStart, mGoal;
    std::array<SRope, 2> mRopes{};
    std::vector<SGridCell> mPegs;
    dvkmath::Vec3f mCursor{};
    int mEnd = 0;
    int mHolding = 0;
    int mComplete = 0;
    int mGoalFlag = 0;
    float mEndTime = 0.0f;
    float mPulse = 0.0f;
    float mPulseTime = 0.0f;
    float mRopeScroll = 0.0f;

    dvkgame::CStaticObject3D* mBack = nullptr;
    dvkgame::CStaticObject3D* mMarker = nullptr;
    dvkgame::CPointObject3D* mPegPoints = nullptr;
    dvkgame::CTriangleObject3D* mWalls = nullptr;
    dvkgame::CStaticObject3D* mMebel01 = nullptr;
    dvkgame::CStaticObject3D* mMebel03 = nullptr;
    dvkgame::CStaticObject3D* mMebel = nullptr;
};
