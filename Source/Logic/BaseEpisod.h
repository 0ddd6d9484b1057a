// The controller of the running episode: its levels and which one plays, the fades between them, the
// cut-scenes, mini-games and the diary inside the episode, the episode's named actions and delayed
// commands, its three sound managers, and the services scenes, regions and the game panel ask of it.
#pragma once

#include "Common/Actions.h"
#include "SoundManagers.h"

#include <dvkmath/dvkmath.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CBaseLevel;
class CBaseMiniGame;
class CRolik;

namespace dvkgame
{
class CMouseCursor;
class CStaticObject3D;
class CBaseGeometryObject;
class CGManagerSound;
class CGManagerAmbientSound;
} // namespace dvkgame

enum class EEpisodState : int32_t
{
    Idle = 0,       // nothing runs; the episode has ended
    Level = 1,      // the current level plays
    EnterLevel = 2, // the level has been loaded and fades in
    LeaveLevel = 3, // the level fades out, then is unloaded and the next state requested
    Rolik = 4,      // a cut-scene of the episode plays
    MiniGame = 5,   // a mini-game of the episode plays full screen
    Pause = 6,      // one frame: the update returns 2 and the remembered state is asked for again
    DiaryLeave = 7, // back from the diary: the level fades in
    Diary = 8,      // the diary is open
    DiaryEnter = 9, // the level fades out before the diary
    DiaryShow = 10, // the diary fades in
    DiaryHide = 11  // the diary fades out
};

class CBaseEpisod : public CSoundManagers
{
  public:
    CBaseEpisod();
    virtual ~CBaseEpisod();
    CBaseEpisod(const CBaseEpisod&) = delete;
    CBaseEpisod& operator=(const CBaseEpisod&) = delete;

    // The first back of the episode whose name equals `name` without regard to case; null when none.
    virtual CBaseLevel* FindBack(const std::wstring& name);
    // An empty back name runs the episode's logic; else the named back's region event (0 without it).
    virtual int RunBackEvent(const std::wstring& back, const std::wstring& region, const std::wstring& event,
                             ELogicPhase phase);

    // The named-action runner: 0 the event was handled, nonzero not.
    virtual int RunLogic(const std::wstring& event, ELogicPhase phase);
    // Carries out one command (phase Run with a time above 0 queues it); 1.
    virtual int ExecuteAction(const SAction& action, ELogicPhase phase);
    virtual bool RunStep(SActionVariant& variant, SActionEntry& entry, int& ret, ELogicPhase phase);
    virtual bool CheckCondition(const SActionIf& condition, SActionEntry& entry);
    virtual bool RunRefStep(SActionVariant& variant, SActionEntry& entry, int& ret, ELogicPhase phase);
    virtual bool TestRefCondition(const SActionIf& condition, SActionEntry& entry);
    // The code hook after an event; 1 (not handled).
    virtual int OnLogicEvent(const std::wstring& event, ELogicPhase phase);

    // The fade overlay: StartFadeIn clears a dark screen, StartFadeOut darkens it (speed: alpha per second).
    virtual void StartFadeIn(float speed);
    virtual void StartFadeOut(float speed);
    // True while the fade runs.
    virtual bool UpdateFade(float dt);
    virtual void RenderFade();
    // Makes the requested state current with its entry actions; true when the state changed.
    virtual bool UpdateTransition();
    virtual bool AllBacksDone();
    virtual bool IsComplete();
    // Leaves the level for the mini-game of that name; false when there is none.
    virtual bool RunMiniGame(const std::wstring& name);
    virtual void UpdateDelayedActions(float dt);
    // Runs the waiting commands at once (smallest time first) and empties the list.
    virtual void FlushDelayedActions();
    // The current level is loaded and neither entered nor left (Level and the diary states).
    virtual bool IsInScene();

    // A new episode on the state gEpisodState holds; false when it cannot start.
    virtual bool Init();
    // The episode of a resumed game; false when it cannot start.
    virtual bool InitFromSave();
    // False when nothing was asked for at the start.
    virtual bool Start();
    // 1 the episode has ended, 2 a pause was requested, 0 otherwise.
    virtual int Update(float dt, dvkgame::CMouseCursor* cursor);
    virtual void Render();

    virtual int RunBackLogic(const std::wstring& back, const std::wstring& region, const std::wstring& event,
                             ELogicPhase phase);
    // The runner of an "ActionE" command without a back: never asks the backs, and runs nothing when the
    // test run shows the event handled.
    virtual int RunLogicChecked(const std::wstring& event, ELogicPhase phase);
    virtual bool HasLogic(const std::wstring& event);

