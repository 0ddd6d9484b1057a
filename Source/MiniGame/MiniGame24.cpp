// Mini-game 24, the bags on sliding shelves.
#include "MiniGame/MiniGame24.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "MiniGame/CursorPin.h"
#include "Utilities.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>

#include <cmath>

namespace
{
// Runs a sliding-shelf puzzle on a grid of three columns by four rows, where dragging one shelf
// moves its entire row or column and a bag leaves its shelf at the top cell of its exit column.
// mGrid holds the load index for each cell and changes only on release and reset, while mPosition
// follows the cursor, the slide and the bump in between. Each Update turns input into a press, a
// drag along one axis or a release, then limits the line at the board's ends, moves the loads,
// delivers bags and adds the bump swing. Those steps share mCursor, mDirection and the mInLine
// flags, so their order matters. The conveyor sound loops from Start until the game is won,
// cancelled or skipped.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame24";
constexpr const wchar_t* kModels = L"Minigame_sumky.DVKM";
constexpr const wchar_t* kPicks = L"Minigame_sumky.DVKT";
constexpr const wchar_t* kConveyor = L"24_Konveer";
constexpr float kPi = 3.1415927410125732f;
// The ends of the drag axes: x of columns 0 and 2, z of rows 0 and 3.
constexpr float kLeftX = -316.0f, kRightX = 294.0f, kTopZ = 74.0f, kBottomZ = -280.0f;
// Shelf and bag names are indexed by load number, as is the exit column. The two lists must stay
// in step: loads 0 and 1 are Mini, 2 to 4 Midi, 5 to 7 Maxi.
constexpr const wchar_t* kShelves[CMiniGame24::kLoads] = {L"A_Polka_Mini", L"A_Polka_Mini", L"A_Polka_Midi",
                                                          L"A_Polka_Midi", L"A_Polka_Midi", L"A_Polka_Maxi",
                                                          L"A_Polka_Maxi", L"A_Polka_Maxi"};
constexpr const wchar_t* kBags[CMiniGame24::kLoads] = {
    L"A_Sumka_Mini_01", L"A_Sumka_Mini_02", L"A_Sumka_Midi_01", L"A_Sumka_Midi_02",
    L"A_Sumka_Midi_03", L"A_Sumka_Maxi_01", L"A_Sumka_Maxi_02", L"A_Sumka_Maxi_03"};

// A pick that is not loaded counts as a miss; the height found is not used.
bool Hits(const dvkgame::CTriangleObject3D* pick, const dvkmath::Vec3f& p)
{
    float height = 0.0f;
    return pick && pick->PickOrthoPointY(p, height);
}
} // namespace

// Cells are numbered down each column, so the column is cell / kRows and the row is cell % kRows.
// Cell 6 is column 1, row 2, which gives x -11 and z -162. Row 0 is the top one, with the largest
// z.
dvkmath::Vec3f CMiniGame24::CellPoint(int cell)
{
    return {-316.0f + 305.0f * float(cell / kRows), 0.0f, 74.0f - 118.0f * float(cell % kRows)};
}

// Each model and pick slot is registered here while still empty, which lets Render refuse to draw
// until Init has filled them all.
CMiniGame24::CMiniGame24(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mCustomMenu = 1;
    mGrid = kStartGrid;
    mObjects.Register(mBack);
    mObjects.Register(mTop);
    for (int k = 0; k < kLoads; ++k)
    {
        SLoad& load = mLoads[size_t(k)];
        load.mId = k;
        load.mExitColumn = kExitColumns[size_t(k)];
        mObjects.Register(load.mModel);
        mObjects.Register(load.mBag);
        mObjects.Register(load.mTrayPick);
        mObjects.Register(load.mBagPick);
    }
    mObjects.Register(mRowBar.mModel);
    mObjects.Register(mColumnBar.mModel);
    SetName(L"MiniGame24");
}

CMiniGame24::~CMiniGame24()
{
    CMiniGame24::Release(0);
}

