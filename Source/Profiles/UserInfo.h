// One player profile: options, story position, episode progress, scene saves, inventory, seen
// cut-scenes, diary tabs and named counters, with the profile file form.
#pragma once

#include "Profiles/BackSaveInfo.h"
#include "Profiles/EpisodState.h"

#include <cstdio>
#include <string_view>
#include <vector>

// Holds everything kept for one player and gives the rest of the game access to it. Data moves
// between the members and the profile file through Write and Read, while the inventory, name-list
// and scene methods change the members in memory; a change reaches the file only with the next
// Write. Scene state is nested: a level name leads to its entry in mBackSaves, which holds the
// level's own objects and a map of regions. The scene methods come in pairs, one for the level and
// one that takes a region as well.
class SUserInfo
{
  public:
    // One inventory entry.
    struct SItem
    {
        // Compared exactly, case included, and stored in a field of kItemNameUnits.
        std::wstring mName;
        // Not looked at by HasItem: an entry with count 0 is still held until RemoveItem takes it
        // out.
        int32_t mCount = 0;
    };

    using BackSaveMap = std::map<std::wstring, SBackSaveInfo, plat::Utf16LessFn>;
    using CounterMap = std::map<std::wstring, int32_t, plat::Utf16LessFn>;

    // Written first and compared by Read for equality. A change to the order, the widths or the
    // nested records needs a new number, or older files would be read at shifted positions.
    static constexpr int32_t kFileVersion = 5;
    // The widths below are part of the file form: Write and Read share them, and changing one
    // moves all that follows it in the file.
    static constexpr size_t kProfileNameUnits = 30;
    static constexpr size_t kStepNameUnits = 50;
    static constexpr size_t kEpisodNameUnits = 50;
    static constexpr size_t kLevelNameUnits = 30;
    static constexpr size_t kItemNameUnits = 40;
    static constexpr size_t kListNameUnits = 30; // cut-scenes, diary tabs and counters

    SUserInfo() = default;
    SUserInfo(const SUserInfo&) = default;
    SUserInfo& operator=(const SUserInfo&) = default;
    ~SUserInfo() = default;

    // Back to the values of a new game; the name and the four display fields stay.
    void Reset();

    // The profile file form. A profile without a name writes nothing and succeeds.
    bool Write(BinaryWriter& out) const;
    // The other Write overloads meet here or in the BinaryWriter form; false means that a field or
    // nested record failed, and out may then hold part of the form.
    bool Write(std::string& out) const;
    // False for a null file or a short write. The form is binary, so the file needs binary mode;
    // text mode on Windows would alter bytes that look like line feeds.
    bool Write(FILE* file) const;
    // Resets, then reads; false on a short file, a version other than 5 or a failed nested record (the
    // record then holds a partial state to be discarded). Bytes after the last counter are ignored.
    bool Read(BinaryReader& in);
    // Runs the BinaryReader form over the given bytes, with the same reset and the same partial
    // state on failure.
    bool Read(std::string_view bytes);
    // Reads from the current position to the end of the file, leaving it open. A null file or a
    // read error returns false before the profile is reset.
    bool Read(FILE* file);

    // Inventory: exact names, first match (RemoveItem removes every match).
    int HasItem(const wchar_t* name) const;
    // Changes an existing entry and returns 1, or returns 0 without adding one.
    int UpdateItemCount(const wchar_t* name, int32_t count);
    // Adds the entry when it is missing. The result is 1 on each path, for a null name too, so it
    // does not tell an added item from a changed one.
    int SetItemCount(const wchar_t* name, int32_t count);
    // Returns 1 if at least one entry was removed, otherwise 0.
    int RemoveItem(const wchar_t* name);

    // Seen cut-scenes and diary tabs: added once, the first equal entry removed.
    void AddSeenRolik(const wchar_t* name);
    // A null or unknown name changes nothing.
    void RemoveSeenRolik(const wchar_t* name);
    void AddBookTab(const wchar_t* name);
    void RemoveBookTab(const wchar_t* name);

