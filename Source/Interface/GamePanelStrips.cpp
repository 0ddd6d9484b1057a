// The panel's two item strips: their views and the push strip's slide, the staging grid, the layout
// helpers, and the panel's drawing.
#include "Interface/GamePanel.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/MeshDraw.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/ModelAnimation3D.h>
#include <dvkgame/ParticleSystem.h>
#include <dvkgame/StaticObject3D.h>

#include <cmath>

namespace
{

constexpr float kPi = 3.1415927f;
// Depth along y, the axis that orders the panel's layers; StripDepth falls back to it for either
// side when there is no strip model.
constexpr float kBaseDepth = 150.0f;
// How far down z the push strip sits while hidden; a slide covers exactly this distance, so its
// ends match the resting positions.
constexpr float kSlideDistance = 170.0f;
constexpr float kStagingBaseZ = -195.0f;
constexpr float kStagingRowStep = 105.0f;

} // namespace

// ---------------------------------------------------------------- layout helpers

float CGamePanel::StripDepth(int side) const
{
    const dvkgame::CStaticObject3D* model = mStrips[side].mStripModel;
    return model ? model->GetPosition3D().y : kBaseDepth;
}

// Takes the gap between the first two cell points as the spacing of the whole row. With fewer than
// two points it is 0, so slots outside the row fall on the end points.
float CGamePanel::Pitch() const
{
    return mCellPoints.size() >= 2 ? mCellPoints[1].x - mCellPoints[0].x : 0.0f;
}

// Slots beyond the visible row are extrapolated in x only, which gives hidden cells a place to
// slide from or to. With five points at x 0 to 400, slot -2 gives 0 - 200 = -200, and slot 6 gives
// 400 + 100 * (6 - 5 + 1) = 600.
dvkmath::Vec3f CGamePanel::CellPoint(int slot) const
{
    if (mCellPoints.empty())
        return {};
    const int n = int(mCellPoints.size());
    if (slot < 0)
        return mCellPoints.front() + dvkmath::Vec3f{Pitch() * float(slot), 0.0f, 0.0f};
    if (slot >= n)
        return mCellPoints.back() + dvkmath::Vec3f{Pitch() * float(slot - n + 1), 0.0f, 0.0f};
    return mCellPoints[size_t(slot)];
}

// The staging grid is one flat vector read row by row, gPanelCellCount cells to a row, and its
// columns line up with the visible slots. With five columns, cell 7 stands over slot 2.
dvkmath::Vec3f CGamePanel::StagingColumnPoint(int cell) const
{
    return gPanelCellCount > 0 ? CellPoint(cell % gPanelCellCount) : dvkmath::Vec3f{};
}

// The integer division must come before the cast, as it picks the row. With five columns, cell 7
// is in row 1: 1 * 105 - 195 = -90.
float CGamePanel::StagingRowZ(int cell)
{
    return gPanelCellCount > 0 ? float(cell / gPanelCellCount) * kStagingRowStep + kStagingBaseZ
                               : kStagingBaseZ;
}

int CGamePanel::ItemCount(int side) const
{
    return side == 0 ? int(mFindItems.size()) : int(mPushItems.size());
}

// The accessors below do no range check, so test an index from a cell here first. A freed slot
// still passes; only its state tells that it is free.
bool CGamePanel::IsItemIndex(int side, int item) const
{
    return item >= 0 && item < ItemCount(side);
}

// Returns a reference into the item vector, as do ItemPlace and ItemCell. Do not keep it across
// NewFindSlot or NewPushSlot, which may grow the vector and move its elements.
int& CGamePanel::ItemState(int side, int item)
{
    return side == 0 ? mFindItems[size_t(item)].mState : mPushItems[size_t(item)].mState;
}

int& CGamePanel::ItemPlace(int side, int item)
{
    return side == 0 ? mFindItems[size_t(item)].mPlace : mPushItems[size_t(item)].mPlace;
}

int& CGamePanel::ItemCell(int side, int item)
{
    return side == 0 ? mFindItems[size_t(item)].mCell : mPushItems[size_t(item)].mCell;
}

