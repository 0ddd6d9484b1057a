// Mini-game 01, the fuse cord.
#include "MiniGame/MiniGame01.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cmath>
#include <numbers>

namespace
{

// Runs a drag puzzle on a grid whose geometry is measured from the loaded models. Init loads them
// and derives the grid, and Start then resets the board, so Init has to come first. In a frame
// Update turns a press into Click, which takes a piece when none is held and otherwise drops it. A
// drop on a free cell stores the piece's two ends there and calls TraceCord, which follows
// matching ends from cell to cell and sets mEnd on a win. mDragged and mFlyProgress tell whether a
// piece is held or flying back.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame01";
constexpr const wchar_t* kModels = L"minigame_dinamit.DVKM";
constexpr const wchar_t* kPicks = L"minigame_dinamit.DVKT";

// The piece kinds in piece order: model name, count, and the two ends.
struct SKind
{
    const wchar_t* name;
    int count;
    int endA, endB;
};
// The ends are DirectionStep directions, so shnur_l_t with 0 and 3 opens up and left. The counts
// add up to kPieces, and Init numbers the pieces in this order: 0 and 1 are shnur_horizont, 9 to
// 11 are shnur_r_t.
constexpr SKind kKinds[] = {{L"shnur_horizont", 2, 1, 3}, {L"shnur_vertical", 2, 0, 2},
                            {L"shnur_l_t", 1, 0, 3},      {L"shnur_b_r", 2, 1, 2},
                            {L"shnur_b_l", 2, 2, 3},      {L"shnur_r_t", 3, 0, 1}};

// An entry is a cell and the direction in which the cord leaves it. Column 10 of the first entry
// lies off the board; the last one leaves (6, 8) to the left, so the first piece has to go into
// (5, 8).
constexpr CMiniGame01::SCordStep kFixedCord[8] = {{10, 9, 3}, {9, 9, 3}, {8, 9, 2}, {8, 8, 2},
                                                  {8, 7, 3},  {7, 7, 3}, {6, 7, 0}, {6, 8, 3}};

int FixedNumber(int i)
{
    // Indices 0 to 10 give 2 to 12, and 11 to 16 give 25 to 30.
    return i < 11 ? i + 2 : i - 11 + 25;
}

} // namespace

CMiniGame01::CMiniGame01(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    for (auto* slot : {&mBack, &mArrow, &mArrowShadow, &mLamp})
        mObjects.Register(*slot);
    for (auto& model : mStaples)
        mObjects.Register(model);
    for (auto& model : mFixed)
        mObjects.Register(model);
    for (auto& pick : mSlotPicks)
        mObjects.Register(pick);
    for (int i = 0; i < kPieces; ++i)
    {
        mObjects.Register(mPieceModels[size_t(i)]);
        mObjects.Register(mPieceShadows[size_t(i)]);
    }
    SetName(L"MiniGame01");
}

CMiniGame01::~CMiniGame01()
{
    CMiniGame01::Release(0);
}

int CMiniGame01::Release(int /*flags*/)
{
    mObjects.ReleaseAll();
    // The pieces hold copies of the model pointers that ReleaseAll has just dealt with, so they
    // are reset along with them.
    for (SPiece& piece : mPieces)
        piece = SPiece{};
    return 0;
}

void CMiniGame01::DirectionStep(int direction, int& dx, int& dz)
{
    static constexpr int kDx[4] = {0, 1, 0, -1}, kDz[4] = {1, 0, -1, 0};
    const bool known = direction >= 0 && direction < 4;
    dx = known ? kDx[direction] : 0;
    dz = known ? kDz[direction] : 0;
}

