// Mini-game 45, the leaking wall.
#include "MiniGame/MiniGame45.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>

namespace
{
// Runs a puzzle in which plates are carried by clicks from a tray to bolt places on a grid, until
// the placed ones cover the leak cells. Each frame Update resizes the plates, takes the click,
// refreshes the blocked cells, moves the plates and sets the hover, in that order. mDrawOrder
// serves drawing, picking and pinning alike: its last entry is on top, and a plate moves there
// when put down. Cover tests use the pick meshes, so PlacePlate has to move these along with the
// glass first.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame45";
constexpr const wchar_t* kModels = L"minigame_stop_vody.DVKM";
constexpr const wchar_t* kPicks = L"minigame_stop_vody.DVKT";
// The tray, both bounds exclusive.
constexpr float kTrayLeft = -399.0f, kTrayRight = 397.0f, kTrayBottom = -381.0f, kTrayTop = -174.0f;

float PlaneDistance(const dvkmath::Vec3f& a, float x, float z)
{
    return std::hypot(a.x - x, a.z - z);
}

// Tests along y at (x, z) and drops the height it gets. A null pick covers nothing.
bool Covers(const dvkgame::CTriangleObject3D* pick, float x, float z)
{
    float height = 0.0f;
    return pick && pick->PickOrthoPointY({x, 0.0f, z}, height);
}
} // namespace

// Here rows step along x and cols along z, so the board passes its 12 columns as rows. With its
// arguments cell 9 is r = 1, c = 1 and lies at (-291, -76).
CMiniGame45::CCellGrid::CCellGrid(int rows, int cols, int x0, int z0, int step) : mCells(size_t(rows * cols))
{
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
        {
            SGridCell& cell = mCells[size_t(r * cols + c)];
            cell.x = float(x0 + r * step);
            cell.z = float(z0 + c * step);
        }
}

CMiniGame45::CMiniGame45(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mCustomMenu = 1;
    mObjects.Register(mBack);
    for (SPlate& plate : mPlates)
    {
        mObjects.Register(plate.mModel);
        mObjects.Register(plate.mPick);
        mObjects.Register(plate.mBoltShadow);
        mObjects.Register(plate.mBolt);
        mObjects.Register(plate.mBoltHead);
    }
    // Bolt places and leaks are marked once, here; afterwards only mWord1 is recomputed, so a
    // reset leaves these marks alone.
    for (int cell : kBoltPlaces)
        mCells.mCells[size_t(cell)].mWord2 = 1;
    for (int cell : kLeakCells)
        mCells.mCells[size_t(cell)].mWord3 = 1;
    SetName(L"MiniGame45");
}

CMiniGame45::~CMiniGame45()
{
    CMiniGame45::Release(0);
}

int CMiniGame45::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    // Numbers start at 1 and are padded to two digits, so plate 0 loads plinka_01 and bolt_01.
    auto model = [&](dvkgame::CStaticObject3D*& slot, const wchar_t* format, int n)
    { return LoadGameModel(slot, kModels, plat::WFormat(format, n), kSource, __LINE__); };
    if (!LoadGameModel(mBack, kModels, L"Back", kSource, __LINE__))
        return E_FAIL;
    for (int k = 0; k < kPlates; ++k)
    {
        SPlate& plate = mPlates[size_t(k)];
        if (!model(plate.mModel, L"plinka_%.2d", k + 1) ||
            !LoadGamePick(plate.mPick, kPicks, plat::WFormat(L"plinka_%.2d_T", k + 1), kSource, __LINE__) ||
            !model(plate.mBoltShadow, L"bolt_ten_%.2d", k + 1) || !model(plate.mBolt, L"bolt_%.2d", k + 1) ||
            !model(plate.mBoltHead, L"bolt_verh_%.2d", k + 1))
            return E_FAIL;
        // The tray position comes from the loaded model. It must be stored before ResetBoard,
        // which puts the plate back at mHome.
        plate.mHome = plate.mModel->GetPosition3D();
    }
    LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml");
    ResetBoard();
    return 0;
}

// Does not set the scale: a plate left at double size is loose again, so UpdateSizes shrinks it
// over the next frames.
void CMiniGame45::ResetBoard()
{
    mHolding = 0;
    for (int k = 0; k < kPlates; ++k)
    {
        SPlate& plate = mPlates[size_t(k)];
        plate.mPlaced = plate.mHeld = plate.mHover = 0;
        plate.mPosition = plate.mHome;
        plate.mState = kLoose;
        // A full turn is the unscrewed end of the bolt's range; MovePlates winds it down towards 0
        // once the plate is bolted.
        plate.mAngle = kFullTurn;
        mDrawOrder[size_t(k)] = k;
        PlacePlate(plate);
    }
    UpdateBlocked();
}

int CMiniGame45::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetBoard();
    return 0;
}

