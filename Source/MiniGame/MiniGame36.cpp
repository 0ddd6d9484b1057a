// Mini-game 36, the chest's combination lock.
#include "MiniGame/MiniGame36.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cmath>
#include <numbers>

namespace
{
// Runs a lock of digit drums with a dial that gives the digits away. Clicking a drum first brings
// the slider to it, and further clicks turn it; the dial, dragged round, sends out rings when it
// points at the target digit of the drum in mMarked. Update takes input and then moves rings,
// slider, drums and lid, while RenderDial not only draws but also starts and rearms the rings. In
// the moving parts a progress of 0 means at rest and 0.01 starts a move. Once all digits match,
// the lid slides away with drums and slider, and its arrival sets the win.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame36";
constexpr const wchar_t* kModels = L"minigame_sunduk.DVKM";
constexpr const wchar_t* kPicks = L"minigame_sunduk.DVKT";
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Drops the height, so that lengths and directions are measured on the board's x/z plane.
dvkmath::Vec3f Flat(dvkmath::Vec3f v)
{
    v.y = 0.0f;
    return v;
}

float FlatDistance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    return dvkmath::Length(Flat(a - b));
}
} // namespace

CMiniGame36::CMiniGame36(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack);
    mObjects.Register(mSlider.mModel);
    mObjects.Register(mLid.mModel);
    mObjects.Register(mDial);
    mObjects.Register(mDialShadow);
    mObjects.Register(mDialPick);
    for (SRing& ring : mRings)
        mObjects.Register(ring.mModel);
    for (CDigit& drum : mDrums)
    {
        mObjects.Register(drum.mModel);
        mObjects.Register(drum.mPick);
    }
    SetName(L"MiniGame36");
}

CMiniGame36::~CMiniGame36()
{
    CMiniGame36::Release(0);
}

int CMiniGame36::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    auto model = [this](dvkgame::CStaticObject3D*& slot, const wchar_t* name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    if (!model(mBack, L"back") || !model(mSlider.mModel, L"begunok") || !model(mLid.mModel, L"verh") ||
        !model(mDial, L"krug") || !model(mDialShadow, L"ten") ||
        !LoadGamePick(mDialPick, kPicks, L"krug_T", kSource, __LINE__))
        return E_FAIL;
    for (SRing& ring : mRings)
    {
        if (!model(ring.mModel, L"zvuk"))
            return E_FAIL;
        ring.mModel->SetRender2D(0);
        ring.mModel->GetMesh().SetAllSmooth(1);
    }
    // Names count from 01: i = 0 loads "cifry_01" here and "cifry_01_T" as its pick mesh below.
    for (int i = 0; i < kDrums; ++i)
        if (!model(mDrums[size_t(i)].mModel, plat::WFormat(L"cifry_%.2d", i + 1).c_str()))
            return E_FAIL;
    for (int i = 0; i < kDrums; ++i)
        if (!LoadGamePick(mDrums[size_t(i)].mPick, kPicks, plat::WFormat(L"cifry_%.2d_T", i + 1), kSource,
                          __LINE__))
            return E_FAIL;
    for (int i = 0; i < kDrums; ++i)
    {
        CDigit& drum = mDrums[size_t(i)];
        drum.mModel->SetRender2D(0);
        // Home positions are read right after loading because Render later moves these models; the
        // offsets to the lid are worked out from them.
        drum.mHome = drum.mModel->GetPosition3D();
        drum.mTarget = kCombination[size_t(i)];
    }
    mDial->SetRender2D(0);
    mDial->GetMesh().SetAllSmooth(0);
    mDialShadow->SetRender2D(0);
    mSliderHome = mSlider.mModel->GetPosition3D();
    mLidHome = mLid.mModel->GetPosition3D();
    LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml");
    // Comes last, as it puts drums, slider and lid at the homes read above.
    ResetGame();
    return 0;
}