bool CMiniGame01::CellOf(const dvkmath::Vec3f& point, int& x, int& z) const
{
    // Compared before the conversion (which truncates toward 0): a board whose first and last cords share
    // a place divides by 0.
    const float cx = (point.x - mX0) / mDx + 0.5f, cz = (point.z - mZ0) / mDz + 0.5f;
    // Adding 0.5 rounds to the nearest centre: 2.3 pitches from mX0 gives 2.8, column 2. Values
    // between -1 and 0 truncate to 0, so the first column and row reach one pitch further out. NaN
    // fails the comparisons and counts as off the board.
    const bool inside = cx > -1.0f && cx < 10.0f && cz > -1.0f && cz < 10.0f;
    x = inside ? static_cast<int>(cx) : -1;
    z = inside ? static_cast<int>(cz) : -1;
    return inside;
}

dvkmath::Vec3f CMiniGame01::CellCentre(int x, int z, float y) const
{
    // The inverse of CellOf: a centre lands at x + 0.5 there, which truncates back to x.
    return {mX0 + float(x) * mDx, y, mZ0 + float(z) * mDz};
}

int CMiniGame01::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    // Drops what an earlier Init loaded before the slots are filled again.
    Release(0);
    auto model = [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    if (!model(mBack, L"back") || !model(mArrow, L"strelka") || !model(mArrowShadow, L"strelka_S") ||
        !model(mLamp, L"lampa_red"))
        return E_FAIL;
    for (int i = 0; i < kStaples; ++i)
        if (!model(mStaples[size_t(i)], plat::WFormat(L"skoba_%.2d", i + 1)))
            return E_FAIL;
    for (int i = 0; i < kFixedCount; ++i)
        if (!model(mFixed[size_t(i)], plat::WFormat(L"shnur_%.2d", FixedNumber(i))))
            return E_FAIL;
    for (int i = 0; i < kPieces; ++i)
        if (!LoadGamePick(mSlotPicks[size_t(i)], kPicks, plat::WFormat(L"T_pole_%.2d", i + 1), kSource,
                          __LINE__))
            return E_FAIL;

    // Number 2 lies in cell (1, 0), number 30 in cell (8, 9).
    const dvkmath::Vec3f first = mFixed.front()->GetPosition3D(), last = mFixed.back()->GetPosition3D();
    // The two cords are 8 - 1 = 7 columns and 9 - 0 = 9 rows apart. With first.x = 20 and last.x =
    // 90 the pitch is 10, and taking one pitch off moves mX0 from column 1 to column 0, at 10.
    // CellOf reads these four values, so they must be set before the piece loop.
    mX0 = first.x;
    mZ0 = first.z;
    mDx = (last.x - mX0) / 7.0f;
    mDz = (last.z - mZ0) / 9.0f;
    mX0 -= mDx;

    int piece = 0;
    for (const SKind& kind : kKinds)
        for (int k = 1; k <= kind.count; ++k, ++piece)
        {
            auto& body = mPieceModels[size_t(piece)];
            auto& shadow = mPieceShadows[size_t(piece)];
            if (!model(body, plat::WFormat(L"%s_%.2d", kind.name, k)) ||
                !model(shadow, plat::WFormat(L"%s_%.2d_S", kind.name, k)))
                return E_FAIL;
            int x = 0, z = 0;
            if (!CellOf(body->GetPosition3D(), x, z))
            {
                dvkcore::InitError(L"models in MG1 badly positioned %i", piece);
                dvkcore::ErrorAddFileAndLine(kSource, __LINE__);
                dvkcore::AddDebugWarning();
                // The entry in mPieces keeps its null model, which Start and Take test before
                // using the piece. The loop header still advances the piece number.
                continue;
            }
            mPieces[size_t(piece)] = {x, z, kind.endA, kind.endB, false, body, shadow};
        }
    return LoadMenu(L"Data\\MiniGame\\MGButtons_5.xml") < 0 ? E_FAIL : 0;
}