float CMiniGame45::GetSize(int k) const
{
    const SPlate& plate = mPlates[size_t(k)];
    return plate.mModel ? plate.mModel->GetScale().x : 1.0f;
}

bool CMiniGame45::InTray(const dvkmath::Vec3f& p)
{
    return p.x > kTrayLeft && p.x < kTrayRight && p.z > kTrayBottom && p.z < kTrayTop;
}

void CMiniGame45::UpdateBlocked()
{
    for (int i = 0; i < kColumns * kRows; ++i)
    {
        SGridCell& cell = mCells.mCells[size_t(i)];
        // Cell 94 gives column 11, row 6, so it lies on the outer ring and is blocked. That only
        // stops bolting: as a leak it still has to be covered.
        const int column = i / kRows, row = i % kRows;
        cell.mWord1 = column == 0 || column == kColumns - 1 || row == 0 || row == kRows - 1;
        // The plate in the hand is skipped, or it would block the very place it is held over.
        for (const SPlate& plate : mPlates)
            if (!cell.mWord1 && plate.mState != kHeld && Covers(plate.mPick, cell.x, cell.z))
                cell.mWord1 = 1;
    }
}

bool CMiniGame45::CountCoveredLeaks() const
{
    int covered = 0;
    for (const SGridCell& cell : mCells.mCells)
    {
        if (!cell.mWord3)
            continue;
        for (const SPlate& plate : mPlates)
            if (plate.mPlaced && Covers(plate.mPick, cell.x, cell.z))
            {
                ++covered;
                // A leak counts once however many plates overlap it; otherwise the sum could not
                // be compared with kLeaks.
                break;
            }
    }
    return covered == kLeaks;
}

// Keeps the order of the others: from 0 to 7, bringing 2 forward gives 0, 1, 3, 4, 5, 6, 7, 2.
void CMiniGame45::BringToFront(int plate)
{
    auto at = std::find(mDrawOrder.begin(), mDrawOrder.end(), plate);
    if (at != mDrawOrder.end())
        std::rotate(at, at + 1, mDrawOrder.end());
}

int CMiniGame45::OrderUnderCursor() const
{
    for (int i = kPlates - 1; i >= 0; --i)
        if (Covers(mPlates[size_t(mDrawOrder[size_t(i)])].mPick, mCursor.x, mCursor.z))
            return i;
    return -1;
}

bool CMiniGame45::IsPinned(int order) const
{
    const SPlate& plate = mPlates[size_t(mDrawOrder[size_t(order)])];
    for (int i = order + 1; i < kPlates; ++i)
    {
        const SPlate& later = mPlates[size_t(mDrawOrder[size_t(i)])];
        // Bolted plates sit on cell centres 64 apart. Two cells across and two down is about 181
        // and pins; three cells straight is exactly 192 and does not.
        if (later.mPlaced && PlaneDistance(later.mPosition, plate.mPosition.x, plate.mPosition.z) < 192.0f)
            return true;
    }
    return false;
}

// Sizes change by 8 a second, so going from 1 to 2 takes 0.125 s. A bolted plate matches neither
// branch and keeps its size.
void CMiniGame45::UpdateSizes(float dt)
{
    for (SPlate& plate : mPlates)
    {
        const float size = plate.mModel->GetScale().x;
        float next = size;
        if (plate.mState == kHeld && size < 2.0f)
            next = std::min(2.0f, size + 8.0f * dt);
        else if (plate.mState == kLoose && size > 1.0f)
            next = std::max(1.0f, size - 8.0f * dt);
        if (next == size)
            continue;
        plate.mModel->SetScale(next, next, next);
        // The pick grows with the glass, or the cover tests would use the old outline.
        plate.mPick->SetScale(next, next, next);
        for (dvkgame::CStaticObject3D* part : {plate.mBolt, plate.mBoltShadow, plate.mBoltHead})
            part->SetScale(0.5f * next, 0.5f * next, 0.5f * next);
    }
}

