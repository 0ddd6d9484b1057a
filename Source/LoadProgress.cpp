// The loading screen: the start picture with a progress bar, drawn between the loading steps.
#include "LoadProgress.h"

#include "GameState.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/WindowSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>

#include <algorithm>

// Loads five model parts, keeps a percentage and draws the parts with the bar moved along by it.
// Init comes first; the loading then raises mProgress through AddProgress or AdvanceTo and calls
// Render, which draws inside the caller's frame or opens one of its own. Reaching 100 sets mDone,
// which stays set until the next Init. Release drops the parts and can be repeated.
CLoadProgress* gLoadProgress = nullptr;

// The order is tied to kFramePart = 1 and kBarPart = 2, so moving a name means changing those
// indices too.
const wchar_t* const CLoadProgress::kPartNames[kPartCount] = {
    L"start_screen_fon", L"loader_fon", L"loader_shkala_alpha", L"loader_shkala", L"logo_start_screen"};

CLoadProgress::CLoadProgress() = default;

CLoadProgress::~CLoadProgress()
{
    Release();
}

bool CLoadProgress::Init(dvkgame::CGameCore* core)
{
    mProgress = 0.0f;
    mDone = 0;
    mOwnFrameDrawn = false;
    mRenderSys = core ? core->GetRender() : nullptr;
    mWindowSys = core ? core->GetWindow() : nullptr;
    for (int i = 0; i < kPartCount; ++i)
    {
        SPart& part = mParts[i];
        part.object = std::make_unique<dvkgame::CStaticObject3D>(core);
        if (part.object->LoadModel(kModelFile, kPartNames[i], 11, 0) == 0)
        {
            dvkcore::InitError(L"Load objects load progress. Object = %s", kPartNames[i]);
            dvkcore::ErrorAddFileAndLine(L".\\Source\\LoadProgress", __LINE__);
            dvkcore::AddDebugError();
            // Only the part that failed is dropped here; those loaded before it stay until
            // Release.
            part.object.reset();
            return false;
        }
        part.object->SetPositionX3D(0.0f);
        part.present = true;
    }
    return true;
}

void CLoadProgress::ClampProgress()
{
    mProgress = std::clamp(mProgress, 0.0f, 100.0f);
}

void CLoadProgress::AddProgress(float delta)
{
    mProgress += delta;
    ClampProgress();
}

void CLoadProgress::AdvanceTo(float percent)
{
    if (mProgress == 100.0f)
        return;
    const float target = std::min(percent, 100.0f);
    // At 40, a call with 30 leaves the bar at 40, while a call with 60 moves it to 60.
    if (target < mProgress)
        return;
    mProgress += target - mProgress;
}

void CLoadProgress::DrawParts(int truncatedPart)
{
    for (int i = 0; i < kPartCount; ++i)
    {
        SPart& part = mParts[i];
        if (!part.present)
            continue;
        if (i == truncatedPart)
            part.object->RenderTruncateTexture();
        else
            part.object->Render();
    }
}

bool CLoadProgress::OwnFrameDue()
{
    // The first own frame and one at 100 are due whatever the clock says.
    if (mOwnFrameDrawn && mProgress < 100.0f &&
        std::chrono::duration<double>(std::chrono::steady_clock::now() - mLastOwnFrame).count() <
            kMinFrameSeconds)
        return false;
    mOwnFrameDrawn = true;
    return true;
}

int CLoadProgress::Render(int insideFrame, dvkgame::CMouseCursor*)
{
    ClampProgress();
    // The bar moves three units per percent, so at 50 it stands at X = 150.
    if (mParts[kBarPart].present)
        mParts[kBarPart].object->SetPositionX3D(GetBarPosition());
    if (mProgress == 100.0f)
        mDone = 1;

    if (mRenderSys)
        mRenderSys->SetTransformIdentity();
    if (mWindowSys)
        mWindowSys->PeekMessageWindow(); // keeps the window responsive during long loads

    // The caller has already begun this frame, so it is neither cleared, begun nor ended here.
    if (mRenderSys && insideFrame)
    {
        mRenderSys->SetZEnable(1);
        DrawParts(kFramePart);
        mRenderSys->SetZEnable(0);
    }
    else if (mRenderSys && OwnFrameDue() && mRenderSys->TestCooperativeLevel() >= 0 &&
             mRenderSys->Clear() >= 0 && mRenderSys->Begin() >= 0)
    {
        // Reached only when the device test, Clear and Begin have succeeded in that order, so the
        // End below closes a frame that was really opened.
        mRenderSys->SetZEnable(1);
        DrawParts(kBarPart);
        mRenderSys->SetZEnable(0);
        if (gWideBars)
            gWideBars->Render();
        mRenderSys->End();
        mLastOwnFrame = std::chrono::steady_clock::now(); // the loading goes on for a while before the next
    }
    return mDone ? 0 : 1;
}

void CLoadProgress::Update(float) {}

void CLoadProgress::Release()
{
    mRenderSys = nullptr;
    mWindowSys = nullptr;
    for (SPart& part : mParts)
    {
        // The model's own Release needs a live object, so it comes before the reset.
        if (part.object)
            part.object->Release(0);
        part.object.reset();
        part.present = false;
    }
}
