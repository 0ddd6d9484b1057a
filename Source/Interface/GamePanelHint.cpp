// The game panel's hint button (its recharge, bar and the state kept in the saved episode) and the task
// tips it hands to the task popup with their sounds.
#include "Interface/BookMenu.h"
#include "Interface/GamePanel.h"
#include "Interface/ZadanieMenu.h"
#include "Profiles/UserInfo.h"

#include <dvkgame/StaticObject3D.h>

namespace
{
constexpr int kClicked = 0x10;
constexpr const wchar_t* kOpenTask = L"open_sad";
} // namespace

void CGamePanel::ScaleHintBar()
{
    if (mHintBarAlpha)
        mHintBarAlpha->SetScaleZ(mHintTimeLeft / gHintRechargeTime * 0.99f + 0.01f);
}

void CGamePanel::RestartHintTimer()
{
    if (mHintBarAlpha)
        mHintBarAlpha->LoadTransformForMesh();
    mHintReady = 0;
    mHintTimeLeft = gHintRechargeTime;
}

bool CGamePanel::IsHintClicked()
{
    return mHintButton && mHintReady && (mHintButton->GetEvent() & kClicked);
}

void CGamePanel::StoreHintState()
{
    gEpisodState.mHintReady = mHintReady;
    gEpisodState.mHintTime = mHintTimeLeft;
}

void CGamePanel::RestoreEpisode(CBaseEpisod* episode)
{
    ClearState();
    mEpisod = episode;
    mCleared = 0;
    RestartHintTimer();
    mHintReady = gEpisodState.mHintReady;
    mHintTimeLeft = gEpisodState.mHintTime;
    // A charged button keeps the bar at its file scale.
    if (!mHintReady)
        ScaleHintBar();
    ClearTaskTips();
}

void CGamePanel::SetTaskTip(const std::wstring& kind, const std::wstring& task)
{
    if (mTaskTips.empty())
        mTaskTips.push_back({kind, task});
    else
        mTaskTips.front() = {kind, task};
}

void CGamePanel::ClearTaskTips()
{
    mTaskTips.clear();
}

void CGamePanel::UpdateTaskTip(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!mZadanieMenu)
        return;
    if (!mTaskTips.empty())
    {
        const STaskTip tip = mTaskTips.front();
        mTaskTips.clear();
        // Any kind but a new task counts as a finished one.
        const bool opened = tip.kind == kOpenTask;
        PlaySound(opened ? L"I_Zadanie_1" : L"I_Zadanie_2", 1.0f, 0.0f, 1);
        const std::wstring text = gBookMenu ? gBookMenu->GetTaskText(tip.task) : std::wstring();
        mZadanieMenu->SetTip(text, opened ? 0 : 1);
    }
    if (mZadanieMenu->Update(dt, cursor) == 1)
        PlaySound(L"I_Zadanie_0", 1.0f, 0.0f, 1);
}

void CGamePanel::RenderTaskTip()
{
    if (mZadanieMenu)
        mZadanieMenu->Render();
}
