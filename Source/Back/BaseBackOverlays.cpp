// The scene's two full-screen overlays (dim and fade), the alpha fades of single objects and the
// scene's developer keys.
#include "AppConfig.h"
#include "Back/BaseBack.h"
#include "Common/SplitString.h"
#include "EngineGlobals.h"
#include "MiniGame/BaseMiniGame.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/crt.h>
#include <plat/wstr.h>

#include <algorithm>

namespace
{

// Both overlays move at 4 units per second.
constexpr float kOverlaySpeed = 4.0f;

// Windows virtual-key codes. F1 has to be held while one of the other three is pressed.
constexpr int kVkF1 = 112;
constexpr int kVkEnd = 35;
constexpr int kVkH = 72;
constexpr int kVkNumPad0 = 96;

// Accepts a missing model, so the overlay states and their timing run on without one.
void SetModelAlpha(dvkgame::CStaticObject3D* model, float alpha)
{
    if (model)
        model->SetAlpha(alpha);
}

// Expects the mode without its duration, as StartAlphaFade passes it after the split. The
// comparison is case-sensitive.
bool IsFadeIn(const std::wstring& mode)
{
    return mode == L"alpha1+" || mode == L"alpha2+" || mode == L"alpha+";
}

bool IsFadeOut(const std::wstring& mode)
{
    return mode == L"alpha1-" || mode == L"alpha2-" || mode == L"alpha-";
}

bool KeyPressed(int vk)
{
    return gInputSystem && gInputSystem->IsVKey(vk, dvkcore::CInputSystem::kPressed);
}

} // namespace

// mDimState is 0 when off, 1 while rising, 2 at full and -1 while falling. A call during the fall
// turns it round from the current factor instead of starting at 0. While rising or at full the
// call is ignored, its new alpha included.
void CBaseBack::DimOverlayIn(float alpha)
{
    if (mDimState == 0)
    {
        mDimState = 1;
        SetModelAlpha(mDimModel, 0.0f);
        mDimAlpha = alpha;
        mDimFactor = 0.0f;
    }
    else if (mDimState == -1)
    {
        mDimState = 1;
        mDimAlpha = alpha;
    }
}

void CBaseBack::DimOverlayOut(float delay)
{
    if (mDimState == 2)
    {
        mDimState = -1;
        SetModelAlpha(mDimModel, mDimAlpha);
        // The delay is stored as extra height above 1. A delay of 0.5 gives a factor of 3; at 4
        // units per second it takes 0.5 seconds to come down to 1 and another 0.25 to reach 0. A
        // fall that starts during the rise skips the delay.
        mDimFactor = 1.0f + kOverlaySpeed * delay;
    }
    else if (mDimState == 1)
    {
        mDimState = -1;
    }
}

// Moves the factor and clamps it at the ends. If DimOverlayIn interrupts a delay, the factor is
// still above 1, and the next step clamps it to 1 and enters state 2.
void CBaseBack::UpdateDimOverlay(float dt)
{
    if (mDimState == 1)
    {
        mDimFactor += kOverlaySpeed * dt;
        if (mDimFactor >= 1.0f)
        {
            mDimFactor = 1.0f;
            mDimState = 2;
        }
        SetModelAlpha(mDimModel, mDimAlpha * mDimFactor);
    }
    else if (mDimState == -1)
    {
        mDimFactor -= kOverlaySpeed * dt;
        if (mDimFactor <= 0.0f)
        {
            mDimFactor = 0.0f;
            mDimState = 0;
        }
        // Above 1 the overlay holds its alpha: the delay before the fall.
        SetModelAlpha(mDimModel, mDimFactor > 1.0f ? mDimAlpha : mDimAlpha * mDimFactor);
    }
}

void CBaseBack::RenderDimOverlay()
{
    if (mDimState != 0 && mDimModel)
        mDimModel->Render();
}

// Uses the same four states as the dim overlay, but rises to full alpha and has no delay.
void CBaseBack::FadeOverlayIn()
{
    if (mFadeState == 0)
    {
        mFadeState = 1;
        SetModelAlpha(mFadeModel, 0.0f);
        mFadeFactor = 0.0f;
    }
    else if (mFadeState == -1)
    {
        mFadeState = 1;
    }
}

void CBaseBack::FadeOverlayOut()
{
    if (mFadeState == 2)
    {
        mFadeState = -1;
        SetModelAlpha(mFadeModel, 1.0f);
        mFadeFactor = 1.0f;
    }
    else if (mFadeState == 1)
    {
        mFadeState = -1;
    }
}

// Reaching either end finishes the front state through FinishState. A fade that is turned round
// midway reports once, at the end it finally reaches. State and factor are settled before that
// call, so code run from it sees a completed fade.
void CBaseBack::UpdateFadeOverlay(float dt)
{
    if (mFadeState == 1)
    {
        mFadeFactor += kOverlaySpeed * dt;
        if (mFadeFactor >= 1.0f)
        {
            mFadeFactor = 1.0f;
            mFadeState = 2;
            FinishState(0);
        }
    }
    else if (mFadeState == -1)
    {
        mFadeFactor -= kOverlaySpeed * dt;
        if (mFadeFactor <= 0.0f)
        {
            mFadeFactor = 0.0f;
            mFadeState = 0;
            FinishState(0);
        }
    }
    else
    {
        // At rest the alpha is not written again.
        return;
    }
    SetModelAlpha(mFadeModel, mFadeFactor);
}

void CBaseBack::RenderFadeOverlay()
{
    if (mFadeState != 0 && mFadeModel)
        mFadeModel->Render();
}

