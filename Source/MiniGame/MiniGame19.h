// Mini-game 19, the slides for the projector box: twelve glass slides lie in a loose stack on a lit table;
// a click takes the top one under the cursor, a second click puts it down on the table or into the next
// free place of the box. Only the slide boxed last can be taken out again. Solved when slides 03, 05, 07
// and 08 are in the box.
#pragma once

#include "MiniGame/BaseMiniGame.h"

#include <array>

class CMiniGame19 : public CBaseMiniGame
{
  public:
    static constexpr int kSlides = 12;
    static constexpr int kPlaces = 4;
    // The slides that belong in the box (models 03, 05, 07 and 08).
    static constexpr std::array<int, kPlaces> kRightSlides{2, 4, 6, 7};
    // A slide is under the cursor within this many units of its centre along x and z.
    static constexpr float kHalfSize = 56.0f;

    struct SSlide
    {
        dvkgame::CStaticObject3D* mShadow = nullptr;    // "Slayd_%.2d_shadow"
        dvkgame::CStaticObject3D* mBlackRect = nullptr; // "Slayd_%.2d_black_rect"
        dvkgame::CStaticObject3D* mImage = nullptr;     // "Slayd_%.2d_image", cut by the mask
        dvkgame::CStaticObject3D* mSlideModel = nullptr;
        dvkmath::Vec3f mHome{};
        dvkmath::Vec3f mFrom{};
        dvkmath::Vec3f mPos{};
        dvkmath::Vec3f mTo{};
        float mMove = 0.0f; // the move into the box; 0 = still
        int mCarried = 0;
        int mInBox = 0;
        int mLit = 0; // the slide the next click would take
    };

    struct SBoxPlace
    {
        dvkgame::CStaticObject3D* mMarker = nullptr; // "Slayd_in_box_%.2d": where a boxed slide lies
        int mSlideIndex = -1;
    };

    explicit CMiniGame19(dvkgame::CGameCore* core);
    ~CMiniGame19() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // Moves the slide to the end (the top) of the first `count` entries of the stacking order.
    void BringToTop(int count, int slide);

    // Read by the tests.
    const SSlide& GetSlide(int i) const { return mSlides[static_cast<size_t>(i)]; }
    const SBoxPlace& GetPlace(int i) const { return mPlaces[static_cast<size_t>(i)]; }
    const std::array<int, kSlides>& GetOrder() const { return mOrder; }
    int GetBoxedCount() const { return mBoxedCount; }
    int IsCarrying() const { return mCarrying; }
    float GetLightAlpha() const { return mLightAlpha; }

  private:
    void ResetBoard();
    void HandleClick();
    void TakeAt();
    void PutDown(int slide);
    void MoveSlides(float dt);
    void TestWin();
    void UpdateHighlight();
    // The slide the cursor would take (the top one, a boxed one only when boxed last), or -1.
    int SlideToTake() const;
    bool IsUnderCursor(const SSlide& slide) const;
    void RenderSlide(SSlide& slide, float height);

    dvkgame::CStaticObject3D* mFon = nullptr;
    dvkgame::CStaticObject3D* mMask = nullptr; // "Alpha_Image_invisible", drawn into the depth buffer only
    dvkgame::CTriangleObject3D* mTableArea = nullptr; // "Raskladka_slaydov_T"
    dvkgame::CTriangleObject3D* mBoxArea = nullptr;   // "Put_to_Box_T"
    dvkmath::Vec3f mCursor{};
    dvkgame::CStaticObject3D* mBoxShade = nullptr;    // "Zatenenie_korobki"
    dvkgame::CStaticObject3D* mScreenLight = nullptr; // "Svet_ekrana"
    int mEnded = 0;
    int mCarrying = 0; // a slide on the cursor; set for good by the win
    float mEndTimer = 0.0f;
    float mLightAlpha = 0.0f;
    std::array<int, kSlides> mOrder{}; // slide indices, bottom first
    std::array<SSlide, kSlides> mSlides{};
    std::array<SBoxPlace, kPlaces> mPlaces{};
    int mBoxedCount = 0;
};