// The list numbers agree with EStripPlace: 0 left, 2 right, and any other value gives the visible
// row.
std::vector<SPanelCell>& CGamePanel::CellList(int side, int list)
{
    SPanelStrip& strip = mStrips[side];
    return list == 0 ? strip.mLeftCells : list == 2 ? strip.mRightCells : strip.mCells;
}

// Hands out the first freed slot before growing the vector. A reused slot keeps its old fields and
// stays GP_S_PR_FREE until the caller writes its state, so a second call before that returns the
// same index. A new slot starts as GP_S_PR_INIT.
int CGamePanel::NewFindSlot()
{
    for (size_t i = 0; i < mFindItems.size(); ++i)
        if (mFindItems[i].mState == GP_S_PR_FREE)
            return int(i);
    mFindItems.emplace_back();
    return int(mFindItems.size()) - 1;
}

int CGamePanel::NewPushSlot()
{
    for (size_t i = 0; i < mPushItems.size(); ++i)
        if (mPushItems[i].mState == GP_S_PR_FREE)
            return int(i);
    mPushItems.emplace_back();
    return int(mPushItems.size()) - 1;
}

// Goes by state and not by the vector's size, since removed items keep their slots. An empty
// vector also gives true.
bool CGamePanel::AreAllFindItemsRemoved() const
{
    for (const SPanelFindItem& item : mFindItems)
        if (item.mState != GP_S_PR_FREE)
            return false;
    return true;
}

bool CGamePanel::AreAllPushItemsRemoved() const
{
    for (const SPanelItem& item : mPushItems)
        if (item.mState != GP_S_PR_FREE)
            return false;
    return true;
}

// ---------------------------------------------------------------- views

void CGamePanel::ApplyStripMatrix(int side)
{
    SPanelStrip& strip = mStrips[side];
    if (strip.mStripModel)
        strip.mStripModel->SetWorldMatrix3D(strip.mMatrix);
    for (dvkgame::CStaticObject3D* frame : strip.mFrameModels)
        if (frame)
            frame->SetWorldMatrix3D(strip.mMatrix);
}

// Puts a strip at the start of the given view and restarts its slide phase. Showing begins where
// Hidden rests and Hiding begins where Shown rests, so changing views in that order causes no
// jump.
void CGamePanel::SetSideView(int side, EStripView view)
{
    SPanelStrip& strip = mStrips[side];
    strip.mView = view;
    strip.mSlidePhase = 0.0f;
    strip.mMatrix = dvkmath::Mat4f::Identity();
    // Small depth steps keep the layers of a strip apart: the find strip lies at 149.97 with
    // frames from 149.98 to 150, the push strip at 169.98 with frames at 169.99 and 170.
    const float base = side == 0 ? kBaseDepth : kBaseDepth + 20.0f;
    const float frameDepths[2][4] = {{kBaseDepth - 0.02f, kBaseDepth - 0.01f, kBaseDepth, kBaseDepth},
                                     {base - 0.01f, base, 0.0f, 0.0f}};
    if (strip.mStripModel)
        strip.mStripModel->SetPositionY3D(side == 0 ? kBaseDepth - 0.03f : base - 0.02f);
    // The push side has depths for two frames only; the zeros in its row are padding and must not
    // be applied.
    for (size_t i = 0; i < strip.mFrameModels.size(); ++i)
        if (strip.mFrameModels[i] && (side == 0 || i < 2))
            strip.mFrameModels[i]->SetPositionY3D(frameDepths[side][i]);
    if (side == 1 && (view == EStripView::Hidden || view == EStripView::Showing))
        strip.mMatrix.m[3][2] = -kSlideDistance;
    ApplyStripMatrix(side);
}

