// Search folders of textures (kind 2) and models (kind 4), and data packs (a pack is a folder whose
// contents are looked up as if they were under the working folder).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dvkcore
{

class CFileSystem
{
  public:
    enum : int
    {
        kPathTextures = 2,
        kPathModels = 4,
    };

    int InsertPack(const wchar_t* file);
    int InsertPath(const wchar_t* folder, int kind);
    void Release();

    // The file a game path names: from the working folder, then the search folders of `kind`
    // (0: none), then the packs, in insertion order.
    std::optional<std::filesystem::path> Find(std::wstring_view path, int kind = 0) const;
    // Like Find, trying each alternative extension (".png", ...) in every place when the name is missing.
    std::optional<std::filesystem::path> Find(std::wstring_view path, int kind,
                                              const std::vector<std::wstring>& extensions) const;
    const std::vector<std::wstring>& GetPaths(int kind) const;
    const std::vector<std::wstring>& GetPacks() const { return mPacks; }

  private:
    std::vector<std::wstring> mTexturePaths;
    std::vector<std::wstring> mModelPaths;
    std::vector<std::wstring> mPacks;
};

} // namespace dvkcore
