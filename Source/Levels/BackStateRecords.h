// The run-time records of a scene's activities: the activity states, alpha fades, timers, dialogs,
// glints, highlights, path runs and camera commands. The operations that fill them come with the
// activity queue, the highlights, the zoom, the path objects and the overlays.
#pragma once

#include "dvkmath/dvkmath.h"

#include <string>

// The states of a scene's activity queue (stored as ints).
enum class EBackState : int
{
    None = 0,
    MiniGame = 1,
    CameraZoom = 2,
    Timer = 3,
    Region = 4,
    RegionClosing = 5,
    GiveItem = 6,
    Dialog = 7,
    PathObject = 8,
    HintZoom = 9,
    FadeIn = 10,
    FadeOut = 11,
    RegionDone = 12,
    Message = 13
};

struct SAlphaFade
{
    int mObject = -1;   // render-object index
    int mDirection = 0; // 0 in, 1 out
    float mAlpha = 1.0f;
    float mElapsed = 0.0f;
    float mDuration = 0.0f;
};

struct STimerEntry
{
    std::wstring mEvent;
    float mTime = 0.0f; // seconds left
};

struct SDialogEntry
{
    std::wstring mName;
    int mDim = 0;
};

struct SGlintRecord
{
    int mObject = -1;
    int mMode = 0;
    int mState = 0;
    float mTimer = 0.0f;
    int mEmitter = -1;
};

struct SHighlightRecord
{
    int mObject = -1;
    int mSelObject = -1;
    int mState = 0;
    float mFade = 0.0f;
    float mPulseTime = 0.0f;
};

struct SPathObject
{
    std::wstring mName;
};

struct SRunningPath
{
    int mPathIndex = -1;
    std::wstring mEvent;
    int mWaited = 0;
};

struct SCameraReveal
{
    std::wstring mType;
    std::wstring mKind;
    std::wstring mName;
};

struct SZoomCommand
{
    std::wstring mTarget;
    float mZoomFactor = 1.0f;
    float mFrameScale = 1.0f;
    std::wstring mEvent;
};
