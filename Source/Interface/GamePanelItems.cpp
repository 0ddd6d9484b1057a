// Putting items on the panel's strips and taking them off, by name, at the call of the story logic and
// the scene, and the Add and Remove commands that carry the changes out on a strip.
#include "Common/StoryServices.h"
#include "Interface/GamePanel.h"
#include "Interface/PredmetMenu.h"
#include "Profiles/UserInfo.h"
#include "Utilities.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/BaseParamInitEmiter.h>
#include <dvkgame/ParticleSystem.h>
#include <dvkgame/StaticObject3D.h>

#include <algorithm>
#include <string>

namespace
{

// Changes which items stand on the panel's two strips: side 0 holds find items with their pieces,
// side 1 holds push items. The adding and deleting calls mostly leave the strip cells alone: they
// fill an item slot, set its GP_S_PR state and queue commands, and RunAddCommand and
// RunRemoveCommand later work on the cells. An item waits in mPending as INIT, becomes IDLE once
// it has a cell, and leaves through DELETE and DELETING. A piece that comes with a visual object
// is counted off when its flight lands, in OnKusokLanded. The queue helpers at the end skip index
// 0, where the running command stays until it is finished.
constexpr float kBaseDepth = 150.0f;
// The z where an arriving find item pauses before it drops back to its slot; RunAddCommand uses it
// as the end point of FlyIn.
constexpr float kStagingBaseZ = -195.0f;
// The z a removed item slides to from its slot; MoveCell marks the cell Gone when it gets there.
constexpr float kLeaveZ = -440.0f;
// Upper limit for the larger x or z extent of a flying piece; a bigger mesh is scaled down to it
// by the end of its flight.
constexpr float kMaxPieceSize = 70.0f;

// Works on a clone, so setting full alpha and smoothing here is meant for the panel's copy and not
// for the story's model.
dvkcore::CMesh PanelClone(const dvkcore::CMesh& model)
{
    dvkcore::CMesh mesh = model.Clone(2);
    mesh.SetAlphaAll(1.0f);
    mesh.SetAllSmooth(1);
    return mesh;
}

// Returns the first match or -1. It compares names alone and ignores item state, so callers that
// care whether the item is arriving, resting or leaving have to test that themselves.
template <class Item> int FindByName(const std::vector<Item>& items, const std::wstring& name)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].mName == name)
            return int(i);
    return -1;
}

} // namespace

// ---------------------------------------------------------------- find strip

const SPanelCell& CGamePanel::PlaceAtOnce(int side, int item, int& place, int& cellIndex, bool spreadRight)
{
    // Puts an item straight into a resting cell, with no command and no flight. The visible row is
    // filled up to gPanelCellCount cells and later items go to the end of the hidden right list.
    // The place and index are handed back through the two reference parameters, because the
    // caller's item is not yet in the item array.
    SPanelStrip& strip = mStrips[side];
    const int n = gPanelCellCount;
    SPanelCell cell;
    cell.mItem = item;
    cell.mState = EPanelCellState::Rest;
    dvkmath::Vec3f at;
    const bool visible = int(strip.mCells.size()) < n;
    std::vector<SPanelCell>& list = visible ? strip.mCells : strip.mRightCells;
    place = visible ? EStripPlace::Visible : EStripPlace::Right;
    cellIndex = int(list.size());
    // With a row of 6, the first hidden cell has index 0 and stands at CellPoint(6) either way.
    // The second stands at CellPoint(7) with spreadRight and at CellPoint(6) without it.
    at = CellPoint(visible ? cellIndex : spreadRight ? n + cellIndex : n);
    cell.mFrom = cell.mTo = at;
    cell.mMatrix = PanelTranslation({at.x, StripDepth(side) + 4.0f, at.z});
    cell.mWorld = cell.mMatrix;
    list.push_back(cell);
    // The reference points into the cell vector, so it must be used before anything is added to or
    // taken from that list.
    return list.back();
}

