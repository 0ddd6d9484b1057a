// The scene base's per-object saved state in the current profile: one accessor call per field and
// action, by render-object index or by name, the whole-record and scene operations, and the visit
// counters of the episode state.
#include "Back/BaseBack.h"
#include "Profiles/UserInfo.h"

#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/TriangleObject3D.h>

#include <functional>
#include <type_traits>

// Turns an object index or name into calls on the current profile, keyed by the scene name and the
// object's two model names. The template picks the region accessor, with the parent's name in
// front, when the scene has a parent, and the level accessor otherwise. Macros build the setters,
// clearers and getters of each field on top of it, and the overloads taking a name only look up
// the index first. Whole-record, scene and visit-counter calls make the same choice by parent,
// mostly without the template.
template <class R, class LevelFn, class RegionFn, class... Args>
R CBaseBack::CallSaveAccessor(int index, R missing, LevelFn levelFn, RegionFn regionFn, Args&&... args)
{
    // This check also covers the overloads taking a name, whose lookup result is passed on
    // untested; an index without an object gives the caller's default and leaves the profile
    // alone.
    const SBackObject* object = ObjectAt(index);
    if (!object)
        return missing;
    const wchar_t* model = object->mNameModel.c_str();
    const wchar_t* name = object->mTriangleModel.c_str();
    // Both branches must return the same type, since the lambda's type is deduced from them; a
    // pair of accessors that differ will not compile. The arguments are forwarded, so the lambda
    // must be called only once.
    const auto call = [&]
    {
        if (mParent)
            return std::invoke(regionFn, gCurrentUser, mParent->GetName().c_str(), GetName().c_str(), model,
                               name, std::forward<Args>(args)...);
        return std::invoke(levelFn, gCurrentUser, GetName().c_str(), model, name,
                           std::forward<Args>(args)...);
    };
    // The decltype test does not run the call. For accessors returning void the default is
    // returned even after success, so that result says nothing about whether the call was made.
    if constexpr (std::is_void_v<decltype(call())>)
    {
        call();
        return missing;
    }
    else
        return R(call());
}

