// Mini-game 42, the ropes.
#include "MiniGame/MiniGame42.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/MeshPoint.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/PointObject3D.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>

#include <algorithm>
#include <cmath>

namespace
{
// Runs a puzzle board of bolts joined by ropes, where one bolt at a time is picked up and dropped
// into a free hole until IsGoalReached accepts the layout. Init loads the objects, copies the hole
// positions into the grid and ties the ropes to the bolts by pointer, after which a bolt's
// mPosition is the source for its ropes, shadows, model and pick mesh. Update applies clicks,
// moves the held bolt, rebuilds shadows and ropes, tests the ropes and then checks the goal, in
// that order. Render draws from those results, resting pieces before moving ones.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame42";
constexpr const wchar_t* kModels = L"Set2_MG_42.DVKM";
constexpr float kRopeModelLength = 10.0f;

// Leaves out y, so a difference in height does not count: (0, 9, 0) and (3, 0, 4) are 5 apart.
float FlatDistance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

void LogError(const wchar_t* text, const wchar_t* name, int line)
{
    dvkcore::InitError(text, name);
    dvkcore::ErrorAddFileAndLine(kSource, line);
    dvkcore::AddDebugError();
}
} // namespace

// The three ranges give 10, 11 and 22 ropes: rope 0 joins bolts 1 and 3, rope 10 joins 0 and 2,
// rope 21 joins 0 and 1, and rope 42 joins 21 and 22. The results index mBolts, so the bounds here
// must change together with kBolts and kRopes.
std::array<int, 2> CMiniGame42::RopeEnds(int rope)
{
    if (rope < 10)
        return {2 * rope + 1, 2 * rope + 3};
    if (rope < 21)
        return {2 * (rope - 10), 2 * (rope - 10) + 2};
    return {rope - 21, rope - 20};
}

CMiniGame42::CMiniGame42(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack);
    mObjects.Register(mPointSet);
    for (int i = 0; i < kRopes; ++i)
    {
        mObjects.Register(mRopes[size_t(i)].mModel);
        mObjects.Register(mRopes[size_t(i)].mRed);
        mObjects.Register(mRopeShadows[size_t(i)].mModel);
    }
    for (CNode& bolt : mBolts)
    {
        mObjects.Register(bolt.mModel);
        mObjects.Register(bolt.mPick);
        mObjects.Register(bolt.mShadow);
    }
    mObjects.Register(mResetForm);
    SetName(L"MiniGame42");
}

CMiniGame42::~CMiniGame42()
{
    CMiniGame42::Release(0);
}

int CMiniGame42::Release(int /*flags*/)
{
    mObjects.ReleaseAll();
    // The button is a child of the form and is not registered itself, so the pointer is only
    // dropped; Update tests it before use.
    mResetButton = nullptr;
    return 0;
}

