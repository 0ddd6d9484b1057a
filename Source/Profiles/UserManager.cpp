// The users manager: loading, saving and deleting the profile files of the save root.
#include "Profiles/UserManager.h"

#include "AppGlobals.h"

#include <dvkcore/DebugLog.h>
#include <plat/fs.h>
#include <plat/process.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

CUserManager* gUserManager = nullptr;

namespace
{

constexpr size_t kStoredNameUnits = 30;
const wchar_t* const kSource = L".\\Source\\Profiles\\UserManager";

// gSaveRoot\<folder>, or empty when there is no save root.
std::wstring SaveFolder(const wchar_t* folder)
{
    if (gSaveRoot.empty())
        return {};
    return gSaveRoot + L"\\" + folder;
}

// A game path as the log shows it, with one kind of separator.
std::wstring Shown(const std::wstring& path)
{
    return plat::Utf8ToWide(plat::fs::ToNative(path).string());
}

// Creates the folder (one level) when it is missing; false when it can neither be found nor created.
bool PrepareFolder(const std::wstring& folder)
{
    if (folder.empty())
        return false;
    if (plat::fs::IsDirectory(folder) || plat::fs::MakeDir(folder))
        return true;
    const int error = errno;
    dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__, L"Cannot create the folder %s: %S.",
                    folder.c_str(),
                    plat::fs::Exists(folder) ? "it is a file, not a folder" : std::strerror(error));
    return false;
}

// The profile name as the file stores it (its first 30 UTF-16 units), the base of its file names.
std::wstring StoredName(const std::wstring& name)
{
    std::string field;
    plat::AppendUtf16Field(field, name, kStoredNameUnits);
    return plat::DecodeUtf16Field(field.data(), kStoredNameUnits);
}

// Unicode's control (Cc) and format (Cf) characters: invisible or reordering text, never part of a name.
bool IsControlOrFormat(char32_t c)
{
    struct SRange
    {
        char32_t first, last;
    };
    static constexpr SRange kRanges[] = {
        {0x0000, 0x001F},   {0x007F, 0x009F},   {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},
        {0x06DD, 0x06DD},   {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
        {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},
        {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
        {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F},
    };
    for (const SRange& range : kRanges)
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

// The file <name><extension> in `folder` as a native path: an existing file whose name matches without
// regard to ASCII case only (the exact spelling first), else the name as given. The engine's resolver also
// folds accented letters, so the match is made here on the folder listing. Empty when the name is not
// file-safe or the folder does not exist.
std::filesystem::path ProfileFile(const std::wstring& folder, const std::wstring& name,
                                  const wchar_t* extension)
{
    const std::wstring stored = StoredName(name);
    const auto native = folder.empty() ? std::nullopt : plat::fs::Resolve(folder);
    if (!native || !CUserManager::CanStoreName(stored))
        return {};
    std::wstring fileName = stored + extension;
    bool exact = false;
    std::wstring match;
    for (const std::wstring& file : plat::fs::FindFiles(folder, std::wstring(L"*") + extension))
    {
        if (file == fileName)
            exact = true;
        else if (match.empty() && plat::IEqualsAscii(file, fileName))
            match = file;
    }
    if (!exact && !match.empty())
        fileName = match;
    return *native / plat::WideToUtf8(fileName);
}

// Writes through the engine's atomic write on the exact file name, so that a new profile's file appears only
// by the rename of a complete temporary file, and the resolver cannot take another profile's file for it.
bool WriteProfileFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::string reason;
    const bool written = plat::fs::WriteFileAtomicAt(file, bytes, &reason);
    plat::fs::InvalidateCache();
    if (!written)
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__, L"Cannot save the profile file %s: %S.",
                        plat::Utf8ToWide(file.string()).c_str(), reason.c_str());
    return written;
}

void RemoveProfileFile(const std::filesystem::path& file)
{
    std::error_code error;
    if (!file.empty() && std::filesystem::remove(file, error))
        plat::fs::InvalidateCache();
}

// A file that cannot be read, or is not a whole profile of this version, is named in the log and left alone.
bool ReadProfileFile(const std::wstring& path, SUserInfo& user)
{
    std::string bytes;
    if (!plat::fs::ReadFile(path, bytes))
    {
        dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__,
                        L"Cannot read the profile file %s; skipped.", path.c_str());
        return false;
    }
    if (user.Read(std::string_view(bytes)))
        return true;
    dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__,
                    L"The profile file %s is truncated or not a profile; skipped and kept.", path.c_str());
    return false;
}

