// The game panel's life cycle (construction, loading, release, the per-episode and per-level resets), its
// frame (the form update with the menu, hint and diary buttons, the panel's own pass) and strip switching.
#include "Interface/GamePanel.h"

#include "Common/StoryServices.h"
#include "EngineGlobals.h"
#include "Interface/PredmetMenu.h"
#include "Interface/ZadanieMenu.h"
#include "Profiles/UserInfo.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GManagerSound.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/ModelAnimation3D.h>
#include <dvkgame/ModelAnimationManager.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/ParticleSystem.h>
#include <dvkgame/PointObject3D.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>

#include <vector>

// Loading happens in two stages. Setup, run by both constructors, makes the particle systems that
// live as long as the panel, while Load fills in the models, buttons and sub-menus that Release
// drops again. StartEpisode binds an episode, and ClearItems then rebuilds both strips from
// gCurrentUser. In a frame Update has to come first, because it hides the buttons that UpdatePanel
// and UpdateBookButton may show again. Strip switching keeps two values: mSide is the side wanted,
// mPendingSide the request that RequestSide let through.
CGamePanel* gGamePanel = nullptr;
int gPanelCellCount = 0;
ECursorMode gCursorImageMode = ECursorMode::None;
float gHintRechargeTime = 25.0f;

namespace
{

constexpr const wchar_t* kModelFile = L"game_panel.dvkm";
constexpr unsigned long kModelFlags = 11;
// Base for the overlay depths set in Load: the level dim lies at 150 - 10 = 140 and the region dim
// at 150 - 9.5 = 140.5.
constexpr float kBaseDepth = 150.0f;
// The bit of GetEvent that the menu and book buttons are tested for.
constexpr int kClicked = 0x10;

// Takes null because Load only logs a missing child and keeps the null pointer.
void SetVisibleIf(dvkgame::CGUIBaseObject* child, int visible)
{
    if (child)
        child->SetVisible(visible);
}

} // namespace

CGamePanel::CGamePanel(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent) : CGUIForm(core, parent)
{
    Setup();
}

CGamePanel::CGamePanel(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CGUIForm(systems, parent)
{
    Setup();
}

// GetCore may give null when the panel was built from the systems alone, so the render system is
// taken from GetSystems and not from the core.
void CGamePanel::Setup()
{
    dvkgame::CGameCore* core = GetCore();
    mRenderSys = GetSystems().render;
    for (int side = 0; side < 2; ++side)
    {
        mStripParticles[side] = std::make_unique<dvkgame::CParticleSystem>(core);
        mStripParticles[side]->Init(1000);
        // The strip only borrows the pointer; mStripParticles owns the system. Release touches
        // neither, so the pair survives a second Load.
        mStrips[side].mParticles = mStripParticles[side].get();
    }
    const auto particles = [core](int count)
    {
        auto system = std::make_unique<dvkgame::CParticleSystem>(core);
        system->Init(count);
        return system;
    };
    mLevelParticles = particles(0);
    mLevelGlints = particles(1000);
    mRegionParticles = particles(0);
    mRegionGlints = particles(1000);
}

CGamePanel::~CGamePanel()
{
    // Virtual calls no longer reach a derived class from a destructor; the qualified name makes
    // plain which Release runs.
    CGamePanel::Release(0);
}

void CGamePanel::LogError(int line, const wchar_t* text) const
{
    // The text goes in as an argument and not as the format, so a percent sign in it is printed as
    // it stands.
    dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, line, L"%s", text);
}

// Returns the model object even when loading failed; only ok tells the difference. Load gives up
// on a failed strip model but carries on after a failed overlay.
std::unique_ptr<dvkgame::CStaticObject3D> CGamePanel::LoadPanelModel(const wchar_t* name,
                                                                     const wchar_t* message, bool& ok)
{
    auto model = std::make_unique<dvkgame::CStaticObject3D>(GetCore());
    if (mRenderSys)
        model->SetRenderSystem(mRenderSys);
    ok = model->LoadModel(kModelFile, name, kModelFlags, 0) != 0;
    if (!ok)
        LogError(__LINE__, message);
    return model;
}

