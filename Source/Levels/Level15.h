// Level 15: on "a_vzriv" an explosion brings down a slide of 74 stones, played back from ten key poses under
// a warm light of their own; the heap stays after a restart through the saved state of "S_Vzriv". The view
// shakes once on "a_move_ekran", and the sparrow plays its click animation on "a_Vorobec".
#pragma once

#include "Levels/BaseLevel.h"

#include <array>
#include <memory>

namespace dvkgame
{
class CGameLight;
class CStaticObject3D;
} // namespace dvkgame

class CLevel15 : public CBaseLevel
{
  public:
    static constexpr int kPoses = 10;
    static constexpr int kStones = 74;

    CLevel15();
    ~CLevel15() override;

    // Loads the stones' key poses and builds their light (an earlier set freed first), then the level's.
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
    int Load(unsigned long flags) override;
    using CBaseLevel::Load;
    int UnLoad(unsigned long flags) override;
    int Release(int flags = 0) override;
    // The slide into the saved state of "S_Vzriv".
    void OnReset(int value) override;
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    // The stones in place of "S_Vzriv".
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    bool IsFalling() const { return mFalling != 0; }
    float GetFallPos() const { return mFallPos; }
    bool IsShaking() const { return mShaking != 0; }
    float GetShakeTime() const { return mShakeTime; }
    dvkgame::CStaticObject3D* GetStone(int pose, int stone) const;
    dvkgame::CGameLight* GetFallLight() const { return mFallLight.get(); }

  protected:
    // One stone drawn in its blended pose; the tests record them.
    virtual void RenderStone(dvkgame::CStaticObject3D& stone);

  private:
    void FreeStones();
    void BuildStones();
    void DrawStones();

    float mShakeTime = 0.0f;
    int mShaking = 0;
    std::array<std::array<std::unique_ptr<dvkgame::CStaticObject3D>, kStones>, kPoses> mStones;
    float mFallPos = 0.0f;
    int mFalling = 0;
    std::unique_ptr<dvkgame::CGameLight> mFallLight;
};
