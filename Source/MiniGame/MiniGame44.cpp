// Mini-game 44, the telescope.
#include "MiniGame/MiniGame44.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>

#include <cmath>

namespace
{
// Runs a lens puzzle in which some lenses slide between two places each, and the view turns sharp
// when every lens is in its target state. A click flips a lens's mState and starts its glide, and
// the match is judged on the states at once, without waiting for the lenses to arrive. Two angles
// drive the picture: mFocus fades one blur out by its cosine, and mBlurPhase fades another in and
// out by its sine. UpdatePhases advances both once they are nudged above zero, and Update ends the
// game when mFocus has nearly reached pi / 2.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame44";
constexpr const wchar_t* kModels = L"minigame_telescop.DVKM";
constexpr const wchar_t* kPicks = L"minigame_telescop.DVKT";
constexpr int kPageUp = 201;
// The ray offsets of neighbouring lenses add up to this with their distance: the beam runs on.
constexpr float kRaySpan = 283.36002f;
// Convex lenses stand at the even places, concave ones at the odd.
bool IsConvex(int k)
{
    return k % 2 == 0;
}
} // namespace

CMiniGame44::CMiniGame44(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack);
    for (auto*& mask : mMasks)
        mObjects.Register(mask);
    for (CLens& lens : mLenses)
    {
        mObjects.Register(lens.mMask);
        mObjects.Register(lens.mMask2);
        mObjects.Register(lens.mModel);
        mObjects.Register(lens.mRay);
        mObjects.Register(lens.mPick);
    }
    mObjects.Register(mLupa);
    mObjects.Register(mConstellation);
    mObjects.Register(mBlur1);
    mObjects.Register(mBlur2);
    mObjects.Register(mNorm);
    SetName(L"MiniGame44");
}

CMiniGame44::~CMiniGame44()
{
    CMiniGame44::Release(0);
}

int CMiniGame44::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    // Binds the model file and the error source, so that the calls below can be chained with ||
    // and stop at the first failure.
    auto model = [&](dvkgame::CStaticObject3D*& slot, const wchar_t* name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    if (!model(mNorm, L"norm") || !model(mLupa, L"lupa") || !model(mConstellation, L"sozvezdie") ||
        !model(mBlur1, L"blur_1") || !model(mBlur2, L"Blur_2") || !model(mBack, L"S_back") ||
        !model(mMasks[0], L"alpha03") || !model(mMasks[1], L"alpha04") || !model(mMasks[2], L"alpha05"))
        return E_FAIL;
    for (CLens& lens : mLenses)
        if (!model(lens.mMask, L"alpha"))
            return E_FAIL;
    for (CLens& lens : mLenses)
        if (!model(lens.mMask2, L"alpha2"))
            return E_FAIL;
    for (int k = 0; k < kLenses; ++k)
        if (!model(mLenses[size_t(k)].mModel, IsConvex(k) ? L"vupykloe" : L"vmjatoe"))
            return E_FAIL;
    for (int k = 0; k < kLenses; ++k)
        if (!model(mLenses[size_t(k)].mRay, IsConvex(k) ? L"lych2" : L"lych"))
            return E_FAIL;
    for (int k = 0; k < kLenses; ++k)
        if (!LoadGamePick(mLenses[size_t(k)].mPick, kPicks, IsConvex(k) ? L"T_vupykloe" : L"T_vmjatoe",
                          kSource, __LINE__))
            return E_FAIL;
    // These places hold only for the lenses that cannot be clicked; ResetBoard moves the others to
    // the x that kPlaces gives for their start state.
    constexpr float kHomeX[kLenses] = {-405, -290, -190, -138, -28, 41};
    for (int k = 0; k < kLenses; ++k)
        mLenses[size_t(k)].mHome = {kHomeX[k], 0.0f, kTubeZ};
    LoadMenu(L"Data\\MiniGame\\MGButtons_2.xml");
    ResetBoard();
    return 0;
}

