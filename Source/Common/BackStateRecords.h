// The run-time records of a scene's activities: the activity states, alpha fades, timers, dialogs,
// glints, highlights, path runs and camera commands. The operations that fill them come with the
// activity queue, the highlights, the zoom, the path objects and the overlays.
#pragma once

#include <dvkgame/GroupPathObject.h>
#include <dvkmath/dvkmath.h>

#include <string>
#include <vector>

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

// A pulsing highlight mesh over an object. States: 0 idle, 1 fading in, 2 pulsing, -1 fading out,
// -2 fading out and then removed.
struct SHighlightRecord
{
    int mState = 0;
    float mFade = 0.0f;      // fade phase 0..1
    float mPulseTime = 0.0f; // phase 0..1 of the current half pulse
    float mIntensity = 0.0f; // fade factor
    float mPulse = 0.0f;     // pulse factor
    int mObject = -1;
    int mHighlightIndex = -1; // render index of the highlight mesh
    int mRequest = 0;         // asked for in this frame
    int mWrongPulses = 0;     // pulses left in the wrong-item style
    float mAlpha = 1.0f;      // the scene's alpha factor
    float mPulseUp = 1.0f;    // 1 while the pulse rises, 0 while it falls
};

// One moved object of a path object; -1 in an optional field means no change.
struct SPathObjectEntry
{
    int mIndex = -1; // render-object index
    int mStartVisible = -1;
    int mEndVisible = -1;
    int mLoadTransf = -1;
    int mSaveEndPos = -1;
    int mStartSmooth = -1;
    int mEndSmooth = -1;
};

// A named set of render objects moved together by its own copy of a path group.
struct SPathObject
{
    std::wstring mName;
    dvkgame::CGroupPathObject mPath;
    std::vector<SPathObjectEntry> mEntries;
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
    std::wstring mCommand; // "start" or "end"
    std::wstring mTarget;  // object to zoom to; empty: mPoint
    dvkmath::Vec3f mPoint;
    float mZoomFactor = 1.0f;
    float mFrameScale = 1.0f;
    std::wstring mEvent;
};
