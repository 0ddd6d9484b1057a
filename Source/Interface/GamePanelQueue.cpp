// The strips' command queues (one command runs at a time per strip), the scroll buttons, the two scrolls,
// the compaction after a removal, and the per-frame pass that moves a strip's cells and sets its items'
// matrices.
#include "Interface/GamePanel.h"

#include <dvkgame/GUIBaseObject.h>

#include <algorithm>
#include <cmath>

namespace
{

// Runs each strip's commands one after another and turns them into moving cells. StartCommand
// hands the front command to its handler, which rearranges the left, visible and right lists at
// once and gives the moved cells a start, an end and a phase. UpdateStripCells then advances them
// frame by frame through MoveCell and passes the result to the item matrices, with mBusy telling
// which kinds of motion may run. FinishCommand drops the front command so that the next can start.
// An item's mPlace and mCell must name the list and index of its cell, so scrolling and compaction
// rewrite them along with the lists.
constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kBaseDepth = 150.0f;
constexpr int kClicked = 0x10;

// Slow at both ends: phase 0 gives 0, half of pi gives 0.5 and pi gives 1. The drop uses it, while
// flights and slides take the plain sine up to half of pi, which starts fast and ends slowly.
float Ease(float phase)
{
    return (std::sin(phase - kHalfPi) + 1.0f) / 2.0f;
}

// The factor is not limited, so callers must keep s between 0 and 1 to stay between the end
// points.
float Lerp(float a, float b, float s)
{
    return (1.0f - s) * a + s * b;
}

} // namespace

// ---------------------------------------------------------------- queue

void CGamePanel::QueueCommand(int side, int type, int item, int parameter)
{
    // Only appends; the command starts when RunCommandQueue finds the strip idle and this entry at
    // the front.
    mStrips[side].mCommands.push_back({type, item, parameter});
}

// A position below zero or past the end means append. Callers rely on this by passing the -1 of a
// failed FindQueuedCommand straight in.
void CGamePanel::InsertCommand(int position, int side, int type, int item, int parameter)
{
    std::vector<SPanelCommand>& queue = mStrips[side].mCommands;
    if (position < 0 || position >= int(queue.size()))
        queue.push_back({type, item, parameter});
    else
        queue.insert(queue.begin() + position, {type, item, parameter});
}

void CGamePanel::RunCommandQueue(int side)
{
    // A strip with mBusy set is still playing its front command, so nothing is started over it.
    // The two strips have separate queues and busy values.
    if (mStrips[side].mBusy == 0 && !mStrips[side].mCommands.empty())
        StartCommand(side);
}

// Starts the front command without removing it. If the strip is not shown, it is only requested
// and the command keeps its place. A handler that returns false had nothing to move, so its
// command is finished at once; a started one stays at the front while mBusy is set.
bool CGamePanel::StartCommand(int side)
{
    SPanelStrip& strip = mStrips[side];
    if (strip.mView != EStripView::Shown)
        return RequestSide(side);
    if (strip.mCommands.empty())
    {
        strip.mBusy = 0;
        return false;
    }
    bool started = false;
    int busy = 0;
    switch (strip.mCommands.front().type)
    {
    case EPanelCommand::Add:
        // The busy values select the motion in MoveCell: 1 and 2 allow arriving and leaving, 3, 6
        // and 7 allow slides. ShowItem and the two scroll commands leave busy at 0 here, because
        // the scroll functions set 6 or 7 themselves.
        started = RunAddCommand(side), busy = 1;
        break;
    case EPanelCommand::Remove:
        started = RunRemoveCommand(side), busy = 2;
        break;
    case EPanelCommand::Compact:
        started = CompactStrip(side), busy = 3;
        break;
    case EPanelCommand::MakeRoom:
        started = MakeRoom(side), busy = 6;
        break;
    case EPanelCommand::ShowItem:
        started = ShowItemCell(side);
        break;
    case EPanelCommand::ScrollLeft:
        started = ScrollLeftCommand(side);
        break;
    case EPanelCommand::ScrollRight:
        started = ScrollRightCommand(side);
        break;
    default:
        break;
    }
    if (!started)
        FinishCommand(side);
    else if (busy != 0)
        strip.mBusy = busy;
    return started;
}

