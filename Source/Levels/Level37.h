// Level 37: the fragments of a stone plate shake in place for three seconds, then drift up the screen
// while they fade out; the greenery "D_zelen_026_2" is drawn over two layers whose textures slide during
// a four-second clock that slows down near its end.
#pragma once

#include "Levels/BaseLevel.h"

#include <array>
#include <memory>

namespace dvkgame
{
class CStaticObject3D;
}

class CLevel37 : public CBaseLevel
{
  public:
    static constexpr int kFragments = 20; // room in the tables
    static constexpr int kDrawnFragments = 19;
    static constexpr float kShakeLength = 3.0f; // seconds
    static constexpr float kSlabLength = 4.0f;  // on the slab clock

    CLevel37();
    ~CLevel37() override;

    // Loads the two layers (any earlier pair freed first).
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
    int Release(int flags = 0) override;
    int Load(unsigned long flags) override;
    using CBaseLevel::Load;
    int UnLoad(unsigned long flags) override;
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // The fragments' shaking and drift, then the scene's object step.
    void UpdateLevelObjects(float dt, dvkgame::CMouseCursor* cursor) override;
    // The fragments move on while the episode fades the level in or out.
    void UpdateObjects(float dt) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    // How fast the slab clock runs at clock value t: 1, slowing to a fifth between 2.7 and 3.1.
    static float SlabRate(float t);
    // The layers' texture slide at slab clock t.
    static float SlabScroll(float t);

    // Read access for the tests.
    int GetShakeState() const { return mShakeState; }
    float GetShakeTime() const { return mShakeTime; }
    int IsSlabOn() const { return mSlabOn; }
    float GetSlabTime() const { return mSlabTime; }
    float GetFragmentAlpha(int i) const { return mFragmentAlpha[size_t(i)]; }
    float GetDrift(int i) const { return mDrift[size_t(i)]; }
    float GetDriftSpeed(int i) const { return mDriftSpeed[size_t(i)]; }
    float GetStepLeft(int i) const { return mStepLeft[size_t(i)]; }
    float GetStepLength(int i) const { return mStepLength[size_t(i)]; }
    // Where fragment i is drawn relative to its own position.
    dvkmath::Vec3f FragmentOffset(int i) const;
    const dvkgame::CStaticObject3D* GetLoft(int i) const { return i == 0 ? mLoft1.get() : mLoft2.get(); }

  private:
    void FreeLofts();
    void ResetFragment(int i);
    void ResetFragments();
    void StepFragments(float dt);
    // Index 0..18 of a fragment object still in the show, else -1.
    int DrawnFragmentOf(const std::wstring& name) const;
    void DrawFragment(int i, dvkgame::CBaseGeometryObject& model);
    void DrawLayers();

    std::array<dvkmath::Vec3f, kFragments> mShakeFrom{};
    std::array<dvkmath::Vec3f, kFragments> mShakeTo{};
    std::array<float, kFragments> mStepLeft{};
    std::array<float, kFragments> mStepLength{};
    std::array<float, kFragments> mDriftSpeed{};
    std::array<float, kFragments> mDrift{};
    std::array<float, kFragments> mFragmentAlpha{};
    std::array<float, kFragments> mFadeRate{};
    float mShakeTime = 0.0f;
    int mShakeState = 0; // 0 still, 1 shaking, 2 drifting and fading
    float mSlabTime = 0.0f;
    int mSlabOn = 0;
    std::unique_ptr<dvkgame::CStaticObject3D> mLoft1;
    std::unique_ptr<dvkgame::CStaticObject3D> mLoft2;
};
