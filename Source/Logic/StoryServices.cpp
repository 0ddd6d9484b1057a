// The game's story services: the calls of a scene or the panel forwarded to its episode and to gLogic.
#include "Common/StoryServices.h"

#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"

namespace
{

// Gives scenes and the panel one interface to the story, so that they need to know neither the
// episode class nor the global logic object. Calls about events, objects, tasks, items, hints and
// the diary go to the episode given at construction, with arguments and results passed on
// unchanged. Lookups of shared tables, regions and mini games go to gLogic, which is read anew at
// each call and may be null. Cut-scenes and the two interface objects come from their own globals.
// The object keeps no state of its own besides the episode pointer.
class CEpisodStoryServices final : public CStoryServices
{
  public:
    // The pointer is stored unchecked and the forwarding calls use it directly, so it must not be
    // null and the episode must outlive this object.
    explicit CEpisodStoryServices(CBaseEpisod* episode) : mEpisode(episode) {}

    // The phase is handed on as given; choosing the phase and calling once for each one needed is
    // up to the caller.
    int RunBackEvent(const std::wstring& back, const std::wstring& region, const std::wstring& event,
                     ELogicPhase phase) override
    {
        return mEpisode->RunBackEvent(back, region, event, phase);
    }
    // Takes the event name alone, while RunBackLogic also needs the back and region it belongs to.
    int RunLogic(const std::wstring& event, ELogicPhase phase) override
    {
        return mEpisode->RunLogic(event, phase);
    }
    int RunBackLogic(const std::wstring& back, const std::wstring& region, const std::wstring& event,
                     ELogicPhase phase) override
    {
        return mEpisode->RunBackLogic(back, region, event, phase);
    }
    bool HasLogic(const std::wstring& event) override { return mEpisode->HasLogic(event); }
    // The object is addressed by back, scene and object name together, as in the other setters and
    // the matching Is queries, so a caller can name an object outside its own scene.
    void SetObjectUpdate(const std::wstring& back, const std::wstring& scene, const std::wstring& object,
                         int flag) override
    {
        mEpisode->SetObjectUpdate(back, scene, object, flag);
    }
    void SetObjectRender2D(const std::wstring& back, const std::wstring& scene, const std::wstring& object,
                           int flag) override
    {
        mEpisode->SetObjectRender2D(back, scene, object, flag);
    }
    void SetObjectTopRender(const std::wstring& back, const std::wstring& scene, const std::wstring& object,
                            int flag) override
    {
        mEpisode->SetObjectTopRender(back, scene, object, flag);
    }
    // Unlike the update and render setters, this one also carries a mode and a reload flag, which
    // the episode interprets.
    void SetObjectVisible(const std::wstring& back, const std::wstring& scene, const std::wstring& object,
                          int flag, const std::wstring& mode, int reload) override
    {
        mEpisode->SetObjectVisible(back, scene, object, flag, mode, reload);
    }
    // The third name is that of a triangle, not of an object; IsObjectPickable must be asked with
    // the same name.
    void SetObjectPickable(const std::wstring& back, const std::wstring& scene, const std::wstring& triangle,
                           int flag) override
    {
        mEpisode->SetObjectPickable(back, scene, triangle, flag);
    }
    // Addresses many objects in one call through a pattern and the numbers first to last. How the
    // pattern and the range combine is decided in the episode.
    void SetVisibleByMask(const std::wstring& back, const std::wstring& scene, const std::wstring& pattern,
                          int flag, const std::wstring& mode, int reload, int first, int last) override
    {
        mEpisode->SetVisibleByMask(back, scene, pattern, flag, mode, reload, first, last);
    }
    void SetPickableByMask(const std::wstring& back, const std::wstring& scene, const std::wstring& pattern,
                           int flag, int first, int last) override
    {
        mEpisode->SetPickableByMask(back, scene, pattern, flag, first, last);
    }
    // Simple and complex tasks have separate calls throughout. Kind and name together identify a
    // task, so both must match those used to open, query or delete it.
    void SetSimpleTaskTips(const std::wstring& kind, const std::wstring& name,
                           const std::wstring& text) override
    {
        mEpisode->SetSimpleTaskTips(kind, name, text);
    }
    void SetComplexTaskTips(const std::wstring& kind, const std::wstring& name,
                            const std::wstring& text) override
    {
        mEpisode->SetComplexTaskTips(kind, name, text);
    }
    void OpenSimpleTask(const std::wstring& kind, const std::wstring& name, const std::wstring& text,
                        const std::wstring& mode) override
    {
        mEpisode->OpenSimpleTask(kind, name, text, mode);
    }
    void AddComplexObject(const std::wstring& kind, const std::wstring& name, const std::wstring& text,
                          const std::wstring& mode) override
    {
        mEpisode->AddComplexObject(kind, name, text, mode);
    }
    void DeleteSimpleTask(const std::wstring& kind, const std::wstring& name) override
    {
        mEpisode->DeleteSimpleTask(kind, name);
    }
    void DeleteComplexTask(const std::wstring& kind, const std::wstring& name) override
    {
        mEpisode->DeleteComplexTask(kind, name);
    }
    // Needs only a name, where the task calls need a kind as well.
    void AddFindObjectToPanel(const std::wstring& name) override { mEpisode->AddFindObjectToPanel(name); }
    bool IsObjectUpdated(const std::wstring& back, const std::wstring& scene,
                         const std::wstring& object) override
    {
        return mEpisode->IsObjectUpdated(back, scene, object);
    }
    bool IsObjectVisible(const std::wstring& back, const std::wstring& scene,
                         const std::wstring& object) override
    {
        return mEpisode->IsObjectVisible(back, scene, object);
    }
    bool IsObjectPickable(const std::wstring& back, const std::wstring& scene,
                          const std::wstring& triangle) override
    {
        return mEpisode->IsObjectPickable(back, scene, triangle);
    }
    bool IsComplexTaskVisible(const std::wstring& kind, const std::wstring& name) override
    {
        return mEpisode->IsComplexTaskVisible(kind, name);
    }
    bool IsSimpleTaskVisible(const std::wstring& kind, const std::wstring& name) override
    {
        return mEpisode->IsSimpleTaskVisible(kind, name);
    }
    // Visible, open and deleted are three separate queries, and the answer to one is not derived
    // here from another.
    bool IsComplexTaskOpen(const std::wstring& kind, const std::wstring& name) override
    {
        return mEpisode->IsComplexTaskOpen(kind, name);
    }
    bool IsSimpleTaskOpen(const std::wstring& kind, const std::wstring& name) override
    {
        return mEpisode->IsSimpleTaskOpen(kind, name);
    }
    bool IsComplexTaskDeleted(const std::wstring& kind, const std::wstring& name) override
    {
        return mEpisode->IsComplexTaskDeleted(kind, name);
    }
    bool IsSimpleTaskDeleted(const std::wstring& kind, const std::wstring& name) override
    {
        return mEpisode->IsSimpleTaskDeleted(kind, name);
    }
    // Answers yes or no for the given count; it does not return the number left.
    bool CountRestKus(const std::wstring& kind, const std::wstring& name, int count) override
    {
        return mEpisode->CountRestKus(kind, name, count);
    }
    void MarkVisited(const std::wstring& back, const std::wstring& scene) override
    {
        mEpisode->MarkVisited(back, scene);
    }
    void ClearVisited(const std::wstring& back, const std::wstring& scene) override
    {
        mEpisode->ClearVisited(back, scene);
    }
    bool SetObjectTaken(const std::wstring& kind, const std::wstring& name) override
    {
        return mEpisode->SetObjectTaken(kind, name);
    }
    // The piece number picks one part of the object named by kind and name. The visual is passed
    // on as a raw pointer, and no ownership is taken here.
    bool TakeKusok(const std::wstring& kind, const std::wstring& name, int piece,
                   dvkgame::CBaseGeometryObject* visual) override
    {
        return mEpisode->TakeKusok(kind, name, piece, visual);
    }
    // Asks about the same piece without a visual. TakeKusok does not call it here, so a caller
    // that wants the answer beforehand must ask for it.
    bool CanTakeKusok(const std::wstring& kind, const std::wstring& name, int piece) override
    {
        return mEpisode->CanTakeKusok(kind, name, piece);
    }
    void AddPredmet(const std::wstring& item, const std::wstring& mode) override
    {
        mEpisode->AddPredmet(item, mode);
    }
    void GivePredmet(const std::wstring& item) override { mEpisode->GivePredmet(item); }
    void RequestCounterUpdate() override { mEpisode->RequestCounterUpdate(); }
    bool CanUseHint() override { return mEpisode->CanUseHint(); }
    int SearchHint() override { return mEpisode->SearchHint(); }
    bool RequestPause() override { return mEpisode->RequestPause(); }
    bool CanLeave() override { return mEpisode->CanLeave(); }
    // The int result is the episode's own and is passed on unchanged. The end of the drag is
    // reported separately through OnItemDragEnd.
    int OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point) override
    {
        return mEpisode->OnItemDrag(item, point);
    }
    void OnItemDragEnd(const std::wstring& item) override { mEpisode->OnItemDragEnd(item); }
    bool IsReplacePredmet(const std::wstring& item) override { return mEpisode->IsReplacePredmet(item); }
    bool CanOpenDiary() override { return mEpisode->CanOpenDiary(); }
    bool OpenDiary() override { return mEpisode->OpenDiary(); }
    void AddBookTab(const std::wstring& tab) override { mEpisode->AddBookTab(tab); }