// Takes the front command off and makes the strip idle. It serves commands that could not start as
// well as those that have played out.
void CGamePanel::FinishCommand(int side)
{
    SPanelStrip& strip = mStrips[side];
    if (!strip.mCommands.empty())
    {
        // The Compact has to go in before the erase, while the Remove is still at index 0. Remove,
        // Add becomes Remove, Compact, Add and then Compact, Add, so the gap is closed before
        // anything new is placed.
        if (strip.mCommands.front().type == EPanelCommand::Remove)
            InsertCommand(1, side, EPanelCommand::Compact, -1, -1);
        strip.mCommands.erase(strip.mCommands.begin());
    }
    strip.mBusy = 0;
    if (strip.mView != EStripView::Shown)
        return;
    // When the find strip has neither items nor commands left, the push strip is asked for, but
    // only if it has something to show or do. The block below is the mirror case, and with both
    // strips empty neither is requested.
    if (side == 0 && AreAllFindItemsRemoved() && strip.mCommands.empty() &&
        (!AreAllPushItemsRemoved() || !mStrips[1].mCommands.empty()))
        RequestSide(1);
    if (side == 1 && AreAllPushItemsRemoved() && strip.mCommands.empty() &&
        (!AreAllFindItemsRemoved() || !mStrips[0].mCommands.empty()))
        RequestSide(0);
}

// Scrolls until an item is in view. Parameter -1 asks for the shortest scroll that shows it,
// another value s for slot s as far as the hidden cells allow. False means no scroll is needed or
// possible, and the command is then dropped.
bool CGamePanel::ShowItemCell(int side)
{
    std::vector<SPanelCommand>& queue = mStrips[side].mCommands;
    if (queue.front().item == -1)
        return false;
    int item = queue.front().item;
    int s = queue.front().parameter;
    // Of several ShowItem commands in a row only the last one counts, so the strip makes one
    // scroll instead of a chain of them.
    while (queue.size() > 1 && queue[1].type == EPanelCommand::ShowItem)
    {
        item = queue[1].item;
        s = queue[1].parameter;
        queue.erase(queue.begin() + 1);
    }
    if (!IsItemIndex(side, item) || ItemState(side, item) == GP_S_PR_FREE)
        return false;
    const int n = gPanelCellCount;
    const int left = int(mStrips[side].mLeftCells.size());
    const int right = int(mStrips[side].mRightCells.size());
    const int place = ItemPlace(side, item);
    const int f = ItemCell(side, item);
    if (f < 0)
        return false;
    switch (place)
    {
    case EStripPlace::Left:
        // The last left cell is nearest the row. With three left cells, the one at index 2 needs a
        // scroll of 1 and the one at index 0 a scroll of 3 to reach slot 0.
        if (s == -1)
            return ScrollInFromLeft(side, left - f);
        // Cell f of the left list lands in slot s after left + s - f steps. If f is below s, that
        // would take more cells than there are, so the whole left list is brought in instead.
        return ScrollInFromLeft(side, f >= s ? left + s - f : left);
    case EStripPlace::Visible:
        if (s == -1 || s == f)
            return false;
        // The row can only move as far as hidden cells exist on the side they come from. With none
        // there the count is 0 and the scroll function returns false.
        return s > f ? ScrollInFromLeft(side, std::min(s - f, left))
                     : ScrollInFromRight(side, std::min(f - s, right));
    case EStripPlace::Right:
        // Right cell 0 stands just past the row, so one step brings it into the last slot. For
        // slot s the way is f + n - s: with a row of 6, cell 0 needs 4 steps to reach slot 2.
        if (s == -1)
            return ScrollInFromRight(side, f + 1);
        return ScrollInFromRight(side, std::min(f + n - s, right));
    default:
        return false;
    }
}

// Opens slots at the right end for pending items. It scrolls past all hidden right cells and then
// one step more for each item, at most a full row. With 6 visible cells, 2 hidden right and 1
// pending, the scroll is 3: three cells go left, five stay and one slot is open.
bool CGamePanel::MakeRoom(int side)
{
    const SPanelStrip& strip = mStrips[side];
    int count = 0;
    for (int k : strip.mPending)
    {
        if (count >= gPanelCellCount)
            break;
        // Only items still waiting to be placed need a slot; invalid or already placed entries in
        // mPending are not counted.
        if (IsItemIndex(side, k) && ItemState(side, k) == GP_S_PR_INIT)
            ++count;
    }
    if (count == 0)
        return false;
    return ScrollInFromRight(side, count + int(strip.mRightCells.size()));
}

// Moves one page, or less if fewer cells are hidden. The row's contents travel left, so the new
// cells come from the right list. ScrollRightCommand is the mirror of this.
bool CGamePanel::ScrollLeftCommand(int side)
{
    const int count = std::min(int(mStrips[side].mRightCells.size()), gPanelCellCount);
    return count > 0 && ScrollInFromRight(side, count);
}