// Builds a find item from the story's description and the saved task. It does nothing when the
// name already has an entry or the story is not present. The checks that can fail come before the
// slot is taken and before mOpen is cleared, so a rejected item leaves both as they were.
void CGamePanel::AddFindObject(const std::wstring& name, int flag)
{
    if (FindByName(mFindItems, name) >= 0 || !Story().IsPresent())
        return;
    const auto& finds = Story().GetFindPredmets();
    const auto info = finds.find(name);
    if (info == finds.end())
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                        L"AddFindObject. No find predmet for logic %s", name.c_str());
        return;
    }
    STaskState* task = nullptr;
    if (!gEpisodState.FindComplex(L"find", name.c_str(), task) || !task)
        return;
    SPanelFindItem item;
    item.mName = name;
    item.mMesh = PanelClone(info->second.model);
    item.mMatrix = dvkmath::Mat4f::Identity();
    item.mText = info->second.TextPanel;
    // The find entry's own panel text wins; the text of a push entry with the same name is used
    // when it is empty, and if there is none the text stays empty.
    if (item.mText.empty())
    {
        const auto& pushes = Story().GetPushPredmets();
        const auto push = pushes.find(name);
        if (push != pushes.end())
            item.mText = push->second.TextPanel;
    }
    // The task lists the pieces still to be found, so the length of that list is the count left.
    item.mCount = int(task->mPieces.size());
    // A nonzero count makes this a counted item, which shows a number and gets no piece meshes.
    // Otherwise the item is drawn from its separate pieces, and at least one of them must still be
    // open.
    if (info->second.count != 0)
    {
        item.mShowCount = 1;
        item.mCountText = std::to_wstring(item.mCount);
    }
    else
    {
        if (item.mCount < 1)
        {
            dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                            L"AddFindObject. invalid count kusok name = %s", name.c_str());
            return;
        }
        for (const dvkcore::CMesh& model : info->second.pieces)
        {
            SPanelPiece piece;
            // The piece keeps its rest offset from the model's own transform. mOffset starts equal
            // to it and is what UpdatePieceSpread later stretches, while mDistance sets how early
            // each piece moves in that spread.
            piece.mBase = PanelTranslationOf(model.GetTransform());
            piece.mOffset = piece.mBase;
            piece.mDistance = Vec3Length(piece.mBase);
            piece.mMatrix = PanelTranslation(piece.mBase);
            piece.mMesh = PanelClone(model);
            // State -1 marks a piece as not open. Pieces start this way, and the loop below
            // switches on the ones the task lists.
            piece.mState = -1;
            item.mPieces.push_back(std::move(piece));
        }
        // Task numbers start at 1, the piece array at 0. With four models and a task list of 1 and
        // 3, pieces 0 and 2 get state 0, pieces 1 and 3 stay at -1, and mCount is 2.
        for (int number : task->mPieces)
        {
            if (number >= 1 && number <= int(item.mPieces.size()))
                item.mPieces[size_t(number - 1)].mState = 0;
            else
                dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                                L"AddFindObject. invalid number kusok = %i name = %s", number, name.c_str());
        }
    }
    const int index = NewFindSlot();
    SPanelStrip& strip = mStrips[0];
    // Only a nonzero flag together with a task whose mOpen is already 0 skips the flight. A task
    // still marked open takes the other branch, so its item arrives through the queue.
    if (flag != 0 && task->mOpen == 0)
    {
        // A task shown again: its item is put in place without a flight.
        const SPanelCell& cell = PlaceAtOnce(0, index, item.mPlace, item.mCell, true);
        item.mState = GP_S_PR_IDLE;
        // The item has to be in the array before its matrix is set, because SetFindItemMatrix
        // writes to the array entry. PlaceAtOnce has filled in mPlace and mCell by then.
        mFindItems[size_t(index)] = std::move(item);
        SetFindItemMatrix(cell.mMatrix, index);
    }
    else
    {
        item.mState = GP_S_PR_INIT;
        mFindItems[size_t(index)] = std::move(item);
        // Both entries are needed: RunAddCommand takes its items from mPending, and the Add
        // command is what makes the strip run it.
        strip.mPending.push_back(index);
        QueueCommand(0, EPanelCommand::Add, index, -1);
    }
    // Cleared on both paths, so the next call for this task with a nonzero flag puts the item in
    // place at once.
    task->mOpen = 0;
}

// Tells whether a piece may be given to the named item now, without changing anything. It is
// stricter than DelKusokComplexObject: that one refuses a visible cell during FlyIn, while this
// also refuses it during Pause and Drop, so the answer is no until the item has landed.
bool CGamePanel::CanDelKusokComplexObject(const std::wstring& name, int /*piece*/)
{
    const int i = FindByName(mFindItems, name);
    if (i < 0)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                        L"DelKusokComplexObject. No find object %s for game panel", name.c_str());
        return false;
    }
    const SPanelFindItem& item = mFindItems[size_t(i)];
    if (item.mState == GP_S_PR_INIT || item.mState == GP_S_PR_FREE)
        return false;
    // The cell state is looked up only for an item in the visible row. For other places mCell is
    // an index into a different list and would pick the wrong cell here.
    if (item.mPlace == EStripPlace::Visible && item.mCell >= 0 && item.mCell < int(mStrips[0].mCells.size()))
    {
        const int state = mStrips[0].mCells[size_t(item.mCell)].mState;
        if (state == EPanelCellState::FlyIn || state == EPanelCellState::Pause ||
            state == EPanelCellState::Drop)
            return false;
    }
    return true;
}