// Loads the models, then the picks, and stops at the first failure with E_FAIL. Slots after the
// failed one are then still empty, so Render draws nothing.
int CMiniGame24::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    auto model = [&](dvkgame::CStaticObject3D*& slot, const wchar_t* file, const std::wstring& name)
    { return LoadGameModel(slot, file, name, kSource, __LINE__); };
    if (!model(mBack, kModels, L"S_Back_minigame_sumky") ||
        !model(mTop, kModels, L"S_Back_minigame_sumky_Top") ||
        !model(mRowBar.mModel, L"minigame_shahta.DVKM", L"sel_horz") ||
        !model(mColumnBar.mModel, L"minigame_shahta.DVKM", L"sel_vert"))
        return E_FAIL;
    for (int k = 0; k < kLoads; ++k)
        if (!model(mLoads[size_t(k)].mModel, kModels, kShelves[k]))
            return E_FAIL;
    for (int k = 0; k < kLoads; ++k)
        if (!model(mLoads[size_t(k)].mBag, kModels, kBags[k]))
            return E_FAIL;
    // A pick bears the name of its visible model with a T in front: A_Polka_Mini is picked through
    // TA_Polka_Mini.
    for (int k = 0; k < kLoads; ++k)
        if (!LoadGamePick(mLoads[size_t(k)].mTrayPick, kPicks, std::wstring(L"T") + kShelves[k], kSource,
                          __LINE__))
            return E_FAIL;
    for (int k = 0; k < kLoads; ++k)
        if (!LoadGamePick(mLoads[size_t(k)].mBagPick, kPicks, std::wstring(L"T") + kBags[k], kSource,
                          __LINE__))
            return E_FAIL;
    // The bars' loaded positions are kept because Render replaces just one coordinate, z for the
    // row bar and x for the column bar.
    mRowBar.mHome = mRowBar.mModel->GetPosition3D();
    mColumnBar.mHome = mColumnBar.mModel->GetPosition3D();
    LoadMenu(L"Data\\MiniGame\\MGButtons_2.xml");
    // The board stands ready for a first picture; the conveyor runs only from Start.
    ResetBoard();
    return 0;
}

void CMiniGame24::StopConveyor()
{
    if (gSoundSystem)
        gSoundSystem->StopSound(kConveyor, 0.0f);
}

// The running loop is stopped before a new one starts, so that a restart does not depend on how
// the last game ended.
void CMiniGame24::Reset()
{
    ResetBoard();
    StopConveyor();
    if (gSoundSystem)
        gSoundSystem->PlaySoundLoop(kConveyor, 0.0f, 1);
}

void CMiniGame24::ResetBoard()
{
    mDragging = 0;
    for (SLoad& load : mLoads)
    {
        load.mMoveSpeed = 8.0f;
        load.mOnShelf = 1;
        load.mMoveProgress = 0.0f;
        load.mBump = 0.0f;
        load.mBumped = load.mInLine = load.mHover = 0;
    }
    // The grid must be restored before PlaceLoads, which reads each load's position from it.
    mGrid = kStartGrid;
    PlaceLoads();
    mDirection = mPicked = -1;
    mSettleSound = mBumping = 0;
    mLastDirection = mBumpSide = -1;
}

int CMiniGame24::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    Reset();
    return 0;
}

int CMiniGame24::GetDelivered() const
{
    int delivered = 0;
    for (const SLoad& load : mLoads)
        delivered += !load.mOnShelf;
    return delivered;
}

// Start, target and rest are set along with the position, so no slide or bump can pull a load back
// to where it stood before the reset. The shelf model is left out because Render places it.
void CMiniGame24::PlaceLoads()
{
    for (int cell = 0; cell < kCells; ++cell)
        if (mGrid[size_t(cell)] != kEmpty)
        {
            SLoad& load = mLoads[size_t(mGrid[size_t(cell)])];
            load.mPosition = load.mStart = load.mTarget = load.mRest = CellPoint(cell);
            for (dvkgame::CBaseGeometryObject* part :
                 {static_cast<dvkgame::CBaseGeometryObject*>(load.mBag),
                  static_cast<dvkgame::CBaseGeometryObject*>(load.mTrayPick),
                  static_cast<dvkgame::CBaseGeometryObject*>(load.mBagPick)})
                if (part)
                    part->SetPosition3D(load.mPosition);
        }
}