bool CGamePanel::ScrollRightCommand(int side)
{
    const int count = std::min(int(mStrips[side].mLeftCells.size()), gPanelCellCount);
    return count > 0 && ScrollInFromLeft(side, count);
}

// Fades the two scroll buttons and turns their clicks into commands. A fade of 0 is hidden, 1
// fading in, 2 fully shown and -1 fading out. A button is offered while cells are hidden on the
// side it would bring in, so the left button depends on the right list.
void CGamePanel::UpdateScrollButtons(int side, float dt, dvkgame::CMouseCursor* cursor)
{
    SPanelStrip& strip = mStrips[side];
    struct SButton
    {
        dvkgame::CGUIBaseObject* button;
        // References, so that the loop's changes to fade and alpha land in the strip and last to
        // the next frame.
        int& fade;
        float& alpha;
        bool offered;
        int command;
    };
    SButton buttons[2] = {
        {strip.mLeftButton, strip.mLeftButtonFade, strip.mLeftButtonAlpha, !strip.mRightCells.empty(),
         EPanelCommand::ScrollLeft},
        {strip.mRightButton, strip.mRightButtonFade, strip.mRightButtonAlpha, !strip.mLeftCells.empty(),
         EPanelCommand::ScrollRight},
    };
    for (SButton& b : buttons)
    {
        // Starting a fade keeps the present alpha, so a button that changes direction halfway goes
        // on from there without a jump.
        if (b.offered && b.fade != 1 && b.fade != 2)
        {
            b.fade = 1;
            if (b.button)
                b.button->ClearState();
        }
        else if (!b.offered && b.fade != 0 && b.fade != -1)
        {
            b.fade = -1;
            if (b.button)
                b.button->ClearState();
        }
        // The value from before the step decides about SetAlpha, since the last step has already
        // changed fade to 2 or 0 and the final 1.0 or 0.0 would otherwise not reach the button. At
        // 2 per second a full fade takes half a second.
        const int before = b.fade;
        const float step = dt * 2.0f;
        if (b.fade == 1 && (b.alpha += step) >= 1.0f)
            b.alpha = 1.0f, b.fade = 2;
        else if (b.fade == -1 && (b.alpha -= step) <= 0.0f)
            b.alpha = 0.0f, b.fade = 0;
        if ((before == 1 || before == -1) && b.button)
            b.button->SetAlpha(b.alpha);
        // Input is taken only when the button is fully faded in and the strip is idle, so clicks
        // during a running scroll do not pile up commands.
        if (b.fade == 2 && b.button && strip.mBusy == 0)
        {
            b.button->SetVisible(1);
            b.button->Update(dt, cursor);
            if (b.button->GetEvent() & kClicked)
                QueueCommand(side, b.command, -1, -1);
            b.button->SetVisible(0);
        }
    }
}

// ---------------------------------------------------------------- scrolling and compaction

void CGamePanel::StartSlide(int side, SPanelCell& cell, float targetX, int state, float& phase)
{
    cell.mTo = cell.mFrom;
    cell.mTo.x = targetX;
    cell.mState = state;
    cell.mPhase = phase;
    cell.mMatrix = PanelTranslation({cell.mFrom.x, StripDepth(side) + 4.0f, cell.mFrom.z});
    phase -= 0.1f;
}

