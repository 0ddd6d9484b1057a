// Level 27 (and level 45, which differs only in its event hook): the creature "Garum" shown for seven
// seconds under eight light rays whose two texture layers scroll, hovering with a small wobble over a
// pulsing light spot, and swelling as it vanishes. The level draws the whole show in place of its anchor.
#pragma once

#include "Levels/BaseLevel.h"

#include <dvkcore/Texture.h>

#include <array>
#include <memory>
#include <vector>

namespace dvkgame
{
class CStaticObject3D;
}

class CLevel27 : public CBaseLevel
{
  public:
    static constexpr int kRays = 8;
    static constexpr float kShowLength = 7.0f; // seconds

    CLevel27();
    ~CLevel27() override;

    // Loads the rays, the spot and the rays' second texture (any earlier set freed first).
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
    int Release(int flags = 0) override;
    int Load(unsigned long flags) override;
    using CBaseLevel::Load;
    int UnLoad(unsigned long flags) override;
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    // The show's alpha at show time t: in over the first second, out over the last 0.4 s.
    static float ShowAlpha(float t);
    // The creature's scale in x and z: 1, swelling after 6 s.
    static float CreatureScale(float t);
    // How fast ray i's second layer scrolls in u per second of the ray clock (0.6 to 1.0).
    static float RayScrollSpeed(int i);

    // Read access for the tests.
    int IsShowOn() const { return mShowOn; }
    float GetShowTime() const { return mShowTime; }
    float GetRayClock() const { return mRayClock; }
    const dvkgame::CStaticObject3D* GetRay(int i) const { return mRays[size_t(i)].get(); }
    const dvkgame::CStaticObject3D* GetSpot() const { return mSpot.get(); }

  protected:
    // The scene object in whose place the show is drawn.
    virtual const wchar_t* Anchor() const { return L"A_Garum"; }
    virtual void LoadModels();
    virtual void FreeModels();
    // Every model the level owns that exists.
    virtual std::vector<dvkgame::CStaticObject3D*> OwnModels() const;
    virtual float RayAlpha() const { return ShowAlpha(mShowTime); }
    virtual void DrawCreature(SBackObject& anchor);
    virtual void DrawSpot();

    // The anchor drawn by the level from now on, the show clock at 0, the show on or off.
    void StartShow(int on);
    void DrawRays();
    // The hover wobble in x and z at the current ray clock.
    dvkmath::Vec3f Wobble() const;
    static std::unique_ptr<dvkgame::CStaticObject3D> LoadShowModel(const wchar_t* file,
                                                                   const std::wstring& name);

    std::array<std::unique_ptr<dvkgame::CStaticObject3D>, kRays> mRays;
    std::unique_ptr<dvkgame::CStaticObject3D> mSpot;
    float mRayClock = 0.0f;
    float mScrollClock = 0.0f;
    dvkcore::CTexture mGlitchTexture;
    float mShowTime = 0.0f;
    int mShowOn = 0;
};
