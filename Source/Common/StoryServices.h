// What the scenes and the game panel ask of the story, behind one seam: the calls on the episode that
// runs them and the look-ups in the story's item tables and registries. The game's services
// (Logic/StoryServices.cpp) forward to that episode and to gLogic, so the lower folders never include
// the story's headers.
#pragma once

#include "Common/Actions.h"
#include "Common/PredmetInfo.h"

#include <dvkmath/dvkmath.h>

#include <memory>
#include <string>

class CBaseEpisod;
class CBaseMiniGame;
class CBaseRegion;
class CRolik;

namespace dvkgame
{
class CBaseGeometryObject;
class CDialogManager;
class CGUIForm;
} // namespace dvkgame

class CStoryServices
{
  public:
    CStoryServices() = default;
    virtual ~CStoryServices() = default;
    CStoryServices(const CStoryServices&) = delete;
    CStoryServices& operator=(const CStoryServices&) = delete;

    // The episode's calls, as CBaseEpisod declares them; only while an episode is attached.
    virtual int RunBackEvent(const std::wstring& back, const std::wstring& region, const std::wstring& event,
                             ELogicPhase phase) = 0;
    virtual int RunLogic(const std::wstring& event, ELogicPhase phase) = 0;
    virtual int RunBackLogic(const std::wstring& back, const std::wstring& region, const std::wstring& event,
                             ELogicPhase phase) = 0;
    virtual bool HasLogic(const std::wstring& event) = 0;
    virtual void SetObjectUpdate(const std::wstring& back, const std::wstring& scene,
                                 const std::wstring& object, int flag) = 0;
    virtual void SetObjectRender2D(const std::wstring& back, const std::wstring& scene,
                                   const std::wstring& object, int flag) = 0;
    virtual void SetObjectTopRender(const std::wstring& back, const std::wstring& scene,
                                    const std::wstring& object, int flag) = 0;
    virtual void SetObjectVisible(const std::wstring& back, const std::wstring& scene,
                                  const std::wstring& object, int flag, const std::wstring& mode,
                                  int reload) = 0;
    virtual void SetObjectPickable(const std::wstring& back, const std::wstring& scene,
                                   const std::wstring& triangle, int flag) = 0;
    virtual void SetVisibleByMask(const std::wstring& back, const std::wstring& scene,
                                  const std::wstring& pattern, int flag, const std::wstring& mode, int reload,
                                  int first, int last) = 0;
    virtual void SetPickableByMask(const std::wstring& back, const std::wstring& scene,
                                   const std::wstring& pattern, int flag, int first, int last) = 0;
    virtual void SetSimpleTaskTips(const std::wstring& kind, const std::wstring& name,
                                   const std::wstring& text) = 0;
    virtual void SetComplexTaskTips(const std::wstring& kind, const std::wstring& name,
                                    const std::wstring& text) = 0;
    virtual void OpenSimpleTask(const std::wstring& kind, const std::wstring& name, const std::wstring& text,
                                const std::wstring& mode) = 0;
    virtual void AddComplexObject(const std::wstring& kind, const std::wstring& name,
                                  const std::wstring& text, const std::wstring& mode) = 0;
    virtual void DeleteSimpleTask(const std::wstring& kind, const std::wstring& name) = 0;
    virtual void DeleteComplexTask(const std::wstring& kind, const std::wstring& name) = 0;
    virtual void AddFindObjectToPanel(const std::wstring& name) = 0;
    virtual bool IsObjectUpdated(const std::wstring& back, const std::wstring& scene,
                                 const std::wstring& object) = 0;
    virtual bool IsObjectVisible(const std::wstring& back, const std::wstring& scene,
                                 const std::wstring& object) = 0;
    virtual bool IsObjectPickable(const std::wstring& back, const std::wstring& scene,
                                  const std::wstring& triangle) = 0;
    virtual bool IsComplexTaskVisible(const std::wstring& kind, const std::wstring& name) = 0;
    virtual bool IsSimpleTaskVisible(const std::wstring& kind, const std::wstring& name) = 0;
    virtual bool IsComplexTaskOpen(const std::wstring& kind, const std::wstring& name) = 0;
    virtual bool IsSimpleTaskOpen(const std::wstring& kind, const std::wstring& name) = 0;
    virtual bool IsComplexTaskDeleted(const std::wstring& kind, const std::wstring& name) = 0;
    virtual bool IsSimpleTaskDeleted(const std::wstring& kind, const std::wstring& name) = 0;
    virtual bool CountRestKus(const std::wstring& kind, const std::wstring& name, int count) = 0;
    virtual void MarkVisited(const std::wstring& back, const std::wstring& scene) = 0;
    virtual void ClearVisited(const std::wstring& back, const std::wstring& scene) = 0;
    virtual bool SetObjectTaken(const std::wstring& kind, const std::wstring& name) = 0;
    virtual bool TakeKusok(const std::wstring& kind, const std::wstring& name, int piece,
                           dvkgame::CBaseGeometryObject* visual) = 0;
    virtual bool CanTakeKusok(const std::wstring& kind, const std::wstring& name, int piece) = 0;
    virtual void AddPredmet(const std::wstring& item, const std::wstring& mode) = 0;
    virtual void GivePredmet(const std::wstring& item) = 0;
    virtual void RequestCounterUpdate() = 0;
    virtual bool CanUseHint() = 0;
    virtual int SearchHint() = 0;
    virtual bool RequestPause() = 0;
    virtual bool CanLeave() = 0;
    virtual int OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point) = 0;
    virtual void OnItemDragEnd(const std::wstring& item) = 0;
    virtual bool IsReplacePredmet(const std::wstring& item) = 0;
    virtual bool CanOpenDiary() = 0;
    virtual bool OpenDiary() = 0;
    virtual void AddBookTab(const std::wstring& tab) = 0;

    // False without a logic object; the look-ups below then find nothing.
    virtual bool IsPresent() const = 0;
    virtual const PredmetTable& GetPushPredmets() const = 0;
    virtual const FindPredmetTable& GetFindPredmets() const = 0;
    virtual const std::wstring& GetPredmetLevelHint(const std::wstring& item) const = 0;
    virtual CBaseRegion* FindRegion(const std::wstring& name) const = 0;
    virtual CBaseMiniGame* FindMiniGame(const std::wstring& name) const = 0;
    // The cut-scene of that name in the registry gRoliki; null when none.
    virtual CRolik* FindRolik(const std::wstring& name) const = 0;
    // The shared frame form of the regions (gRegionForm) and the panel characters' dialogs
    // (gPanelDialogManager); null before the logic has made them.
    virtual dvkgame::CGUIForm* GetRegionForm() const = 0;
    virtual dvkgame::CDialogManager* GetPanelDialogManager() const = 0;
};

// The services of the episode `episode` (null: the look-ups only) and of the logic object gLogic.
std::unique_ptr<CStoryServices> MakeStoryServices(CBaseEpisod* episode);