// The one place that sets points and count together, so gPanelCellCount matches mCellPoints after
// each call.
void CGamePanel::SetCellPoints(const std::vector<dvkmath::Vec3f>& points)
{
    mCellPoints = points;
    gPanelCellCount = static_cast<int>(points.size());
}

// Starts from Release, so a repeated call does not mix old and new parts. The form, strip models,
// rectangle meshes, cell points, gear and both menus are required and end the load with E_FAIL;
// children, the pick shape and the overlays are only logged. After a failure the parts loaded so
// far stay until the next Release.
int CGamePanel::Load(const wchar_t* path, int flags)
{
    Release(0);
    if (CGUIForm::Load(path, flags) < 0)
    {
        LogError(__LINE__, L"Init form game panel");
        return E_FAIL;
    }
    // Every child is looked up by name; a form without one still loads, and each use skips it.
    const auto child = [this](const wchar_t* name)
    {
        dvkgame::CGUIBaseObject* found = GetChild(name);
        if (!found)
            dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__, L"GamePanel. No child %s", name);
        return found;
    };
    mStrips[0].mCountLabel = child(L"L_Item1");
    mStrips[1].mCountLabel = child(L"L_Item2");
    mMenuButton = child(L"B_Menu");
    mHintButton = child(L"B_Hint");
    mStrips[0].mRightButton = child(L"B_Right_find");
    mStrips[0].mLeftButton = child(L"B_Left_find");
    mStrips[0].mSwitchButton = child(L"B_Find");
    mStrips[1].mRightButton = child(L"B_Right_push");
    mStrips[1].mLeftButton = child(L"B_Left_push");
    mStrips[1].mSwitchButton = child(L"B_Use");
    mBookButton = child(L"B_Book_Close");

    struct SStripModel
    {
        int side;
        // Otherwise the index into the side's mFrameModels.
        int frame; // -1 the strip model
        const wchar_t* name;
        const wchar_t* message;
    };
    // For example {0, 3, ...} ends up in mStrips[0].mFrameModels[3], and {1, -1, ...} in
    // mStrips[1].mStripModel. Panel_front is listed for both sides, so each strip has a model
    // object of its own.
    const SStripModel stripModels[] = {
        {0, -1, L"Panel_back1", L"Load game Panel_back1"},
        {0, 0, L"Panel_back2", L"Load game Panel_back2"},
        {0, 1, L"Panel_back3", L"Load game Panel_back3"},
        {0, 2, L"Panel_back4", L"Load game Panel_back4"},
        {0, 3, L"Panel_front", L"Load game Panel_front"},
        {1, -1, L"Use_panel_back", L"Load game Use_panel_back"},
        {1, 0, L"Use_panel_front", L"Load game Use_panel_front"},
        {1, 1, L"Panel_front", L"Load game Panel_front"},
    };
    for (const SStripModel& m : stripModels)
    {
        bool ok = false;
        mStripModels.push_back(LoadPanelModel(m.name, m.message, ok));
        if (!ok)
            return E_FAIL;
        // The raw pointer stays valid while the vector grows: growing moves the unique_ptr, not
        // the model it owns.
        dvkgame::CStaticObject3D* model = mStripModels.back().get();
        if (m.frame < 0)
            mStrips[m.side].mStripModel = model;
        else
            mStrips[m.side].mFrameModels[size_t(m.frame)] = model;
    }

    mPanelPick = std::make_unique<dvkgame::CTriangleObject3D>(GetCore());
    if (mRenderSys)
        mPanelPick->SetRenderSystem(mRenderSys);
    if (mPanelPick->LoadModel(L"game_panel.dvkt", L"Kursor_panel_T", 9, 0) < 0)
        LogError(__LINE__, L"Load game panel Kursor_panel_T");

    // From here on ok is filled but not acted on: these models are optional, and LoadPanelModel
    // has already logged a failure.
    bool ok = false;
    mAlphaRect = LoadPanelModel(L"Alpha_rect", L"Load game Alpha_rect", ok);
    mHintDisabled = LoadPanelModel(L"B_hint_dis", L"Load game panel B_Hint_dis", ok);
    mHintBarAlpha = LoadPanelModel(L"Alpha_Shkala", L"Load game panel Alpha_Shkala", ok);
    mHintBar = LoadPanelModel(L"Shkala", L"Load game panel Shkala", ok);
    mEpisodeFade = LoadPanelModel(L"Alpha_ekran", L"Load game panel Alpha_ekran", ok);
    if (mEpisodeFade)
    {
        mEpisodeFade->SetPosition3D({0.0f, 490.0f, 0.0f});
        // Gives each further overlay its own clone of the fade's mesh at another depth, so the
        // model file is read once for all four.
        const auto copy = [this](float depth)
        {
            auto model = std::make_unique<dvkgame::CStaticObject3D>(GetCore());
            if (mRenderSys)
                model->SetRenderSystem(mRenderSys);
            model->GetMesh() = mEpisodeFade->GetMesh().Clone(2);
            model->SetPosition3D({0.0f, depth, 0.0f});
            return model;
        };
        mSceneFade = copy(500.0f);
        mLevelDim = copy(kBaseDepth - 10.0f);
        mRegionDim = copy(kBaseDepth - 9.5f);
    }
    mZoomFrame = LoadPanelModel(L"Dirka", L"Load game panel Dirka", ok);

    // The comma expression logs first and then yields E_FAIL as the result. A null render system
    // also ends the load here, which is why the code below uses mRenderSys without a test.
    if (!mRenderSys || mRenderSys->LoadMesh(kModelFile, mRectRed, L"Rect_red", 3, 0) < 0)
        return LogError(__LINE__, L"Load mesh for green panel"), E_FAIL;
    if (mRenderSys->LoadMesh(kModelFile, mRectGreen, L"Rect_green", 3, 0) < 0)
        return LogError(__LINE__, L"Load mesh for red panel"), E_FAIL;
    if (mRenderSys->LoadMesh(kModelFile, mRectRedOverlay, L"Rect_red_overlay", 3, 0) < 0)
        return LogError(__LINE__, L"Load mesh for red panel"), E_FAIL;

    {
        // Needed only while the points are read; SetCellPoints keeps a copy, so this object can go
        // at the end of the block.
        dvkgame::CPointObject3D points(GetCore());
        points.SetRenderSystem(mRenderSys);
        if (points.LoadModel(L"game_panel.dvkp", L"P_rect_green", 9, 0) < 0)
            return LogError(__LINE__, L"Load info panel down predmet."), E_FAIL;
        std::vector<dvkmath::Vec3f> list(size_t(points.GetMeshPoint().GetCountPoint()));
        if (!list.empty())
            points.GetMeshPoint().GetListPoint(list.data(), int(list.size()), false);
        // The pitch is the distance of the first two points: one point is no strip.
        if (list.size() < 2)
            return LogError(__LINE__, L"Empty pos point game panel"), E_FAIL;
        SetCellPoints(list);
    }

    // A panel built without a core stops here, since the gear needs the core's animation manager.
    dvkgame::CModelAnimationManager* animations = GetCore() ? GetCore()->GetAnimModelManager() : nullptr;
    if (!animations || animations->LoadAnimations(L"Data\\Animation\\a_panel_shesternya.xml") == 0)
        return LogError(__LINE__, L"GamePanel. Load animation panel_shesternya."), E_FAIL;
    mGear = std::make_unique<dvkgame::CModelAnimation3D>(GetCore());
    // Mind the differing results: LoadAnimations fails with 0, LoadAnimation succeeds only with 1,
    // and the menus' Load fails below 0.
    if (mGear->LoadAnimation(L"Panel_Shesternya", 3, 0) != 1)
        return LogError(__LINE__, L"GamePanel. Get animation panel shesternya."), E_FAIL;
    mGear->PlayLoop(L"Panel_Shesternya", true, false, 0.0f, nullptr, nullptr);
    mGear->SetRender2D(1);

    mPredmetMenu = std::make_unique<CPredmetMenu>(GetCore(), nullptr);
    if (mPredmetMenu->Load(L"Data\\Interface\\PredmetMenu.xml", 3) < 0)
        return LogError(__LINE__, L"Load predmet menu."), E_FAIL;
    mZadanieMenu = std::make_unique<CZadanieMenu>(GetCore(), nullptr);
    if (mZadanieMenu->Load(L"Data\\Interface\\ZadanieMenu.xml", 3) < 0)
        return LogError(__LINE__, L"Load zadanie book menu."), E_FAIL;
    // Made last, so mSound is still null after a failed load; the sound methods test for that.
    mSound = std::make_unique<dvkgame::CGManagerSound>(GetCore());
    return 0;
}