int CMiniGame01::Start()
{
    CBaseMiniGame::Start();
    mFlyProgress = -1.0f;
    if (mLamp)
        mLamp->GetMesh().SetAlphaAll(0.0f);
    for (SCell& cell : mCells)
        cell = SCell{};
    // These sixteen cells take no piece. (3, 2) is one of them, so the cord can reach the goal
    // cell (4, 2) only from above or below.
    for (int x = 0; x <= 3; ++x)
        for (int z = 2; z <= 5; ++z)
            mCells[size_t(x * 10 + z)].content = kBlocked;
    for (dvkgame::CStaticObject3D* cord : mFixed)
    {
        if (!cord)
            continue;
        int x = 0, z = 0;
        // Cells are closed by where the models stand. The trace uses kFixedCord instead, so moving
        // a model does not move the traced cord.
        if (CellOf(cord->GetPosition3D(), x, z))
            mCells[size_t(x * 10 + z)].content = kBlocked;
        cord->GetMesh().SetAlphaAll(1.0f);
    }
    for (int i = 0; i < kPieces; ++i)
    {
        SPiece& piece = mPieces[size_t(i)];
        mSlots[size_t(i)] = {piece.endA, piece.endB, i};
        if (piece.model && mSlotPicks[size_t(i)])
            PlacePiece(i, mSlotPicks[size_t(i)]->GetPosition3D());
        if (piece.model)
            piece.model->GetMesh().SetAlphaAll(1.0f);
        piece.shown = true;
    }
    // The steps take indices 1 to 8, so mCordCount is the index of the last step, not one past it.
    for (int i = 0; i < 8; ++i)
        mCord[size_t(i + 1)] = kFixedCord[i];
    mCordCount = 8;
    mEndTime = 0.0f;
    mEnd = 0;
    mStarted = 1;
    mDragged = mSourceSlot = mSourceCell = -1;
    return 0;
}

void CMiniGame01::PlacePiece(int piece, const dvkmath::Vec3f& at)
{
    SPiece& p = mPieces[size_t(piece)];
    if (p.model)
        p.model->SetPosition3D(at);
    if (p.shadow)
        p.shadow->SetPosition3D(at);
}

int CMiniGame01::SlotUnder(const dvkmath::Vec3f& point) const
{
    for (int i = 0; i < kPieces; ++i)
    {
        float height = 0.0f;
        if (mSlotPicks[size_t(i)] && mSlotPicks[size_t(i)]->PickOrthoPointY(point, height))
            return i;
    }
    return -1;
}

void CMiniGame01::EndDrag()
{
    mDragged = mSourceSlot = mSourceCell = -1;
}

void CMiniGame01::Click(const dvkmath::Vec3f& point)
{
    if (mDragged < 0)
        Take(point);
    else
        Drop(point);
}

// Tries the tray first, then the board. A piece without a model is never taken, which is why Drop,
// Update and Render can use the held piece's model without a test.
void CMiniGame01::Take(const dvkmath::Vec3f& point)
{
    for (int i = 0; i < kPieces; ++i)
    {
        float height = 0.0f;
        SSlot& slot = mSlots[size_t(i)];
        if (slot.piece < 0 || !mSlotPicks[size_t(i)] ||
            !mSlotPicks[size_t(i)]->PickOrthoPointY(point, height) || !mPieces[size_t(slot.piece)].model)
            continue;
        mDragged = slot.piece;
        mSourceSlot = i;
        mSourceCell = -1;
        // A slot is emptied at once, whereas a piece taken from the board stays entered in its
        // cell until Drop has put it elsewhere.
        slot.piece = -1;
        // Keeps the distance to the pointer, so the piece does not jump when it is taken.
        mGrabOffset = mSlotPicks[size_t(i)]->GetPosition3D() - point;
        PlayGameSound(L"mg01_NE_Take_1");
        return;
    }
    int x = 0, z = 0;
    if (!CellOf(point, x, z))
        return;
    const int content = mCells[size_t(x * 10 + z)].content;
    // Pieces are 0 to 11, so both the empty -1 and the blocked 500 are turned away before mPieces
    // is indexed.
    if (content < 0 || content >= kBlocked || !mPieces[size_t(content)].model)
        return;
    mDragged = content;
    mSourceSlot = -1;
    mSourceCell = 1;
    mSourceX = x;
    mSourceZ = z;
    // A piece from the board hangs 4 further up in z than the pointer, wherever in the cell it was
    // clicked. Drop adds the same offset when it looks for the target cell.
    mGrabOffset = {0.0f, 0.0f, 4.0f};
    PlayGameSound(L"mg01_NE_Take_1");
}

