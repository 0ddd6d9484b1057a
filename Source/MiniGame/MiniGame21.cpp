// Mini-game 21, the wires between bolts.
#include "MiniGame/MiniGame21.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "MiniGame/Geometry.h"
#include "Utilities.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/crt.h>
#include <plat/win32types.h>

#include <algorithm>
#include <cmath>

namespace
{
// Moves bolts between the holes of a board by two clicks and judges the wires strung between them.
// Init loads the models and fixes the bolts' homes; ResetBoard, also run by Start and the reset
// button, puts the bolts there. In Update, input and moves change the bolts' mPosition, the
// shadows, wires and TestWires then read it, and PlaceModels carries it to the picks that the next
// frame's input hits. mHolding tells that the hand is busy, while a bolt's own mHeld lasts until
// it has landed in its hole. Render paints from the lowest layer to the highest.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame21";
constexpr const wchar_t* kModels = L"minigame_provoda.DVKM";
constexpr const wchar_t* kPicks = L"minigame_provoda.DVKT";
constexpr float kWireModelLength = 102.0f;
constexpr float kTwoPi = 6.2831855f;
// One spark per crossing point is added each 0.004 s whatever the frame rate: a frame of 0.010 s
// makes two ticks and leaves 0.002 s on the clock.
constexpr float kSparkStep = 0.004f;
// The spark clock runs across frames and games.
float gSparkClock = 0.0f;

float Rand01()
{
    return float(crt::rand()) / 32767.0f;
}

// Measured on the x-z plane because the heights differ: holes are given at y 0 while a carried
// bolt's model stands at 270.
float FlatDistance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

dvkmath::Vec3f Flat(float x, float z)
{
    return dvkmath::Normalized(dvkmath::Vec3f{x, 0.0f, z});
}
} // namespace

CMiniGame21::CMiniGame21(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    // The registry is given the pointer slots while they are still null, and Render draws nothing
    // as long as it reports one of them empty. The particles are not registered, so the destructor
    // handles them apart.
    mObjects.Register(mBack);
    for (int i = 0; i < kWires; ++i)
    {
        mObjects.Register(mWires[size_t(i)].mModel);
        mObjects.Register(mWireShadows[size_t(i)].mModel);
    }
    for (CNode& bolt : mBolts)
    {
        mObjects.Register(bolt.mModel);
        mObjects.Register(bolt.mPick);
        mObjects.Register(bolt.mShadow);
        mObjects.Register(bolt.mTop);
    }
    mObjects.Register(mRedLamp.mModel);
    mObjects.Register(mGreenLamp.mModel);
    mObjects.Register(mResetForm);
    SetName(L"MiniGame21");
}

CMiniGame21::~CMiniGame21()
{
    CMiniGame21::Release(0);
    if (mParticles)
        mParticles->Destroy();
}

int CMiniGame21::Release(int /*flags*/)
{
    mObjects.ReleaseAll();
    // The button was borrowed from the reset form, which has just gone with the registry, so the
    // pointer must not outlive it.
    mResetButton = nullptr;
    return 0;
}

