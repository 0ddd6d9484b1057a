// The level's portals and hot spots: the portal list with its hover highlights, and the level's additions
// to loading, hover, click, cursor and task handling for the group kinds "portal" and "region".
#include "EngineGlobals.h"
#include "Interface/GamePanel.h"
#include "Levels/BaseLevel.h"
#include "Regions/BaseRegion.h"

#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>

#include <algorithm>
#include <cmath>

namespace
{
// Tracks the level's open portals and fades a highlight model over the one under the mouse.
// LoadLogicInfo pairs portal objects with their highlights, OpenSimpleTask puts a portal on the
// list and DeleteSimpleTask takes it off. The highlight depends on an order within the frame: the
// hover sets the state to 2, UpdatePortals turns it into a phase and an alpha, and RenderPortals
// draws and flips the state to -2. The overrides that take a kind handle hot spots and portals
// here and leave other kinds to CBaseBack.
constexpr float kHalfPiF = 1.5707964f;
// Radians of highlight phase per second: a full rise or fall takes pi/8 seconds.
constexpr float kPortalRate = 4.0f;
constexpr int kCursorEye = 4;
constexpr const wchar_t* kPortal = L"portal";
constexpr const wchar_t* kRegion = L"region";
} // namespace

int CBaseLevel::LoadLogicInfo(TiXmlElement* level)
{
    const int result = CBaseBack::LoadLogicInfo(level);
    // Cleared before the result is tested, so a failed load leaves no pairs from an earlier one.
    mPortalHighlights.clear();
    if (!result)
        return 0;
    if (const auto portals = mSimpleGroups.find(kPortal); portals != mSimpleGroups.end())
        for (const SLogicObject& portal : portals->second)
        {
            // A portal without a highlight object gets no pair; AddPortal then stores -1 for it.
            const int highlight = GetObjectIndex(L"POO_" + portal.mName);
            if (highlight >= 0)
                mPortalHighlights.emplace(portal.mIndex, highlight); // the first pair of an object wins
        }
    return result;
}

// The pointer leads into the mPortals vector, so it is good only until AddPortal or RemovePortal
// changes the list.
SPortalInfo* CBaseLevel::FindPortal(int index)
{
    const auto it = std::find_if(mPortals.begin(), mPortals.end(),
                                 [index](const SPortalInfo& portal) { return portal.mIndex == index; });
    return it == mPortals.end() ? nullptr : &*it;
}

void CBaseLevel::AddPortal(int index)
{
    const SBackObject* object = ObjectAt(index);
    // An object that is already listed or has no mPick is ignored, so opening the same portal
    // twice gives one entry.
    if (FindPortal(index) || !object || !object->mPick)
        return;
    SPortalInfo portal;
    portal.mIndex = index;
    const auto highlight = mPortalHighlights.find(index);
    portal.mHighlight = highlight != mPortalHighlights.end() ? highlight->second : -1;
    mPortals.push_back(portal);
}

void CBaseLevel::RemovePortal(int index)
{
    const auto it = std::find_if(mPortals.begin(), mPortals.end(),
                                 [index](const SPortalInfo& portal) { return portal.mIndex == index; });
    if (it != mPortals.end())
        mPortals.erase(it);
}

void CBaseLevel::HighlightPortal(int index)
{
    // A falling highlight (-2) turns back to rising with its phase kept, so the brightness goes on
    // from where it was instead of jumping to 0.
    if (SPortalInfo* portal = FindPortal(index); portal && portal->mState <= 0)
        portal->mState = 2;
}

// The phase stays between 0 and pi/2 and the alpha is its sine. From phase 0, a hovered frame of
// 0.05 s adds 0.2 and gives alpha 0.199; if the hover then ends, an equal frame takes both the
// phase and the state back to 0.
void CBaseLevel::UpdatePortals(float dt)
{
    for (SPortalInfo& portal : mPortals)
    {
        float alpha = 0.0f;
        if (portal.mState > 0)
        {
            portal.mPhase += kPortalRate * dt;
            if (portal.mPhase > kHalfPiF)
                portal.mPhase = kHalfPiF;
            alpha = portal.mPhase >= kHalfPiF ? 1.0f : std::sin(portal.mPhase);
        }
        else if (portal.mState < 0)
        {
            portal.mPhase -= kPortalRate * dt;
            if (portal.mPhase <= 0.0f)
            {
                portal.mPhase = 0.0f;
                // This last step of the fall still writes alpha 0 below; from the next frame on
                // the entry is skipped.
                portal.mState = 0;
            }
            alpha = portal.mState == 0 ? 0.0f : std::sin(portal.mPhase);
        }
        else
            continue;
        if (const SBackObject* highlight = ObjectAt(portal.mHighlight); highlight && highlight->mVisual)
            highlight->mVisual->SetAlpha(alpha);
    }
}

