// The saved state of one level and its regions: the level's own save set and one set per region name.
#pragma once

#include "Profiles/BaseSaveInfo.h"

#include <plat/wstr.h>

#include <map>
#include <string>

// Keeps object states for a level in two places that do not see each other: one set for the level
// itself, and a map from region name to a further set of the same type. A call that takes a region
// name first picks the set from the map, then runs the same operation there that the plain call
// runs on the level's set. Because picking a region inserts a missing one, even a lookup can
// lengthen what is later written. Saving puts out the level's set before the regions, and loading
// has to follow that order.
class SBackSaveInfo
{
  public:
    using RegionMap = std::map<std::wstring, SBaseSaveInfo, plat::Utf16LessFn>;

    // Part of the saved layout: Write and Read must agree on this width, so a new value makes
    // existing saves unreadable. It is separate from the 50-unit names of the level counters.
    static constexpr size_t kRegionNameUnits = 30;

    // Both members hold their data by value, so a copy duplicates the own set and each region's
    // set, and later changes to one copy do not show in the other.
    SBackSaveInfo() = default;
    SBackSaveInfo(const SBackSaveInfo&) = default;
    SBackSaveInfo& operator=(const SBackSaveInfo&) = default;
    // Declaring the destructor and the copy operations leaves the class without implicit moves, so
    // std::move on an instance still copies all the records.
    virtual ~SBackSaveInfo() = default;