// Moves the row left by count slots, or returns false for a count below 1. Cells from the front of
// the right list join the end of the row, the first count cells go to the end of the left list,
// and the rest get new slots. The lists are final at once; only the drawn positions still have to
// slide.
bool CGamePanel::ScrollInFromRight(int side, int count)
{
    if (count < 1)
        return false;
    SPanelStrip& strip = mStrips[side];
    const int n = gPanelCellCount;
    const float pitch = Pitch();
    int taken = 0;
    for (int j = 1; !strip.mRightCells.empty() && j <= count; ++j, ++taken)
    {
        SPanelCell cell = strip.mRightCells.front();
        strip.mRightCells.erase(strip.mRightCells.begin());
        // A cell coming in starts outside the row, j pitches right of the last slot, so that the
        // cells enter one after another at their normal spacing.
        cell.mFrom = CellPoint(n - 1);
        cell.mFrom.x += float(j) * pitch;
        strip.mCells.push_back(cell);
    }
    float phase = 0.0f;
    int leaving = 0;
    for (int k = 0; k < count && k < int(strip.mCells.size()); ++k, ++leaving)
    {
        SPanelCell& cell = strip.mCells[size_t(k)];
        const bool item = IsItemIndex(side, cell.mItem);
        // Only items marked Visible stood in slot k. A cell just taken from the right list still
        // has its old place and keeps the start point set above, which matters when count is
        // larger than the row and such a cell passes straight through to the left.
        if (item && ItemPlace(side, cell.mItem) == EStripPlace::Visible)
            cell.mFrom = CellPoint(k);
        // The leaving cells line up left of slot 0. With count 3 their targets are 3, 2 and 1
        // pitches away, so the last one stays nearest the row, as does the end of the left list.
        StartSlide(side, cell, CellPoint(0).x - float(count - k) * pitch, EPanelCellState::SlideFromRight,
                   phase);
        if (item)
        {
            ItemPlace(side, cell.mItem) = EStripPlace::Left;
            ItemCell(side, cell.mItem) = int(strip.mLeftCells.size());
        }
        strip.mLeftCells.push_back(cell);
    }
    strip.mCells.erase(strip.mCells.begin(), strip.mCells.begin() + leaving);
    for (int m = 0; m < int(strip.mCells.size()); ++m)
    {
        SPanelCell& cell = strip.mCells[size_t(m)];
        const bool item = IsItemIndex(side, cell.mItem);
        // Slot numbers have dropped by the number of cells that left, so the old slot is leaving +
        // m. This has to be read before the place and index are overwritten below.
        if (item && ItemPlace(side, cell.mItem) == EStripPlace::Visible)
            cell.mFrom = CellPoint(leaving + m);
        StartSlide(side, cell, CellPoint(m).x, EPanelCellState::SlideFromRight, phase);
        if (item)
        {
            ItemPlace(side, cell.mItem) = EStripPlace::Visible;
            ItemCell(side, cell.mItem) = m;
        }
    }
    // Cells were taken from the front of the right list, so those still in it have moved up by
    // that many places. taken can be less than count if the list ran out.
    ShiftRightCellIndexes(side, -taken);
    strip.mBusy = 6;
    return true;
}

// Mirror of ScrollInFromRight: cells from the end of the left list enter at slot 0 and the same
// number leave to the front of the right list.
bool CGamePanel::ScrollInFromLeft(int side, int count)
{
    if (count < 1)
        return false;
    SPanelStrip& strip = mStrips[side];
    const int n = gPanelCellCount;
    const float pitch = Pitch();
    // Done before any cell moves over: the cells already in the right list get count new ones in
    // front of them, and the new ones receive their final index in the loop below and must not be
    // shifted again.
    ShiftRightCellIndexes(side, count);
    for (int i = 1; !strip.mLeftCells.empty() && i <= count; ++i)
    {
        SPanelCell cell = strip.mLeftCells.back();
        strip.mLeftCells.pop_back();
        cell.mFrom = CellPoint(0);
        cell.mFrom.x -= float(i) * pitch;
        strip.mCells.insert(strip.mCells.begin(), cell);
    }
    float phase = 0.0f;
    for (int j = 0; j < count && !strip.mCells.empty(); ++j)
    {
        // A copy, because pop_back destroys the entry in the row.
        SPanelCell cell = strip.mCells.back();
        strip.mCells.pop_back();
        const bool item = IsItemIndex(side, cell.mItem);
        if (item && ItemPlace(side, cell.mItem) == EStripPlace::Visible)
            cell.mFrom = CellPoint(n - 1 - j);
        // Cells leave from the right end inward. With count 2 the last cell goes 2 pitches past
        // the last slot and gets right index 1, and the next goes 1 pitch and gets index 0.
        StartSlide(side, cell, CellPoint(n - 1).x + float(count - j) * pitch, EPanelCellState::SlideFromLeft,
                   phase);
        if (item)
        {
            ItemPlace(side, cell.mItem) = EStripPlace::Right;
            ItemCell(side, cell.mItem) = count - 1 - j;
        }
        strip.mRightCells.insert(strip.mRightCells.begin(), cell);
    }
    // Goes from right to left, so that the stagger starts with the cells at the head of the
    // movement.
    for (int j = int(strip.mCells.size()) - 1; j >= 0; --j)
    {
        SPanelCell& cell = strip.mCells[size_t(j)];
        const bool item = IsItemIndex(side, cell.mItem);
        if (item && ItemPlace(side, cell.mItem) == EStripPlace::Visible)
            cell.mFrom = CellPoint(j - count);
        StartSlide(side, cell, CellPoint(j).x, EPanelCellState::SlideFromLeft, phase);
        if (item)
        {
            ItemPlace(side, cell.mItem) = EStripPlace::Visible;
            ItemCell(side, cell.mItem) = j;
        }
    }
    strip.mBusy = 7;
    return true;
}