int CMiniGame21::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    mResetForm = new dvkgame::CGUIForm(gGameCore, nullptr);
    if (mResetForm->Load(L"Data\\MiniGame\\MG21ButtonsMenu.xml", 3) < 0)
    {
        // The slot is emptied too; a stale pointer would make it look filled and be released a
        // second time.
        delete mResetForm;
        mResetForm = nullptr;
        dvkcore::InitError(L"Load ButtonsMenu");
        dvkcore::ErrorAddFileAndLine(kSource, __LINE__);
        dvkcore::AddDebugError();
        return E_FAIL;
    }
    mResetButton = mResetForm->GetChild(L"ButtonReset");
    mParticles = std::make_unique<PointsSystem>();
    mParticleDesc = SPointsSystemDesc{};
    auto model = [this](dvkgame::CStaticObject3D*& slot, const wchar_t* name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    if (!model(mBack, L"Back") || !model(mRedLamp.mModel, L"krasniy svet") ||
        !model(mGreenLamp.mModel, L"zeleniy svet"))
        return E_FAIL;
    for (CNode& bolt : mBolts)
        if (!model(bolt.mModel, L"Bolt") || !LoadGamePick(bolt.mPick, kPicks, L"Bolt_T", kSource, __LINE__) ||
            !model(bolt.mShadow, L"Bolt_shad") || !model(bolt.mTop, L"Bolt_top"))
            return E_FAIL;
    for (int i = 0; i < kWires; ++i)
        if (!model(mWires[size_t(i)].mModel, L"Provod") ||
            !model(mWireShadows[size_t(i)].mModel, L"Provod_shad"))
            return E_FAIL;
    for (CNode& bolt : mBolts)
    {
        bolt.mShadow->SetRender2D(0);
        bolt.mModel->SetRender2D(0);
    }
    for (CRope& shadow : mWireShadows)
    {
        shadow.mModel->GetMesh().SetAllSmooth(0);
        shadow.mModel->SetRender2D(0);
    }
    // Must come before ResetBoard, which copies the homes into mPosition. Bolt 0, for instance,
    // gets hole 6. The y stays 0; PlaceModels and Render supply the drawing height.
    for (int i = 0; i < kBolts; ++i)
    {
        const SGridPoint& hole = mGrid.mPoints[size_t(kStartHoles[size_t(i)])];
        mBolts[size_t(i)].mHome = {hole.x, 0.0f, hole.z};
    }
    LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml");
    ResetBoard();
    return 0;
}

// Puts the bolts home and empties the hand. mTurn and mLift are left alone: with mHeld at 0,
// Update and UpdateShadows run them back, so a bolt reset while carried still settles visibly.
// mEnded is not touched either; Start clears it.
void CMiniGame21::ResetBoard()
{
    mParticleDesc.mTexture = L"minigame_provoda_part_01.tga";
    mParticleDesc.mCount = 2500;
    mParticleDesc.mLifetime = 0.2f;
    mParticleDesc.mForce = {};
    mParticleDesc.mSize = ParticleSizeTimes2;
    mParticleDesc.mColor = ParticleColorFadeWhite;
    // A pool whose set-up failed was dropped: make it again rather than use the null pointer.
    if (!mParticles)
        mParticles = std::make_unique<PointsSystem>();
    // A failed set-up costs the sparks, not the game: UpdateSparks, Render and LiveSparks each
    // check for the null pointer.
    if (!mParticles->Init(mParticleDesc))
        mParticles.reset();
    mHolding = 0;
    mGlowPhase = 0.01f;
    mGlow = 0.0f;
    for (CRope& wire : mWires)
    {
        wire.mCrossPoints = {};
        wire.mCrossCount = 0;
    }
    for (CNode& bolt : mBolts)
    {
        bolt.mPosition = bolt.mHome;
        bolt.mHeld = 0;
        bolt.mMoveProgress = 0.0f;
    }
    for (int i = 0; i < kWires; ++i)
    {
        // The ends point into mBolts, a member array, so they stay valid while this object stays
        // where it is. Shadows keep null ends, since LayShadow takes the bolts from the wire.
        mWires[size_t(i)].mEndA = &mBolts[size_t(kWireEnds[size_t(i)][0])];
        mWires[size_t(i)].mEndB = &mBolts[size_t(kWireEnds[size_t(i)][1])];
        mWireShadows[size_t(i)].mEndA = mWireShadows[size_t(i)].mEndB = nullptr;
    }
    mRedLamp.mMoveProgress = mGreenLamp.mMoveProgress = 0.0f;
    UpdateWires();
    PlaceModels();
}

int CMiniGame21::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetBoard();
    return 0;
}

