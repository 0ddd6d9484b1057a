// Mini-game 14, the ring lock.
#include "MiniGame/MiniGame14.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "Utilities.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cmath>
#include <numbers>

namespace
{
// Plays a lock of concentric rings as a set of angles, from which the models are placed. Update
// turns mRings[0] with the mouse, lets Snap draw holes towards their balls, passes the motion
// inward through Couple and then tests the holes in Latch. PlaceHoles turns the angles into
// positions, and Snap and Latch read those positions back, so they work with the holes as last
// placed. When the four rings are latched and the mouse is free, mEnd stops the play and starts
// the end timer.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame14";
constexpr const wchar_t* kModels = L"minigame_zamok.DVKM";
constexpr float kPi = std::numbers::pi_v<float>;
// Notch offsets in radians for the three rings that have a ring further in: -180, -288 and -36
// degrees. Couple adds them to the turning ring's own angle.
constexpr float kNotches[3] = {-kPi, -8.0f * kPi / 5.0f, -kPi / 5.0f};

float PlaneLength(const dvkmath::Vec3f& v)
{
    // Height is left out because Render gives hole and ball heights of their own, which must not
    // count in the latch distance.
    return std::hypot(v.x, v.z);
}
// The angle about the world origin as the snap measures it.
float SnapAngle(const dvkmath::Vec3f& p)
{
    // With z negated, a point straight up the board from the origin measures -90 degrees, well
    // away from the jump of atan2 at 180.
    return std::atan2(-p.z, p.x);
}
} // namespace

CMiniGame14::CMiniGame14(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack);
    mObjects.Register(mOverlay);
    for (SRing& ring : mRings)
    {
        mObjects.Register(ring.ring);
        mObjects.Register(ring.hole);
        mObjects.Register(ring.ball);
    }
    // Ring 0 has no finger and the others have no grip. Registering those slots would leave them
    // empty for good, and Update and Render return early while HasEmptySlot reports one.
    for (int i = 1; i < kRings; ++i)
        mObjects.Register(mRings[size_t(i)].finger);
    mObjects.Register(mRings[0].grip);
    SetName(L"MiniGame14");
}

CMiniGame14::~CMiniGame14()
{
    CMiniGame14::Release(0);
}

