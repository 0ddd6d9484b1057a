// The scene base's life cycle: construction, release, loading a scene, attaching it to an episode and
// starting it from the saved state in the current profile.
#include "Back/BaseBack.h"

#include "Back/BaseBackLog.h"
#include "EngineGlobals.h"
#include "Interface/GamePanel.h"
#include "Profiles/UserInfo.h"
#include "Utilities.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/Mesh.h>
#include <dvkgame/GManagerAmbientSound.h>
#include <dvkgame/GManagerSound.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>

// Carries a scene from empty to running and back. LoadScene empties the object and reads the scene
// file, InitBack attaches it to an episode and an optional parent, and StartBack resets the render
// objects, lays the profile's saved state over them and runs the entry events. The order matters,
// because loading drops the episode and parent, while starting uses the parent to choose the
// overlay model and the save record. A scene with a parent is a region; one without is a level.
int gDeveloperHideMode = 0;

CBaseBack::CBaseBack() : dvkgame::CBaseObject(gGameCore, nullptr)
{
    // The matrix stays all zero until InitBack or StartBack makes it the identity through
    // ResetRunState.
    Mat4Zero(mSceneMatrix);
}

CBaseBack::~CBaseBack()
{
    // The derived part is already destroyed at this point, so an override of Release cannot run
    // from here; a derived class has to free its own contents itself.
    CBaseBack::Release(0);
}

// Deletes the visuals and pick meshes, which the scene owns, and destroys the sound managers. The
// episode, parent, mini-game and zoom frame are only forgotten. Pointers are nulled and lists
// emptied, so a second call finds nothing left to delete.
int CBaseBack::Release(int /*flags*/)
{
    for (SBackObject& object : mObjects)
    {
        delete object.mVisual;
        object.mVisual = nullptr;
        delete object.mPick;
        object.mPick = nullptr;
    }
    mObjects.clear();
    // The name maps hold positions in mObjects and would point at nothing once it is empty.
    mModelIndex.clear();
    mTriangleIndex.clear();
    mComplexGroups.clear();
    mSimpleGroups.clear();
    mAlphaFades.clear();
    mHighlights.clear();
    mPathObjects.clear();
    mRunningPaths.clear();
    mEpisode = nullptr;
    mParent = nullptr;
    mMiniGame = nullptr;
    mEffectParticles = nullptr;
    mActivityQueue.clear();
    mTimers.clear();
    mGiveItems.clear();
    mGlints.clear();
    mDialogs.clear();
    mReveals.clear();
    mZoomFrame = nullptr;
    mZoomCommands.clear();
    mAmbientSound.reset();
    mMusic.reset();
    mSounds.reset();
    return 0;
}

int CBaseBack::LoadScene(const std::wstring& path)
{
    // This also drops mEpisode and mParent, so InitBack has to come after loading.
    Release(0);
    if (!LoadBack(path))
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kBaseBackSource, 67, L"Load object for back");
        return 0;
    }
    mAmbientSound = std::make_unique<dvkgame::CGManagerAmbientSound>(gGameCore);
    mMusic = std::make_unique<dvkgame::CGManagerAmbientSound>(gGameCore);
    mSounds = std::make_unique<dvkgame::CGManagerSound>(gGameCore);
    return 1;
}

void CBaseBack::Render() {}

int CBaseBack::Update(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/)
{
    return 0;
}

// Levels re-initialise their regions; the base has nothing to rebuild.
void CBaseBack::ReInit() {}

// Leaves the render objects, the zoom and the reveals alone; InitBack and StartBack each reset the
// zoom and reveal values themselves.
void CBaseBack::ResetRunState()
{
    Mat4Identity(mSceneMatrix);
    mBusyCount = 0;
    mTimers.clear();
    mMiniGame = nullptr;
    mActiveCount = 0;
    mActivityQueue.clear();
    mGiveItems.clear();
    mGlints.clear();
    mDialogs.clear();
    mDimFactor = 1.0f;
    mDimAlpha = 1.0f;
    mDimState = 0;
    mFadeFactor = 1.0f;
    mFadeState = 0;
    mDialogDim = 1;
    mRunningPaths.clear();
    mWaitedPaths.clear();
    mHighlights.clear();
    mDelayedActions.clear();
}

