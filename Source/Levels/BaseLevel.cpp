// The level's life cycle: attaching it and its regions to an episode, loading, starting a visit, releasing.
#include "Levels/BaseLevel.h"

#include "Common/StoryServices.h"
#include "EngineGlobals.h"
#include "Interface/GamePanel.h"
#include "Interface/HintMenu.h"
#include "Personages/DialogPersonag.h"
#include "Profiles/UserInfo.h"
#include "Regions/BaseRegion.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/DialogManager.h>
#include <dvkgame/ParticleSystem.h>

namespace
{
// Carries a level from attachment to release. InitBack takes region names from the episode
// progress and resolves them into mRegions; Load, UnLoad and ReInit then walk that map. StartBack
// resets the visit's state, starts the scene and its regions, and only then lists the portals and
// fills the panel's counts. InitBack has to come first, because the later steps reach regions only
// through the map it fills.
constexpr const wchar_t* kBaseLevelSource = L".\\Source\\Levels\\BaseLevel";

// Takes one of the panel's particle systems for the visit, emptied.
dvkgame::CParticleSystem* Borrow(dvkgame::CParticleSystem* particles)
{
    // Null passes through, and the frame code tests both pointers before it updates or draws them.
    if (particles)
        particles->Clear();
    return particles;
}
} // namespace

CBaseLevel::CBaseLevel() = default;

CBaseLevel::~CBaseLevel()
{
    ReleaseLevel();
}

void CBaseLevel::ReleaseLevel()
{
    mRegions.clear();
    mPortalHighlights.clear();
    mPortals.clear();
}

int CBaseLevel::Release(int /*flags*/)
{
    ReleaseLevel();
    return 0;
}

int CBaseLevel::LoadScene(const std::wstring& path)
{
    return CBaseBack::LoadScene(path);
}

void CBaseLevel::ForEachRegion(const std::function<void(CBaseRegion&)>& visit)
{
    for (auto& [name, region] : mRegions)
        if (region)
            visit(*region);
}

int CBaseLevel::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    if (!CBaseBack::InitBack(episode, parent))
        return 0;
    // Cleared before the progress lookups, so a failed lookup leaves the map empty instead of
    // holding regions of an earlier attachment.
    mHoveredRegionObject.clear();
    mMiniGame = nullptr;
    mActiveRegion = nullptr;
    mRegions.clear();
    if (!Story().IsPresent())
        return 0;

    SBackState* back = nullptr;
    if (!gEpisodState.FindBack(GetName().c_str(), back) || !back)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kBaseLevelSource, 66, L"No find info sadanies back %s",
                        GetName().c_str());
        return 0;
    }
    // A name the story does not know is skipped without failing the level, so later lookups by
    // that name find nothing.
    for (const auto& [name, end] : back->mRegionEnd)
    {
        CBaseRegion* region = Story().FindRegion(name);
        if (!region)
            continue;
        region->InitBack(mEpisode, this);
        mRegions[name] = region;
    }
    return 1;
}

int CBaseLevel::InitBackFromSave(CBaseEpisod* episode, CBaseBack* parent)
{
    // Stored before the virtual InitBack runs, so an override can already read it.
    mEpisode = episode;
    return InitBack(episode, parent);
}

int CBaseLevel::Load(unsigned long flags)
{
    // The regions' results are dropped; only the scene's own result reaches the caller.
    ForEachRegion([](CBaseRegion& region) { region.Load(3); });
    return CBaseBack::Load(flags);
}

int CBaseLevel::UnLoad(unsigned long flags)
{
    ForEachRegion([](CBaseRegion& region) { region.UnLoad(3); });
    return CBaseBack::UnLoad(flags);
}

void CBaseLevel::ReInit()
{
    ForEachRegion([](CBaseRegion& region) { region.ReInit(); });
}

int CBaseLevel::StartBack(int flags)
{
    if (gDialogPersonag)
        gDialogPersonag->StopDialog();
    if (Story().GetPanelDialogManager())
        Story().GetPanelDialogManager()->Stop();

    // Dropped first, so without a panel they stay null and the frame skips both systems.
    mEffectParticles = nullptr;
    mGlintParticles = nullptr;
    mHoveredRegionObject.clear();

    mHintBox = gLevelHintMenu;
    if (mHintBox)
        mHintBox->CloseHint(1, 0.0f);

    if (gGamePanel)
    {
        gGamePanel->ClearItems();
        gGamePanel->ClearTaskTips();
        mEffectParticles = Borrow(gGamePanel->GetLevelParticles());
        mGlintParticles = Borrow(gGamePanel->GetLevelGlintParticles());
    }

    // Emptied before the scene starts, so a start that fails below leaves no portal or open region
    // from the last visit.
    mMiniGame = nullptr;
    mActiveRegion = nullptr;
    mPortals.clear();

    if (!CBaseBack::StartBack(flags))
        return 0;
    // The first region that fails ends the start: later regions are not started, no portals are
    // listed and the panel's counts stay unset.
    for (auto& [name, region] : mRegions)
        if (region && !region->StartBack(0))
            return 0;

    // Only objects of kind 1 become portals. With indices 4 and 9 in the group and kind 0 on
    // object 9, only 4 is added.
    if (const auto portals = mSimpleGroups.find(L"portal"); portals != mSimpleGroups.end())
        for (const SLogicObject& portal : portals->second)
            if (const SBackObject* object = ObjectAt(portal.mIndex); object && object->mKind == 1)
                AddPortal(portal.mIndex);
    // Hides every paired highlight, even one whose portal was not listed above, to match the off
    // state a new SPortalInfo starts in.
    for (const auto& [portal, highlight] : mPortalHighlights)
        if (SBackObject* object = ObjectAt(highlight))
            object->mVisible = 0;

    // Counted last, because the three totals include the objects of the regions started above.
    if (gGamePanel)
    {
        gGamePanel->CountFindItems();
        gGamePanel->SetFindCount(CountHintFindObjects());
        gGamePanel->SetPushCount(CountHintPushObjects());
        gGamePanel->SetMouseCount(CountHintMouseObjects());
    }
    return 1;
}

void CBaseLevel::ReleaseSounds()
{
    CBaseBack::ReleaseSounds();
    // Releasing the sounds also ends the open region, so none counts as open until another is
    // opened.
    if (mActiveRegion)
    {
        mActiveRegion->Close(0.0f);
        mActiveRegion = nullptr;
    }
}

bool CBaseLevel::CanOpenDiary()
{
    return true;
}
