// The scene base: every level and region is a CBaseBack. It holds the render objects of a scene file, its
// logic groups and run-time lists, loads them, starts the scene from the saved state in the profile,
// updates, draws and picks the objects, and keeps each object change in the profile.
#pragma once

#include "Back/BackRecords.h"
#include "Common/Actions.h"
#include "Common/BackStateRecords.h"
#include "Common/StoryServices.h"
#include "Profiles/ObjectState.h"
#include "SoundManagers.h"

#include <dvkgame/BaseObject.h>
#include <dvkmath/dvkmath.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;
class CBaseEpisod;
class CBaseMiniGame;
class CHintMenu;
class SBaseSaveInfo;
struct STaskState;
struct SSimpleTaskState;
struct SPredmetInfo;

namespace dvkgame
{
class CBaseGeometryObject;
class CStaticObject3D;
class CParticleSystem;
class CGManagerSound;
class CGManagerAmbientSound;
class CMouseCursor;
} // namespace dvkgame

// Nonzero while the developer hide command is on: only clickable objects are drawn.
extern int gDeveloperHideMode;

class CBaseBack : public dvkgame::CBaseObject, public CSoundManagers
{
  public:
    CBaseBack();
    ~CBaseBack() override;
    CBaseBack(const CBaseBack&) = delete;
    CBaseBack& operator=(const CBaseBack&) = delete;

    // Device resources of every visual and pick mesh; 1.
    int Load(unsigned long flags) override;
    using dvkgame::CBaseObject::Load;
    // Levels and regions draw; the base draws nothing.
    void Render() override;
    // Levels and regions run the frame; the base returns 0.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    // Frees the scene's contents; 0.
    int Release(int flags = 0) override;
    int UnLoad(unsigned long flags) override;

    // Scene files.
    virtual int LoadBack(const std::wstring& path);
    virtual int LoadAnimObjects(const std::wstring& animFile, const std::wstring& modelFile);
    virtual int LoadLogicInfo(TiXmlElement* level);
    virtual int LoadStaticObjects(const std::wstring& modelFile);
    virtual int LoadTriangleObjects(const std::wstring& pickFile);
    // Path objects; 1.
    virtual int LoadPathObjects(const std::wstring& pathFile);

    // Start steps.
    virtual void ResetRenderObjects();
    virtual void HideLogicObjects();
    virtual void ShowLogicObjects();
    virtual void RestoreSavedState();
    virtual void ResetAlphaFades();

    // Hiding and showing the logic groups: the base hides and shows nothing.
    virtual void HideSimpleObject(const std::wstring& kind, SLogicObject& object);
    virtual void HideSimpleGroup(const std::wstring& kind, std::vector<SLogicObject>& group);
    virtual void StartObjectEffects(const std::wstring& kind, SLogicObject& object);
    virtual void ShowSimpleGroup(const std::wstring& kind, std::vector<SLogicObject>& group);
    virtual void HidePiece(const std::wstring& kind, SLogicPiece& piece);
    virtual void HideComplexGroup(const std::wstring& kind, std::vector<SLogicComplex>& group);
    virtual void StartPieceEffects(const std::wstring& kind, SLogicPiece& piece);
    virtual void ShowComplexGroup(const std::wstring& kind, std::vector<SLogicComplex>& group);

    // Event routing and the command interpreter: the base handles nothing (nonzero = not handled).
    virtual int RunRegionEvent(const std::wstring& scene, const std::wstring& event, ELogicPhase phase);
    virtual int RunLogicEvent(const std::wstring& event, ELogicPhase phase);
    virtual int ExecuteCommand(const SAction& action, ELogicPhase phase);
    // Try one variant: true when its conditions hold (its Ret is then written to `ret`).
    virtual bool RunVariant(SActionVariant& variant, SActionEntry& entry, int& ret, ELogicPhase phase);
    virtual bool TestLogicCondition(const SActionIf& condition, SActionEntry& entry);
    virtual bool RunRefVariant(SActionVariant& variant, SActionEntry& entry, int& ret, ELogicPhase phase);
    virtual bool TestRefCondition(const SActionIf& condition, SActionEntry& entry);
    // The class's own reactions after the data logic; 1 (not handled) in the base.
    virtual int OnLogicEvent(const std::wstring& event, ELogicPhase phase);
    virtual bool FindLogicEntry(const std::wstring& event, SActionEntry*& out);