// Moves a strip on only while it is Showing or Hiding; a resting view returns at once.
void CGamePanel::StepStripSlide(int side, float dt)
{
    SPanelStrip& strip = mStrips[side];
    const bool showing = strip.mView == EStripView::Showing;
    if (!showing && strip.mView != EStripView::Hiding)
        return;
    // The find strip has no slide of its own, so its transition ends on the first step.
    if (side == 0)
    {
        SetSideView(0, showing ? EStripView::Shown : EStripView::Hidden);
        return;
    }
    strip.mSlidePhase += dt * 8.0f;
    // The phase runs from 0 to pi at 8 per unit of dt, so a slide lasts about 0.39 units. The end
    // position comes from SetSideView, not from the last eased value, so overshoot does not
    // matter.
    if (strip.mSlidePhase >= kPi)
    {
        SetSideView(1, showing ? EStripView::Shown : EStripView::Hidden);
        // The find strip is given the opposite view, so that exactly one of the two ends as Shown.
        SetSideView(0, showing ? EStripView::Hidden : EStripView::Shown);
        return;
    }
    // Turns the phase into a soft start and stop: 0 gives 0, pi/2 gives 0.5, pi gives 1. Showing
    // runs it backwards, so z goes from -170 through -85 to 0; hiding goes the other way.
    const float eased = (std::sin(strip.mSlidePhase - kPi / 2.0f) + 1.0f) / 2.0f;
    const float d = showing ? 1.0f - eased : eased;
    strip.mMatrix.m[3][2] = -(d * kSlideDistance);
    ApplyStripMatrix(1);
}

// Advances at most one strip per call, the find strip first. For a pending side 1, the first call
// sets both views, the second finishes the find strip, later ones slide the push strip, and once
// it is Shown a last call clears mPendingSide. A side requested during a slide waits until both
// strips rest.
void CGamePanel::UpdateStripSlide(float dt)
{
    const auto sliding = [this](int side)
    { return mStrips[side].mView == EStripView::Hiding || mStrips[side].mView == EStripView::Showing; };
    if (sliding(0))
        return StepStripSlide(0, dt);
    if (sliding(1))
        return StepStripSlide(1, dt);
    // Must come before the array access below, since -1 means that nothing is pending.
    if (mPendingSide != 0 && mPendingSide != 1)
    {
        mPendingSide = -1;
        return;
    }
    if (mStrips[mPendingSide].mView != EStripView::Shown)
    {
        SetSideView(1 - mPendingSide, EStripView::Hiding);
        SetSideView(mPendingSide, EStripView::Showing);
    }
    else
        mPendingSide = -1;
}

// Goes straight to the push strip, with no slide, when there are push items but no find items. It
// tests the vector itself, so find slots that are merely freed still count as present.
void CGamePanel::CountFindItems()
{
    if (mFindItems.empty() && !mPushItems.empty())
    {
        // Dropped first, or the next UpdateStripSlide could start a slide back to the find strip.
        mPendingSide = -1;
        mSide = 1;
        SetSideView(1, EStripView::Shown);
        SetSideView(0, EStripView::Hidden);
        UpdatePanel(0.0f, nullptr);
    }
}

// Keeps items in step with the hidden right list when cells enter or leave at its front. Only the
// items' indices change here; the cell vector is the caller's to edit. After one cell leaves the
// front, delta -1 turns index 3 into 2, while an item still at 0 would become -1 and be logged.
void CGamePanel::ShiftRightCellIndexes(int side, int delta)
{
    if (delta == 0)
        return;
    for (int i = 0; i < ItemCount(side); ++i)
    {
        if (ItemState(side, i) == GP_S_PR_FREE || ItemPlace(side, i) != EStripPlace::Right)
            continue;
        int& cell = ItemCell(side, i);
        cell += delta;
        if (cell < 0)
            LogError(__LINE__,
                     side == 0 ? L"Invalid ind cell find panel right" : L"Invalid ind cell push panel right");
    }
}

// ---------------------------------------------------------------- staging grid

int CGamePanel::ReserveStagingCell()
{
    for (size_t i = 0; i < mStagingCells.size(); ++i)
        if (mStagingCells[i].mState == EPanelCellState::Free)
        {
            // Marked at once, so that neither this search nor FindFreeStagingCell gives the cell
            // out again before an item is put in it.
            mStagingCells[i].mState = EPanelCellState::Reserved;
            return int(i);
        }
    SPanelCell cell;
    cell.mState = EPanelCellState::Reserved;
    mStagingCells.push_back(cell);
    return int(mStagingCells.size()) - 1;
}

