// Mini-game 39, gluing the cardboard: one gap of a torn cardboard is in view at a time, each with a spot
// of glue; eight fragments lie on a panel below. A fragment carried over its own gap sticks and the table
// slides on to the next gap; dropped anywhere else it flies back to the panel.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"

#include <array>

class CMiniGame39 : public CBaseMiniGame
{
  public:
    static constexpr int kPieces = 8;
    static constexpr float kSlideWidth = 1024.0f;
    static constexpr float kCarriedScale = 1.67f;

    // A fragment: mModel the loose piece (its pick mPick), its gap and the gap's pick, its glue spot.
    // mMoveProgress is its flight back to the panel (0 when not flying).
    struct SPiece : CModel
    {
        dvkgame::CStaticObject3D* mPlace = nullptr;       // "Kysok_%i"
        dvkgame::CStaticObject3D* mGlue = nullptr;        // "klei_%.2d"
        dvkgame::CTriangleObject3D* mPick = nullptr;      // "Kysok_p_%i_T"
        dvkgame::CTriangleObject3D* mPlacePick = nullptr; // "Kysok_%i_T"
        dvkmath::Vec3f mPlaceHome{}, mGlueHome{}, mLooseHome{};
        dvkmath::Vec3f mPlacePos{}, mGluePos{}, mLoosePos{};
        dvkmath::Vec3f mFlyFrom{}, mFlyTo{};
        int mCarried = 0;
        int mHover = 0;
        int mPlaced = 0;
    };

    explicit CMiniGame39(dvkgame::CGameCore* core);
    ~CMiniGame39() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // Read by the tests.
    const SPiece& GetPiece(int k) const { return mPieces[static_cast<size_t>(k)]; }
    float GetSlide() const { return mSlide; }
    int IsCarrying() const { return mCarrying; }
    int GetPlacedCount() const;

  private:
    void Reset();
    void HandleInput();
    void SendBack(SPiece& piece);
    void UpdateSlide(float dt);
    void UpdateFlights(float dt);
    void PlaceBoardParts(SPiece& piece, float shift);

    dvkgame::CStaticObject3D* mBack = nullptr;  // "S_back"
    dvkgame::CStaticObject3D* mPanel = nullptr; // "panel"
    float mSlide = 0.0f;                        // the table's slide, 0 when still
    float mSlideEase = 0.0f;
    std::array<SPiece, kPieces> mPieces{};
    dvkmath::Vec3f mCursor{};
    dvkmath::Vec3f mGrab{};
    int mCarrying = 0; // also set for good by the win
    int mEnded = 0;
    float mEndTimer = 0.0f;
};
