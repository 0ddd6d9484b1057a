// Mini-game 33, the turning stones.
#include "MiniGame/MiniGame33.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{
// Runs a puzzle where a click near a pivot turns the four stones round it one step clockwise,
// until plain and marked stones equal the stage's target. A click only starts a slide; the states
// change places when the slide lands, so stone j keeps its grid place and matching goes index by
// index. A match waits about a second, then either fades to the next stage or ends the game with
// the gears turning. mBusy shuts out clicks through all of this, and the order of the steps in
// Update keeps that lock closed.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame33";
constexpr const wchar_t* kModels = L"minigame_kybiki.DVKM";
constexpr float kPivotHeight = 270.0f;
constexpr std::array<int, CMiniGame33::kGears> kTeeth{42, 42, 20, 15, 8, 8, 8, 8};
constexpr std::array<int, CMiniGame33::kGears> kDirections{-1, -1, 1, -1, 1, 1, 1, 1};

// Height must not count, because the pivots sit at y 270 while the stones are laid out at y 0. The
// points are copies, so clearing y leaves the caller's alone.
float FlatDistance(dvkmath::Vec3f a, dvkmath::Vec3f b)
{
    a.y = b.y = 0.0f;
    return dvkmath::Length(a - b);
}

dvkmath::Vec3f PointOf(const CPointGrid& grid, int index, float y = 0.0f)
{
    const SGridPoint& p = grid.mPoints[size_t(index)];
    return {p.x, y, p.z};
}
} // namespace

// clang-format off
const std::array<int, 2 * CMiniGame33::kStages * CMiniGame33::kStones> CMiniGame33::kPatterns{
    // the starting boards
    0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0,
    1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0,
    1, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0,
    // the targets
    1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1,
    0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0,
    1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0};
// clang-format on

CMiniGame33::CMiniGame33(dvkgame::CGameCore* core)
    : CBaseMiniGame(core), mBoardPoints(3, 6, -296, -222, 90), mMarkPoints(3, 6, 68, 16, 43),
      mPivotPoints(2, 5, -250, -176, 90)
{
    SetName(L"MiniGame33");
    mObjects.Register(mBack);
    mObjects.Register(mFurniture);
    mObjects.Register(mChain);
    for (size_t i = 0; i < mGears.size(); ++i)
    {
        SGear& gear = mGears[i];
        mObjects.Register(gear.mModel);
        mObjects.Register(gear.mAxle);
        gear.mTeeth = kTeeth[i];
        gear.mDirection = kDirections[i];
    }
    for (size_t j = 0; j < mStones.size(); ++j)
    {
        mObjects.Register(mStones[j].mModel);
        mObjects.Register(mMarks[j].mModel);
        mObjects.Register(mStones[j].mMarked);
    }
    for (int m = 0; m < kPivots; ++m)
    {
        SPivot& pivot = mPivots[size_t(m)];
        mObjects.Register(pivot.mModel);
        mObjects.Register(pivot.mArrow);
        mObjects.Register(pivot.mOverlay);
        // Pivot places are set once here; ResetGame clears the pivots' hover but relies on these
        // positions staying as they are.
        pivot.mPosition = PointOf(mPivotPoints, m, kPivotHeight);
    }
    mObjects.Register(mFade.mModel);
}

CMiniGame33::~CMiniGame33()
{
    CMiniGame33::Release(0);
}

// The first model that fails to load ends Init with E_FAIL and leaves the later slots null, which
// is why Render tests for empty slots before it uses any of them.
int CMiniGame33::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    auto model =
        [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name, const wchar_t* file = kModels)
    { return LoadGameModel(slot, file, name, kSource, __LINE__); };
    if (!model(mChain, L"cep") || !model(mFurniture, L"mebel"))
        return E_FAIL;
    for (int i = 0; i < kGears; ++i)
        if (!model(mGears[size_t(i)].mModel, plat::WFormat(L"shest_%.2d", i + 1)) ||
            !model(mGears[size_t(i)].mAxle, plat::WFormat(L"bolt_%.2d", i + 1)))
            return E_FAIL;
    if (!model(mBack, L"S_back"))
        return E_FAIL;
    mBack->SetRender2D(0);
    if (!model(mFade.mModel, L"Plane01", L"Dark_rectang.DVKM"))
        return E_FAIL;
    for (int j = 0; j < kStones; ++j)
        if (!model(mStones[size_t(j)].mModel, L"kamen_01") || !model(mMarks[size_t(j)].mModel, L"tochka") ||
            !model(mStones[size_t(j)].mMarked, L"kamen_tochka_01"))
            return E_FAIL;
    for (SPivot& pivot : mPivots)
    {
        if (!model(pivot.mModel, L"ramka") || !model(pivot.mOverlay, L"overlay") ||
            !model(pivot.mArrow, L"strelka"))
            return E_FAIL;
        pivot.mArrow->SetRender2D(0);
    }
    LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml");
    ResetGame();
    return 0;
}

