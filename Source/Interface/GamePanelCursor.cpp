// The item held on the cursor (taking, following, drawing and giving it back), the cursor modes scenes
// ask for, and the panel's hover and click handling: switch buttons, tooltips, taking an item and the
// item-on-item events sent to the episode's logic.
#include "Common/StoryServices.h"
#include "EngineGlobals.h"
#include "Interface/GamePanel.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/MouseCursor.h>
#include <plat/wstr.h>

#include <array>

namespace
{

constexpr int kClicked = 0x10;
constexpr int kOver = 0x1;

const std::array<const wchar_t*, 7> kCursorImages = {
    nullptr, L"cur_shesternya", L"cur_vzat", L"cur_click", L"cur_glaz", L"cur_lupa", L"cur_portal"};

} // namespace

void CGamePanel::SetCursorMode(const std::wstring& name)
{
    static const wchar_t* const names[] = {L"shesterni", L"push", L"click", L"glaz", L"lupa", L"portal"};
    for (int i = 0; i < 6; ++i)
        if (plat::IEqualsAscii(name, names[i]))
            return SetCursorModeId(i + 1);
    SetCursorModeId(0);
}

void CGamePanel::ApplyCursor(float, dvkgame::CMouseCursor* cursor)
{
    if (!cursor)
        return;
    const int mode = static_cast<int>(mCursorMode);
    if (mode == 1)
    {
        cursor->SetCursor(kCursorImages[1], 0);
        gCursorImageMode = ECursorMode::Gear;
    }
    else if (mode >= 2 && mode <= 6)
    {
        cursor->SetCursor(kCursorImages[size_t(mode)], gCursorImageMode != mCursorMode ? 1 : 0);
        gCursorImageMode = mCursorMode;
    }
    else
        gCursorImageMode = ECursorMode::None;
}

void CGamePanel::UpdateCursorItemVisible(dvkgame::CMouseCursor* cursor)
{
    mCursorInWindow = !cursor || cursor->IsWindow() != 0 ? 1 : 0;
}

void CGamePanel::UpdateCursorItem(float, dvkgame::CMouseCursor* cursor)
{
    if (!cursor)
        return;
    const dvkmath::Vec3f w = CursorWorld(cursor);
    if (mHeldName.empty())
        return;
    mHeldMatrix.m[3][0] = w.x + 50.0f;
    mHeldMatrix.m[3][1] = 249.0f;
    mHeldMatrix.m[3][2] = w.z - 60.0f;
    const dvkcore::CInputSystem* input = GetSystems().input;
    if (mCursorInWindow && input && input->IsButton(1, 1))
        ReleaseCursorItem(int(ECursorRelease::FlyBack));
}

void CGamePanel::RenderCursorItem()
{
    if (mHeldName.empty() || !mCursorInWindow)
        return;
    const dvkmath::Vec3f h = PanelTranslationOf(mHeldMatrix);
    if (mEpisod && Story().OnItemDrag(mHeldName, {h.x - 50.0f, 249.0f, h.z + 60.0f}) != 0)
        return;
    DrawMesh(mHeldMesh, mHeldMatrix);
}

std::wstring CGamePanel::GetCursorItemName()
{
    return mCursorInWindow ? mHeldName : std::wstring();
}

bool CGamePanel::IsCursorEmpty()
{
    return !mCursorInWindow || mHeldName.empty();
}

bool CGamePanel::IsCursorItem(const std::wstring& item)
{
    return mCursorInWindow && mHeldName == item;
}

bool CGamePanel::HasActiveCursorItem()
{
    if (!mCursorInWindow || mHeldName.empty())
        return false;
    for (const SPanelItem& item : mPushItems)
        if (item.mName == mHeldName)
            return item.mReplace == 0;
    return false;
}

void CGamePanel::TakeItemOnCursor(const std::wstring& item)
{
    ReleaseCursorItem(int(ECursorRelease::FlyBack));
    mHeldName = item;
    mHeldMesh.Release();
    if (!Story().IsPresent())
        return;
    const auto& pushes = Story().GetPushPredmets();
    const auto info = pushes.find(item);
    if (info == pushes.end())
        return;
    mHeldMesh = info->second.model.Clone(2);
    mHeldMesh.SetAlphaAll(1.0f);
    mHeldMesh.SetAllSmooth(1);
}

void CGamePanel::NotifyItemDragEnd()
{
    if (mEpisod)
        Story().OnItemDragEnd(mHeldName);
}

void CGamePanel::ReleaseCursorItem(int mode)
{
    if (!mHeldName.empty())
    {
        NotifyItemDragEnd();
        int found = -1;
        for (size_t i = 0; i < mPushItems.size(); ++i)
            if (mPushItems[i].mName == mHeldName)
            {
                found = int(i);
                break;
            }
        if (mode == int(ECursorRelease::Puff))
            StartHeldItemPuff();
        else if (found >= 0 && mode == int(ECursorRelease::Restore))
            mPushItems[size_t(found)].mInCell = 1;
        else if (found >= 0 && mode == int(ECursorRelease::FlyBack))
            StartReturnFlight(found);
    }
    mHeldName.clear();
}