// The shelf can be grabbed even when empty. The bag's pick follows the shelf after delivery too,
// so it counts only while the bag is still there.
bool CMiniGame24::HitsLoad(const SLoad& load) const
{
    return Hits(load.mTrayPick, mCursor) || (load.mOnShelf && Hits(load.mBagPick, mCursor));
}

// Presses are refused during a bump, because mGrab is measured from mPosition and the swing would
// be built into it.
void CMiniGame24::HandlePress()
{
    if (!Pressed(0) || mBumping)
        return;
    for (int k = 0; k < kLoads; ++k)
    {
        SLoad& load = mLoads[size_t(k)];
        // The offset is taken for every load, hit or not: the drag may move a full line, and each
        // shelf in it needs its own offset to keep its spacing.
        load.mGrab = mCursor - load.mPosition;
        if (!HitsLoad(load))
            continue;
        mPicked = k;
        mPress = mPressLock = mCursor;
        PlayGameSound(L"24_PA_Put_2");
    }
}

// Turns a held press into a drag once the cursor is more than 3 units from the press point. The
// larger component picks the axis and a tie goes to the column: a move of x 4, z 3 has length 5
// and drags the row.
void CMiniGame24::HandleDragStart()
{
    if (!gInputSystem || !gInputSystem->IsButton(0, 2) || mDragging || mPicked < 0 || mBumping)
        return;
    dvkmath::Vec3f d{};
    Vec3Subtract(mCursor, d, mPress);
    if (Vec3Length(d) <= 3.0f)
        return;
    mDragging = 1;
    mDirection = mLastDirection = std::fabs(d.z) >= std::fabs(d.x) ? 1 : 0;
    mSettleSound = 1;
    // The grid still holds the cell the picked load had before the drag, and that cell fixes the
    // line. Loads in it are marked once here; the marks last until release.
    for (int cell = 0; cell < kCells; ++cell)
        if (mGrid[size_t(cell)] == mPicked)
        {
            mDragColumn = cell / kRows;
            mDragRow = cell % kRows;
        }
    for (int cell = 0; cell < kCells; ++cell)
    {
        const bool inLine = mDirection == 0 ? cell % kRows == mDragRow : cell / kRows == mDragColumn;
        if (inLine && mGrid[size_t(cell)] != kEmpty)
            mLoads[size_t(mGrid[size_t(cell)])].mInLine = 1;
    }
}