// Gives one found piece to a find item and returns false when the item or piece can not take it.
// With a static 3D object as visual, a copy of its mesh flies to the strip and the count drops on
// landing. Without one the count drops here and the item may be sent off at once.
bool CGamePanel::DelKusokComplexObject(const std::wstring& name, int number,
                                       dvkgame::CBaseGeometryObject* visual)
{
    const int i = FindByName(mFindItems, name);
    if (i < 0)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                        L"DelKusokComplexObject. No find object %s for game panel", name.c_str());
        return false;
    }
    SPanelFindItem& item = mFindItems[size_t(i)];
    if (item.mState == GP_S_PR_INIT || item.mState == GP_S_PR_FREE)
        return false;
    if (item.mPlace == EStripPlace::Visible && item.mCell >= 0 &&
        item.mCell < int(mStrips[0].mCells.size()) &&
        mStrips[0].mCells[size_t(item.mCell)].mState == EPanelCellState::FlyIn)
        return false;
    // Stays -1 for a counted item, which has no separate pieces. In that case the number argument
    // is not checked.
    int piece = -1;
    if (!item.mPieces.empty())
    {
        if (number - 1 < 0 || number - 1 >= int(item.mPieces.size()))
        {
            dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                            L"DelKusokComplexObject. Invalin num_kus %i object %s", number, name.c_str());
            return false;
        }
        // This piece is not open, either because the task never listed it or because it has
        // already landed, so it can not be counted twice.
        if (item.mPieces[size_t(number - 1)].mState == -1)
            return false;
        piece = number - 1;
    }
    auto* object = dynamic_cast<dvkgame::CStaticObject3D*>(visual);
    if (object)
    {
        SPieceFlight flight;
        flight.mMesh = object->GetMesh().Clone(2);
        flight.mMesh.SetAllSmooth(0);
        flight.mName = name;
        flight.mItem = i;
        flight.mPiece = piece;
        // The flight starts from the object's present matrix with just the depth replaced. The
        // strip's cells use StripDepth + 4, so the piece keeps a depth of its own, one unit away
        // from them.
        flight.mBase = object->GetTempMatrix3D();
        flight.mBase.m[3][1] = StripDepth(0) + 5.0f;
        flight.mWorld = flight.mBase;
        BuildPiecePath(flight);
        flight.mScaleTime = flight.mDuration;
        const dvkmath::AABBox3f& box = flight.mMesh.GetBox();
        const float size = std::max(box.max.x - box.min.x, box.max.z - box.min.z);
        // Only shrinks. A piece 140 across ends at 70 / 140 = 0.5, while one 50 across keeps scale
        // 1. The y extent is left out because y is the depth axis of the panel.
        flight.mEndScale = size > kMaxPieceSize ? kMaxPieceSize / size : 1.0f;
        // The trail is optional: without a particle system the piece flies all the same. A
        // negative index from AddEmiter means there is no emitter, so its state must not be
        // touched.
        if (dvkgame::CParticleSystem* trail = mStrips[0].mParticles)
        {
            dvkgame::CBaseParamInitEmiter record;
            record.mEmiterName = L"pm_fv_part2";
            record.mNames[dvkgame::CBaseParamInitEmiter::kNameTexture] = L"E_part_08.tga";
            record.mNames[dvkgame::CBaseParamInitEmiter::kNameRender] = L"MT_PARTICLE_OVERLAY_GAME_Z";
            record.mRectMinX = record.mRectMinZ = -64.0f;
            record.mRectMaxX = record.mRectMaxZ = 64.0f;
            record.mEmitCount = 100;
            record.mPosition = object->GetPosition3D();
            record.mPosition.y = StripDepth(0) + 4.0f;
            record.mLoop = 1;
            record.mMode = 1;
            flight.mEmitter = trail->AddEmiter(record, 0.0f);
            if (flight.mEmitter >= 0)
                trail->SetEmiterState(flight.mEmitter, 0, 0);
        }
        // The flight is moved away here, so the lines after it use the local index i. mCount is
        // still the old value, because OnKusokLanded lowers it.
        mPieceFlights.push_back(std::move(flight));
        // ShowItem scrolls the strip until the item is in the visible row, and RequestSide asks
        // for the find strip, since the flight needs its target there.
        QueueCommand(0, EPanelCommand::ShowItem, i, -1);
        RequestSide(0);
        return true;
    }
    item.mCount -= 1;
    if (item.mShowCount)
        item.mCountText = std::to_wstring(item.mCount);
    // ShowItem goes in ahead of Remove because RunRemoveCommand can only start the leaving of an
    // item that is in the visible row.
    QueueCommand(0, EPanelCommand::ShowItem, i, -1);
    if (item.mCount < 1)
    {
        item.mState = GP_S_PR_DELETE;
        QueueCommand(0, EPanelCommand::Remove, i, -1);
    }
    return true;
}