// Moves the bolts without animation and leaves mHeld and the hole flags alone. A solved layout is
// noticed by the next Update, not here.
void CMiniGame21::PlaceBolts(const std::array<int, kBolts>& holes)
{
    for (int i = 0; i < kBolts; ++i)
    {
        const SGridPoint& hole = mGrid.mPoints[size_t(holes[size_t(i)])];
        mBolts[size_t(i)].mPosition = {hole.x, 0.0f, hole.z};
    }
    UpdateWires();
    PlaceModels();
}

// The order matters: positions must be final before the shadows, wires and TestWires read them.
// The sparks are added first, at the crossings that the previous frame's TestWires found.
int CMiniGame21::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    const bool input = UpdateFrame(dt, cursor);
    UpdateSparks(dt);
    mResetForm->Update(dt, cursor);
    if (mResetButton)
    {
        const int event = mResetButton->GetEvent();
        if (event & dvkgame::kGuiDown)
            PlayGameSound(L"21_Button_1_down");
        if (event & dvkgame::kGuiClicked)
        {
            PlayGameSound(L"21_Button_1_up");
            ResetBoard();
        }
    }
    if (input)
        HandleInput();
    if (mGlowPhase > 0.0f)
    {
        // One pulse of the red glow takes about half a second. The phase climbs by 2 a second from
        // 0.01; until it passes 0.5, after 0.245 s, mGlow rises by 4 a second to about 0.98, then
        // it falls at the same rate. Setting it to exactly 0 keeps rounding from piling up over
        // the pulses.
        if (mGlowPhase >= 1.0f)
        {
            mGlowPhase = 0.01f;
            mGlow = 0.0f;
        }
        else
        {
            mGlowPhase += 2.0f * dt;
            mGlow += mGlowPhase < 0.5f ? 4.0f * dt : -4.0f * dt;
        }
    }
    UpdateBolts();
    if (input)
        for (CNode& bolt : mBolts)
        {
            float height = 0.0f;
            bolt.mHover = bolt.mPick->PickOrthoPointY(mCursor, height) ? 1 : 0;
        }
    for (CNode& bolt : mBolts)
    {
        if (bolt.mMoveProgress <= 0.0f)
            continue;
        // Arrival is taken in the frame after the progress has reached 1, and the exact target is
        // set so that no easing error remains. mHeld falls here and not at the click, hence
        // TestWires cannot call the board solved while a bolt is still on its way.
        if (bolt.mMoveProgress >= 1.0f)
        {
            bolt.mPosition = bolt.mTarget;
            bolt.mHeld = 0;
            bolt.mMoveProgress = 0.0f;
        }
        else
        {
            // From 0.01 to 1 at 16 a second takes about 0.06 s: at 60 frames a second four steps
            // reach 1.08 and the fifth frame lands the bolt.
            bolt.mMoveProgress += 16.0f * dt;
            const float e = EaseInOut(bolt.mMoveProgress);
            bolt.mPosition = bolt.mStart * (1.0f - e) + bolt.mTarget * e;
        }
    }
    for (CNode& bolt : mBolts)
    {
        // A full turn out and back at 32 radians a second, about 0.2 s. The limit is tested before
        // the step, so mTurn can pass 0 or 2 pi by one step.
        if (bolt.mHeld && bolt.mTurn < kTwoPi)
            bolt.mTurn += 32.0f * dt;
        else if (!bolt.mHeld && bolt.mTurn > 0.0f)
            bolt.mTurn -= 32.0f * dt;
    }
    UpdateShadows(dt);
    UpdateWires();
    const int solved = TestWires(mWires, mBolts);
    if (!mEnded && solved)
    {
        // mHolding without a held bolt serves as a lock: HandleInput then looks for a bolt to put
        // down, finds none and takes none up, and the hover overlay stays off.
        mHolding = 1;
        mEndTimer = 0.0f;
        mEnded = mWon = 1;
    }
    UpdateLamps(dt);
    PlaceModels();
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame21::UpdateSparks(float dt)
{
    if (!mParticles)
        return;
    gSparkClock += dt;
    while (gSparkClock > kSparkStep)
    {
        gSparkClock -= kSparkStep;
        for (const CRope& wire : mWires)
        {
            if (!wire.mSparking)
                continue;
            for (int k = 0; k < wire.mCrossCount; ++k)
            {
                const dvkmath::Vec3f& at = wire.mCrossPoints[size_t(k)];
                const float r1 = Rand01(), r2 = Rand01(), r3 = Rand01();
                mParticles->AddPoint(at.x, 270.0f, at.z, 200.0f * r1 - 100.0f, 0.0f, 200.0f * r2 - 100.0f,
                                     0.0f, 6.0f * r3 - 3.0f);
            }
        }
    }
    if (mForm)
        mParticles->SetWorldMatrix3D(mForm->GetWorldMatrix3D());
    mParticles->UpdatePoints(dt);
}