    // Logic-group look-ups: the base finds nothing.
    virtual bool IsLastPieceLeft(const std::wstring& kind, const std::wstring& name, int index);
    virtual bool FindPieceByIndex(int index);
    virtual bool FindPieceByIndex(int index, std::wstring& kind, SLogicComplex*& object, SLogicPiece*& piece);
    virtual bool FindComplexObject(const std::wstring& kind, const std::wstring& name);
    virtual bool FindComplexObject(const std::wstring& kind, const std::wstring& name,
                                   std::vector<SLogicComplex>*& group, SLogicComplex*& object);
    virtual bool FindSimpleByIndex(int index);
    virtual bool FindSimpleByIndex(int index, std::wstring& kind, SLogicObject*& object);
    virtual bool FindSimpleObject(const std::wstring& kind, const std::wstring& name);
    virtual bool FindSimpleObject(const std::wstring& kind, const std::wstring& name,
                                  std::vector<SLogicObject>*& group, SLogicObject*& object);

    // Mouse dispatch and taking: the base reacts to nothing.
    virtual int OnMouseMoveObject(int index, const std::wstring& groupType, const std::wstring& kind,
                                  const std::wstring& name);
    virtual int OnMouseClickObject(int index, const std::wstring& groupType, const std::wstring& kind,
                                   const std::wstring& name);
    virtual int PickSimpleObject(int index, const std::wstring& kind, const std::wstring& name);
    virtual int PickComplexPiece(int index, const std::wstring& kind, const std::wstring& name);
    virtual bool IsHintTarget(int index, const std::wstring& groupType, const std::wstring& kind,
                              const std::wstring& name);
    virtual bool CanTakeObject(int index, const std::wstring& kind, const std::wstring& name);
    virtual bool CanTakePiece(int index, const std::wstring& kind, const std::wstring& name);
    virtual int OnMouseSimpleObject(int index, int clicked);
    virtual int OnMouseComplexPiece(int index, int clicked);
    virtual int OnMouseSceneObject(int index, int clicked);
    // The hover (and click) on the picked object, -1 for none; bit 0 set for an object of a logic group.
    virtual int OnObjectMouse(int index, int clicked, dvkgame::CMouseCursor* cursor);
    virtual void SetCursorForKind(const std::wstring& kind);
    virtual void SetCursorForPush(const std::wstring& kind);
    virtual void StartTakeBurst(int index);

    // Per frame and drawing.
    virtual void UpdateObjectsAndPick(float dt, dvkgame::CMouseCursor* cursor, int noPick);
    virtual void UpdateObjects(float dt);
    virtual void ApplySceneMatrix();
    virtual void DrawObjects(int layer);
    virtual void DrawObjectInLayer(SBackObject& object, int layer);
    virtual void DrawObject(SBackObject& object);

    // Object properties by name (NameModel unless noted); none of them writes the saved state.
    virtual void SetCustomDraw(const std::wstring& name, int flag);
    virtual void SetObjectZTest(const std::wstring& name, int flag);
    virtual void SetRender2DAll(int flag);
    virtual void SetModelRender2D(int index, int flag);
    virtual void SetModelRender2D(const std::wstring& name, int flag);
    virtual void SetSceneAlpha(float alpha);
    virtual int GetObjectIndex(const std::wstring& name);
    virtual int GetTriangleIndex(const std::wstring& name);
    virtual dvkgame::CBaseGeometryObject* GetObjectModel(const std::wstring& name);
    virtual void SetVisibleFlag(const std::wstring& name, int flag);
    virtual void SetUpdateFlag(const std::wstring& name, int flag);
    virtual void SetPickFlag(const std::wstring& triangleName, int flag);
    virtual void ApplySceneMatrixToObject(const std::wstring& name);