// Closes the gaps after a removal. It frees the items marked DELETING, refills the row from the
// left list first and then from the right, and slides the cells to their new slots. Without a
// freed item it returns false and changes nothing, so StartCommand drops the command.
bool CGamePanel::CompactStrip(int side)
{
    SPanelStrip& strip = mStrips[side];
    const int n = gPanelCellCount;
    const float pitch = Pitch();
    bool removed = false;
    for (size_t c = 0; c < strip.mCells.size();)
    {
        const int i = strip.mCells[c].mItem;
        if (!IsItemIndex(side, i) || ItemState(side, i) != GP_S_PR_DELETING)
        {
            ++c;
            continue;
        }
        ItemState(side, i) = GP_S_PR_FREE;
        if (side == 0)
        {
            mFindItems[size_t(i)].mMesh.Release();
            mFindItems[size_t(i)].mPieces.clear();
        }
        else
            mPushItems[size_t(i)].mMesh.Release();
        // The index is not advanced after an erase, since the next cell has moved into the same
        // position.
        strip.mCells.erase(strip.mCells.begin() + long(c));
        removed = true;
    }
    if (!removed)
        return false;
    // With slots A to F full, one hidden cell L on the left and C removed, the row becomes L A B D
    // E F. A and B each move one slot right and D, E and F stay, so nothing is needed from the
    // right list.
    for (int m = 1; !strip.mLeftCells.empty() && int(strip.mCells.size()) < n; ++m)
    {
        SPanelCell cell = strip.mLeftCells.back();
        strip.mLeftCells.pop_back();
        cell.mFrom = CellPoint(0);
        cell.mFrom.x -= float(m) * pitch;
        strip.mCells.insert(strip.mCells.begin(), cell);
    }
    int taken = 0;
    for (int m = 1; !strip.mRightCells.empty() && int(strip.mCells.size()) < n; ++m, ++taken)
    {
        SPanelCell cell = strip.mRightCells.front();
        strip.mRightCells.erase(strip.mRightCells.begin());
        cell.mFrom = CellPoint(n - 1);
        cell.mFrom.x += float(m) * pitch;
        strip.mCells.push_back(cell);
    }
    const auto slideTo = [&](SPanelCell& cell, int l, float& phase)
    {
        StartSlide(side, cell, CellPoint(l).x, EPanelCellState::Compact, phase);
        ItemPlace(side, cell.mItem) = EStripPlace::Visible;
        ItemCell(side, cell.mItem) = l;
    };
    float phase = 0.0f;
    // The first pass handles cells that move left or stay, the second those that move right, each
    // starting with the cell at the head of its movement. Items moved in the first pass are then
    // Visible with an index equal to their slot, so the second pass skips them.
    for (int l = 0; l < int(strip.mCells.size()); ++l)
    {
        SPanelCell& cell = strip.mCells[size_t(l)];
        if (!IsItemIndex(side, cell.mItem))
            continue;
        const int place = ItemPlace(side, cell.mItem);
        const int index = ItemCell(side, cell.mItem);
        // Cells taken from the hidden lists already have their start point outside the row from
        // the refill loops. Cells that were in the row get theirs from the old slot just before
        // the slide.
        if (place == EStripPlace::Right)
            slideTo(cell, l, phase);
        else if (place == EStripPlace::Visible && index == l)
            cell.mState = EPanelCellState::Rest;
        else if (place == EStripPlace::Visible && index > l)
        {
            cell.mFrom = CellPoint(index);
            slideTo(cell, l, phase);
        }
    }
    phase = 0.0f;
    for (int l = int(strip.mCells.size()) - 1; l >= 0; --l)
    {
        SPanelCell& cell = strip.mCells[size_t(l)];
        if (!IsItemIndex(side, cell.mItem))
            continue;
        const int place = ItemPlace(side, cell.mItem);
        const int index = ItemCell(side, cell.mItem);
        if (place == EStripPlace::Left)
            slideTo(cell, l, phase);
        else if (place == EStripPlace::Visible && index < l)
        {
            cell.mFrom = CellPoint(index);
            slideTo(cell, l, phase);
        }
    }
    ShiftRightCellIndexes(side, -taken);
    return true;
}

