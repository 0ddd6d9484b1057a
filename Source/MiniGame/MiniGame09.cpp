// Mini-game 09, the glass panes.
#include "MiniGame/MiniGame09.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <vector>

namespace
{
// Update runs one of three steps a frame, chosen by mHeld and mFlyBack: Take with empty hands,
// Drop while a pane follows the cursor, FlyBack while a missed pane returns to the tray. mCells
// holds the kind of glass in each strip cell and changes only through TryPlacePane and LiftPane
// once Start has cleared it. A pane's lifted model is drawn while it is in hand or flying and its
// resting model otherwise, and the pick shape moves with the resting one.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame09";
constexpr const wchar_t* kModels = L"minigame_steklo.DVKM";
constexpr const wchar_t* kPicks = L"minigame_steklo.DVKT";
constexpr float kHandScale = 1.6f;

struct SCovered
{
    // The masks cover 20 cells in all, ten of each kind, which is exactly the length of the strip,
    // so a full strip uses every pane.
    int offset, kind;
};
// Each pane's covered cells from its left end, with the kind of glass.
const std::vector<SCovered> kMasks[CMiniGame09::kPanes] = {
    {{0, 1}, {2, 1}, {4, 1}}, {{0, 2}, {2, 2}}, {{0, 2}, {4, 2}}, {{0, 1}, {1, 2}}, {{0, 1}, {2, 1}},
    {{0, 2}, {1, 1}, {3, 1}}, {{0, 2}, {3, 1}}, {{0, 2}, {4, 2}}, {{0, 2}, {1, 1}}};

// The list type is spelled out because the four pointers are of two different classes. All four
// must be non-null.
void ScaleAll(const CMiniGame09::SPane& pane, float s)
{
    for (dvkgame::CBaseGeometryObject* model : std::initializer_list<dvkgame::CBaseGeometryObject*>{
             pane.lifted, pane.resting, pane.strip, pane.pick})
        model->SetScale(s, s, s);
}
} // namespace

CMiniGame09::CMiniGame09(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack);
    mObjects.Register(mField);
    for (SPane& pane : mPanes)
    {
        mObjects.Register(pane.lifted);
        mObjects.Register(pane.resting);
        mObjects.Register(pane.strip);
        mObjects.Register(pane.pick);
    }
    // About 46.86 units a cell, so the 20 cells run from x = -473 to about 464.
    mCellWidth = 328.0f / 7.0f;
    mOrigin = {-473.0f, 0.0f, 47.0f};
    SetName(L"MiniGame09");
}

CMiniGame09::~CMiniGame09()
{
    CMiniGame09::Release(0);
}

int CMiniGame09::Init(unsigned long flags)
{
    Release(0);
    mCustomMenu = 1;
    mModelFlags = flags;
    if (!LoadGameModel(mBack, kModels, L"S_back", kSource, __LINE__) ||
        !LoadGamePick(mField, kPicks, L"T_pole", kSource, __LINE__))
        return E_FAIL;
    mBack->SetRender2D(0);
    for (int i = 0; i < kPanes; ++i)
    {
        SPane& pane = mPanes[size_t(i)];
        if (!LoadGameModel(pane.resting, kModels, plat::WFormat(L"Steklo_%.2d", i + 1), kSource, __LINE__))
            return E_FAIL;
        mHomes[size_t(i)] = pane.resting->GetPosition3D();
        if (!LoadGameModel(pane.lifted, kModels, plat::WFormat(L"Steklo_%.2d_ten", i + 1), kSource,
                           __LINE__) ||
            !LoadGameModel(pane.strip, kModels, plat::WFormat(L"Steklo_%.2d_planka", i + 1), kSource,
                           __LINE__) ||
            !LoadGamePick(pane.pick, kPicks, plat::WFormat(L"T_Steklo_%.2d", i + 1), kSource, __LINE__))
            return E_FAIL;
    }
    return LoadMenu(L"Data\\MiniGame\\MGButtons_2.xml") < 0 ? E_FAIL : 0;
}