// Runs at the start of Load and from the destructor as well, so it must cope with a panel that is
// empty or half loaded.
int CGamePanel::Release(int flags)
{
    for (SPanelStrip& strip : mStrips)
    {
        // These are borrowed pointers, cleared before mStripModels and the form let go of what
        // they point to.
        strip.mStripModel = nullptr;
        strip.mFrameModels = {};
        strip.mSwitchButton = strip.mLeftButton = strip.mRightButton = strip.mCountLabel = nullptr;
        strip.mCells.clear();
        strip.mLeftCells.clear();
        strip.mRightCells.clear();
    }
    mStripModels.clear();
    mMenuButton = mHintButton = mBookButton = nullptr;
    mFindItems.clear();
    mPushItems.clear();
    mPieceFlights.clear();
    mCellPoints.clear();
    mPushFlights.clear();
    mPanelPick.reset();
    mAlphaRect.reset();
    mHintDisabled.reset();
    mHintBarAlpha.reset();
    mHintBar.reset();
    mGear.reset();
    mEpisodeFade.reset();
    mSceneFade.reset();
    mLevelDim.reset();
    mRegionDim.reset();
    mZoomFrame.reset();
    mPredmetMenu.reset();
    mZadanieMenu.reset();
    mRectRed.Release();
    mRectRedOverlay.Release();
    mRectGreen.Release();
    mSound.reset();
    return CGUIForm::Release(flags);
}