int CMiniGame21::LiveSparks() const
{
    return mParticles ? mParticles->mCountLive : 0;
}

void CMiniGame21::HandleInput()
{
    if (!Pressed(0))
        return;
    if (!mHolding)
    {
        for (CNode& bolt : mBolts)
        {
            float height = 0.0f;
            if (!bolt.mPick->PickOrthoPointY(mCursor, height))
                continue;
            mHolding = 1;
            bolt.mHeld = 1;
            // Keeps the bolt from jumping to the cursor: grabbed 6 units right of its centre, it
            // gets an x offset of -6, which UpdateBolts adds back each frame.
            mGrabOffset = bolt.mPick->GetPosition3D() - mCursor;
            // Must follow the setting of mHeld: a held bolt marks no hole, so the one it came from
            // counts as free and it can be put back there.
            MarkHoles(mGrid, mBolts);
            PlayGameSound(L"21_ME_Vint_out");
            return;
        }
        return;
    }
    for (CNode& bolt : mBolts)
    {
        if (!bolt.mHeld)
            continue;
        const int hole = FreeHoleNear(mGrid, bolt.mModel->GetPosition3D());
        // With no free hole in reach the bolt stays in the hand and the click has no effect.
        if (hole < 0)
            continue;
        const SGridPoint& p = mGrid.mPoints[size_t(hole)];
        // The hand is empty from here on, but mHeld stays 1 until Update lands the bolt. The
        // progress above 0 is what stops UpdateBolts from making it follow the cursor.
        mHolding = 0;
        bolt.mTarget = {p.x, bolt.mPosition.y, p.z};
        bolt.mStart = bolt.mPosition;
        bolt.mMoveProgress = 0.01f;
        PlayGameSound(L"21_ME_Vint_in");
    }
}

void CMiniGame21::MarkHoles(CPointGrid& grid, std::span<const CNode> bolts)
{
    for (SGridPoint& hole : grid.mPoints)
    {
        hole.mFlag = 0;
        for (const CNode& bolt : bolts)
            if (!bolt.mHeld && FlatDistance(bolt.mPosition, {hole.x, 0.0f, hole.z}) < 5.0f)
                hole.mFlag = 1;
    }
}

// Takes the first match, not the nearest. On this board the two are the same: 40 is less than half
// of the 164 between holes, so no point is within reach of two.
int CMiniGame21::FreeHoleNear(const CPointGrid& grid, const dvkmath::Vec3f& at)
{
    for (int i = 0; i < grid.Count(); ++i)
    {
        const SGridPoint& hole = grid.mPoints[size_t(i)];
        if (!hole.mFlag && FlatDistance(at, {hole.x, 0.0f, hole.z}) < 40.0f)
            return i;
    }
    return -1;
}