void CMiniGame01::Drop(const dvkmath::Vec3f& point)
{
    SPiece& piece = mPieces[size_t(mDragged)];
    const dvkmath::Vec3f at = point + mGrabOffset;
    int x = 0, z = 0;
    const bool onBoard = CellOf(at, x, z);
    // The source cell still lists the piece, so without this test putting it back would count as a
    // drop on an occupied cell and leave it on the cursor.
    const bool ownCell = mSourceCell == 1 && x == mSourceX && z == mSourceZ;
    if (onBoard && !ownCell)
    {
        SCell& cell = mCells[size_t(x * 10 + z)];
        if (cell.content != -1)
            return; // occupied or blocked: the piece stays on the cursor
        cell = {piece.endA, piece.endB, mDragged};
        // Each piece has its own height, from 250 for piece 0 to 250.55 for piece 11, so no two
        // lie at the same level.
        piece.model->SetPosition3D(CellCentre(x, z, 250.0f + 0.05f * float(mDragged)));
        if (mSourceSlot >= 0)
            mSlots[size_t(mSourceSlot)].piece = -1;
        else
            mCells[size_t(mSourceX * 10 + mSourceZ)] = SCell{};
        PlayGameSound(L"mg01_NE_Put_1");
        EndDrag();
        // Comes after both cell changes, because the trace reads mCells.
        TraceCord();
        return;
    }
    // The tray is tested with the bare pointer, not with the offset position used for the board.
    // The slot a piece came from is empty by now and accepts it again.
    const int slot = SlotUnder(point);
    if (slot >= 0)
    {
        if (mSlots[size_t(slot)].piece >= 0)
            return;
        if (mSourceCell == 1)
            mCells[size_t(mSourceX * 10 + mSourceZ)] = SCell{};
        mSlots[size_t(slot)].piece = mDragged;
        PlayGameSound(L"mg01_NE_Put_1");
        PlacePiece(mDragged, mSlotPicks[size_t(slot)]->GetPosition3D());
        EndDrag();
        return;
    }
    // Back where it came from.
    mFlyProgress = 1.0f;
    mFlyStart = piece.model->GetPosition3D();
    if (mSourceSlot >= 0)
    {
        mFlyEnd = mSlotPicks[size_t(mSourceSlot)]->GetPosition3D();
        mSlots[size_t(mSourceSlot)].piece = mDragged;
        PlayGameSound(L"mg01_Fly_1");
        return;
    }
    // The source cell was never emptied, so only the model has to travel back.
    mFlyEnd = CellCentre(mSourceX, mSourceZ, 250.0f + 0.05f * float(mDragged));
    // Less than one cell away in both directions, the piece is set down at once without a flight.
    if (std::fabs(mFlyStart.x - mFlyEnd.x) < mDx && std::fabs(mFlyStart.z - mFlyEnd.z) < mDz)
    {
        PlacePiece(mDragged, mFlyEnd);
        mFlyProgress = -1.0f;
        PlayGameSound(L"mg01_NE_Put_1");
        EndDrag();
        return;
    }
    PlayGameSound(L"mg01_Fly_1");
}

