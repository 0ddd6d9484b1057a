// The level's logic routing: its own entries in the episode's action tables, logic events offered to its
// regions before its own entry, object commands routed to a named region, task commands, counts and
// item drags repeated on every region, and the developer word "win".
#include "Levels/BaseLevel.h"
#include "MiniGame/BaseMiniGame.h"
#include "Profiles/UserInfo.h"
#include "Regions/BaseRegion.h"

#include <plat/wstr.h>

// Routes logic events and commands between the level and its regions. RunLogicEvent finds the
// level's entry in the episode's tables, offers the event to the regions, where 0 means handled,
// and otherwise runs a variant or the default actions through ExecuteCommand, which can open a
// region. Commands with a scene name reach one target through NamedScene, while task commands,
// counts, drags and saved-state calls are repeated over the regions. The phase decides what may
// change: a probe only records the region that would open, and a test runs no default actions.
bool CBaseLevel::FindLogicEntry(const std::wstring& event, SActionEntry*& out)
{
    return gEpisodState.mActions.FindBackAction(GetName().c_str(), event.c_str(), out);
}

int CBaseLevel::ExecuteCommand(const SAction& action, ELogicPhase phase)
{
    // Must stay ahead of the region branch: a Run Region action with a time of 1.5 goes to the
    // scene base and opens nothing yet. A probe does not stop here, so it records the region of a
    // delayed action too.
    if (phase == ELogicPhase::Run && action.time > 0.0f)
        return CBaseBack::ExecuteCommand(action, phase); // delayed like every action
    const bool runRegion = action.verb == EActionName::Run && action.type == EActionType::Region;
    if (runRegion && phase == ELogicPhase::Probe)
    {
        // Each probed Run Region action overwrites the name, so the last one stands. AddHintTarget
        // clears it before probing to tell a fresh result from an old one.
        mProbedRegionName = action.par1;
        return 1;
    }
    // The parameters are turned into flags: 0, 0, 0 gives open 1, showFrame 1 and overPanel 0,
    // while 1, 1, 1 gives 0, 0 and 1. The Region state is queued only when OpenRegion returns 1;
    // the action goes on to the scene base either way.
    if (runRegion && phase == ELogicPhase::Run &&
        OpenRegion(action.par1, action.par_i1 == 0, action.par_i2 != 1, action.par_i3 == 1) == 1)
        EnqueueState(EBackState::Region, 0);
    return CBaseBack::ExecuteCommand(action, phase);
}

int CBaseLevel::AskRegions(const std::wstring& event, ELogicPhase phase)
{
    for (auto& [name, region] : mRegions)
        if (region && region->RunLogicEvent(event, phase) == 0)
            return 0;
    // A level without regions also ends here, so the caller goes on to its own handling.
    return 1;
}

int CBaseLevel::RunLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    SActionEntry* entry = nullptr;
    // Without an entry of its own the level still offers the event to its regions, and after them
    // the hook's result alone decides.
    if (!FindLogicEntry(event, entry) || !entry)
    {
        if (AskRegions(event, phase) == 0)
            return 0;
        return OnLogicEvent(event, phase);
    }

    int ret = -1;
    // Above 1, only the reference variants are tried: regions, default actions and the hook are
    // passed over, and the result is 0 even if no variant ran. With Ref at 3, two real runs take
    // this path, lowering it to 2 and then 1; the third takes the ordinary path below.
    if (entry->Ref > 1)
    {
        for (SActionVariant& variant : entry->variants)
            if (RunRefVariant(variant, *entry, ret, phase))
                break;
        // Only a real run spends a reference variant: a hint test or a probe changes no state.
        if (phase == ELogicPhase::Run || phase == ELogicPhase::RunNow)
            --entry->Ref;
        return 0;
    }

    // A region that handles the event keeps the level's variants, default actions and hook from
    // running.
    if (AskRegions(event, phase) == 0)
        return 0;
    // The first variant that runs ends the event. A result of 0 stays 0 and any other becomes 1,
    // including the starting -1 if the variant leaves it alone.
    for (SActionVariant& variant : entry->variants)
        if (RunVariant(variant, *entry, ret, phase))
            return ret == 0 ? 0 : 1;

    // Ret and the action list are copied before anything runs, so neither the loop nor the final
    // result depends on the entry staying unchanged while its actions execute.
    const int entryRet = entry->Ret;
    if (phase != ELogicPhase::Test)
    {
        const std::vector<SAction> defaults = entry->actions;
        for (const SAction& action : defaults)
            ExecuteCommand(action, phase);
    }
    // The level's hook runs in every phase; level classes that must not react to a test or a probe check
    // the phase themselves.
    const int hook = OnLogicEvent(event, phase);
    // One zero is enough to report the event as handled: hook 1 with Ret 0 gives 0, and only two
    // nonzero values give 1.
    return hook != 0 && entryRet != 0 ? 1 : 0;
}