void CMiniGame21::UpdateBolts()
{
    for (CNode& bolt : mBolts)
    {
        if (bolt.mHeld && bolt.mMoveProgress <= 0.0f)
        {
            bolt.mPosition.x = mCursor.x + mGrabOffset.x;
            bolt.mPosition.z = mCursor.z + mGrabOffset.z;
        }
        // The outer holes lie at -246 and 246, so a bolt can be carried 2 units past them and no
        // further, wherever the cursor goes.
        bolt.mPosition.x = std::clamp(bolt.mPosition.x, -248.0f, 248.0f);
        bolt.mPosition.z = std::clamp(bolt.mPosition.z, -248.0f, 248.0f);
    }
}

void CMiniGame21::UpdateShadows(float dt)
{
    for (CNode& bolt : mBolts)
    {
        if (bolt.mHeld && bolt.mLift < 10.0f)
            bolt.mLift += 64.0f * dt;
        else if (!bolt.mHeld && bolt.mLift > 0.0f)
            bolt.mLift -= 64.0f * dt;
    }
    for (int i = 0; i < kWires; ++i)
        LayShadow(mWireShadows[size_t(i)], mWires[size_t(i)]);
}

void CMiniGame21::UpdateWires()
{
    for (CRope& wire : mWires)
        LayWire(wire);
}

// Both ends must be set. The length becomes a Z scale of the 102-unit model: bolts 164 apart give
// 164 / 102, about 1.61.
void CMiniGame21::LayWire(CRope& wire)
{
    const dvkmath::Vec3f& a = wire.mEndA->mPosition;
    const dvkmath::Vec3f& b = wire.mEndB->mPosition;
    wire.mPosition = a;
    wire.mDir = Flat(b.x - a.x, b.z - a.z);
    wire.mLength = dvkmath::Length(b - a) / kWireModelLength;
}

// Each end is shifted by its own bolt's lift toward minus x and minus z. With one end lifted by 10
// and the other at rest, the shadow gets a direction and length of its own, so neither can be
// copied from the wire.
void CMiniGame21::LayShadow(CRope& shadow, const CRope& wire)
{
    const CNode& a = *wire.mEndA;
    const CNode& b = *wire.mEndB;
    const dvkmath::Vec3f s{a.mPosition.x - a.mLift, a.mPosition.y, a.mPosition.z - a.mLift};
    const float fx = b.mPosition.x - b.mLift, fz = b.mPosition.z - b.mLift;
    shadow.mPosition = s;
    shadow.mDir = Flat(fx - s.x, fz - s.z);
    shadow.mLength = std::hypot(fx - s.x, fz - s.z) / kWireModelLength;
}