// Makes four methods for each field: set and clear, each by index and by name. Field is pasted
// into the accessor names, so Visible needs SetObjectVisible, SetRegionObjectVisible,
// ClearObjectVisible and ClearRegionObjectVisible in SUserInfo, and a missing one stops the build.
// The results are dropped, so a caller is not told when the object was unknown.
#define DVK_SAVED_FIELD(Field, Type)                                                                         \
    void CBaseBack::SetSaved##Field(int index, Type value)                                                   \
    {                                                                                                        \
        CallSaveAccessor(index, false, &SUserInfo::SetObject##Field, &SUserInfo::SetRegionObject##Field,     \
                         value);                                                                             \
    }                                                                                                        \
    void CBaseBack::SetSaved##Field(const std::wstring& name, Type value)                                    \
    {                                                                                                        \
        SetSaved##Field(FindObjectByEitherName(name), value);                                                \
    }                                                                                                        \
    void CBaseBack::ClearSaved##Field(int index)                                                             \
    {                                                                                                        \
        CallSaveAccessor(index, false, &SUserInfo::ClearObject##Field,                                       \
                         &SUserInfo::ClearRegionObject##Field);                                              \
    }                                                                                                        \
    void CBaseBack::ClearSaved##Field(const std::wstring& name)                                              \
    {                                                                                                        \
        ClearSaved##Field(FindObjectByEitherName(name));                                                     \
    }

// The same nine fields appear in the getter list below, and a new field belongs in both if it is
// to be read back. Position is passed here as a const reference but named there as a plain type,
// because the getter adds its own reference to write through. A getter returns false and leaves
// its output alone when the index has no object.
DVK_SAVED_FIELD(Visible, int)
DVK_SAVED_FIELD(Kind, int)
DVK_SAVED_FIELD(Pickable, int)
DVK_SAVED_FIELD(Update, int)
DVK_SAVED_FIELD(Render2D, int)
DVK_SAVED_FIELD(TopRender, int)
DVK_SAVED_FIELD(Int, int)
DVK_SAVED_FIELD(Float, float)
DVK_SAVED_FIELD(Position, const dvkmath::Vec3f&)
#undef DVK_SAVED_FIELD

#define DVK_SAVED_GETTER(Field, Type)                                                                        \
    bool CBaseBack::GetSaved##Field(int index, Type& out)                                                    \
    {                                                                                                        \
        return CallSaveAccessor(index, false, &SUserInfo::GetObject##Field,                                  \
                                &SUserInfo::GetRegionObject##Field, &out);                                   \
    }                                                                                                        \
    bool CBaseBack::GetSaved##Field(const std::wstring& name, Type& out)                                     \
    {                                                                                                        \
        return GetSaved##Field(FindObjectByEitherName(name), out);                                           \
    }

DVK_SAVED_GETTER(Visible, int)
DVK_SAVED_GETTER(Kind, int)
DVK_SAVED_GETTER(Pickable, int)
DVK_SAVED_GETTER(Update, int)
DVK_SAVED_GETTER(Render2D, int)
DVK_SAVED_GETTER(TopRender, int)
DVK_SAVED_GETTER(Int, int)
DVK_SAVED_GETTER(Float, float)
DVK_SAVED_GETTER(Position, dvkmath::Vec3f)
#undef DVK_SAVED_GETTER

void CBaseBack::SetSavedPosition(int index)
{
    // Checked here as well as in the setter, because the object's meshes are read before the
    // setter is called.
    const SBackObject* object = ObjectAt(index);
    if (!object)
        return;
    dvkmath::Vec3f position;
    // The visual's position wins over the pick mesh's; an object with neither saves a
    // default-constructed point.
    if (object->mVisual)
        position = object->mVisual->GetPosition3D();
    else if (object->mPick)
        position = object->mPick->GetPosition3D();
    // Calls the overload made by the macro, which picks the level or region record.
    SetSavedPosition(index, position);
}

void CBaseBack::SetSavedPosition(const std::wstring& name)
{
    SetSavedPosition(FindObjectByEitherName(name));
}

// Passes no further arguments, so the profile accessors get only the scene and model names.
bool CBaseBack::IsObjectSaved(int index)
{
    return CallSaveAccessor(index, false, &SUserInfo::HasObjectSave, &SUserInfo::HasRegionObjectSave);
}

bool CBaseBack::IsObjectSaved(const std::wstring& name)
{
    return IsObjectSaved(FindObjectByEitherName(name));
}

// Drops the object's whole record, where the ClearSaved methods address a single field.
void CBaseBack::RemoveSavedObject(int index)
{
    CallSaveAccessor(index, false, &SUserInfo::RemoveObjectSave, &SUserInfo::RemoveRegionObjectSave);
}

void CBaseBack::RemoveSavedObject(const std::wstring& name)
{
    RemoveSavedObject(FindObjectByEitherName(name));
}

// Takes a filled record and looks up no render object, so nothing here requires the object to be
// in the scene's list.
void CBaseBack::SaveObjectState(const SObjectState& state)
{
    if (mParent)
        gCurrentUser.SetRegionObjectState(mParent->GetName().c_str(), GetName().c_str(), state);
    else
        gCurrentUser.SetObjectState(GetName().c_str(), state);
}

// Chooses between level and region just as SaveObjectState does, so a record is looked for where
// it was written.
bool CBaseBack::GetSavedObject(SObjectState& state)
{
    if (mParent)
        return gCurrentUser.GetRegionObjectState(mParent->GetName().c_str(), GetName().c_str(), state);
    return gCurrentUser.GetObjectState(GetName().c_str(), state);
}

bool CBaseBack::IsBackSaved()
{
    if (mParent)
        return gCurrentUser.HasRegionSave(mParent->GetName().c_str(), GetName().c_str());
    return gCurrentUser.HasBackSave(GetName().c_str());
}

// Asks the profile to erase under the same names that IsBackSaved asks about, so the two must keep
// the same choice by parent.
void CBaseBack::ClearSavedBack()
{
    if (mParent)
        gCurrentUser.EraseRegionSave(mParent->GetName().c_str(), GetName().c_str());
    else
        gCurrentUser.EraseBackSave(GetName().c_str());
}

// Unlike ClearSavedBack it does not look at mParent: the erase is by this scene's own name alone,
// and the argument is ignored.
void CBaseBack::ClearSavedState(int /*value*/)
{
    gCurrentUser.EraseBackSave(GetName().c_str());
}

void CBaseBack::ResetSavedState(int /*value*/)
{
    gCurrentUser.EraseBackSave(GetName().c_str());
}

// Lowers the scene's begin counter in the episode state, not in the profile. MarkEndStep does the
// same for the end counter.
void CBaseBack::MarkVisited()
{
    if (mParent)
        gEpisodState.DecRegionBeg(mParent->GetName().c_str(), GetName().c_str());
    else
        gEpisodState.DecBackBeg(GetName().c_str());
}

void CBaseBack::MarkVisited(const std::wstring& scene)
{
    // An empty name means this scene. Another name is taken as a region under SaveLevelName(), so
    // a level scene cannot be marked by name this way.
    if (scene.empty())
        MarkVisited();
    else
        gEpisodState.DecRegionBeg(SaveLevelName().c_str(), scene.c_str());
}

void CBaseBack::MarkEndStep()
{
    if (mParent)
        gEpisodState.DecRegionEnd(mParent->GetName().c_str(), GetName().c_str());
    else
        gEpisodState.DecBackEnd(GetName().c_str());
}

void CBaseBack::MarkEndStep(const std::wstring& scene)
{
    // Follows the same rule for names as MarkVisited.
    if (scene.empty())
        MarkEndStep();
    else
        gEpisodState.DecRegionEnd(SaveLevelName().c_str(), scene.c_str());
}
