// The saved state of one level and its regions: the level's own save set and one set per region name.
#include "Profiles/BackSaveInfo.h"

#include "Profiles/SaveForm.h"

// Keeps the saved object states of a level in mObjects and those of its regions in mRegions, one
// save set per region name. Nearly all methods come in pairs: the plain one works on mObjects, the
// one with a region name first gets that region's set through RegionSet and then makes the same
// call on it. RegionSet relies on this function, which creates a missing region, so a region needs
// no registration before use. Only a null region name is refused. Write and Read carry the level's
// set first and the regions after it.
bool SBackSaveInfo::FindOrCreateRegion(const wchar_t* region, RegionMap::iterator& out)
{
    if (!region)
        return false;
    // try_emplace leaves an existing region's set untouched and adds an empty one otherwise, so
    // one call serves both cases. With a null name the function has returned before this and out
    // is not assigned.
    out = mRegions.try_emplace(region).first;
    return true;
}

// The single way from a region name to its set, shared by all the region methods. Null comes back
// only for a null name; a name not seen before gives a new, empty set.
SBaseSaveInfo* SBackSaveInfo::RegionSet(const wchar_t* region)
{
    RegionMap::iterator it;
    if (!FindOrCreateRegion(region, it))
        return nullptr;
    // The set stays owned by mRegions. Read clears that map, so the pointer must not be kept
    // across a Read.
    return &it->second;
}

// Asking about an unknown region also creates it. The answer then comes from an empty set, and the
// region is part of the next Write.
bool SBackSaveInfo::ExistsInRegion(const wchar_t* region, const wchar_t* model, const wchar_t* object)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->Exists(model, object);
}

// Looks only at the level's own set. An object recorded under a region is not found here, and
// ExistsInRegion does not fall back to the level either.
bool SBackSaveInfo::Exists(const wchar_t* model, const wchar_t* object)
{
    return mObjects.Exists(model, object);
}

// False means either a null region or a refusal by the set itself; the two cannot be told apart
// from the result. The same holds for the other region setters.
bool SBackSaveInfo::SetRegionState(const wchar_t* region, const SObjectState& state)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->SetState(state);
}

bool SBackSaveInfo::SetState(const SObjectState& state)
{
    return mObjects.SetState(state);
}

// The region name is the only argument checked here; model, object and flag go to the set as they
// are.
bool SBackSaveInfo::SetRegionVisible(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                     int32_t flag)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->SetVisible(model, object, flag);
}

bool SBackSaveInfo::SetVisible(const wchar_t* model, const wchar_t* object, int32_t flag)
{
    return mObjects.SetVisible(model, object, flag);
}

// The && keeps the set from being used when RegionSet gives null, so a null region changes
// nothing.
bool SBackSaveInfo::SetRegionKind(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                  int32_t kind)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->SetKind(model, object, kind);
}

bool SBackSaveInfo::SetKind(const wchar_t* model, const wchar_t* object, int32_t kind)
{
    return mObjects.SetKind(model, object, kind);
}

bool SBackSaveInfo::SetRegionPickable(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                      int32_t flag)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->SetPickable(model, object, flag);
}

bool SBackSaveInfo::SetPickable(const wchar_t* model, const wchar_t* object, int32_t flag)
{
    return mObjects.SetPickable(model, object, flag);
}

// The first setting made for a region is enough to bring its set into being; later ones for the
// same name reach that same set.
bool SBackSaveInfo::SetRegionUpdate(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                    int32_t flag)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->SetUpdate(model, object, flag);
}

bool SBackSaveInfo::SetUpdate(const wchar_t* model, const wchar_t* object, int32_t flag)
{
    return mObjects.SetUpdate(model, object, flag);
}

bool SBackSaveInfo::SetRegionRender2D(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                      int32_t flag)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->SetRender2D(model, object, flag);
}

bool SBackSaveInfo::SetRender2D(const wchar_t* model, const wchar_t* object, int32_t flag)
{
    return mObjects.SetRender2D(model, object, flag);
}

bool SBackSaveInfo::SetRegionTopRender(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                       int32_t flag)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->SetTopRender(model, object, flag);
}

bool SBackSaveInfo::SetTopRender(const wchar_t* model, const wchar_t* object, int32_t flag)
{
    return mObjects.SetTopRender(model, object, flag);
}

// Region and level values are independent. Storing 5 under region "Hall" puts it in Hall's set
// alone, and GetInt for the same model and object still asks mObjects.
bool SBackSaveInfo::SetRegionInt(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                 int32_t value)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->SetInt(model, object, value);
}

bool SBackSaveInfo::SetInt(const wchar_t* model, const wchar_t* object, int32_t value)
{
    return mObjects.SetInt(model, object, value);
}