bool CMiniGame45::HandleInput()
{
    if (!Pressed(0))
        return false;
    if (!mHolding)
    {
        const int order = OrderUnderCursor();
        if (order < 0)
            return false;
        SPlate& plate = mPlates[size_t(mDrawOrder[size_t(order)])];
        if (plate.mState == kBolted && IsPinned(order))
        {
            PlayGameSound(L"45_GL_Take_1_2");
            return true;
        }
        // Keeps the clicked point of the plate under the cursor, so the plate does not jump when
        // taken.
        mGrabOffset = mCursor - plate.mPosition;
        plate.mHeld = 1;
        // The sound depends on mPlaced, so it is chosen before the flag is cleared.
        PlayGameSound(plate.mPlaced ? L"45_ME_Vint_out" : L"45_GL_Take_1");
        plate.mPlaced = 0;
        mHolding = 1;
        plate.mState = kHeld;
        return true;
    }
    // After the win mHolding is 1 but no plate has mHeld, so the search finds none and later
    // clicks do nothing.
    auto held = std::find_if(mPlates.begin(), mPlates.end(), [](const SPlate& p) { return p.mHeld != 0; });
    if (held == mPlates.end())
        return false;
    SPlate& plate = *held;
    const int index = int(held - mPlates.begin());
    if (InTray(plate.mPosition))
    {
        plate.mHeld = mHolding = 0;
        BringToFront(index);
        plate.mState = kLoose;
        PlayGameSound(L"45_GL_Put_1");
        return true;
    }
    for (const SGridCell& cell : mCells.mCells)
    {
        // Cells are 64 apart and the reach stays under 32, so at most one matches. A plate at
        // (-300, -70) is about 10.8 from cell 9 and snaps to it if that is free.
        if (cell.mWord1 || !cell.mWord2 || PlaneDistance(plate.mPosition, cell.x, cell.z) >= 32.0f)
            continue;
        plate.mPlaced = 1;
        plate.mPosition = {cell.x, 0.0f, cell.z};
        // With mHeld cleared, MovePlates cannot overwrite the snapped position with the cursor's
        // later in this frame.
        plate.mHeld = mHolding = 0;
        plate.mState = kBolted;
        BringToFront(index);
        PlacePlate(plate); // the win is counted with this plate where it was just bolted
        if (!mEnded && CountCoveredLeaks())
        {
            mHolding = 1;
            mEndTimer = 0.0f;
            mEnded = mWon = 1;
        }
        PlayGameSound(L"45_ME_Vint_in");
        return true;
    }
    // Neither in the tray nor near a free bolt place: the plate stays in the hand.
    return false;
}

void CMiniGame45::MovePlates(float dt)
{
    for (SPlate& plate : mPlates)
    {
        if (plate.mHeld)
        {
            plate.mPosition = mCursor - mGrabOffset;
            // At 16 radians a second a full turn takes about 0.39 s. A loose plate matches neither
            // case and keeps its angle.
            if (plate.mAngle < kFullTurn)
                plate.mAngle += 16.0f * dt;
        }
        else if (plate.mState == kBolted && plate.mAngle > 0.0f)
            plate.mAngle -= 16.0f * dt;
        PlacePlate(plate);
    }
}

void CMiniGame45::UpdateHover()
{
    for (SPlate& plate : mPlates)
        plate.mHover = 0;
    if (mHolding)
        return;
    const int order = OrderUnderCursor();
    if (order >= 0 && !IsPinned(order))
        mPlates[size_t(mDrawOrder[size_t(order)])].mHover = 1;
}

int CMiniGame45::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    // The plates go on while the game closes.
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        UpdateSizes(dt);
        // On a frame where a click acted, mWord1 stays as it was and is refreshed on the next
        // frame without one.
        if (!HandleInput())
            UpdateBlocked();
        MovePlates(dt);
        // Comes last because it tests the picks where MovePlates has just put them.
        UpdateHover();
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame45::PlacePlate(SPlate& plate)
{
    // The casts give the list a single element type, since the pick is of another class than the
    // models.
    for (dvkgame::CBaseGeometryObject* part : {static_cast<dvkgame::CBaseGeometryObject*>(plate.mModel),
                                               static_cast<dvkgame::CBaseGeometryObject*>(plate.mPick),
                                               static_cast<dvkgame::CBaseGeometryObject*>(plate.mBoltShadow),
                                               static_cast<dvkgame::CBaseGeometryObject*>(plate.mBolt),
                                               static_cast<dvkgame::CBaseGeometryObject*>(plate.mBoltHead)})
        if (part)
            part->SetPosition3D(plate.mPosition);
}

void CMiniGame45::DrawPlate(SPlate& plate, bool overlay)
{
    PlacePlate(plate);
    plate.mBolt->SetAngleAxisY(plate.mAngle);
    plate.mModel->Render();
    plate.mBoltShadow->Render();
    plate.mBolt->Render();
    plate.mBoltHead->Render();
    if (overlay && plate.mHover)
        plate.mModel->RenderAsOverlay(0.7f);
}

void CMiniGame45::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    if (gRenderSystem)
        gRenderSystem->SetZEnable(1);
    RenderFrame();
    // With the depth test off, later draws cover earlier ones, so mDrawOrder alone decides which
    // plate is on top.
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    mBack->Render();
    for (int k : mDrawOrder)
        if (!mPlates[size_t(k)].mHeld)
            DrawPlate(mPlates[size_t(k)], true);
    RenderBase();
    // Drawn after RenderBase, so the plate in the hand lies over the rest of the board.
    for (SPlate& plate : mPlates)
        if (plate.mHeld)
            DrawPlate(plate, false);
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