    // Alpha fades: the base starts and advances none.
    virtual void StartAlphaFade(int index, const std::wstring& mode);
    virtual void UpdateAlphaFades(float dt, float factor);

    // This scene's saved object states in the current profile; never null.
    virtual SBaseSaveInfo* GetSaveInfo();

    // Per-object saved state, by name (NameModel, else TriangleModel) and by render-object index.
    virtual bool IsBackSaved();
    virtual bool IsObjectSaved(const std::wstring& name);
    virtual bool IsObjectSaved(int index);
    virtual void SaveObjectState(const SObjectState& state);
    virtual void SetSavedVisible(const std::wstring& name, int flag);
    virtual void SetSavedVisible(int index, int flag);
    virtual void SetSavedKind(const std::wstring& name, int kind);
    virtual void SetSavedKind(int index, int kind);
    virtual void SetSavedPosition(const std::wstring& name, const dvkmath::Vec3f& position);
    virtual void SetSavedPosition(int index, const dvkmath::Vec3f& position);
    // The object's current position: of its visual, else of its pick mesh, else (0, 0, 0).
    virtual void SetSavedPosition(const std::wstring& name);
    virtual void SetSavedPosition(int index);
    virtual void SetSavedPickable(const std::wstring& name, int flag);
    virtual void SetSavedPickable(int index, int flag);
    virtual void SetSavedUpdate(const std::wstring& name, int flag);
    virtual void SetSavedUpdate(int index, int flag);
    virtual void SetSavedRender2D(const std::wstring& name, int flag);
    virtual void SetSavedRender2D(int index, int flag);
    virtual void SetSavedTopRender(const std::wstring& name, int flag);
    virtual void SetSavedTopRender(int index, int flag);
    virtual void SetSavedInt(const std::wstring& name, int value);
    virtual void SetSavedInt(int index, int value);
    virtual void SetSavedFloat(const std::wstring& name, float value);
    virtual void SetSavedFloat(int index, float value);
    virtual bool GetSavedObject(SObjectState& state);
    virtual bool GetSavedVisible(const std::wstring& name, int& out);
    virtual bool GetSavedVisible(int index, int& out);
    virtual bool GetSavedKind(const std::wstring& name, int& out);
    virtual bool GetSavedKind(int index, int& out);
    virtual bool GetSavedPosition(const std::wstring& name, dvkmath::Vec3f& out);
    virtual bool GetSavedPosition(int index, dvkmath::Vec3f& out);
    virtual bool GetSavedPickable(const std::wstring& name, int& out);
    virtual bool GetSavedPickable(int index, int& out);
    virtual bool GetSavedUpdate(const std::wstring& name, int& out);
    virtual bool GetSavedUpdate(int index, int& out);
    virtual bool GetSavedRender2D(const std::wstring& name, int& out);
    virtual bool GetSavedRender2D(int index, int& out);
    virtual bool GetSavedTopRender(const std::wstring& name, int& out);
    virtual bool GetSavedTopRender(int index, int& out);
    virtual bool GetSavedInt(const std::wstring& name, int& out);
    virtual bool GetSavedInt(int index, int& out);
    virtual bool GetSavedFloat(const std::wstring& name, float& out);
    virtual bool GetSavedFloat(int index, float& out);
    virtual void RemoveSavedObject(const std::wstring& name);
    virtual void RemoveSavedObject(int index);
    virtual void ClearSavedBack();
    virtual void ClearSavedVisible(const std::wstring& name);
    virtual void ClearSavedVisible(int index);
    virtual void ClearSavedKind(const std::wstring& name);
    virtual void ClearSavedKind(int index);
    virtual void ClearSavedPosition(const std::wstring& name);
    virtual void ClearSavedPosition(int index);
    virtual void ClearSavedPickable(const std::wstring& name);
    virtual void ClearSavedPickable(int index);
    virtual void ClearSavedUpdate(const std::wstring& name);
    virtual void ClearSavedUpdate(int index);
    virtual void ClearSavedRender2D(const std::wstring& name);
    virtual void ClearSavedRender2D(int index);
    virtual void ClearSavedTopRender(const std::wstring& name);
    virtual void ClearSavedTopRender(int index);
    virtual void ClearSavedInt(const std::wstring& name);
    virtual void ClearSavedInt(int index);
    virtual void ClearSavedFloat(const std::wstring& name);
    virtual void ClearSavedFloat(int index);

