// Mini-game 19, the slides for the projector box.
#include "MiniGame/MiniGame19.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>

namespace
{
// Runs a puzzle in which a click picks up a glass slide and a second click lays it on the table or
// in the next free box place. Init loads the models and notes where each slide lies, and
// ResetBoard returns the slides there. In a frame with input, Update handles the click, moves the
// slides, tests for the win and then picks the slide to light up. SlideToTake serves both the
// click and the highlight, so the two follow the same rule. mOrder holds the drawing stack from
// the bottom up, and mBoxedCount makes the box places a second stack, last in, first out.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame19";
constexpr const wchar_t* kModels = L"minigame_Slayder_FS.DVKM";
constexpr const wchar_t* kPicks = L"minigame_Slayder_FS.DVKT";

void SetZ(int on)
{
    if (gRenderSystem)
        gRenderSystem->SetZEnable(on);
}

void DrawAt(dvkgame::CStaticObject3D* model, float x, float height, float z)
{
    model->SetPosition3D({x, height, z});
    model->Render();
}
} // namespace

// The slots are registered while they are still null. Render draws nothing as long as mObjects
// reports an empty one, so a model added to the class belongs in this list too.
CMiniGame19::CMiniGame19(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mFon);
    mObjects.Register(mMask);
    mObjects.Register(mTableArea);
    mObjects.Register(mBoxArea);
    mObjects.Register(mBoxShade);
    mObjects.Register(mScreenLight);
    for (SSlide& slide : mSlides)
    {
        mObjects.Register(slide.mShadow);
        mObjects.Register(slide.mBlackRect);
        mObjects.Register(slide.mImage);
        mObjects.Register(slide.mSlideModel);
    }
    for (SBoxPlace& place : mPlaces)
        mObjects.Register(place.mMarker);
    SetName(L"MiniGame19");
}

CMiniGame19::~CMiniGame19()
{
    CMiniGame19::Release(0);
}

// Stops with E_FAIL at the first model that does not load, which leaves the later slots unfilled
// and ResetBoard not called.
int CMiniGame19::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    auto model = [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    auto pick = [this](dvkgame::CTriangleObject3D*& slot, const std::wstring& name)
    { return LoadGamePick(slot, kPicks, name, kSource, __LINE__); };
    if (!model(mFon, L"Fon") || !model(mBoxShade, L"Zatenenie_korobki") ||
        !model(mScreenLight, L"Svet_ekrana") || !model(mMask, L"Alpha_Image_invisible"))
        return E_FAIL;
    mMask->SetRender2D(0);
    if (!pick(mTableArea, L"Raskladka_slaydov_T") || !pick(mBoxArea, L"Put_to_Box_T"))
        return E_FAIL;
    mFon->SetPositionY3D(250.0f);
    for (int i = 0; i < kSlides; ++i)
    {
        SSlide& slide = mSlides[static_cast<size_t>(i)];
        // Model numbers start at 1 and have two digits, so index 2 loads "Slayd_03". The indices
        // in kRightSlides are therefore one less than the model numbers.
        const std::wstring name = plat::WFormat(L"Slayd_%.2d", i + 1);
        if (!model(slide.mShadow, name + L"_shadow") || !model(slide.mBlackRect, name + L"_black_rect") ||
            !model(slide.mImage, name + L"_image") || !model(slide.mSlideModel, name))
            return E_FAIL;
        // The home has to be read before the first drawing, because DrawAt overwrites the model's
        // position.
        slide.mHome = slide.mPos = slide.mSlideModel->GetPosition3D();
    }
    for (int p = 0; p < kPlaces; ++p)
        if (!model(mPlaces[static_cast<size_t>(p)].mMarker, plat::WFormat(L"Slayd_in_box_%.2d", p + 1)))
            return E_FAIL;
    LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml");
    ResetBoard();
    return 0;
}

// Needs the homes that Init read. The stack goes back to 0, 1, 2 and so on, with slide 11 on top.
void CMiniGame19::ResetBoard()
{
    mCarrying = 0;
    mLightAlpha = 0.0f;
    for (int i = 0; i < kSlides; ++i)
    {
        SSlide& slide = mSlides[static_cast<size_t>(i)];
        mOrder[static_cast<size_t>(i)] = i;
        slide.mMove = 0.0f;
        slide.mCarried = 0;
        slide.mPos = slide.mHome;
        slide.mInBox = 0;
        slide.mLit = 0;
    }
    for (SBoxPlace& place : mPlaces)
        place.mSlideIndex = -1;
    mBoxedCount = 0;
}

int CMiniGame19::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetBoard();
    return 0;
}