int CMiniGame42::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    // Drops what an earlier Init loaded, so that Init can run again on the same object.
    Release(0);
    mResetForm = new dvkgame::CGUIForm(gGameCore, nullptr);
    if (mResetForm->Load(L"Data\\MiniGame\\MG21ButtonsMenu.xml", 3) < 0)
    {
        // The slot is registered, so it must be null after the delete or ReleaseAll would meet a
        // dangling pointer.
        delete mResetForm;
        mResetForm = nullptr;
        LogError(L"Load ButtonsMenu", nullptr, __LINE__);
        return E_FAIL;
    }
    mResetForm->AddPosition3D({0.0f, 300.0f, 0.0f});
    mResetForm->KorectOpornPoint2D({512.0f, 384.0f, 0.0f}, 1, 0);
    mResetButton = mResetForm->GetChild(L"ButtonReset");
    // From here on a failure leaves the objects loaded so far in their registered slots for the
    // next Release.
    if (!LoadGameModel(mBack, kModels, L"S_back", kSource, __LINE__))
        return E_FAIL;
    if (!LoadGamePoints(mPointSet, L"Set2_MG_42.DVKP", L"P_tochki", kSource, __LINE__))
        return E_FAIL;
    // The holes are the set's first 24 points; a shorter set cannot make the board.
    const dvkcore::CMeshPoint& points = mPointSet->GetMeshPoint();
    if (points.GetCountPoint() < kHoles)
    {
        LogError(L"minigame fail load model %s", L"P_tochki", __LINE__);
        return E_FAIL;
    }
    // Packs the points as x, y, z triples: hole 2 fills elements 6, 7 and 8.
    std::array<float, 3 * kHoles> xyz{};
    for (int i = 0; i < kHoles; ++i)
    {
        const dvkmath::Vec3f p = points.GetPoint(i, true);
        xyz[size_t(3 * i)] = p.x;
        xyz[size_t(3 * i + 1)] = p.y;
        xyz[size_t(3 * i + 2)] = p.z;
    }
    mGrid.SetPoints(xyz.data(), kHoles);
    for (CNode& bolt : mBolts)
        if (!LoadGameModel(bolt.mModel, kModels, L"Bolt_01", kSource, __LINE__) ||
            !LoadGamePick(bolt.mPick, L"Set2_MG_42.DVKT", L"T_Bolt_01", kSource, __LINE__) ||
            !LoadGameModel(bolt.mShadow, kModels, L"Ten", kSource, __LINE__))
            return E_FAIL;
    for (CNode& bolt : mBolts)
    {
        bolt.mShadow->SetRender2D(0);
        bolt.mModel->SetRender2D(0);
    }
    for (int i = 0; i < kRopes; ++i)
    {
        CRope& rope = mRopes[size_t(i)];
        if (!LoadGameModel(rope.mModel, kModels, L"verevka", kSource, __LINE__) ||
            !LoadGameModel(rope.mRed, kModels, L"Red_verevka01", kSource, __LINE__))
            return E_FAIL;
        rope.mModel->SetRender2D(0);
        rope.mRed->SetRender2D(0);
        if (!LoadGameModel(mRopeShadows[size_t(i)].mModel, kModels, L"Ten_verevka", kSource, __LINE__))
            return E_FAIL;
    }
    for (CRope& shadow : mRopeShadows)
        shadow.mModel->SetRender2D(0);
    for (int i = 0; i < kRopes; ++i)
    {
        const std::array<int, 2> ends = RopeEnds(i);
        // The pointers aim into mBolts, so a rope follows its bolts without being told, and this
        // object must not be copied or moved once they are set. The shadows get no ends of their
        // own: shadow i takes its geometry from rope i in UpdateShadows.
        mRopes[size_t(i)].mEndA = &mBolts[size_t(ends[0])];
        mRopes[size_t(i)].mEndB = &mBolts[size_t(ends[1])];
        mRopeShadows[size_t(i)].mEndA = mRopeShadows[size_t(i)].mEndB = nullptr;
    }
    mGlowSpeed = 0.5f;
    LoadMenu(L"Data\\MiniGame\\MGButtons_3.xml");
    // Needs the grid points and the rope ends set above: it reads the start holes from the grid,
    // and UpdateWires follows the ends.
    ResetBoard();
    return 0;
}

void CMiniGame42::ResetBoard()
{
    mHolding = 0;
    // Must be above zero, because Update leaves the glow alone at a phase of zero.
    mGlowPhase = 0.01f;
    mGlow = 0.0f;
    for (int k = 0; k < kBolts; ++k)
    {
        CNode& bolt = mBolts[size_t(k)];
        // Bolt 0 starts in hole 6, bolt 1 in hole 0 and bolt 2 in hole 1.
        const SGridPoint& hole = mGrid.mPoints[size_t(kStartHoles[size_t(k)])];
        bolt.mPosition = {hole.x, hole.y, hole.z};
        bolt.mHeld = 0;
    }
    UpdateWires();
    // After a click on the reset button HandleInput runs in the same frame, so the pick meshes
    // have to be in place already.
    for (CNode& bolt : mBolts)
        if (bolt.mPick)
            bolt.mPick->SetPosition3D(bolt.mPosition);
}

