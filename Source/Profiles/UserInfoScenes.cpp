// Per-scene saved state through the profile: the accessors of SUserInfo over its map of level saves.
#include "Profiles/UserInfo.h"

#include <string>
#include <type_traits>
#include <utility>

namespace
{

using BackSaves = decltype(SUserInfo::mBackSaves);

// Building a std::wstring from a null pointer is undefined, so null becomes the empty string. Null
// and an empty name therefore lead to the same entry.
std::wstring Key(const wchar_t* name)
{
    return name ? std::wstring(name) : std::wstring();
}

// Looks up without inserting, which operator[] would do. The pointer goes into the map and stays
// good until that entry is erased or the map is cleared or assigned.
SBackSaveInfo* FindBack(BackSaves& saves, const wchar_t* level)
{
    const auto it = saves.find(Key(level));
    return it == saves.end() ? nullptr : &it->second;
}

// try_emplace builds an empty entry only when the key is missing; either way .first is the
// iterator to the level's entry, so existing data is kept.
SBackSaveInfo& GetOrCreateBack(BackSaves& saves, const wchar_t* level)
{
    return saves.try_emplace(Key(level)).first->second;
}

// Calls `op` on the level's entry when it has one; false (or nothing) otherwise.
template <typename Op, typename... Args>
auto OnFound(BackSaves& saves, const wchar_t* level, Op op, Args&&... args)
{
    // Forwarding the arguments in the decltype below evaluates nothing; the op runs at most once,
    // in one of the two branches.
    SBackSaveInfo* back = FindBack(saves, level);
    using Result = decltype((back->*op)(std::forward<Args>(args)...));
    // An op without a return value has no false to hand back, so a missing level just skips the
    // call. The choice falls at compile time, for each op on its own.
    if constexpr (std::is_void_v<Result>)
    {
        if (back)
            (back->*op)(std::forward<Args>(args)...);
    }
    else
    {
        // Result{} is false for a bool op. The op is not called then, so an out pointer or state
        // among the arguments stays unwritten.
        return back ? (back->*op)(std::forward<Args>(args)...) : Result{};
    }
}

// Calls `op` on the level's entry, inserting an empty one first when it has none.
template <typename Op, typename... Args>
auto OnCreated(BackSaves& saves, const wchar_t* level, Op op, Args&&... args)
{
    // The entry is made before the op runs and stays even if the op returns false.
    return (GetOrCreateBack(saves, level).*op)(std::forward<Args>(args)...);
}

} // namespace

// Whole levels and regions.

bool SUserInfo::HasBackSave(const wchar_t* level)
{
    // Asks for the entry, not its content: a level left empty by a remove still counts.
    return FindBack(mBackSaves, level) != nullptr;
}

bool SUserInfo::HasRegionSave(const wchar_t* level, const wchar_t* region)
{
    // The null check has to come before mRegions is reached; count, unlike operator[], adds no
    // region.
    const SBackSaveInfo* back = FindBack(mBackSaves, level);
    return back && back->mRegions.count(Key(region)) != 0;
}

SBaseSaveInfo& SUserInfo::GetBackSaveInfo(const wchar_t* level)
{
    // The level's own objects, kept apart from those of its regions in mRegions.
    return GetOrCreateBack(mBackSaves, level).mObjects;
}

SBaseSaveInfo& SUserInfo::GetRegionSaveInfo(const wchar_t* level, const wchar_t* region)
{
    // Creates in two steps. On an empty map, level A with region R adds A, then R inside it; a
    // second call returns the same record.
    return GetOrCreateBack(mBackSaves, level).mRegions.try_emplace(Key(region)).first->second;
}

void SUserInfo::EraseBackSave(const wchar_t* level)
{
    // Erasing by key does nothing when the level is missing.
    mBackSaves.erase(Key(level));
}

void SUserInfo::EraseRegionSave(const wchar_t* level, const wchar_t* region)
{
    // Uses the finding form, so erasing a region of an unknown level does not create that level.
    if (SBackSaveInfo* back = FindBack(mBackSaves, level))
        back->mRegions.erase(Key(region));
}

// Whole records.