// Only the outermost shelves of the line can reach an end, so the limits are tested on those two.
// A full row already touches both ends and cannot move.
void CMiniGame24::UpdateDrag(dvkgame::CMouseCursor* cursor)
{
    if (mDirection < 0)
        return;
    SLoad* low = nullptr;  // leftmost or bottom
    SLoad* high = nullptr; // rightmost or top
    auto along = [&](const SLoad& l) { return mDirection == 0 ? l.mPosition.x : l.mPosition.z; };
    for (SLoad& load : mLoads)
    {
        if (!load.mInLine)
            continue;
        if (!low || along(load) < along(*low))
            low = &load;
        if (!high || along(load) > along(*high))
            high = &load;
    }
    if (!low)
        return;
    // This is a reference into mCursor, so limiting it holds back the whole line at once. With a
    // left grab offset of 10 and the cursor at x -320, the shelf would be at -330; the cursor
    // becomes -306 and the shelf stops at -316.
    float& point = mDirection == 0 ? mCursor.x : mCursor.z;
    const float lowEdge = mDirection == 0 ? kLeftX : kBottomZ, highEdge = mDirection == 0 ? kRightX : kTopZ;
    const float lowGrab = mDirection == 0 ? low->mGrab.x : low->mGrab.z;
    const float highGrab = mDirection == 0 ? high->mGrab.x : high->mGrab.z;
    SLoad* stopped = nullptr;
    int side = -1;
    // The left and the top end are side 0.
    if (mDirection == 0 && point - lowGrab < lowEdge)
    {
        point = lowGrab + lowEdge;
        stopped = low;
        side = 0;
    }
    else if (mDirection == 0 && point - highGrab > highEdge)
    {
        point = highGrab + highEdge;
        stopped = high;
        side = 1;
    }
    else if (mDirection == 1 && point - highGrab > highEdge)
    {
        point = highGrab + highEdge;
        stopped = high;
        side = 0;
    }
    else if (mDirection == 1 && point - lowGrab < lowEdge)
    {
        point = lowGrab + lowEdge;
        stopped = low;
        side = 1;
    }
    if (stopped)
    {
        mCursor = PinCursor(cursor, mCursor);
        // mBumped lets one contact start one bump, however long the cursor pushes against the end.
        // The tiny mBump value is a start signal, since RunBumps takes zero as idle.
        if (!stopped->mBumped)
        {
            stopped->mBumped = 1;
            PlayGameSound(L"24_PA_Take_2");
            for (SLoad& load : mLoads)
                if (load.mInLine)
                    load.mBump = 0.0001f;
            mBumping = 1;
            mBumpSide = side;
        }
    }
    for (SLoad& load : mLoads)
    {
        if (!load.mInLine)
            continue;
        load.mPosition.x = mCursor.x - load.mGrab.x;
        load.mPosition.z = mCursor.z - load.mGrab.z;
        // The rest point is renewed on each drag frame, so the swing is added to where the cursor
        // holds the shelf.
        load.mRest = load.mPosition;
    }
}

// The tolerances are half the cell spacing, 305 / 2 and 118 / 2, so at most one cell can match. In
// a row drag, x -150 is 166 from column 0 but 139 from column 1, and column 1 is returned.
int CMiniGame24::SettleCell(const SLoad& load) const
{
    int best = -1;
    float bestDistance = 0.0f;
    for (int i = 0; i < (mDirection == 0 ? kColumns : kRows); ++i)
    {
        const int cell = mDirection == 0 ? i * kRows + mDragRow : mDragColumn * kRows + i;
        const dvkmath::Vec3f p = CellPoint(cell);
        const float d =
            mDirection == 0 ? std::fabs(p.x - load.mPosition.x) : std::fabs(p.z - load.mPosition.z);
        if (d < (mDirection == 0 ? 152.5f : 59.0f))
            return cell;
        // Exactly half-way between two cells matches neither tolerance: the nearer cell of the line, the
        // lower index on a tie, so the shelf never stays between two cells.
        if (best < 0 || d < bestDistance)
        {
            best = cell;
            bestDistance = d;
        }
    }
    return best;
}

// Also ends a press that never became a drag; mDirection is then still -1 and the grid stays as it
// is. mLastDirection is kept, because a bump can outlast the drag.
void CMiniGame24::HandleRelease()
{
    if (!Released(0))
        return;
    mDragging = 0;
    mPicked = -1;
    for (SLoad& load : mLoads)
        load.mBumped = 0;
    if (mDirection >= 0)
        for (int k = 0; k < kLoads; ++k)
        {
            SLoad& load = mLoads[size_t(k)];
            if (!load.mInLine)
                continue;
            const int cell = SettleCell(load);
            load.mStart = load.mPosition;
            load.mTarget = CellPoint(cell);
            load.mMoveProgress = 0.01f;
            load.mInLine = 0;
            // A load's old entry may already be overwritten by its neighbour, and then nothing is
            // cleared. If load 2 in cell 0 and load 5 in cell 4 both move one column right, 2
            // overwrites 5 in cell 4, then 5 finds no entry of its own and simply takes cell 8.
            for (int& held : mGrid)
                if (held == k)
                {
                    held = kEmpty;
                    break;
                }
            mGrid[size_t(cell)] = k;
        }
    mDirection = -1;
}

