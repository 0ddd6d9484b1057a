// Mini-game 39, gluing the cardboard fragments.
#include "MiniGame/MiniGame39.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

namespace
{
// Lets the player carry fragments onto their gaps and wins the game once all of them stick. Each
// frame Update finds the fragment under the cursor, passes presses to HandleInput, then moves the
// table, the carried fragment and the returning ones in that order. These steps share flags and
// progress values, where a progress above 0 means a motion is running. Init must load the models
// and record their homes before Reset can lay the pieces out.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame39";
constexpr const wchar_t* kModels = L"MG39_kartonka.DVKM";
constexpr const wchar_t* kPicks = L"MG39_kartonka.DVKT";
} // namespace

CMiniGame39::CMiniGame39(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    SetName(L"MiniGame39");
    // Slots are registered while still null. Render asks mObjects once whether a slot is empty and
    // then dereferences freely, so a new model needs a line here too.
    mObjects.Register(mBack);
    mObjects.Register(mPanel);
    for (SPiece& piece : mPieces)
    {
        mObjects.Register(piece.mModel);
        mObjects.Register(piece.mPlace);
        mObjects.Register(piece.mGlue);
        mObjects.Register(piece.mPick);
        mObjects.Register(piece.mPlacePick);
    }
}

CMiniGame39::~CMiniGame39()
{
    CMiniGame39::Release(0);
}

int CMiniGame39::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    auto model = [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    auto pick = [this](dvkgame::CTriangleObject3D*& slot, const std::wstring& name)
    { return LoadGamePick(slot, kPicks, name, kSource, __LINE__); };
    if (!model(mBack, L"S_back") || !model(mPanel, L"panel"))
        return E_FAIL;
    for (int k = 0; k < kPieces; ++k)
    {
        SPiece& piece = mPieces[size_t(k)];
        // Names count from 1 and only the glue pads its number: k = 0 loads Kysok_p_1, Kysok_1 and
        // klei_01.
        if (!model(piece.mModel, plat::WFormat(L"Kysok_p_%i", k + 1)) ||
            !model(piece.mPlace, plat::WFormat(L"Kysok_%i", k + 1)) ||
            !model(piece.mGlue, plat::WFormat(L"klei_%.2d", k + 1)) ||
            !pick(piece.mPick, plat::WFormat(L"Kysok_p_%i_T", k + 1)) ||
            !pick(piece.mPlacePick, plat::WFormat(L"Kysok_%i_T", k + 1)))
            return E_FAIL;
        // Homes are read before Reset or a slide moves anything; read later, they would make a
        // shifted layout the starting one.
        piece.mPlaceHome = piece.mPlace->GetPosition3D();
        piece.mGlueHome = piece.mGlue->GetPosition3D();
        piece.mLooseHome = piece.mModel->GetPosition3D();
    }
    LoadMenu(L"Data\\MiniGame\\MGButtons_2.xml");
    Reset();
    return 0;
}

void CMiniGame39::Reset()
{
    mSlide = mSlideEase = 0.0f;
    mCarrying = 0;
    for (SPiece& piece : mPieces)
    {
        // Going back to the homes undoes the 1024 units that each finished slide has taken off
        // these bases.
        piece.mPlacePos = piece.mPlaceHome;
        piece.mGluePos = piece.mGlueHome;
        piece.mPlaced = piece.mCarried = piece.mHover = 0;
        PlaceBoardParts(piece, 0.0f);
        piece.mLoosePos = piece.mLooseHome;
        piece.mMoveProgress = 0.0f;
        if (piece.mModel)
        {
            // A flight cut short leaves the fragment turned and enlarged, so direction and scale
            // are restored along with the position.
            piece.mModel->SetDirection3D({0.0f, 0.0f, 1.0f});
            piece.mModel->SetScale(1.0f, 1.0f, 1.0f);
            piece.mModel->SetPosition3D(piece.mLoosePos);
        }
        if (piece.mPick)
        {
            piece.mPick->SetDirection3D({0.0f, 0.0f, 1.0f});
            piece.mPick->SetPosition3D(piece.mLoosePos);
        }
    }
}