int CGamePanel::ReInit()
{
    // Both menus were made with a null parent and are held by the panel itself, so the call is
    // passed on by hand.
    if (mPredmetMenu)
        mPredmetMenu->ReInit();
    if (mZadanieMenu)
        mZadanieMenu->ReInit();
    return CGUIBaseObject::ReInit();
}

void CGamePanel::StartEpisode(CBaseEpisod* episode)
{
    ClearState();
    mEpisod = episode;
    mCleared = 0;
    // The timer is restarted before its state is stored; the other way round, gEpisodState would
    // receive the charge left over from the previous episode.
    RestartHintTimer();
    StoreHintState();
    ClearTaskTips();
}

// Without an episode nothing is touched. Otherwise the order matters: both strips are emptied
// first, then the views are set, then the profile's items are added, and only then does the panel
// run once.
void CGamePanel::ClearItems()
{
    if (!mEpisod)
        return;
    ClearState();
    if (mSound)
        mSound->Start();
    mCleared = 1;
    for (SPanelStrip& strip : mStrips)
    {
        strip.mCells.clear();
        strip.mLeftCells.clear();
        strip.mRightCells.clear();
        strip.mPending.clear();
        strip.mCommands.clear();
        strip.mBusy = 0;
        strip.mLeftButtonFade = strip.mRightButtonFade = 0;
        strip.mLeftButtonAlpha = strip.mRightButtonAlpha = 0.0f;
        SetVisibleIf(strip.mSwitchButton, 0);
    }
    mPieceFlights.clear();
    mStagingCells.clear();
    mFindItems.clear();
    mPushItems.clear();
    mPushFlights.clear();
    // -1 stands for no side asked for.
    mPendingSide = -1;
    mSide = 0;
    SetSideView(0, EStripView::Shown);
    SetSideView(1, EStripView::Hidden);
    if (mAlphaRect)
        mAlphaRect->SetPositionY3D(190.0f);
    for (const SUserInfo::SItem& entry : gCurrentUser.mItems)
        AddSimpleItem(entry.mName, L"start", 0, entry.mCount);
    // A pass of zero time: the queues and cells are worked through once before the level's first
    // real frame, while timers do not advance. The null cursor means there is no mouse input in
    // it.
    UpdatePanel(0.0f, nullptr);
    gCursorImageMode = ECursorMode::None;
    mCursorMode = ECursorMode::None;
    mCursorInWindow = 0;
    mHeldName.clear();
    mHeldMatrix = dvkmath::Mat4f::Identity();
    mHeldMesh.Release();
    mMouseCount = mFindCount = mPushCount = 0;
    if (mZadanieMenu)
        mZadanieMenu->ClearState();
}