// Holds the cursor on the press point's line across the drag axis. Subtracting mGrab then gives
// each shelf its original cross coordinate, so the line cannot drift sideways.
void CMiniGame24::LockCursor(dvkgame::CMouseCursor* cursor)
{
    if (mDirection < 0)
        return;
    if (mDirection == 0)
        mCursor.z = mPressLock.z;
    else
        mCursor.x = mPressLock.x;
    mCursor = PinCursor(cursor, mCursor);
}

// A shelf must be more than 2 units from both ends before it can bump again, so small movements at
// the end do not repeat the sound and swing.
void CMiniGame24::ReleaseBumps()
{
    if (!mDragging || mDirection < 0)
        return;
    for (SLoad& load : mLoads)
    {
        const float v = mDirection == 0 ? load.mPosition.x : load.mPosition.z;
        const float a = mDirection == 0 ? kLeftX : kTopZ, b = mDirection == 0 ? kRightX : kBottomZ;
        if (std::fabs(v - a) > 2.0f && std::fabs(v - b) > 2.0f)
            load.mBumped = 0;
    }
}

void CMiniGame24::UpdateLoads(float dt)
{
    for (SLoad& load : mLoads)
    {
        load.Update(dt, 0, 1.0f);
        // The picks must follow before the hover test below, which would otherwise use the shelf's
        // previous place.
        if (load.mTrayPick)
            load.mTrayPick->SetPosition3D(load.mPosition);
        if (load.mBagPick)
            load.mBagPick->SetPosition3D(load.mPosition);
        load.mHover = !mDragging && HitsLoad(load) ? 1 : 0;
    }
}

// Tests the real position, not the grid, so a bag leaves when its shelf is within 5 units of the
// exit cell and the drag is over. For exit column 2 that cell is at x 294, z 74. One bag at most
// is delivered per call.
void CMiniGame24::Deliver()
{
    if (mDragging)
        return;
    for (SLoad& load : mLoads)
    {
        const dvkmath::Vec3f exit = CellPoint(load.mExitColumn * kRows);
        if (load.mOnShelf && std::hypot(load.mPosition.x - exit.x, load.mPosition.z - exit.z) < 5.0f)
        {
            load.mOnShelf = 0;
            PlayGameSound(L"24_PA_Box");
            return;
        }
    }
}

void CMiniGame24::RunConveyor(float dt)
{
    for (SLoad& load : mLoads)
    {
        dvkgame::CStaticObject3D* bag = load.mBag;
        const dvkmath::Vec3f scale = bag->GetScale();
        if (scale.x > 0.85f)
        {
            const float x = scale.x - 2.0f * dt;
            bag->SetScale(x, scale.y, x - 2.0f * dt);
        }
        else
            bag->SetScale(0.85f, scale.y, 0.85f);
        // Bags still on shelves are moved here too, but Render puts them back on the shelf before
        // drawing. After delivery that stops and the movement adds up: from x 294, z 74 a bag goes
        // diagonally until z reaches 105, then along x to 1324.
        dvkmath::Vec3f at = bag->GetPosition3D();
        if (at.x < 1324.0f)
        {
            at.x += 100.0f * dt;
            if (at.z < 105.0f)
                at.z += 200.0f * dt;
        }
        bag->SetPosition3D(at);
    }
}