// ---------------------------------------------------------------- per-frame cell pass

int CGamePanel::MoveCell(int side, SPanelCell& cell, int slot, float dt)
{
    const int busy = mStrips[side].mBusy;
    dvkmath::Mat4f& m = cell.mMatrix;
    if (busy == 1 || busy == 2)
    {
        switch (cell.mState)
        {
        case EPanelCellState::FlyIn:
        case EPanelCellState::FlyInToSlot:
            cell.mPhase += 3.0f * dt;
            m.m[3][1] = kBaseDepth - 10.0f;
            // A phase at or below zero is the stagger's waiting time; the cell counts as moving so
            // that the command is not taken as done before it starts.
            if (cell.mPhase <= 0.0f)
                return 1;
            if (cell.mPhase > kHalfPi)
            {
                cell.mPhase = 0.0f;
                m.m[3][0] = cell.mTo.x, m.m[3][2] = cell.mTo.z;
                if (cell.mState == EPanelCellState::FlyInToSlot)
                {
                    // The flight ended beside the slot in z. mFrom becomes the slot's point and
                    // mTo stays the pause point, the same layout FlyIn leaves, so that the swap in
                    // Pause works for both.
                    cell.mFrom = cell.mTo;
                    cell.mFrom.z = CellPoint(slot).z;
                }
                cell.mState = EPanelCellState::Pause;
                return 1;
            }
            {
                const float s = std::sin(cell.mPhase);
                m.m[3][0] = Lerp(cell.mFrom.x, cell.mTo.x, s), m.m[3][2] = Lerp(cell.mFrom.z, cell.mTo.z, s);
            }
            return 1;
        case EPanelCellState::Pause:
            cell.mPhase += dt;
            if (cell.mPhase >= 0.2f)
            {
                cell.mState = EPanelCellState::Drop;
                // After the swap mFrom is the pause point and mTo the slot. The time beyond 0.2 s
                // is carried into the drop instead of being lost.
                std::swap(cell.mFrom, cell.mTo);
                cell.mPhase -= 0.2f;
            }
            return 1;
        case EPanelCellState::Drop:
            cell.mPhase += 6.0f * dt;
            m.m[3][1] = StripDepth(side) + 4.0f;
            // At 6 per second the drop takes pi / 6, about 0.52 s. Just z changes, as x already
            // matches the slot.
            if (cell.mPhase <= kPi)
            {
                m.m[3][2] = Lerp(cell.mFrom.z, cell.mTo.z, Ease(std::max(cell.mPhase, 0.0f)));
                return 1;
            }
            m.m[3][2] = cell.mTo.z;
            cell.mState = EPanelCellState::Rest;
            cell.mPhase = 0.0f;
            if (side == 1)
            {
                if (IsItemIndex(1, cell.mItem))
                    mPushItems[size_t(cell.mItem)].mLandGlowTime = kHalfPi;
                PlaySound(L"I_Popadanie_vlevo", 1.0f, 0.0f, 1);
            }
            else
                PlaySound(L"I_Popadanie_vniz", 1.0f, 0.0f, 1);
            return 1;
        case EPanelCellState::Leave:
        {
            cell.mPhase += 3.0f * dt;
            if (cell.mPhase <= 0.0f)
                return 1;
            float s = 1.0f;
            // Gone only ends the movement. The item stays DELETING and its cell stays in the row
            // until CompactStrip takes both away.
            if (cell.mPhase > kHalfPi)
                cell.mState = EPanelCellState::Gone, cell.mPhase = 0.0f;
            else
                s = std::sin(cell.mPhase);
            m.m[3][2] = Lerp(cell.mFrom.z, cell.mTo.z, s);
            m.m[3][1] = kBaseDepth + 4.0f;
            return 1;
        }
        default:
            return 0;
        }
    }
    // Slides change x alone and run a quarter sine at 3 per second, about 0.52 s after the cell's
    // own waiting time. The matrix still gets its end value in the frame in which the state turns
    // to Rest.
    if ((busy == 3 || busy == 6 || busy == 7) &&
        (cell.mState == EPanelCellState::Compact || cell.mState == EPanelCellState::SlideFromRight ||
         cell.mState == EPanelCellState::SlideFromLeft))
    {
        cell.mPhase += 3.0f * dt;
        if (cell.mPhase <= 0.0f)
            return 1;
        float s = 1.0f;
        if (cell.mPhase > kHalfPi)
            cell.mPhase = kHalfPi, cell.mState = EPanelCellState::Rest;
        else
            s = std::sin(cell.mPhase);
        m.m[3][0] = Lerp(cell.mFrom.x, cell.mTo.x, s);
        m.m[3][1] = StripDepth(side) + 4.0f;
        return 1;
    }
    return 0;
}