// ---------------------------------------------------------------- sounds

void CGamePanel::UpdateSound()
{
    // Like the other sound methods, does nothing until Load has completed and after Release.
    if (mSound)
        mSound->Update();
}

void CGamePanel::PlaySound(const std::wstring& name, float volume, float delay, int flag)
{
    if (mSound)
        mSound->Play(name, volume, delay, flag);
}

void CGamePanel::PauseSound()
{
    if (mSound)
        mSound->Pause();
}

void CGamePanel::ResumeSound()
{
    if (mSound)
        mSound->Resume();
}

void CGamePanel::StopAllSounds()
{
    if (mSound)
        mSound->StopAll(0.0f);
}

// ---------------------------------------------------------------- frame

int CGamePanel::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    // The three buttons start each frame hidden and are shown again only where their condition
    // holds in this frame: the hint button below, the menu button in UpdatePanel, the book button
    // in UpdateBookButton. Calling Update after those two would hide their buttons again.
    SetVisibleIf(mHintButton, 0);
    SetVisibleIf(mMenuButton, 0);
    SetVisibleIf(mBookButton, 0);
    CGUIBaseObject::Update(dt, cursor);
    // The episode is tested before Story is asked. A hint is searched for only on a click, and
    // RestartHintTimer clears the ready flag, so this block is skipped from the next frame until
    // the button has charged again.
    if (mHintButton && mHintReady && mEpisod && Story().CanUseHint())
    {
        mHintButton->SetVisible(1);
        mHintButton->Update(dt, cursor);
        // A click that finds nothing to show leaves the button charged.
        if (IsHintClicked() && Story().SearchHint() == 1)
            RestartHintTimer();
    }
    return 0;
}

