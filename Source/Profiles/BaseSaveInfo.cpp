// The saved object states of one scene (a level's own objects or one region's): find, set, get, clear.
#include "Profiles/BaseSaveInfo.h"

#include "Profiles/SaveForm.h"

// Holds object states in a plain list searched from the front, where a record answers to either of
// two names. Find does the matching for the setters, getters, clearers and removal, which reach it
// through three small helpers or directly: Modify may add a record, Query only looks, and Clear
// drops a record once nothing is left in it. Whole-state calls bypass Find and compare the
// record's own name alone. List order decides which match wins, so appending, erasing and saving
// all preserve it.
static bool IsEmpty(const wchar_t* name)
{
    return !name || !*name;
}

// outIndex is written only when the result is true. It is an index rather than a pointer because
// appending can move the records, and it holds only until the next erase.
bool SBaseSaveInfo::Find(const wchar_t* model, const wchar_t* object, size_t& outIndex, bool create)
{
    for (size_t i = 0; i < mRecords.size(); ++i)
    {
        // List order beats the model name: with records "door" and "lamp", Find("lamp", "door")
        // gives index 0, the door, because its name equals the object name. The null checks must
        // come first, since comparing a std::wstring with a null pointer is undefined.
        const std::wstring& name = mRecords[i].mName;
        if ((model && name == model) || (object && name == object))
        {
            outIndex = i;
            return true;
        }
    }
    if (!create)
        return false;
    // The model name takes precedence only here, when naming a new record. An empty model falls
    // back to the object, which may itself be null or empty, hence the check that follows.
    const wchar_t* name = !IsEmpty(model) ? model : object;
    if (IsEmpty(name))
        return false;
    mRecords.emplace_back();
    mRecords.back().mName = name;
    outIndex = mRecords.size() - 1;
    return true;
}

// Searches without creating, so asking about an unknown name adds no record.
bool SBaseSaveInfo::Exists(const wchar_t* model, const wchar_t* object)
{
    size_t index = 0;
    return Find(model, object, index, false);
}

bool SBaseSaveInfo::SetState(const SObjectState& state)
{
    for (SObjectState& record : mRecords)
        if (record.mName == state.mName)
        {
            // Replaces the record as a whole, mask included: properties saved earlier but absent
            // from `state` are gone. Nothing is merged.
            record = state;
            return true;
        }
    mRecords.push_back(state);
    return false;
}

// `state` is both key and result. When no record has its name, it is left untouched.
bool SBaseSaveInfo::GetState(SObjectState& state)
{
    for (const SObjectState& record : mRecords)
        if (record.mName == state.mName)
        {
            state = record;
            return true;
        }
    return false;
}

// Shared path of the property setters. fn runs on the record found or just appended, and does not
// run when Find had no usable name to create one.
template <class Fn> bool SBaseSaveInfo::Modify(const wchar_t* model, const wchar_t* object, Fn fn)
{
    size_t index = 0;
    if (!Find(model, object, index, true))
        return false;
    fn(mRecords[index]);
    return true;
}

// The result reports only that a record was found. Whether `out` gets a value is up to the
// record's getter that fn calls.
template <class Fn> bool SBaseSaveInfo::Query(const wchar_t* model, const wchar_t* object, Fn fn)
{
    size_t index = 0;
    if (!Find(model, object, index, false))
        return false;
    fn(mRecords[index]);
    return true;
}

template <class Fn> void SBaseSaveInfo::Clear(const wchar_t* model, const wchar_t* object, Fn fn)
{
    size_t index = 0;
    if (!Find(model, object, index, false))
        return;
    fn(mRecords[index]);
    // Must follow fn, which may have cleared the last bit. A record with visibility and an integer
    // survives ClearVisible, and a ClearInt after that brings the mask to 0 and erases it. Erasing
    // shifts later records down by one, so indices past this one become stale.
    if (mRecords[index].mMask == 0)
        mRecords.erase(mRecords.begin() + static_cast<std::ptrdiff_t>(index));
}

// This and the setters below differ only in the property they pass on. The lambdas may capture by
// reference because Modify calls them before it returns.
bool SBaseSaveInfo::SetVisible(const wchar_t* model, const wchar_t* object, int32_t flag)
{
    return Modify(model, object, [&](SObjectState& s) { s.SetVisible(flag); });
}
bool SBaseSaveInfo::SetKind(const wchar_t* model, const wchar_t* object, int32_t kind)
{
    return Modify(model, object, [&](SObjectState& s) { s.SetKind(kind); });
}
bool SBaseSaveInfo::SetPickable(const wchar_t* model, const wchar_t* object, int32_t flag)
{
    return Modify(model, object, [&](SObjectState& s) { s.SetPickable(flag); });
}
bool SBaseSaveInfo::SetUpdate(const wchar_t* model, const wchar_t* object, int32_t flag)
{
    return Modify(model, object, [&](SObjectState& s) { s.SetUpdate(flag); });
}
bool SBaseSaveInfo::SetRender2D(const wchar_t* model, const wchar_t* object, int32_t flag)
{
    return Modify(model, object, [&](SObjectState& s) { s.SetRender2D(flag); });
}
bool SBaseSaveInfo::SetTopRender(const wchar_t* model, const wchar_t* object, int32_t flag)
{
    return Modify(model, object, [&](SObjectState& s) { s.SetTopRender(flag); });
}
bool SBaseSaveInfo::SetInt(const wchar_t* model, const wchar_t* object, int32_t value)
{
    return Modify(model, object, [&](SObjectState& s) { s.SetInt(value); });
}
bool SBaseSaveInfo::SetFloat(const wchar_t* model, const wchar_t* object, float value)
{
    return Modify(model, object, [&](SObjectState& s) { s.SetFloat(value); });
}
bool SBaseSaveInfo::SetPosition(const wchar_t* model, const wchar_t* object, const dvkmath::Vec3f& position)
{
    return Modify(model, object, [&](SObjectState& s) { s.SetPosition(position); });
}