int CMiniGame39::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    Reset();
    return 0;
}

int CMiniGame39::GetPlacedCount() const
{
    int placed = 0;
    for (const SPiece& piece : mPieces)
        placed += piece.mPlaced;
    return placed;
}

void CMiniGame39::PlaceBoardParts(SPiece& piece, float shift)
{
    // The shift is measured from the base positions and not added to them, so callers pass the
    // whole offset each time and rounding does not build up.
    const dvkmath::Vec3f by{shift, 0.0f, 0.0f};
    if (piece.mPlace)
        piece.mPlace->SetPosition3D(piece.mPlacePos + by);
    if (piece.mPlacePick)
        piece.mPlacePick->SetPosition3D(piece.mPlacePos + by);
    if (piece.mGlue)
        piece.mGlue->SetPosition3D(piece.mGluePos + by);
    if (piece.mPlaced)
    {
        // A glued fragment rides on its gap.
        piece.mLoosePos = piece.mPlacePos + by;
        if (piece.mModel)
            piece.mModel->SetPosition3D(piece.mLoosePos);
    }
}

void CMiniGame39::SendBack(SPiece& piece)
{
    // A value above 0 starts the flight in UpdateFlights. It sets off from where the fragment was
    // last carried, and mCarried must drop or the cursor would keep moving it.
    piece.mMoveProgress = 0.01f;
    piece.mFlyFrom = piece.mLoosePos;
    piece.mFlyTo = piece.mLooseHome;
    mCarrying = 0;
    piece.mCarried = 0;
}

void CMiniGame39::HandleInput()
{
    // Button 1 gives up the carried fragment. It returns even with empty hands, so a press of
    // button 0 in the same frame is ignored.
    if (Pressed(1))
    {
        for (SPiece& piece : mPieces)
            if (piece.mCarried)
            {
                SendBack(piece);
                break;
            }
        return;
    }
    // Nothing is taken or dropped during a slide, so a landing fragment meets a gap that stands at
    // its base position.
    if (!Pressed(0) || mSlide > 0.0f)
        return;
    if (mCarrying)
    {
        for (SPiece& piece : mPieces)
        {
            if (!piece.mCarried || !piece.mModel || !piece.mPlace || !piece.mPlacePick)
                continue;
            float height = 0.0f;
            // The test uses the fragment's own origin, not the cursor, and asks only its own gap:
            // lying over another gap counts as a miss. The height is filled in but not used.
            if (!piece.mPlacePick->PickOrthoPointY(piece.mModel->GetPosition3D(), height))
            {
                SendBack(piece);
                PlayGameSound(L"39_PA_Take_1");
                return;
            }
            mCarrying = 0;
            piece.mCarried = 0;
            piece.mPlaced = 1;
            piece.mLoosePos = piece.mPlace->GetPosition3D();
            piece.mModel->SetPosition3D(piece.mLoosePos);
            PlayGameSound(L"39_LI_Gryaz");
            // The eighth fragment ends the game without a slide. The seven before it each start
            // one with 0.01, since 0 means the table is still.
            if (GetPlacedCount() == kPieces && !mEnded)
            {
                mEnded = mWon = 1;
                mEndTimer = 0.0f;
                mCarrying = 1;
            }
            else if (GetPlacedCount() < kPieces)
                mSlide = 0.01f;
            return;
        }
        return;
    }
    for (SPiece& piece : mPieces)
        if (piece.mHover)
        {
            mCarrying = 1;
            piece.mCarried = 1;
            // Keeping this offset stops the fragment from jumping its origin to the cursor.
            mGrab = mCursor - piece.mModel->GetPosition3D();
            PlayGameSound(L"39_PA_Take_2");
            return;
        }
}