// Marks first and judges last: the flags of all wires are finished before the result is formed,
// because the glow and the sparks need them even when the answer is already no.
int CMiniGame21::TestWires(std::span<CRope> wires, std::span<const CNode> bolts)
{
    for (CRope& wire : wires)
    {
        wire.mBad = wire.mSparking = 0;
        wire.mCrossCount = 0;
    }
    for (size_t i = 0; i < wires.size(); ++i)
        for (size_t j = i + 1; j < wires.size(); ++j)
        {
            const dvkmath::Vec3f &a1 = wires[i].mEndA->mPosition, &b1 = wires[i].mEndB->mPosition;
            const dvkmath::Vec3f &a2 = wires[j].mEndA->mPosition, &b2 = wires[j].mEndB->mPosition;
            // The x values go in first and then the z values, so hit.y is a z coordinate.
            const SSegmentCrossing hit = IntersectSegments(a1.x, b1.x, a2.x, b2.x, a1.z, b1.z, a2.z, b2.z);
            if (!hit.hit)
                continue;
            // Both wires are flagged, but the point is kept with the first alone, so a crossing
            // gives off one stream of sparks, not two.
            wires[i].mBad = wires[i].mSparking = wires[j].mBad = wires[j].mSparking = 1;
            // At most ten points are kept; a further crossing still counts.
            if (wires[i].mCrossCount < kMaxCrossPoints)
                wires[i].mCrossPoints[size_t(wires[i].mCrossCount++)] = {hit.x, 285.0f, hit.y};
        }
    for (CRope& wire : wires)
    {
        const dvkmath::Vec3f &a = wire.mEndA->mPosition, &b = wire.mEndB->mPosition;
        for (const CNode& bolt : bolts)
            if (IsPointOnSegment(bolt.mPosition.x, bolt.mPosition.z, a.x, a.z, b.x, b.z))
                wire.mBad = 1;
    }
    for (CRope& wire : wires)
    {
        const dvkmath::Vec3f &a = wire.mEndA->mPosition, &b = wire.mEndB->mPosition;
        for (CRope& other : wires)
        {
            if (&other == &wire)
                continue;
            // Finds wires that lie along each other. Both orders of a pair are tried, since one
            // may fail: with wires on one line from -246 to 246 and from 82 to 246, the short
            // one's middle 164 is on the long one, but the long one's middle 0 is not on the short
            // one.
            const dvkmath::Vec3f mid = (other.mEndA->mPosition + other.mEndB->mPosition) * 0.5f;
            if (IsPointOnSegment(mid.x, mid.z, a.x, a.z, b.x, b.z))
                wire.mBad = other.mBad = 1;
        }
    }
    for (const CRope& wire : wires)
        if (wire.mBad)
            return 0;
    for (const CNode& bolt : bolts)
        if (bolt.mHeld)
            return 0;
    return 1;
}

int CMiniGame21::BadWires() const
{
    return int(std::count_if(mWires.begin(), mWires.end(), [](const CRope& w) { return w.mBad != 0; }));
}

void CMiniGame21::UpdateLamps(float dt)
{
    if (!mEnded)
    {
        // The progress is used as an angle in radians: at 20 a second the sine in Render repeats
        // every 0.31 s.
        mRedLamp.mMoveProgress += 20.0f * dt;
        return;
    }
    // Switches the red lamp off once: with the mesh alpha at 0 the test fails from then on, and
    // phase 0 makes Render's sine 0 as well.
    if (mRedLamp.mModel->GetMesh().GetAlphaAll() > 0.0f)
    {
        mRedLamp.mModel->GetMesh().SetAlphaAll(0.0f);
        mRedLamp.mMoveProgress = 0.0f;
    }
    mGreenLamp.mMoveProgress += 20.0f * dt;
}

// The bolts and their picks where Render draws them, so that picking in the next frame sees them there.
void CMiniGame21::PlaceModels()
{
    for (CNode& bolt : mBolts)
    {
        if (!bolt.mModel)
            continue;
        // These heights repeat the ones Render passes to RenderBolt, so a pick lies where its bolt
        // is seen.
        const float height = bolt.mHeld ? 270.0f : 256.0f;
        const dvkmath::Vec3f at{bolt.mPosition.x, height, bolt.mPosition.z};
        bolt.mModel->SetPosition3D(at);
        bolt.mPick->SetPosition3D(at);
    }
}

void CMiniGame21::RenderWire(CRope& wire, float height)
{
    dvkgame::CStaticObject3D* model = wire.mModel;
    model->SetPosition3D({wire.mPosition.x, height, wire.mPosition.z});
    model->SetDirection3D(wire.mDir);
    model->SetScaleZ(wire.mLength);
    model->SetRender2D(0);
    model->Render();
}

void CMiniGame21::RenderBolt(CNode& bolt, float height, bool overlay)
{
    const dvkmath::Vec3f at{bolt.mPosition.x, height, bolt.mPosition.z};
    bolt.mModel->SetPosition3D(at);
    bolt.mModel->SetDirection3D({std::cos(bolt.mTurn), 0.0f, std::sin(bolt.mTurn)});
    bolt.mPick->SetPosition3D(at);
    bolt.mModel->Render();
    if (overlay)
        bolt.mModel->RenderAsOverlay(0.5f);
    bolt.mTop->SetPosition3D({at.x, height + 0.5f, at.z});
    bolt.mTop->Render();
}

