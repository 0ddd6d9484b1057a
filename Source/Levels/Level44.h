// Level 44: the brazier of coals carried from the panel is drawn at the cursor with its glow and smoke;
// over the fuse it starts and stops the smoke events; the lit fuse runs a spark along its path, and the
// wall then bursts into 42 flying bricks.
#pragma once

#include "Levels/BaseLevel.h"

#include <array>
#include <memory>

class CROMoveSpline;

namespace dvkgame
{
class CTriangleObject3D;
}

struct SBrick
{
    dvkgame::CBaseGeometryObject* mObject = nullptr; // borrowed from the scene
    dvkmath::Vec3f mPosition;
    dvkmath::Vec3f mVelocity;
    float mAlpha = 1.0f;
    float mSpin = 0.0f; // radians per second about Y
};

class CLevel44 : public CBaseLevel
{
  public:
    static constexpr int kBricks = 42;

    CLevel44();
    ~CLevel44() override;

    // Finds the carried parts and loads the fuse's pick mesh (an earlier one freed first); 0 when the
    // pick mesh is missing, so the episode sees the level fail; else the level's result.
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
    int Release(int flags = 0) override;
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    bool OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point) override;
    void OnItemDragEnd(const std::wstring& item) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;

    // Read access for the tests.
    bool IsOverFuse() const { return mOverFuse != 0; }
    bool IsSmokeOn() const { return mSmokeOn != 0; }
    bool IsWallBursting() const { return mWallBurst != 0; }
    const SBrick& GetBrick(int i) const { return mBricks[size_t(i)]; }
    const dvkgame::CTriangleObject3D* GetFusePick() const { return mFusePick.get(); }

  private:
    void SetUpBricks();
    void UpdateBricks(float dt);

    std::array<dvkgame::CBaseGeometryObject*, 3> mCoals{};
    dvkgame::CBaseGeometryObject* mSmoke = nullptr;
    dvkgame::CBaseGeometryObject* mBrazier = nullptr;
    dvkgame::CBaseGeometryObject* mSpark = nullptr;
    std::unique_ptr<dvkgame::CTriangleObject3D> mFusePick;
    CROMoveSpline* mSparkPath = nullptr;
    dvkmath::Vec3f mCursorPos;
    dvkmath::Vec3f mSparkPos;
    dvkmath::Vec3f mGravity{0.0f, 0.0f, -900.0f};
    uint8_t mOverFuse = 0;
    uint8_t mSmokeOn = 0;
    uint8_t mBrazierHeld = 0;
    uint8_t mWallBurst = 0;
    float mGlowPhase = 0.0f;
    std::array<SBrick, kBricks> mBricks{};
};