int CMiniGame09::Start()
{
    CBaseMiniGame::Start();
    mStarted = 1;
    for (int i = 0; i < kPanes; ++i)
    {
        SPane& pane = mPanes[size_t(i)];
        // Start also copes with models that failed to load: only the moving and scaling is
        // skipped, while the game state is still reset.
        if (pane.resting && pane.pick && pane.strip && pane.lifted)
        {
            PutHome(pane, i);
            ScaleAll(pane, 1.0f);
        }
        pane.hover = pane.placed = 0;
        pane.mask.fill(-1);
        for (const SCovered& c : kMasks[i])
            pane.mask[size_t(c.offset)] = c.kind;
    }
    mCells.fill(-1);
    mEndTime = 0.0f;
    mFlyBack = -1.0f;
    mEnd = 0;
    mHeld = -1;
    return 0;
}

// The frame strip goes 0.1 below the pane. The lifted model isn't moved, so it keeps its last
// position in the hand.
void CMiniGame09::PutHome(SPane& pane, int i)
{
    pane.resting->SetPosition3D(mHomes[size_t(i)]);
    pane.pick->SetPosition3D(mHomes[size_t(i)]);
    pane.strip->SetPosition3D(mHomes[size_t(i)] - dvkmath::Vec3f{0.0f, 0.1f, 0.0f});
}

bool CMiniGame09::TryPlacePane(int column, int pane)
{
    SPane& p = mPanes[size_t(pane)];
    if (column < 0)
        return false;
    // All cells are checked before any is written, which is what leaves the strip untouched on
    // failure. The range test comes first to guard the index: a pane covering offsets 0, 2 and 4
    // fits at column 15, but at column 16 its last cell would be 20.
    for (int j = 0; j < kCells; ++j)
        if (p.mask[size_t(j)] > 0 && (column + j >= kCells || mCells[size_t(column + j)] > 0))
            return false;
    for (int j = 0; j < kCells; ++j)
        if (p.mask[size_t(j)] > 0)
            mCells[size_t(column + j)] = p.mask[size_t(j)];
    const dvkmath::Vec3f at{mOrigin.x + mCellWidth * float(column), mOrigin.y + 255.0f, mOrigin.z};
    if (p.resting && p.pick && p.strip)
    {
        p.resting->SetPosition3D(at);
        p.pick->SetPosition3D(at);
        p.strip->SetPosition3D(at - dvkmath::Vec3f{0.0f, 0.1f, 0.0f});
    }
    p.column = column;
    p.placed = 1;
    // Solved when the kinds alternate along the whole strip, starting with either kind.
    const int first = mCells[0];
    // With a 1 in the first cell the loop expects 1, 2, 1 and so on, with a 2 it expects 2, 1, 2.
    // An empty first cell holds -1 and already fails at k = 0. The result is true either way, as
    // it only tells that the pane was placed.
    for (int k = 0; k < kCells; ++k)
        if (mCells[size_t(k)] != ((first - 1 + k) % 2) + 1)
            return true;
    // Take no longer runs once mEnd is set, so the highlight is cleared here or it would stay on.
    p.hover = 0;
    mEnd = 1;
    mWon = 1;
    return true;
}

// Relies on the column stored by TryPlacePane and leaves the models where they are.
void CMiniGame09::LiftPane(int pane)
{
    SPane& p = mPanes[size_t(pane)];
    for (int j = 0; j < kCells; ++j)
        if (p.mask[size_t(j)] > 0 && p.column + j < kCells)
            mCells[size_t(p.column + j)] = -1;
    p.placed = 0;
}

int CMiniGame09::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    CursorPoint(cursor, mCursor);
    if (mObjects.HasEmptySlot())
        return 0;
    if (mEnd)
    {
        RunEndTimer(mEnd, mEndTime, dt);
        return 0;
    }
    const bool input = InputAllowed();
    UpdateBase(dt, cursor);
    // Without input nothing below runs, so a pane in flight stops in the air and goes on later.
    if (!input)
        return 0;
    HandleButtons();
    if (mEnd)
        return 0;
    // Only one branch runs a frame, so the press that takes a pane can't also drop it.
    if (mHeld < 0)
        Take();
    else if (mFlyBack < 0.0f)
        Drop();
    else
        FlyBack(dt);
    if (!mEnd)
        OpenAnim(dt);
    return 0;
}