// Finishes a delivery begun in DelKusokComplexObject: the count goes down, the piece is switched
// off and, at zero, the item is sent away. The landing sound comes first and plays even if the
// item index is no longer valid.
void CGamePanel::OnKusokLanded(SPieceFlight& flight)
{
    PlaySound(L"I_Popadanie_vniz", 1.0f, 0.0f, 1);
    if (!IsItemIndex(0, flight.mItem))
        return;
    const int i = flight.mItem;
    SPanelFindItem& item = mFindItems[size_t(i)];
    item.mCount -= 1;
    if (!item.mPieces.empty() && flight.mPiece >= 0 && flight.mPiece < int(item.mPieces.size()))
        item.mPieces[size_t(flight.mPiece)].mState = -1;
    if (item.mShowCount)
        item.mCountText = std::to_wstring(item.mCount);
    // An item still in INIT has no strip cell yet, so no removal is queued for it here.
    if (item.mCount > 0 || item.mState == GP_S_PR_INIT)
        return;
    PlaySound(L"I_Sbor", 1.0f, 0.0f, 1);
    // The completed item leaves before the work that would bring new items in.
    SPanelStrip& strip = mStrips[0];
    int q = -1;
    // With a command running, index 0 belongs to it and the search starts at 1. With an idle strip
    // the front has not started, so new work may go ahead of it too.
    for (size_t k = strip.mBusy != 0 ? 1 : 0; k < strip.mCommands.size(); ++k)
        if (strip.mCommands[k].type == EPanelCommand::Add ||
            strip.mCommands[k].type == EPanelCommand::MakeRoom)
        {
            q = int(k);
            break;
        }
    // No new item is on its way in, so the removal can simply go to the end of the queue.
    if (q < 0)
    {
        QueueCommand(0, EPanelCommand::ShowItem, i, -1);
        item.mState = GP_S_PR_DELETE;
        QueueCommand(0, EPanelCommand::Remove, i, -1);
        return;
    }
    const bool freeCell =
        std::any_of(strip.mCells.begin(), strip.mCells.end(),
                    [](const SPanelCell& cell) { return cell.mState == EPanelCellState::Free; });
    // An Add that will find a free cell needs no room and keeps its turn; otherwise the removal
    // goes first, as it opens the cell. From a running Add followed by MakeRoom and Add, the queue
    // becomes Add, ShowItem, Remove, MakeRoom, Add.
    const int at = strip.mCommands[size_t(q)].type == EPanelCommand::Add && freeCell ? q + 1 : q;
    InsertCommand(at, 0, EPanelCommand::ShowItem, i, -1);
    item.mState = GP_S_PR_DELETE;
    // Position at + 1 keeps Remove right behind its ShowItem. If at was past the end,
    // InsertCommand appends both and the order is still right.
    InsertCommand(at + 1, 0, EPanelCommand::Remove, i, -1);
}

// ---------------------------------------------------------------- push strip

void CGamePanel::AddSimpleObject(const std::wstring& name, const std::wstring& origin, const dvkmath::Vec3f*,
                                 int flag)
{
    // The number 0 passed on is read by AddSimpleItem only for the origin "start".
    AddSimpleItem(name, origin, flag, 0);
}

