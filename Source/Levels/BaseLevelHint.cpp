// The level's hint search: the open region first (closing it when it has nothing left), then the level's
// stages in a fixed order (find, regions to search, items to use, regions to use them in, region and mouse
// tasks with a text, mouse objects, regions with a mouse task), else a general tip; and the hint test of a
// region hot spot, which probes the logic for the region it would open.
#include "Interface/BookMenu.h"
#include "Levels/BaseLevel.h"
#include "Profiles/UserInfo.h"
#include "Regions/BaseRegion.h"

namespace
{
constexpr const wchar_t* kTipSection = L"k_gp_tips_predmets";
constexpr const wchar_t* kRegion = L"region";
} // namespace

bool CBaseLevel::AddHintTarget(const std::wstring& kind, const std::wstring& name, std::vector<int>& ids,
                               int id, const std::wstring& taskKind)
{
    if (kind != kRegion)
        return CBaseBack::AddHintTarget(kind, name, ids, id, taskKind);
    // A probe runs no action; a Run Region action whose conditions hold only records its region.
    mProbedRegionName.clear();
    RunLogicEvent(L"mc_region_" + name, ELogicPhase::Probe);
    if (mProbedRegionName.empty())
        RunLogicEvent(L"del_region_" + name, ELogicPhase::Probe);
    if (mProbedRegionName.empty())
        return false;
    const auto it = mRegions.find(mProbedRegionName);
    if (it == mRegions.end() || !it->second)
        return false;
    CBaseRegion& region = *it->second;
    bool offers = false;
    if (taskKind == L"find")
        offers = region.CountHintFindObjects() > 0;
    else if (taskKind == L"push" || taskKind == L"mouse")
        offers = region.HasHintTarget(taskKind);
    else if (taskKind.empty())
        offers =
            region.CountHintFindObjects() + region.CountHintPushObjects() + region.CountHintMouseObjects() >
            0;
    if (offers)
        ids.push_back(id);
    return offers;
}

bool CBaseLevel::SearchOpenRegionHint(bool& handled)
{
    handled = true;
    CBaseRegion* region = mActiveRegion;
    if (!region)
        return ShowGeneralTip();
    if (region->SearchHint())
        return true;
    // Nothing left to show in the region: it is closed, and the level is searched in the same press only
    // when the closing is all that waits.
    if (!region->Close(0.0f))
        return ShowGeneralTip();
    RunLogic(L"close_region_" + region->GetName(), ELogicPhase::Run);
    StartRegionClosing(*region, 0.0f, EBackState::RegionClosing);
    if (mActivityQueue.size() > 1)
        return false;
    handled = false;
    return false;
}

void CBaseLevel::CollectRegionHints(const std::wstring& taskKind, std::vector<SMouseHint>& out)
{
    const auto group = mSimpleGroups.find(kRegion);
    if (group == mSimpleGroups.end())
        return;
    // A copy: the probes run the logic.
    const std::vector<SLogicObject> objects = group->second;
    for (const SLogicObject& object : objects)
    {
        const SSimpleTaskState* task = FindOpenSimpleTask(kRegion, object.mName);
        if (!task)
            continue;
        const std::wstring text = task->mText;
        if (taskKind.empty())
        {
            if (!text.empty())
                out.push_back({object.mIndex, text});
            continue;
        }
        std::vector<int> ids;
        if (AddHintTarget(kRegion, object.mName, ids, object.mIndex, taskKind))
            out.push_back({object.mIndex, text});
    }
}

bool CBaseLevel::ShowGeneralTip()
{
    std::wstring text;
    if (gEpisodState.GetLastSimpleText(L"tips", text))
        ShowTextTip(text, kTipSection);
    else if (gBookMenu && gEpisodState.GetLastSimpleName(L"text", text))
        ShowTipString(gBookMenu->GetTaskTipsText(text));
    else
        ShowTextTip(L"t_d_tips", kTipSection);
    return false;
}

bool CBaseLevel::SearchHint()
{
    mHintObject = -1;
    if (FrontState() == EBackState::Region)
    {
        bool handled = false;
        const bool shown = SearchOpenRegionHint(handled);
        if (handled)
            return shown;
    }

    std::vector<int> finds;
    CollectFindHints(finds);
    if (ShowRandomZoom(finds))
        return true;
    std::vector<SMouseHint> regions;
    CollectRegionHints(L"find", regions);
    if (ShowZoomHint(regions))
        return true;
    std::vector<SPushHint> pushes;
    CollectPushHints(pushes);
    if (ShowPushTip(pushes))
        return true;
    // Regions to use an item in, then every region task with a text.
    for (const wchar_t* kind : {L"push", L""})
    {
        regions.clear();
        CollectRegionHints(kind, regions);
        if (ShowZoomHint(regions))
            return true;
    }
    std::vector<SMouseHint> mouseTips;
    CollectMouseTipHints(mouseTips);
    if (ShowZoomHint(mouseTips))
        return true;
    std::vector<int> mouse;
    CollectMouseHints(mouse);
    if (ShowRandomZoom(mouse))
        return true;
    regions.clear();
    CollectRegionHints(L"mouse", regions);
    if (ShowZoomHint(regions))
        return true;
    return ShowGeneralTip();
}