// Searches the first count entries from their end and leaves the order alone when the slide is not
// among them. With 0 1 2 3 at the front, a count of 4 and slide 1, the front becomes 0 2 3 1 and
// the entries behind it stay put. A count outside 0 to kSlides is clamped.
void CMiniGame19::BringToTop(int count, int slide)
{
    const auto begin = mOrder.begin();
    const auto end = begin + std::clamp(count, 0, kSlides);
    const auto last = std::find(std::make_reverse_iterator(end), std::make_reverse_iterator(begin), slide);
    if (last == std::make_reverse_iterator(begin))
        return;
    // Rotating [found, end) one to the left shifts the later entries down and puts the slide last.
    std::rotate(last.base() - 1, last.base(), end);
}

// Tests a square around the slide's centre and ignores its height. The limits are strict, so a
// cursor exactly 56 units away misses.
bool CMiniGame19::IsUnderCursor(const SSlide& slide) const
{
    return std::fabs(mCursor.x - slide.mPos.x) < kHalfSize && std::fabs(mCursor.z - slide.mPos.z) < kHalfSize;
}

// Walks the stack from the top, so the first slide that qualifies is the one seen uppermost at the
// cursor.
int CMiniGame19::SlideToTake() const
{
    for (int k = kSlides - 1; k >= 0; --k)
    {
        const int i = mOrder[static_cast<size_t>(k)];
        const SSlide& slide = mSlides[static_cast<size_t>(i)];
        if (slide.mCarried || !IsUnderCursor(slide))
            continue;
        if (!slide.mInBox)
            return i;
        // With two slides boxed, only the one in mPlaces[1] qualifies. The count is tested first
        // because an empty box would give index -1.
        if (mBoxedCount > 0 && mPlaces[static_cast<size_t>(mBoxedCount - 1)].mSlideIndex == i)
            return i;
        // An earlier boxed slide is passed over: the scan goes on below it.
    }
    return -1;
}

void CMiniGame19::TakeAt()
{
    const int i = SlideToTake();
    if (i < 0)
        return;
    SSlide& slide = mSlides[static_cast<size_t>(i)];
    if (slide.mInBox)
    {
        slide.mInBox = 0;
        // The count drops before it is used as an index: with three boxed it becomes 2, and
        // mPlaces[2] is the place being emptied.
        --mBoxedCount;
        mPlaces[static_cast<size_t>(mBoxedCount)].mSlideIndex = -1;
    }
    slide.mCarried = 1;
    mCarrying = 1;
    PlayGameSound(L"19_NE_Take_1");
}

// Both areas are tested at the slide's centre, not at the cursor. The table comes first, so it
// wins wherever the two areas overlap.
void CMiniGame19::PutDown(int i)
{
    SSlide& slide = mSlides[static_cast<size_t>(i)];
    float height = 0.0f;
    if (mTableArea->PickOrthoPointY(slide.mPos, height))
    {
        slide.mCarried = 0;
        mCarrying = 0;
        BringToTop(kSlides, i);
        PlayGameSound(L"19_NE_Put_1");
        return;
    }
    if (mBoxedCount >= kPlaces || !mBoxArea->PickOrthoPointY(slide.mPos, height))
        return; // stays on the cursor
    SBoxPlace& place = mPlaces[static_cast<size_t>(mBoxedCount)];
    slide.mCarried = 0;
    slide.mInBox = 1;
    mCarrying = 0;
    slide.mTo = place.mMarker->GetPosition3D();
    slide.mFrom = slide.mPos;
    // Any value above zero starts the move, since MoveSlides takes 0 as still.
    slide.mMove = 0.01f;
    BringToTop(kSlides, i);
    place.mSlideIndex = i;
    ++mBoxedCount;
    PlayGameSound(L"19_NE_Box");
}

// One release either takes or puts down, never both, because each branch returns.
void CMiniGame19::HandleClick()
{
    if (!Released(0))
        return;
    if (!mCarrying)
    {
        TakeAt();
        return;
    }
    for (int i = 0; i < kSlides; ++i)
        if (mSlides[static_cast<size_t>(i)].mCarried)
        {
            PutDown(i);
            return;
        }
}