// Puts all drums at digit 0 and the slider at the first drum, with mMarked to match.
void CMiniGame36::ResetGame()
{
    mDialHeld = 0;
    for (CDigit& drum : mDrums)
    {
        drum.mMoveProgress = 0.0f;
        drum.mAngle = drum.mAngleStart = drum.mAngleTarget = 0.0f;
        drum.mPosition = drum.mHome;
        drum.mDigit = 0;
    }
    mSlider.mMoveProgress = 0.0f;
    mSlider.mPosition = mSlider.mStart = mSlider.mTarget = mDrums[0].mPosition;
    mMarked = 0;
    // The fallback covers a call without a loaded dial, since Start can run after a failed Init.
    mLastDirection = mDial ? mDial->GetDirection3D() : dvkmath::Vec3f{0.0f, 0.0f, 1.0f};
    for (SRing& ring : mRings)
    {
        ring.mMoveProgress = 0.0f;
        ring.mAlpha = 0.0f;
        ring.mScaleStart = ring.mScale = 1.0f;
        ring.mScaleEnd = 3.0f;
    }
    mLid.mMoveProgress = 0.0f;
    mLid.mMoveSpeed = 1.0f;
    mLid.mPosition = mLid.mStart = mLidHome;
    // The lid opens by sliding 70 units along z.
    mLid.mTarget = mLidHome + dvkmath::Vec3f{0.0f, 0.0f, 70.0f};
}

int CMiniGame36::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetGame();
    return 0;
}

dvkmath::Vec3f CMiniGame36::GetDialPosition() const
{
    return mDial ? mDial->GetPosition3D() : dvkmath::Vec3f{};
}

// Dial angle that stands for a digit, counted backwards in steps of 36 degrees: digit 3 gives 7 *
// 36 = 252 degrees, digit 0 a full turn.
float CMiniGame36::RingAngle(int digit)
{
    return float(10 - digit) * kTwoPi / 10.0f;
}

bool CMiniGame36::IsDialOnMark() const
{
    const int target = mDrums[size_t(mMarked)].mTarget;
    // The tolerance is 4.5 degrees to either side, out of the 36 between two digits.
    return std::fabs(mDialAngle - RingAngle(target)) < std::numbers::pi_v<float> / 40.0f;
}

// Handles the first drum under the cursor that isn't already turning. Callers make sure the slider
// is at rest, since its move is restarted here.
void CMiniGame36::ClickDrum(int step)
{
    for (int i = 0; i < kDrums; ++i)
    {
        CDigit& drum = mDrums[size_t(i)];
        float height = 0.0f;
        if (!drum.mPick || !drum.mPick->PickOrthoPointY(mCursor, height) || drum.mMoveProgress > 0.0f)
            continue;
        mSlider.mMoveProgress = 0.01f;
        mSlider.mTarget = drum.mPosition;
        if (FlatDistance(mSlider.mPosition, drum.mPosition) > 10.0f)
            PlayGameSound(L"36_ME_Take_1");
        mMarked = i;
        // Render sets the slider's z by its own offset from the lid, so only x tells whether it
        // already stands at this drum. If it doesn't, the click just sends it there.
        if (std::fabs(mSlider.mPosition.x - drum.mPosition.x) < 10.0f)
        {
            drum.mMoveProgress = 0.01f;
            // The angle isn't wrapped, unlike the digit: ten steps up give about 1.0 while mDigit
            // is back at 0.
            drum.mAngleTarget = drum.mAngle + 0.1f * float(step);
            // The + 10 keeps the remainder from going negative: from 0 a step of -1 gives 9. The
            // digit changes at once, ahead of the animation, and UpdateLid compares it in the same
            // frame.
            drum.mDigit = (drum.mDigit + step + 10) % 10;
            PlayGameSound(L"36_ME_Click_1_2");
        }
        return;
    }
}

// Adds to mDialAngle the angle the cursor has moved round the centre since mLastDirection.
void CMiniGame36::TurnDial(dvkgame::CMouseCursor* cursor)
{
    const dvkmath::Vec3f centre = GetDialPosition();
    dvkmath::Vec3f d = Flat(mCursor - centre);
    const float length = dvkmath::Length(d);
    if (length < 1e-4f)
        return; // no direction at the dial's centre
    d = d * (1.0f / length);
    const float a = std::atan2(d.z, d.x), b = std::atan2(mLastDirection.z, mLastDirection.x);
    float change = a - b;
    // Going from 179 to -179 degrees gives a change of -358; adding a full turn makes it the real
    // 2 degrees.
    if (std::fabs(change) >= 6.01f)
        change += a < b ? kTwoPi : -kTwoPi; // crossed the seam of atan2
    mDialAngle += change;
    // Passing either end jumps to the other and drops the excess, so the angle stays between 0 and
    // a full turn.
    if (mDialAngle > kTwoPi)
        mDialAngle = 0.0f;
    else if (mDialAngle < 0.0f)
        mDialAngle = kTwoPi;
    // The cursor stays on the circle it grabbed the dial on.
    if (gCamera && cursor)
        cursor->SetPosition(gCamera->WorldToOrthoScreen(centre + d * dvkmath::Length(mGrab)));
    mLastDirection = d;
}