int CMiniGame14::Init(unsigned long flags)
{
    mCustomMenu = 1;
    Release(0);
    mModelFlags = flags;
    auto model = [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    // A failed load leaves slots empty, so the HasEmptySlot tests keep Update and Render from
    // using the pointers, which they do not check one by one.
    if (!model(mBack, L"S_back") || !model(mOverlay, L"S_back_02"))
        return E_FAIL;
    for (int i = 0; i < kRings; ++i)
        if (!model(mRings[size_t(i)].ring, plat::WFormat(L"Kryg_%.2d", i + 1)))
            return E_FAIL;
    for (int i = 0; i < kRings; ++i)
        if (!model(mRings[size_t(i)].hole, plat::WFormat(L"Durka_%.2d", i + 1)))
            return E_FAIL;
    if (!model(mRings[1].finger, L"palec_1") || !model(mRings[2].finger, L"palec_02") ||
        !model(mRings[3].finger, L"palec_03"))
        return E_FAIL;
    for (SRing& ring : mRings)
        if (!model(ring.ball, L"shar"))
            return E_FAIL;
    if (!LoadGamePick(mRings[0].grip, L"minigame_zamok.DVKT", L"T_Kryg_05", kSource, __LINE__))
        return E_FAIL;
    mOverlay->SetPosition3D({0.0f, 290.0f, 0.0f});
    mCentre = mRings[0].ring->GetPosition3D();
    for (int i = 0; i < kRings; ++i)
    {
        SRing& ring = mRings[size_t(i)];
        const dvkmath::Vec3f centre = ring.ring->GetPosition3D();
        ring.holeStart = ring.hole->GetPosition3D();
        if (ring.finger)
        {
            ring.fingerStart = ring.finger->GetPosition3D();
            // The finger's bearing at ring angle 0, which Couple needs to express the notch's
            // window as a range of this ring's angle.
            ring.fingerAngle = std::atan2(ring.fingerStart.z - centre.z, ring.fingerStart.x - centre.x);
        }
        // Every ball waits straight up the screen from the centre, at its hole's radius.
        const float r = PlaneLength(centre - ring.holeStart);
        ring.ball->SetPosition3D(centre + dvkmath::Vec3f{0.0f, 0.0f, r});
        if (i < 3)
        {
            ring.notchWidth = kPi / 5.0f;
            ring.notch = kNotches[i];
            // These pointers lead into mRings itself, so a copied game would still drive the rings
            // of the old one. The innermost ring keeps a null next, which ends the coupling.
            ring.next = &mRings[size_t(i + 1)];
        }
    }
    const int menu = LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml");
    ResetRings();
    return menu < 0 ? E_FAIL : 0;
}

int CMiniGame14::Start()
{
    CBaseMiniGame::Start();
    mEndTime = 0.0f;
    mStarted = 1;
    mEnd = 0;
    ResetRings();
    return 0;
}

void CMiniGame14::ResetRings()
{
    mIntro = mFade = 0.0f;
    mOverlayAlpha = 1.0f;
    mPreviousCursor = mGrab = mDirection = mPreviousDirection = {};
    mHover = mDragging = 0;
    for (SRing& ring : mRings)
    {
        ring.angle = 0.0f;
        ring.click = ring.latched = 0;
        ring.brightness = 1.0f;
        ring.pulse = 0.0f;
    }
    // Start can come here without loaded models, and PlaceHoles uses the ring and hole pointers
    // unchecked.
    if (!mObjects.HasEmptySlot())
        PlaceHoles();
}

dvkmath::Vec3f CMiniGame14::Turned(const SRing& ring, const dvkmath::Vec3f& start) const
{
    const dvkmath::Vec3f centre = ring.ring->GetPosition3D();
    // Only x and z of the centre are used, since Render shifts the ring's height; the result keeps
    // the height of the start point.
    dvkmath::Vec3f v{start.x - centre.x, 0.0f, start.z - centre.z};
    const float length = PlaneLength(v);
    Vec3Normalize(v);
    Vec3RotateY(v, -ring.angle);
    return {centre.x + v.x * length, start.y, centre.z + v.z * length};
}

void CMiniGame14::PlaceHoles()
{
    // Positions are worked out from the start points, not from the last ones, so rounding does not
    // build up, and the heights set by Render are put back.
    for (SRing& ring : mRings)
    {
        ring.hole->SetPosition3D(Turned(ring, ring.holeStart));
        if (ring.finger)
            ring.finger->SetPosition3D(Turned(ring, ring.fingerStart));
    }
}

int CMiniGame14::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    CursorPoint(cursor, mCursor);
    if (mObjects.HasEmptySlot())
        return 0;
    UpdateBase(dt, cursor);
    if (mEnd)
    {
        RunEndTimer(mEnd, mEndTime, dt);
        return 0;
    }
    const bool input = InputAllowed();
    if (input)
        HandleButtons();
    // mEnd was 0 above, so this second test catches a game ended by the button handling.
    if (input && !mEnd)
    {
        HandleDrag(dt, cursor);
        // The overlay stays opaque for 1.5 seconds and then fades over 2 more, counted only while
        // input is allowed. The ring can already be dragged meanwhile.
        if (mIntro < 1.0f)
            mIntro += dt / 1.5f;
        else if (mFade < 1.0f)
        {
            mFade += dt / 2.0f;
            mOverlayAlpha = 1.0f - mFade;
        }
        Snap(dt);
        // From the outside in, so that a push on ring 1 reaches rings 2 and 3 within the same
        // frame. Coming after Snap, the coupling has the last word on the angles.
        for (int i = 0; i < 3; ++i)
            mRings[size_t(i)].Couple(dt, *this);
        mHover = mRings[0].grip->PickOrthoPointY(mCursor, mDepth) || mDragging;
        Latch(dt);
    }
    if (!mEnd)
    {
        // A held ring does not count as solved, so swinging past the right place with the button
        // down cannot open the lock.
        bool all = !mDragging;
        for (const SRing& ring : mRings)
            all = all && ring.latched;
        if (all)
        {
            PlayGameSound(L"14_ME_Click_3");
            mEndTime = 0.0f;
            mEnd = 1;
            mWon = 1;
        }
    }
    // The holes as drawn: the next frame's snap and latch read them.
    PlaceHoles();
    if (!mEnd)
        OpenAnim(dt);
    return 0;
}