    // Object operations forwarded to a named back (scene: empty for the level, else its region).
    virtual void SetObjectUpdate(const std::wstring& back, const std::wstring& scene,
                                 const std::wstring& object, int flag);
    virtual void SetObjectRender2D(const std::wstring& back, const std::wstring& scene,
                                   const std::wstring& object, int flag);
    virtual void SetObjectTopRender(const std::wstring& back, const std::wstring& scene,
                                    const std::wstring& object, int flag);
    virtual void SetObjectVisible(const std::wstring& back, const std::wstring& scene,
                                  const std::wstring& object, int flag, const std::wstring& mode, int reload);
    virtual void SetObjectPickable(const std::wstring& back, const std::wstring& scene,
                                   const std::wstring& triangle, int flag);
    virtual void SetVisibleByMask(const std::wstring& back, const std::wstring& scene,
                                  const std::wstring& pattern, int flag, const std::wstring& mode, int reload,
                                  int first, int last);
    virtual void SetPickableByMask(const std::wstring& back, const std::wstring& scene,
                                   const std::wstring& pattern, int flag, int first, int last);

    // Tasks.
    virtual void SetSimpleTaskVisible(const std::wstring& kind, const std::wstring& name, int flag,
                                      const std::wstring& mode, int value);
    virtual void SetComplexTaskVisible(const std::wstring& kind, const std::wstring& name, int flag,
                                       const std::wstring& mode, int value);
    virtual void SetSimpleTaskTips(const std::wstring& kind, const std::wstring& name,
                                   const std::wstring& text);
    virtual void SetComplexTaskTips(const std::wstring& kind, const std::wstring& name,
                                    const std::wstring& text);
    virtual void OpenSimpleTask(const std::wstring& kind, const std::wstring& name, const std::wstring& text,
                                const std::wstring& mode);
    virtual void AddComplexObject(const std::wstring& kind, const std::wstring& name,
                                  const std::wstring& text, const std::wstring& mode);
    virtual void DeleteSimpleTask(const std::wstring& kind, const std::wstring& name);
    virtual void DeleteComplexTask(const std::wstring& kind, const std::wstring& name);
    virtual void AddFindObjectToPanel(const std::wstring& name);

    // Queries of the conditions.
    virtual bool IsObjectUpdated(const std::wstring& back, const std::wstring& scene,
                                 const std::wstring& object);
    virtual bool IsObjectVisible(const std::wstring& back, const std::wstring& scene,
                                 const std::wstring& object);
    virtual bool IsObjectPickable(const std::wstring& back, const std::wstring& scene,
                                  const std::wstring& triangle);
    virtual bool IsComplexTaskVisible(const std::wstring& kind, const std::wstring& name);
    virtual bool IsSimpleTaskVisible(const std::wstring& kind, const std::wstring& name);
    virtual bool IsComplexTaskOpen(const std::wstring& kind, const std::wstring& name);
    virtual bool IsSimpleTaskOpen(const std::wstring& kind, const std::wstring& name);
    virtual bool IsComplexTaskDeleted(const std::wstring& kind, const std::wstring& name);
    virtual bool IsSimpleTaskDeleted(const std::wstring& kind, const std::wstring& name);
    virtual bool CountRestKus(const std::wstring& kind, const std::wstring& name, int count);
    // First-visit (Beg) and End counters of a scene of a named back.
    virtual void MarkVisited(const std::wstring& back, const std::wstring& scene);
    virtual void ClearVisited(const std::wstring& back, const std::wstring& scene);

    // Taking objects and pieces, items.
    virtual bool SetObjectTaken(const std::wstring& kind, const std::wstring& name);
    virtual bool TakeKusok(const std::wstring& kind, const std::wstring& name, int piece,
                           dvkgame::CBaseGeometryObject* visual);
    virtual bool CanTakeKusok(const std::wstring& kind, const std::wstring& name, int piece);
    virtual void AddPredmet(const std::wstring& item, const std::wstring& mode);
    virtual void GivePredmet(const std::wstring& item);
    // The next Level frame copies the level's hint counts to the panel.
    virtual void RequestCounterUpdate();