// Each getter hands `out` straight to the record, and only if one is found.
bool SBaseSaveInfo::GetVisible(const wchar_t* model, const wchar_t* object, int32_t* out)
{
    return Query(model, object, [&](const SObjectState& s) { s.GetVisible(out); });
}
bool SBaseSaveInfo::GetKind(const wchar_t* model, const wchar_t* object, int32_t* out)
{
    return Query(model, object, [&](const SObjectState& s) { s.GetKind(out); });
}
bool SBaseSaveInfo::GetPickable(const wchar_t* model, const wchar_t* object, int32_t* out)
{
    return Query(model, object, [&](const SObjectState& s) { s.GetPickable(out); });
}
bool SBaseSaveInfo::GetUpdate(const wchar_t* model, const wchar_t* object, int32_t* out)
{
    return Query(model, object, [&](const SObjectState& s) { s.GetUpdate(out); });
}
bool SBaseSaveInfo::GetRender2D(const wchar_t* model, const wchar_t* object, int32_t* out)
{
    return Query(model, object, [&](const SObjectState& s) { s.GetRender2D(out); });
}
bool SBaseSaveInfo::GetTopRender(const wchar_t* model, const wchar_t* object, int32_t* out)
{
    return Query(model, object, [&](const SObjectState& s) { s.GetTopRender(out); });
}
bool SBaseSaveInfo::GetInt(const wchar_t* model, const wchar_t* object, int32_t* out)
{
    return Query(model, object, [&](const SObjectState& s) { s.GetInt(out); });
}
bool SBaseSaveInfo::GetFloat(const wchar_t* model, const wchar_t* object, float* out)
{
    return Query(model, object, [&](const SObjectState& s) { s.GetFloat(out); });
}
bool SBaseSaveInfo::GetPosition(const wchar_t* model, const wchar_t* object, dvkmath::Vec3f* out)
{
    return Query(model, object, [&](const SObjectState& s) { s.GetPosition(out); });
}

// Erases the first match only, and that may be the record named by the object even when another
// bears the model name.
bool SBaseSaveInfo::Remove(const wchar_t* model, const wchar_t* object)
{
    size_t index = 0;
    if (!Find(model, object, index, false))
        return false;
    mRecords.erase(mRecords.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

// Clearing a name that has no record does nothing; unlike the setters, the clearers never create
// one.
void SBaseSaveInfo::ClearVisible(const wchar_t* model, const wchar_t* object)
{
    Clear(model, object, [](SObjectState& s) { s.ClearVisible(); });
}
void SBaseSaveInfo::ClearPickable(const wchar_t* model, const wchar_t* object)
{
    Clear(model, object, [](SObjectState& s) { s.ClearPickable(); });
}
void SBaseSaveInfo::ClearUpdate(const wchar_t* model, const wchar_t* object)
{
    Clear(model, object, [](SObjectState& s) { s.ClearUpdate(); });
}
void SBaseSaveInfo::ClearRender2D(const wchar_t* model, const wchar_t* object)
{
    Clear(model, object, [](SObjectState& s) { s.ClearRender2D(); });
}
void SBaseSaveInfo::ClearTopRender(const wchar_t* model, const wchar_t* object)
{
    Clear(model, object, [](SObjectState& s) { s.ClearTopRender(); });
}
void SBaseSaveInfo::ClearKind(const wchar_t* model, const wchar_t* object)
{
    Clear(model, object, [](SObjectState& s) { s.ClearKind(); });
}
void SBaseSaveInfo::ClearPosition(const wchar_t* model, const wchar_t* object)
{
    Clear(model, object, [](SObjectState& s) { s.ClearPosition(); });
}
void SBaseSaveInfo::ClearInt(const wchar_t* model, const wchar_t* object)
{
    Clear(model, object, [](SObjectState& s) { s.ClearInt(); });
}
void SBaseSaveInfo::ClearFloat(const wchar_t* model, const wchar_t* object)
{
    Clear(model, object, [](SObjectState& s) { s.ClearFloat(); });
}

// Records go out in list order, so a reloaded set resolves a model and object pair to the same
// record as before.
bool SBaseSaveInfo::Write(BinaryWriter& out) const
{
    return WriteList(out, mRecords);
}

bool SBaseSaveInfo::Read(BinaryReader& in)
{
    return ReadList(in, mRecords);
}
