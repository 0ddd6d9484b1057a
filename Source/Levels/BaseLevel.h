// The level base: a full-screen scene kept in gLevels for the whole run. It gives the scene its frame (the
// scene-base steps, the open region, the game panel and the panel characters' dialogs in a fixed order),
// attaches its regions and routes the logic and the object commands to them.
#pragma once

#include "Back/BaseBack.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class CBaseRegion;

// An active portal of the level and the state of its hover highlight.
struct SPortalInfo
{
    int mState = 0;      // 0 off; 1 or 2 rising (2 set by the hover); negative falling
    float mPhase = 0.0f; // 0 to pi/2; the highlight's alpha is sin(phase)
    int mIndex = -1;     // render index of the portal object
    int mHighlight = -1; // render index of its "POO_" highlight object, -1 for none
};

class CBaseLevel : public CBaseBack
{
  public:
    CBaseLevel();
    ~CBaseLevel() override;

    // Life cycle.
    int LoadScene(const std::wstring& path) override;
    // Attaches the level to the episode and collects its regions from the episode progress; 1, or 0.
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
    int InitBackFromSave(CBaseEpisod* episode, CBaseBack* parent) override;
    // Regions first (with 3), then the scene's own meshes.
    int Load(unsigned long flags) override;
    using CBaseBack::Load;
    int UnLoad(unsigned long flags) override;
    // Starts a visit: dialogs stopped, panel items, particles and hint box taken, the scene and its regions
    // started, portals listed, the panel's counts set; 1, or 0.
    int StartBack(int flags) override;
    void ReInit() override;
    // Forgets the regions and portals; the scene's contents are the scene base's to free. 0.
    int Release(int flags = 0) override;
    void ReleaseSounds() override;
    // Reads the logic groups, then pairs each portal object with its "POO_" highlight object.
    int LoadLogicInfo(TiXmlElement* level) override;

    // One frame in the fixed order; 0.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    // Draws one frame in the fixed order.
    void Render() override;