void CBaseLevel::RenderPortals()
{
    for (SPortalInfo& portal : mPortals)
    {
        if (portal.mState == 0)
            continue;
        // Drawn once per hover: unless the next picking hovers it again, the highlight falls.
        if (portal.mState > 0)
            portal.mState = -portal.mState;
        const SBackObject* highlight = ObjectAt(portal.mHighlight);
        if (auto* visual = highlight ? dynamic_cast<dvkgame::CStaticObject3D*>(highlight->mVisual) : nullptr)
            visual->RenderAsOverlay(visual->GetAlpha());
    }
}

int CBaseLevel::OnMouseMoveObject(int index, const std::wstring& groupType, const std::wstring& kind,
                                  const std::wstring& name)
{
    // Cleared on each call, so that OpenRegion gets a name only when the object under the mouse is
    // a hot spot.
    mHoveredRegionObject.clear();
    const int result = CBaseBack::OnMouseMoveObject(index, groupType, kind, name);
    if (groupType != L"simple" || kind.empty() || name.empty())
        return result;
    if (kind == kPortal)
    {
        std::wstring foundKind;
        SLogicObject* object = nullptr;
        if (FindSimpleByIndex(index, foundKind, object) && object)
            HighlightPortal(object->mIndex);
    }
    else if (kind == kRegion)
    {
        StopGlints(index);
        mHoveredRegionObject = name;
    }
    return result;
}

int CBaseLevel::OnMouseClickObject(int index, const std::wstring& groupType, const std::wstring& kind,
                                   const std::wstring& name)
{
    if (!mEpisode)
        return 0;
    if (const SBackObject* object = ObjectAt(index);
        object && object->mKind == 1 && mSounds && kind == kPortal)
        PlaySound(L"I_Portal", 1.0f, 0.0f, 1);
    return CBaseBack::OnMouseClickObject(index, groupType, kind, name);
}

void CBaseLevel::SetCursorForKind(const std::wstring& kind)
{
    if (kind != kRegion)
        return CBaseBack::SetCursorForKind(kind);
    if (gGamePanel)
        gGamePanel->SetCursorModeId(kCursorEye);
}

void CBaseLevel::StartObjectEffects(const std::wstring& kind, SLogicObject& object)
{
    if (kind == kRegion)
        return StartZoneGlint(object.mIndex, 0);
    CBaseBack::StartObjectEffects(kind, object);
}

void CBaseLevel::HideSimpleObject(const std::wstring& kind, SLogicObject& object)
{
    // A hot spot keeps its draw settings; its pick mesh is made ready for the zone glints.
    if (kind == kRegion)
        return PreparePickRegion(object.mIndex);
    CBaseBack::HideSimpleObject(kind, object);
}

// Sets the live object first and then its saved fields with the same values, so the two agree.
void CBaseLevel::OpenLevelObject(int index, int visible)
{
    SetObjectFlags(index, visible, 1, 1, false);
    ReloadObjectTransform(index, true);
    SetSavedVisible(index, visible);
    SetSavedPickable(index, 1);
    SetSavedKind(index, 1);
}

void CBaseLevel::OpenSimpleTask(const std::wstring& kind, const std::wstring& name, const std::wstring& mode)
{
    // Hot spots and portals are handled by the level itself, so only the other kinds are passed on
    // to the regions.
    if (kind != kRegion && kind != kPortal)
    {
        CBaseBack::OpenSimpleTask(kind, name, mode);
        ForEachRegion([&](CBaseRegion& region) { region.OpenSimpleTask(kind, name, mode); });
        return;
    }
    std::vector<SLogicObject>* group = nullptr;
    SLogicObject* object = nullptr;
    if (!FindSimpleObject(kind, name, group, object) || !object)
        return;
    const int index = object->mIndex;
    if (kind == kRegion)
    {
        OpenLevelObject(index, 1);
        StartZoneGlint(index, 0);
        return;
    }
    // A portal stays invisible: only its highlight is drawn, while it is hovered.
    OpenLevelObject(index, 0);
    AddPortal(index);
}

void CBaseLevel::DeleteSimpleTask(const std::wstring& kind, const std::wstring& name)
{
    if (kind == kPortal)
    {
        std::vector<SLogicObject>* group = nullptr;
        SLogicObject* object = nullptr;
        // The index is read before the base class deletes the task, so the lookup does not depend
        // on what that call leaves in the group.
        if (FindSimpleObject(kind, name, group, object) && object)
            RemovePortal(object->mIndex);
        CBaseBack::DeleteSimpleTask(kind, name);
        return;
    }
    CBaseBack::DeleteSimpleTask(kind, name);
    ForEachRegion([&](CBaseRegion& region) { region.DeleteSimpleTask(kind, name); });
}
