// The users manager: every player profile known to the game and its file Users\<name>.dat in the save root.
#pragma once

#include "Profiles/UserInfo.h"

#include <string>
#include <string_view>
#include <vector>

class CUserManager
{
  public:
    CUserManager();
    // Writes every profile once more.
    ~CUserManager();
    CUserManager(const CUserManager&) = delete;
    CUserManager& operator=(const CUserManager&) = delete;

    int Load();
    // Replaces the list with the profiles read from the Users folder; unreadable files are skipped, logged
    // and kept. A Users folder that is a file or cannot be listed is logged and said on stderr; profiles are
    // then neither written nor deleted in a folder that could not be listed. Then removes the temporary files
    // of saves (profiles, game.ini) interrupted before this start.
    void LoadAll();
    void SaveAll();
    void WriteUserFile(const SUserInfo& user);
    // Deletes Save\<name>.sav.
    void DeleteSaveFile(const SUserInfo& user);

    // A name whose profile can be written: not blank, at most 30 UTF-16 units (the file's name field), and
    // without control or format characters (Unicode Cc, Cf) or any of "\", "/", ":". The name entry
    // accepts only such names; the file operations skip every other one.
    static bool CanStoreName(std::wstring_view name);
    // Why CanStoreName refuses a name (None when it does not).
    enum class ENameRefusal
    {
        None,
        Blank,    // empty or spaces only
        TooLong,  // more UTF-16 units than the file's name field
        Character // a control or format character, "\", "/" or ":"
    };
    static ENameRefusal NameRefusal(std::wstring_view name);

    // Names compare as the file stores them (their first 30 units), without regard to the case of ASCII
    // letters only.
    int HasUser(std::wstring_view name) const;
    // Index of the first match with a copy in `out`; -1 (out unchanged) when there is none.
    int FindUser(std::wstring_view name, SUserInfo& out) const;
    // 1 with a copy in `out`; 0 for an index outside the list.
    int GetUser(int index, SUserInfo& out) const;
    void GetUserNames(std::vector<std::wstring>& names) const;
    // Appends a copy and deletes a left-over Save\<name>.sav; writes no profile file.
    int AddUser(const SUserInfo& user);
    // Adds or replaces (by name, adopting the given letter case), then writes the file.
    void SaveUser(const SUserInfo& user);
    // Removes the first profile of that name and its files.
    void DeleteUser(std::wstring_view name);

    std::vector<SUserInfo> mUsers;

  private:
    int IndexOf(std::wstring_view name) const;
    // Appends the profiles of the files in `folder`.
    void ReadProfiles(const std::wstring& folder);
    void TellProfilesAreLost(const std::wstring& folder, const std::string& reason);
    // True (logged) when the Users folder could not be listed at load: its files are unknown.
    bool RefuseUnreadFolder(const std::wstring& folder, const wchar_t* what, const SUserInfo& user) const;

    bool mFolderUnread = false;
};

extern CUserManager* gUserManager;
