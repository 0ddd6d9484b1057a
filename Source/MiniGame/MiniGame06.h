// Mini-game 06, the album pages: the album lies open at its last page; the one loose sheet that belongs
// on the open page is laid on it, the page turns over (1.6 s) and the next page waits for its sheet.
#pragma once

#include "MiniGame/BaseMiniGame.h"

#include <array>
#include <memory>

class CRAAnimTransform;
class TiXmlDocument;

namespace dvkgame
{
class CModelAnimation3D;
}

class CMiniGame06 : public CBaseMiniGame
{
  public:
    static constexpr int kPages = 6;
    // The game's states: waiting for a sheet, a page turning, done.
    static constexpr int kWaiting = 0;
    static constexpr int kTurning = -2;
    static constexpr int kDone = 3;

    explicit CMiniGame06(dvkgame::CGameCore* core);
    ~CMiniGame06() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    // Deletes the page-turn actions and the game's objects, and empties the animation-file cache.
    int Release(int flags = 0) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override { return CancelWith(mEnd, mEndTime); }
    int Skip() override { return SkipWith(mEnd, mEndTime); }

    // Read by the tests.
    int GetState() const { return mState; }
    int GetPage() const { return mPage; }
    int GetHeld() const { return mHeld; }
    int IsFlyingBack() const { return mFlyBack; }
    bool IsPlaced(int sheet) const { return mPlaced[size_t(sheet)] != 0; }
    float GetTurnProgress() const { return mTurn; }
    dvkgame::CStaticObject3D* Sheet(int i) const { return mSheets[size_t(i)]; }
    const dvkmath::Vec3f& Home(int i) const { return mHomes[size_t(i)]; }

  private:
    void TakeSheet(bool silent);
    void DropSheet();
    void TurnPage();
    void FlyBack(float dt);
    void DeleteActions();

    int mState = kWaiting;
    int mPage = kPages - 1;
    std::array<unsigned char, kPages> mPlaced{};
    float mTurn = 0.0f;
    int mHeld = -1;
    int mFlyBack = 0;
    dvkmath::Vec3f mPickUp{}, mGrab{}, mCursor{};
    int mEnd = 0;
    float mEndTime = 0.0f;
    std::array<dvkmath::Vec3f, kPages> mHomes{};

    dvkgame::CStaticObject3D* mBack = nullptr;
    dvkgame::CStaticObject3D* mBase = nullptr;
    std::array<dvkgame::CStaticObject3D*, kPages> mPagesModels{};
    std::array<dvkgame::CStaticObject3D*, kPages> mPictures{};
    std::array<dvkgame::CStaticObject3D*, kPages> mSheets{};
    std::array<dvkgame::CTriangleObject3D*, kPages> mPicks{};
    std::array<dvkgame::CModelAnimation3D*, 2> mTurning{};
    std::array<std::unique_ptr<CRAAnimTransform>, 2> mActions;
    std::unique_ptr<TiXmlDocument> mActionXml;
};
