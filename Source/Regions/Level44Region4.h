// The constellation: eighteen lamps in a star picture, each switched by a click; solved when exactly
// the first nine are on.
#pragma once

#include "Regions/BaseRegion.h"

#include <array>
#include <memory>

namespace dvkgame
{
class CTriangleObject3D;
}

class CLevel44Region4 : public CBaseRegion
{
  public:
    static constexpr int kLamps = 18;
    static constexpr int kRays = 9;

    struct SLamp
    {
        std::unique_ptr<dvkgame::CTriangleObject3D> mPick; // null when loading failed
        unsigned char lit = 0;
    };

    CLevel44Region4();
    ~CLevel44Region4() override;

    // Loads the lamps' pick meshes (the earlier ones freed first), then the region's InitBack.
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
    int Release(int flags = 0) override;
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // The lamp clicks and the solution test, then the region's effects.
    void UpdateRegionEffects(float dt, dvkgame::CMouseCursor* cursor) override;

    // One frame's lamp work at a world point (y ignored), with or without a click there.
    void UpdateLamps(const dvkmath::Vec3f& point, bool clicked);

    // Read access for the tests.
    const SLamp& GetLamp(int lamp) const { return mLamps[size_t(lamp)]; }
    bool IsSolved() const { return mSolved; }

  private:
    void LoadLampPicks();
    void FreeLampPicks();
    void StartGame();
    void SwitchLamp(int lamp);
    bool IsLampShown(int lamp);
    void TestSolution();

    std::array<SLamp, kLamps> mLamps;
    dvkmath::Vec3f mCursorPoint;
    int mLitCount = 0;
    int mDarkCount = 0;
    bool mSolved = false;
};