int CMiniGame42::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    // With the flags of holes 1 to 23 at 0 IsGoalReached returns false, so the game cannot end
    // before MarkHoles has run.
    for (SGridPoint& hole : mGrid.mPoints)
        hole.mFlag = 0; // marked again at the first click
    ResetBoard();
    return 0;
}

// Entry k is the hole for bolt k and must be a valid index into the grid; the pick meshes must be
// loaded. The positions are written first because the ropes are rebuilt from them.
void CMiniGame42::PlaceBolts(const std::array<int, kBolts>& holes)
{
    for (int k = 0; k < kBolts; ++k)
    {
        const SGridPoint& hole = mGrid.mPoints[size_t(holes[size_t(k)])];
        mBolts[size_t(k)].mPosition = {hole.x, hole.y, hole.z};
        mBolts[size_t(k)].mPick->SetPosition3D(mBolts[size_t(k)].mPosition);
    }
    CMiniGame21::MarkHoles(mGrid, mBolts);
    UpdateWires();
}

int CMiniGame42::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        mResetForm->Update(dt, cursor);
        if (mResetButton && (mResetButton->GetEvent() & dvkgame::kGuiClicked))
            ResetBoard();
        HandleInput();
        for (CNode& bolt : mBolts)
        {
            float height = 0.0f;
            bolt.mHover = bolt.mPick->PickOrthoPointY(mCursor, height) ? 1 : 0;
        }
    }
    // The phase runs from 0.01 to 1 at mGlowSpeed, about two seconds at 0.5. The glow climbs to
    // about 0.73 by phase 0.5 and sinks back to near zero, and the restart sets it to exactly 0 so
    // that no rounding builds up over the cycles.
    if (mGlowPhase > 0.0f)
    {
        if (mGlowPhase >= 1.0f)
        {
            mGlowPhase = 0.01f;
            mGlow = 0.0f;
        }
        else
        {
            const float s = mGlowSpeed * dt;
            mGlowPhase += s;
            mGlow += mGlowPhase < 0.5f ? 1.5f * s : -1.5f * s;
        }
    }
    for (CNode& bolt : mBolts)
        if (bolt.mHeld)
        {
            // Only x and z follow the cursor; y stays at the height of the hole the bolt came
            // from.
            bolt.mPosition.x = mCursor.x;
            bolt.mPosition.z = mCursor.z;
        }
    UpdateShadows(dt);
    UpdateWires();
    // Comes after UpdateWires so that the test gets this frame's ropes, and before IsGoalReached,
    // which reads mBad.
    CMiniGame21::TestWires(mRopes, mBolts);
    if (!mEnded && IsGoalReached())
    {
        // No bolt is held at this point, so the 1 sends any further click to the put-down branch,
        // where there is nothing to drop. It also switches off the hover overlay in Render.
        mHolding = 1;
        mEndTimer = 0.0f;
        mEnded = mWon = 1;
    }
    for (CNode& bolt : mBolts)
    {
        bolt.mModel->SetPosition3D(bolt.mPosition);
        bolt.mPick->SetPosition3D(bolt.mPosition);
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

bool CMiniGame42::IsGoalReached() const
{
    for (const CRope& rope : mRopes)
        if (rope.mBad)
            return false;
    for (const CNode& bolt : mBolts)
        if (bolt.mHeld)
            return false;
    // The count is tested first, so that a short grid is never indexed.
    if (mGrid.Count() < kHoles || mGrid.mPoints[0].mFlag)
        return false;
    for (int i = 1; i < kHoles; ++i)
        if (!mGrid.mPoints[size_t(i)].mFlag)
            return false;
    auto near = [this](const CNode* bolt, int hole)
    {
        const SGridPoint& p = mGrid.mPoints[size_t(hole)];
        // The hole's y is given as 0 because FlatDistance ignores it.
        return FlatDistance(bolt->mPosition, {p.x, 0.0f, p.z}) < 5.0f;
    };
    // A rope has no direction here, so both ways round are accepted.
    for (const CRope& rope : mRopes)
        if ((near(rope.mEndA, 2) && near(rope.mEndB, 3)) || (near(rope.mEndB, 2) && near(rope.mEndA, 3)))
            return true;
    return false;
}

void CMiniGame42::HandleInput()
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
            // The loop stops at the first hit, which keeps at most one bolt in hand even where
            // pick meshes overlap.
            bolt.mHeld = 1;
            mHolding = 1;
            PlayGameSound(L"42_NE_Take_1");
            break;
        }
    }
    else
    {
        for (CNode& bolt : mBolts)
        {
            if (!bolt.mHeld)
                continue;
            // Tests the place where the model was last put, as the held bolt follows the cursor
            // later in Update. With a negative result the bolt stays in hand and the player can
            // click again elsewhere.
            const int hole = CMiniGame21::FreeHoleNear(mGrid, bolt.mModel->GetPosition3D());
            if (hole < 0)
                continue;
            const SGridPoint& p = mGrid.mPoints[size_t(hole)];
            bolt.mHeld = 0;
            mHolding = 0;
            bolt.mPosition = {p.x, p.y, p.z};
            PlayGameSound(L"42_NE_Put_1");
        }
    }
    CMiniGame21::MarkHoles(mGrid, mBolts);
}