bool SBackSaveInfo::SetRegionFloat(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                   float value)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->SetFloat(model, object, value);
}

bool SBackSaveInfo::SetFloat(const wchar_t* model, const wchar_t* object, float value)
{
    return mObjects.SetFloat(model, object, value);
}

// The position is handed on unchanged; no conversion between region and level coordinates takes
// place here.
bool SBackSaveInfo::SetRegionPosition(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                      const dvkmath::Vec3f& position)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->SetPosition(model, object, position);
}

bool SBackSaveInfo::SetPosition(const wchar_t* model, const wchar_t* object, const dvkmath::Vec3f& position)
{
    return mObjects.SetPosition(model, object, position);
}

// With a null region the set is not asked and state keeps what the caller had in it, so the result
// must be tested before state is used.
bool SBackSaveInfo::GetRegionState(const wchar_t* region, SObjectState& state)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->GetState(state);
}

bool SBackSaveInfo::GetState(SObjectState& state)
{
    return mObjects.GetState(state);
}

// On a null region out is not written. A caller that wants a default can set it beforehand or has
// to test the result.
bool SBackSaveInfo::GetRegionVisible(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                     int32_t* out)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->GetVisible(model, object, out);
}

bool SBackSaveInfo::GetVisible(const wchar_t* model, const wchar_t* object, int32_t* out)
{
    return mObjects.GetVisible(model, object, out);
}

// Not a const method, like the other region getters, because the lookup may add the region to
// mRegions.
bool SBackSaveInfo::GetRegionKind(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                  int32_t* out)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->GetKind(model, object, out);
}

bool SBackSaveInfo::GetKind(const wchar_t* model, const wchar_t* object, int32_t* out)
{
    return mObjects.GetKind(model, object, out);
}

bool SBackSaveInfo::GetRegionPickable(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                      int32_t* out)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->GetPickable(model, object, out);
}

bool SBackSaveInfo::GetPickable(const wchar_t* model, const wchar_t* object, int32_t* out)
{
    return mObjects.GetPickable(model, object, out);
}

bool SBackSaveInfo::GetRegionUpdate(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                    int32_t* out)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->GetUpdate(model, object, out);
}

bool SBackSaveInfo::GetUpdate(const wchar_t* model, const wchar_t* object, int32_t* out)
{
    return mObjects.GetUpdate(model, object, out);
}

// Reads the named region's set only; a value missing there is not looked up in the level's set.
bool SBackSaveInfo::GetRegionRender2D(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                      int32_t* out)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->GetRender2D(model, object, out);
}

bool SBackSaveInfo::GetRender2D(const wchar_t* model, const wchar_t* object, int32_t* out)
{
    return mObjects.GetRender2D(model, object, out);
}

bool SBackSaveInfo::GetRegionTopRender(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                       int32_t* out)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->GetTopRender(model, object, out);
}

bool SBackSaveInfo::GetTopRender(const wchar_t* model, const wchar_t* object, int32_t* out)
{
    return mObjects.GetTopRender(model, object, out);
}

// Reads what SetRegionInt stored under the same region, model and object; the region name must be
// the same one, or another set is asked.
bool SBackSaveInfo::GetRegionInt(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                 int32_t* out)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->GetInt(model, object, out);
}

bool SBackSaveInfo::GetInt(const wchar_t* model, const wchar_t* object, int32_t* out)
{
    return mObjects.GetInt(model, object, out);
}

bool SBackSaveInfo::GetRegionFloat(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                   float* out)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->GetFloat(model, object, out);
}

bool SBackSaveInfo::GetFloat(const wchar_t* model, const wchar_t* object, float* out)
{
    return mObjects.GetFloat(model, object, out);
}

// As with the other getters, false with a null region leaves the caller's vector as it was.
bool SBackSaveInfo::GetRegionPosition(const wchar_t* region, const wchar_t* model, const wchar_t* object,
                                      dvkmath::Vec3f* out)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->GetPosition(model, object, out);
}

bool SBackSaveInfo::GetPosition(const wchar_t* model, const wchar_t* object, dvkmath::Vec3f* out)
{
    return mObjects.GetPosition(model, object, out);
}

// Takes the object out of the region's set but leaves the region itself in mRegions, even when
// that was its last object, so an empty region is still written.
bool SBackSaveInfo::RemoveInRegion(const wchar_t* region, const wchar_t* model, const wchar_t* object)
{
    SBaseSaveInfo* set = RegionSet(region);
    return set && set->Remove(model, object);
}

bool SBackSaveInfo::Remove(const wchar_t* model, const wchar_t* object)
{
    return mObjects.Remove(model, object);
}