    // Activity queue: the base queues nothing.
    virtual void EnqueueState(EBackState state, int argument);
    virtual void FinishState(int argument);
    virtual void EnterState(int argument);
    virtual void LeaveState(int argument);

    // Camera zoom and reveal: the base zooms nothing.
    // Each is refused (false) in the wrong zoom state.
    virtual bool StartZoomIn(const dvkmath::Vec3f& target, float zoomFactor, float frameScale);
    virtual bool StartZoomToObject(const std::wstring& name, float zoomFactor, float frameScale);
    virtual bool StartZoomOut();
    virtual void UpdateZoom(float dt);
    virtual void MoveZoomedView(const dvkmath::Vec3f& point);
    virtual void RenderZoomFrame();
    virtual void SetRevealAlpha(float alpha);
    virtual void ApplyZoomMatrix();
    virtual void AddCameraReveal(const std::wstring& type, const std::wstring& kind,
                                 const std::wstring& name);
    virtual void AddCameraRevealByMask(const std::wstring& pattern, int first, int last);
    virtual void FinishCameraReveal();

    // Timer and give-item states.
    virtual void UpdateTimerState(float dt);
    virtual void UpdateGiveItemState(float dt, dvkgame::CMouseCursor* cursor);
    virtual void RenderGiveItemState();

    // Glints and highlights.
    virtual void StartZoneGlint(int index, int mode);
    // Ends the object's glint emitters (the flag goes to the emitter state change).
    virtual void RemoveObjectGlint(int index, int flag);
    virtual void UpdateGlints(float dt);
    virtual void FlashGlints(int index);
    // Switches the object's glints off now; their random cycle starts again.
    virtual void StopGlints(int index);
    virtual void AddHighlight(int index, int selIndex);
    virtual void StartHighlight(int index);
    virtual void ResetHighlights();
    virtual void RemoveHighlight(int index);
    virtual void ShowWrongHighlight(int index);
    virtual void UpdateHighlights(float dt);
    // Draws a highlight mesh with its highlight record's strength.
    virtual void DrawHighlighted(dvkgame::CBaseGeometryObject* visual);
    virtual void SetHighlightsAlpha(float alpha);

    // Mini-game state.
    virtual void UpdateMiniGameState(float dt, dvkgame::CMouseCursor* cursor);
    virtual void RenderMiniGameState();
    virtual void OnMiniGameWon(const std::wstring& name);

    // Tips.
    virtual void ShowCharacterTip(const std::wstring& key);
    virtual void ShowTextTip(const std::wstring& key, const std::wstring& section);
    virtual void ShowTipString(const std::wstring& text);
    virtual void ShowItemHintTip(const std::wstring& item);

    // Dialog state.
    virtual void QueueDialog(const std::wstring& name, int dim);
    virtual void UpdateDialogState(float dt, dvkgame::CMouseCursor* cursor);
    virtual void RenderDialogState();

    // Overlays.
    virtual void DimOverlayIn(float alpha);
    virtual void DimOverlayOut(float alpha);
    virtual void UpdateDimOverlay(float dt);
    virtual void RenderDimOverlay();
    virtual void FadeOverlayIn();
    virtual void FadeOverlayOut();
    virtual void UpdateFadeOverlay(float dt);
    virtual void RenderFadeOverlay();

    // Path objects: the base has none.
    virtual int StartPathObject(const std::wstring& name, const std::wstring& event, int wait);
    virtual int StopPathObject(const std::wstring& name, int runEvent);
    virtual void FinishPathObjects(int flag);
    virtual void UpdatePathObjects(float dt);

    // The render objects named pattern + first .. pattern + last (see the numbered ranges), in order.
    virtual void CollectNumberedObjects(const std::wstring& pattern, int first, int last,
                                        std::vector<int>& out);