void CMiniGame39::UpdateSlide(float dt)
{
    if (mSlide <= 0.0f)
        return;
    mSlide += dt;
    if (mSlide < 1.0f)
    {
        mSlideEase = EaseInOut(mSlide);
        for (SPiece& piece : mPieces)
            PlaceBoardParts(piece, -kSlideWidth * mSlideEase);
        return;
    }
    // The full width moves into the bases as the shift returns to 0, so an overshoot of mSlide has
    // no effect on where things stop. After three slides a gap that started at x = 3072 stands at
    // 0.
    mSlide = mSlideEase = 0.0f;
    for (SPiece& piece : mPieces)
    {
        piece.mPlacePos.x -= kSlideWidth;
        piece.mGluePos.x -= kSlideWidth;
        PlaceBoardParts(piece, 0.0f);
    }
}

void CMiniGame39::UpdateFlights(float dt)
{
    for (SPiece& piece : mPieces)
    {
        if (piece.mMoveProgress <= 0.0f)
            continue;
        if (piece.mMoveProgress < 1.0f)
        {
            // Progress runs at twice the rate of dt. The scale shrinks from the carried size to 1:
            // at t = 0.5 it is 0.5 + 1.67 * 0.5 = 1.335. A step may pass 1; the next frame then
            // lands the fragment exactly.
            piece.mMoveProgress += 2.0f * dt;
            const float t = piece.mMoveProgress;
            piece.mLoosePos = piece.mFlyFrom * (1.0f - t) + piece.mFlyTo * t;
            piece.mModel->RotateAxisY(20.0f * dt);
            const float scale = t + kCarriedScale * (1.0f - t);
            piece.mModel->SetScale(scale, 1.0f, scale);
            piece.mPick->RotateAxisY(20.0f * dt);
        }
        else
        {
            piece.mMoveProgress = 0.0f;
            piece.mLoosePos = piece.mFlyTo;
            piece.mModel->SetDirection3D({0.0f, 0.0f, 1.0f});
            piece.mPick->SetDirection3D({0.0f, 0.0f, 1.0f});
            piece.mModel->SetScale(1.0f, 1.0f, 1.0f);
        }
        piece.mModel->SetPosition3D(piece.mLoosePos);
        piece.mPick->SetPosition3D(piece.mLoosePos);
    }
}

int CMiniGame39::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    if (mEnded)
        return 0;
    // When UpdateFrame returns false the slide and the flights pause too, because they run inside
    // the branch below.
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        for (SPiece& piece : mPieces)
        {
            float height = 0.0f;
            piece.mHover =
                !mCarrying && !piece.mPlaced && piece.mPick->PickOrthoPointY(mCursor, height) ? 1 : 0;
        }
        if (!mEnded)
            HandleInput();
        UpdateSlide(dt);
        for (SPiece& piece : mPieces)
            if (piece.mCarried)
            {
                // Comes after HandleInput, so a fragment taken in this frame follows at once. The
                // height is fixed at 260 and the y of the grab offset plays no part.
                piece.mLoosePos = {mCursor.x - mGrab.x, 260.0f, mCursor.z - mGrab.z};
                piece.mModel->SetPosition3D(piece.mLoosePos);
                piece.mPick->SetPosition3D(piece.mLoosePos);
                break;
            }
        UpdateFlights(dt);
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame39::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    ScrollTexture(mSlideEase, 0.0f); // the table's texture slides one width with the gaps
    mBack->Render();
    ScrollTexture(0.0f, 0.0f);
    mPanel->Render();
    for (SPiece& piece : mPieces)
    {
        piece.mPlace->Render();
        piece.mGlue->Render();
        if (!piece.mCarried && !piece.mPlaced && piece.mMoveProgress <= 0.0f)
        {
            piece.mModel->Render();
            if (piece.mHover)
                piece.mModel->RenderAsOverlay(1.0f);
        }
    }
    for (SPiece& piece : mPieces)
        if (piece.mMoveProgress > 0.0f && !piece.mCarried && !piece.mPlaced)
            piece.mModel->Render();
    for (SPiece& piece : mPieces)
        if (piece.mCarried || piece.mPlaced)
        {
            // The larger scale lasts for this draw only, so a glued fragment is shown enlarged
            // while its stored scale goes back to 1.
            piece.mModel->SetScale(kCarriedScale, 1.0f, kCarriedScale);
            piece.mModel->Render();
            piece.mModel->SetScale(1.0f, 1.0f, 1.0f);
        }
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
