// Path objects: sets of render objects moved along the path groups of the scene's _path companion,
// started and stopped by the story, either on their own or as waited activities of the scene.
#include "Back/BaseBack.h"
#include "Back/BaseBackLog.h"
#include "Objects/SceneFiles.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/GroupPathObject.h>
#include <plat/fs.h>

#include <tinyxml.h>

#include <algorithm>
#include <map>

namespace
{

// Runs the scene's path objects through three lists: loaded definitions, running paths and queued
// waited starts, the last two pointing into the first by index. A plain start goes straight to the
// running list, while a waited one is stored along with a PathObject state and starts when the
// activity queue reaches that state. The update step moves the running paths; one that has ended
// gets its end settings, leaves the list and has its logic event run. Events come last because
// story logic could change these same lists.
void ReportError(int line, const wchar_t* format, const std::wstring& first, const std::wstring& second = {})
{
    dvkcore::Report(dvkcore::ELogLevel::Error, kBaseBackSource, line, format, first.c_str(), second.c_str());
}

} // namespace

int CBaseBack::LoadPathObjects(const std::wstring& pathFile)
{
    // The callback hands the loader both the object's index and its visual, which is null when the
    // name has no object or the object has no visual.
    LoadScenePathObjects(
        pathFile, kBaseBackSource,
        [this](const std::wstring& name, int& index) -> dvkgame::CBaseGeometryObject*
        {
            index = GetObjectIndex(name);
            const SBackObject* object = ObjectAt(index);
            return object ? object->mVisual : nullptr;
        },
        mPathObjects);
    return 1;
}

// Returns the first exact match or -1, so of two paths sharing a name only the first can be
// started.
int CBaseBack::FindPathObject(const std::wstring& name) const
{
    for (size_t i = 0; i < mPathObjects.size(); ++i)
        if (mPathObjects[i].mName == name)
            return int(i);
    return -1;
}

// Changes the live flag and the profile's record together so that they agree; an index without an
// object changes neither.
void CBaseBack::SetAndSaveVisible(int index, int flag)
{
    if (SBackObject* object = ObjectAt(index))
    {
        object->mVisible = flag;
        SetSavedVisible(index, flag);
    }
}

void CBaseBack::ApplyPathStartSettings(SPathObject& path)
{
    for (const SPathObjectEntry& entry : path.mEntries)
    {
        // Only 0 and 1 count as settings; another value leaves the object as it is.
        if (entry.mStartVisible == 0 || entry.mStartVisible == 1)
            SetAndSaveVisible(entry.mIndex, entry.mStartVisible);
        if (entry.mStartSmooth == 0 || entry.mStartSmooth == 1)
            SetModelRender2D(entry.mIndex, entry.mStartSmooth);
        SBackObject* object = ObjectAt(entry.mIndex);
        if (entry.mLoadTransf == 1 && object && object->mVisual)
        {
            // The scene matrix is set again once the mesh's transform is loaded, so the object
            // follows the current zoom and shift.
            object->mVisual->LoadTransformForMesh();
            object->mVisual->SetWorldMatrix3D(mSceneMatrix);
        }
    }
}

void CBaseBack::ApplyPathEndSettings(SPathObject& path)
{
    for (const SPathObjectEntry& entry : path.mEntries)
    {
        if (entry.mEndVisible == 0 || entry.mEndVisible == 1)
            SetAndSaveVisible(entry.mIndex, entry.mEndVisible);
        if (entry.mEndSmooth == 0 || entry.mEndSmooth == 1)
            SetModelRender2D(entry.mIndex, entry.mEndSmooth);
        // Saves where the object stands at this moment, so the path must already be at the place
        // to be remembered.
        if (entry.mSaveEndPos == 1)
            SetSavedPosition(entry.mIndex);
    }
}

int CBaseBack::StartPathObject(const std::wstring& name, const std::wstring& event, int wait)
{
    const int pathIndex = FindPathObject(name);
    if (pathIndex == -1)
    {
        ReportError(7491, L"StartPathObject: No find path object %s", name);
        return 0;
    }
    if (wait)
    {
        // The request is stored before the state is queued: with an empty queue EnqueueState
        // enters the state at once, and EnterPathState would find nothing to start.
        mWaitedPaths.push_back({pathIndex, event, 1}); // runs as a waited run when its state comes up
        EnqueueState(EBackState::PathObject, 0);
        return 1;
    }
    SPathObject& path = mPathObjects[size_t(pathIndex)];
    // Only the index is compared, so a waited run matches too; it takes the new event and keeps
    // its mWaited value.
    const auto running =
        std::find_if(mRunningPaths.begin(), mRunningPaths.end(),
                     [pathIndex](const SRunningPath& run) { return run.mPathIndex == pathIndex; });
    std::wstring oldEvent;
    if (running != mRunningPaths.end())
    {
        // A restart: the interrupted run's event runs right after the new start.
        oldEvent = running->mEvent;
        running->mEvent = event;
        ApplyPathStartSettings(path);
        path.mPath.Start();
    }
    else
    {
        ApplyPathStartSettings(path);
        path.mPath.Start();
        mRunningPaths.push_back({pathIndex, event, 0});
    }
    if (!oldEvent.empty())
        RunLogicEvent(oldEvent, ELogicPhase::Run);
    return 1;
}

