// The main-menu scene at run time: start state, per-frame spin, update and picking, drawing, the scene
// matrix, alpha fades, path objects and the per-object operations the main menu calls by name.
#include "Common/ScenePick.h"
#include "EngineGlobals.h"
#include "Interface/InterfaceBack.h"
#include "Utilities.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/Camera.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/TriangleObject3D.h>

#include <algorithm>

namespace
{

// Runs the loaded scene frame by frame and carries out the menu's requests by object name. Update
// spins and updates the visuals, picks under the cursor, then advances the running paths and last
// the fades, while Render draws what is visible. Fades and path entries refer to objects by
// position in mObjects, and running paths to mPathObjects in the same way, so both lists must stay
// in place while these exist. Paths, fades and setters all write mVisible, and the last writer
// wins. StartBack puts a loaded scene into its start state.
constexpr const wchar_t* kSource = L".\\Source\\Interface\\InterfaceBack";

// The fade modes, in the order of SInterfaceFade::mMode.
constexpr const wchar_t* kFadeModes[] = {L"alpha1+", L"alpha2+", L"alpha1-", L"alpha2-"};
// StartAlphaFade stores the position of the mode's text in kFadeModes as the mode, so these values
// and that array must change together.
enum EFadeMode : int
{
    kFadeIn10s = 0,  // "alpha1+": from 0 over 10 s, visibility unchanged
    kFadeIn = 1,     // "alpha2+": from the current alpha over at most 0.5 s
    kFadeOut07s = 2, // "alpha1-": from 1 over 0.7 s, then hidden at full alpha
    kFadeOut = 3     // "alpha2-": from the current alpha over at most 0.5 s, then hidden
};

// The clock's growth per second, and the clock value that ends the fade.
float FadeRate(int mode)
{
    // A full fade lasts FadeEnd divided by this rate: 1.0 / 0.1 gives 10 s, 0.7 / 1.0 gives 0.7 s,
    // and 1.0 / 2.0 gives 0.5 s.
    return mode == kFadeIn10s ? 0.1f : mode == kFadeOut07s ? 1.0f : 2.0f;
}

float FadeEnd(int mode)
{
    return mode == kFadeOut07s ? 0.7f : 1.0f;
}

// Turns the clock into an alpha. For "alpha1-" a clock of 0.35 gives 1 - 0.35 / 0.7 = 0.5, and for
// "alpha2-" a clock of 0.25 gives 0.75. UpdateAlphaFades calls this only while the clock is below
// FadeEnd, so a fade-out stays above 0 and a fade-in below 1.
float FadeAlpha(int mode, float clock)
{
    switch (mode)
    {
    case kFadeOut07s:
        return 1.0f - clock / 0.7f;
    case kFadeOut:
        return 1.0f - clock;
    default:
        return clock;
    }
}

// Path entries use 0 and 1; anything else (-1 = absent) leaves the property alone.
bool IsSwitch(int value)
{
    return value == 0 || value == 1;
}

} // namespace

// ---- frame and drawing ----

int CInterfaceBack::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    // The pick result is dropped here, so reactions belong in the mouse hooks. Fades run after
    // paths, so when both end on the same object in one frame, the fade's hiding wins over the
    // path's EndVisible.
    UpdateObjectsAndPick(dt, cursor);
    UpdatePathObjects(dt);
    UpdateAlphaFades(dt);
    return 0;
}

void CInterfaceBack::Render()
{
    DrawObjects();
}