void CMiniGame24::RunBumps(float dt)
{
    for (SLoad& load : mLoads)
    {
        // mSettleSound is set when a drag starts and cleared here, so the sound plays once per
        // drag, and not after a plain click.
        if (load.mMoveProgress <= 0.0f && mSettleSound && !mDragging)
        {
            mSettleSound = 0;
            PlayGameSound(L"24_NE_Box");
        }
        if (load.mBump <= 0.0f)
            continue;
        load.mBump += 2.5f * dt;
        // Every load of the line started with the same mBump and grows by the same step, so they
        // all finish in this pass and mBumping can be cleared for the line. Returning to mRest
        // removes what is left of the swing.
        if (load.mBump >= 1.0f)
        {
            load.mPosition = load.mRest;
            load.mBump = 0.0f;
            mBumping = 0;
            continue;
        }
        // s rises from 0 to 2 at half time and falls back to 0, so the swing starts and ends at
        // rest. Shelves farther from the end that was hit swing more, which squeezes the line
        // together: at the left end, x -316 moves by 8, x -11 by 24 and x 294 by 40.
        const float s = 1.0f - std::cos(2.0f * kPi * load.mBump);
        const dvkmath::Vec3f& rest = load.mRest;
        if (mLastDirection == 0)
            load.mPosition.x = mBumpSide == 0
                                   ? rest.x - 8.0f * s * (std::fabs(-316.0f - rest.x) / 305.0f + 0.5f)
                                   : rest.x + 8.0f * s * (std::fabs(599.0f - rest.x) / 305.0f + 0.5f);
        else
            load.mPosition.z = mBumpSide == 0
                                   ? rest.z + 5.0f * s * (std::fabs(74.0f - rest.z) / 118.0f + 0.5f)
                                   : rest.z - 5.0f * s * (std::fabs(-398.0f - rest.z) / 118.0f + 0.5f);
    }
}

int CMiniGame24::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    // The rack goes on while the game closes.
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        HandlePress();
        HandleDragStart();
        // Release comes before LockCursor and UpdateDrag, so it settles the shelves from the last
        // dragged position and clears mDirection, which makes both skip this frame.
        HandleRelease();
    }
    LockCursor(cursor);
    UpdateDrag(cursor);
    ReleaseBumps();
    UpdateLoads(dt);
    Deliver();
    RunConveyor(dt);
    // The swing is added last, because UpdateDrag rewrites the positions of the line from the
    // cursor.
    RunBumps(dt);
    if (!mEnded && GetDelivered() == kLoads)
    {
        mEndTimer = 0.0f;
        mDragging = 1; // no more drags
        mEnded = mWon = 1;
        StopConveyor();
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

// Cancel and Skip stop the conveyor themselves, since the loop would otherwise play on after the
// game is left.
int CMiniGame24::Cancel()
{
    StopConveyor();
    return CancelWith(mEnded, mEndTimer);
}

int CMiniGame24::Skip()
{
    StopConveyor();
    return SkipWith(mEnded, mEndTimer);
}

// Depth testing is off, so the drawing order decides what covers what: delivered bags lie between
// the back and the top, and shelves with their bags come over both.
void CMiniGame24::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    mBack->Render();
    for (SLoad& load : mLoads)
        if (!load.mOnShelf)
        {
            load.mBag->Render();
            load.mBag->RenderShadow(0.0f, 0.0f, 0.5f, D3DXCOLOR(0.2666667f, 0.2666667f, 0.2666667f, 0.0f));
        }
    mTop->Render();
    for (SLoad& load : mLoads)
    {
        load.mModel->SetPosition3D(load.mPosition);
        load.mTrayPick->SetPosition3D(load.mPosition);
        load.mBagPick->SetPosition3D(load.mPosition);
        // A delivered bag keeps the position RunConveyor gave it; setting it here would pull it
        // back to its shelf.
        if (load.mOnShelf)
            load.mBag->SetPosition3D(load.mPosition);
        load.mModel->Render();
        if (load.mOnShelf)
            load.mBag->Render();
        if (!load.mHover)
            continue;
        load.mModel->RenderAsOverlay(0.6f);
        if (load.mOnShelf)
            load.mBag->RenderAsOverlay(0.6f);
    }
    if (mDirection >= 0)
    {
        SBar& bar = mDirection == 0 ? mRowBar : mColumnBar;
        dvkmath::Vec3f at = bar.mHome;
        if (mDirection == 0)
            at.z = CellPoint(mDragRow).z;
        else
            at.x = CellPoint(mDragColumn * kRows).x;
        bar.mModel->SetPosition3D(at);
        for (int i = 0; i < 3; ++i)
            bar.mModel->Render();
    }
    RenderBase();
    if (mAlphaEkran && (mOpenProgress < 0.99f || mCloseProgress > 0.01f))
        mAlphaEkran->Render();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