    // Developer keys.
    virtual bool PollDeveloperKeys(std::wstring& command);
    // Nonzero when the command was handled.
    virtual int RunDeveloperCommand(const std::wstring& command);
    virtual int RunDeveloperCommandLine(const std::vector<std::wstring>& words);
    virtual void UpdateDeveloperMode();

    virtual void FlushActivities();

    // Hint zoom and hint targets.
    virtual void ShowHintObject(int index);
    virtual void UpdateHintState(float dt);
    virtual bool AddHintTarget(const std::wstring& kind, const std::wstring& name, std::vector<int>& ids,
                               int id, const std::wstring& taskKind);

    // Delayed commands.
    virtual void RunDueCommands(float dt);
    virtual void RunAllDelayedCommands();

    // Message state and input block.
    virtual int ShowMessage(const std::wstring& textId);
    virtual void ShowSceneHint(const std::wstring& textId);
    virtual void EnterMessageState();
    virtual void UpdateMessageState(float dt, dvkgame::CMouseCursor* cursor);
    virtual void RenderMessageState();
    virtual bool IsMessageShown();
    virtual bool IsInputBlocked(dvkgame::CMouseCursor* cursor);

    // Whether a level hook's event belongs to the given object (case-insensitive).
    virtual bool IsObjectEvent(const std::wstring& event, const std::wstring& groupType,
                               const std::wstring& kind, const std::wstring& name,
                               const std::wstring& objectName);

    // Life cycle.
    // Releases, then reads the scene file and creates the three sound managers; 1, or 0 on failure.
    virtual int LoadScene(const std::wstring& path);
    virtual void ReInit();
    virtual int InitBack(CBaseEpisod* episode, CBaseBack* parent);
    virtual int InitBackFromSave(CBaseEpisod* episode, CBaseBack* parent);
    // flags bit 1: run the entry events; bit 4: objects of draw mode 0 go to the top layer.
    virtual int StartBack(int flags);

    // The logic runner: the base handles nothing.
    virtual int RunRegionLogic(const std::wstring& scene, const std::wstring& event, ELogicPhase phase);
    virtual int RunLogic(const std::wstring& event, ELogicPhase phase);
    virtual bool HasLogicEntry(const std::wstring& event);

    // Tasks: the base opens and deletes none.
    virtual void OpenSimpleTask(const std::wstring& kind, const std::wstring& name, const std::wstring& mode);
    virtual void OpenComplexTask(const std::wstring& kind, const std::wstring& name,
                                 const std::wstring& mode);
    virtual void DeleteSimpleTask(const std::wstring& kind, const std::wstring& name);
    virtual void DeleteComplexTask(const std::wstring& kind, const std::wstring& name);

    // Object operations of the commands, routed (scene name first) and direct; each change is saved.
    virtual void SetObjectUpdate(const std::wstring& scene, const std::wstring& name, int flag);
    virtual void SetObjectUpdate(const std::wstring& name, int flag);
    virtual void SetObjectRender2D(const std::wstring& scene, const std::wstring& name, int flag);
    virtual void SetObjectRender2D(const std::wstring& name, int flag);
    virtual void SetObjectTopRender(const std::wstring& scene, const std::wstring& name, int flag);
    virtual void SetObjectTopRender(const std::wstring& name, int flag);
    virtual void SetObjectVisible(const std::wstring& scene, const std::wstring& name, int flag,
                                  const std::wstring& mode, int reload);
    virtual void SetObjectVisible(const std::wstring& name, int flag, const std::wstring& mode, int reload);
    virtual void SetObjectPickable(const std::wstring& scene, const std::wstring& triangleName, int flag);
    virtual void SetObjectPickable(const std::wstring& triangleName, int flag);
    virtual void SetVisibleByMask(const std::wstring& scene, const std::wstring& pattern, int flag,
                                  const std::wstring& mode, int reload, int first, int last);
    virtual void SetVisibleByMask(const std::wstring& pattern, int flag, const std::wstring& mode, int reload,
                                  int first, int last);
    virtual void SetPickableByMask(const std::wstring& scene, const std::wstring& pattern, int flag,
                                   int first, int last);
    virtual void SetPickableByMask(const std::wstring& pattern, int flag, int first, int last);