    // Game panel requests.
    virtual bool CanUseHint();
    virtual int SearchHint();
    // Remembers the current state and asks for the one-frame Pause; true.
    virtual bool RequestPause();
    virtual bool CanLeave();
    // Asks for the remembered state again; true.
    virtual bool Resume();
    // While the logic is paused under a menu: the level's music and sounds go on.
    virtual void UpdatePaused(float dt);
    virtual int OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point);
    virtual void OnItemDragEnd(const std::wstring& item);

    // Unloads what runs (a running cut-scene is skipped and a mini-game cancelled first) and frees the
    // sound managers.
    virtual void Release();
    virtual int RunDeveloperCommandLine(const std::vector<std::wstring>& words);
    // The current scene writes its state and the delayed commands run, before the game is saved.
    virtual void PrepareSave();
    virtual bool FindPanelPair(const std::wstring& item, std::wstring& other);
    virtual bool HasPanelAction(const std::wstring& item);
    virtual bool IsReplacePredmet(const std::wstring& item);

    // Sounds: the level's, the panel's and the episode's together, then each manager of the episode.
    virtual void FadeOutAllSounds();
    virtual void PauseEpisodeSounds();
    virtual void ResumeEpisodeSounds();

    // Stops what the episode runs now, at once (the logic leaves the episode).
    virtual void AbortCurrent();
    // The diary.
    virtual bool CanOpenDiary();
    // In state Level plays the diary's sound and asks for DiaryEnter; false.
    virtual bool OpenDiary();
    virtual void AddBookTab(const std::wstring& tab);

    // Read access for the logic, the panel and the tests.
    EEpisodState GetState() const { return mState; }
    EEpisodState GetRequestedState() const { return mRequestedState; }
    EEpisodState GetNextState() const { return mNextState; }
    CBaseLevel* GetCurrentBack() const { return mCurrentBack; }
    const std::vector<CBaseLevel*>& GetBacks() const { return mBacks; }
    const std::wstring& GetName() const { return mName; }
    float GetFadeAlpha() const { return mFadeAlpha; }
    int GetFadeDir() const { return mFadeDir; }
    const std::vector<SAction>& GetDelayedActions() const { return mDelayedActions; }
    dvkgame::CGManagerSound* GetSounds() const { return mSounds.get(); }
    dvkgame::CGManagerAmbientSound* GetAmbient() const { return mAmbientSound.get(); }
    dvkgame::CGManagerAmbientSound* GetMusic() const { return mMusic.get(); }

  protected:
    // Takes the episode's levels from gLevels and attaches them (from a save or new); false on failure.
    bool AttachBacks(bool fromSave);
    // Empties the lists and states and creates the three sound managers.
    void ResetForInit();
    // Requests `state`, with `next` as the state after a LeaveLevel.
    void Request(EEpisodState state, EEpisodState next);
    // After a cut-scene or mini-game: back to the level gEpisodState names, else the end.
    void ReturnToLevel();
    // An ended mini-game: the return sequence, "del_mini_" when won, unload and forget it.
    void FinishMiniGame(bool won);
    // The frames of the states that do more than a line.
    void UpdateLevelState(float dt, dvkgame::CMouseCursor* cursor);
    void RunEndSequence();
    void FinishLeaveLevel();
    void UpdateRolikState(float dt, dvkgame::CMouseCursor* cursor);
    // An ended cut-scene: the return sequence, unloaded, "a_end_rolik_" raised, forgotten.
    void FinishRolik();
    void UpdateMiniGameState(float dt, dvkgame::CMouseCursor* cursor);
    void UpdateDiaryState(float dt, dvkgame::CMouseCursor* cursor);
    // The episode's ambient and music, and the level's ambient, under the diary.
    void UpdateDiarySounds(float dt);
    // Entry actions of the requested states that do something.
    void EnterLevelState();
    void EnterRolikState();
    void EnterMiniGameState();
    void PauseAllEffectSounds();
    void ResumeAllEffectSounds();
    void SetFadeModelAlpha();
    // The runner of RunLogic and RunLogicChecked; `askBacks` passes an event to the backs.
    int RunEntry(const std::wstring& event, ELogicPhase phase, bool askBacks);
    // Runs the variant's commands when every condition holds (`holds`), writing its Ret; false otherwise.
    template <class Test> bool ApplyVariant(SActionVariant& variant, int& ret, ELogicPhase phase, Test holds);
    // 0 from the first back that handles the event, else 1.
    int AskBacks(const std::wstring& event, ELogicPhase phase);
    void OpenLevel(const std::wstring& name);
    // The commands of the verb Run; `now` skips the sound commands.
    void ExecuteRun(const SAction& action, ELogicPhase phase, bool now);
    // Every back gets `call` with the mode: in camera mode (when `cameraHere`) only the current back
    // gets it and the others an empty one.
    template <class Call> void TellBacks(const std::wstring& mode, bool cameraHere, Call call);

    EEpisodState mState = EEpisodState::Idle;
    EEpisodState mRequestedState = EEpisodState::Idle;
    EEpisodState mNextState = EEpisodState::Idle;
    CBaseLevel* mCurrentBack = nullptr;
    CBaseLevel* mPendingBack = nullptr;
    CRolik* mRolik = nullptr;
    CBaseMiniGame* mMiniGame = nullptr;
    std::vector<CBaseLevel*> mBacks;
    dvkgame::CStaticObject3D* mFadeModel = nullptr;
    float mFadeAlpha = 0.0f;
    int mFadeDir = 0;
    float mFadeSpeed = 0.0f;
    std::wstring mName;
    int mRefreshCounters = 1;
    std::vector<SAction> mDelayedActions;
};
