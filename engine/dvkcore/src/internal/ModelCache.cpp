// The per-file cache of parsed model files, keyed by the file on disk.
#include "internal/ModelCache.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>

#include <plat/fs.h>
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
    std::optional<std::filesystem::path> found =
        fileSystem ? fileSystem->Find(gamePath, CFileSystem::kPathModels) : plat::fs::Resolve(gamePath);
    if (!found || std::filesystem::is_directory(*found))
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"No find model file %s.", gamePath.c_str());
        return nullptr;
    }
    const std::wstring disk = plat::Utf8ToWide(found->string());
    if (auto it = mFiles.find(disk); it != mFiles.end())
        return it->second;

    std::string text;
    if (!plat::fs::ReadFile(disk, text))
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Model file %s can not be read.", gamePath.c_str());
        return nullptr;
    }
    std::string error;
    const std::wstring folder = plat::Utf8ToWide(found->parent_path().string());
    std::shared_ptr<const internal::SModelFile> parsed = internal::ParseGltf(text, folder, error);
    if (!parsed)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Model file %s is malformed: %s", gamePath.c_str(),
               plat::Utf8ToWide(error).c_str());
        return nullptr;
    }
    auto file = std::const_pointer_cast<internal::SModelFile>(parsed);
    file->gamePath = gamePath;
    file->diskPath = disk;
    mFiles.emplace(disk, parsed);
    return parsed;
}

} // namespace dvkcore