void CMiniGame44::ResetBoard()
{
    mLock = 0;
    for (int k = 0; k < kLenses; ++k)
    {
        CLens& lens = mLenses[size_t(k)];
        lens.mPosition = lens.mStart = lens.mTarget = lens.mHome;
        lens.mHover = lens.mHeld = 0;
        // In this game mLift is the x offset of the lens's ray. Lens 0 keeps the 0 set here, and
        // UpdateLenses derives the others from it.
        lens.mLift = 0.0f;
        lens.mMoveSpeed = 8.0f;
        lens.mMoveProgress = 0.0f;
        lens.mState = kStartState[size_t(k)];
        if (IsClickable(k))
            lens.mPosition.x = lens.mStart.x = lens.mTarget.x = kPlaces[size_t(k)][size_t(lens.mState)];
        PlaceLens(lens);
    }
    // At zero the first blur is fully visible (cosine 1) and the second one hidden (sine 0).
    mFocus = 0.0f;
    mBlurPhase = 0.0f;
}

int CMiniGame44::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetBoard();
    return 0;
}

bool CMiniGame44::HitsLens(const CLens& lens) const
{
    float height = 0.0f;
    return lens.mPick && lens.mPick->PickOrthoPointY(mCursor, height);
}

void CMiniGame44::HandleInput(float dt)
{
    // Clicks are taken only while the focus has not begun to move, so a solved set of lenses
    // cannot be changed again.
    if (Pressed(0) && mFocus <= 0.0f && !mLock)
    {
        for (int k : {1, 2, 4, 5})
        {
            CLens& lens = mLenses[size_t(k)];
            if (!HitsLens(lens))
                continue;
            lens.mMoveProgress = 0.01f;
            // Starting from the current position lets a lens be turned back in the middle of a
            // glide without a jump.
            lens.mStart = lens.mPosition;
            // The state is 0 or 1 and doubles as the index into kPlaces, so this flips between the
            // two places.
            lens.mState = 1 - lens.mState;
            lens.mTarget = {kPlaces[size_t(k)][size_t(lens.mState)], 0.0f, lens.mPosition.z};
            PlayGameSound(L"44_GL_Linza");
            mMatchCount = 0;
            for (int j = 0; j < kLenses; ++j)
                mMatchCount += mLenses[size_t(j)].mState == kTargetState[size_t(j)];
            // A full match lifts mFocus off zero, which is enough for UpdatePhases to carry it on.
            // Any other click nudges mBlurPhase by 0.001: from 0 that starts the fade-in, and from
            // rest at exactly pi / 2 it starts the fade-out.
            if (mMatchCount == kLenses)
            {
                mFocus += 0.001f;
                mBlurPhase = 1.5717964f; // just past pi / 2: the extra blur fades out
            }
            else
                mBlurPhase += 0.001f;
            return;
        }
    }
    // Page Up with a button held: the left one brings the focus, the right one the extra blur.
    if (!gInputSystem || !gInputSystem->IsKey(kPageUp, 2))
        return;
    if (gInputSystem->IsButton(0, 2))
        mFocus += dt;
    if (gInputSystem->IsButton(1, 2))
        mBlurPhase += dt;
}

void CMiniGame44::UpdateLenses(float dt, bool input)
{
    for (int k = 0; k < kLenses; ++k)
    {
        CLens& lens = mLenses[size_t(k)];
        // The hover goes out when the game is locked or input is off, as well as for the fixed
        // lenses.
        lens.mHover = IsClickable(k) && !mLock && input && HitsLens(lens) ? 1 : 0;
        if (k > 0)
        {
            const CLens& previous = mLenses[size_t(k - 1)];
            // Runs in index order because each offset builds on the one before. If a lens with
            // offset 0 has its neighbour 115 further on, the neighbour gets 283.36 - 115 = 168.36;
            // the next one, another 100 on, gets 283.36 - (100 + 168.36) = 15.
            lens.mLift = kRaySpan - ((lens.mPosition.x - previous.mPosition.x) + previous.mLift);
        }
        lens.Update(dt, 0, 1.0f);
        PlaceLens(lens);
    }
}

void CMiniGame44::PlaceLens(CLens& lens)
{
    // The height is fixed, so mPosition.y has no effect on where a lens is drawn or picked.
    const dvkmath::Vec3f at{lens.mPosition.x, 295.0f, lens.mPosition.z};
    if (lens.mModel)
        lens.mModel->SetPosition3D(at);
    if (lens.mPick)
        lens.mPick->SetPosition3D(at);
}

