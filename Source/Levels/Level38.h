// Level 38: the radio and the lamp burst into fragments; a grapefruit thrown at the gorilla hits it and
// flies on, then a banana flies back; the view moves to the radio in two legs.
#pragma once

#include "Levels/BaseLevel.h"
#include "Levels/LevelEffects.h"

class CLevel38 : public CBaseLevel
{
  public:
    CLevel38();
    ~CLevel38() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    // Where the flying fruit is drawn at its clock (the grapefruit's t, the banana's b), and its scale.
    static dvkmath::Vec3f GrapefruitAt(float t, float& scale);
    static dvkmath::Vec3f BananaAt(float b, float& scale);
    // The centre of the zoomed view in view state 1 or 2 at its clock.
    static dvkmath::Vec3f ViewCentre(int state, float time);

    // Read access for the tests.
    const FragmentList& GetFragments() const { return mFragments; }
    const FragmentList& GetFragments2() const { return mFragments2; }
    int GetFruitState() const { return mFruitState; }
    float GetFruitTime() const { return mFruitTime; }
    int IsBananaFlying() const { return mBananaOn; }
    int GetViewState() const { return mViewState; }
    float GetViewTime() const { return mViewTime; }

  private:
    void BuildRadio();
    void BuildLamp();
    void DrawFlying(dvkgame::CBaseGeometryObject& model, const dvkmath::Vec3f& at, float scale);

    int mFruitState = 0;
    float mFruitTime = 0.0f;
    int mBananaOn = 0;
    float mBananaTime = 0.0f;
    int mViewState = 0;
    float mViewTime = 0.0f;
    FragmentList mFragments;  // the radio
    FragmentList mFragments2; // the lamp
};
