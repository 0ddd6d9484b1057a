// Mini-game 05, the sorting tags: twelve tags of four materials dropped into the box of their material;
// any other drop sends the tag spinning back to its place.
#pragma once

#include "MiniGame/BaseMiniGame.h"

#include <array>

class CMiniGame05 : public CBaseMiniGame
{
  public:
    static constexpr int kMaterials = 4;
    static constexpr int kPerMaterial = 3;

    struct STag
    {
        int state = 0; // 0 at its place, -1 flying back, 1 dropping into its box, 2 in its box
        dvkmath::Vec3f home{}, flightStart{};
        dvkgame::CStaticObject3D* big = nullptr;
        dvkgame::CStaticObject3D* small = nullptr;
        dvkgame::CTriangleObject3D* pick = nullptr;
        float progress = 0.0f;
    };

    explicit CMiniGame05(dvkgame::CGameCore* core);
    ~CMiniGame05() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    // Read by the tests.
    const STag& Tag(int material, int tag) const { return mTags[size_t(material * kPerMaterial + tag)]; }
    int GetHeldMaterial() const { return mHeldMaterial; }
    int GetBoxCount(int material) const { return mBoxCounts[size_t(material)]; }
    int GetEnd() const { return mEnd; }

  private:
    void Click();
    STag& TagAt(int material, int tag) { return mTags[size_t(material * kPerMaterial + tag)]; }

    std::array<STag, kMaterials * kPerMaterial> mTags{};
    std::array<dvkgame::CTriangleObject3D*, kMaterials> mBoxes{};
    std::array<int, kMaterials> mBoxCounts{};
    int mHeldMaterial = -1, mHeldTag = 0;
    dvkmath::Vec3f mGrabOffset{}, mCursor{};
    int mEnd = 0;
    float mEndTime = 0.0f;

    dvkgame::CStaticObject3D* mBack = nullptr;
    std::array<dvkgame::CStaticObject3D*, kMaterials * kPerMaterial> mBigModels{};
    std::array<dvkgame::CStaticObject3D*, kMaterials * kPerMaterial> mSmallModels{};
    std::array<dvkgame::CTriangleObject3D*, kMaterials * kPerMaterial> mPicks{};
};
