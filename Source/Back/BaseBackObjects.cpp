// The scene object operations of the commands and conditions: visible, pickable, update, render-2D and
// top layer by name or by numbered pattern, each change kept in the saved state; the routed forms
// pass to the parent scene.
#include "Back/BaseBack.h"

#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/wstr.h>

// Changes and reports the flags of scene objects. The forms that take a scene name hand the call
// to mParent unchanged; without a parent a setter does nothing and a query answers false. The
// forms without a scene name find the object by name, write the live field and then the saved
// state under the same index. The mask forms first collect the matching indices and then go
// through the single-object setters, so the same rules apply to both.
void CBaseBack::SetObjectUpdate(const std::wstring& scene, const std::wstring& name, int flag)
{
    if (mParent)
        mParent->SetObjectUpdate(scene, name, flag);
}

void CBaseBack::SetObjectRender2D(const std::wstring& scene, const std::wstring& name, int flag)
{
    if (mParent)
        mParent->SetObjectRender2D(scene, name, flag);
}

void CBaseBack::SetObjectTopRender(const std::wstring& scene, const std::wstring& name, int flag)
{
    if (mParent)
        mParent->SetObjectTopRender(scene, name, flag);
}

void CBaseBack::SetObjectVisible(const std::wstring& scene, const std::wstring& name, int flag,
                                 const std::wstring& mode, int reload)
{
    if (mParent)
        mParent->SetObjectVisible(scene, name, flag, mode, reload);
}

void CBaseBack::SetObjectPickable(const std::wstring& scene, const std::wstring& triangleName, int flag)
{
    if (mParent)
        mParent->SetObjectPickable(scene, triangleName, flag);
}

// The range goes up as given; the defaults for open bounds are applied in CollectNumberedObjects,
// which the local form calls.
void CBaseBack::SetVisibleByMask(const std::wstring& scene, const std::wstring& pattern, int flag,
                                 const std::wstring& mode, int reload, int first, int last)
{
    if (mParent)
        mParent->SetVisibleByMask(scene, pattern, flag, mode, reload, first, last);
}

void CBaseBack::SetPickableByMask(const std::wstring& scene, const std::wstring& pattern, int flag, int first,
                                  int last)
{
    if (mParent)
        mParent->SetPickableByMask(scene, pattern, flag, first, last);
}

// False can mean a missing parent as well as a cleared flag; the caller cannot tell the two apart.
bool CBaseBack::IsObjectUpdated(const std::wstring& scene, const std::wstring& name)
{
    return mParent && mParent->IsObjectUpdated(scene, name);
}

bool CBaseBack::IsObjectVisible(const std::wstring& scene, const std::wstring& name)
{
    return mParent && mParent->IsObjectVisible(scene, name);
}

bool CBaseBack::IsObjectPickable(const std::wstring& scene, const std::wstring& triangleName)
{
    return mParent && mParent->IsObjectPickable(scene, triangleName);
}

// An unknown name gives no object, and the call then leaves both the live and the saved flag
// alone.
void CBaseBack::SetObjectUpdate(const std::wstring& name, int flag)
{
    const int index = GetObjectIndex(name);
    SBackObject* object = ObjectAt(index);
    if (!object)
        return;
    object->mUpdate = flag;
    SetSavedUpdate(index, flag);
}

void CBaseBack::SetObjectRender2D(const std::wstring& name, int flag)
{
    const int index = GetObjectIndex(name);
    SBackObject* object = ObjectAt(index);
    if (!object)
        return;
    object->mRender2D = flag;
    SetSavedRender2D(index, flag);
    // The visual may be missing; the flag is stored in the object and the saved state either way.
    if (object->mVisual)
        object->mVisual->SetRender2D(flag);
}

void CBaseBack::SetObjectTopRender(const std::wstring& name, int flag)
{
    const int index = GetObjectIndex(name);
    SBackObject* object = ObjectAt(index);
    if (!object)
        return;
    object->mDrawMode = 2;
    SetSavedTopRender(index, flag);
}