void CBaseBack::UpdatePathObjects(float dt)
{
    std::vector<std::wstring> finished;
    bool waitedSeen = false;
    // The size is read anew on each pass because FinishState can append the next waited run while
    // the loop is going.
    for (size_t i = 0; i < mRunningPaths.size();)
    {
        SRunningPath& run = mRunningPaths[i];
        bool finishState = false;
        if (run.mWaited)
        {
            // Only the first waited run in the list may move, and only with a PathObject state at
            // the queue's front. One appended during this pass stands still until the next call.
            const bool mayRun =
                !waitedSeen && !mActivityQueue.empty() && mActivityQueue.front() == EBackState::PathObject;
            waitedSeen = true;
            if (!mayRun)
            {
                ++i;
                continue;
            }
            finishState = true;
        }
        SPathObject& path = mPathObjects[size_t(run.mPathIndex)];
        path.mPath.Update(dt);
        if (path.mPath.IsPlaying())
        {
            ++i;
            continue;
        }
        // The event is put aside until the loop ends; by then FinishState has already entered the
        // next activity.
        if (!run.mEvent.empty())
            finished.push_back(run.mEvent);
        ApplyPathEndSettings(path);
        mRunningPaths.erase(mRunningPaths.begin() + std::ptrdiff_t(i));
        if (finishState)
            FinishState(0);
    }
    for (const std::wstring& event : finished)
        RunLogicEvent(event, ELogicPhase::Run);
}

int CBaseBack::StopPathObject(const std::wstring& name, int runEvent)
{
    // Waited runs are passed over, because their end must also finish a queue state.
    const auto run =
        std::find_if(mRunningPaths.begin(), mRunningPaths.end(),
                     [&](const SRunningPath& entry)
                     { return !entry.mWaited && mPathObjects[size_t(entry.mPathIndex)].mName == name; });
    if (run == mRunningPaths.end())
        return 0;
    SPathObject& path = mPathObjects[size_t(run->mPathIndex)];
    ApplyPathEndSettings(path);
    path.mPath.Stop();
    // Copied because erasing the run destroys its event string.
    const std::wstring event = run->mEvent;
    mRunningPaths.erase(run);
    if (runEvent && !event.empty())
        RunLogicEvent(event, ELogicPhase::Run);
    return 1;
}

// Finishes at most one run per call. With a flag it takes the first run that is waited or not
// endless; without one it takes a waited run, and only while its state is at the queue's front.
void CBaseBack::FinishPathObjects(int flag)
{
    const bool pathStateFront = !mActivityQueue.empty() && mActivityQueue.front() == EBackState::PathObject;
    const auto run = std::find_if(mRunningPaths.begin(), mRunningPaths.end(),
                                  [&](const SRunningPath& entry)
                                  {
                                      if (flag)
                                          return entry.mWaited != 0 ||
                                                 !mPathObjects[size_t(entry.mPathIndex)].mPath.IsInfinity();
                                      return entry.mWaited != 0 && pathStateFront;
                                  });
    if (run == mRunningPaths.end())
        return;
    SPathObject& path = mPathObjects[size_t(run->mPathIndex)];
    // Jumps to the end first, so that the end settings save the final position and not one
    // halfway.
    if (path.mPath.IsPlaying())
        path.mPath.GoToEnd();
    const std::wstring event = run->mEvent;
    ApplyPathEndSettings(path);
    mRunningPaths.erase(run);
    if (!event.empty())
        RunLogicEvent(event, ELogicPhase::Run);
}

// Entering a PathObject state: the queued start takes its start settings and its group runs.
void CBaseBack::StartWaitedPath(const SRunningPath& path)
{
    // An index outside the loaded paths starts nothing.
    if (path.mPathIndex < 0 || path.mPathIndex >= int(mPathObjects.size()))
        return;
    SPathObject& object = mPathObjects[size_t(path.mPathIndex)];
    ApplyPathStartSettings(object);
    object.mPath.Start();
}
