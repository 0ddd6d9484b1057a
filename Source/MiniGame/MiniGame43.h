// Mini-game 43, the torn note: ten scraps lie in each other's places; a click lifts one, a click on another
// makes the two glide into each other's places, and once every scrap lies at home the whole note fades in.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"

#include <array>

class CMiniGame43 : public CBaseMiniGame
{
  public:
    static constexpr int kScraps = 10;
    // The fixed start: scrap k lies at the home of scrap kStartHome[k] (no scrap at its own).
    static constexpr std::array<int, kScraps> kStartHome{7, 8, 9, 5, 1, 4, 0, 3, 2, 6};
    static constexpr float kRestRaise = 3.0f;
    static constexpr float kSelectedRaise = 12.0f;

    // A scrap: mModel the scrap, its shadow and pick mesh, its own place, and the glide of CModel
    // (mStart, mPosition, mTarget, mMoveProgress at mMoveSpeed 2: half a second).
    struct SScrap : CModel
    {
        dvkgame::CStaticObject3D* mShadow = nullptr;
        dvkgame::CTriangleObject3D* mPick = nullptr;
        dvkmath::Vec3f mHome{};
        int mHeld = 0; // selected
        int mHover = 0;
        float mRaise = kRestRaise; // how far it floats above its shadow
        float mLiftRate = 32.0f;   // units per second
    };

    explicit CMiniGame43(dvkgame::CGameCore* core);
    ~CMiniGame43() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // Every scrap within 5 units of its home.
    bool IsAssembled() const;

    // Read by the tests.
    const SScrap& GetScrap(int k) const { return mScraps[static_cast<size_t>(k)]; }
    int GetFirst() const { return mFirst; }
    int IsSolved() const { return mSolved; }
    float GetEndFade() const { return mEndFade; }
    int GetEnded() const { return mEnded; }
    float GetEndTimer() const { return mEndTimer; }

  private:
    void ResetBoard();
    void HandleInput();
    void UpdateScraps(float dt);
    void PlaceScrap(SScrap& scrap);
    void RenderScrap(SScrap& scrap, float overlay);

    dvkgame::CStaticObject3D* mBack = nullptr; // "Fon"
    dvkgame::CStaticObject3D* mNote = nullptr; // "Zapiska_End", the finished note
    std::array<SScrap, kScraps> mScraps{};
    int mFirst = -1;
    int mSecond = -1;
    int mSolved = 0;
    float mEndFade = 0.0f;
    dvkmath::Vec3f mCursor{};
    int mEnded = 0;
    float mEndTimer = 0.0f;
};