void CGamePanel::UpdatePanel(float dt, dvkgame::CMouseCursor* cursor)
{
    // Nothing queued and no command under way on either strip. Only then is the view led back to
    // mSide, and only while that side still has items. RequestSide may still refuse because of
    // items in flight, in which case the next idle frame asks again.
    const bool idle = mStrips[0].mCommands.empty() && mStrips[1].mCommands.empty() && mStrips[0].mBusy == 0 &&
                      mStrips[1].mBusy == 0;
    if (idle && ((mSide == 0 && !AreAllFindItemsRemoved()) || (mSide == 1 && !AreAllPushItemsRemoved())))
        RequestSide(mSide);
    UpdateStripSlide(dt);
    if (mMenuButton && mEpisod && Story().CanLeave())
    {
        mMenuButton->SetVisible(1);
        mMenuButton->Update(dt, cursor);
        if (mMenuButton->GetEvent() & kClicked)
        {
            Story().RequestPause();
            mMenuButton->ClearState();
        }
    }
    if (!mHintReady)
    {
        // Charged keeps the time left (possibly negative) and the bar's last scale.
        mHintTimeLeft -= dt;
        // With 0.01 left and a dt of 0.016 the time becomes -0.006 and the button is ready. The
        // next Update sees the flag and shows it.
        if (mHintTimeLeft <= 0.0f)
            mHintReady = 1;
        else
            ScaleHintBar();
    }
    for (int side = 0; side < 2; ++side)
    {
        RunCommandQueue(side);
        // Added up rather than joined with a logical or, so all three lists are stepped even when
        // the first one already reports movement.
        const int moving =
            UpdateStripCells(side, 0, dt) + UpdateStripCells(side, 1, dt) + UpdateStripCells(side, 2, dt);
        SPanelStrip& strip = mStrips[side];
        // A command counts as done when one is under way and no cell of the strip moves any more.
        if (strip.mBusy != 0 && moving == 0)
        {
            // A finished Add on the find strip turns the view to that strip. mSide changes even
            // when RequestSide refuses, so the idle test at the top can repeat the request in a
            // later frame. This reads mBusy and therefore stands before FinishCommand.
            if (side == 0 && strip.mBusy == EPanelCommand::Add)
            {
                RequestSide(0);
                mSide = 0;
                if (mStrips[0].mSwitchButton)
                    mStrips[0].mSwitchButton->ClearState();
                if (mStrips[1].mSwitchButton)
                    mStrips[1].mSwitchButton->ClearState();
            }
            FinishCommand(side);
        }
        UpdateScrollButtons(side, dt, cursor);
    }
    UpdateStagingCells(dt);
    UpdatePieceFlights(dt);
    UpdatePushFlights(dt);
    if (mGear)
        mGear->Update(dt, nullptr);
    if (mStrips[0].mParticles)
        mStrips[0].mParticles->Update(dt, cursor);
    UpdateSound();
}

void CGamePanel::UpdateBookButton(float dt, dvkgame::CMouseCursor* cursor)
{
    // Leaves the button as Update set it, hidden, unless the episode allows the diary.
    if (!mBookButton || !mEpisod || !Story().CanOpenDiary())
        return;
    mBookButton->SetVisible(1);
    mBookButton->Update(dt, cursor);
    if (mBookButton->GetEvent() & kClicked)
        Story().OpenDiary();
}

// ---------------------------------------------------------------- strip switching

bool CGamePanel::AreStagingCellsParked() const
{
    // True for an empty list as well; a cell in a state other than Free or Reserved still holds or
    // moves something.
    for (const SPanelCell& cell : mStagingCells)
        if (cell.mState != EPanelCellState::Free && cell.mState != EPanelCellState::Reserved)
            return false;
    return true;
}

// Only a cell at rest counts, so -1 may also mean that the item's cell has not settled yet.
int CGamePanel::FindStagingCell(int item) const
{
    for (size_t i = 0; i < mStagingCells.size(); ++i)
        if (mStagingCells[i].mState == EPanelCellState::Rest && mStagingCells[i].mItem == item)
            return int(i);
    return -1;
}

// Waiting means there is nothing this queue could do now: it is empty, or its next command is an
// Add while the staging cells are still occupied.
bool CGamePanel::IsFindQueueWaiting() const
{
    const std::vector<SPanelCommand>& queue = mStrips[0].mCommands;
    return queue.empty() || (queue.front().type == EPanelCommand::Add && !AreStagingCellsParked());
}

// The same question for the push strip. An Add waits here while its first pending item is still in
// its initial state and has no resting staging cell.
bool CGamePanel::IsPushQueueWaiting() const
{
    const SPanelStrip& strip = mStrips[1];
    if (strip.mCommands.empty())
        return true;
    if (strip.mCommands.front().type != EPanelCommand::Add || strip.mPending.empty())
        return false;
    const int item = strip.mPending.front();
    // The range test comes first and protects the access to mPushItems.
    return item >= 0 && item < int(mPushItems.size()) && mPushItems[size_t(item)].mState == GP_S_PR_INIT &&
           FindStagingCell(item) == -1;
}