// Creates a push item, and origin decides how it arrives: "start" places it at rest, "p_menu"
// slides it out of the item window, and other origins put it in a staging column under the panel.
// Apart from "start", the item stays INIT and keeps a staging cell until RunAddCommand gives it a
// strip cell.
void CGamePanel::AddSimpleItem(const std::wstring& name, const std::wstring& origin, int flag, int number)
{
    if (FindByName(mPushItems, name) >= 0 || flag != 0 || !Story().IsPresent())
        return;
    const auto& pushes = Story().GetPushPredmets();
    const auto info = pushes.find(name);
    if (info == pushes.end())
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                        L"AddSimpleObject. No find predmet for logic %s", name.c_str());
        return;
    }
    SPanelItem item;
    item.mName = name;
    item.mMesh = PanelClone(info->second.model);
    item.mMatrix = dvkmath::Mat4f::Identity();
    item.mReplace = mEpisod && Story().IsReplacePredmet(name) ? 1 : 0;
    item.mText = info->second.TextPanel;
    const int index = NewPushSlot();
    SPanelStrip& strip = mStrips[1];
    const int n = gPanelCellCount;
    item.mCount = info->second.Count;
    if (origin == L"start")
    {
        item.mState = GP_S_PR_IDLE;
        // The count given by the caller is capped by the story's count. With 5 given and a story
        // count of 3 the item gets 3.
        item.mCount = std::min(number, info->second.Count);
        // Every hidden cell made here stands one pitch right of the last point.
        const SPanelCell& cell = PlaceAtOnce(1, index, item.mPlace, item.mCell, false);
        // The number is shown from 2 upward; a single item has an empty text.
        item.mCountText = item.mCount > 1 ? std::to_wstring(item.mCount) : std::wstring();
        mPushItems[size_t(index)] = std::move(item);
        SetPushItemMatrix(cell.mMatrix, index);
        return;
    }
    item.mState = GP_S_PR_INIT;
    item.mCountText = item.mCount > 1 ? std::to_wstring(item.mCount) : std::wstring();
    SPanelCell cell;
    cell.mItem = index;
    int k = 0;
    if (origin == L"p_menu" && mPredmetMenu)
    {
        // The column wanted is the one where the item should end up once those before it are
        // placed. In a row of 6, three cells and one pending item give column 4, and a full row
        // gives column 5.
        const int queued = int(strip.mCells.size() + strip.mPending.size());
        const int column = queued < n ? queued : n - 1;
        k = FindFreeStagingCell(std::max(column, 0));
        const dvkmath::Vec3f window = mPredmetMenu->GetItemPosition();
        cell.mState = EPanelCellState::StagingSlide;
        cell.mFrom = window;
        // Only x differs from the start point, so the item slides sideways at the window's height
        // until it is over its staging column.
        cell.mTo = {StagingColumnPoint(k).x, window.y, window.z};
        cell.mMatrix = PanelTranslation({window.x, kBaseDepth - 10.0f, window.z});
    }
    else
    {
        k = ReserveStagingCell();
        // A Reserved cell stays put until RunRemoveCommand sends off the find item of the same
        // name and turns the cell to StagingDrop. This keeps the push item back until its finished
        // counterpart leaves.
        cell.mState = origin == L"down_panel" ? EPanelCellState::Reserved : EPanelCellState::StagingWait;
        const dvkmath::Vec3f column = StagingColumnPoint(k);
        cell.mFrom = column;
        cell.mTo = {column.x, column.y, StagingRowZ(k)};
        cell.mMatrix = PanelTranslation({column.x, kBaseDepth - 10.0f, column.z});
    }
    cell.mWorld = cell.mMatrix;
    item.mPlace = EStripPlace::Staging;
    // While mPlace is Staging, mCell is an index into mStagingCells and not into a strip list. The
    // two fields must be changed together.
    item.mCell = k;
    mStagingCells[size_t(k)] = cell;
    // The item is moved into its slot before SetPushItemMatrix, which writes to the array entry.
    // The pending entry and the Add command come after that, when the item and its staging cell
    // are complete.
    mPushItems[size_t(index)] = std::move(item);
    SetPushItemMatrix(cell.mMatrix, index);
    strip.mPending.push_back(index);
    QueueCommand(1, EPanelCommand::Add, index, -1);
}

// Takes a push item off the panel and out of the user's stored items. The stored entry is removed
// first, so it goes even when the panel has no such item and an error is reported.
void CGamePanel::DelPushObject(const std::wstring& name)
{
    gCurrentUser.RemoveItem(name.c_str());
    int i = -1;
    // Only arriving and resting items match, so a second call does not catch one that is already
    // on its way out.
    for (size_t k = 0; k < mPushItems.size(); ++k)
        if (mPushItems[k].mName == name &&
            (mPushItems[k].mState == GP_S_PR_INIT || mPushItems[k].mState == GP_S_PR_IDLE))
        {
            i = int(k);
            break;
        }
    if (i < 0)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                        L"DelPushObject. No find object %s for game panel", name.c_str());
        return;
    }
    // An item held at the cursor is let go before its slot changes state.
    if (mHeldName == name)
        ReleaseCursorItem(int(ECursorRelease::Puff));
    SPanelItem& item = mPushItems[size_t(i)];
    if (item.mState == GP_S_PR_INIT)
    {
        // Still arriving: it never reached a strip cell, so it is taken off where it waits, without the
        // strip's Remove (which could not start and would be queued again for ever).
        if (item.mPlace == EStripPlace::Staging && item.mCell >= 0 && item.mCell < int(mStagingCells.size()))
            mStagingCells[size_t(item.mCell)].mState = EPanelCellState::Free;
        SPanelStrip& strip = mStrips[1];
        // RunAddCommand walks mPending without regard to which command started it, so a leftover
        // index would be found there in the wrong state and logged as an error.
        strip.mPending.erase(std::remove(strip.mPending.begin(), strip.mPending.end(), i),
                             strip.mPending.end());
        // Runs backwards so that erasing does not shift entries not yet looked at. The running
        // command at index 0 is kept, because FinishCommand erases the front and would otherwise
        // drop the one behind it.
        for (size_t k = strip.mCommands.size(); k-- > 0;)
        {
            const SPanelCommand& command = strip.mCommands[k];
            const bool running = k == 0 && strip.mBusy != 0;
            if (!running && command.item == i &&
                (command.type == EPanelCommand::Add || command.type == EPanelCommand::MakeRoom))
                strip.mCommands.erase(strip.mCommands.begin() + long(k));
        }
        item.mState = GP_S_PR_FREE;
        item.mPlace = EStripPlace::None;
        item.mCell = -1;
        item.mInCell = 0;
        item.mMesh.Release();
        return;
    }
    // The item keeps its cell for now: RunRemoveCommand starts the leaving and CompactStrip later
    // frees the slot and the mesh.
    item.mState = GP_S_PR_DELETE;
    item.mInCell = 0;
    QueueCommand(1, EPanelCommand::ShowItem, i, -1);
    QueueCommand(1, EPanelCommand::Remove, i, -1);
}