void CMiniGame01::TraceCord()
{
    mCordCount = 8;
    mCord[8] = kFixedCord[7];
    // Keeps the write at ++mCordCount within the last index, 33.
    while (mCordCount + 1 < int(mCord.size()))
    {
        const SCordStep& last = mCord[size_t(mCordCount)];
        int dx = 0, dz = 0;
        DirectionStep(last.heading, dx, dz);
        const int x = last.x + dx, z = last.z + dz;
        if (x < 0 || x > 9 || z < 0 || z > 9)
            break;
        const SCell& cell = mCells[size_t(x * 10 + z)];
        if (cell.content < 0 || cell.content >= kBlocked)
            break;
        // An end meets the cord when it points back to where the cord comes from. Entering (5, 8)
        // with heading 3 is the step (-1, 0), so end 1 matches, and a piece with ends 1 and 3
        // passes the cord on with heading 3.
        auto facesBack = [&](int end)
        {
            int ex = 0, ez = 0;
            DirectionStep(end, ex, ez);
            return ex == -dx && ez == -dz;
        };
        int heading = 0;
        if (facesBack(cell.endA))
            heading = cell.endB;
        else if (facesBack(cell.endB))
            heading = cell.endA;
        else
            break;
        mCord[size_t(++mCordCount)] = {x, z, heading};
    }
    const SCordStep& end = mCord[size_t(mCordCount)];
    // Index 13 means at least five pieces after the fixed eight steps. Nothing here clears mEnd,
    // so a later move cannot undo a win.
    if (mCordCount >= 13 && end.x == 4 && end.z == 2 && end.heading == 1)
    {
        mEnd = 1;
        mWon = 1;
    }
}

int CMiniGame01::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!CursorPoint(cursor, mCursor))
        return E_FAIL;
    const bool input = InputAllowed();
    // The board takes clicks also during the end sequence.
    if (input && mFlyProgress < 0.0f && (Pressed(0) || Pressed(1)))
        Click(mCursor);
    if (mDragged >= 0)
    {
        SPiece& piece = mPieces[size_t(mDragged)];
        if (mFlyProgress >= 0.0f)
        {
            // Progress falls from 1 at the drop point to 0 at the target, within a quarter unit of
            // dt. At 0.25 the piece has covered three quarters of the way.
            mFlyProgress -= 4.0f * dt;
            if (mFlyProgress < 0.0f)
            {
                PlacePiece(mDragged, mFlyEnd);
                mFlyProgress = -1.0f;
                EndDrag();
            }
            else
                PlacePiece(mDragged, mFlyEnd * (1.0f - mFlyProgress) + mFlyStart * mFlyProgress);
        }
        else
        {
            // The held piece floats at 352, just above its shadow at 351 and well above the pieces
            // lying near 250.
            piece.model->SetPosition3D({mCursor.x + mGrabOffset.x, 352.0f, mCursor.z + mGrabOffset.z});
            if (piece.shadow)
                piece.shadow->SetPosition3D(
                    {mCursor.x + mGrabOffset.x + 2.0f, 351.0f, mCursor.z + mGrabOffset.z - 2.0f});
        }
    }
    if (mEnd)
    {
        mEndTime += dt;
        // The alpha is 0 at time 0, 1 at time 1 and 0 again at time 2: one full pulse before
        // CloseAnim starts. An end without a win leaves the lamp as it is.
        if (mWon && mLamp)
            mLamp->GetMesh().SetAlphaAll(0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * mEndTime));
        if (mEndTime > 2.0f)
            CloseAnim(dt);
        return 0;
    }
    UpdateBase(dt, cursor);
    if (input)
        HandleButtons();
    // Tested again because mEnd may have changed during the base update or the button handling.
    if (!mEnd)
        OpenAnim(dt);
    return 0;
}

void CMiniGame01::Render()
{
    RenderFrame();
    for (dvkgame::CStaticObject3D* model : {mBack, mLamp})
        if (model)
            model->Render();
    for (dvkgame::CStaticObject3D* cord : mFixed)
        if (cord)
            cord->Render();
    // The held piece is left out here and drawn after RenderBase, so that it comes over the
    // staples and the frame.
    for (int i = 0; i < kPieces; ++i)
        if (mPieces[size_t(i)].model && mPieces[size_t(i)].shown && i != mDragged)
            mPieces[size_t(i)].model->Render();
    for (dvkgame::CStaticObject3D* model : {mArrowShadow, mArrow})
        if (model)
            model->Render();
    for (dvkgame::CStaticObject3D* staple : mStaples)
        if (staple)
            staple->Render();
    RenderBase();
    if (mDragged >= 0)
    {
        const SPiece& piece = mPieces[size_t(mDragged)];
        if (piece.shadow)
            piece.shadow->Render();
        piece.model->Render();
    }
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
