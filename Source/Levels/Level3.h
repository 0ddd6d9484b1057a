// Level 3, the tutorial room: a chain of hint boxes that lets only the hinted object act while its hint
// waits, and a scripted rock fall (camera shake, a heap of rocks under a light of its own, then a blast).
#pragma once

#include "Levels/BaseLevel.h"

#include <array>
#include <memory>

namespace dvkgame
{
class CGameLight;
class CStaticObject3D;
} // namespace dvkgame

struct STutorialHint;

class CLevel3 : public CBaseLevel
{
  public:
    static constexpr int kRocks = 100;

    CLevel3();
    ~CLevel3() override;

    // Frees the rocks and the light, then the level's contents.
    int Release(int flags = 0) override;
    // Builds the light and the rocks (an earlier set freed first), then attaches the level.
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
    // 0 when the event is held back by the pending hint, else 1.
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // Queues one of the tutorial hints in the hint box, then the message state; 0 while tips are off.
    int ShowMessage(const std::wstring& textId) override;
    // The player closed the hint: it ends and the chain goes on.
    void ShowSceneHint(const std::wstring& textId) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    // The rock layer in place of "S_Kamnepad_01".
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    dvkgame::CStaticObject3D* GetRock(int i) const { return mRocks[size_t(i)].get(); }
    dvkgame::CGameLight* GetFallLight() const { return mFallLight.get(); }
    bool IsRockFallRunning() const { return mRockFall != 0; }
    float GetRockFallTime() const { return mRockFallTime; }
    // The hint shown now, empty while none is.
    std::wstring GetShownHint() const { return FrontState() == EBackState::Message ? mMessageText : L""; }

  protected:
    // One rock drawn; the tests count them.
    virtual void RenderRock(dvkgame::CStaticObject3D& rock);

  private:
    void FreeRocks();
    void BuildRocks();
    void StartRockFall();
    void BlowRubble();
    void FlyRubble(float dt);
    void StepRockFall(float dt);
    void ShakeCamera(float dt);
    void DrawRocks();
    // The hint that waits for its object (front state Message with one of the six names), else null.
    const STutorialHint* PendingHint() const;
    // Ends the hint; `byHand` when the player closed its box (the portal is then entered for the player).
    void EndHint(const std::wstring& textId, bool byHand);

    int mRockFall = 0;
    float mRockFallTime = 0.0f;
    dvkmath::Vec3f mShakeFrom;
    dvkmath::Vec3f mShakeTo;
    float mShakePhase = 0.0f;
    std::array<std::unique_ptr<dvkgame::CStaticObject3D>, kRocks> mRocks;
    std::array<dvkmath::Vec3f, kRocks> mRockAxes{};
    std::array<dvkmath::Vec3f, kRocks> mRockVelocities{};
    std::unique_ptr<dvkgame::CGameLight> mFallLight;
    int mRubbleBlown = 0;
};