void CMiniGame21::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    if (gRenderSystem)
        gRenderSystem->SetZEnable(1);
    RenderFrame();
    // From here on depth testing is off, so the order of the calls decides what covers what; the
    // heights rise in the same order.
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    mBack->Render();
    auto resting = [](const CRope& w) { return !w.mEndA->mHeld && !w.mEndB->mHeld; };
    // A wire's shadow lies 5 units down and left of where its offsets put it.
    auto shadowAt = [](CRope& shadow, float height)
    {
        dvkgame::CStaticObject3D* model = shadow.mModel;
        model->SetPosition3D({shadow.mPosition.x - 5.0f, height, shadow.mPosition.z - 5.0f});
        model->SetDirection3D(shadow.mDir);
        model->SetScaleZ(shadow.mLength);
        model->SetRender2D(0);
        model->Render();
    };
    const D3DXCOLOR red(1.0f, 0.0f, 0.0f, 1.0f);
    auto wireAt = [&](CRope& wire, float height)
    {
        RenderWire(wire, height);
        if (wire.mBad)
            wire.mModel->RenderShadow(0.0f, 0.0f, mGlow, red);
    };
    for (int i = 0; i < kWires; ++i)
        if (resting(mWires[size_t(i)]))
            shadowAt(mWireShadows[size_t(i)], 253.0f);
    auto boltShadow = [](CNode& bolt, float height)
    {
        const float off = bolt.mLift + 5.0f;
        bolt.mShadow->SetPosition3D({bolt.mPosition.x - off, height, bolt.mPosition.z - off});
        bolt.mShadow->Render();
    };
    for (CNode& bolt : mBolts)
        if (!bolt.mHeld)
            boltShadow(bolt, 254.0f);
    for (CRope& wire : mWires)
        if (resting(wire))
            wireAt(wire, 255.0f);
    for (CNode& bolt : mBolts)
        if (!bolt.mHeld)
            RenderBolt(bolt, 256.0f, bolt.mHover && !mHolding);
    dvkmath::Vec3f formAt = mResetForm->GetPosition3D();
    // Above the resting bolts at 256 and below the carried wires' shadows at 257, so a carried
    // bolt passes over the button.
    formAt.y = 256.7f;
    mResetForm->SetPosition3D(formAt);
    mResetForm->Render();
    for (int i = 0; i < kWires; ++i)
        if (!resting(mWires[size_t(i)]))
            shadowAt(mWireShadows[size_t(i)], 257.0f);
    for (CRope& wire : mWires)
    {
        if (resting(wire))
            continue;
        wireAt(wire, 258.0f);
        // Both end bolts are drawn again on top of the wire, or it would cover the head of the end
        // that is still at rest.
        for (auto [end, height] : {std::pair{wire.mEndA, 259.0f}, std::pair{wire.mEndB, 260.0f}})
        {
            end->mModel->SetPosition3D({end->mPosition.x, height, end->mPosition.z});
            end->mModel->Render();
            end->mTop->SetPosition3D({end->mPosition.x, height + 0.5f, end->mPosition.z});
            end->mTop->Render();
        }
    }
    for (CNode& bolt : mBolts)
        if (bolt.mHeld)
        {
            boltShadow(bolt, 262.0f);
            bolt.mShadow->Render();
        }
    for (CNode& bolt : mBolts)
        if (bolt.mHeld)
            RenderBolt(bolt, 270.0f, false);
    mRedLamp.mModel->SetAlpha(std::sin(mRedLamp.mMoveProgress));
    mRedLamp.mModel->Render();
    mGreenLamp.mModel->SetAlpha(std::sin(mGreenLamp.mMoveProgress));
    mGreenLamp.mModel->Render();
    if (mParticles)
        mParticles->Render();
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