// The parent given here decides whether the scene counts as a region or a level. Render objects
// and saved state are not touched until StartBack.
int CBaseBack::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    ResetRunState();
    mZoomFactor = 1.0f;
    mFrameScale = 1.0f;
    mFindFlag = 0;
    mZoomState = 0;
    mReveals.clear();
    mZoomCommands.clear();
    mHintTimer = 0.0f;
    mHintPhase = 0;
    mMessageText.clear();
    mEpisode = episode;
    mParent = parent;
    return 1;
}

int CBaseBack::InitBackFromSave(CBaseEpisod* episode, CBaseBack* parent)
{
    return InitBack(episode, parent);
}

int CBaseBack::StartBack(int flags)
{
    ResetRunState();
    mFindFlag = 0;

    if (gGamePanel)
    {
        mDimModel = mParent ? gGamePanel->GetRegionDimModel() : gGamePanel->GetLevelDimModel();
        mZoomFrame = gGamePanel->GetZoomFrameModel();
        if (mZoomFrame)
        {
            // The frame comes from the panel, not from the scene file, so its place and drawing
            // modes are set anew at each start.
            mZoomFrame->SetPosition3D({0.0f, 250.0f, 0.0f});
            mZoomFrame->SetRender2D(0);
            mZoomFrame->GetMesh().SetAllSmooth(0);
        }
        mFadeModel = gGamePanel->GetSceneFadeModel();
    }

    mZoomFactor = 1.0f;
    mFrameScale = 1.0f;
    mZoomState = 0;
    // Called before the list is emptied, so that an override walking mReveals still finds its
    // records.
    SetRevealAlpha(1.0f);
    mReveals.clear();
    mZoomCommands.clear();
    mHintTimer = 0.0f;
    mHintPhase = 0;

    // The order of these steps decides which value wins. Defaults come first, then the hiding of
    // logic objects, then the saved values, and showing the logic objects has the last word. An
    // object saved with visible 0 is set to 1 by the reset and back to 0 by the restore; resetting
    // later would wipe the saved state.
    ResetRenderObjects();
    ResetAlphaFades();
    HideLogicObjects();
    RestoreSavedState();
    ShowLogicObjects();
    SetRender2DAll(1);

    mMessageText.clear();

    if (mAmbientSound)
        mAmbientSound->Start();
    if (mMusic)
        mMusic->Start();
    if (mSounds)
        mSounds->Start();

    // Flags are tested bit by bit, so 5 asks for both this and the entry events. Objects already
    // highlighted or in the top layer keep their mode.
    if (flags & 4)
        for (SBackObject& object : mObjects)
            if (object.mDrawMode == 0)
                object.mDrawMode = 2;

    if (flags & 1)
    {
        RunLogic(L"a_back_start", ELogicPhase::Run);
        // A region's first visit is counted in its level's entry, a level's in its own.
        const std::wstring& name = GetName();
        const bool firstVisit = mParent ? gEpisodState.IsRegionBeg(mParent->GetName().c_str(), name.c_str())
                                        : gEpisodState.IsBackBeg(name.c_str());
        // A nonzero result means that the logic did not handle the event, and the visit is then
        // counted here. After a handled event this code leaves the counter alone.
        if (firstVisit && RunLogic(L"a_back_beg", ELogicPhase::Run) != 0)
            MarkVisited();
    }
    return 1;
}

// Sets the baseline that saved values are laid over. Pickable and render-2D become 1 here,
// although a new SBackObject starts with 0.
void CBaseBack::ResetRenderObjects()
{
    for (SBackObject& object : mObjects)
    {
        object.mVisible = 1;
        object.mPickable = 1;
        object.mKind = 0;
        object.mZTest = 0;
        object.mCustomDraw = 0;
        object.mUpdate = 1;
        object.mRender2D = 1;
        if (object.mVisual)
        {
            object.mVisual->LoadTransformForMesh();
            object.mVisual->SetWorldMatrix3D(dvkmath::Mat4f::Identity());
            object.mVisual->Stop(0);
            object.mVisual->SetAlpha(1.0f);
            object.mVisual->SetRender2D(1);
        }
        if (object.mPick)
        {
            object.mPick->LoadTransformForMesh();
            object.mPick->SetWorldMatrix3D(dvkmath::Mat4f::Identity());
        }
    }
}