    // Every save-set operation twice: on a region's set (created empty when the region has none, reads
    // included), then on the level's own set (never touching the regions).
    virtual bool ExistsInRegion(const wchar_t* region, const wchar_t* model, const wchar_t* object);
    // A record saved only under a region is not found here, even when the names match. Ask
    // ExistsInRegion for that.
    virtual bool Exists(const wchar_t* model, const wchar_t* object);
    // The save set answers true when it replaced a record of the same name and false when it
    // appended one, so false does not by itself mean that the state was lost.
    virtual bool SetRegionState(const wchar_t* region, const SObjectState& state);
    virtual bool SetState(const SObjectState& state);
    // Model and object are alternative names for one record, not a pair of keys: a record matches
    // when its name equals either. When none matches, the new record takes the model name, or the
    // object name if the model is null or empty.
    virtual bool SetRegionVisible(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                  int32_t flag);
    virtual bool SetVisible(const wchar_t* model, const wchar_t* object, int32_t flag);
    virtual bool SetRegionKind(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                               int32_t kind);
    virtual bool SetKind(const wchar_t* model, const wchar_t* object, int32_t kind);
    virtual bool SetRegionPickable(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                   int32_t flag);
    virtual bool SetPickable(const wchar_t* model, const wchar_t* object, int32_t flag);
    virtual bool SetRegionUpdate(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                 int32_t flag);
    virtual bool SetUpdate(const wchar_t* model, const wchar_t* object, int32_t flag);
    virtual bool SetRegionRender2D(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                   int32_t flag);
    virtual bool SetRender2D(const wchar_t* model, const wchar_t* object, int32_t flag);
    virtual bool SetRegionTopRender(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                    int32_t flag);
    virtual bool SetTopRender(const wchar_t* model, const wchar_t* object, int32_t flag);
    virtual bool SetRegionInt(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                              int32_t value);
    virtual bool SetInt(const wchar_t* model, const wchar_t* object, int32_t value);
    virtual bool SetRegionFloat(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                float value);
    virtual bool SetFloat(const wchar_t* model, const wchar_t* object, float value);
    virtual bool SetRegionPosition(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                   const dvkmath::Vec3f& position);
    virtual bool SetPosition(const wchar_t* model, const wchar_t* object, const dvkmath::Vec3f& position);
    // The name inside `state` selects the record, so fill it in before the call. The rest of
    // `state` is overwritten on a match.
    virtual bool GetRegionState(const wchar_t* region, SObjectState& state);
    virtual bool GetState(SObjectState& state);
    // Not a pure read: asking about an unknown region leaves an empty entry for it in mRegions,
    // which then counts as a region when the level is saved.
    virtual bool GetRegionVisible(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                  int32_t* out);
    virtual bool GetVisible(const wchar_t* model, const wchar_t* object, int32_t* out);
    virtual bool GetRegionKind(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                               int32_t* out);
    virtual bool GetKind(const wchar_t* model, const wchar_t* object, int32_t* out);
    virtual bool GetRegionPickable(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                   int32_t* out);
    virtual bool GetPickable(const wchar_t* model, const wchar_t* object, int32_t* out);
    virtual bool GetRegionUpdate(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                 int32_t* out);
    virtual bool GetUpdate(const wchar_t* model, const wchar_t* object, int32_t* out);
    virtual bool GetRegionRender2D(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                   int32_t* out);
    virtual bool GetRender2D(const wchar_t* model, const wchar_t* object, int32_t* out);
    virtual bool GetRegionTopRender(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                    int32_t* out);
    virtual bool GetTopRender(const wchar_t* model, const wchar_t* object, int32_t* out);
    // True means that the record exists, not that an integer was saved for it. With a record that
    // holds only a position, the set returns true and leaves `out` as it was, so give `out` a
    // default first.
    virtual bool GetRegionInt(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                              int32_t* out);
    virtual bool GetInt(const wchar_t* model, const wchar_t* object, int32_t* out);
    virtual bool GetRegionFloat(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                float* out);
    virtual bool GetFloat(const wchar_t* model, const wchar_t* object, float* out);
    virtual bool GetRegionPosition(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                   dvkmath::Vec3f* out);
    virtual bool GetPosition(const wchar_t* model, const wchar_t* object, dvkmath::Vec3f* out);
    // Drops the whole record with all its saved properties, where the ClearRegion calls forget one
    // property at a time.
    virtual bool RemoveInRegion(const wchar_t* region, const wchar_t* model, const wchar_t* object);
    virtual bool Remove(const wchar_t* model, const wchar_t* object);
    // The record goes away with its last saved property. If visibility was the only one, Exists on
    // that set turns false afterwards; if a kind is saved too, the record stays.
    virtual void ClearRegionVisible(const wchar_t* region, const wchar_t* model, const wchar_t* object);
    virtual void ClearVisible(const wchar_t* model, const wchar_t* object);
    virtual void ClearRegionPickable(const wchar_t* region, const wchar_t* model, const wchar_t* object);
    virtual void ClearPickable(const wchar_t* model, const wchar_t* object);
    virtual void ClearRegionUpdate(const wchar_t* region, const wchar_t* model, const wchar_t* object);
    virtual void ClearUpdate(const wchar_t* model, const wchar_t* object);
    virtual void ClearRegionRender2D(const wchar_t* region, const wchar_t* model, const wchar_t* object);
    virtual void ClearRender2D(const wchar_t* model, const wchar_t* object);
    virtual void ClearRegionTopRender(const wchar_t* region, const wchar_t* model, const wchar_t* object);
    virtual void ClearTopRender(const wchar_t* model, const wchar_t* object);
    virtual void ClearRegionKind(const wchar_t* region, const wchar_t* model, const wchar_t* object);
    virtual void ClearKind(const wchar_t* model, const wchar_t* object);
    virtual void ClearRegionPosition(const wchar_t* region, const wchar_t* model, const wchar_t* object);
    virtual void ClearPosition(const wchar_t* model, const wchar_t* object);
    virtual void ClearRegionInt(const wchar_t* region, const wchar_t* model, const wchar_t* object);
    virtual void ClearInt(const wchar_t* model, const wchar_t* object);
    virtual void ClearRegionFloat(const wchar_t* region, const wchar_t* model, const wchar_t* object);
    virtual void ClearFloat(const wchar_t* model, const wchar_t* object);

    // The region's entry, inserted empty when absent; false only for a null region name.
    bool FindOrCreateRegion(const wchar_t* region, RegionMap::iterator& out);

    // The own set, the region count, then per region in name order its 30-unit name and its set.
    // Read keeps the first set of a region named twice.
    bool Write(BinaryWriter& out) const;
    // Each set has a variable length given by its own count, so the place of a region in the
    // stream is known only after everything before it has been read. No part can be skipped or
    // reordered without changing Write as well.
    bool Read(BinaryReader& in);

    // Keyed and sorted by UTF-16 order, which fixes the order of regions in the saved form.
    // Inserting a region leaves iterators and pointers to the others valid, as std::map does not
    // move its nodes.
    RegionMap mRegions;
    // The level's own set, kept apart from mRegions so that the same object name can carry one
    // state for the level and another for a region.
    SBaseSaveInfo mObjects;

  private:
    // A pointer to a set held in mRegions stays good while other regions are added, but not once
    // its entry is erased or the map is replaced, so do not keep it across a Read or an
    // assignment.
    SBaseSaveInfo* RegionSet(const wchar_t* region);
};