// Moves the cells of one list, sets the matrices of the items in them and returns how many moved;
// 0 means that the list has come to rest.
int CGamePanel::UpdateStripCells(int side, int list, float dt)
{
    SPanelStrip& strip = mStrips[side];
    // Lists other than 1 need the pass only during a scroll. CompactStrip moves the hidden cells
    // it needs into the row before they slide.
    if (list != 1 && strip.mBusy != 6 && strip.mBusy != 7)
        return 0;
    std::vector<SPanelCell>& cells = CellList(side, list);
    int moving = 0;
    for (size_t i = 0; i < cells.size(); ++i)
    {
        SPanelCell& cell = cells[i];
        moving += MoveCell(side, cell, int(i), dt);
        if (cell.mState == EPanelCellState::Free || !IsItemIndex(side, cell.mItem))
            continue;
        if (side == 0)
        {
            // Runs before the matrix is set, so the new piece offsets are used in the same frame.
            UpdatePieceSpread(mFindItems[size_t(cell.mItem)], dt);
            const bool arriving = cell.mState == EPanelCellState::FlyIn ||
                                  cell.mState == EPanelCellState::Pause ||
                                  cell.mState == EPanelCellState::Drop;
            if (arriving)
                cell.mWorld = cell.mMatrix;
            else
            {
                cell.mMatrix.m[3][1] = StripDepth(0) + 4.0f;
                cell.mWorld = cell.mMatrix * strip.mMatrix;
            }
            SetFindItemMatrix(cell.mWorld, cell.mItem);
        }
        else
        {
            // Push cells follow the strip from the start, and their depth is set here after
            // MoveCell, replacing the one MoveCell writes during a flight.
            cell.mMatrix.m[3][1] = StripDepth(1) + 4.0f;
            cell.mWorld = cell.mMatrix * strip.mMatrix;
            SetPushItemMatrix(cell.mWorld, cell.mItem);
            UpdateGlow(mPushItems[size_t(cell.mItem)], dt);
        }
    }
    const float offset = strip.mMatrix.m[3][2];
    const auto ride = [offset](dvkgame::CGUIBaseObject* button, float base)
    {
        if (button)
            button->SetPositionZ3D(offset + base);
    };
    // The buttons ride with the strip: their resting place is the form's, moved by the slide offset.
    ride(strip.mSwitchButton, 0.0f);
    ride(strip.mLeftButton, 0.0f);
    ride(strip.mRightButton, 0.0f);
    return moving;
}

