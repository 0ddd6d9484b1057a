// The region base: a zoomed close-up of a level shown in the shared region frame, kept in gRegions. It
// opens with an eased zoom out of the clicked point, runs its scene's frame in a fixed order, reports the
// result of each frame to its level, closes with the reverse zoom and searches its own tasks for a hint.
#pragma once

#include "Back/BaseBack.h"

#include <dvkmath/dvkmath.h>

#include <string>
#include <vector>

namespace dvkgame
{
class CGUIForm;
class CGUIBaseObject;
} // namespace dvkgame

// The zoom of an open region.
enum class ERegionZoomState : int
{
    Closing = -1, // Close was called; UpdateClosing runs the zoom-out
    Open = 0,     // the region runs; only now does Close accept
    Opening = 1,  // the eased zoom-in runs
    Start = 2,    // set by StartBack; the next Update takes the cursor's point as the origin
};

// The result of a region's frame, read by its level. A Close Region action may carry any other value.
enum class ERegionResult : int
{
    None = 0,  // keep running
    Close = 1, // the close button, or a Close Region action with 0 or 1: close with the zoom
    Leave = 2, // remove the region at once, without the zoom
    Done = 3,  // no task is left in the region
};

class CBaseRegion : public CBaseBack
{
  public:
    CBaseRegion();
    ~CBaseRegion() override;

    // Life cycle.
    void Render() override;
    // One frame; an ERegionResult value (or the par_i1 of a Close Region action).
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    // Forgets the frame form, then the scene base's Release.
    int Release(int flags = 0) override;
    int ExecuteCommand(const SAction& action, ELogicPhase phase) override;
    // Looks the event up under (level name, region name) in the episode's region tables.
    bool FindLogicEntry(const std::wstring& event, SActionEntry*& out) override;
    void ReInit() override;
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
    int InitBackFromSave(CBaseEpisod* episode, CBaseBack* parent) override;
    int StartBack(int flags) override;
    // True when a hint was shown; false when the region has nothing to show.
    bool SearchHint() override;
    // False while the zoom runs; then the scene base's answer.
    bool CanLeave() override;
    void UpdateSounds(float dt) override;
    // "win" during a mini-game ends it as won; other words go to the scene base.
    int RunDeveloperCommand(const std::wstring& command) override;
    int RunDeveloperCommandLine(const std::vector<std::wstring>& words) override;

    // Operations of regions.
    // The region class's own per-frame work; the base advances the glint particles.
    virtual void UpdateRegionEffects(float dt, dvkgame::CMouseCursor* cursor);
    // The drawing pass after the game panel.
    virtual void RenderOverPanel();
    // Starts the closing zoom after `delay` seconds; 1, or 0 (nothing changes) unless the region is open.
    virtual int Close(float delay);
    // One frame of the closing; nonzero while it still runs.
    virtual int UpdateClosing(float dt, dvkgame::CMouseCursor* cursor);
    // A mini-game with its own full-screen form stands at the front of the queue.
    virtual bool IsPlayingMiniGame();
    virtual void SetRegionObjectName(const std::wstring& name);
    virtual std::wstring GetRegionObjectName();
    virtual void ResetCursor();
    virtual void SetOpenFlag(int flag);
    virtual void SetShowFrame(int flag);
    virtual void SetRenderOverPanel(int flag);
    // Whether the hint search would find a target of the kind "push" or "mouse"; false for other kinds.
    virtual bool HasHintTarget(const std::wstring& kind);

    // Read access for the level and the tests.
    ERegionZoomState GetZoomState() const { return ERegionZoomState(mZoomState); }
    float GetZoomAlpha() const { return mZoomAlpha; }
    const dvkmath::Vec3f& GetZoomOrigin() const { return mZoomOrigin; }
    int GetShowFrame() const { return mShowFrame; }
    int GetRenderOverPanelFlag() const { return mRenderOverPanel; }

  protected:
    // The scene base's InitBack and the shared frame form; without a parent the error is logged (with the
    // caller's source line) and false returned.
    bool AttachToLevel(CBaseEpisod* episode, CBaseBack* parent, int logLine);
    // The parent level's name (empty without one).
    std::wstring LevelName() const;
    // The open tasks that can still be done here: mouse, push and find objects (each complex object once).
    int CountOpenTasks();
    // The frame form and the scene at eased zoom value e between the origin and (0, 50).
    void ApplyZoom(float e, float alpha, float x, float z);
    bool HasFrontCustomMiniGame();
    // The first drawing pass's steps (the objects under the panel, the frame and the overlays).
    void RenderRegionLayer();

    dvkgame::CGUIForm* mFrameForm = nullptr;
    dvkgame::CGUIBaseObject* mCloseButton = nullptr;
    // The region's zoom (an ERegionZoomState); it hides the scene base's camera-zoom state of this name.
    int mZoomState = int(ERegionZoomState::Open);
    float mZoomAlpha = 0.0f;
    float mZoomPhase = 0.0f;
    float mZoomScaleFrom = 0.5f;
    float mZoomScaleTo = 1.0f;
    dvkmath::Vec3f mZoomOrigin;
    int mLeaveResult = 0;
    std::wstring mRegionObjectName;
    int mOpenFlag = 1;
    int mShowFrame = 1;
    int mRenderOverPanel = 0;
};