    // Task visibility: the base changes nothing.
    virtual void SetSimpleTaskVisible(const std::wstring& kind, const std::wstring& name, int visible,
                                      const std::wstring& mode, int reset);
    virtual void SetComplexTaskVisible(const std::wstring& kind, const std::wstring& name, int visible,
                                       const std::wstring& mode, int reset);

    // Object queries of the conditions, routed and direct.
    virtual bool IsObjectUpdated(const std::wstring& scene, const std::wstring& name);
    virtual bool IsObjectUpdated(const std::wstring& name);
    virtual bool IsObjectVisible(const std::wstring& scene, const std::wstring& name);
    virtual bool IsObjectVisible(const std::wstring& name);
    virtual bool IsObjectPickable(const std::wstring& scene, const std::wstring& triangleName);
    virtual bool IsObjectPickable(const std::wstring& triangleName);

    virtual void CollectComplexPieces(const std::wstring& kind, STaskState& task);

    // First-visit (Beg) and end counters of the episode state: a named region of this level, or this scene.
    virtual void MarkVisited(const std::wstring& scene);
    virtual void MarkVisited();
    virtual void MarkEndStep(const std::wstring& scene);
    virtual void MarkEndStep();

    virtual void QueueSceneDialog(const std::wstring& name, int dim);
    // False when the item already waits for the item-found window.
    virtual bool QueueGiveItem(const std::wstring& item);

    // Hint counts: the base counts none.
    virtual bool HasClickablePieces(const std::wstring& kind, const std::wstring& name);
    virtual int CountHintFindObjects();
    virtual int CountHintObjects();
    virtual int CountHintPushObjects();
    virtual int CountHintMouseObjects();

