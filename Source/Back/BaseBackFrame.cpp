// The scene base per frame: updating and picking the render objects, drawing them in two layers,
// device resources, the property operations by index and name, and the three sound managers.
#include "AppConfig.h"
#include "Back/BaseBack.h"
#include "Common/ScenePick.h"
#include "EngineGlobals.h"
#include "Interface/GamePanel.h"
#include "MiniGame/BaseMiniGame.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/GManagerAmbientSound.h>
#include <dvkgame/GManagerSound.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/ParticleSystem.h>
#include <dvkgame/TriangleObject3D.h>

// Drives the scene's object list through a frame. The update pass advances the visuals and offers
// the pick shapes to a highest-pick search, whose winning index goes to OnObjectMouse. Drawing is
// asked for by layer number: an object's draw mode decides its layer, and with mCustomDraw also
// whether it takes the highlight path. The setters by name turn the name into an index through
// mModelIndex or mTriangleIndex and do nothing when it is unknown. Visual and pick of an object
// are separate shapes, so matrix and device calls go to both.
void CBaseBack::UpdateObjectsAndPick(float dt, dvkgame::CMouseCursor* cursor, int noPick)
{
    const SScenePointer pointer = ReadScenePointer(cursor);
    UpdateAndPickAt(dt, cursor, pointer.point, pointer.clicked, noPick);
}

void CBaseBack::UpdateAndPickAt(float dt, dvkgame::CMouseCursor* cursor, const dvkmath::Vec3f& point,
                                int clicked, int noPick)
{
    // Only the pick part is switched off by a nonzero mBusyCount or noPick; the visuals below keep
    // turning and updating.
    const bool picking = mBusyCount == 0 && noPick == 0;
    CHighestPick highest(point);
    for (size_t i = 0; i < mObjects.size(); ++i)
    {
        SBackObject& object = mObjects[i];
        if (object.mVisible && object.mVisual && object.mUpdate)
        {
            // The speed is scaled by dt, so the turn over a second does not depend on the frame
            // rate.
            if (object.mRotateSpeed != 0.0f)
                object.mVisual->RotateAxisY(object.mRotateSpeed * dt);
            object.mVisual->Update(dt, cursor);
        }
        // mVisible is not tested here: an open push task is hidden but pickable and must still
        // react to the cursor. Kind 1 is the only kind that can be picked.
        if (!picking || !object.mPick || !object.mPickable || object.mKind != 1)
            continue;
        // While mFindFlag is set, a pickable object whose triangle model has K as its second
        // character gets a click wherever the cursor is. The size test keeps index 1 inside the
        // string.
        if (mFindFlag && object.mTriangleModel.size() > 1 && object.mTriangleModel[1] == L'K')
            OnObjectMouse(int(i), 1, cursor);
        highest.Offer(*object.mPick, int(i));
    }
    const int bestIndex = highest.Index();
    // Cleared even when picking is off, so a request lasts for one update and is not kept until
    // the scene is free again.
    mFindFlag = 0;
    if (!picking)
        return;
    // Called on each picking update, also with -1 when no object was hit, so the handler can react
    // to the cursor leaving an object.
    OnObjectMouse(bestIndex, clicked, cursor);
    // The queue is tested for empty before front(), which is undefined on an empty queue.
    if (gGamePanel && !mActivityQueue.empty() && mActivityQueue.front() == EBackState::HintZoom &&
        bestIndex != -1 && bestIndex == mHintObject)
        gGamePanel->ApplyCursor(dt, cursor);
}

void CBaseBack::UpdateObjects(float dt)
{
    for (SBackObject& object : mObjects)
    {
        if (!object.mVisible || !object.mVisual || !object.mUpdate)
            continue;
        if (object.mRotateSpeed != 0.0f)
            object.mVisual->RotateAxisY(object.mRotateSpeed * dt);
        // No cursor exists on this path, so the visuals must accept a null one.
        object.mVisual->Update(dt, nullptr);
    }
}

// Visual, pick and glint particles get the same matrix; if one were left out, the clickable area
// or the glints would drift away from the drawn object.
void CBaseBack::ApplySceneMatrix()
{
    for (SBackObject& object : mObjects)
    {
        if (object.mVisual)
            object.mVisual->SetWorldMatrix3D(mSceneMatrix);
        if (object.mPick)
            object.mPick->SetWorldMatrix3D(mSceneMatrix);
    }
    if (mGlintParticles)
        mGlintParticles->SetWorldMatrix3D(mSceneMatrix);
}

void CBaseBack::SetSceneAlpha(float alpha)
{
    for (SBackObject& object : mObjects)
        if (object.mVisual)
            object.mVisual->SetAlpha(alpha);
    if (mGlintParticles)
        mGlintParticles->SetAlpha(alpha);
    // Highlights also keep the alpha in their records, because DrawHighlighted computes its own
    // strength from it.
    SetHighlightsAlpha(alpha);
}

void CBaseBack::DrawObjects(int layer)
{
    for (SBackObject& object : mObjects)
    {
        if (!object.mVisible || !object.mVisual)
            continue;
        // In this mode just kind 1 objects are drawn. A skipped Z-tested object still leaves the Z
        // state off, as a drawn one does.
        if (gDeveloperHideMode == 1 && object.mKind != 1)
        {
            if (object.mZTest && gRenderSystem)
            {
                gRenderSystem->SetZEnable(1);
                gRenderSystem->SetZEnable(0);
            }
            continue;
        }
        if (object.mZTest && gRenderSystem)
            gRenderSystem->SetZEnable(1);
        DrawObjectInLayer(object, layer);
        // Switched off again right away, so the setting does not leak into the next object, which
        // may have mZTest 0.
        if (object.mZTest && gRenderSystem)
            gRenderSystem->SetZEnable(0);
    }
}