void CMiniGame14::Snap(float dt)
{
    for (int i = 0; i < kRings; ++i)
    {
        SRing& ring = mRings[size_t(i)];
        // The hand sets the outer ring's angle while dragging, and the pull would work against it.
        // The inner rings are still pulled.
        if (i == 0 && mDragging)
            continue;
        const float d = SnapAngle(ring.hole->GetPosition3D()) - SnapAngle(ring.ball->GetPosition3D());
        // Towards closing the gap: the hole's angle grows with the ring's.
        if (std::fabs(d) > 0.005f && std::fabs(d) < 0.5f)
            ring.angle += d > 0.0f ? -2.0f * dt : 2.0f * dt;
    }
}

void CMiniGame14::SRing::Couple(float /*dt*/, CMiniGame14& game)
{
    if (!next)
        return;
    (void)game;
    // The inner ring is free within 324 degrees: a full turn less the notch width of 36. With a
    // fingerAngle of 0, ring 0 at angle 0 allows ring 1 from -162 to 162 degrees. Turn ring 0 to
    // 200 and the window starts at 38, so a ring 1 still at 0 is set to 38.
    const float lo = notch + angle + next->fingerAngle + notchWidth / 2.0f;
    const float hi = notch + angle + next->fingerAngle + 2.0f * kPi - notchWidth / 2.0f;
    // The notch carries the finger at once to the window's edge.
    bool moved = false;
    if (next->angle < lo)
    {
        next->angle = lo;
        moved = true;
    }
    else if (next->angle > hi)
    {
        next->angle = hi;
        moved = true;
    }
    // One click per contact. While the ring is being pushed it sits exactly on an edge, so click
    // stays set until the ring is more than 0.05 radians from both edges.
    if (moved && !click)
    {
        click = 1;
        PlayGameSound(L"14_ME_Click_1");
    }
    if (std::fabs(lo - next->angle) > 0.05f && hi - next->angle > 0.05f)
        click = 0;
}

void CMiniGame14::Latch(float dt)
{
    for (int i = 0; i < kRings; ++i)
    {
        SRing& ring = mRings[size_t(i)];
        const std::wstring sound = plat::WFormat(L"14_ME_Click_2_%i", i);
        const dvkmath::Vec3f gap = ring.hole->GetPosition3D() - ring.ball->GetPosition3D();
        if (PlaneLength(gap) < 2.0f)
        {
            // A pulse above 0 marks a hole that has already arrived, so the sound and the swelling
            // start once per arrival and not on each frame under the ball.
            if (ring.pulse <= 0.0f)
            {
                ring.pulse = 0.01f;
                ring.latched = 1;
                PlayGameSound(sound.c_str());
            }
        }
        else
        {
            // Leaving the ball resets the pulse to 0, which makes the next arrival count again.
            ring.pulse = 0.0f;
            ring.brightness = 1.0f;
            ring.latched = 0;
            if (gSoundSystem)
                gSoundSystem->StopSound(sound, 0.0f);
        }
        if (ring.pulse > 0.0f && ring.pulse < 1.0f)
        {
            // The pulse runs from 0.01 to 1 in about an eighth of a second. The ball grows during
            // the first half, to roughly 1.18 with short frames, and shrinks during the second;
            // the exact 1 is restored below.
            ring.pulse += 8.0f * dt;
            ring.brightness += ring.pulse < 0.5f ? 3.0f * dt : -3.0f * dt;
        }
        if (ring.pulse >= 1.0f)
            ring.brightness = 1.0f;
    }
}

