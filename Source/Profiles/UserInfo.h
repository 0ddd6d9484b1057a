// One player profile: options, story position, episode progress, scene saves, inventory, seen
// cut-scenes, diary tabs and named counters, with the profile file form.
#pragma once

#include "Profiles/BackSaveInfo.h"
#include "Profiles/EpisodState.h"

#include <cstdio>
#include <string_view>
#include <vector>

class SUserInfo
{
public:
    // One inventory entry.
    struct SItem
    {
        std::wstring mName;
        int32_t mCount = 0;
    };

    using BackSaveMap = std::map<std::wstring, SBackSaveInfo, plat::Utf16LessFn>;
    using CounterMap = std::map<std::wstring, int32_t, plat::Utf16LessFn>;

    static constexpr int32_t kFileVersion = 5;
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
    bool Write(std::string& out) const;
    bool Write(FILE* file) const;
    // Resets, then reads; false on a short file, a version other than 5 or a failed nested record (the
    // record then holds a partial state to be discarded). Bytes after the last counter are ignored.
    bool Read(BinaryReader& in);
    bool Read(std::string_view bytes);
    bool Read(FILE* file);

    // Inventory: exact names, first match (RemoveItem removes every match).
    int HasItem(const wchar_t* name) const;
    int UpdateItemCount(const wchar_t* name, int32_t count);
    int SetItemCount(const wchar_t* name, int32_t count);
    int RemoveItem(const wchar_t* name);

    // Seen cut-scenes and diary tabs: added once, the first equal entry removed.
    void AddSeenRolik(const wchar_t* name);
    void RemoveSeenRolik(const wchar_t* name);
    void AddBookTab(const wchar_t* name);
    void RemoveBookTab(const wchar_t* name);

    std::wstring mName; // empty: no profile chosen
    std::wstring mStepName;
    std::wstring mEpisodName;
    SEpisodState mEpisodState;
    BackSaveMap mBackSaves;
    std::vector<SItem> mItems;
    CounterMap mCounters;
    std::vector<std::wstring> mSeenRoliki;
    std::vector<std::wstring> mBookTabs;
    float mSoundVolume = 0.5f;
    float mEffectVolume = 0.5f;
    float mMusicVolume = 0.5f;
    int32_t mTips = 1;
    int32_t mWindowsCursor = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    int32_t mWide = 0;
    int32_t mFullScreen = 0;
};

// The current profile, and the progress of its episode.
extern SUserInfo gCurrentUser;
extern SEpisodState& gEpisodState;