    // Tells whether the logic object exists, not the episode. Without it the table and hint
    // getters give empty values and the region and mini game lookups give null.
    bool IsPresent() const override { return gLogic != nullptr; }
    const PredmetTable& GetPushPredmets() const override
    {
        // The fallback is a static member and not a temporary, because the method returns a
        // reference that must stay valid after the call.
        return gLogic ? gLogic->GetPushPredmets() : kNoItems;
    }
    const FindPredmetTable& GetFindPredmets() const override
    {
        return gLogic ? gLogic->GetFindPredmets() : kNoFinds;
    }
    const std::wstring& GetPredmetLevelHint(const std::wstring& item) const override
    {
        return gLogic ? gLogic->GetPredmetLevelHint(item) : kNoHint;
    }
    CBaseRegion* FindRegion(const std::wstring& name) const override
    {
        // Null can mean that there is no logic object or that the lookup itself gave null;
        // IsPresent tells the two apart.
        return gLogic ? gLogic->FindRegion(name) : nullptr;
    }
    CBaseMiniGame* FindMiniGame(const std::wstring& name) const override
    {
        return gLogic ? gLogic->FindMiniGame(name) : nullptr;
    }
    CRolik* FindRolik(const std::wstring& name) const override
    {
        // Searches the global table directly, so it works without gLogic. Using find keeps an
        // unknown name from being added as an empty entry, which operator[] would do.
        const auto found = gRoliki.find(name);
        return found == gRoliki.end() ? nullptr : found->second;
    }
    // Returns the global as it is at the time of the call, so a null there reaches the caller.
    dvkgame::CGUIForm* GetRegionForm() const override { return gRegionForm; }
    dvkgame::CDialogManager* GetPanelDialogManager() const override { return gPanelDialogManager; }

  private:
    // Shared by every instance and const, so no caller can fill the empty fallbacks through the
    // returned references.
    static inline const PredmetTable kNoItems;
    static inline const FindPredmetTable kNoFinds;
    static inline const std::wstring kNoHint;
    // Not owned: the class never deletes it.
    CBaseEpisod* mEpisode;
};

} // namespace

// The only way to get the class from outside, as it is local to this source. The caller owns the
// result but gains no ownership of the episode.
std::unique_ptr<CStoryServices> MakeStoryServices(CBaseEpisod* episode)
{
    return std::make_unique<CEpisodStoryServices>(episode);
}