// Every pane under the cursor is highlighted, but the one with the highest index is taken.
void CMiniGame09::Take()
{
    int hovered = -1;
    for (int i = 0; i < kPanes; ++i)
    {
        float height = 0.0f;
        SPane& pane = mPanes[size_t(i)];
        pane.hover = pane.pick->PickOrthoPointY(mCursor, height) == 1;
        if (pane.hover)
            hovered = i;
    }
    if (hovered < 0 || !Pressed(0))
        return;
    SPane& pane = mPanes[size_t(hovered)];
    if (pane.placed)
    {
        LiftPane(hovered);
        mGrabOffset = pane.lifted->GetPosition3D() - mCursor; // where it was last dropped
    }
    else
        mGrabOffset = pane.resting->GetPosition3D() - mCursor;
    PlayGameSound(L"mg09_GL_Take_1");
    mHeld = hovered;
    ScaleAll(pane, kHandScale);
    // The height is replaced after the offset is worked out, lifting the pane above the 255 at
    // which placed panes lie.
    mGrabOffset.y = 352.0f;
}

void CMiniGame09::Drop()
{
    SPane& pane = mPanes[size_t(mHeld)];
    const dvkmath::Vec3f at = mCursor + mGrabOffset;
    pane.lifted->SetPosition3D(at);
    pane.strip->SetPosition3D(at - dvkmath::Vec3f{0.0f, 0.1f, 0.0f});
    if (!Pressed(0))
        return;
    float height = 0.0f;
    // The pane's own position is tested, not the cursor's. Inside the field a pane that doesn't
    // fit stays in the hand; outside it flies home.
    if (mField->PickOrthoPointY(at, height))
    {
        // Rounds to the nearest cell: 100 units from the origin is 2.13 cells and gives column 2.
        const int column = int((mCursor.x + mGrabOffset.x - mOrigin.x) / mCellWidth + 0.5f);
        if (TryPlacePane(column, mHeld))
        {
            mHeld = -1;
            PlayGameSound(L"mg09_GL_Put_1");
        }
        return;
    }
    // The resting model and pick shape go home at once. This doesn't show, since Render skips the
    // resting model of the held pane and mHeld stays set until the flight ends.
    PutHome(pane, mHeld);
    ScaleAll(pane, 1.0f);
    mFlyBack = 1.0f;
    PlayGameSound(L"mg09_Fly_1");
    mFlyStart = at;
}

// mFlyBack falls from 1 to 0 in 0.2 s and is the share of the start point in the blend. The scale
// follows it from 1.6 down to 1, so halfway the pane is at 1.3. A value of -1 means no flight.
void CMiniGame09::FlyBack(float dt)
{
    SPane& pane = mPanes[size_t(mHeld)];
    mFlyBack -= 5.0f * dt;
    if (mFlyBack < 0.0f)
    {
        mFlyBack = -1.0f;
        PutHome(pane, mHeld);
        ScaleAll(pane, 1.0f);
        mHeld = -1;
        return;
    }
    const dvkmath::Vec3f at = mHomes[size_t(mHeld)] * (1.0f - mFlyBack) + mFlyStart * mFlyBack;
    pane.lifted->SetPosition3D(at);
    pane.strip->SetPosition3D(at - dvkmath::Vec3f{0.0f, 0.1f, 0.0f});
    const float s = mFlyBack * 0.6f + 1.0f;
    pane.lifted->SetScale(s, s, s);
    pane.strip->SetScale(s, s, s);
}

void CMiniGame09::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    RenderFrame();
    mBack->Render();
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    // With depth off the drawing order decides what is on top, so all the frame strips are drawn
    // before the first pane.
    for (bool panes : {false, true})
        for (int i = 0; i < kPanes; ++i)
        {
            if (i == mHeld)
                continue;
            SPane& pane = mPanes[size_t(i)];
            dvkgame::CStaticObject3D* model = panes ? pane.resting : pane.strip;
            model->Render();
            if (pane.hover)
                model->RenderAsOverlay(0.5f);
        }
    RenderBase();
    // Drawn after the base interface so that the pane in hand covers it.
    if (mHeld >= 0)
    {
        SPane& pane = mPanes[size_t(mHeld)];
        pane.strip->Render();
        pane.lifted->GetMesh().SetAlphaAll(1.0f);
        pane.lifted->Render();
    }
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
