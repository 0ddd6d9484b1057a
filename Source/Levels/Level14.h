// Level 14: the revolver on its straps fires twice at the lamp: two muzzle flashes, two bullets on fixed
// straight paths, the lamp and its shade falling and fading, the revolver and straps swinging from the
// recoil. One timeline, started by "a_vistrel2", tells the scene logic its milestones by events.
#pragma once

#include "Levels/BaseLevel.h"

class CLevel14 : public CBaseLevel
{
  public:
    CLevel14();
    ~CLevel14() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    // The swinging revolver and straps, the bullets in flight, the falling lamp and shade.
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    bool IsShotActive() const { return mShotActive != 0; }
    float GetShotTime() const { return mShotTime; }
    float GetSwingTime() const { return mSwingTime; }
    int GetBulletShown() const { return mBulletShown; }
    const dvkmath::Vec3f& GetBulletPos() const { return mBulletPos; }

  private:
    void StepTimeline(float dt);
    void Run(const wchar_t* event);
    void FlyBullet(int bullet, const dvkmath::Vec3f& from, const dvkmath::Vec3f& to, float f);
    void DrawSwinging(dvkgame::CBaseGeometryObject& model);
    void DrawFalling(dvkgame::CBaseGeometryObject& model);

    int mShotActive = 0;
    float mShotTime = 0.0f;
    float mSwingTime = 0.0f;
    dvkmath::Vec3f mBulletPos;
    int mBulletShown = 0;
};