// The mode is a fade name with an optional duration in seconds after "_": "alpha+_2" fades in over
// 2 seconds.
void CBaseBack::StartAlphaFade(int index, const std::wstring& mode)
{
    if (!IsValidIndex(index))
        return;
    const auto old = std::find_if(mAlphaFades.begin(), mAlphaFades.end(),
                                  [index](const SAlphaFade& fade) { return fade.mObject == index; });
    // Keeps one fade per object; two would write the same alpha in turn. This happens before the
    // mode is read, so an unknown mode also drops the running fade.
    if (old != mAlphaFades.end())
        mAlphaFades.erase(old);

    std::vector<std::wstring> parts;
    SplitString(mode, L"_", parts);
    if (parts.empty())
        return;
    SBackObject& object = mObjects[size_t(index)];
    SAlphaFade fade;
    fade.mObject = index;
    if (IsFadeIn(parts[0]))
    {
        fade.mDirection = 0;
        fade.mAlpha = 0.0f;
    }
    else if (IsFadeOut(parts[0]))
    {
        fade.mDirection = 1;
        fade.mAlpha = 1.0f;
        // The caller may have just cleared the flag, and the object has to stay visible while it
        // fades; UpdateAlphaFades clears it at the end.
        object.mVisible = 1;
    }
    else
    {
        return;
    }
    // Set now, so the object does not show its old alpha before the first update.
    if (object.mVisual)
        object.mVisual->SetAlpha(fade.mAlpha);

    if (parts.size() == 2)
    {
        // Text that is not a number reads as 0 and so gets the 1 second default, as do zero and
        // negative durations.
        fade.mDuration = float(crt::wtof(parts[1].c_str()));
        if (fade.mDuration <= 0.0f)
            fade.mDuration = 1.0f;
    }
    else
    {
        fade.mDuration = parts[0] == L"alpha1-" ? 0.7f : 1.0f;
    }
    mAlphaFades.push_back(fade);
}

// Advances the fades by dt. The factor scales what the visual receives, while mAlpha keeps the
// unscaled value. The index moves on just when nothing was erased, otherwise the next fade would
// be skipped.
void CBaseBack::UpdateAlphaFades(float dt, float factor)
{
    for (size_t i = 0; i < mAlphaFades.size();)
    {
        SAlphaFade& fade = mAlphaFades[i];
        if (!IsValidIndex(fade.mObject))
        {
            mAlphaFades.erase(mAlphaFades.begin() + std::ptrdiff_t(i));
            continue;
        }
        SBackObject& object = mObjects[size_t(fade.mObject)];
        fade.mElapsed += dt;
        // With 0.5 of 2 seconds elapsed, a fade in has alpha 0.25 and a fade out 0.75.
        const bool done = fade.mElapsed >= fade.mDuration;
        if (fade.mDirection == 0)
        {
            fade.mAlpha = done ? 1.0f : fade.mElapsed / fade.mDuration;
            if (object.mVisual)
                object.mVisual->SetAlpha(fade.mAlpha * factor);
        }
        else if (done)
        {
            // Invisible with its alpha back at 1, so showing it again needs no reset.
            fade.mAlpha = 0.0f;
            // Clears the live flag alone; the saved one was written by SetObjectVisible when it
            // started the fade.
            object.mVisible = 0;
            if (object.mVisual)
                object.mVisual->SetAlpha(1.0f);
        }
        else
        {
            fade.mAlpha = 1.0f - fade.mElapsed / fade.mDuration;
            if (object.mVisual)
                object.mVisual->SetAlpha(fade.mAlpha * factor);
        }
        if (done)
            mAlphaFades.erase(mAlphaFades.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

// Clears the command first, so false always comes with an empty string. If several keys are
// pressed together, End wins over H, and H over NumPad0.
bool CBaseBack::PollDeveloperKeys(std::wstring& command)
{
    command.clear();
    if (!gInputSystem || !gInputSystem->IsVKey(kVkF1, dvkcore::CInputSystem::kHeld))
        return false;
    if (KeyPressed(kVkEnd))
        command = L"find";
    else if (KeyPressed(kVkH))
        command = L"hide";
    else if (KeyPressed(kVkNumPad0))
        command = L"win";
    return !command.empty();
}

// Returns 1 for a command it carried out. "win" gives 0 here, because WinFrontMiniGame handles it.
int CBaseBack::RunDeveloperCommand(const std::wstring& command)
{
    if (plat::IEqualsAscii(command, L"hide"))
    {
        gDeveloperHideMode = gDeveloperHideMode ? 0 : 1;
        return 1;
    }
    if (plat::IEqualsAscii(command, L"find"))
    {
        mFindFlag = 1;
        return 1;
    }
    return 0;
}

bool CBaseBack::WinFrontMiniGame(const std::wstring& command)
{
    if (!plat::IEqualsAscii(command, L"win") || FrontState() != EBackState::MiniGame)
        return false;
    if (mMiniGame)
    {
        // A copy, since the name is needed after Cancel and the end events may clear the game.
        const std::wstring name = mMiniGame->GetName();
        mMiniGame->Cancel();
        OnMiniGameWon(name);
        // The end events may have cleared the game.
        if (mMiniGame)
            mMiniGame->UnLoad(3);
        mMiniGame = nullptr;
    }
    // Runs even without a game object, so the MiniGame state does not stay in front of the queue.
    FinishState(0);
    return true;
}

// Uses the first word and ignores the rest; an empty line counts as not handled.
int CBaseBack::RunDeveloperCommandLine(const std::vector<std::wstring>& words)
{
    return words.empty() ? 0 : RunDeveloperCommand(words.front());
}