// Searches downwards from start in steps of a whole row, so the result stays in the same column.
// With five columns, ten cells and start 2, it tries 2 and 7, then grows the grid to 13 cells and
// returns 12. The cell is not reserved, and start must not be negative.
int CGamePanel::FindFreeStagingCell(int start)
{
    // A step of 0 would loop forever on an occupied cell.
    const int step = gPanelCellCount > 0 ? gPanelCellCount : 1;
    int i = start;
    while (i < int(mStagingCells.size()))
    {
        if (mStagingCells[size_t(i)].mState == EPanelCellState::Free)
            return i;
        i += step;
    }
    while (int(mStagingCells.size()) <= i)
        mStagingCells.emplace_back();
    return i;
}

// ---------------------------------------------------------------- drawing

void CGamePanel::SetZ(int enable)
{
    if (mRenderSys)
        mRenderSys->SetZEnable(enable);
}

void CGamePanel::DrawMesh(dvkcore::CMesh& mesh, const dvkmath::Mat4f& matrix)
{
    if (!mRenderSys || mesh.IsEmpty())
        return;
    mRenderSys->SetTransform3DWorld2D(matrix, 1);
    mRenderSys->RenderMesh(mesh, 0, 1);
}

void CGamePanel::DrawOverlay(dvkcore::CMesh& mesh, const dvkmath::Mat4f& matrix, float strength)
{
    // An additive second pass of the same mesh, faded by the strength.
    if (!mRenderSys || mesh.IsEmpty() || strength <= 0.0f)
        return;
    dvkcore::SMeshDrawOptions options;
    options.variant = dvkcore::EMeshDraw::Overlay;
    options.strength = strength;
    dvkcore::DrawMesh(*mRenderSys, mesh, matrix, options);
}

// An item made of pieces is drawn by its pieces alone, so those in state -1 leave gaps; its own
// mesh is used only when it has none.
void CGamePanel::DrawFindItem(SPanelFindItem& item)
{
    if (item.mPieces.empty())
        return DrawMesh(item.mMesh, item.mMatrix);
    for (SPanelPiece& piece : item.mPieces)
        if (piece.mState != -1)
            DrawMesh(piece.mMesh, piece.mMatrix);
}

// One gear model serves all the items, so it has to be moved to each matrix right before it is
// rendered.
void CGamePanel::DrawGear(const dvkmath::Mat4f& matrix)
{
    if (!mGear)
        return;
    mGear->SetWorldMatrix3D(matrix);
    mGear->Render();
}

// Each side has a single label control, moved and given new text for every cell, so it must be
// rendered here before the next cell takes it over.
void CGamePanel::DrawLabel(int side, const dvkmath::Mat4f& at, const std::wstring& text)
{
    dvkgame::CGUIBaseObject* label = mStrips[side].mCountLabel;
    if (!label)
        return;
    const dvkmath::Vec3f point = PanelTranslationOf(at);
    // The label's rectangle is centred on the cell point (screen units: z up becomes y down).
    const dvkmath::Rect2f& rect = label->GetRect();
    const float w = rect.right - rect.left, h = rect.bottom - rect.top;
    // These are the right and bottom edges. For a 40 by 20 label at x 100, z 50 they are 632 and
    // 344, so the rectangle spans 592 to 632 and 324 to 344, centred on 612, 334.
    const float x = point.x + 512.0f + w * 0.5f, y = 384.0f - point.z + h * 0.5f;
    label->SetRect({x - w, y - h, x, y});
    if (auto* text2 = dynamic_cast<dvkgame::CGUILabel*>(label))
        text2->SetText(text);
    label->RenderAlways();
}

// Keeps counts from showing for cells outside the row. With points from 0 to 400 and a pitch of
// 100, x must lie between -90 and 410.
bool CGamePanel::LabelInRange(const dvkmath::Mat4f& world) const
{
    if (mCellPoints.empty())
        return false;
    const float x = world.m[3][0];
    return x <= mCellPoints.back().x + 10.0f && x >= mCellPoints.front().x - Pitch() + 10.0f;
}

void CGamePanel::RenderAlwaysChild(dvkgame::CGUIBaseObject* child)
{
    if (child)
        child->RenderAlways();
}