    virtual bool IsIdle();
    // The mini-game at the front of the activity queue, once its state has begun; else null.
    CBaseMiniGame* GetPlayingMiniGame() const;
    virtual bool SearchHint();
    virtual bool CanLeave();
    virtual bool OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point);
    virtual void OnItemDragEnd(const std::wstring& item);
    virtual void OnReset(int value);
    // Both forget this scene's record in the current profile (by its own name).
    virtual void ClearSavedState(int value);
    virtual void ResetSavedState(int value);

    // Stops every sound of the scene and leaves its mini-game.
    virtual void ReleaseSounds();
    // Levels and regions update their sounds; the base does nothing.
    virtual void UpdateSounds(float dt);

    // Read access for the levels, the regions and the tests.
    const std::vector<SBackObject>& GetObjects() const { return mObjects; }
    const SimpleGroupMap& GetSimpleGroups() const { return mSimpleGroups; }
    const ComplexGroupMap& GetComplexGroups() const { return mComplexGroups; }
    CBaseBack* GetParentBack() const { return mParent; }

  protected:
    // Hint search stages shared by levels and regions, each in the order of its group's objects.
    struct SPushHint
    {
        std::wstring item;
        std::wstring tip;
    };
    struct SMouseHint
    {
        int index;
        std::wstring tip;
    };
    // Open find pieces and open find and free objects the hint test accepts.
    void CollectFindHints(std::vector<int>& out);
    // Owned items with an open push task and a hint target, kept only when the logic has a tip for them.
    void CollectPushHints(std::vector<SPushHint>& out);
    // Open mouse objects with a task text (no hint test), and those the hint test accepts.
    void CollectMouseTipHints(std::vector<SMouseHint>& out);
    void CollectMouseHints(std::vector<int>& out);
    // Pick index floor(RandomFloat() * count), count - 1 when that gives count.
    static size_t RandomPick(size_t count);
    // The shows of a stage, each with one candidate picked at random; false without candidates. A zoom
    // alone; a zoom with the candidate's tip when it has one; an item's tip alone (the task's text, else the
    // item's KeyTextTips), with no zoom to its hot spot.
    bool ShowRandomZoom(const std::vector<int>& candidates);
    bool ShowZoomHint(const std::vector<SMouseHint>& candidates);
    bool ShowPushTip(const std::vector<SPushHint>& candidates);
    // The episode progress's task of that kind and name while it is open (state 1), else null.
    static const SSimpleTaskState* FindOpenSimpleTask(const wchar_t* kind, const std::wstring& name);
    static const STaskState* FindOpenComplexTask(const wchar_t* kind, const std::wstring& name);
    // The logic's record of a push item, null when the logic does not list it.
    const SPredmetInfo* FindPushItem(const std::wstring& item) const;

    // The developer word "win" of levels and regions: with a mini-game at the front of the activity
    // queue, ends it as won and finishes that state; false for another word or another state.
    bool WinFrontMiniGame(const std::wstring& command);

    // Mouse dispatch: the take steps.
    // The hover, highlight, cursor and click of an object of a logic group; bit 0 set.
    int OnMouseGroupObject(int index, int clicked, const std::wstring& groupType, const std::wstring& kind,
                           const std::wstring& name);
    void PlayInterfaceSound(const wchar_t* name);
    // The episode's runner in phase Run; 1 (not handled) without an episode.
    int RunEpisodeLogic(const std::wstring& event);
    const std::wstring& TriangleNameAt(int index);
    void MarkObjectDone(int index);
    void MarkPushDone(int index);
    void RefusePush(int index, const std::wstring& name);
    void RemoveOpenPiece(SLogicComplex& complex, int index);
    // A region lowers its End counter in the episode state.
    void DecRegionCounter();

    // Logic groups: object flags (saved when asked), transforms, pick regions, alpha and counts.
    void SetObjectFlags(int index, int visible, int pickable, int kind, bool save);
    void ReloadObjectTransform(int index, bool visual);
    void PreparePickRegion(int index);
    void SetVisualAlpha(int index, float alpha);
    // Appends the pieces of the task's remaining numbers to the open list (with their effects when a
    // kind is given).
    void FillOpenPieces(SLogicComplex& complex, const STaskState& task, const std::wstring* effectsKind);
    void ShowTaskObject(int index, int visible, const std::wstring& mode, int reset, const wchar_t* type,
                        const std::wstring& kind, const std::wstring& name);
    int CountOpenSimple(const wchar_t* kind);
    int CountOpenPieces(const wchar_t* kind, bool objectsOnly);

    // Activity queue.
    EBackState FrontState() const;
    void CountIn();
    void CountOut();
    void EnterPathState(int argument);
    // Starts a waited path when it reaches the front of the queue; the path objects give it its behaviour.
    virtual void StartWaitedPath(const SRunningPath& path);

    // Command interpreter, by verb.
    void RunVisibleCommand(const SAction& action);
    void RunOpenCommand(const SAction& action);
    void RunAddCommand(const SAction& action);
    void RunDeleteCommand(const SAction& action);
    void RunRunCommand(const SAction& action, ELogicPhase phase);
    void RunCursorCommand(const SAction& action);
    void RunUpdateCommand(const SAction& action);
    void RunVisibleMaskCommand(const SAction& action);
    void RunStopCommand(const SAction& action, ELogicPhase phase);
    void RunRenderCommand(const SAction& action);
    void RunTextTipsCommand(const SAction& action);
    void StartMiniGameCommand(const std::wstring& name);
    void CameraCommand(const SAction& action);

    // The run-time resets shared by attaching and starting the scene (scene matrix, counters, queues,
    // overlays, paths, highlights, delayed commands).
    void ResetRunState();
    // The pick walk of UpdateObjectsAndPick at a world point.
    void UpdateAndPickAt(float dt, dvkgame::CMouseCursor* cursor, const dvkmath::Vec3f& point, int clicked,
                         int noPick);
    // NameModel, else TriangleModel -> index; -1 when neither holds the name.
    int FindObjectByEitherName(const std::wstring& name) const;
    SBackObject* ObjectAt(int index);
    // The level name and this scene's region name (empty for a level) of the saved-state key.
    bool IsRegion() const { return mParent != nullptr; }
    std::wstring SaveLevelName() const;
    // Calls the level accessor (level, model, object, args) or, in a region, the region accessor (level,
    // region, model, object, args) of the current profile for the object at `index`; `missing` when the
    // index is not a render object.
    template <class R, class LevelFn, class RegionFn, class... Args>
    R CallSaveAccessor(int index, R missing, LevelFn levelFn, RegionFn regionFn, Args&&... args);
    // Drops logic records whose render-object indices lie outside the render objects.
    void DropOutOfRangeLogicRecords();
    bool IsValidIndex(int index) const { return index >= 0 && index < int(mObjects.size()); }
    // Path objects: the settings at the start and at the end of a run, and the index of a name.
    void ApplyPathStartSettings(SPathObject& path);
    void ApplyPathEndSettings(SPathObject& path);
    int FindPathObject(const std::wstring& name) const;
    // The visibility set on the object and kept in the saved state.
    void SetAndSaveVisible(int index, int flag);
    // The zoom's matrix step for the current factor (the frame moves with the clamps while zooming in).
    void ApplyZoomStep(bool moveFrame, bool regionTerm);
    // The visual of a simple or complex logic object of the reveal list, each given the alpha.
    void ForEachRevealVisual(const SCameraReveal& reveal, const std::function<void(SBackObject&)>& visit);

    // The story services of the attached episode, made again whenever mEpisode has changed.
    CStoryServices& Story() const;

    CBaseEpisod* mEpisode = nullptr;
    mutable std::unique_ptr<CStoryServices> mStory;
    mutable CBaseEpisod* mStoryEpisode = nullptr;
    CBaseBack* mParent = nullptr;
    int mActiveCount = 0;
    int mBusyCount = 0;
    std::vector<EBackState> mActivityQueue;
    std::vector<SBackObject> mObjects;
    BackIndexMap mModelIndex;
    BackIndexMap mTriangleIndex;
    SimpleGroupMap mSimpleGroups;
    ComplexGroupMap mComplexGroups;
    dvkmath::Mat4f mSceneMatrix;
    std::vector<SAlphaFade> mAlphaFades;
    std::vector<STimerEntry> mTimers;
    std::vector<std::wstring> mGiveItems;
    std::vector<SGlintRecord> mGlints;
    std::vector<SHighlightRecord> mHighlights;
    dvkgame::CParticleSystem* mGlintParticles = nullptr;
    dvkgame::CParticleSystem* mEffectParticles = nullptr;
    CBaseMiniGame* mMiniGame = nullptr;
    int mDialogDim = 1;
    std::vector<SDialogEntry> mDialogs;
    dvkgame::CStaticObject3D* mDimModel = nullptr;
    int mDimState = 0;
    float mDimFactor = 1.0f;
    float mDimAlpha = 1.0f;
    std::vector<SPathObject> mPathObjects;
    std::vector<SRunningPath> mRunningPaths;
    std::vector<SRunningPath> mWaitedPaths;
    int mFindFlag = 0;
    dvkgame::CStaticObject3D* mZoomFrame = nullptr;
    int mZoomState = 0;
    float mZoomFactorFrom = 0.0f;
    float mZoomFactorTo = 0.0f;
    float mZoomFactorNow = 0.0f;
    float mFrameScaleFrom = 0.0f;
    float mFrameScaleTo = 0.0f;
    float mFrameScaleNow = 0.0f;
    dvkmath::Vec3f mZoomFrom;
    dvkmath::Vec3f mZoomTarget;
    dvkmath::Vec3f mZoomOffset;
    dvkmath::Vec3f mFramePosition;
    float mZoomTime = 0.0f;
    float mZoomFactor = 1.0f;
    float mFrameScale = 1.0f;
    std::vector<SCameraReveal> mReveals;
    std::vector<SZoomCommand> mZoomCommands;
    int mHintPhase = 0;
    float mHintTimer = 0.0f;
    int mHintObject = -1;
    dvkgame::CStaticObject3D* mFadeModel = nullptr;
    int mFadeState = 0;
    float mFadeFactor = 1.0f;
    std::vector<SAction> mDelayedActions;
    std::wstring mMessageText;
    CHintMenu* mHintBox = nullptr;
    std::wstring mProbeRegion;
};