// The table holds all starting boards first and then all targets, 18 entries each. For stage 1 and
// j = 2 the stone reads entry 1 * 18 + 2 = 20 and the mark reads (3 + 1) * 18 + 2 = 74. The stage
// must lie in 0..kStages - 1.
void CMiniGame33::LoadStage(int stage)
{
    for (int j = 0; j < kStones; ++j)
    {
        mStones[size_t(j)].mState = kPatterns[size_t(stage * kStones + j)];
        mMarks[size_t(j)].mState = kPatterns[size_t((kStages + stage) * kStones + j)];
    }
}

void CMiniGame33::ResetGame()
{
    mStage = 0;
    mMatchTimer = mChainClock = 0.0f;
    mBusy = 0;
    mGearsRunning = 0;
    mTurn = {-1, -1, -1, -1};
    for (int j = 0; j < kStones; ++j)
    {
        CStone& stone = mStones[size_t(j)];
        // Start and target equal the position and the progress is 0, so a slide cut short by a
        // restart leaves nothing behind.
        stone.mPosition = stone.mStart = stone.mTarget = PointOf(mBoardPoints, j);
        stone.mMoveProgress = 0.0f;
        mMarks[size_t(j)].mPosition = PointOf(mMarkPoints, j);
    }
    LoadStage(0);
    for (SPivot& pivot : mPivots)
        pivot.mHover = 0.0f;
    mFade.mMoveProgress = 0.0f;
    mFadeAlpha = 0.0f;
}

int CMiniGame33::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetGame();
    return 0;
}

dvkmath::Vec3f CMiniGame33::GetPivotPoint(int m) const
{
    return mPivots[size_t(m)].mPosition;
}

// Compares with the table and not with mMarks. A turn only moves states about, so a board can be
// solved only if it has as many marked stones as its target: 6, 8 and 9 in the three stages.
bool CMiniGame33::IsMatched() const
{
    for (int j = 0; j < kStones; ++j)
        if (mStones[size_t(j)].mState != kPatterns[size_t((kStages + mStage) * kStones + j)])
            return false;
    return true;
}

// Picks the first pivot within 45 of the cursor, sorts the stones near it into four corners, and
// gives each stone the next corner's place as its target. The states stay untouched until
// UpdateStones sees the slide land.
void CMiniGame33::TurnGroup()
{
    if (!Pressed(0) || mBusy)
        return;
    int chosen = -1;
    for (int m = 0; m < kPivots && chosen < 0; ++m)
        if (FlatDistance(mPivots[size_t(m)].mPosition, mCursor) < 45.0f)
            chosen = m;
    if (chosen < 0)
        return;
    mBusy = 1;
    const dvkmath::Vec3f p = mPivots[size_t(chosen)].mPosition;
    enum
    {
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight
    };
    mTurn = {-1, -1, -1, -1};
    for (int j = 0; j < kStones; ++j)
    {
        const dvkmath::Vec3f s = mStones[size_t(j)].mPosition;
        // A stone 46 away on both axes is about 65 from the pivot and belongs to the group; one
        // 136 away on one axis and 46 on the other is about 144 away and does not.
        if (FlatDistance(s, p) >= 80.0f)
            continue;
        // Larger z is the upper side. The tests are strict, so a stone exactly level with the
        // pivot on either axis joins no corner.
        if (s.x < p.x && s.z > p.z)
            mTurn[TopLeft] = j;
        else if (s.x > p.x && s.z > p.z)
            mTurn[TopRight] = j;
        else if (s.x < p.x && s.z < p.z)
            mTurn[BottomLeft] = j;
        else if (s.x > p.x && s.z < p.z)
            mTurn[BottomRight] = j;
    }
    for (int t : mTurn)
        if (t < 0)
        {
            mBusy = 0; // not a full group: the board keeps still
            return;
        }
    // Each stone slides to the place of the next one clockwise.
    const std::array<int, 4> next{mTurn[TopRight], mTurn[BottomRight], mTurn[TopLeft], mTurn[BottomLeft]};
    for (int k = 0; k < 4; ++k)
    {
        CStone& stone = mStones[size_t(mTurn[size_t(k)])];
        // Any value above 0 marks the stone as sliding; UpdateStones skips those at 0.
        stone.mMoveProgress = 0.01f;
        stone.mStart = stone.mPosition;
        // The targets are read from resting positions, which this loop does not change, so the
        // order of the four stones does not matter.
        stone.mTarget = mStones[size_t(next[size_t(k)])].mPosition;
    }
    PlayGameSound(L"33_RO_Rotate_1");
}