int CInterfaceBack::UpdateObjectsAndPick(float dt, dvkgame::CMouseCursor* cursor)
{
    const SScenePointer pointer = ReadScenePointer(cursor);
    CHighestPick highest(pointer.point);
    for (size_t i = 0; i < mObjects.size(); ++i)
    {
        SInterfaceObject& object = mObjects[i];
        if (object.mVisible && object.mModel)
        {
            // The speed is scaled by the frame time, so the turn per second does not depend on the
            // frame rate: speed 0.5 and dt 0.02 turn by 0.01.
            if (object.mRotateSpeed != 0.0f)
                object.mModel->RotateAxisY(object.mRotateSpeed * dt);
            if (object.mUpdate)
                object.mModel->Update(dt, cursor);
        }
        // Hidden objects are picked too: picking looks at the pick mesh alone.
        if (object.mPick && object.mPickable)
            highest.Offer(*object.mPick, int(i));
    }
    // The hook is called once, after the whole loop, so only the winning object reacts. It is
    // called with -1 too when nothing was hit.
    return OnObjectMouse(highest.Index(), pointer.clicked, cursor);
}

// The same spin and update as in UpdateObjectsAndPick, but without picking and with a null cursor.
// Calling both in one frame would turn the objects twice.
void CInterfaceBack::UpdateObjects(float dt)
{
    for (SInterfaceObject& object : mObjects)
    {
        if (!object.mVisible || !object.mModel)
            continue;
        if (object.mRotateSpeed != 0.0f)
            object.mModel->RotateAxisY(object.mRotateSpeed * dt);
        if (object.mUpdate)
            object.mModel->Update(dt, nullptr);
    }
}

void CInterfaceBack::DrawObjects()
{
    for (SInterfaceObject& object : mObjects)
    {
        if (!object.mVisible || !object.mModel)
            continue;
        // Evaluated once so that switching on and off stay paired around the draw. The test is
        // left off for the objects that follow, which then cover earlier ones in list order.
        const bool zTest = object.mZTest && gRenderSystem;
        if (zTest)
            gRenderSystem->SetZEnable(1);
        DrawObjectRecord(object);
        if (zTest)
            gRenderSystem->SetZEnable(0);
    }
}

void CInterfaceBack::DrawObjectRecord(SInterfaceObject& object)
{
    // DrawObject is the override point for objects flagged with mCustomDraw. In this class both
    // branches draw the same thing.
    if (object.mCustomDraw)
        DrawObject(object);
    else if (object.mModel)
        object.mModel->Render();
}

void CInterfaceBack::DrawObject(SInterfaceObject& object)
{
    if (object.mModel)
        object.mModel->Render();
}

// ---- mouse hooks ----

int CInterfaceBack::OnObjectMouse(int index, int clicked, dvkgame::CMouseCursor* /*cursor*/)
{
    return index == -1 ? 0 : OnMouseSceneObject(index, clicked);
}

int CInterfaceBack::OnMouseSceneObject(int index, int clicked)
{
    // The hover hook runs on each frame the object is picked, and on a click the click hook runs
    // after it. The results are combined with OR, so a nonzero answer from either one is reported.
    int result = OnMouseMoveObject(index, {}, {}, {});
    if (clicked == 1)
        result |= OnMouseClickObject(index, {}, {}, {});
    return result;
}

int CInterfaceBack::OnMouseMoveObject(int /*index*/, const std::wstring& /*groupType*/,
                                      const std::wstring& /*kind*/, const std::wstring& /*name*/)
{
    return 0;
}

int CInterfaceBack::OnMouseClickObject(int /*index*/, const std::wstring& /*groupType*/,
                                       const std::wstring& /*kind*/, const std::wstring& /*name*/)
{
    return 0;
}

// ---- start state and scene matrix ----

int CInterfaceBack::StartBack()
{
    Mat4Identity(mSceneMatrix);
    // The end settings of running paths are therefore not applied, and the reset below sets the
    // visibility of each object anyway.
    mRunningPaths.clear(); // forgotten, not stopped
    mFades.clear();
    ResetRenderObjects();
    SetRender2DAll(1);
    return 1;
}