// Uses up one of a counted push item and stores the new count for the user. The count stops at 0
// and the item stays on the strip even then, since taking it off is the job of DelPushObject.
void CGamePanel::SubPushObject(const std::wstring& name)
{
    const int i = FindByName(mPushItems, name);
    if (i < 0)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                        L"SubPushObject. No find object %s for game panel", name.c_str());
        return;
    }
    SPanelItem& item = mPushItems[size_t(i)];
    item.mCount = std::max(item.mCount - 1, 0);
    gCurrentUser.UpdateItemCount(name.c_str(), item.mCount);
    item.mCountText = item.mCount > 1 ? std::to_wstring(item.mCount) : std::wstring();
}

// ---------------------------------------------------------------- Add and Remove

bool CGamePanel::RunAddCommand(int side)
{
    SPanelStrip& strip = mStrips[side];
    // A copy, because InsertCommand below changes the vector and a reference to its front could be
    // left dangling.
    const SPanelCommand first = strip.mCommands.front();
    if (first.item == -1)
    {
        LogError(__LINE__, L"Invalid add ind object");
        return false;
    }
    if (side == 0 && !AreStagingCellsParked())
    {
        // Tries again later. The new Add goes before the next queued Add, or to the end when the
        // search gives -1, and the current one is dropped by the false return.
        InsertCommand(FindQueuedCommand(0, EPanelCommand::Add, -2), 0, EPanelCommand::Add, first.item, -1);
        return false;
    }
    const int n = gPanelCellCount;
    float stagger = 0.0f;
    bool placed = false;
    bool full = false;
    while (!strip.mPending.empty())
    {
        const int k = strip.mPending.front();
        if (!IsItemIndex(side, k))
        {
            strip.mPending.erase(strip.mPending.begin());
            LogError(__LINE__, L"Invalid add ind object");
            continue;
        }
        // An entry in another state can not be placed, but it still reaches the clean-up at the
        // end of the loop, so it leaves mPending and the loop can not get stuck on it.
        if (ItemState(side, k) != GP_S_PR_INIT)
            LogError(__LINE__, L"Invalid add object State != GP_S_PR_INIT");
        else
        {
            int staging = -1;
            if (side == 1)
            {
                staging = FindStagingCell(k);
                // With no staging cell to start from, the pass stops here and another Add is
                // queued. The result is still true if earlier items were placed, so that their
                // flight is played.
                if (staging < 0)
                {
                    InsertCommand(FindQueuedCommand(1, EPanelCommand::Add, -2), 1, EPanelCommand::Add,
                                  first.item, -1);
                    return placed;
                }
            }
            int slot = -1;
            // The first freed cell is used before the row is made longer, which keeps the items'
            // cell indexes unchanged.
            for (size_t c = 0; c < strip.mCells.size(); ++c)
                if (strip.mCells[c].mState == EPanelCellState::Free)
                {
                    slot = int(c);
                    break;
                }
            if (slot < 0 && int(strip.mCells.size()) < n)
            {
                slot = int(strip.mCells.size());
                strip.mCells.emplace_back();
            }
            // The item stays at the front of mPending, so a later Add takes it up first.
            if (slot < 0)
            {
                full = true;
                break;
            }
            const dvkmath::Vec3f p = CellPoint(slot);
            SPanelCell cell;
            cell.mItem = k;
            // Staggers the arrivals. The phases are 0, -0.5, -1.0 and so on, and a cell waits
            // while its phase is below zero. At the flight rate of 3 per second each one starts
            // about 0.17 s after the one before.
            cell.mPhase = stagger;
            if (side == 0)
            {
                SPanelFindItem& item = mFindItems[size_t(k)];
                item.mCell = slot;
                item.mPlace = EStripPlace::Visible;
                item.mState = GP_S_PR_IDLE;
                if (item.mShowCount)
                    item.mCountText = std::to_wstring(item.mCount);
                cell.mState = EPanelCellState::FlyIn;
                // The slot is mFrom and the pause point is mTo. MoveCell swaps them after the
                // pause, so the drop then runs from the pause point back to the slot.
                cell.mFrom = p;
                cell.mTo = {p.x, p.y, kStagingBaseZ};
                cell.mMatrix = PanelTranslation({p.x, kBaseDepth - 10.0f, p.z});
                cell.mWorld = cell.mMatrix;
                // The matrix setters put mOffset in front of the cell matrix, so an old offset is
                // cleared first or the item would stand beside its cell.
                item.mOffset = {};
                strip.mCells[size_t(slot)] = cell;
                SetFindItemMatrix(cell.mMatrix, k);
            }
            else
            {
                SPanelItem& item = mPushItems[size_t(k)];
                // The staging cell is given up as the strip cell takes over; the numbers needed
                // from it are worked out from the index alone.
                mStagingCells[size_t(staging)].mState = EPanelCellState::Free;
                item.mCell = slot;
                item.mPlace = EStripPlace::Visible;
                item.mState = GP_S_PR_IDLE;
                const dvkmath::Vec3f c = StagingColumnPoint(staging);
                const float z = StagingRowZ(staging);
                // From another column the item first flies sideways along its row to the slot's x.
                // In the right column already, it goes straight to Pause with the slot as mFrom,
                // the layout that the swap after the pause expects.
                if (p.x != c.x)
                {
                    cell.mState = EPanelCellState::FlyInToSlot;
                    cell.mFrom = {c.x, c.y, z};
                    cell.mTo = {p.x, c.y, z};
                    cell.mMatrix = PanelTranslation({c.x, StripDepth(1) + 4.0f, z});
                }
                else
                {
                    cell.mState = EPanelCellState::Pause;
                    cell.mFrom = p;
                    cell.mTo = {p.x, p.y, z};
                    cell.mMatrix = PanelTranslation({p.x, StripDepth(1) + 4.0f, z});
                }
                cell.mWorld = cell.mMatrix;
                item.mOffset = {};
                strip.mCells[size_t(slot)] = cell;
                SetPushItemMatrix(cell.mMatrix, k);
            }
            stagger -= 0.5f;
            placed = true;
        }
        // This item has been dealt with, so other commands queued for it would have nothing to do.
        // The running command is not touched.
        RemoveQueuedCommands(side, EPanelCommand::MakeRoom, k);
        RemoveQueuedCommands(side, EPanelCommand::Add, k);
        strip.mPending.erase(strip.mPending.begin());
    }
    if (placed)
        return true;
    // Nothing fitted, so room is made and the Add is repeated right behind the current command,
    // which the false return removes. When some items were placed, those left in mPending wait for
    // the Add commands queued for them.
    if (full)
    {
        InsertCommand(1, side, EPanelCommand::MakeRoom, first.item, -1);
        InsertCommand(2, side, EPanelCommand::Add, first.item, -1);
    }
    return false;
}