void CGamePanel::RenderStagingCells()
{
    for (SPanelCell& cell : mStagingCells)
    {
        // Free and reserved cells have nothing to show yet. The grid holds push items only, hence
        // the check against side 1.
        if (cell.mState == EPanelCellState::Free || cell.mState == EPanelCellState::Reserved ||
            !IsItemIndex(1, cell.mItem))
            continue;
        SPanelItem& item = mPushItems[size_t(cell.mItem)];
        DrawMesh(mRectRed, cell.mMatrix);
        DrawMesh(item.mMesh, item.mMatrix);
        if (item.mReplace)
            DrawGear(item.mMatrix);
        if (item.mCount > 1)
            DrawLabel(1, cell.mMatrix, item.mCountText);
    }
}

void CGamePanel::RenderArrivingFindCells(int side)
{
    if (side != 0)
        return;
    for (SPanelCell& cell : mStrips[0].mCells)
    {
        // Only these two states are drawn here, before the strip model; RenderStripCells skips
        // them for side 0, so no cell is drawn twice.
        if ((cell.mState != EPanelCellState::FlyIn && cell.mState != EPanelCellState::Pause) ||
            !IsItemIndex(0, cell.mItem))
            continue;
        SPanelFindItem& item = mFindItems[size_t(cell.mItem)];
        DrawMesh(mRectGreen, cell.mWorld);
        DrawFindItem(item);
        if (item.mShowCount && item.mCount > 0)
            DrawLabel(0, cell.mMatrix, item.mCountText);
    }
}

void CGamePanel::RenderStripCell(int side, SPanelCell& cell, bool leaving)
{
    // A cell without a valid item draws nothing at all, not even its rectangle.
    if (!IsItemIndex(side, cell.mItem))
        return;
    if (side == 0)
    {
        SPanelFindItem& item = mFindItems[size_t(cell.mItem)];
        DrawMesh(mRectGreen, cell.mWorld);
        DrawFindItem(item);
        if (item.mShowCount && item.mCount > 0 && LabelInRange(cell.mWorld))
            DrawLabel(0, cell.mWorld, item.mCountText);
        return;
    }
    SPanelItem& item = mPushItems[size_t(cell.mItem)];
    DrawMesh(mRectRed, cell.mWorld);
    // The overlay is additive, so the plain rectangle has to be drawn first.
    if (item.mGlowState != 0)
        DrawOverlay(mRectRedOverlay, cell.mWorld, item.mGlow);
    // When the item is on the cursor, a stack still shows its mesh in the cell: with count 3 it
    // stays, with count 1 only the rectangle is left. A leaving cell goes by mInCell alone.
    if (leaving ? item.mInCell != 0 : (item.mInCell != 0 || item.mCount > 1))
    {
        DrawMesh(item.mMesh, item.mMatrix);
        // The mesh glows at a fifth of the rectangle's strength: 0.5 there gives 0.1 here.
        if (!leaving && item.mGlowState != 0)
            DrawOverlay(item.mMesh, item.mMatrix, item.mGlow * 0.2f);
    }
    if (item.mReplace)
        DrawGear(item.mMatrix);
    if (item.mCount > 1 && LabelInRange(cell.mWorld))
        DrawLabel(1, cell.mWorld, item.mCountText);
}

void CGamePanel::RenderStripCells(int side, int list)
{
    const int busy = mStrips[side].mBusy;
    // The hidden left and right lists are skipped for these values of mBusy; the visible row is
    // always drawn.
    if (list != 1 && (busy == 0 || busy == 1 || busy == 2 || busy == 3))
        return;
    for (SPanelCell& cell : CellList(side, list))
    {
        const int s = cell.mState;
        // Dropping and leaving cells are left to RenderLeavingCells, which Render calls after the
        // frames so that they appear over them.
        if (s == EPanelCellState::Free || s == EPanelCellState::Drop || s == EPanelCellState::Leave)
            continue;
        if (side == 0 && (s == EPanelCellState::FlyIn || s == EPanelCellState::Pause))
            continue;
        RenderStripCell(side, cell, false);
    }
}

void CGamePanel::RenderLeavingCells(int side)
{
    for (SPanelCell& cell : mStrips[side].mCells)
        if (cell.mState == EPanelCellState::Drop || cell.mState == EPanelCellState::Leave)
            RenderStripCell(side, cell, true);
}