void CBaseBack::DrawObjectInLayer(SBackObject& object, int layer)
{
    const bool topLayer = object.mDrawMode == 2 || object.mDrawMode == 3;
    const bool normalLayer = object.mDrawMode == 0 || object.mDrawMode == 1;
    // Layer 0 takes modes 0 and 1, another layer value takes 2 and 3. A mesh in mode 3, for
    // example, returns here for layer 0 and is drawn for layer 1.
    if (layer == 0 ? !normalLayer : !topLayer)
        return;
    // Without mCustomDraw the mode chooses the layer only and the mesh is rendered plainly, even
    // in mode 1 or 3.
    if (object.mCustomDraw)
        DrawObject(object);
    else if (object.mVisual)
        object.mVisual->Render();
}

void CBaseBack::DrawObject(SBackObject& object)
{
    if (!object.mVisual)
        return;
    if (object.mDrawMode == 0 || object.mDrawMode == 2)
        object.mVisual->Render();
    else if (object.mDrawMode == 1 || object.mDrawMode == 3)
        DrawHighlighted(object.mVisual);
}

int CBaseBack::Load(unsigned long flags)
{
    for (SBackObject& object : mObjects)
    {
        if (object.mVisual)
            object.mVisual->Load(flags);
        if (object.mPick)
            object.mPick->Load(flags);
    }
    return 1;
}

int CBaseBack::UnLoad(unsigned long flags)
{
    for (SBackObject& object : mObjects)
    {
        if (object.mVisual)
            object.mVisual->UnLoad(flags);
        if (object.mPick)
            object.mPick->UnLoad(flags);
    }
    return 1;
}

void CBaseBack::UpdateDeveloperMode()
{
    if (!gCheatOn)
        return;
    std::wstring command;
    if (PollDeveloperKeys(command))
        RunDeveloperCommand(command);
}

void CBaseBack::OnReset(int /*value*/)
{
    FlushActivities();
}

namespace
{

template <class Map>
SBackObject* Lookup(const Map& map, std::vector<SBackObject>& objects, const std::wstring& name)
{
    const auto it = map.find(name);
    // Negative and too large indices count as not found. The returned pointer points into the
    // vector, so it must not be kept across a change of mObjects.
    if (it == map.end() || it->second < 0 || size_t(it->second) >= objects.size())
        return nullptr;
    return &objects[size_t(it->second)];
}

} // namespace

void CBaseBack::SetCustomDraw(const std::wstring& name, int flag)
{
    if (SBackObject* object = Lookup(mModelIndex, mObjects, name))
        object->mCustomDraw = flag;
}

void CBaseBack::SetObjectZTest(const std::wstring& name, int flag)
{
    if (SBackObject* object = Lookup(mModelIndex, mObjects, name))
        object->mZTest = flag;
}

void CBaseBack::SetRender2DAll(int flag)
{
    for (SBackObject& object : mObjects)
        if (object.mRender2D && object.mVisual)
            object.mVisual->SetRender2D(flag);
}

void CBaseBack::SetModelRender2D(int index, int flag)
{
    if (SBackObject* object = ObjectAt(index); object && object->mVisual)
        object->mVisual->SetRender2D(flag);
}

void CBaseBack::SetModelRender2D(const std::wstring& name, int flag)
{
    // An unknown name becomes -1 here, and the overload by index relies on ObjectAt giving null
    // for it.
    SetModelRender2D(GetObjectIndex(name), flag);
}

int CBaseBack::GetObjectIndex(const std::wstring& name)
{
    const auto it = mModelIndex.find(name);
    return it == mModelIndex.end() ? -1 : it->second;
}

int CBaseBack::GetTriangleIndex(const std::wstring& name)
{
    const auto it = mTriangleIndex.find(name);
    return it == mTriangleIndex.end() ? -1 : it->second;
}

dvkgame::CBaseGeometryObject* CBaseBack::GetObjectModel(const std::wstring& name)
{
    SBackObject* object = Lookup(mModelIndex, mObjects, name);
    return object ? object->mVisual : nullptr;
}

void CBaseBack::SetVisibleFlag(const std::wstring& name, int flag)
{
    if (SBackObject* object = Lookup(mModelIndex, mObjects, name))
        object->mVisible = flag;
}

void CBaseBack::SetUpdateFlag(const std::wstring& name, int flag)
{
    if (SBackObject* object = Lookup(mModelIndex, mObjects, name))
        object->mUpdate = flag;
}

void CBaseBack::SetPickFlag(const std::wstring& triangleName, int flag)
{
    // The key is the triangle model's name, not the visual model's as in the other flag setters.
    if (SBackObject* object = Lookup(mTriangleIndex, mObjects, triangleName))
        object->mPickable = flag;
}

void CBaseBack::ApplySceneMatrixToObject(const std::wstring& name)
{
    SBackObject* object = ObjectAt(FindObjectByEitherName(name));
    if (!object)
        return;
    if (object->mVisual)
        object->mVisual->SetWorldMatrix3D(mSceneMatrix);
    if (object->mPick)
        object->mPick->SetWorldMatrix3D(mSceneMatrix);
}

void CBaseBack::ReleaseSounds()
{
    StopAllSounds();
    StopAllAmbientSounds();
    StopAllMusic();
    if (mMiniGame)
    {
        mMiniGame->Cancel();
        mMiniGame->UnLoad(3);
        // Cleared after Cancel and UnLoad, so a second call does not reach the same mini game
        // again.
        mMiniGame = nullptr;
    }
}

// Levels and regions update their sound managers in their own frame.
void CBaseBack::UpdateSounds(float /*dt*/) {}