void CMiniGame44::UpdatePhases(float dt)
{
    // The extra blur comes in and rests at full until a click sends it out again.
    if (mBlurPhase > 0.0f && mBlurPhase < kHalfPi)
        mBlurPhase = std::min(mBlurPhase + 2.0f * dt, kHalfPi);
    else if (mBlurPhase > kHalfPi && mBlurPhase < kPi)
    {
        mBlurPhase += 2.0f * dt;
        // The sine is back at zero here, so the phase can drop to 0 without a visible jump and be
        // started again by a later click.
        if (mBlurPhase > kPi)
            mBlurPhase = 0.0f;
    }
    // At 2 per second the focus needs about 0.8 seconds from the first nudge to pi / 2, where it
    // stays.
    if (mFocus > 0.0f && mFocus < kHalfPi)
        mFocus = std::min(mFocus + 2.0f * dt, kHalfPi);
}

int CMiniGame44::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    // The lenses and the view go on while the game closes.
    const bool input = UpdateFrame(dt, cursor);
    mMatchCount = 0;
    if (input)
        HandleInput(dt);
    UpdateLenses(dt, input);
    // The bound lies 0.001 below pi / 2, so the clamped focus is sure to pass it. The test comes
    // before UpdatePhases, so the game ends one frame after the focus arrives.
    if (!mEnded && mFocus > 1.5697963704587892f)
    {
        mEndTimer = 0.0f;
        // Stops clicks and hover while the lenses and the view go on being updated.
        mLock = 1;
        mEnded = mWon = 1;
    }
    UpdatePhases(dt);
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame44::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    // With the depth test off, the layers of the view cover each other purely in the order they
    // are drawn.
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    mBack->Render();
    mNorm->Render();
    mConstellation->Render();
    // The blur lies over the constellation and is gone when mFocus reaches pi / 2.
    mBlur1->SetAlpha(std::fabs(std::cos(mFocus)));
    mBlur1->Render();
    mBlur2->SetAlpha(std::fabs(std::sin(mBlurPhase)));
    mBlur2->Render();
    mLupa->Render();
    if (gRenderSystem)
        gRenderSystem->SetZEnable(1);
    for (auto* mask : mMasks)
        mask->RenderTruncateTexture();
    // Each ray between its lens and the next, bounded by two masks drawn just above it.
    for (int j = 0; j < kLenses; ++j)
    {
        CLens& lens = mLenses[size_t(j)];
        // Each lens gets a layer 2 units above the last, with its ray 1 below the masks: masks at
        // 261 and ray at 260 for lens 0, then 263 and 262 for lens 1. A ray is thus above the
        // masks of the lens before it.
        const float y = 261.0f + 2.0f * float(j);
        const dvkmath::Vec3f& at = lens.mPosition;
        if (j + 1 < kLenses)
        {
            const CLens& next = mLenses[size_t(j + 1)];
            next.mMask->SetPosition3D({next.mPosition.x, y, next.mPosition.z});
            next.mMask->RenderTruncateTexture();
        }
        else
        {
            // The last lens has no neighbour, so its ray is bounded at a fixed place. The mMask of
            // lens 0 is free for this, because the branch above uses only those from lens 1 on.
            mLenses[0].mMask->SetPosition3D({163.0f, 271.0f, 92.0f});
            mLenses[0].mMask->RenderTruncateTexture();
        }
        lens.mMask2->SetPosition3D({at.x, y, at.z});
        lens.mMask2->RenderTruncateTexture();
        // The offset shifts the ray back along x from its lens, so rays move whenever a lens
        // before them does.
        lens.mRay->SetPosition3D({at.x - lens.mLift, y - 1.0f, at.z});
        lens.mRay->Render();
    }
    for (CLens& lens : mLenses)
    {
        // The lenses are drawn after the rays and stand above them, at height 295.
        PlaceLens(lens);
        lens.mModel->Render();
        if (lens.mHover)
            lens.mModel->RenderAsOverlay(0.3f);
    }
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