// Lets the pieces of a hovered find item drift apart and come back. mPulse is 0 at rest, 1
// spreading or spread, 2 returning. A piece goes through 0 rest, 1 spreading, 2 spread and
// waiting, 3 returning; at -1 it is left out, so a piece delivered in the middle of a pulse does
// not hold it up.
void CGamePanel::UpdatePieceSpread(SPanelFindItem& item, float dt)
{
    if (item.mPieces.empty())
        return;
    const auto spreadOffset = [](SPanelPiece& piece, float factor) {
        piece.mOffset = {piece.mBase.x * factor, piece.mBase.y, piece.mBase.z * factor};
    };
    if (item.mPulse == 0)
    {
        const auto resting = std::count_if(item.mPieces.begin(), item.mPieces.end(),
                                           [](const SPanelPiece& piece) { return piece.mState == 0; });
        // A single piece has nothing to part from, so at least two must be at rest before the
        // pulse starts.
        if (resting >= 2 && item.mHover != 0.0f)
        {
            item.mPulse = 1;
            for (SPanelPiece& piece : item.mPieces)
                if (piece.mState != -1)
                {
                    piece.mState = 1;
                    piece.mOffset = piece.mBase;
                    // Pieces near the centre start later. A distance of 0 gives -0.3, 10 gives
                    // -0.15 and 20 or more gives 0; at 4 per second, -0.3 is a delay of 0.075 s.
                    piece.mPhase = (std::min(1.0f, piece.mDistance / 20.0f) - 1.0f) * 0.3f;
                }
        }
    }
    else if (item.mPulse == 1)
    {
        bool spreading = false;
        for (SPanelPiece& piece : item.mPieces)
        {
            if (piece.mState != 1)
                continue;
            piece.mPhase += 4.0f * dt;
            if (piece.mPhase <= 0.0f)
                spreading = true;
            else if (piece.mPhase < 1.0f)
                spreadOffset(piece, 1.0f + 0.3f * piece.mPhase), spreading = true;
            else
            {
                // The phase now becomes the waiting time before the return, less the time by which
                // the spread was overrun. A distance of 10 gives 0.5 + 0.4 = 0.9 s, so inner
                // pieces return before outer ones. The countdown only runs in pulse 2, which keeps
                // the pieces apart while the hover lasts.
                piece.mPhase = std::min(1.0f, piece.mDistance / 20.0f) + 0.4f - (piece.mPhase - 1.0f);
                spreadOffset(piece, 1.3f);
                piece.mState = 2;
            }
        }
        // The return waits for both: each open piece fully spread and the hover gone.
        if (!spreading && item.mHover == 0.0f)
            item.mPulse = 2;
    }
    else if (item.mPulse == 2)
    {
        bool busy = false;
        for (SPanelPiece& piece : item.mPieces)
        {
            if (piece.mState == 2)
            {
                piece.mPhase -= dt;
                // The countdown overran zero by some amount, and its negation is used as the first
                // part of the return phase.
                if (piece.mPhase <= 0.0f)
                    piece.mState = 3, piece.mPhase = -piece.mPhase;
                busy = true;
            }
            else if (piece.mState == 3)
            {
                piece.mPhase += 4.0f * dt;
                if (piece.mPhase >= 1.0f)
                    piece.mOffset = piece.mBase, piece.mState = 0;
                else
                    spreadOffset(piece, 1.3f - 0.3f * piece.mPhase), busy = true;
            }
        }
        if (!busy)
            item.mPulse = 0;
    }
}

// Raises and lowers a push item's glow. mGlowState is 0 off, 1 rising, 2 full and -1 fading. The
// request holds for one call, as it is cleared at the end, so whoever wants the glow to last must
// set it again each frame; the landing timer does this for its own time.
void CGamePanel::UpdateGlow(SPanelItem& item, float dt)
{
    if (item.mLandGlowTime > 0.0f)
    {
        item.mLandGlowTime = std::max(item.mLandGlowTime - 3.0f * dt, 0.0f);
        item.mGlowRequest = 1;
    }
    switch (item.mGlowState)
    {
    case 0:
        if (item.mGlowRequest)
            item.mGlowState = 1, item.mGlowPhase = 0.0f, item.mGlow = 0.0f;
        break;
    case 1:
        if (!item.mGlowRequest)
            item.mGlowState = -1;
        else if ((item.mGlowPhase += 4.0f * dt) >= kHalfPi)
            item.mGlowState = 2, item.mGlow = 1.0f;
        else
            item.mGlow = std::sin(item.mGlowPhase);
        break;
    case 2:
        if (!item.mGlowRequest)
            item.mGlowState = -1, item.mGlowPhase = kHalfPi;
        break;
    case -1:
        if (item.mGlowRequest)
            item.mGlowState = 1;
        else if ((item.mGlowPhase -= 1.2f * dt) <= 0.0f)
            item.mGlowState = 0, item.mGlow = 0.0f;
        else
            item.mGlow = std::sin(item.mGlowPhase);
        break;
    default:
        break;
    }
    item.mGlowRequest = 0;
}

// Puts the item's own offset in front of the cell matrix. An index without an item is ignored, so
// callers may pass that of an empty cell.
void CGamePanel::SetPushItemMatrix(const dvkmath::Mat4f& matrix, int i)
{
    if (!IsItemIndex(1, i))
        return;
    SPanelItem& item = mPushItems[size_t(i)];
    item.mMatrix = PanelTranslation(item.mOffset) * matrix;
}

// As for push items, but the pieces follow too: each one is built on the item's new matrix with
// its own offset, so the item matrix must be set first.
void CGamePanel::SetFindItemMatrix(const dvkmath::Mat4f& matrix, int i)
{
    if (!IsItemIndex(0, i))
        return;
    SPanelFindItem& item = mFindItems[size_t(i)];
    item.mMatrix = PanelTranslation(item.mOffset) * matrix;
    for (SPanelPiece& piece : item.mPieces)
        piece.mMatrix = PanelTranslation(piece.mOffset) * item.mMatrix;
    // Comes last, when the item and its pieces have their new matrices, because piece flights on
    // their way to this item depend on where it now stands.
    ReaimPieceFlight(i);
}