// Resets flags, pose and alpha, but leaves mUseSceneMatrix and mRotateSpeed as they were. The
// identity matrix goes to objects outside the scene matrix too. Objects become pickable here,
// although a new record starts with mPickable at 0.
void CInterfaceBack::ResetRenderObjects()
{
    const dvkmath::Mat4f identity = dvkmath::Mat4f::Identity();
    for (SInterfaceObject& object : mObjects)
    {
        object.mVisible = 1;
        object.mPickable = 1;
        object.mZTest = 0;
        object.mCustomDraw = 0;
        object.mUpdate = 1;
        object.mRender2D = 1;
        if (object.mModel)
        {
            object.mModel->LoadTransformForMesh();
            object.mModel->SetWorldMatrix3D(identity);
            object.mModel->Stop(0);
            object.mModel->SetAlpha(1.0f);
            object.mModel->SetRender2D(1);
        }
        if (object.mPick)
        {
            object.mPick->LoadTransformForMesh();
            object.mPick->SetWorldMatrix3D(identity);
        }
    }
}

void CInterfaceBack::SetSceneMatrix(const dvkmath::Mat4f& matrix)
{
    Mat4Assign(mSceneMatrix, matrix);
    // The stored copy is also what SetObjectVisible, StartPathObject and ApplySceneMatrixToObject
    // hand to single objects later.
    ApplySceneMatrix();
}

void CInterfaceBack::ApplySceneMatrix()
{
    for (SInterfaceObject& object : mObjects)
    {
        // Objects that opted out keep the world matrix they last received. For the others the
        // visual and the pick mesh get the same matrix, so that picking agrees with what is drawn.
        if (!object.mUseSceneMatrix)
            continue;
        if (object.mModel)
            object.mModel->SetWorldMatrix3D(mSceneMatrix);
        if (object.mPick)
            object.mPick->SetWorldMatrix3D(mSceneMatrix);
    }
}

void CInterfaceBack::ApplySceneMatrixToObject(const std::wstring& name)
{
    SInterfaceObject* object = FindObject(name, &mModelIndex, &mTriangleIndex);
    if (!object)
        return;
    // The cast gives both pointers one type, which the braced list needs. The mesh transform is
    // reloaded before the world matrix is set, as elsewhere in this code.
    for (dvkgame::CBaseGeometryObject* part :
         {object->mModel, static_cast<dvkgame::CBaseGeometryObject*>(object->mPick)})
    {
        if (!part)
            continue;
        part->LoadTransformForMesh();
        part->SetWorldMatrix3D(mSceneMatrix);
    }
}

// ---- alpha fades ----

void CInterfaceBack::StartAlphaFadeByName(const std::wstring& name, const std::wstring& mode)
{
    const int index = GetObjectIndex(name);
    if (index != -1)
        StartAlphaFade(index, mode);
}

// Keeps at most one fade per object, which is why removing the first match is enough. The old fade
// is removed before the mode is checked, so an unknown mode cancels it and leaves the alpha where
// it stood.
void CInterfaceBack::StartAlphaFade(int index, const std::wstring& mode)
{
    if (index < 0 || index >= int(mObjects.size()))
        return;
    const auto running = std::find_if(mFades.begin(), mFades.end(),
                                      [index](const SInterfaceFade& fade) { return fade.mIndex == index; });
    if (running != mFades.end())
        mFades.erase(running);
    const auto known = std::find_if(std::begin(kFadeModes), std::end(kFadeModes),
                                    [&mode](const wchar_t* text) { return mode == text; });
    if (known == std::end(kFadeModes))
        return;

    SInterfaceObject& object = mObjects[size_t(index)];
    SInterfaceFade fade;
    fade.mIndex = index;
    fade.mMode = int(known - std::begin(kFadeModes));
    dvkgame::CBaseGeometryObject* model = object.mModel;
    switch (fade.mMode)
    {
    // Visibility is left alone, so a hidden object stays hidden while its alpha rises. The clock
    // and the stored alpha start at their default of 0.
    case kFadeIn10s:
        if (model)
            model->SetAlpha(0.0f);
        break;
    case kFadeIn:
        // For a fade-in the alpha equals the clock, so starting the clock at the current alpha
        // avoids a jump. From alpha 0.4 the remaining 0.6 at 2 per second takes 0.3 s. Without a
        // model the clock runs the full 0.5 s.
        fade.mAlpha = model ? model->GetAlpha() : 1.0f;
        fade.mClock = model ? fade.mAlpha : 0.0f;
        object.mVisible = 1;
        break;
    case kFadeOut07s:
        // Starts opaque whatever the current alpha is, and shows the object even if it was hidden.
        fade.mAlpha = 1.0f;
        if (model)
            model->SetAlpha(1.0f);
        object.mVisible = 1;
        break;
    case kFadeOut:
        // The clock starts where 1 - clock equals the current alpha: alpha 0.4 gives clock 0.6,
        // and the remaining 0.4 takes 0.2 s. Without a model the fade still runs for 0.5 s and
        // then hides the object.
        fade.mAlpha = model ? model->GetAlpha() : 0.0f;
        fade.mClock = model ? 1.0f - fade.mAlpha : 0.0f;
        object.mVisible = 1;
        break;
    default:
        break;
    }
    mFades.push_back(fade);
}