// Sets the flag at once and lets mode add a transition on top: "camera" queues a reveal, other
// text goes to StartAlphaFade, and an empty mode means no transition.
void CBaseBack::SetObjectVisible(const std::wstring& name, int flag, const std::wstring& mode, int reload)
{
    const int index = GetObjectIndex(name);
    SBackObject* object = ObjectAt(index);
    if (!object)
        return;
    object->mVisible = flag;
    if (object->mVisual)
    {
        if (reload)
            object->mVisual->LoadTransformForMesh();
        // Must follow the optional reload, so that the scene matrix is applied to the freshly
        // loaded transform. It is set when hiding as well.
        object->mVisual->SetWorldMatrix3D(mSceneMatrix);
    }
    // Saved before the fade starts, because a fade out turns the live flag back on. With flag 0
    // and mode "alpha-" the saved value is 0 at once, while mVisible stays 1 until
    // UpdateAlphaFades ends the fade.
    SetSavedVisible(index, flag);
    if (mode.empty())
        return;
    if (plat::IEqualsAscii(mode, L"camera"))
        AddCameraReveal(L"object", L"", name);
    else
        StartAlphaFade(index, mode);
}

// Takes the triangle name, not the model name, and refreshes the pick mesh instead of the visual.
void CBaseBack::SetObjectPickable(const std::wstring& triangleName, int flag)
{
    const int index = GetTriangleIndex(triangleName);
    SBackObject* object = ObjectAt(index);
    if (!object)
        return;
    object->mPickable = flag;
    SetSavedPickable(index, flag);
    if (object->mPick)
    {
        object->mPick->LoadTransformForMesh();
        object->mPick->SetWorldMatrix3D(mSceneMatrix);
    }
}

void CBaseBack::SetVisibleByMask(const std::wstring& pattern, int flag, const std::wstring& mode, int reload,
                                 int first, int last)
{
    std::vector<int> indices;
    CollectNumberedObjects(pattern, first, last, indices);
    // The pattern may have matched either name of an object, but SetObjectVisible searches by
    // model name, so that name is passed on.
    for (int index : indices)
        SetObjectVisible(mObjects[size_t(index)].mNameModel, flag, mode, reload);
}

void CBaseBack::SetPickableByMask(const std::wstring& pattern, int flag, int first, int last)
{
    std::vector<int> indices;
    CollectNumberedObjects(pattern, first, last, indices);
    // Here the setter searches by triangle name, whichever name the pattern matched.
    for (int index : indices)
        SetObjectPickable(mObjects[size_t(index)].mTriangleModel, flag);
}

// Restored flags hold the saved bit value (pickable 2, update 4), so any nonzero value counts as set.
bool CBaseBack::IsObjectUpdated(const std::wstring& name)
{
    const SBackObject* object = ObjectAt(FindObjectByEitherName(name));
    return object && object->mUpdate != 0;
}

// Reads the live flag, so an object that is fading out still counts as visible until its fade
// ends.
bool CBaseBack::IsObjectVisible(const std::wstring& name)
{
    const SBackObject* object = ObjectAt(FindObjectByEitherName(name));
    return object && object->mVisible != 0;
}

// The triangle name has priority; the model name is tried when no triangle matches. The order
// decides when one name fits two different objects.
bool CBaseBack::IsObjectPickable(const std::wstring& triangleName)
{
    int index = GetTriangleIndex(triangleName);
    if (index < 0)
        index = GetObjectIndex(triangleName);
    const SBackObject* object = ObjectAt(index);
    return object && object->mPickable != 0;
}

// Appends plain decimal numbers to the pattern, both bounds included, and skips numbers without an
// object. "leaf" with 2 and 4 tries leaf2, leaf3 and leaf4; a name like leaf02 is not tried.
void CBaseBack::CollectNumberedObjects(const std::wstring& pattern, int first, int last,
                                       std::vector<int>& out)
{
    out.clear();
    // A negative start becomes 1, while 0 is kept and tried as a number.
    if (first < 0)
        first = 1;
    // A last number that is not above the first means an open range: 0 and 0 search 0 to 1000, and
    // 5 and 5 search 5 to 1000, not just 5.
    if (first >= last)
        last = 1000;
    for (int i = first; i <= last; ++i)
    {
        const int index = FindObjectByEitherName(pattern + std::to_wstring(i));
        if (index >= 0)
            out.push_back(index);
    }
}