    // Per-frame hooks of the level classes.
    // The scene's objects updated, the object under the cursor picked and dispatched.
    virtual void UpdateLevelObjects(float dt, dvkgame::CMouseCursor* cursor);
    // The two particle systems lent by the panel; level classes add their scripted animation.
    virtual void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor);
    // Regions inside the level: opening one, its frame, sounds and drawing.
    virtual int OpenRegion(const std::wstring& name, int open, int showFrame, int overPanel);
    virtual void UpdateRegion(float dt, dvkgame::CMouseCursor* cursor);
    virtual void UpdateRegionSounds(float dt);
    virtual void RenderRegion();
    virtual void RenderRegionOverPanel();
    // The cursor falls back to the plain arrow at the start of every frame.
    virtual void ResetCursor();
    // The panel's held item, outside a mini-game.
    virtual void RenderHeldItem();
    // Portals by render index.
    virtual void AddPortal(int index);
    virtual void RemovePortal(int index);
    virtual void HighlightPortal(int index);
    virtual void UpdatePortals(float dt);
    virtual void RenderPortals();
    // The reduced frame while the episode fades the level in (objects only) and out; 0.
    virtual void RenderWhileEntering();
    virtual int UpdateWhileEntering(float dt, dvkgame::CMouseCursor* cursor);
    virtual int UpdateWhileLeaving(float dt, dvkgame::CMouseCursor* cursor);
    // Resets the cursor of the open region, if one is open.
    virtual void ResetRegionCursor();
    virtual bool CanOpenDiary();

    // Logic: the level's entries in the episode's tables; events offered to the regions before the
    // level's own entry (0 = handled); a named region's events.
    bool FindLogicEntry(const std::wstring& event, SActionEntry*& out) override;
    // The scene base's interpreter with the Run Region action: a probe records the region it would open.
    int ExecuteCommand(const SAction& action, ELogicPhase phase) override;
    int RunLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    bool HasLogicEntry(const std::wstring& event) override;
    int RunRegionEvent(const std::wstring& scene, const std::wstring& event, ELogicPhase phase) override;
    int RunRegionLogic(const std::wstring& scene, const std::wstring& event, ELogicPhase phase) override;

    // Object commands with a scene name: an empty name is the level, another one of its regions.
    void SetObjectUpdate(const std::wstring& scene, const std::wstring& name, int flag) override;
    void SetObjectRender2D(const std::wstring& scene, const std::wstring& name, int flag) override;
    void SetObjectTopRender(const std::wstring& scene, const std::wstring& name, int flag) override;
    void SetObjectVisible(const std::wstring& scene, const std::wstring& name, int flag,
                          const std::wstring& mode, int reload) override;
    void SetObjectPickable(const std::wstring& scene, const std::wstring& triangleName, int flag) override;
    void SetVisibleByMask(const std::wstring& scene, const std::wstring& pattern, int flag,
                          const std::wstring& mode, int reload, int first, int last) override;
    void SetPickableByMask(const std::wstring& scene, const std::wstring& pattern, int flag, int first,
                           int last) override;
    bool IsObjectUpdated(const std::wstring& scene, const std::wstring& name) override;
    bool IsObjectVisible(const std::wstring& scene, const std::wstring& name) override;
    bool IsObjectPickable(const std::wstring& scene, const std::wstring& triangleName) override;
    using CBaseBack::IsObjectPickable;
    using CBaseBack::IsObjectUpdated;
    using CBaseBack::IsObjectVisible;
    using CBaseBack::SetObjectPickable;
    using CBaseBack::SetObjectRender2D;
    using CBaseBack::SetObjectTopRender;
    using CBaseBack::SetObjectUpdate;
    using CBaseBack::SetObjectVisible;
    using CBaseBack::SetPickableByMask;
    using CBaseBack::SetVisibleByMask;

    // Task commands, counts, pieces and item drags: the level's own and those of every region.
    void OpenSimpleTask(const std::wstring& kind, const std::wstring& name,
                        const std::wstring& mode) override;
    void OpenComplexTask(const std::wstring& kind, const std::wstring& name,
                         const std::wstring& mode) override;
    void DeleteSimpleTask(const std::wstring& kind, const std::wstring& name) override;
    void DeleteComplexTask(const std::wstring& kind, const std::wstring& name) override;
    void SetSimpleTaskVisible(const std::wstring& kind, const std::wstring& name, int visible,
                              const std::wstring& mode, int reset) override;
    void SetComplexTaskVisible(const std::wstring& kind, const std::wstring& name, int visible,
                               const std::wstring& mode, int reset) override;
    void CollectComplexPieces(const std::wstring& kind, STaskState& task) override;
    bool HasClickablePieces(const std::wstring& kind, const std::wstring& name) override;
    int CountHintFindObjects() override;
    int CountHintPushObjects() override;
    int CountHintMouseObjects() override;
    // The hint button's search: true when a hint was shown (by the open region or the level), false when only
    // the general tip was spoken, or nothing while a closing region waits behind other states.
    bool SearchHint() override;
    // For the type "region": whether the region behind the hot spot offers a hint of the task kind ("find",
    // "push", "mouse", or any for an empty kind); other types as the scene base.
    bool AddHintTarget(const std::wstring& kind, const std::wstring& name, std::vector<int>& ids, int id,
                       const std::wstring& taskKind) override;
    bool OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point) override;
    void OnItemDragEnd(const std::wstring& item) override;
    void ClearSavedState(int value) override;
    void ResetSavedState(int value) override;

    // "win" while a mini-game is at the front ends it as won; other words go to the scene base.
    int RunDeveloperCommand(const std::wstring& command) override;
    int RunDeveloperCommandLine(const std::vector<std::wstring>& words) override;

    // The region states of the activity queue and the requests passed to the open region.
    void EnterState(int argument) override;
    void LeaveState(int argument) override;
    void UpdateSounds(float dt) override;
    void PauseSound() override;
    void ResumeSound() override;
    void StopAllSounds() override;
    void PauseAmbientSound() override;
    void ResumeAmbientSound() override;
    void StopAllAmbientSounds() override;
    void StopAllMusic() override;
    void FadeOutAmbientSounds() override;
    void FadeOutMusic() override;
    void QueueSceneDialog(const std::wstring& name, int dim) override;
    bool QueueGiveItem(const std::wstring& item) override;
    bool IsIdle() override;
    void OnReset(int value) override;
    bool CanLeave() override;

    // Input on portals and hot spots.
    int OnMouseMoveObject(int index, const std::wstring& groupType, const std::wstring& kind,
                          const std::wstring& name) override;
    int OnMouseClickObject(int index, const std::wstring& groupType, const std::wstring& kind,
                           const std::wstring& name) override;
    void SetCursorForKind(const std::wstring& kind) override;
    void StartObjectEffects(const std::wstring& kind, SLogicObject& object) override;
    void HideSimpleObject(const std::wstring& kind, SLogicObject& object) override;

    // Read access for the episode and the tests.
    const std::map<std::wstring, CBaseRegion*>& GetRegions() const { return mRegions; }
    CBaseRegion* GetActiveRegion() const { return mActiveRegion; }
    const std::vector<SPortalInfo>& GetPortals() const { return mPortals; }
    const std::wstring& GetProbedRegionName() const { return mProbedRegionName; }

  protected:
    // A region at the front of the queue plays a mini-game with its own full-screen form.
    bool RegionPlaysFullScreenGame();
    // A mini-game with its own full-screen form stands at the front of the queue.
    bool PlaysFullScreenGame();
    void UpdatePanel(float dt, dvkgame::CMouseCursor* cursor);
    void ForEachRegion(const std::function<void(CBaseRegion&)>& visit);
    // Every region's RunLogicEvent in name order; 0 as soon as one handles the event.
    int AskRegions(const std::wstring& event, ELogicPhase phase);
    // The level for an empty scene name, else the region of exactly that name (null when none).
    CBaseBack* NamedScene(const std::wstring& scene);
    int SumWithRegions(int own, int (CBaseBack::*count)());
    // The open region while the front state is one of the three region states, else null.
    CBaseRegion* RegionInState();
    // The open region while the front state is Region, else null.
    CBaseRegion* RegionAtFront();
    // The front state replaced in place (the region's state is entered once and left once).
    void SetFrontState(EBackState state);
    void UpdateOpenRegion(float dt, dvkgame::CMouseCursor* cursor);
    void UpdateClosingRegion(float dt, dvkgame::CMouseCursor* cursor);
    // The region's sounds fade, the dim falls after `hold` seconds, the front becomes the closing state.
    void StartRegionClosing(CBaseRegion& region, float hold, EBackState closingState);
    SPortalInfo* FindPortal(int index);
    // Hint search steps. The open region's hint, or its closing; `handled` false when the level is to be
    // searched in the same press.
    bool SearchOpenRegionHint(bool& handled);
    // Region hot spots with an open task whose region offers the task kind, with the task's text; an empty
    // kind takes every open region task with a text, without asking the region.
    void CollectRegionHints(const std::wstring& taskKind, std::vector<SMouseHint>& out);
    // The tip of the last open "tips" task, else the diary's tip of the last open "text" task, else
    // "t_d_tips"; false.
    bool ShowGeneralTip();
    // A region or portal object opened: pickable, clickable, back at its file place; saved.
    void OpenLevelObject(int index, int visible);

    std::wstring mProbedRegionName;
    // Not owned: the regions belong to the logic's region registry. Ordered by plain character comparison.
    std::map<std::wstring, CBaseRegion*> mRegions;
    CBaseRegion* mActiveRegion = nullptr;
    std::vector<SPortalInfo> mPortals;
    // Render index of a portal object to that of its "POO_" highlight object.
    std::map<int, int> mPortalHighlights;
    std::wstring mHoveredRegionObject;

  private:
    void ReleaseLevel();
};