// Temporary files of saves that a killed game never renamed; one written since this start may belong to a
// save of another running game, and stays.
void RemoveStaleTemporaryFiles(const std::wstring& folder, const std::wstring& pattern)
{
    for (const std::wstring& name :
         plat::fs::DeleteFilesWrittenBefore(folder, pattern, plat::ProcessStartTime()))
        dvkcore::Report(dvkcore::ELogLevel::Info, kSource, __LINE__,
                        L"Removed %s\\%s, left by an interrupted save.", folder.c_str(), name.c_str());
}

} // namespace

CUserManager::CUserManager()
{
    mUsers.reserve(20);
}

CUserManager::~CUserManager()
{
    SaveAll();
}

int CUserManager::Load()
{
    LoadAll();
    return 1;
}

void CUserManager::LoadAll()
{
    mUsers.clear();
    mFolderUnread = false;
    const std::wstring folder = SaveFolder(L"Users");
    if (folder.empty())
        return;
    if (plat::fs::IsDirectory(folder))
        ReadProfiles(folder);
    else if (plat::fs::Exists(folder))
        TellProfilesAreLost(folder, "it is a file, not a folder");
    else
        PrepareFolder(folder); // nothing to load
    // The save root's leftovers of interrupted saves: the profiles' and game.ini's temporary files.
    RemoveStaleTemporaryFiles(folder, L"*.dat.tmp-??????");
    if (!gIniFileName.empty())
        RemoveStaleTemporaryFiles(gSaveRoot, gIniFileName + L".tmp-??????");
}

// Said in the log and on stderr: the player would otherwise see the first start's name entry without a word.
void CUserManager::TellProfilesAreLost(const std::wstring& folder, const std::string& reason)
{
    const std::wstring message = plat::WFormat(
        L"The profile folder %s cannot be read: %S. No profile is loaded, and none is saved there.",
        Shown(folder).c_str(), reason.c_str());
    dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__, L"%s", message.c_str());
    std::fprintf(stderr, "%s\n", plat::WideToUtf8(message).c_str());
}

void CUserManager::ReadProfiles(const std::wstring& folder)
{
    std::vector<std::wstring> files;
    std::vector<std::wstring> folders;
    std::string reason;
    if (!plat::fs::ListFiles(folder, L"*.dat", files, &folders, &reason))
    {
        // Its files are unknown: a new profile could overwrite one of them.
        mFolderUnread = true;
        TellProfilesAreLost(folder, reason);
        return;
    }
    for (const std::wstring& name : folders)
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__,
                        L"The profile file %s is a folder, not a file; skipped.",
                        Shown(folder + L"\\" + name).c_str());
    // A profile read from its own file (named after the profile) goes before the copies of it that the
    // search found earlier (files renamed or copied in the folder): the game then plays and saves the
    // state of the profile's own file, not that of an older copy.
    std::vector<bool> fromOwnFile;
    for (const std::wstring& file : files)
    {
        SUserInfo user;
        if (!ReadProfileFile(folder + L"\\" + file, user))
            continue;
        const bool own = plat::IEqualsAscii(file, StoredName(user.mName) + L".dat");
        size_t at = mUsers.size();
        for (size_t i = 0; own && i < mUsers.size(); ++i)
            if (plat::IEqualsAscii(mUsers[i].mName, user.mName))
            {
                if (!fromOwnFile[i])
                    at = i;
                break;
            }
        mUsers.insert(mUsers.begin() + static_cast<std::ptrdiff_t>(at), std::move(user));
        fromOwnFile.insert(fromOwnFile.begin() + static_cast<std::ptrdiff_t>(at), own);
    }
}

// Profiles that share one file (a copy of a profile file loaded under the same stored name) are written
// once, from the first of them: that one is what FindUser hands out and SaveUser keeps up to date, and a
// later copy written after it would put the old progress back over the new.
void CUserManager::SaveAll()
{
    std::vector<std::wstring> written;
    for (const SUserInfo& user : mUsers)
    {
        const std::wstring stored = StoredName(user.mName);
        if (std::any_of(written.begin(), written.end(),
                        [&](const std::wstring& name) { return plat::IEqualsAscii(name, stored); }))
            continue;
        written.push_back(stored);
        WriteUserFile(user);
    }
}

