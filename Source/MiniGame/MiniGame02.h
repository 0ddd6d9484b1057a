// Mini-game 02, the torn newspaper: 22 scraps picked up one at a time and laid on their places in the
// page; a scrap dropped near its place snaps in with a flash.
#pragma once

#include "MiniGame/BaseMiniGame.h"

#include <array>

class CMiniGame02 : public CBaseMiniGame
{
  public:
    static constexpr int kScraps = 22;
    static constexpr float kSnap = 15.0f;

    struct SScrap
    {
        int scrap = 0;
        dvkmath::Vec3f position{};
        int placed = 0;
        float lift = 0.0f; // unplaced: lift of the held scrap; placed: time since it snapped in
    };

    explicit CMiniGame02(dvkgame::CGameCore* core);
    ~CMiniGame02() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    // Every scrap counts as placed where it lies, without a flash.
    int Skip() override;

    // Read by the tests.
    const SScrap& Entry(int i) const { return mEntries[size_t(i)]; }
    int FindEntry(int scrap) const;
    int GetHeld() const { return mHeld; }
    const dvkmath::Vec3f& Place(int scrap) const { return mPlaces[size_t(scrap)]; }
    const dvkmath::Vec3f& StartPosition(int scrap) const { return mStarts[size_t(scrap)]; }
    int GetEnd() const { return mEnd; }

  private:
    void TakeOrDrop(const dvkmath::Vec3f& point, float dt);
    void Drop();
    float FlashStrength(float lift) const;
    void DrawShadow(int scrap, float x, float y, float z, float lift);

    std::array<dvkmath::Vec3f, kScraps> mPlaces{};
    std::array<dvkmath::Vec3f, kScraps> mStarts{};
    std::array<SScrap, kScraps> mEntries{};
    int mHeld = -1;
    float mHoldTime = 0.0f;
    dvkmath::Vec3f mGrabOffset{}, mPickUp{}, mCursor{};
    int mEnd = 0;
    float mEndTime = 0.0f;

    dvkgame::CStaticObject3D* mBack = nullptr;
    dvkgame::CTriangleObject3D* mBoard = nullptr;
    std::array<dvkgame::CStaticObject3D*, kScraps> mScrapModels{};
    std::array<dvkgame::CStaticObject3D*, kScraps> mFlashModels{};
    std::array<dvkgame::CStaticObject3D*, kScraps> mShadowModels{};
    std::array<dvkgame::CTriangleObject3D*, kScraps> mPicks{};
};
