// One player profile: options, story position, episode progress, scene saves, inventory, seen
// cut-scenes, diary tabs and named counters, with the profile file form.
#include "Profiles/UserInfo.h"

#include "Profiles/SaveForm.h"

#include <dvkcore/DebugLog.h>

#include <algorithm>
#include <cmath>

// Holds the current profile and turns a profile into its binary form and back, besides keeping the
// inventory and the two name lists. The string and FILE overloads wrap the BinaryWriter and
// BinaryReader ones, which fix the order of the form: version, fixed fields, episode state, then
// the counted lists. The form has no tags, so Write and Read must change together, field for
// field. Read starts from Reset because the lists are filled by appending and inserting.
SUserInfo gCurrentUser;
// Bound to the member itself, so assigning a whole profile to gCurrentUser also changes what is
// seen through this reference.
SEpisodState& gEpisodState = gCurrentUser.mEpisodState;

// Besides starting a new game this prepares Read: without the cleared containers, entries of the
// old profile would mix with those of the file.
void SUserInfo::Reset()
{
    mStepName.clear();
    mEpisodName.clear();
    mEpisodState.Clear();
    mBackSaves.clear();
    mItems.clear();
    // The same starting values as the member initializers in the class; change both together.
    mSoundVolume = 0.5f;
    mEffectVolume = 0.5f;
    mMusicVolume = 0.5f;
    mWindowsCursor = 0;
    mTips = 1;
    mSeenRoliki.clear();
    mBookTabs.clear();
    mCounters.clear();
}

namespace
{

// Uses Field, so a name may fill all its units; ReadNames has to use the same call and width.
bool WriteNames(BinaryWriter& out, const std::vector<std::wstring>& names, size_t units)
{
    if (!out.Int32(static_cast<int32_t>(names.size())))
        return false;
    for (const std::wstring& name : names)
        if (!out.Field(name, units))
            return false;
    return true;
}

// A volume read from a file, put into 0..1 (a value that is no number takes the new profile's), warned.
void ClampVolume(const std::wstring& profile, const wchar_t* what, float& volume)
{
    // NaN is tested first because std::clamp would hand it back unchanged. Examples: 1.5 becomes
    // 1.0, -0.2 becomes 0.0, NaN becomes 0.5.
    const float clamped = std::isnan(volume) ? 0.5f : std::clamp(volume, 0.0f, 1.0f);
    // NaN equals nothing, itself included, so a replaced NaN does not leave here and is reported
    // too.
    if (clamped == volume)
        return;
    dvkcore::Report(dvkcore::ELogLevel::Warning, L".\\Source\\Profiles\\UserInfo", __LINE__,
                    L"The profile %s holds the %s volume %f, outside 0 to 1; %f is used.", profile.c_str(),
                    what, static_cast<double>(volume), static_cast<double>(clamped));
    volume = clamped;
}

// Appends without clearing, relying on the Reset at the start of SUserInfo::Read. Repeated names
// in the file are kept, and a failure leaves the names read so far.
bool ReadNames(BinaryReader& in, std::vector<std::wstring>& names, size_t units)
{
    return ReadCount(in,
                     [&]
                     {
                         std::wstring name;
                         if (!in.Field(name, units))
                             return false;
                         names.push_back(std::move(name));
                         return true;
                     });
}

} // namespace