void CMiniGame42::UpdateShadows(float dt)
{
    for (CNode& bolt : mBolts)
    {
        // The lift takes about 0.16 seconds for its 10 units and is not clamped: it may pass
        // either bound by less than one frame's step, and then rests there.
        if (bolt.mHeld && bolt.mLift < 10.0f)
            bolt.mLift += 64.0f * dt;
        else if (!bolt.mHeld && bolt.mLift > 0.0f)
            bolt.mLift -= 64.0f * dt;
    }
    // The light falls from the other side than in mini-game 21: towards +x and -z.
    for (int i = 0; i < kRopes; ++i)
    {
        const CRope& rope = mRopes[size_t(i)];
        CRope& shadow = mRopeShadows[size_t(i)];
        const CNode& a = *rope.mEndA;
        const CNode& b = *rope.mEndB;
        // Each end is shifted by its own bolt's lift. With a at lift 10 and b at 0, only the a end
        // moves, by +10 in x and -10 in z, so the shadow swings away from the rope at the held
        // bolt.
        const dvkmath::Vec3f s{a.mPosition.x + a.mLift, a.mPosition.y, a.mPosition.z - a.mLift};
        const float fx = b.mPosition.x + b.mLift, fz = b.mPosition.z - b.mLift;
        shadow.mPosition = s;
        shadow.mDir = dvkmath::Normalized(dvkmath::Vec3f{fx - s.x, 0.0f, fz - s.z});
        shadow.mLength = std::hypot(fx - s.x, fz - s.z) / kRopeModelLength;
    }
}

void CMiniGame42::UpdateWires()
{
    for (CRope& rope : mRopes)
    {
        const dvkmath::Vec3f& a = rope.mEndA->mPosition;
        const dvkmath::Vec3f& b = rope.mEndB->mPosition;
        rope.mPosition = a;
        rope.mDir = dvkmath::Normalized(dvkmath::Vec3f{b.x - a.x, 0.0f, b.z - a.z});
        // This is a scale for the model's z axis, not a distance: bolts 60 units apart give 6.
        rope.mLength = dvkmath::Length(b - a) / kRopeModelLength;
    }
}

int CMiniGame42::BadRopes() const
{
    return int(std::count_if(mRopes.begin(), mRopes.end(), [](const CRope& r) { return r.mBad != 0; }));
}

