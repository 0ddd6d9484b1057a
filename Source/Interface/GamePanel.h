// The in-game panel at the bottom of every level and region: the find strip of hidden objects still to find,
// the push strip of inventory items, the item held on the cursor, the strip-switch, hint, diary and menu
// buttons, the item-found window, the panel's sounds, and the overlay models and particle systems the
// scenes borrow. One instance, gGamePanel; the level drives its frame (docs/game-panel.md).
#pragma once

#include "Common/StoryServices.h"
#include "Interface/GamePanelRecords.h"

#include <dvkgame/GUIForm.h>
#include <dvkmath/dvkmath.h>

#include <memory>
#include <string>
#include <vector>

class CBaseEpisod;
class CPredmetMenu;
class CZadanieMenu;

namespace dvkgame
{
class CStaticObject3D;
class CTriangleObject3D;
class CBaseGeometryObject;
class CMouseCursor;
class CParticleSystem;
class CModelAnimation3D;
class CGManagerSound;
} // namespace dvkgame

// Visible cells per strip: the points of "P_rect_green"; set by Load.
extern int gPanelCellCount;
// The mode whose cursor image was applied last.
extern ECursorMode gCursorImageMode;
extern float gHintRechargeTime;

class CGamePanel : public dvkgame::CGUIForm
{
  public:
    explicit CGamePanel(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    // From the systems alone (tests without a game core).
    CGamePanel(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~CGamePanel() override;
    CGamePanel(const CGamePanel&) = delete;
    CGamePanel& operator=(const CGamePanel&) = delete;

    // Loads the form, the panel's models, cell points, gear, item-found window and task popup; 0, or a
    // negative value (logged) when a required part is missing.
    int Load(const wchar_t* path, int flags) override;
    using dvkgame::CGUIForm::Load;
    int Release(int flags = 0) override;
    int ReInit() override;

    // Overlay models owned by the panel (null when it has none).
    virtual dvkgame::CStaticObject3D* GetLevelDimModel() { return mLevelDim.get(); }
    virtual dvkgame::CStaticObject3D* GetRegionDimModel() { return mRegionDim.get(); }
    virtual dvkgame::CStaticObject3D* GetSceneFadeModel() { return mSceneFade.get(); }
    virtual dvkgame::CStaticObject3D* GetZoomFrameModel() { return mZoomFrame.get(); }
    // The full-screen dark model of the logic's and the episode's fades.
    virtual dvkgame::CStaticObject3D* GetEpisodeFadeModel() { return mEpisodeFade.get(); }
    // The two particle systems the panel lends to an open region: effects and glints (null when none).
    virtual dvkgame::CParticleSystem* GetRegionParticles() { return mRegionParticles.get(); }
    virtual dvkgame::CParticleSystem* GetRegionGlintParticles() { return mRegionGlints.get(); }
    // Shows the image of the current cursor mode on the cursor; nothing with a null cursor.
    virtual void ApplyCursor(float dt, dvkgame::CMouseCursor* cursor);

    // The episode the panel serves: a new one, or a resumed one whose hint state comes from gEpisodState.
    virtual void StartEpisode(CBaseEpisod* episode);
    virtual void RestoreEpisode(CBaseEpisod* episode);
    // Writes the hint button's ready flag and recharge time into gEpisodState.
    virtual void StoreHintState();
    // Cursor modes by name and the item held on the cursor (ReleaseCursorItem mode 0 used, 1 back, 2 flown).
    virtual void SetCursorMode(const std::wstring& name);
    // The cursor mode by its ECursorMode value.
    virtual void SetCursorModeId(int mode) { mCursorMode = static_cast<ECursorMode>(mode); }
    // The cursor is over the panel or its task-tip popup.
    virtual bool IsCursorOverPanel(dvkgame::CMouseCursor* cursor);
    // The held item's name; empty when none is held or it is hidden.
    virtual std::wstring GetCursorItemName();
    // An item is held, it is on the push strip and its strip entry is still active.
    virtual bool HasActiveCursorItem();
    // A click that nothing in the scene handled; 0.
    virtual int OnEmptyClick(dvkgame::CMouseCursor* /*cursor*/) { return 0; }
    // The item-found window: false when it cannot show the item; the update returns -1 in the frame its
    // OK button is clicked, -2 once it has closed (or without a window), else 0.
    virtual bool ShowPredmetMenu(const std::wstring& item);
    virtual int UpdatePredmetMenu(float dt, dvkgame::CMouseCursor* cursor);
    virtual void RenderPredmetMenu();
    virtual bool IsCursorEmpty();
    virtual bool IsCursorItem(const std::wstring& item);
    virtual void TakeItemOnCursor(const std::wstring& item);
    virtual void ReleaseCursorItem(int mode);
    // The find and push strips. AddSimpleObject's start position is not used (the origin names it).
    virtual void AddFindObject(const std::wstring& item, int flag);
    virtual void AddSimpleObject(const std::wstring& item, const std::wstring& origin,
                                 const dvkmath::Vec3f* start, int flag);
    virtual void SubPushObject(const std::wstring& item);
    virtual void DelPushObject(const std::wstring& item);
    virtual bool CanDelKusokComplexObject(const std::wstring& item, int piece);
    virtual bool DelKusokComplexObject(const std::wstring& item, int piece,
                                       dvkgame::CBaseGeometryObject* visual);
    // Hint targets of each kind in the current level (negative values stored as 0).
    virtual void SetFindCount(int count) { mFindCount = count < 0 ? 0 : count; }
    virtual void SetPushCount(int count) { mPushCount = count < 0 ? 0 : count; }
    virtual void SetMouseCount(int count) { mMouseCount = count < 0 ? 0 : count; }
    void IncFindCount() { ++mFindCount; }
    void IncPushCount() { ++mPushCount; }
    void IncMouseCount() { ++mMouseCount; }
    void DecFindCount() { mFindCount = mFindCount > 0 ? mFindCount - 1 : 0; }
    void DecPushCount() { mPushCount = mPushCount > 0 ? mPushCount - 1 : 0; }
    void DecMouseCount() { mMouseCount = mMouseCount > 0 ? mMouseCount - 1 : 0; }
    int GetFindCount() const { return mFindCount; }
    int GetPushCount() const { return mPushCount; }
    int GetMouseCount() const { return mMouseCount; }
    // Queues the tip of a task opened ("open_sad") or closed ("close_sad"); one waits at most, the last.
    virtual void SetTaskTip(const std::wstring& kind, const std::wstring& task);
    // The panel's frame, run by the level: its input (only while the scene is not busy), then the held item,
    // the strips, the held item's visibility, the diary button and the task tip.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    virtual void HandleMouse(float dt, dvkgame::CMouseCursor* cursor);
    virtual void UpdateCursorItem(float dt, dvkgame::CMouseCursor* cursor);
    virtual void UpdatePanel(float dt, dvkgame::CMouseCursor* cursor);
    virtual void UpdateCursorItemVisible(dvkgame::CMouseCursor* cursor);
    virtual void UpdateBookButton(float dt, dvkgame::CMouseCursor* cursor);
    // Hands the waiting tip to the task popup with its sound, then runs the popup.
    virtual void UpdateTaskTip(float dt, dvkgame::CMouseCursor* cursor);
    // Draws the panel; the held item is drawn on its own, over the scene's overlays.
    void Render() override;
    virtual void RenderCursorItem();
    virtual void RenderFlyingItems();
    virtual void RenderTaskTip();
    // A level's start: the strips refilled from the profile, the task tips dropped, the found items counted.
    virtual void ClearItems();
    virtual void ClearTaskTips();
    // Shows the push strip at once when the find strip is empty (the level ignores the item count).
    virtual void CountFindItems();
    void ResetClearedFlag() { mCleared = 0; }
    // Strip switching: a side asked for (refused while the other strip has work), the player's side.
    virtual bool RequestSide(int side);
    virtual bool SelectSide(int side);
    bool IsPushStripIdle() const { return mStrips[1].mBusy == 0 || mStrips[1].mBusy == 3; }
    // The two particle systems the panel lends to the current level (null when it has none).
    virtual dvkgame::CParticleSystem* GetLevelParticles() { return mLevelParticles.get(); }
    virtual dvkgame::CParticleSystem* GetLevelGlintParticles() { return mLevelGlints.get(); }
    dvkgame::CGUIBaseObject* GetMenuButton() { return GetChild(L"B_Menu"); }
    dvkgame::CGUIBaseObject* GetHintButton() { return GetChild(L"B_Hint"); }
    // Not charged, the full recharge time left, the bar back at its file scale.
    void RestartHintTimer();
    // Hint button state, for the tests and the episode.
    int IsHintReady() const { return mHintReady; }
    float GetHintTimeLeft() const { return mHintTimeLeft; }
    // What the strips hold and whether anything on them still moves, for the tests.
    const std::vector<SPanelFindItem>& GetFindItems() const { return mFindItems; }
    const std::vector<SPanelItem>& GetPushItems() const { return mPushItems; }
    int GetSide() const { return mSide; }
    size_t GetPieceFlightCount() const { return mPieceFlights.size(); }
    bool IsStripIdle(int side) const
    {
        return mStrips[side & 1].mBusy == 0 && mStrips[side & 1].mCommands.empty();
    }
    // The hint button is there, charged and was clicked this frame.
    bool IsHintClicked();
    // The panel's own sounds.
    void UpdateSound();
    virtual void PlaySound(const std::wstring& name, float volume, float delay, int flag);
    virtual void PauseSound();
    virtual void ResumeSound();
    virtual void StopAllSounds();
    // A flown piece reached its find item.
    virtual void OnKusokLanded(SPieceFlight& flight);

  protected:
    void Setup();
    // ---- life cycle
    static constexpr const wchar_t* kLogSource = L".\\Source\\Interface\\GamePanel";
    void LogError(int line, const wchar_t* text) const;
    std::unique_ptr<dvkgame::CStaticObject3D> LoadPanelModel(const wchar_t* name, const wchar_t* message,
                                                             bool& ok);
    // Sets the visible cell points (Load takes them from "P_rect_green").
    void SetCellPoints(const std::vector<dvkmath::Vec3f>& points);
    // A resting cell for an item put in place without a flight: the next visible slot, else the right list
    // (its cells spread one pitch apart, or all one pitch right of the last point).
    const SPanelCell& PlaceAtOnce(int side, int item, int& place, int& cellIndex, bool spreadRight);
    // A push item from an origin: "start" puts it in place at once, the others fly it in.
    void AddSimpleItem(const std::wstring& name, const std::wstring& origin, int flag, int number);
    // ---- frame and strips
    void SetSideView(int side, EStripView view);
    void StepStripSlide(int side, float dt);
    void UpdateStripSlide(float dt);
    void ApplyStripMatrix(int side);
    bool IsFindQueueWaiting() const;
    bool IsPushQueueWaiting() const;
    bool AreStagingCellsParked() const;
    int FindStagingCell(int item) const;
    int ReserveStagingCell();
    int FindFreeStagingCell(int start);
    void ShiftRightCellIndexes(int side, int delta);
    bool AreAllFindItemsRemoved() const;
    bool AreAllPushItemsRemoved() const;
    float StripDepth(int side) const;
    float Pitch() const;
    dvkmath::Vec3f CellPoint(int slot) const;
    dvkmath::Vec3f StagingColumnPoint(int cell) const;
    static float StagingRowZ(int cell);
    int ItemCount(int side) const;
    int& ItemState(int side, int item);
    int& ItemPlace(int side, int item);
    int& ItemCell(int side, int item);
    bool IsItemIndex(int side, int item) const;
    std::vector<SPanelCell>& CellList(int side, int list);
    int NewFindSlot();
    int NewPushSlot();
    // ---- queue
    void QueueCommand(int side, int type, int item, int parameter);
    void InsertCommand(int position, int side, int type, int item, int parameter);
    void RunCommandQueue(int side);
    bool StartCommand(int side);
    void FinishCommand(int side);
    int FindQueuedCommand(int side, int type, int item) const;
    void RemoveQueuedCommands(int side, int type, int item);
    bool RunAddCommand(int side);
    bool RunRemoveCommand(int side);
    bool MakeRoom(int side);
    bool ShowItemCell(int side);
    bool ScrollLeftCommand(int side);
    bool ScrollRightCommand(int side);
    void UpdateScrollButtons(int side, float dt, dvkgame::CMouseCursor* cursor);
    // ---- scrolling and compaction
    void StartSlide(int side, SPanelCell& cell, float targetX, int state, float& phase);
    bool ScrollInFromRight(int side, int count);
    bool ScrollInFromLeft(int side, int count);
    bool CompactStrip(int side);
    int UpdateStripCells(int side, int list, float dt);
    int MoveCell(int side, SPanelCell& cell, int slot, float dt);
    void UpdatePieceSpread(SPanelFindItem& item, float dt);
    static void UpdateGlow(SPanelItem& item, float dt);
    void SetFindItemMatrix(const dvkmath::Mat4f& matrix, int item);
    void SetPushItemMatrix(const dvkmath::Mat4f& matrix, int item);
    // ---- flights
    int UpdateStagingCells(float dt);
    void UpdatePushFlights(float dt);
    void StartReturnFlight(int item);
    void StartHeldItemPuff();
    void CancelPushFlight(int item);
    void BuildPiecePath(SPieceFlight& flight);
    void UpdatePieceFlights(float dt);
    void ReaimPieceFlight(int item);
    // ---- held item
    void NotifyItemDragEnd();
    bool TryPairEvents(const std::wstring& clicked, int phase);
    dvkmath::Vec3f CursorWorld(dvkgame::CMouseCursor* cursor) const;
    // ---- drawing
    void DrawMesh(dvkcore::CMesh& mesh, const dvkmath::Mat4f& matrix);
    void DrawOverlay(dvkcore::CMesh& mesh, const dvkmath::Mat4f& matrix, float strength);
    void DrawFindItem(SPanelFindItem& item);
    void DrawGear(const dvkmath::Mat4f& matrix);
    void DrawLabel(int side, const dvkmath::Mat4f& at, const std::wstring& text);
    bool LabelInRange(const dvkmath::Mat4f& world) const;
    void RenderStagingCells();
    void RenderArrivingFindCells(int side);
    void RenderStripCells(int side, int list);
    void RenderStripCell(int side, SPanelCell& cell, bool leaving);
    void RenderLeavingCells(int side);
    void RenderScrollButtons(int side);
    void RenderPushFlightsUnder();
    void RenderPushFlightsOver();
    void RenderAlwaysChild(dvkgame::CGUIBaseObject* child);
    void SetZ(int enable);
    // The recharge bar's Z scale for the time left: 1.0 right after a hint, 0.01 when nearly charged.
    void ScaleHintBar();

    dvkcore::CRenderSystem* mRenderSys = nullptr;
    std::unique_ptr<dvkgame::CStaticObject3D> mAlphaRect;
    std::unique_ptr<dvkgame::CTriangleObject3D> mPanelPick;
    std::unique_ptr<dvkgame::CStaticObject3D> mHintDisabled;
    std::unique_ptr<dvkgame::CStaticObject3D> mHintBarAlpha;
    std::unique_ptr<dvkgame::CStaticObject3D> mHintBar;
    int mFindCount = 0, mPushCount = 0, mMouseCount = 0;
    std::vector<dvkmath::Vec3f> mCellPoints;
    dvkcore::CMesh mRectRed;
    dvkcore::CMesh mRectGreen;
    dvkcore::CMesh mRectRedOverlay;
    std::unique_ptr<dvkgame::CModelAnimation3D> mGear;
    SPanelStrip mStrips[2];
    std::vector<std::unique_ptr<dvkgame::CStaticObject3D>> mStripModels; // owns the strips' frame models
    std::vector<SPanelCell> mStagingCells;
    std::vector<SPanelItem> mPushItems;
    std::vector<SPanelFindItem> mFindItems;
    int mPendingSide = -1;
    int mSide = 0;
    dvkgame::CGUIBaseObject* mMenuButton = nullptr;
    dvkgame::CGUIBaseObject* mHintButton = nullptr;
    dvkgame::CGUIBaseObject* mBookButton = nullptr;
    int mHintReady = 0;
    float mHintTimeLeft = 25.0f;
    std::unique_ptr<dvkgame::CStaticObject3D> mEpisodeFade;
    std::unique_ptr<dvkgame::CStaticObject3D> mSceneFade;
    std::unique_ptr<dvkgame::CStaticObject3D> mLevelDim;
    std::unique_ptr<dvkgame::CStaticObject3D> mRegionDim;
    std::unique_ptr<dvkgame::CStaticObject3D> mZoomFrame;
    std::unique_ptr<CPredmetMenu> mPredmetMenu;
    ECursorMode mCursorMode = ECursorMode::None;
    int mCursorInWindow = 0;
    std::wstring mHeldName;
    dvkmath::Mat4f mHeldMatrix;
    dvkcore::CMesh mHeldMesh;
    // The story services of the episode, made again whenever mEpisod has changed.
    CStoryServices& Story() const;

    CBaseEpisod* mEpisod = nullptr;
    mutable std::unique_ptr<CStoryServices> mStory;
    mutable CBaseEpisod* mStoryEpisode = nullptr;
    std::unique_ptr<dvkgame::CParticleSystem> mLevelParticles;
    std::unique_ptr<dvkgame::CParticleSystem> mRegionParticles;
    std::unique_ptr<dvkgame::CParticleSystem> mLevelGlints;
    std::unique_ptr<dvkgame::CParticleSystem> mRegionGlints;
    std::unique_ptr<dvkgame::CParticleSystem> mStripParticles[2];
    std::vector<SPieceFlight> mPieceFlights;
    std::vector<SPushFlight> mPushFlights;
    int mCleared = 0;
    std::unique_ptr<CZadanieMenu> mZadanieMenu;
    std::vector<STaskTip> mTaskTips; // the tip waiting to be shown; never more than one
    std::unique_ptr<dvkgame::CGManagerSound> mSound;
};

extern CGamePanel* gGamePanel;