bool CGamePanel::TryPairEvents(const std::wstring& clicked, int phase)
{
    const std::wstring held = mHeldName;
    const std::wstring events[] = {L"gpanel_mc_" + clicked + L"_" + held,
                                   L"gpanel_mc2_" + clicked + L"_" + held,
                                   L"gpanel_mc2_" + held + L"_" + clicked};
    for (const std::wstring& event : events)
    {
        if (phase == int(ELogicPhase::Run) && mHeldName.empty())
            return false;
        if (Story().HasLogic(event) && Story().RunLogic(event, static_cast<ELogicPhase>(phase)) != 0)
            return true;
    }
    return false;
}

void CGamePanel::HandleMouse(float dt, dvkgame::CMouseCursor* cursor)
{
    for (SPanelCell& cell : mStrips[0].mCells)
        if (cell.mState == EPanelCellState::Rest && IsItemIndex(0, cell.mItem) &&
            mFindItems[size_t(cell.mItem)].mState == GP_S_PR_IDLE)
            mFindItems[size_t(cell.mItem)].mHover = 0.0f;
    if (!cursor || !IsCursorOverPanel(cursor))
        return;
    mCursorMode = ECursorMode::None;
    gCursorImageMode = ECursorMode::None;
    const dvkmath::Vec3f w = CursorWorld(cursor);

    bool handled = false;
    const auto switchButton = [&](int shown, const wchar_t* event)
    {
        dvkgame::CGUIBaseObject* button = mStrips[shown].mSwitchButton;
        button->SetVisible(1);
        button->Update(dt, cursor);
        if (button->GetEvent() & kClicked)
        {
            if (!mEpisod || Story().RunLogic(event, ELogicPhase::Run) != 0)
            {
                if (RequestSide(1 - shown))
                    mSide = 1 - shown;
                button->ClearState();
            }
            handled = true;
        }
        else
            handled = (button->GetEvent() & kOver) != 0;
        button->SetVisible(0);
    };
    const EStripView findView = mStrips[0].mView, pushView = mStrips[1].mView;
    if (findView == EStripView::Shown && pushView == EStripView::Hidden && mStrips[0].mSwitchButton)
        switchButton(0, L"a_gp_click_find");
    else if (pushView == EStripView::Shown && findView == EStripView::Hidden && mStrips[1].mSwitchButton)
        switchButton(1, L"a_gp_click_use");
    if (handled)
        return;

    const auto inBox = [&](int slot)
    {
        const dvkmath::Vec3f p = CellPoint(slot);
        return p.x - 50.0f <= w.x && w.x <= p.x + 50.0f && p.z - 52.0f <= w.z && w.z <= p.z + 52.0f;
    };
    const auto hint = [&](int slot, const std::wstring& text)
    {
        if (text.empty() || !gMouseCursor)
            return;
        const dvkmath::Vec3f p = CellPoint(slot);
        gMouseCursor->SetHint({p.x, p.y, p.z + 50.0f}, L"hint_def", text.c_str(), 1, 8);
    };
    if (findView == EStripView::Shown)
    {
        for (size_t s = 0; s < mStrips[0].mCells.size(); ++s)
        {
            const SPanelCell& cell = mStrips[0].mCells[s];
            if (cell.mState != EPanelCellState::Rest || !IsItemIndex(0, cell.mItem) || !inBox(int(s)))
                continue;
            SPanelFindItem& item = mFindItems[size_t(cell.mItem)];
            if (item.mState != GP_S_PR_IDLE)
                continue;
            hint(int(s), item.mText);
            if (!item.mPieces.empty())
                item.mHover = 1.0f;
        }
        return;
    }
    if (pushView != EStripView::Shown)
        return;
    const dvkcore::CInputSystem* input = GetSystems().input;
    const bool pressed = input && input->IsButton(0, 1);
    for (size_t s = 0; s < mStrips[1].mCells.size(); ++s)
    {
        const SPanelCell& cell = mStrips[1].mCells[s];
        if (cell.mState != EPanelCellState::Rest || !IsItemIndex(1, cell.mItem) || !inBox(int(s)))
            continue;
        SPanelItem& p = mPushItems[size_t(cell.mItem)];
        if (p.mState != GP_S_PR_IDLE)
            continue;
        const std::wstring name = p.mName;
        if (p.mInCell)
        {
            hint(int(s), p.mText);
            p.mGlowRequest = 1;
        }
        if (pressed)
        {
            if (mHeldName.empty())
            {
                if (p.mInCell &&
                    (!mEpisod || (Story().RunLogic(L"gpanel_mc_" + name, ELogicPhase::Run) != 0 &&
                                  Story().RunLogic(L"gpanel_in_cursor_" + name, ELogicPhase::Run) != 0)))
                {
                    mHeldName = name;
                    mHeldMesh = p.mMesh.Clone(2);
                    p.mInCell = 0;
                    PlaySound(L"I_Vzyatie_sleva", 1.0f, 0.0f, 1);
                }
            }
            else
            {
                if (mEpisod && p.mInCell)
                {
                    Story().RunLogic(L"gpanel_mc_" + name, ELogicPhase::Run);
                    if (TryPairEvents(name, int(ELogicPhase::Run)))
                        ReleaseCursorItem(int(ECursorRelease::Restore));
                }
                // A click on the held item's own, empty cell gives it back.
                if (!mHeldName.empty() && mHeldName == name)
                    ReleaseCursorItem(int(ECursorRelease::FlyBack));
            }
        }
        else if (!mHeldName.empty() && mEpisod && p.mInCell && TryPairEvents(name, int(ELogicPhase::Test)))
            SetCursorModeId(int(ECursorMode::Gear));
    }
}