void CUserManager::WriteUserFile(const SUserInfo& user)
{
    const std::wstring folder = SaveFolder(L"Users");
    if (RefuseUnreadFolder(folder, L"saved", user) || !PrepareFolder(folder))
        return;
    const std::filesystem::path file = ProfileFile(folder, user.mName, L".dat");
    std::string bytes;
    if (file.empty() || !user.Write(bytes))
        return;
    WriteProfileFile(file, bytes); // a failed write leaves the previous file
}

void CUserManager::DeleteSaveFile(const SUserInfo& user)
{
    const std::wstring folder = SaveFolder(L"Save");
    if (folder.empty())
        return;
    if (!plat::fs::IsDirectory(folder))
    {
        plat::fs::MakeDir(folder);
        return;
    }
    RemoveProfileFile(ProfileFile(folder, user.mName, L".sav"));
}

bool CUserManager::RefuseUnreadFolder(const std::wstring& folder, const wchar_t* what,
                                      const SUserInfo& user) const
{
    if (!mFolderUnread)
        return false;
    dvkcore::Report(
        dvkcore::ELogLevel::Error, kSource, __LINE__,
        L"The profile file of %s is not %s: the profile folder %s could not be read at the start.",
        user.mName.c_str(), what, Shown(folder).c_str());
    return true;
}

bool CUserManager::CanStoreName(std::wstring_view name)
{
    return NameRefusal(name) == ENameRefusal::None;
}

CUserManager::ENameRefusal CUserManager::NameRefusal(std::wstring_view name)
{
    if (name.find_first_not_of(L' ') == std::wstring_view::npos)
        return ENameRefusal::Blank;
    if (plat::Utf16Length(name) > kStoredNameUnits)
        return ENameRefusal::TooLong;
    for (const wchar_t c : name)
        if (c == L'\\' || c == L'/' || c == L':' || IsControlOrFormat(static_cast<char32_t>(c)))
            return ENameRefusal::Character;
    return ENameRefusal::None;
}

// Two names are one profile when the file stores them alike: a longer name is its first 30 units.
int CUserManager::IndexOf(std::wstring_view name) const
{
    const std::wstring stored = StoredName(std::wstring(name));
    for (size_t i = 0; i < mUsers.size(); ++i)
        if (plat::IEqualsAscii(StoredName(mUsers[i].mName), stored))
            return static_cast<int>(i);
    return -1;
}

int CUserManager::HasUser(std::wstring_view name) const
{
    return IndexOf(name) >= 0 ? 1 : 0;
}

int CUserManager::FindUser(std::wstring_view name, SUserInfo& out) const
{
    const int index = IndexOf(name);
    if (index >= 0)
        out = mUsers[index];
    return index;
}

int CUserManager::GetUser(int index, SUserInfo& out) const
{
    if (index < 0 || index >= static_cast<int>(mUsers.size()))
        return 0;
    out = mUsers[index];
    return 1;
}

void CUserManager::GetUserNames(std::vector<std::wstring>& names) const
{
    names.clear();
    for (const SUserInfo& user : mUsers)
        names.push_back(user.mName);
}

int CUserManager::AddUser(const SUserInfo& user)
{
    mUsers.push_back(user);
    DeleteSaveFile(user);
    return 1;
}

void CUserManager::SaveUser(const SUserInfo& user)
{
    if (user.mName.empty())
        return;
    const SUserInfo copy = user; // `user` may be an element of the list
    const int index = IndexOf(copy.mName);
    if (index < 0)
        AddUser(copy);
    else
        mUsers[index] = copy;
    WriteUserFile(copy);
}

void CUserManager::DeleteUser(std::wstring_view name)
{
    const int index = IndexOf(name);
    if (index < 0)
        return;
    const SUserInfo user = mUsers[index];
    DeleteSaveFile(user);
    const std::wstring folder = SaveFolder(L"Users");
    if (!RefuseUnreadFolder(folder, L"deleted", user) && PrepareFolder(folder))
        RemoveProfileFile(ProfileFile(folder, user.mName, L".dat"));
    mUsers.erase(mUsers.begin() + index);
}