void CMiniGame14::HandleDrag(float /*dt*/, dvkgame::CMouseCursor* cursor)
{
    SRing& outer = mRings[0];
    if (Pressed(0) && outer.grip->PickOrthoPointY(mCursor, mDepth))
    {
        // The grab keeps its distance from the centre, which later holds the cursor on that
        // circle, and its direction, so the first move turns the ring by the change and not by the
        // whole bearing.
        mGrab = mCursor - mCentre;
        mGrab.y = 0.0f;
        mDirection = mGrab;
        Vec3Normalize(mDirection);
        mPreviousDirection = mDirection;
        mDragging = 1;
    }
    dvkmath::Vec3f moved = mCursor - mPreviousCursor;
    // The move is measured from the last accepted position, so a slow drag adds up until it passes
    // 2 units instead of being lost.
    if (mDragging && gInputSystem && gInputSystem->IsButton(0, 2) && Vec3Length(moved) > 2.0f)
    {
        dvkmath::Vec3f d = mCursor - mCentre;
        d.y = 0.0f;
        Vec3Normalize(d);
        const float t = std::atan2(d.z, d.x), u = std::atan2(mPreviousDirection.z, mPreviousDirection.x);
        const float change = u - t;
        // A change near a full turn means that the bearing crossed the jump of atan2. From 3.1 to
        // -3.1 the change is 6.2, and the ring turns by -(6.283 - 6.2), about -0.083.
        if (std::fabs(change) < 6.0f)
            outer.angle += change;
        else
            outer.angle += u > t ? -(2.0f * kPi - std::fabs(change)) : 2.0f * kPi - std::fabs(change);
        // The cursor stays on the grab circle.
        if (gCamera && cursor)
            cursor->SetPosition(
                gCamera->WorldToOrthoScreen(1024.0f, 768.0f, mCentre + d * PlaneLength(mGrab)));
        mPreviousCursor = mCursor;
        mPreviousDirection = d;
    }
    if (Released(0))
        mDragging = 0;
}

void CMiniGame14::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    RenderFrame();
    mBack->Render();
    // Must come before the heights are set below, because it writes whole positions.
    PlaceHoles();
    const float depths[kRings] = {20.0f, 15.0f, 10.0f, 5.0f};
    // The depth buffer is off, so the drawing order decides what covers what: the innermost ring
    // first, the outermost last.
    for (int i = kRings - 1; i >= 0; --i)
    {
        SRing& ring = mRings[size_t(i)];
        const float depth = depths[i];
        const dvkmath::Vec3f facing{std::sin(ring.angle), 0.0f, std::cos(ring.angle)};
        for (dvkgame::CBaseGeometryObject* turned : {static_cast<dvkgame::CBaseGeometryObject*>(ring.ring),
                                                     static_cast<dvkgame::CBaseGeometryObject*>(ring.grip)})
        {
            if (!turned)
                continue;
            // The grip turns with the visible ring, so that picking matches what is drawn.
            turned->SetDirection3D(facing);
            turned->SetRender2D(0);
            turned->SetPositionY3D(depth + 254.0f);
        }
        ring.ring->Render();
        ring.hole->SetPositionY3D(depth + 255.0f);
        ring.hole->Render();
        if (ring.finger)
        {
            ring.finger->SetPositionY3D(depth + 255.0f);
            ring.finger->SetRender2D(0);
            ring.finger->Render();
        }
        ring.ball->SetPositionY3D(depth + 255.0f);
        ring.ball->GetMesh().SetAlphaAll(ring.latched ? 1.0f : 0.4f);
        ring.ball->SetScale(ring.brightness, ring.brightness, ring.brightness);
        ring.ball->SetRender2D(0);
        ring.ball->Render();
    }
    if (mHover)
        mRings[0].ring->RenderAsOverlayZ(0.3f);
    if (mOverlayAlpha > 0.0f)
    {
        mOverlay->GetMesh().SetAlphaAll(mOverlayAlpha);
        mOverlay->SetPositionY3D(299.0f);
        mOverlay->SetRender2D(0);
        mOverlay->Render();
    }
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