void CInterfaceBack::UpdateAlphaFades(float dt)
{
    // The position advances only when a fade is kept, because erasing moves the next fade into the
    // same place.
    for (size_t i = 0; i < mFades.size();)
    {
        SInterfaceFade& fade = mFades[i];
        // A fade whose position no longer exists is dropped before it is used to reach an object.
        if (fade.mIndex < 0 || fade.mIndex >= int(mObjects.size()))
        {
            mFades.erase(mFades.begin() + std::ptrdiff_t(i));
            continue;
        }
        SInterfaceObject& object = mObjects[size_t(fade.mIndex)];
        fade.mClock += dt * FadeRate(fade.mMode);
        if (fade.mClock < FadeEnd(fade.mMode))
        {
            fade.mAlpha = FadeAlpha(fade.mMode, fade.mClock);
            if (object.mModel)
                object.mModel->SetAlpha(fade.mAlpha);
            ++i;
            continue;
        }
        // The end values are set directly instead of through FadeAlpha, so a long frame that
        // overshoots the end still lands on exactly 0 or 1.
        const bool fadeOut = fade.mMode == kFadeOut07s || fade.mMode == kFadeOut;
        if (fadeOut)
        {
            fade.mAlpha = 0.0f;
            object.mVisible = 0;
        }
        // "alpha1-" leaves the hidden object at full alpha, so that showing it again shows it opaque.
        if (object.mModel)
            object.mModel->SetAlpha(fade.mMode == kFadeOut ? 0.0f : 1.0f);
        mFades.erase(mFades.begin() + std::ptrdiff_t(i));
    }
}

// ---- path objects ----

void CInterfaceBack::ApplyPathEnd(SPathObject& path)
{
    // Shared by StopPathObject and UpdatePathObjects, so a stopped path leaves its objects in the
    // same state as one that ran out. Each entry's mIndex must be a valid position in mObjects.
    for (const SPathObjectEntry& entry : path.mEntries)
    {
        if (IsSwitch(entry.mEndVisible))
            mObjects[size_t(entry.mIndex)].mVisible = entry.mEndVisible;
        if (IsSwitch(entry.mEndSmooth))
            SetModelRender2D(entry.mIndex, entry.mEndSmooth);
    }
}