// Records a wish to show a side, or returns false and leaves the earlier wish in place. A side
// other than 0 or 1 passes every test and is stored as given.
bool CGamePanel::RequestSide(int side)
{
    if (side == 0 || side == 1)
    {
        if (mStrips[1 - side].mBusy != 0)
            return false;
    }
    // Work on the other strip normally blocks the switch, except when that strip can only wait and
    // this one has something to do. Example: the push queue starts with an Add whose item has not
    // arrived, the find queue with another kind of command; side 0 is let through, so the stalled
    // Add does not hold up the find strip. With push flights in the air and both queues empty,
    // side 0 is refused.
    if (side == 0 && (!mStrips[1].mCommands.empty() || !mPushFlights.empty()) &&
        !(IsPushQueueWaiting() && !IsFindQueueWaiting()))
        return false;
    // The mirror case, with flying pieces in place of push flights.
    if (side == 1 && (!mStrips[0].mCommands.empty() || !mPieceFlights.empty()) &&
        !(IsFindQueueWaiting() && !IsPushQueueWaiting()))
        return false;
    mPendingSide = side;
    return true;
}

// Returns true even when the request was refused. mSide keeps the choice, and UpdatePanel asks
// again once both strips are idle.
bool CGamePanel::SelectSide(int side)
{
    RequestSide(side);
    mSide = side;
    if (mStrips[1].mSwitchButton)
        mStrips[1].mSwitchButton->ClearState();
    if (mStrips[0].mSwitchButton)
        mStrips[0].mSwitchButton->ClearState();
    return true;
}

bool CGamePanel::IsCursorOverPanel(dvkgame::CMouseCursor* cursor)
{
    if (!cursor || cursor->IsWindow() == 0)
        return false;
    // Required by the pick call; the height itself is not used.
    float height = 0.0f;
    if (mPanelPick && mPanelPick->PickOrthoPointY(CursorWorld(cursor), height))
        return true;
    return mZadanieMenu && mZadanieMenu->IsCursorOver(cursor);
}

// The cursor must not be null. Without a camera a 1024 by 768 screen with its origin in the centre
// is assumed: (512, 384) gives (0, 0, 0) and (0, 0) gives (-512, 0, 384), since screen y runs down
// and world z up.
dvkmath::Vec3f CGamePanel::CursorWorld(dvkgame::CMouseCursor* cursor) const
{
    const dvkmath::Vec3f screen = cursor->GetPosition();
    if (gCamera)
        return gCamera->OrthoScreenToWorld(screen);
    return {screen.x - 512.0f, 0.0f, 384.0f - screen.y};
}

// ---------------------------------------------------------------- item-found window

bool CGamePanel::ShowPredmetMenu(const std::wstring& item)
{
    if (!mPredmetMenu || !mEpisod)
        return false;
    // Hidden objects that are no inventory item have nothing to show: no window, and nothing to log.
    if (Story().IsPresent() && Story().GetPushPredmets().count(item) == 0)
        return false;
    return mPredmetMenu->SetPredmet(item, Story().IsReplacePredmet(item) ? 1 : 0);
}

int CGamePanel::UpdatePredmetMenu(float dt, dvkgame::CMouseCursor* cursor)
{
    // A missing window reports itself as closed, so a caller waiting for the end is not held up.
    return mPredmetMenu ? mPredmetMenu->Update(dt, cursor) : -2;
}

void CGamePanel::RenderPredmetMenu()
{
    if (mPredmetMenu)
        mPredmetMenu->Render();
}

// Made on first use and made again when mEpisod differs from the episode it was built for. That
// destroys the earlier object, so the returned reference must not be kept across a change of
// episode. The members are mutable because this is also called from const code.
CStoryServices& CGamePanel::Story() const
{
    if (!mStory || mStoryEpisode != mEpisod)
    {
        mStory = MakeStoryServices(mEpisod);
        mStoryEpisode = mEpisod;
    }
    return *mStory;
}