// Starts the leaving of all visible items that are due, not just the one named in the command. It
// only marks and moves them: CompactStrip, which FinishCommand queues behind a Remove, erases the
// cells. True means at least one cell has started to leave.
bool CGamePanel::RunRemoveCommand(int side)
{
    SPanelStrip& strip = mStrips[side];
    const SPanelCommand first = strip.mCommands.front();
    float stagger = 0.0f;
    for (int i = 0; i < ItemCount(side); ++i)
    {
        const int state = ItemState(side, i);
        // Push items must be marked DELETE. A find item with nothing left to find also counts as
        // due, unless it is still arriving, already leaving or free.
        bool due = state == GP_S_PR_DELETE;
        if (side == 0 && !due)
            due = mFindItems[size_t(i)].mCount < 1 && state != GP_S_PR_INIT && state != GP_S_PR_FREE &&
                  state != GP_S_PR_DELETING;
        const int slot = ItemCell(side, i);
        if (!due || ItemPlace(side, i) != EStripPlace::Visible || slot < 0 ||
            slot >= int(strip.mCells.size()))
            continue;
        // DELETING keeps the item from being started twice and is the mark CompactStrip looks for
        // when it takes cells out.
        ItemState(side, i) = GP_S_PR_DELETING;
        SPanelCell& cell = strip.mCells[size_t(slot)];
        cell.mState = EPanelCellState::Leave;
        cell.mFrom = CellPoint(slot);
        cell.mTo = cell.mFrom;
        cell.mTo.z = kLeaveZ;
        cell.mMatrix = PanelTranslation({cell.mFrom.x, StripDepth(side) + 4.0f, cell.mFrom.z});
        cell.mPhase = stagger;
        // Each further cell starts 0.2 / 3, about 0.07 s, later. The value also serves as a flag
        // at the end: it is below zero as soon as one cell has been started.
        stagger -= 0.2f;
        if (side == 0)
        {
            SetFindItemMatrix(cell.mMatrix, i);
            // A push item of the same name waiting under the panel is released now.
            const std::wstring& name = mFindItems[size_t(i)].mName;
            const int push = FindByName(mPushItems, name);
            if (push >= 0)
            {
                SPanelItem& waiting = mPushItems[size_t(push)];
                if (waiting.mState == GP_S_PR_INIT && waiting.mPlace == EStripPlace::Staging &&
                    waiting.mCell >= 0 && waiting.mCell < int(mStagingCells.size()) &&
                    mStagingCells[size_t(waiting.mCell)].mState == EPanelCellState::Reserved)
                    mStagingCells[size_t(waiting.mCell)].mState = EPanelCellState::StagingDrop;
            }
        }
        else
            SetPushItemMatrix(cell.mMatrix, i);
        // The item is leaving now, so queued commands that would scroll to it or remove it again
        // are taken out.
        RemoveQueuedCommands(side, EPanelCommand::Remove, i);
        RemoveQueuedCommands(side, EPanelCommand::ShowItem, i);
    }
    // Not in the visible row: scrolled into view first, then removed again; an item whose cell index
    // is broken can not be scrolled in, so its Remove is dropped.
    const auto reachable = [&](int item)
    {
        const int place = ItemPlace(side, item), cell = ItemCell(side, item);
        return (place == EStripPlace::Left || place == EStripPlace::Right) && cell >= 0 &&
               cell < int(CellList(side, place).size());
    };
    if (IsItemIndex(side, first.item) && ItemState(side, first.item) != GP_S_PR_DELETING &&
        ItemState(side, first.item) != GP_S_PR_FREE && reachable(first.item))
    {
        // Both searches look behind the running command and take any item, because the aim is to
        // get ahead of whatever strip work comes first.
        const int r = FindQueuedCommand(side, EPanelCommand::Remove, -2);
        const int a = FindQueuedCommand(side, EPanelCommand::Add, -2);
        if (r == -1 && a == -1)
        {
            QueueCommand(side, EPanelCommand::ShowItem, first.item, -1);
            QueueCommand(side, EPanelCommand::Remove, first.item, -1);
        }
        else
        {
            int at = 0;
            // A MakeRoom belongs to the Add after it, and a ShowItem to the Remove after it. The
            // new pair goes in front of the whole group, so that no other scroll comes between the
            // two halves.
            if (a != -1 && (r == -1 || a < r))
                at = a > 0 && strip.mCommands[size_t(a - 1)].type == EPanelCommand::MakeRoom ? a - 1 : a;
            else
                at = r > 0 && strip.mCommands[size_t(r - 1)].type == EPanelCommand::ShowItem ? r - 1 : r;
            InsertCommand(at, side, EPanelCommand::ShowItem, first.item, -1);
            InsertCommand(at + 1, side, EPanelCommand::Remove, first.item, -1);
        }
    }
    return stagger < 0.0f;
}

// Gives the index of the first waiting command of this type, or -1. The search starts at 1, past
// the running command. An item of -2 matches any item; -1 can not mean that, as it is stored in
// commands that name no item.
int CGamePanel::FindQueuedCommand(int side, int type, int item) const
{
    const std::vector<SPanelCommand>& queue = mStrips[side].mCommands;
    for (size_t k = 1; k < queue.size(); ++k)
        if (queue[k].type == type && (item == -2 || queue[k].item == item))
            return int(k);
    return -1;
}

// Erases all waiting commands with this type and item and leaves index 0 alone, since
// FinishCommand still has to remove the running one. Unlike in FindQueuedCommand, -2 is no
// wildcard here.
void CGamePanel::RemoveQueuedCommands(int side, int type, int item)
{
    std::vector<SPanelCommand>& queue = mStrips[side].mCommands;
    for (size_t k = queue.size(); k-- > 1;)
        if (queue[k].type == type && queue[k].item == item)
            queue.erase(queue.begin() + long(k));
}