void CMiniGame19::MoveSlides(float dt)
{
    for (SSlide& slide : mSlides)
    {
        if (slide.mCarried)
        {
            // The held slide hangs 45 units off the cursor on both axes. That is less than
            // kHalfSize, so a slide just laid on the table is still under the cursor and can be
            // taken again without moving the mouse.
            slide.mPos.x = mCursor.x - 45.0f;
            slide.mPos.z = mCursor.z + 45.0f;
        }
        if (slide.mMove <= 0.0f)
            continue;
        if (slide.mMove < 1.0f)
        {
            // The move takes about a quarter of a second. With dt at 0.1, mMove goes 0.01, 0.41,
            // 0.81, 1.21, and the frame after that sets the slide exactly on mTo.
            slide.mMove += 4.0f * dt;
            const float e = EaseInOut(slide.mMove);
            slide.mPos = slide.mFrom * (1.0f - e) + slide.mTo * e;
        }
        else
        {
            slide.mPos = slide.mTo;
            slide.mMove = 0.0f;
        }
    }
}

// The four slides may lie in the box in any order. As the box has four places, no wrong slide can
// be among them.
void CMiniGame19::TestWin()
{
    bool boxed = true, still = true;
    for (int i : kRightSlides)
    {
        boxed = boxed && mSlides[static_cast<size_t>(i)].mInBox;
        still = still && mSlides[static_cast<size_t>(i)].mMove <= 0.0f;
    }
    if (!boxed)
        return;
    // No slide has mCarried set at this point, so HandleClick looks for one to put down, finds
    // none and does nothing. The lock starts while the last slide is still moving; the win itself
    // waits until all four are still.
    mCarrying = 1; // nothing more can be taken
    if (still && !mEnded)
    {
        mEndTimer = 0.0f;
        mEnded = 1;
        mWon = 1;
    }
}

void CMiniGame19::UpdateHighlight()
{
    for (SSlide& slide : mSlides)
        slide.mLit = 0;
    const int i = SlideToTake();
    if (i >= 0)
        mSlides[static_cast<size_t>(i)].mLit = 1;
}

int CMiniGame19::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        // The screen light takes about a second to come up and fades again after the win. It can
        // pass 0 or 1 by up to one dt, which Render clamps.
        if (!mEnded && mLightAlpha < 1.0f)
            mLightAlpha += dt;
        else if (mEnded && mLightAlpha > 0.0f)
            mLightAlpha -= dt;
        HandleClick();
        MoveSlides(dt);
        TestWin();
        UpdateHighlight();
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

// The four layers span 1.5 units, half of the 3 units between neighbours in the stack, so the
// parts of two slides never interleave.
void CMiniGame19::RenderSlide(SSlide& slide, float height)
{
    DrawAt(slide.mShadow, slide.mPos.x, height, slide.mPos.z);
    DrawAt(slide.mBlackRect, slide.mPos.x, height + 0.5f, slide.mPos.z);
    SetZ(1); // the mask hides the picture where it covers it
    DrawAt(slide.mImage, slide.mPos.x, height + 1.0f, slide.mPos.z);
    SetZ(0);
    DrawAt(slide.mSlideModel, slide.mPos.x, height + 1.5f, slide.mPos.z);
}

void CMiniGame19::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    SetZ(1);
    SetZ(0);
    SetZ(1);
    // At 299 the mask lies above every slide picture, the carried one at 293 included. It is drawn
    // first so that its depth is in place when the pictures are tested against it.
    mMask->SetPositionY3D(299.0f);
    mMask->RenderTruncateTexture();
    SetZ(0);
    mFon->Render();
    mScreenLight->GetMesh().SetAlphaAll(std::clamp(mLightAlpha, 0.0f, 1.0f));
    mScreenLight->Render();
    // Bottom first; each layer of the stack a little nearer the viewer than the one below it.
    for (int k = 0; k < kSlides; ++k)
    {
        SSlide& slide = mSlides[static_cast<size_t>(mOrder[static_cast<size_t>(k)])];
        // The carried slide is left for the end, after the box shade and RenderBase, so that it is
        // drawn over both.
        if (slide.mCarried)
            continue;
        RenderSlide(slide, 255.0f + 3.0f * float(k));
        if (slide.mLit)
            slide.mSlideModel->RenderAsOverlay(0.2f);
    }
    mBoxShade->Render();
    RenderBase();
    for (SSlide& slide : mSlides)
        if (slide.mCarried)
        {
            // The shadow is shifted sideways here, unlike in RenderSlide, so the slide looks
            // lifted. The top of the stack reaches 255 + 33 + 1.5 = 289.5, just below this shadow.
            DrawAt(slide.mShadow, slide.mPos.x + 5.0f, 291.0f, slide.mPos.z - 2.0f);
            DrawAt(slide.mBlackRect, slide.mPos.x, 292.0f, slide.mPos.z);
            SetZ(1);
            DrawAt(slide.mImage, slide.mPos.x, 293.0f, slide.mPos.z);
            SetZ(0);
            DrawAt(slide.mSlideModel, slide.mPos.x, 294.0f, slide.mPos.z);
        }
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
