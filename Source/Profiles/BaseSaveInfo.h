// The saved object states of one scene (a level's own objects or one region's): find, set, get, clear.
#pragma once

#include "Profiles/ObjectState.h"

#include <vector>

class SBaseSaveInfo
{
  public:
    SBaseSaveInfo() = default;
    SBaseSaveInfo(const SBaseSaveInfo&) = default;
    SBaseSaveInfo& operator=(const SBaseSaveInfo&) = default;
    virtual ~SBaseSaveInfo() = default;

    // The first record whose name equals the model name or else the object name, in list order; with
    // `create`, a record is appended (named by the model name, else the object name) when none matches.
    // Either name may be null or empty; both empty never creates.
    virtual bool Find(const wchar_t* model, const wchar_t* object, size_t& outIndex, bool create);
    virtual bool Exists(const wchar_t* model, const wchar_t* object);
    // Replaces the first record of the same name (true) or appends a copy (false).
    virtual bool SetState(const SObjectState& state);

    // Setters create the record; false only when both names are null or empty.
    virtual bool SetVisible(const wchar_t* model, const wchar_t* object, int32_t flag);
    virtual bool SetKind(const wchar_t* model, const wchar_t* object, int32_t kind);
    virtual bool SetPickable(const wchar_t* model, const wchar_t* object, int32_t flag);
    virtual bool SetUpdate(const wchar_t* model, const wchar_t* object, int32_t flag);
    virtual bool SetRender2D(const wchar_t* model, const wchar_t* object, int32_t flag);
    virtual bool SetTopRender(const wchar_t* model, const wchar_t* object, int32_t flag);
    virtual bool SetInt(const wchar_t* model, const wchar_t* object, int32_t value);
    virtual bool SetFloat(const wchar_t* model, const wchar_t* object, float value);
    virtual bool SetPosition(const wchar_t* model, const wchar_t* object, const dvkmath::Vec3f& position);

    // Copies the first record named as `state` into it; false when there is none.
    virtual bool GetState(SObjectState& state);
    // Getters: false when no record matches; true otherwise, `out` written only if the property was saved.
    virtual bool GetVisible(const wchar_t* model, const wchar_t* object, int32_t* out);
    virtual bool GetKind(const wchar_t* model, const wchar_t* object, int32_t* out);
    virtual bool GetPickable(const wchar_t* model, const wchar_t* object, int32_t* out);
    virtual bool GetUpdate(const wchar_t* model, const wchar_t* object, int32_t* out);
    virtual bool GetRender2D(const wchar_t* model, const wchar_t* object, int32_t* out);
    virtual bool GetTopRender(const wchar_t* model, const wchar_t* object, int32_t* out);
    virtual bool GetInt(const wchar_t* model, const wchar_t* object, int32_t* out);
    virtual bool GetFloat(const wchar_t* model, const wchar_t* object, float* out);
    virtual bool GetPosition(const wchar_t* model, const wchar_t* object, dvkmath::Vec3f* out);

    virtual bool Remove(const wchar_t* model, const wchar_t* object);

    // Clearers forget one property; a record left with nothing saved is erased.
    virtual void ClearVisible(const wchar_t* model, const wchar_t* object);
    virtual void ClearPickable(const wchar_t* model, const wchar_t* object);
    virtual void ClearUpdate(const wchar_t* model, const wchar_t* object);
    virtual void ClearRender2D(const wchar_t* model, const wchar_t* object);
    virtual void ClearTopRender(const wchar_t* model, const wchar_t* object);
    virtual void ClearKind(const wchar_t* model, const wchar_t* object);
    virtual void ClearPosition(const wchar_t* model, const wchar_t* object);
    virtual void ClearInt(const wchar_t* model, const wchar_t* object);
    virtual void ClearFloat(const wchar_t* model, const wchar_t* object);

    // Count, then the records in the 128-byte form. Read replaces the contents; a record cut short ends
    // the read with false, keeping the records read before it.
    virtual bool Write(BinaryWriter& out) const;
    virtual bool Read(BinaryReader& in);

    std::vector<SObjectState> mRecords;

  private:
    template <class Fn> bool Modify(const wchar_t* model, const wchar_t* object, Fn fn);
    template <class Fn> bool Query(const wchar_t* model, const wchar_t* object, Fn fn);
    template <class Fn> void Clear(const wchar_t* model, const wchar_t* object, Fn fn);
};