// The profile's own text fields fill their whole width (no terminator when full), unlike the
// nested records' name fields.
bool SUserInfo::Write(BinaryWriter& out) const
{
    // An empty name means that no profile is chosen; callers get true although no byte was
    // written.
    if (mName.empty())
        return true;
    // The && chain stops at the first failed write, and its order is the file's order, which
    // differs from the order of the members in the class.
    const bool fixed = out.Int32(kFileVersion) && out.Field(mName, kProfileNameUnits) &&
                       out.Field(mStepName, kStepNameUnits) && out.Field(mEpisodName, kEpisodNameUnits) &&
                       out.Int32(mTips) && out.Int32(mWindowsCursor) && out.Float(mSoundVolume) &&
                       out.Float(mEffectVolume) && out.Float(mMusicVolume) && out.Int32(mWidth) &&
                       out.Int32(mHeight) && out.Int32(mWide) && out.Int32(mFullScreen);
    if (!fixed || !mEpisodState.Write(out))
        return false;

    if (!out.Int32(static_cast<int32_t>(mBackSaves.size())))
        return false;
    // Map order, so the levels are written sorted by key, whatever order they were visited in.
    for (const auto& [level, save] : mBackSaves)
        if (!out.Field(level, kLevelNameUnits) || !save.Write(out))
            return false;

    if (!out.Int32(static_cast<int32_t>(mItems.size())))
        return false;
    for (const SItem& item : mItems)
        if (!out.Field(item.mName, kItemNameUnits) || !out.Int32(item.mCount))
            return false;

    if (!WriteNames(out, mSeenRoliki, kListNameUnits) || !WriteNames(out, mBookTabs, kListNameUnits))
        return false;

    if (!out.Int32(static_cast<int32_t>(mCounters.size())))
        return false;
    for (const auto& [name, value] : mCounters)
        if (!out.Field(name, kListNameUnits) || !out.Int32(value))
            return false;
    return true;
}

bool SUserInfo::Write(std::string& out) const
{
    BinaryWriter writer(out);
    return Write(writer);
}

bool SUserInfo::Write(FILE* file) const
{
    // The whole form is built in memory first, so a record that fails to write leaves the file
    // untouched.
    std::string bytes;
    if (!file || !Write(bytes))
        return false;
    // For a profile without a name this compares 0 with 0 and succeeds. True means the stream took
    // the bytes; flushing and closing stay with the caller.
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
}

bool SUserInfo::Read(BinaryReader& in)
{
    // Runs before the version check, so even a refused file costs the old progress; the name and
    // display fields then still hold their earlier values.
    Reset();
    int32_t version = 0;
    // There is no conversion between versions: with kFileVersion at 5, a 4 or a 6 is refused
    // before another field is read.
    if (!in.Int32(version) || version != kFileVersion)
        return false;
    const bool fixed = in.Field(mName, kProfileNameUnits) && in.Field(mStepName, kStepNameUnits) &&
                       in.Field(mEpisodName, kEpisodNameUnits) && in.Int32(mTips) &&
                       in.Int32(mWindowsCursor) && in.Float(mSoundVolume) && in.Float(mEffectVolume) &&
                       in.Float(mMusicVolume) && in.Int32(mWidth) && in.Int32(mHeight) && in.Int32(mWide) &&
                       in.Int32(mFullScreen);
    if (!fixed || !mEpisodState.Read(in))
        return false;

    const bool saves = ReadCount(in,
                                 [&]
                                 {
                                     std::wstring level;
                                     SBackSaveInfo save;
                                     if (!in.Field(level, kLevelNameUnits) || !save.Read(in))
                                         return false;
                                     // If a level occurs twice, the first record stays and the
                                     // later one is dropped, though it still had to be read to
                                     // reach the next entry.
                                     mBackSaves.try_emplace(std::move(level), std::move(save));
                                     return true;
                                 });
    // Each stage starts with the result of the one before, since after a failure the reader no
    // longer stands at the start of the next list.
    const bool items =
        saves && ReadCount(in,
                           [&]
                           {
                               SItem item;
                               if (!in.Field(item.mName, kItemNameUnits) || !in.Int32(item.mCount))
                                   return false;
                               // Items go into a vector, so unlike levels and counters, repeated
                               // names are all kept, in file order.
                               mItems.push_back(std::move(item));
                               return true;
                           });
    const bool lists =
        items && ReadNames(in, mSeenRoliki, kListNameUnits) && ReadNames(in, mBookTabs, kListNameUnits);
    const bool counters = lists && ReadCount(in,
                                             [&]
                                             {
                                                 std::wstring name;
                                                 int32_t value = 0;
                                                 if (!in.Field(name, kListNameUnits) || !in.Int32(value))
                                                     return false;
                                                 mCounters.try_emplace(std::move(name), value);
                                                 return true;
                                             });
    if (!counters)
        return false;
    // Done after the last list, so a failed Read leaves the volumes as they came from the file.
    // The name for the warning has been read by now.
    ClampVolume(mName, L"sound", mSoundVolume);
    ClampVolume(mName, L"effect", mEffectVolume);
    ClampVolume(mName, L"music", mMusicVolume);
    return true;
}