void CMiniGame33::UpdatePivots(float dt)
{
    for (SPivot& pivot : mPivots)
    {
        // The highlight needs a closer cursor, 38, than the click's 45. It rises at 4 per second
        // and falls at 2, and it also falls while a turn or stage change holds mBusy.
        if (FlatDistance(pivot.mPosition, mCursor) < 38.0f && !mBusy)
        {
            pivot.mArrowAngle += 8.0f * dt;
            if (pivot.mHover < 1.0f && !mEnded)
                pivot.mHover += 4.0f * dt;
        }
        else if (pivot.mHover > 0.0f)
            pivot.mHover -= 2.0f * dt;
    }
}

// Progress grows by 4 per second from 0.01, so a slide takes about a quarter of a second. The four
// stones start together and get the same dt, so they also land in the same pass.
void CMiniGame33::UpdateStones(float dt)
{
    bool rotated = false;
    for (CStone& stone : mStones)
    {
        if (stone.mMoveProgress <= 0.0f)
            continue;
        if (stone.mMoveProgress < 1.0f)
        {
            stone.mMoveProgress += 4.0f * dt;
            // Progress may pass 1 here by part of a step; the next pass puts the stone back on an
            // exact grid place.
            stone.mPosition = stone.mStart + (stone.mTarget - stone.mStart) * stone.mMoveProgress;
            continue;
        }
        // Back to its own place, taking over the state of the stone that slid into it.
        stone.mPosition = stone.mStart;
        stone.mMoveProgress = 0.0f;
        mBusy = 0;
        // All four stones come through here in one pass, but the states may go round only once;
        // without this flag four turns would cancel out.
        if (rotated)
            continue;
        rotated = true;
        int& tl = mStones[size_t(mTurn[0])].mState;
        int& tr = mStones[size_t(mTurn[1])].mState;
        int& bl = mStones[size_t(mTurn[2])].mState;
        int& br = mStones[size_t(mTurn[3])].mState;
        // The old values are saved first because the references write straight into the stones.
        // With only the top-left marked, tr becomes 1 and tl takes the 0 of the bottom-left.
        const int oldTl = tl, oldTr = tr, oldBl = bl, oldBr = br;
        tr = oldTl;
        br = oldTr;
        bl = oldBr;
        tl = oldBl;
    }
}

// The timer runs from 0.01 to 1 and drops to 0, and only in that frame can a still matched board
// go on to the fade or the win. While the board stays matched the timer starts again, so the fade
// test and mEnded keep the outcome from being triggered twice.
void CMiniGame33::UpdateMatch(float dt)
{
    const bool matched = IsMatched();
    if (matched && mMatchTimer <= 0.0f)
    {
        mMatchTimer = 0.01f;
        // UpdateStones has just released the lock in this same frame, so it is taken again here
        // before the next TurnGroup can accept a click.
        mBusy = 1;
    }
    if (mMatchTimer > 0.0f)
    {
        if (mMatchTimer < 1.0f)
            mMatchTimer += dt;
        else
            mMatchTimer = 0.0f;
    }
    if (!matched || mFade.mMoveProgress > 0.0f || mMatchTimer > 0.0f)
        return;
    if (mStage < kStages - 1)
        mFade.mMoveProgress = 0.01f;
    else if (!mEnded)
    {
        mGearsRunning = 1;
        mEndTimer = 0.0f;
        mBusy = 1;
        mEnded = mWon = 1;
    }
}