bool CBaseLevel::HasLogicEntry(const std::wstring& event)
{
    // Answers for the whole level, so an entry held by a region alone still gives true.
    for (auto& [name, region] : mRegions)
        if (region && region->HasLogicEntry(event))
            return true;
    return CBaseBack::HasLogicEntry(event);
}

CBaseBack* CBaseLevel::NamedScene(const std::wstring& scene)
{
    if (scene.empty())
        return this;
    // Uses find, so an unknown name adds no empty entry to the map. The null it yields makes the
    // setters below do nothing and the queries answer false.
    const auto it = mRegions.find(scene);
    return it != mRegions.end() ? it->second : nullptr;
}

int CBaseLevel::RunRegionEvent(const std::wstring& scene, const std::wstring& event, ELogicPhase phase)
{
    if (scene.empty())
        return RunLogicEvent(event, phase);
    CBaseBack* region = NamedScene(scene);
    // An unknown region gives 0, the same value as a handled event, so the caller cannot tell the
    // two apart.
    return region ? region->RunLogicEvent(event, phase) : 0;
}

int CBaseLevel::RunRegionLogic(const std::wstring& scene, const std::wstring& event, ELogicPhase phase)
{
    // Differs from RunRegionEvent in entering through RunLogic, for the level and the region
    // alike; an unknown region gives 0 here too.
    if (scene.empty())
        return RunLogic(event, phase);
    CBaseBack* region = NamedScene(scene);
    return region ? region->RunLogic(event, phase) : 0;
}

// Object commands with a scene name: the level's own direct form for an empty name, else that region's.
void CBaseLevel::SetObjectUpdate(const std::wstring& scene, const std::wstring& name, int flag)
{
    // The form without a scene name is called, so the target acts on its own objects and the
    // command is not routed a second time.
    if (CBaseBack* target = NamedScene(scene))
        target->SetObjectUpdate(name, flag);
}

void CBaseLevel::SetObjectRender2D(const std::wstring& scene, const std::wstring& name, int flag)
{
    if (CBaseBack* target = NamedScene(scene))
        target->SetObjectRender2D(name, flag);
}

void CBaseLevel::SetObjectTopRender(const std::wstring& scene, const std::wstring& name, int flag)
{
    if (CBaseBack* target = NamedScene(scene))
        target->SetObjectTopRender(name, flag);
}

void CBaseLevel::SetObjectVisible(const std::wstring& scene, const std::wstring& name, int flag,
                                  const std::wstring& mode, int reload)
{
    if (CBaseBack* target = NamedScene(scene))
        target->SetObjectVisible(name, flag, mode, reload);
}

void CBaseLevel::SetObjectPickable(const std::wstring& scene, const std::wstring& triangleName, int flag)
{
    if (CBaseBack* target = NamedScene(scene))
        target->SetObjectPickable(triangleName, flag);
}

void CBaseLevel::SetVisibleByMask(const std::wstring& scene, const std::wstring& pattern, int flag,
                                  const std::wstring& mode, int reload, int first, int last)
{
    // The pattern is applied in one scene only; changing objects in both the level and a region
    // takes two calls.
    if (CBaseBack* target = NamedScene(scene))
        target->SetVisibleByMask(pattern, flag, mode, reload, first, last);
}

void CBaseLevel::SetPickableByMask(const std::wstring& scene, const std::wstring& pattern, int flag,
                                   int first, int last)
{
    if (CBaseBack* target = NamedScene(scene))
        target->SetPickableByMask(pattern, flag, first, last);
}

bool CBaseLevel::IsObjectUpdated(const std::wstring& scene, const std::wstring& name)
{
    CBaseBack* target = NamedScene(scene);
    // False can mean either that the object is not updated or that no such scene exists.
    return target && target->IsObjectUpdated(name);
}

bool CBaseLevel::IsObjectVisible(const std::wstring& scene, const std::wstring& name)
{
    CBaseBack* target = NamedScene(scene);
    return target && target->IsObjectVisible(name);
}

bool CBaseLevel::IsObjectPickable(const std::wstring& scene, const std::wstring& triangleName)
{
    CBaseBack* target = NamedScene(scene);
    return target && target->IsObjectPickable(triangleName);
}

// Task commands: the level, then every region (region and portal objects: BaseLevelPortals.cpp).
void CBaseLevel::OpenComplexTask(const std::wstring& kind, const std::wstring& name, const std::wstring& mode)
{
    // The qualified call is needed: without it the virtual call would come back to this override
    // and never end.
    CBaseBack::OpenComplexTask(kind, name, mode);
    ForEachRegion([&](CBaseRegion& region) { region.OpenComplexTask(kind, name, mode); });
}