void CBaseBack::ResetAlphaFades()
{
    // ObjectAt gives null for an index outside the render objects, so such a fade is simply
    // skipped.
    for (const SAlphaFade& fade : mAlphaFades)
        if (SBackObject* object = ObjectAt(fade.mObject); object && object->mVisual)
            object->mVisual->SetAlpha(1.0f);
    mAlphaFades.clear();
}

void CBaseBack::HideLogicObjects()
{
    for (auto& [kind, group] : mSimpleGroups)
        HideSimpleGroup(kind, group);
    for (auto& [kind, group] : mComplexGroups)
        HideComplexGroup(kind, group);
}

void CBaseBack::ShowLogicObjects()
{
    for (auto& [kind, group] : mSimpleGroups)
        ShowSimpleGroup(kind, group);
    for (auto& [kind, group] : mComplexGroups)
        ShowComplexGroup(kind, group);
}

// A record changes only the fields it holds: one with just visible 0 hides the object and leaves
// it pickable as the reset set it. Records whose name matches no model or pick mesh are skipped.
void CBaseBack::RestoreSavedState()
{
    SBaseSaveInfo* save = GetSaveInfo();
    for (const SObjectState& state : save->mRecords)
    {
        bool byModel = true;
        auto it = mModelIndex.find(state.mName);
        if (it == mModelIndex.end())
        {
            it = mTriangleIndex.find(state.mName);
            if (it == mTriangleIndex.end())
                continue;
            byModel = false;
        }
        SBackObject* object = ObjectAt(it->second);
        if (!object)
            continue;
        int32_t flag = 0;
        if (state.GetVisible(&flag))
            object->mVisible = flag;
        if (state.GetPickable(&flag))
            object->mPickable = flag;
        if (state.GetKind(&flag))
            object->mKind = flag;
        dvkmath::Vec3f position;
        if (state.GetPosition(&position))
        {
            if (object->mVisual)
                object->mVisual->SetPosition3D(position);
            // The pick mesh moves only when the record was found by its triangle name; a record
            // under the model name moves the visual alone.
            if (!byModel && object->mPick)
                object->mPick->SetPosition3D(position);
        }
        if (state.GetUpdate(&flag))
            object->mUpdate = flag;
        // A saved 0 does not lower the draw mode; only a nonzero value changes it.
        if (state.GetTopRender(&flag) && flag)
            object->mDrawMode = 2;
        if (state.GetRender2D(&flag))
        {
            object->mRender2D = flag;
            if (object->mVisual)
                object->mVisual->SetRender2D(flag);
        }
    }
}

// A region is keyed by its level's name and its own, so regions of the same name in two levels
// have separate records. The record belongs to the current profile.
SBaseSaveInfo* CBaseBack::GetSaveInfo()
{
    if (mParent)
        return &gCurrentUser.GetRegionSaveInfo(mParent->GetName().c_str(), GetName().c_str());
    return &gCurrentUser.GetBackSaveInfo(GetName().c_str());
}

std::wstring CBaseBack::SaveLevelName() const
{
    return mParent ? mParent->GetName() : GetName();
}

// The pointer leads into the vector, so it must not be kept across a change to mObjects' size. The
// -1 of a failed name search gives null.
SBackObject* CBaseBack::ObjectAt(int index)
{
    return IsValidIndex(index) ? &mObjects[size_t(index)] : nullptr;
}

// The model name wins when both maps hold the name, the same order RestoreSavedState uses.
int CBaseBack::FindObjectByEitherName(const std::wstring& name) const
{
    if (const auto it = mModelIndex.find(name); it != mModelIndex.end())
        return it->second;
    if (const auto it = mTriangleIndex.find(name); it != mTriangleIndex.end())
        return it->second;
    return -1;
}

CStoryServices& CBaseBack::Story() const
{
    // The first test is needed for a scene without an episode, where both episode pointers are
    // null and equal before anything was made. A change of episode replaces the services, so a
    // reference from an earlier call must not be kept.
    if (!mStory || mStoryEpisode != mEpisode)
    {
        mStory = MakeStoryServices(mEpisode);
        mStoryEpisode = mEpisode;
    }
    return *mStory;
}
