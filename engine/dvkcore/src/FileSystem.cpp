// Search folders and data packs: where the engine looks for a file the game names.
#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <plat/fs.h>
#include <plat/win32types.h>

#include <algorithm>

namespace dvkcore
{
namespace
{

// Looks at the first character only; either slash counts.
bool IsAbsolute(std::wstring_view path)
{
    return !path.empty() && (path[0] == L'/' || path[0] == L'\\');
}

// The first insertion fixes an entry's place in the search order; adding it again changes nothing
// and still counts as success.
bool AddOnce(std::vector<std::wstring>& list, const std::wstring& entry)
{
    if (std::find(list.begin(), list.end(), entry) == list.end())
        list.push_back(entry);
    return true;
}

} // namespace

int CFileSystem::InsertPack(const wchar_t* file)
{
    if (!file || !*file)
        return E_FAIL;
    if (!plat::fs::IsDirectory(file))
    {
        // Only folder packs are read; an archive or a missing name is reported and skipped.
        Report(ELogLevel::Warning, L".\\engine\\dvkcore\\FileSystem.cpp", __LINE__,
               plat::fs::Exists(file) ? L"Pack %s is not a folder; skipped." : L"No find pack %s.", file);
        return E_FAIL;
    }
    AddOnce(mPacks, file);
    return 0;
}

// The folder is checked once, at insertion. An unknown kind or an empty name fails without a
// report, a missing folder with one.
int CFileSystem::InsertPath(const wchar_t* folder, int kind)
{
    if (!folder || !*folder || (kind != kPathTextures && kind != kPathModels))
        return E_FAIL;
    if (!plat::fs::IsDirectory(folder))
    {
        Report(ELogLevel::Warning, L".\\engine\\dvkcore\\FileSystem.cpp", __LINE__, L"No find folder %s.",
               folder);
        return E_FAIL;
    }
    AddOnce(kind == kPathTextures ? mTexturePaths : mModelPaths, folder);
    return 0;
}

void CFileSystem::Release()
{
    mTexturePaths.clear();
    mModelPaths.clear();
    mPacks.clear();
}

std::optional<std::filesystem::path> CFileSystem::Find(std::wstring_view path, int kind) const
{
    return Find(path, kind, {});
}

// The first hit wins: the path as given, then the folders of the kind in the order they were
// inserted, then the packs. With texture folder "tex" and pack "data", "a.dds" is tried as
// "a.dds", "tex\a.dds" and "data\a.dds", so a loose file hides the one in a pack. An absolute path
// gets the first try only, as it cannot be joined to a folder.
std::optional<std::filesystem::path> CFileSystem::Find(std::wstring_view path, int kind,
                                                       const std::vector<std::wstring>& extensions) const
{
    if (path.empty())
        return std::nullopt;
    if (auto found = plat::fs::ResolveWithExtensions(path, extensions))
        return found;
    if (IsAbsolute(path))
        return std::nullopt;
    const std::wstring relative(path);
    auto findUnder = [&](const std::vector<std::wstring>& folders) -> std::optional<std::filesystem::path>
    {
        for (const std::wstring& folder : folders)
            if (auto found = plat::fs::ResolveWithExtensions(folder + L"\\" + relative, extensions))
                return found;
        return std::nullopt;
    };
    if (auto found = findUnder(GetPaths(kind)))
        return found;
    return findUnder(mPacks);
}

// An unknown kind gets a static empty list, so the returned reference stays valid and Find goes
// straight on to the packs.
const std::vector<std::wstring>& CFileSystem::GetPaths(int kind) const
{
    static const std::vector<std::wstring> kNone;
    if (kind == kPathTextures)
        return mTexturePaths;
    if (kind == kPathModels)
        return mModelPaths;
    return kNone;
}

} // namespace dvkcore