void CGamePanel::RenderScrollButtons(int side)
{
    const SPanelStrip& strip = mStrips[side];
    // Any nonzero fade counts, so a button fading out (-1) is still drawn until it is fully
    // hidden.
    if (strip.mLeftButtonFade != 0)
        RenderAlwaysChild(strip.mLeftButton);
    if (strip.mRightButtonFade != 0)
        RenderAlwaysChild(strip.mRightButton);
}

void CGamePanel::RenderPushFlightsUnder()
{
    // Of the states listed for SPushFlight this leaves 2 and 5. State 1 belongs to
    // RenderPushFlightsOver, and 3 and 6 are drawn by neither.
    for (SPushFlight& flight : mPushFlights)
        if (flight.state != 1 && flight.state != 3 && flight.state != 4 && flight.state != 6)
            DrawMesh(flight.mesh, flight.matrix);
}

void CGamePanel::RenderPushFlightsOver()
{
    for (SPushFlight& flight : mPushFlights)
        if (flight.state == 1)
            DrawMesh(flight.mesh, flight.matrix);
}

void CGamePanel::RenderFlyingItems()
{
    for (SPieceFlight& flight : mPieceFlights)
    {
        if (flight.mState == 3)
            continue;
        // The trail is drawn before the mesh and goes on in state 4, when the landed piece itself
        // is no longer drawn. An emitter of -1 means there is no trail.
        if (mStrips[0].mParticles && flight.mEmitter >= 0)
            mStrips[0].mParticles->RenderEmiter(flight.mEmitter, 1);
        if (flight.mState != 4)
            DrawMesh(flight.mMesh, flight.mWorld);
    }
}

// Draws from back to front, so the order of calls decides what covers what: staging cells, the
// find strip, the push strip over it, then the buttons. Z is switched on for cells and flying
// items and off again for frames and controls.
void CGamePanel::Render()
{
    if (!mRenderSys)
        return;
    RenderTaskTip();
    RenderStagingCells();
    RenderArrivingFindCells(0);
    SPanelStrip& find = mStrips[0];
    SPanelStrip& push = mStrips[1];
    const auto draw = [](dvkgame::CStaticObject3D* model)
    {
        if (model)
            model->Render();
    };
    draw(find.mStripModel);
    draw(find.mFrameModels[0]);
    draw(find.mFrameModels[1]);
    if (mHintReady)
        RenderAlwaysChild(mHintButton);
    else
    {
        SetZ(1);
        if (mHintBarAlpha)
            mHintBarAlpha->RenderTruncateTexture();
        draw(mHintBar.get());
        SetZ(0);
        draw(mHintDisabled.get());
    }
    SetZ(1);
    if (mAlphaRect)
        mAlphaRect->RenderTruncateTexture();
    for (int list = 0; list < 3; ++list)
        RenderStripCells(0, list);
    SetZ(0);
    draw(find.mFrameModels[2]);
    draw(find.mFrameModels[3]);
    RenderAlwaysChild(find.mSwitchButton);
    SetZ(1);
    RenderLeavingCells(0);
    RenderFlyingItems();
    SetZ(0);
    RenderScrollButtons(0);
    // A hidden push strip is not drawn, but its flights still are, since an item may be on its way
    // back while the strip is away.
    if (push.mView == EStripView::Hidden)
        RenderPushFlightsUnder();
    else
    {
        RenderArrivingFindCells(1);
        draw(push.mStripModel);
        SetZ(1);
        if (mAlphaRect)
            mAlphaRect->RenderTruncateTexture();
        for (int list = 0; list < 3; ++list)
            RenderStripCells(1, list);
        SetZ(0);
        draw(push.mFrameModels[0]);
        draw(push.mFrameModels[1]);
        RenderAlwaysChild(push.mSwitchButton);
        SetZ(1);
        RenderLeavingCells(1);
        RenderPushFlightsUnder();
        SetZ(0);
        RenderScrollButtons(1);
    }
    RenderAlwaysChild(mBookButton);
    RenderAlwaysChild(mMenuButton);
    // Comes last, so that flights in state 1 pass over both strips and the book and menu buttons.
    RenderPushFlightsOver();
}