int CInterfaceBack::StartPathObject(const std::wstring& name, const std::wstring& text)
{
    const auto found = std::find_if(mPathObjects.begin(), mPathObjects.end(),
                                    [&name](const SPathObject& path) { return path.mName == name; });
    if (found == mPathObjects.end())
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__,
                        L"StartPathObject: No find path object %s", name.c_str());
        return 0;
    }
    // The start settings are applied before the path starts, and again when a running path is
    // restarted.
    for (const SPathObjectEntry& entry : found->mEntries)
    {
        SInterfaceObject& object = mObjects[size_t(entry.mIndex)];
        if (IsSwitch(entry.mStartVisible))
            object.mVisible = entry.mStartVisible;
        if (IsSwitch(entry.mStartSmooth))
            SetModelRender2D(entry.mIndex, entry.mStartSmooth);
        // Puts the visual back to its mesh transform under the scene matrix, whatever
        // mUseSceneMatrix says, before the path takes over.
        if (entry.mLoadTransf == 1 && object.mModel)
        {
            object.mModel->LoadTransformForMesh();
            object.mModel->SetWorldMatrix3D(mSceneMatrix);
        }
    }
    found->mPath.Start();
    const int pathIndex = int(found - mPathObjects.begin());
    // A restarted path is not listed twice, since UpdatePathObjects would then advance it twice
    // per frame. The existing entry keeps the text from its first start.
    const bool running =
        std::any_of(mRunningPaths.begin(), mRunningPaths.end(),
                    [pathIndex](const SRunningPath& run) { return run.mPathIndex == pathIndex; });
    if (!running)
        mRunningPaths.push_back({pathIndex, text, 0});
    return 1;
}

int CInterfaceBack::StopPathObject(const std::wstring& name)
{
    // Only running paths are searched, so a loaded path that is not running gives 0 without a log
    // entry.
    const auto run = std::find_if(mRunningPaths.begin(), mRunningPaths.end(),
                                  [&](const SRunningPath& entry)
                                  { return mPathObjects[size_t(entry.mPathIndex)].mName == name; });
    if (run == mRunningPaths.end())
        return 0;
    SPathObject& path = mPathObjects[size_t(run->mPathIndex)];
    // The end settings and the stop come before the erase, which invalidates the iterator.
    ApplyPathEnd(path);
    path.mPath.Stop();
    mRunningPaths.erase(run);
    return 1;
}

void CInterfaceBack::UpdatePathObjects(float dt)
{
    for (size_t i = 0; i < mRunningPaths.size();)
    {
        SPathObject& path = mPathObjects[size_t(mRunningPaths[i].mPathIndex)];
        path.mPath.Update(dt);
        // This is checked after the step, so a path that finishes in this frame gets its end
        // settings in the same frame.
        if (path.mPath.IsPlaying())
        {
            ++i;
            continue;
        }
        ApplyPathEnd(path);
        mRunningPaths.erase(mRunningPaths.begin() + std::ptrdiff_t(i));
    }
}

// ---- per-object operations by name ----

SInterfaceObject* CInterfaceBack::FindObject(const std::wstring& name, const IndexMap* first,
                                             const IndexMap* second)
{
    // The first map that holds the name wins, so the argument order matters when a visual and a
    // pick mesh share a name. The returned pointer leads into mObjects and is valid only until
    // that vector changes.
    for (const IndexMap* map : {first, second})
    {
        if (!map)
            continue;
        if (const auto found = map->find(name); found != map->end())
            return &mObjects[size_t(found->second)];
    }
    return nullptr;
}

bool CInterfaceBack::IsObjectUpdated(const std::wstring& name)
{
    const SInterfaceObject* object = FindObject(name, &mModelIndex, &mTriangleIndex);
    // The queries compare with 1 while the frame loops accept any nonzero flag, so 0 and 1 are the
    // values on which both agree.
    return object && object->mUpdate == 1;
}

bool CInterfaceBack::IsObjectVisible(const std::wstring& name)
{
    const SInterfaceObject* object = FindObject(name, &mModelIndex, &mTriangleIndex);
    return object && object->mVisible == 1;
}

bool CInterfaceBack::IsObjectPickable(const std::wstring& name)
{
    // The triangle map comes first here, in contrast to the other two queries, because picking
    // concerns the pick mesh.
    const SInterfaceObject* object = FindObject(name, &mTriangleIndex, &mModelIndex);
    return object && object->mPickable == 1;
}

