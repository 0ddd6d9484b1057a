// Mini-game 36, the chest's combination lock: four number drums on the lid, a slider marking the drum
// being worked on and a dial that rings when it points at the marked drum's number. A click on a drum
// moves the slider there, the next click turns it (left up, right down); the four right digits lift the
// lid.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/LockCodes.h"
#include "MiniGame/Model.h"

#include <array>

class CMiniGame36 : public CBaseMiniGame
{
  public:
    static constexpr int kDrums = 4;
    static constexpr int kRings = 10;
    // The lock's combination, drum 0 (left) first.
    static constexpr std::array<int, kDrums> kCombination = lockcodes::kChestCombination;

    // A drum: its digit and its digit of the combination; the roll is the texture's v offset, tweened by
    // the angle fields (mAngle the roll, mAngleStart, mAngleTarget) over mMoveProgress.
    class CDigit : public CModel
    {
      public:
        dvkgame::CTriangleObject3D* mPick = nullptr;
        dvkmath::Vec3f mHome{};
        int mDigit = 0;
        int mTarget = 0;
    };
    // A sound ring spreading from the dial.
    struct SRing : CModel
    {
        float mAlpha = 0.0f;
        float mScaleStart = 1.0f;
        float mScaleEnd = 3.0f;
        float mScale = 1.0f;
    };

    explicit CMiniGame36(dvkgame::CGameCore* core);
    ~CMiniGame36() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // The dial angle at which the marked drum's digit of the combination rings.
    static float RingAngle(int digit);
    // True while the dial points within pi/40 of the marked drum's number.
    bool IsDialOnMark() const;

    // Read by the tests.
    const CDigit& GetDrum(int i) const { return mDrums[static_cast<size_t>(i)]; }
    const CModel& GetSlider() const { return mSlider; }
    const CModel& GetLid() const { return mLid; }
    const SRing& GetRing(int i) const { return mRings[static_cast<size_t>(i)]; }
    int GetMarked() const { return mMarked; }
    float GetDialAngle() const { return mDialAngle; }
    int IsDialHeld() const { return mDialHeld; }
    dvkmath::Vec3f GetDialPosition() const;

  private:
    void ResetGame();
    void HandleInput(dvkgame::CMouseCursor* cursor);
    // The drum step of a click: the slider goes to the drum under the cursor, and turns it by `step`
    // when it already stood there.
    void ClickDrum(int step);
    void TurnDial(dvkgame::CMouseCursor* cursor);
    void UpdateRings(float dt);
    void UpdateSliderAndDrums(float dt);
    void UpdateLid(float dt);
    void RenderDial();
    void RenderDrums();
    bool LidStill() const { return mLid.mMoveProgress <= 0.0f; }

    dvkgame::CStaticObject3D* mBack = nullptr; // "back"
    CModel mSlider;                            // "begunok"
    dvkmath::Vec3f mSliderHome{};
    int mMarked = 0;
    CModel mLid; // "verh"
    dvkmath::Vec3f mLidHome{};
    dvkgame::CStaticObject3D* mDial = nullptr;       // "krug"
    dvkgame::CStaticObject3D* mDialShadow = nullptr; // "ten"
    dvkgame::CTriangleObject3D* mDialPick = nullptr; // "krug_T"
    float mDialAngle = 0.0f;                         // radians, 0 to 2 pi
    std::array<SRing, kRings> mRings{};
    std::array<CDigit, kDrums> mDrums{};
    dvkmath::Vec3f mCursor{};
    int mDialHeld = 0; // also set for good once the lock is open
    dvkmath::Vec3f mGrab{};
    dvkmath::Vec3f mLastDirection{};
    int mEnded = 0;
    float mEndTimer = 0.0f;
};