// Dial and drums exclude each other: a held dial blocks drum clicks, and a press on the dial is
// tested before the drums.
void CMiniGame36::HandleInput(dvkgame::CMouseCursor* cursor)
{
    const bool sliderStill = mSlider.mMoveProgress <= 0.0f;
    if (Pressed(1) && LidStill() && !mDialHeld && sliderStill)
        ClickDrum(-1);
    if (Pressed(0) && LidStill() && !mDialHeld)
    {
        float height = 0.0f;
        if (mDialPick && mDialPick->PickOrthoPointY(mCursor, height))
        {
            mDialHeld = 1;
            // TurnDial uses the length of this offset as the radius on which it keeps the cursor.
            mGrab = Flat(mCursor - GetDialPosition());
            const float length = dvkmath::Length(mGrab);
            // Starting from the grabbed direction keeps the dial from jumping on the first turn; a
            // grab at the very centre has no direction and leaves the old one.
            if (length > 1e-4f)
                mLastDirection = mGrab * (1.0f / length);
            PlayGameSound(L"36_ME_Click_1");
        }
        if (sliderStill)
            ClickDrum(+1);
    }
    if (gInputSystem && gInputSystem->IsButton(0, 2) && mDialHeld && !mEnded && LidStill())
        TurnDial(cursor);
    if (Released(0) && !mEnded && LidStill())
        mDialHeld = 0;
}

// A finished ring stays at 1 or more and is skipped here until RenderDial sets it back to 0.
void CMiniGame36::UpdateRings(float dt)
{
    for (SRing& ring : mRings)
    {
        if (ring.mMoveProgress <= 0.0f || ring.mMoveProgress >= 1.0f)
            continue;
        ring.mMoveProgress += dt * ring.mMoveSpeed;
        ring.mScale = ring.mScaleStart + (ring.mScaleEnd - ring.mScaleStart) * ring.mMoveProgress;
        // Opacity changes four times as fast as the progress: it is full at about a quarter of the
        // way, holds until half and is gone by about three quarters.
        const float change = 4.0f * dt * ring.mMoveSpeed;
        if (ring.mMoveProgress < 0.5f)
        {
            if (ring.mAlpha < 1.0f)
                ring.mAlpha += change;
        }
        else if (ring.mAlpha > 0.0f)
            ring.mAlpha -= change;
    }
}

void CMiniGame36::UpdateSliderAndDrums(float dt)
{
    // Reaching 1 and settling take two frames: the frame after the progress passes 1 snaps to the
    // exact target, makes it the next start and frees the slider for clicks.
    if (mSlider.mMoveProgress > 0.0f)
    {
        if (mSlider.mMoveProgress < 1.0f)
        {
            mSlider.mMoveProgress += 8.0f * dt;
            mSlider.mPosition =
                mSlider.mStart + (mSlider.mTarget - mSlider.mStart) * EaseInOut(mSlider.mMoveProgress);
        }
        else
        {
            mSlider.mMoveProgress = 0.0f;
            mSlider.mPosition = mSlider.mStart = mSlider.mTarget;
        }
    }
    for (CDigit& drum : mDrums)
    {
        if (drum.mMoveProgress <= 0.0f)
            continue;
        if (drum.mMoveProgress < 1.0f)
        {
            // Half the slider's speed, about a quarter of a second for one digit.
            drum.mMoveProgress += 4.0f * dt;
            drum.mAngle =
                drum.mAngleStart + (drum.mAngleTarget - drum.mAngleStart) * EaseInOut(drum.mMoveProgress);
        }
        else
        {
            drum.mMoveProgress = 0.0f;
            drum.mAngle = drum.mAngleStart = drum.mAngleTarget;
        }
    }
}

