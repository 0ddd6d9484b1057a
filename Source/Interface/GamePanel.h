// The in-game panel as the scene base and the logic use it: the overlay models it lends and the cursor
// of its current cursor mode. One instance, gGamePanel.
#pragma once

#include <dvkmath/dvkmath.h>

#include <string>

class CBaseEpisod;

namespace dvkgame
{
class CStaticObject3D;
class CBaseGeometryObject;
class CMouseCursor;
class CParticleSystem;
} // namespace dvkgame

class CGamePanel
{
public:
    CGamePanel() = default;
    virtual ~CGamePanel() = default;
    CGamePanel(const CGamePanel&) = delete;
    CGamePanel& operator=(const CGamePanel&) = delete;

    // Overlay models owned by the panel (null when it has none).
    virtual dvkgame::CStaticObject3D* GetLevelDimModel() { return nullptr; }
    virtual dvkgame::CStaticObject3D* GetRegionDimModel() { return nullptr; }
    virtual dvkgame::CStaticObject3D* GetSceneFadeModel() { return nullptr; }
    virtual dvkgame::CStaticObject3D* GetZoomFrameModel() { return nullptr; }
    // The full-screen dark model of the logic's and the episode's fades.
    virtual dvkgame::CStaticObject3D* GetEpisodeFadeModel() { return nullptr; }
    // The two particle systems the panel lends to an open region: effects and glints (null when none).
    virtual dvkgame::CParticleSystem* GetRegionParticles() { return nullptr; }
    virtual dvkgame::CParticleSystem* GetRegionGlintParticles() { return nullptr; }
    // Shows the image of the current cursor mode on the cursor; nothing with a null cursor.
    virtual void ApplyCursor(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) {}

    // The episode the panel serves: a new one, or a resumed one whose hint state comes from gEpisodState.
    virtual void StartEpisode(CBaseEpisod* /*episode*/) {}
    virtual void RestoreEpisode(CBaseEpisod* /*episode*/) {}
    // Writes the hint button's ready flag and recharge time into gEpisodState.
    virtual void StoreHintState() {}
    // Cursor modes by name and the item held on the cursor (ReleaseCursorItem mode 0 used, 1 back, 2 flown).
    virtual void SetCursorMode(const std::wstring& /*name*/) {}
    // The cursor mode by its ECursorMode value.
    virtual void SetCursorModeId(int /*mode*/) {}
    // The cursor is over the panel or its task-tip popup.
    virtual bool IsCursorOverPanel(dvkgame::CMouseCursor* /*cursor*/) { return false; }
    // The held item's name; empty when none is held or it is hidden.
    virtual std::wstring GetCursorItemName() { return {}; }
    // An item is held, it is on the push strip and its strip entry is still active.
    virtual bool HasActiveCursorItem() { return false; }
    // A click that nothing in the scene handled; 0.
    virtual int OnEmptyClick(dvkgame::CMouseCursor* /*cursor*/) { return 0; }
    // The item-found window: false when it cannot show the item; the update returns -1 in the frame its
    // OK button is clicked, -2 once it has closed (or without a window), else 0.
    virtual bool ShowPredmetMenu(const std::wstring& /*item*/) { return false; }
    virtual int UpdatePredmetMenu(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) { return -2; }
    virtual void RenderPredmetMenu() {}
    virtual bool IsCursorEmpty() { return true; }
    virtual bool IsCursorItem(const std::wstring& /*item*/) { return false; }
    virtual void TakeItemOnCursor(const std::wstring& /*item*/) {}
    virtual void ReleaseCursorItem(int /*mode*/) {}
    // The find and push strips.
    virtual void AddFindObject(const std::wstring& /*item*/, int /*flag*/) {}
    virtual void AddSimpleObject(const std::wstring& /*item*/, const std::wstring& /*origin*/,
                                 const dvkmath::Vec3f* /*start*/, int /*flag*/)
    {
    }
    virtual void SubPushObject(const std::wstring& /*item*/) {}
    virtual void DelPushObject(const std::wstring& /*item*/) {}
    virtual bool CanDelKusokComplexObject(const std::wstring& /*item*/, int /*piece*/) { return false; }
    virtual bool DelKusokComplexObject(const std::wstring& /*item*/, int /*piece*/,
                                       dvkgame::CBaseGeometryObject* /*visual*/)
    {
        return false;
    }
    // Hint targets of each kind in the current level.
    virtual void SetFindCount(int /*count*/) {}
    virtual void SetPushCount(int /*count*/) {}
    virtual void SetMouseCount(int /*count*/) {}
    // Queues the tip of a task opened ("open_sad") or closed ("close_sad").
    virtual void SetTaskTip(const std::wstring& /*kind*/, const std::wstring& /*task*/) {}
    // The panel's frame, run by the level: its input (only while the scene is not busy), then the held item,
    // the strips, the held item's visibility, the diary button and the task tip.
    virtual int Update(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) { return 0; }
    virtual void HandleMouse(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) {}
    virtual void UpdateCursorItem(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) {}
    virtual void UpdatePanel(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) {}
    virtual void UpdateCursorItemVisible(dvkgame::CMouseCursor* /*cursor*/) {}
    virtual void UpdateBookButton(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) {}
    virtual void UpdateTaskTip(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) {}
    // Draws the panel; the held item is drawn on its own, over the scene's overlays.
    virtual void Render() {}
    virtual void RenderCursorItem() {}
    // A level's start: the strips refilled from the profile, the task tips dropped, the found items counted.
    virtual void ClearItems() {}
    virtual void ClearTaskTips() {}
    virtual void CountFindItems() {}
    // The two particle systems the panel lends to the current level (null when it has none).
    virtual dvkgame::CParticleSystem* GetLevelParticles() { return nullptr; }
    virtual dvkgame::CParticleSystem* GetLevelGlintParticles() { return nullptr; }
    // The panel's own sounds.
    virtual void PauseSound() {}
    virtual void ResumeSound() {}
    virtual void StopAllSounds() {}
};

extern CGamePanel* gGamePanel;
