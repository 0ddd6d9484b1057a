// The per-file cache of parsed model files, keyed by the file on disk.
#include "internal/ModelCache.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>

#include <plat/fs.h>
#include <plat/process.h>
#include <plat/wstr.h>

namespace dvkcore
{

namespace
{
constexpr const wchar_t* kSource = L".\\engine\\dvkcore\\ModelCache";
}

std::shared_ptr<const internal::SModelFile> CModelFileCache::Get(const std::wstring& gamePath,
                                                                 const CFileSystem* fileSystem)
{
    if (gamePath.empty())
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Model file without a name.");
        return nullptr;
    }
    const std::wstring lookup = LookupKey(gamePath, fileSystem);
    if (auto it = mByLookup.find(lookup); it != mByLookup.end())
        return it->second;
    std::optional<std::filesystem::path> found =
        fileSystem ? fileSystem->Find(gamePath, CFileSystem::kPathModels) : plat::fs::Resolve(gamePath);
    if (!found || std::filesystem::is_directory(*found))
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"No find model file %s.", gamePath.c_str());
        return nullptr;
    }
    // Absolute, so the same relative path under another working folder is another file.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(*found, error);
    const std::wstring disk = plat::Utf8ToWide((error ? *found : absolute).string());
    if (auto it = mFiles.find(disk); it != mFiles.end())
    {
        mByLookup.emplace(lookup, it->second);
        return it->second;
    }

    std::string text;
    if (!plat::fs::ReadFile(disk, text))
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Model file %s can not be read.", gamePath.c_str());
        return nullptr;
    }
    std::string parseError;
    const std::wstring folder = plat::Utf8ToWide(found->parent_path().string());
    std::shared_ptr<const internal::SModelFile> parsed = internal::ParseGltf(text, folder, parseError);
    if (!parsed)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Model file %s is malformed: %s", gamePath.c_str(),
               plat::Utf8ToWide(parseError).c_str());
        return nullptr;
    }
    auto file = std::const_pointer_cast<internal::SModelFile>(parsed);
    if (file->badNumbers > 0)
        WarnBadNumber({kSource, __LINE__, gamePath,
                       file->badWhere + (file->badNumbers > 1
                                             ? L" (and " + std::to_wstring(file->badNumbers - 1) + L" more)"
                                             : L"")},
                      file->badValue, file->badUsed);
    file->gamePath = gamePath;
    file->diskPath = disk;
    mFiles.emplace(disk, parsed);
    mByLookup.emplace(lookup, parsed);
    return parsed;
}

std::wstring CModelFileCache::LookupKey(const std::wstring& gamePath, const CFileSystem* fileSystem)
{
    std::wstring key = plat::GetCurrentDir();
    key += L'\n';
    key += gamePath;
    if (fileSystem)
    {
        for (const std::wstring& folder : fileSystem->GetPaths(CFileSystem::kPathModels))
            (key += L'\n') += folder;
        key += L'\n';
        for (const std::wstring& pack : fileSystem->GetPacks())
            (key += L'\n') += pack;
    }
    return key;
}

} // namespace dvkcore