void CMiniGame36::UpdateLid(float dt)
{
    // Starting from LidStill keeps the opening and its sound from being triggered again while the
    // lid moves.
    bool open = LidStill();
    for (const CDigit& drum : mDrums)
        open = open && drum.mDigit == drum.mTarget;
    if (open)
    {
        mLid.mMoveProgress = 0.01f;
        PlayGameSound(L"36_ME_Click_3");
    }
    if (mLid.mMoveProgress <= 0.0f)
        return;
    if (mLid.mMoveProgress < 1.0f)
    {
        mLid.mMoveProgress += dt * mLid.mMoveSpeed;
        mLid.mPosition = mLid.mStart + (mLid.mTarget - mLid.mStart) * EaseInOut(mLid.mMoveProgress);
    }
    else if (!mEnded)
    {
        // The progress stays at 1 or more, which keeps every input off.
        mEndTimer = 0.0f;
        // Counts the dial as held, which is one more condition that turns clicks away in
        // HandleInput.
        mDialHeld = 1;
        mEnded = mWon = 1;
    }
}

int CMiniGame36::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        // Input goes first, so a click that completes the combination starts the lid in the same
        // frame.
        HandleInput(cursor);
        UpdateRings(dt);
        UpdateSliderAndDrums(dt);
        UpdateLid(dt);
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame36::RenderDial()
{
    const int target = mDrums[size_t(mMarked)].mTarget;
    if (IsDialOnMark())
    {
        // Snaps to the exact mark. It is the same rotation as the free one below: for digit 3,
        // -252 degrees equals 108, or 3 * 36.
        mDial->SetAngleAxisY(float(target) * kTwoPi / 10.0f);
        // Starts one resting ring per drawn frame, so the rings spread one behind the other.
        for (SRing& ring : mRings)
            if (ring.mMoveProgress <= 0.0f)
            {
                ring.mMoveProgress = 0.01f;
                break;
            }
        PlayGameSound(L"36_ME_Put_1");
    }
    else
    {
        // Finished rings are rearmed only off the mark, so staying on it gives a single burst.
        for (SRing& ring : mRings)
            if (ring.mMoveProgress > 1.0f)
                ring.mMoveProgress = 0.0f;
        mDial->SetAngleAxisY(-mDialAngle);
    }
    mDial->Render();
}

void CMiniGame36::RenderDrums()
{
    const float lidZ = mLid.mPosition.z;
    for (CDigit& drum : mDrums)
    {
        ScrollTexture(0.0f, drum.mAngle); // one digit is a tenth of the texture
        // Keeps the drum's distance to the lid: with the lid 35 along its way, the drum is 35 from
        // home. ClickDrum takes its slider target from this position.
        drum.mPosition.z = lidZ + (drum.mHome.z - mLidHome.z);
        drum.mModel->SetPosition3D(drum.mPosition);
        drum.mModel->Render();
        // Undoes the shift, so that the next model isn't drawn with this drum's scroll.
        ScrollTexture(0.0f, 0.0f);
    }
}

void CMiniGame36::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    mBack->Render();
    RenderDial();
    mDialShadow->Render();
    RenderDrums();
    // Depth testing is on for the lid alone and goes off again before the slider.
    if (gRenderSystem)
        gRenderSystem->SetZEnable(1);
    mLid.mModel->SetPosition3D(mLid.mPosition);
    mLid.mModel->Render();
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    mSlider.mModel->SetPosition3D(mSlider.mPosition);
    mSlider.mModel->Render();
    // Ties the slider to the lid by their distance at home, as RenderDrums does for the drums.
    mSlider.mPosition.z = mLid.mPosition.z + (mSliderHome.z - mLidHome.z);
    mSlider.mModel->SetPosition3D(mSlider.mPosition);
    RenderBase();
    for (SRing& ring : mRings)
    {
        // Each ring has its own model, whose opacity and size are set from the values UpdateRings
        // left.
        ring.mModel->GetMesh().SetAlphaAll(ring.mAlpha);
        ring.mModel->SetScale(ring.mScale, ring.mScale, ring.mScale);
        ring.mModel->Render();
    }
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
