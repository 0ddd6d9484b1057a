// The users manager: loading, saving and deleting the profile files of the save root.
#include "Profiles/UserManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

#include "AppGlobals.h"
#include "plat/fs.h"
#include "plat/wstr.h"

CUserManager* gUserManager = nullptr;

namespace
{

constexpr size_t kStoredNameUnits = 30;

// gSaveRoot\<folder>, or empty when there is no save root.
std::wstring SaveFolder(const wchar_t* folder)
{
    if (gSaveRoot.empty())
        return {};
    return gSaveRoot + L"\\" + folder;
}

// Creates the folder (one level) when it is missing; false when it can neither be found nor created.
bool PrepareFolder(const std::wstring& folder)
{
    return !folder.empty() && (plat::fs::IsDirectory(folder) || plat::fs::MakeDir(folder));
}

// The profile name as the file stores it (its first 30 UTF-16 units), the base of its file names.
std::wstring StoredName(const std::wstring& name)
{
    std::string field;
    plat::AppendUtf16Field(field, name, kStoredNameUnits);
    return plat::DecodeUtf16Field(field.data(), kStoredNameUnits);
}

// A profile name becomes a file name only when it cannot name another folder.
bool IsFileSafe(std::wstring_view name)
{
    return !name.empty() && name.find_first_of(L"\\/:") == std::wstring_view::npos;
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
    if (!native || !IsFileSafe(stored))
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

// Writes through the engine's atomic write. A new file is first created under its exact name, so that
// the engine's resolver cannot take another profile's file for it.
bool WriteProfileFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::error_code error;
    const bool created = !std::filesystem::exists(file, error);
    if (created && !std::ofstream(file, std::ios::binary))
        return false;
    const bool written = plat::fs::WriteFileAtomic(plat::Utf8ToWide(file.string()), bytes);
    if (!written && created)
        std::filesystem::remove(file, error);
    plat::fs::InvalidateCache();
    return written;
}

void RemoveProfileFile(const std::filesystem::path& file)
{
    std::error_code error;
    if (!file.empty() && std::filesystem::remove(file, error))
        plat::fs::InvalidateCache();
}

bool ReadProfileFile(const std::wstring& path, SUserInfo& user)
{
    std::string bytes;
    if (!plat::fs::ReadFile(path, bytes))
        return false;
    return user.Read(std::string_view(bytes));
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
    const std::wstring folder = SaveFolder(L"Users");
    if (folder.empty())
        return;
    if (!plat::fs::IsDirectory(folder))
    {
        plat::fs::MakeDir(folder);
        return;
    }
    // A profile read from its own file (named after the profile) goes before the copies of it that the
    // search found earlier (files renamed or copied in the folder): the game then plays and saves the
    // state of the profile's own file, not that of an older copy.
    std::vector<bool> fromOwnFile;
    for (const std::wstring& file : plat::fs::FindFiles(folder, L"*.dat"))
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
    if (!PrepareFolder(folder))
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

int CUserManager::IndexOf(std::wstring_view name) const
{
    for (size_t i = 0; i < mUsers.size(); ++i)
        if (plat::IEqualsAscii(mUsers[i].mName, name))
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
    if (PrepareFolder(folder))
        RemoveProfileFile(ProfileFile(folder, user.mName, L".dat"));
    mUsers.erase(mUsers.begin() + index);
}