void CMiniGame33::UpdateGears(float dt)
{
    if (!mGearsRunning)
        return;
    // The sound is started again whenever it has stopped, which keeps it going as long as the
    // gears turn.
    if (gSoundSystem && gSoundSystem->IsSoundStopped(L"33_Drel"))
        PlayGameSound(L"33_Drel");
    for (SGear& gear : mGears)
        gear.mModel->RotateAxisY(float(gear.mDirection) * dt * 100.0f / float(gear.mTeeth));
    mChainClock += dt;
}

// The change lasts about one second: the plate darkens at 2 per second up to progress 0.5, then
// clears at the same rate. The end sets alpha to exactly 0, so uneven frame steps leave no tint,
// and gives clicks back.
void CMiniGame33::UpdateStageFade(float dt)
{
    if (mFade.mMoveProgress <= 0.0f)
        return;
    mFade.mMoveProgress += dt;
    if (mFade.mMoveProgress >= 1.0f)
    {
        mBusy = 0;
        mFade.mMoveProgress = 0.0f;
        mFadeAlpha = 0.0f;
    }
    else if (mFade.mMoveProgress < 0.5f)
        mFadeAlpha += 2.0f * dt;
    else
    {
        // Under the darkest plate the next stage's board and target are laid out.
        if (IsMatched() && mStage < kStages - 1)
            LoadStage(++mStage);
        mFadeAlpha -= 2.0f * dt;
    }
}

int CMiniGame33::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        // TurnGroup comes first so that it sees the lock of the previous frame, and UpdateStones
        // must precede UpdateMatch so that a landed turn is judged at once.
        TurnGroup();
        UpdatePivots(dt);
        UpdateStones(dt);
        UpdateMatch(dt);
        UpdateGears(dt);
        UpdateStageFade(dt);
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame33::Render()
{
    // With depth testing off, the order of the draws below decides what covers what.
    if (mObjects.HasEmptySlot())
        return;
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    mBack->Render();
    for (CStone& stone : mStones)
    {
        dvkgame::CStaticObject3D* shown = stone.mState ? stone.mMarked : stone.mModel;
        shown->SetPosition3D(stone.mPosition + dvkmath::Vec3f{0.0f, 250.0f, 0.0f});
        shown->Render();
    }
    for (SPivot& pivot : mPivots)
    {
        pivot.mModel->SetPosition3D(pivot.mPosition);
        pivot.mModel->GetMesh().SetAlphaAll(pivot.mHover);
        pivot.mModel->Render();
        pivot.mOverlay->SetPosition3D(pivot.mPosition - dvkmath::Vec3f{5.0f, 0.0f, 0.0f});
        pivot.mOverlay->RenderShadow(0.0f, 0.0f, pivot.mHover, D3DXCOLOR(0, 1, 0, 0));
        pivot.mArrow->SetPosition3D(pivot.mPosition);
        pivot.mArrow->SetDirection3D({std::sin(pivot.mArrowAngle), 0.0f, std::cos(pivot.mArrowAngle)});
        pivot.mArrow->GetMesh().SetAlphaAll(pivot.mHover);
        pivot.mArrow->Render();
    }
    for (SGear& gear : mGears)
        gear.mModel->Render();
    for (SGear& gear : mGears)
        gear.mAxle->Render();
    // The scroll is set for the chain alone and put back to zero, otherwise the furniture drawn
    // next would scroll too.
    ScrollTexture(mChainClock, 0.0f);
    mChain->Render();
    ScrollTexture(0.0f, 0.0f);
    mFurniture->Render();
    for (CStone& mark : mMarks)
    {
        if (!mark.mState)
            continue;
        mark.mModel->SetPosition3D(mark.mPosition + dvkmath::Vec3f{0.0f, 250.0f, 0.0f});
        mark.mModel->Render();
    }
    RenderBase();
    // The plate comes after the board and RenderBase so that it darkens both, while the hint stays
    // on top of it.
    mFade.mModel->GetMesh().SetAlphaAll(mFadeAlpha);
    mFade.mModel->Render();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