// The region clearing methods return nothing, so a null region is passed over silently. Clearing
// in an unknown region creates it, as any other region call does.
void SBackSaveInfo::ClearRegionVisible(const wchar_t* region, const wchar_t* model, const wchar_t* object)
{
    if (SBaseSaveInfo* set = RegionSet(region))
        set->ClearVisible(model, object);
}

void SBackSaveInfo::ClearVisible(const wchar_t* model, const wchar_t* object)
{
    mObjects.ClearVisible(model, object);
}

void SBackSaveInfo::ClearRegionPickable(const wchar_t* region, const wchar_t* model, const wchar_t* object)
{
    if (SBaseSaveInfo* set = RegionSet(region))
        set->ClearPickable(model, object);
}

void SBackSaveInfo::ClearPickable(const wchar_t* model, const wchar_t* object)
{
    mObjects.ClearPickable(model, object);
}

// Affects the named region's set alone; a setting for the same object in the level's set needs
// ClearUpdate.
void SBackSaveInfo::ClearRegionUpdate(const wchar_t* region, const wchar_t* model, const wchar_t* object)
{
    if (SBaseSaveInfo* set = RegionSet(region))
        set->ClearUpdate(model, object);
}

void SBackSaveInfo::ClearUpdate(const wchar_t* model, const wchar_t* object)
{
    mObjects.ClearUpdate(model, object);
}

void SBackSaveInfo::ClearRegionRender2D(const wchar_t* region, const wchar_t* model, const wchar_t* object)
{
    if (SBaseSaveInfo* set = RegionSet(region))
        set->ClearRender2D(model, object);
}

void SBackSaveInfo::ClearRender2D(const wchar_t* model, const wchar_t* object)
{
    mObjects.ClearRender2D(model, object);
}

void SBackSaveInfo::ClearRegionTopRender(const wchar_t* region, const wchar_t* model, const wchar_t* object)
{
    if (SBaseSaveInfo* set = RegionSet(region))
        set->ClearTopRender(model, object);
}

void SBackSaveInfo::ClearTopRender(const wchar_t* model, const wchar_t* object)
{
    mObjects.ClearTopRender(model, object);
}

void SBackSaveInfo::ClearRegionKind(const wchar_t* region, const wchar_t* model, const wchar_t* object)
{
    if (SBaseSaveInfo* set = RegionSet(region))
        set->ClearKind(model, object);
}

void SBackSaveInfo::ClearKind(const wchar_t* model, const wchar_t* object)
{
    mObjects.ClearKind(model, object);
}

// The set exists only inside the if, so the null case needs no branch of its own.
void SBackSaveInfo::ClearRegionPosition(const wchar_t* region, const wchar_t* model, const wchar_t* object)
{
    if (SBaseSaveInfo* set = RegionSet(region))
        set->ClearPosition(model, object);
}

void SBackSaveInfo::ClearPosition(const wchar_t* model, const wchar_t* object)
{
    mObjects.ClearPosition(model, object);
}

void SBackSaveInfo::ClearRegionInt(const wchar_t* region, const wchar_t* model, const wchar_t* object)
{
    if (SBaseSaveInfo* set = RegionSet(region))
        set->ClearInt(model, object);
}

void SBackSaveInfo::ClearInt(const wchar_t* model, const wchar_t* object)
{
    mObjects.ClearInt(model, object);
}

void SBackSaveInfo::ClearRegionFloat(const wchar_t* region, const wchar_t* model, const wchar_t* object)
{
    if (SBaseSaveInfo* set = RegionSet(region))
        set->ClearFloat(model, object);
}

void SBackSaveInfo::ClearFloat(const wchar_t* model, const wchar_t* object)
{
    mObjects.ClearFloat(model, object);
}

// If the level's own set fails to write, the regions are not tried. The output may then hold a
// partial record, so a false result makes it unusable as a whole.
bool SBackSaveInfo::Write(BinaryWriter& out) const
{
    return mObjects.Write(out) && WriteNamedMap(out, mRegions, kRegionNameUnits,
                                                [&](const SBaseSaveInfo& set) { return set.Write(out); });
}

// Must mirror Write: the level's set, then the regions with the same name size kRegionNameUnits,
// or the names and sets after it would be read from the wrong place.
bool SBackSaveInfo::Read(BinaryReader& in)
{
    // Cleared before anything is read, so regions of the old state do not survive, and if the
    // level's set fails to read the map is left empty.
    mRegions.clear();
    return mObjects.Read(in) &&
           ReadNamedMap(in, mRegions, kRegionNameUnits, [&](SBaseSaveInfo& set) { return set.Read(in); });
}