    // Per-scene saved state (in UserInfoScenes.cpp): reads, exists and clears need the level's entry
    // (false or nothing without it); stores, removes and the two Get...SaveInfo create it when missing.
    bool HasBackSave(const wchar_t* level);
    // Needs both the level's entry and the region inside it, and creates neither.
    bool HasRegionSave(const wchar_t* level, const wchar_t* region);
    // The reference points into mBackSaves. Adding other levels leaves it valid; erasing this
    // level, Reset, Read or assigning the profile ends it.
    SBaseSaveInfo& GetBackSaveInfo(const wchar_t* level);
    // May create two entries, the level and then the region in it, so HasBackSave and
    // HasRegionSave are true for them afterwards.
    SBaseSaveInfo& GetRegionSaveInfo(const wchar_t* level, const wchar_t* region);
    // Takes the level's regions along, as they live inside its entry.
    void EraseBackSave(const wchar_t* level);
    // Leaves the level's entry in place, even if this was its last region.
    void EraseRegionSave(const wchar_t* level, const wchar_t* region);
    bool HasObjectSave(const wchar_t* level, const wchar_t* model, const wchar_t* object);
    bool HasRegionObjectSave(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                             const wchar_t* object);
    // Without an entry for the level it returns false and leaves state as the caller passed it.
    bool GetObjectState(const wchar_t* level, SObjectState& state);
    bool GetRegionObjectState(const wchar_t* level, const wchar_t* region, SObjectState& state);
    // Makes the level's entry first if needed; the bool is the answer of the nested record's own
    // store.
    bool SetObjectState(const wchar_t* level, const SObjectState& state);
    bool SetRegionObjectState(const wchar_t* level, const wchar_t* region, const SObjectState& state);
    // Goes through the creating path: on an unknown level it leaves an empty entry, which
    // HasBackSave then finds and Write saves.
    bool RemoveObjectSave(const wchar_t* level, const wchar_t* model, const wchar_t* object);
    bool RemoveRegionObjectSave(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                const wchar_t* object);
    // The getters with an out pointer share one rule: if the level has no entry, they return false
    // and do not touch *out, so set a default before the call.
    bool GetObjectVisible(const wchar_t* level, const wchar_t* model, const wchar_t* object, int32_t* out);
    bool GetRegionObjectVisible(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                const wchar_t* object, int32_t* out);
    // The clears drop one property through the nested record and do nothing for an unknown level.
    // They return nothing, so a caller who must know asks a getter first.
    void ClearObjectVisible(const wchar_t* level, const wchar_t* model, const wchar_t* object);
    void ClearRegionObjectVisible(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                  const wchar_t* object);
    // The setters create a missing level, so after a store on a new level HasBackSave turns true.
    bool SetObjectVisible(const wchar_t* level, const wchar_t* model, const wchar_t* object, int32_t value);
    bool SetRegionObjectVisible(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                const wchar_t* object, int32_t value);
    bool GetObjectKind(const wchar_t* level, const wchar_t* model, const wchar_t* object, int32_t* out);
    bool GetRegionObjectKind(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                             const wchar_t* object, int32_t* out);
    void ClearObjectKind(const wchar_t* level, const wchar_t* model, const wchar_t* object);
    void ClearRegionObjectKind(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                               const wchar_t* object);
    bool SetObjectKind(const wchar_t* level, const wchar_t* model, const wchar_t* object, int32_t value);
    bool SetRegionObjectKind(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                             const wchar_t* object, int32_t value);
    bool GetObjectPosition(const wchar_t* level, const wchar_t* model, const wchar_t* object,
                           dvkmath::Vec3f* out);
    bool GetRegionObjectPosition(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                 const wchar_t* object, dvkmath::Vec3f* out);
    void ClearObjectPosition(const wchar_t* level, const wchar_t* model, const wchar_t* object);
    void ClearRegionObjectPosition(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                   const wchar_t* object);
    // The vector is passed by reference, unlike the int and float values of the other setters.
    bool SetObjectPosition(const wchar_t* level, const wchar_t* model, const wchar_t* object,
                           const dvkmath::Vec3f& value);
    bool SetRegionObjectPosition(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                 const wchar_t* object, const dvkmath::Vec3f& value);
    bool GetObjectPickable(const wchar_t* level, const wchar_t* model, const wchar_t* object, int32_t* out);
    bool GetRegionObjectPickable(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                 const wchar_t* object, int32_t* out);
    void ClearObjectPickable(const wchar_t* level, const wchar_t* model, const wchar_t* object);
    void ClearRegionObjectPickable(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                   const wchar_t* object);
    bool SetObjectPickable(const wchar_t* level, const wchar_t* model, const wchar_t* object, int32_t value);
    bool SetRegionObjectPickable(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                 const wchar_t* object, int32_t value);
    bool GetObjectUpdate(const wchar_t* level, const wchar_t* model, const wchar_t* object, int32_t* out);
    bool GetRegionObjectUpdate(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                               const wchar_t* object, int32_t* out);
    void ClearObjectUpdate(const wchar_t* level, const wchar_t* model, const wchar_t* object);
    void ClearRegionObjectUpdate(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                 const wchar_t* object);
    bool SetObjectUpdate(const wchar_t* level, const wchar_t* model, const wchar_t* object, int32_t value);
    bool SetRegionObjectUpdate(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                               const wchar_t* object, int32_t value);
    bool GetObjectRender2D(const wchar_t* level, const wchar_t* model, const wchar_t* object, int32_t* out);
    bool GetRegionObjectRender2D(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                 const wchar_t* object, int32_t* out);
    void ClearObjectRender2D(const wchar_t* level, const wchar_t* model, const wchar_t* object);
    void ClearRegionObjectRender2D(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                   const wchar_t* object);
    bool SetObjectRender2D(const wchar_t* level, const wchar_t* model, const wchar_t* object, int32_t value);
    bool SetRegionObjectRender2D(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                 const wchar_t* object, int32_t value);
    bool GetObjectTopRender(const wchar_t* level, const wchar_t* model, const wchar_t* object, int32_t* out);
    bool GetRegionObjectTopRender(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                  const wchar_t* object, int32_t* out);
    void ClearObjectTopRender(const wchar_t* level, const wchar_t* model, const wchar_t* object);
    void ClearRegionObjectTopRender(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                    const wchar_t* object);
    bool SetObjectTopRender(const wchar_t* level, const wchar_t* model, const wchar_t* object, int32_t value);
    bool SetRegionObjectTopRender(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                  const wchar_t* object, int32_t value);
    bool GetObjectInt(const wchar_t* level, const wchar_t* model, const wchar_t* object, int32_t* out);
    bool GetRegionObjectInt(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                            const wchar_t* object, int32_t* out);
    void ClearObjectInt(const wchar_t* level, const wchar_t* model, const wchar_t* object);
    void ClearRegionObjectInt(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                              const wchar_t* object);
    bool SetObjectInt(const wchar_t* level, const wchar_t* model, const wchar_t* object, int32_t value);
    bool SetRegionObjectInt(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                            const wchar_t* object, int32_t value);
    bool GetObjectFloat(const wchar_t* level, const wchar_t* model, const wchar_t* object, float* out);
    bool GetRegionObjectFloat(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                              const wchar_t* object, float* out);
    void ClearObjectFloat(const wchar_t* level, const wchar_t* model, const wchar_t* object);
    void ClearRegionObjectFloat(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                                const wchar_t* object);
    bool SetObjectFloat(const wchar_t* level, const wchar_t* model, const wchar_t* object, float value);
    bool SetRegionObjectFloat(const wchar_t* level, const wchar_t* region, const wchar_t* model,
                              const wchar_t* object, float value);

