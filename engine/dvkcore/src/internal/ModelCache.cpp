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
// Turns a game path into a shared parsed model, looking first in an index for the current folder
// and search paths, then in a map by disk path, and only then reading and parsing the file.
// Successful results enter both, so different game paths to one file share one record. Calls share
// the maps, the last context and a folder buffer without a lock, so they must not overlap.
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
    // The context must be settled before the lookup, since the same game path can name different
    // files under other folders or packs.
    SContext& context = CurrentContext(fileSystem);
    // A hit returns without looking at the disk, so a file changed since then is not reread until
    // Clear.
    if (auto it = context.byGamePath.find(gamePath); it != context.byGamePath.end())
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
    // If no absolute path can be formed, the path as found serves as the key.
    const std::wstring disk = plat::Utf8ToWide((error ? *found : absolute).string());
    // Another game path or context may already have loaded this file; the record keeps the game
    // path that loaded it first.
    if (auto it = mFiles.find(disk); it != mFiles.end())
    {
        context.byGamePath.emplace(gamePath, it->second);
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
    // The record is completed before it enters the maps; from then on it is shared and must stay
    // unchanged.
    auto file = std::const_pointer_cast<internal::SModelFile>(parsed);
    // One warning covers the whole file: with badNumbers at 3, the first is described and " (and 2
    // more)" follows.
    if (file->badNumbers > 0)
        WarnBadNumber({kSource, __LINE__, gamePath,
                       file->badWhere + (file->badNumbers > 1
                                             ? L" (and " + std::to_wstring(file->badNumbers - 1) + L" more)"
                                             : L"")},
                      file->badValue, file->badUsed);
    file->gamePath = gamePath;
    file->diskPath = disk;
    mFiles.emplace(disk, parsed);
    context.byGamePath.emplace(gamePath, parsed);
    return parsed;
}

CModelFileCache::SContext& CModelFileCache::CurrentContext(const CFileSystem* fileSystem)
{
    // Into a kept buffer: this runs twice an object of every scene load.
    plat::GetCurrentDirUtf8(mFolder);
    const std::string& folder = mFolder;
    const auto matches = [&](const SContext& context)
    {
        // The cheap comparisons come first; the search paths and packs are compared only when
        // there is a file system.
        if (context.workingFolder != folder || context.hasFileSystem != (fileSystem != nullptr))
            return false;
        return !fileSystem || (context.paths == fileSystem->GetPaths(CFileSystem::kPathModels) &&
                               context.packs == fileSystem->GetPacks());
    };
    if (mLastContext && matches(*mLastContext))
        return *mLastContext;
    for (const std::unique_ptr<SContext>& context : mContexts)
        if (matches(*context))
            return *(mLastContext = context.get());
    // The lists are copied as they stand now, so a later change to them selects another context,
    // and changing them back finds this one with its index intact.
    auto context = std::make_unique<SContext>();
    context->workingFolder = folder;
    context->hasFileSystem = fileSystem != nullptr;
    if (fileSystem)
    {
        context->paths = fileSystem->GetPaths(CFileSystem::kPathModels);
        context->packs = fileSystem->GetPacks();
    }
    // Taken before the move empties the unique_ptr. The context lives on the heap, so this pointer
    // stays valid when the vector grows.
    mLastContext = context.get();
    mContexts.push_back(std::move(context));
    return *mLastContext;
}

} // namespace dvkcore