bool SUserInfo::HasObjectSave(const wchar_t* level, const wchar_t* model, const wchar_t* object)
{
    // The op is given as a member pointer, from which the template deduces its type. Exists must
    // therefore stay a single function; an overload of it would make this call ambiguous. The same
    // holds for the other ops passed in this way.
    return OnFound(mBackSaves, level, &SBackSaveInfo::Exists, model, object);
}
bool SUserInfo::HasRegionObjectSave(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                    const wchar_t* object)
{
    // The region goes first among the forwarded arguments, as the region ops take it ahead of
    // model and object.
    return OnFound(mBackSaves, level, &SBackSaveInfo::ExistsInRegion, region, model, object);
}
bool SUserInfo::GetObjectState(const wchar_t* level, SObjectState& state)
{
    // The lvalue passes through forwarding as a reference, so the op works on the caller's own
    // state object.
    return OnFound(mBackSaves, level, &SBackSaveInfo::GetState, state);
}
bool SUserInfo::GetRegionObjectState(const wchar_t* level, const wchar_t* region, SObjectState& state)
{
    return OnFound(mBackSaves, level, &SBackSaveInfo::GetRegionState, region, state);
}
bool SUserInfo::SetObjectState(const wchar_t* level, const SObjectState& state)
{
    // A store must have somewhere to go, hence the creating helper here and the finding one in the
    // getters.
    return OnCreated(mBackSaves, level, &SBackSaveInfo::SetState, state);
}
bool SUserInfo::SetRegionObjectState(const wchar_t* level, const wchar_t* region, const SObjectState& state)
{
    return OnCreated(mBackSaves, level, &SBackSaveInfo::SetRegionState, region, state);
}
bool SUserInfo::RemoveObjectSave(const wchar_t* level, const wchar_t* model, const wchar_t* object)
{
    // Unlike the clears made by the macro below, a remove uses the creating helper: for level A on
    // an empty map, A exists afterwards without this object having been stored.
    return OnCreated(mBackSaves, level, &SBackSaveInfo::Remove, model, object);
}
bool SUserInfo::RemoveRegionObjectSave(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                       const wchar_t* object)
{
    return OnCreated(mBackSaves, level, &SBackSaveInfo::RemoveInRegion, region, model, object);
}

// One property: read and clear by find, store by get-or-create; level and region forms.
#define DVK_SCENE_ACCESSORS(Field, Value, Out)                                                               \
    bool SUserInfo::GetObject##Field(const wchar_t* level, const wchar_t* model, const wchar_t* object,      \
                                     Out* out)                                                               \
    {                                                                                                        \
        return OnFound(mBackSaves, level, &SBackSaveInfo::Get##Field, model, object, out);                   \
    }                                                                                                        \
    bool SUserInfo::GetRegionObject##Field(const wchar_t* level, const wchar_t* region,                      \
                                           const wchar_t* model, const wchar_t* object, Out* out)            \
    {                                                                                                        \
        return OnFound(mBackSaves, level, &SBackSaveInfo::GetRegion##Field, region, model, object, out);     \
    }                                                                                                        \
    void SUserInfo::ClearObject##Field(const wchar_t* level, const wchar_t* model, const wchar_t* object)    \
    {                                                                                                        \
        OnFound(mBackSaves, level, &SBackSaveInfo::Clear##Field, model, object);                             \
    }                                                                                                        \
    void SUserInfo::ClearRegionObject##Field(const wchar_t* level, const wchar_t* region,                    \
                                             const wchar_t* model, const wchar_t* object)                    \
    {                                                                                                        \
        OnFound(mBackSaves, level, &SBackSaveInfo::ClearRegion##Field, region, model, object);               \
    }                                                                                                        \
    bool SUserInfo::SetObject##Field(const wchar_t* level, const wchar_t* model, const wchar_t* object,      \
                                     Value value)                                                            \
    {                                                                                                        \
        return OnCreated(mBackSaves, level, &SBackSaveInfo::Set##Field, model, object, value);               \
    }                                                                                                        \
    bool SUserInfo::SetRegionObject##Field(const wchar_t* level, const wchar_t* region,                      \
                                           const wchar_t* model, const wchar_t* object, Value value)         \
    {                                                                                                        \
        return OnCreated(mBackSaves, level, &SBackSaveInfo::SetRegion##Field, region, model, object, value); \
    }

// Each line defines six methods, 54 in total for the nine properties. Visible, for example, gives
// GetObjectVisible, which calls SBackSaveInfo::GetVisible, and GetRegionObjectVisible, which calls
// GetRegionVisible, then the clears and stores likewise. Value and Out are separate because
// Position is stored through a const reference but read into a plain vector. A new property needs
// its six declarations in the class and the six matching SBackSaveInfo methods, or its line does
// not compile.
DVK_SCENE_ACCESSORS(Visible, int32_t, int32_t)
DVK_SCENE_ACCESSORS(Kind, int32_t, int32_t)
DVK_SCENE_ACCESSORS(Position, const dvkmath::Vec3f&, dvkmath::Vec3f)
DVK_SCENE_ACCESSORS(Pickable, int32_t, int32_t)
DVK_SCENE_ACCESSORS(Update, int32_t, int32_t)
DVK_SCENE_ACCESSORS(Render2D, int32_t, int32_t)
DVK_SCENE_ACCESSORS(TopRender, int32_t, int32_t)
DVK_SCENE_ACCESSORS(Int, int32_t, int32_t)
DVK_SCENE_ACCESSORS(Float, float, float)

#undef DVK_SCENE_ACCESSORS
