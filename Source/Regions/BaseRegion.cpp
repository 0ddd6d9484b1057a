// The region's life cycle: attaching it to its level, entering it, its logic table, its commands (the
// Close Region action), the display flags and the developer command "win".
#include "Regions/BaseRegion.h"

#include "Interface/GamePanel.h"
#include "Interface/HintMenu.h"
#include "MiniGame/BaseMiniGame.h"
#include "Profiles/UserInfo.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/ParticleSystem.h>
#include <plat/wstr.h>

namespace
{
// Sets up a region under its parent level, resets it on each visit and routes its events and
// commands. Both init paths go through AttachToLevel, which runs the scene base's init and fetches
// the shared frame form. StartBack then puts zoom, particles and leave result back to their
// starting values. During the visit ExecuteCommand records the leave result, while CanLeave
// depends on the zoom state.
constexpr const wchar_t* kRegionSource = L".\\Source\\Regions\\BaseRegion";
} // namespace

CBaseRegion::CBaseRegion() = default;

CBaseRegion::~CBaseRegion()
{
    // The qualified call runs this class's Release only; a derived override is not reached from
    // here.
    CBaseRegion::Release(0);
}

bool CBaseRegion::AttachToLevel(CBaseEpisod* episode, CBaseBack* parent, int logLine)
{
    if (!CBaseBack::InitBack(episode, parent))
        return false;
    mFrameForm = Story().GetRegionForm();
    if (!parent)
    {
        dvkcore::InitError(L"Null parent back for region");
        dvkcore::ErrorAddFileAndLine(kRegionSource, logLine);
        dvkcore::AddDebugError();
        return false;
    }
    return true;
}

int CBaseRegion::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    // On failure the name and flags keep their old values, since they are reset only after this
    // check.
    if (!AttachToLevel(episode, parent, 37) || !mFrameForm)
        return 0;
    mCloseButton = mFrameForm->GetChild(L"B_Close");
    mRegionObjectName.clear();
    mOpenFlag = 1;
    mShowFrame = 1;
    mRenderOverPanel = 0;
    return 1;
}

// The resume form keeps the name and the flags and needs no frame form.
int CBaseRegion::InitBackFromSave(CBaseEpisod* episode, CBaseBack* parent)
{
    return AttachToLevel(episode, parent, 59) ? 1 : 0;
}

int CBaseRegion::StartBack(int flags)
{
    // Cleared first, so that without a game panel no pointer from an earlier visit remains.
    mEffectParticles = nullptr;
    mGlintParticles = nullptr;
    if (gGamePanel)
    {
        mEffectParticles = gGamePanel->GetRegionParticles();
        mGlintParticles = gGamePanel->GetRegionGlintParticles();
        if (mEffectParticles)
            mEffectParticles->Clear();
        if (mGlintParticles)
            mGlintParticles->Clear();
    }
    mZoomState = int(ERegionZoomState::Start);
    mZoomAlpha = 0.0f;
    mZoomPhase = 0.0f;
    mZoomScaleFrom = 0.5f;
    mZoomScaleTo = 1.0f;

    mHintBox = gRegionHintMenu;
    if (mHintBox)
        mHintBox->CloseHint(1, 0.0f);

    const int result = CBaseBack::StartBack(flags);

    // The same half size and offset of 50 that the frame form gets below, so scene and frame start
    // the zoom together.
    mSceneMatrix.m[0][0] = 0.5f;
    mSceneMatrix.m[2][2] = 0.5f;
    mSceneMatrix.m[3][2] = 50.0f;
    // Lets ExecuteCommand record a result again; a value kept from the last visit would block the
    // new one.
    mLeaveResult = 0;
    if (mFrameForm)
    {
        mFrameForm->SetPositionZ3D(50.0f);
        mFrameForm->SetScale({0.5f, 0.5f, 1.0f});
    }
    SetSceneAlpha(0.0f);
    ApplySceneMatrix();
    if (mCloseButton)
        mCloseButton->ClearState();

    // Bring the End counter back to the tasks that are really open here.
    if (flags & 1)
    {
        // Only bit 0 of the flags asks for this recount, and only a region already marked done
        // gets it.
        const std::wstring level = LevelName();
        if (gEpisodState.IsRegionDone(level.c_str(), GetName().c_str()))
            gEpisodState.SetRegionEnd(level.c_str(), GetName().c_str(), CountOpenTasks());
    }
    ResetCursor();
    return result;
}

int CBaseRegion::Release(int flags)
{
    // The form and button are only forgotten here, not deleted.
    mFrameForm = nullptr;
    mCloseButton = nullptr;
    return CBaseBack::Release(flags);
}

void CBaseRegion::ReInit() {}

bool CBaseRegion::CanLeave()
{
    // Start, Opening and Closing all refuse; the base is asked only once the region is fully open.
    if (mZoomState != int(ERegionZoomState::Open))
        return false;
    return CBaseBack::CanLeave();
}

void CBaseRegion::UpdateSounds(float dt)
{
    UpdateAmbientSound(dt);
    UpdateMusic(dt);
}

bool CBaseRegion::FindLogicEntry(const std::wstring& event, SActionEntry*& out)
{
    // The parent's name is half of the lookup key; without a parent `out` stays untouched.
    if (!mParent)
        return false;
    return gEpisodState.mActions.FindRegionAction(mParent->GetName().c_str(), GetName().c_str(),
                                                  event.c_str(), out);
}

int CBaseRegion::ExecuteCommand(const SAction& action, ELogicPhase phase)
{
    if (phase != ELogicPhase::Run)
        return CBaseBack::ExecuteCommand(action, phase);
    if (action.time > 0.0f)
    {
        // A delayed action is only queued: a Close Region with time 2.0 leaves mLeaveResult at 0
        // for now.
        mDelayedActions.push_back(action);
        return 1;
    }
    // The first Close Region of a visit decides the result; the level reads it from the next Update.
    if (action.verb == EActionName::Close && action.type == EActionType::Region && mLeaveResult == 0)
        mLeaveResult = action.par_i1 != 0 ? action.par_i1 : int(ERegionResult::Close);
    return CBaseBack::ExecuteCommand(action, phase);
}

int CBaseRegion::RunDeveloperCommand(const std::wstring& command)
{
    return WinFrontMiniGame(command) ? 1 : CBaseBack::RunDeveloperCommand(command);
}

int CBaseRegion::RunDeveloperCommandLine(const std::vector<std::wstring>& words)
{
    // Words after "win" are ignored.
    if (!words.empty() && plat::IEqualsAscii(words.front(), L"win"))
        return RunDeveloperCommand(words.front());
    return CBaseBack::RunDeveloperCommandLine(words);
}

void CBaseRegion::SetRegionObjectName(const std::wstring& name)
{
    mRegionObjectName = name;
}

std::wstring CBaseRegion::GetRegionObjectName()
{
    return mRegionObjectName;
}

void CBaseRegion::ResetCursor() {}

void CBaseRegion::SetOpenFlag(int flag)
{
    mOpenFlag = flag;
}

void CBaseRegion::SetShowFrame(int flag)
{
    mShowFrame = flag;
}

void CBaseRegion::SetRenderOverPanel(int flag)
{
    mRenderOverPanel = flag;
}

std::wstring CBaseRegion::LevelName() const
{
    return mParent ? mParent->GetName() : std::wstring();
}

int CBaseRegion::CountOpenTasks()
{
    return CountHintMouseObjects() + CountHintPushObjects() + CountHintObjects();
}