    // Also decides whether Write produces a file form at all. Reset leaves it, so a new game keeps
    // its player.
    std::wstring mName; // empty: no profile chosen
    std::wstring mStepName;
    std::wstring mEpisodName;
    SEpisodState mEpisodState;
    // Keyed by level name; a null level passed to the scene methods means the empty key.
    BackSaveMap mBackSaves;
    // A vector, so the order of adding is kept and saved; lookups go from the front.
    std::vector<SItem> mItems;
    // Last part of the file form. Read keeps the first value of a name that occurs twice.
    CounterMap mCounters;
    std::vector<std::wstring> mSeenRoliki;
    std::vector<std::wstring> mBookTabs;
    // Read brings the three volumes into 0 to 1; code that sets them directly gets no such check.
    float mSoundVolume = 0.5f;
    float mEffectVolume = 0.5f;
    float mMusicVolume = 0.5f;
    // Saved ahead of the cursor and the volumes, so the order here is not that of the file.
    int32_t mTips = 1;
    int32_t mWindowsCursor = 0;
    // This and the next three fields survive Reset, yet a Read that gets past the fixed part
    // replaces them with the file's values.
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mWide = 0;
    int32_t mFullScreen = 0;
};

// The current profile, and the progress of its episode.
extern SUserInfo gCurrentUser;
// An alias of gCurrentUser.mEpisodState, not a second copy: loading or resetting the current
// profile changes it too.
extern SEpisodState& gEpisodState;
