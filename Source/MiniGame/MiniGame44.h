// Mini-game 44, the telescope: six lenses along the tube, four of which slide between two places at a
// click; with every lens in its place the blur fades and the constellation comes into focus.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"

#include <array>

class CMiniGame44 : public CBaseMiniGame
{
  public:
    static constexpr int kLenses = 6;
    static constexpr float kHalfPi = 1.5707963705062866f;
    static constexpr float kPi = 3.1415927410125732f;
    // The x of each lens's two places on the tube (lenses 0 and 3 never move), its start and target state.
    static constexpr std::array<std::array<float, 2>, kLenses> kPlaces{
        {{-405, -405}, {-356, -290}, {-228, -190}, {-138, -138}, {-82, -28}, {41, 107}}};
    static constexpr std::array<int, kLenses> kStartState{0, 0, 1, 0, 0, 0};
    static constexpr std::array<int, kLenses> kTargetState{0, 1, 0, 0, 1, 1};
    static constexpr float kTubeZ = 92.0f;

    // A lens: mModel the glass, its ray towards the next lens, the ray's two bounding masks and its pick;
    // mPosition with the slide of CModel (mMoveSpeed 8).
    struct CLens : CModel
    {
        dvkgame::CStaticObject3D* mRay = nullptr;
        dvkgame::CStaticObject3D* mMask = nullptr;  // bounds the previous lens's ray on the right
        dvkgame::CStaticObject3D* mMask2 = nullptr; // bounds its own ray on the left
        dvkgame::CTriangleObject3D* mPick = nullptr;
        dvkmath::Vec3f mHome{};
        int mHover = 0;
        int mHeld = 0;
        float mLift = 0.0f; // the ray's offset: the beam runs on across the lens
        int mState = 0;     // the place it stands in
    };

    explicit CMiniGame44(dvkgame::CGameCore* core);
    ~CMiniGame44() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    static bool IsClickable(int lens) { return lens != 0 && lens != 3; }

    // Read by the tests.
    const CLens& GetLens(int k) const { return mLenses[static_cast<size_t>(k)]; }
    float GetFocus() const { return mFocus; }
    float GetBlurPhase() const { return mBlurPhase; }
    int GetMatchCount() const { return mMatchCount; }
    int GetEnded() const { return mEnded; }

  private:
    void ResetBoard();
    void HandleInput(float dt);
    void UpdateLenses(float dt, bool input);
    void UpdatePhases(float dt);
    bool HitsLens(const CLens& lens) const;
    // The glass and its pick over the lens's place on the tube.
    static void PlaceLens(CLens& lens);

    dvkgame::CStaticObject3D* mBack = nullptr;         // "S_back"
    std::array<dvkgame::CStaticObject3D*, 3> mMasks{}; // "alpha03".."alpha05"
    std::array<CLens, kLenses> mLenses{};
    dvkgame::CStaticObject3D* mLupa = nullptr;
    dvkgame::CStaticObject3D* mConstellation = nullptr;
    dvkgame::CStaticObject3D* mBlur1 = nullptr;
    dvkgame::CStaticObject3D* mBlur2 = nullptr;
    dvkgame::CStaticObject3D* mNorm = nullptr;
    float mFocus = 0.0f;     // 0 until solved, then up to pi / 2
    float mBlurPhase = 0.0f; // the extra blur, 0 to pi
    int mMatchCount = 0;
    int mLock = 0; // set by the win: no clicks, no hover
    dvkmath::Vec3f mCursor{};
    int mEnded = 0;
    float mEndTimer = 0.0f;
};