void CInterfaceBack::SetCustomDraw(const std::wstring& name, int flag)
{
    // As in the other setters by name, an unknown name is ignored without a log entry.
    if (SInterfaceObject* object = FindObject(name, &mModelIndex))
        object->mCustomDraw = flag;
}

void CInterfaceBack::SetObjectZTest(const std::wstring& name, int flag)
{
    if (SInterfaceObject* object = FindObject(name, &mModelIndex))
        object->mZTest = flag;
}

void CInterfaceBack::SetUseSceneMatrix(const std::wstring& name, int flag)
{
    // Changing the flag moves nothing by itself; it takes effect at the next ApplySceneMatrix.
    if (SInterfaceObject* object = FindObject(name, &mModelIndex))
        object->mUseSceneMatrix = flag;
}

void CInterfaceBack::SetVisibleFlag(const std::wstring& name, int flag)
{
    // Changes the flag alone, whereas SetObjectVisible also sets the world matrix and can start a
    // fade.
    if (SInterfaceObject* object = FindObject(name, &mModelIndex))
        object->mVisible = flag;
}

void CInterfaceBack::SetUpdateFlag(const std::wstring& name, int flag)
{
    if (SInterfaceObject* object = FindObject(name, &mModelIndex))
        object->mUpdate = flag;
}

void CInterfaceBack::SetObjectPickable(const std::wstring& name, int flag)
{
    if (SInterfaceObject* object = FindObject(name, &mTriangleIndex))
        object->mPickable = flag;
}

void CInterfaceBack::SetObjectAlpha(const std::wstring& name, float alpha)
{
    // A fade running on the object overwrites this value at its next step.
    if (dvkgame::CBaseGeometryObject* model = GetObjectModel(name))
        model->SetAlpha(alpha);
}

void CInterfaceBack::SetModelRender2D(const std::wstring& name, int flag)
{
    if (dvkgame::CBaseGeometryObject* model = GetObjectModel(name))
        model->SetRender2D(flag);
}

void CInterfaceBack::SetModelRender2D(int index, int flag)
{
    // The range check makes an index of -1 harmless. Only the model is changed, not the record's
    // mRender2D, which decides whether SetRender2DAll reaches the object.
    if (index >= 0 && index < int(mObjects.size()) && mObjects[size_t(index)].mModel)
        mObjects[size_t(index)].mModel->SetRender2D(flag);
}

void CInterfaceBack::SetRender2DAll(int flag)
{
    for (SInterfaceObject& object : mObjects)
        if (object.mRender2D && object.mModel)
            object.mModel->SetRender2D(flag);
}

void CInterfaceBack::SetSceneAlpha(float alpha)
{
    // Hidden objects are included, so they already have this alpha when they are shown again.
    for (SInterfaceObject& object : mObjects)
        if (object.mModel)
            object.mModel->SetAlpha(alpha);
}

dvkgame::CBaseGeometryObject* CInterfaceBack::GetObjectModel(const std::wstring& name)
{
    const SInterfaceObject* object = FindObject(name, &mModelIndex);
    return object ? object->mModel : nullptr;
}

void CInterfaceBack::SetObjectVisible(const std::wstring& name, int flag, const std::wstring& mode,
                                      int reload)
{
    const int index = GetObjectIndex(name);
    if (index == -1)
        return;
    SInterfaceObject& object = mObjects[size_t(index)];
    // This must precede the fade, since every mode but "alpha1+" sets mVisible back to 1. A flag
    // of 0 with "alpha2-" therefore keeps the object visible while it fades and hides it at the
    // end.
    object.mVisible = flag;
    if (object.mModel)
    {
        if (reload)
            object.mModel->LoadTransformForMesh();
        // The matrix is applied whatever mUseSceneMatrix says, and to the visual only; the pick
        // mesh keeps its own.
        object.mModel->SetWorldMatrix3D(mSceneMatrix);
    }
    if (!mode.empty())
        StartAlphaFade(index, mode);
}