void CMiniGame42::RenderRope(CRope& rope, const dvkmath::Vec3f& at)
{
    for (dvkgame::CStaticObject3D* model : {rope.mModel, rope.mRed})
    {
        // The red model comes second and is drawn over the plain one only for a bad rope.
        if (model == rope.mRed && !rope.mBad)
            break;
        model->SetPosition3D(at);
        model->SetDirection3D(rope.mDir);
        model->SetScaleZ(rope.mLength);
        // The red is opaque at a glow of 0 and fades to about 0.27 at the peak, which makes bad
        // ropes pulse.
        if (model == rope.mRed)
            model->GetMesh().SetAlphaAll(1.0f - mGlow);
        model->Render();
    }
}

void CMiniGame42::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    mBack->Render();
    // To be called with entries of mRopes only, since the ends of the shadows are null.
    auto resting = [](const CRope& r) { return !r.mEndA->mHeld && !r.mEndB->mHeld; };
    auto ropeShadow = [](CRope& shadow)
    {
        dvkgame::CStaticObject3D* model = shadow.mModel;
        // The lift is already in shadow.mPosition, so only the fixed 5 is added; boltShadow adds
        // both and reaches the same offset.
        model->SetPosition3D(shadow.mPosition + dvkmath::Vec3f{5.0f, 0.0f, -5.0f});
        model->SetDirection3D(shadow.mDir);
        model->SetScaleZ(shadow.mLength);
        model->SetRender2D(0);
        model->Render();
    };
    auto boltShadow = [](CNode& bolt)
    {
        const float off = bolt.mLift + 5.0f;
        bolt.mShadow->SetPosition3D(bolt.mPosition + dvkmath::Vec3f{off, 0.0f, -off});
        bolt.mShadow->Render();
    };
    auto drawBolt = [](CNode& bolt, const dvkmath::Vec3f& at)
    {
        bolt.mModel->SetPosition3D(at);
        // The pick mesh stays at the bolt's own position even when the model is drawn somewhere
        // else.
        bolt.mPick->SetPosition3D(bolt.mPosition);
        bolt.mModel->Render();
    };
    for (int i = 0; i < kRopes; ++i)
        if (resting(mRopes[size_t(i)]))
            ropeShadow(mRopeShadows[size_t(i)]);
    for (CNode& bolt : mBolts)
        if (!bolt.mHeld)
            boltShadow(bolt);
    for (CRope& rope : mRopes)
        if (resting(rope))
            RenderRope(rope, rope.mPosition);
    for (CNode& bolt : mBolts)
        if (!bolt.mHeld)
        {
            drawBolt(bolt, bolt.mPosition);
            if (bolt.mHover && !mHolding)
                bolt.mModel->RenderAsOverlay(0.5f);
        }
    // From here on come the pieces in motion, drawn after everything at rest.
    for (int i = 0; i < kRopes; ++i)
        if (!resting(mRopes[size_t(i)]))
            ropeShadow(mRopeShadows[size_t(i)]);
    for (CNode& bolt : mBolts)
        if (bolt.mHeld)
        {
            boltShadow(bolt);
            bolt.mShadow->Render();
        }
    for (CRope& rope : mRopes)
    {
        if (resting(rope))
            continue;
        RenderRope(rope, rope.mPosition);
        const dvkmath::Vec3f a = rope.mEndA->mPosition;
        // The end bolts are drawn again after their rope. If the held bolt is the A end, the last
        // loop returns its model from height 259 to its own position, which HandleInput reads at
        // the drop.
        drawBolt(*rope.mEndA, {a.x, 259.0f, a.z});
        drawBolt(*rope.mEndB, rope.mEndB->mPosition);
    }
    for (CNode& bolt : mBolts)
        if (bolt.mHeld)
            drawBolt(bolt, bolt.mPosition);
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