void CBaseLevel::DeleteComplexTask(const std::wstring& kind, const std::wstring& name)
{
    CBaseBack::DeleteComplexTask(kind, name);
    ForEachRegion([&](CBaseRegion& region) { region.DeleteComplexTask(kind, name); });
}

// The level's own task object is shown or hidden at once; the regions' get the reveal or fade asked for.
void CBaseLevel::SetSimpleTaskVisible(const std::wstring& kind, const std::wstring& name, int visible,
                                      const std::wstring& mode, int reset)
{
    CBaseBack::SetSimpleTaskVisible(kind, name, visible, std::wstring(), reset);
    ForEachRegion([&](CBaseRegion& region)
                  { region.SetSimpleTaskVisible(kind, name, visible, mode, reset); });
}

void CBaseLevel::SetComplexTaskVisible(const std::wstring& kind, const std::wstring& name, int visible,
                                       const std::wstring& mode, int reset)
{
    // The same split as for simple tasks: the level's own pieces get an empty mode, and only the
    // regions receive the mode asked for.
    CBaseBack::SetComplexTaskVisible(kind, name, visible, std::wstring(), reset);
    ForEachRegion([&](CBaseRegion& region)
                  { region.SetComplexTaskVisible(kind, name, visible, mode, reset); });
}

void CBaseLevel::CollectComplexPieces(const std::wstring& kind, STaskState& task)
{
    // The same task object is handed on, first to the scene base and then to the regions in name
    // order, so the pieces of all scenes gather in one state.
    CBaseBack::CollectComplexPieces(kind, task);
    ForEachRegion([&](CBaseRegion& region) { region.CollectComplexPieces(kind, task); });
}

bool CBaseLevel::HasClickablePieces(const std::wstring& kind, const std::wstring& name)
{
    if (CBaseBack::HasClickablePieces(kind, name))
        return true;
    for (auto& [regionName, region] : mRegions)
        if (region && region->HasClickablePieces(kind, name))
            return true;
    return false;
}

bool CBaseLevel::OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point)
{
    // The level takes no item itself. Regions are asked in name order, and the first that accepts
    // the drag keeps the rest from seeing it.
    for (auto& [name, region] : mRegions)
        if (region && region->OnItemDrag(item, point))
            return true;
    return false;
}

void CBaseLevel::OnItemDragEnd(const std::wstring& item)
{
    // The region that accepted the drag is not remembered, so all of them are told that it ended.
    ForEachRegion([&](CBaseRegion& region) { region.OnItemDragEnd(item); });
}

void CBaseLevel::ClearSavedState(int value)
{
    ForEachRegion([&](CBaseRegion& region) { region.ClearSavedState(value); });
    CBaseBack::ClearSavedState(value);
}

void CBaseLevel::ResetSavedState(int value)
{
    ForEachRegion([&](CBaseRegion& region) { region.ResetSavedState(value); });
    CBaseBack::ResetSavedState(value);
}

// Hint counts: the level's own and its regions'.
int CBaseLevel::SumWithRegions(int own, int (CBaseBack::*count)())
{
    // The count is called through a member pointer to a virtual method, so a region's own override
    // is used. An own count of 2 with regions giving 1 and 3 makes 6.
    for (auto& [name, region] : mRegions)
        if (region)
            own += (region->*count)();
    return own;
}

int CBaseLevel::CountHintFindObjects()
{
    // The own count uses a qualified call because the pointer form, applied to the level, would
    // dispatch back here without end. The push and mouse counts follow the same pattern.
    return SumWithRegions(CBaseBack::CountHintFindObjects(), &CBaseBack::CountHintFindObjects);
}

int CBaseLevel::CountHintPushObjects()
{
    return SumWithRegions(CBaseBack::CountHintPushObjects(), &CBaseBack::CountHintPushObjects);
}

int CBaseLevel::CountHintMouseObjects()
{
    return SumWithRegions(CBaseBack::CountHintMouseObjects(), &CBaseBack::CountHintMouseObjects);
}

int CBaseLevel::RunDeveloperCommand(const std::wstring& command)
{
    // Gives 1 when the word won the mini-game, else whatever the scene base returns.
    return WinFrontMiniGame(command) ? 1 : CBaseBack::RunDeveloperCommand(command);
}

int CBaseLevel::RunDeveloperCommandLine(const std::vector<std::wstring>& words)
{
    // The empty test protects front(). The comparison ignores ASCII case and looks at the first
    // word only, so "WIN now" runs as "WIN" and the rest is dropped.
    if (!words.empty() && plat::IEqualsAscii(words.front(), L"win"))
        return RunDeveloperCommand(words.front());
    return CBaseBack::RunDeveloperCommandLine(words);
}