bool SUserInfo::Read(std::string_view bytes)
{
    BinaryReader reader(bytes);
    return Read(reader);
}

bool SUserInfo::Read(FILE* file)
{
    if (!file)
        return false;
    std::string bytes;
    char chunk[4096];
    size_t got = 0;
    // Collects from the current position to the end in blocks of up to 4096 bytes; got is the real
    // size of the last, shorter block.
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.append(chunk, got);
    // fread returns 0 both at the end and on an error, so the two are told apart here. Leaving at
    // this point keeps the profile as it was, since Reset has not run.
    if (std::ferror(file))
        return false;
    return Read(std::string_view(bytes));
}

int SUserInfo::HasItem(const wchar_t* name) const
{
    // A null name has to leave early, because comparing a std::wstring with a null pointer is
    // undefined.
    if (!name)
        return 0;
    return std::any_of(mItems.begin(), mItems.end(), [&](const SItem& item) { return item.mName == name; })
               ? 1
               : 0;
}

int SUserInfo::UpdateItemCount(const wchar_t* name, int32_t count)
{
    if (!name)
        return 0;
    for (SItem& item : mItems)
        if (item.mName == name)
        {
            // Replaces the count and does not add to it: 2 updated with 3 gives 3, not 5.
            item.mCount = count;
            return 1;
        }
    return 0;
}

int SUserInfo::SetItemCount(const wchar_t* name, int32_t count)
{
    if (!name)
        return 1;
    // The 0 from UpdateItemCount means no entry has this name yet, so a new one goes to the end;
    // this keeps names unique here.
    if (!UpdateItemCount(name, count))
        mItems.push_back(SItem{name, count});
    return 1;
}

int SUserInfo::RemoveItem(const wchar_t* name)
{
    if (!name)
        return 0;
    // The size before the erase is what tells whether something matched, as remove_if only moves
    // the kept items forward, in their order.
    const size_t before = mItems.size();
    mItems.erase(
        std::remove_if(mItems.begin(), mItems.end(), [&](const SItem& item) { return item.mName == name; }),
        mItems.end());
    return mItems.size() != before ? 1 : 0;
}

namespace
{

// Ignores null and names already present; the search is linear and the list keeps the order of
// adding.
void AddOnce(std::vector<std::wstring>& list, const wchar_t* name)
{
    if (name && std::find(list.begin(), list.end(), name) == list.end())
        list.emplace_back(name);
}

// Takes out one entry per call. Names added through AddOnce are unique, but a list read from a
// file with a name twice still holds it once afterwards.
void RemoveFirst(std::vector<std::wstring>& list, const wchar_t* name)
{
    if (!name)
        return;
    const auto it = std::find(list.begin(), list.end(), name);
    if (it != list.end())
        list.erase(it);
}

} // namespace

void SUserInfo::AddSeenRolik(const wchar_t* name)
{
    AddOnce(mSeenRoliki, name);
}

void SUserInfo::RemoveSeenRolik(const wchar_t* name)
{
    RemoveFirst(mSeenRoliki, name);
}

void SUserInfo::AddBookTab(const wchar_t* name)
{
    AddOnce(mBookTabs, name);
}

void SUserInfo::RemoveBookTab(const wchar_t* name)
{
    RemoveFirst(mBookTabs, name);
}
