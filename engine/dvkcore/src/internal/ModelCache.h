// The parsed model files (.DVKM models, .DVKT pick meshes, .DVKP point sets, all glTF 2.0): each file
// is read once into CPU records and kept for the run; loads copy one entry into fresh buffers.
#pragma once

#include <dvkcore/Mesh.h>
#include <dvkmath/dvkmath.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dvkcore
{

class CFileSystem;

namespace internal
{

struct SModelPrimitive
{
    int primitiveType = D3DPT_TRIANGLELIST;
    std::vector<SMeshVertex> vertices;
    std::vector<float> normals;
    std::vector<uint32_t> indices;
    D3DMATERIAL9 material;
    std::wstring renderSeting;
    // Texture file names as the file gives them (relative to the model file's folder or the texture
    // search folders).
    std::wstring textures[2];
    dvkmath::AABBox3f box;
};

struct SModelEntry
{
    std::wstring name;
    dvkmath::Mat4f transform = dvkmath::Mat4f::Identity();
    dvkmath::AABBox3f box;
    std::vector<SModelPrimitive> primitives;
};

struct SModelFile
{
    std::wstring gamePath;
    // The file on disk and its folder (for textures named relative to it).
    std::wstring diskPath;
    std::wstring folder;
    std::vector<SModelEntry> entries;
    // Numbers of the file that were non-finite or past +-1e6 and were clamped: how many, and the first of
    // them (where it stood, as read and as used), for one warning.
    int badNumbers = 0;
    std::wstring badWhere;
    double badValue = 0.0, badUsed = 0.0;

    // Index of the entry named `name`: exact match first, then ignoring ASCII case; -1 when absent.
    int Find(const std::wstring& name) const;
    // Indexes the names of `entries` for Find (the first entry of a name wins); call once they are all in.
    void IndexNames();

  private:
    std::unordered_map<std::wstring, int> mByName;
    std::unordered_map<std::wstring, int> mByFoldedName;
};

// Parses glTF text; on failure returns null and sets `error`.
std::shared_ptr<const SModelFile> ParseGltf(const std::string& text, const std::wstring& folder,
                                            std::string& error);

} // namespace internal

class CModelFileCache
{
  public:
    // The parsed file a game path names (resolved through the model search folders), parsed on first
    // use; null with a log message when missing or malformed. Failures are not kept, so a file that
    // appears later is read then.
    std::shared_ptr<const internal::SModelFile> Get(const std::wstring& gamePath,
                                                    const CFileSystem* fileSystem);
    void Clear()
    {
        mFiles.clear();
        mContexts.clear();
        mLastContext = nullptr;
    }
    int GetCountFiles() const { return static_cast<int>(mFiles.size()); }

    // The world matrix of the next text draws (SetTransform2DWorld2D); kept beside the model files as
    // the renderer's model-side state.
    dvkmath::Mat4f textWorld2D = dvkmath::Mat4f::Identity();

  private:
    // What resolving a game path depends on besides the path (working folder, search folders, packs),
    // with the files found under it by game path, so a hit needs no disk access and no key built.
    struct SContext
    {
        std::string workingFolder;
        bool hasFileSystem = false;
        std::vector<std::wstring> paths;
        std::vector<std::wstring> packs;
        std::unordered_map<std::wstring, std::shared_ptr<const internal::SModelFile>> byGamePath;
    };
    // The context in force now; the last one is checked first, as calls come in runs from one scene.
    SContext& CurrentContext(const CFileSystem* fileSystem);

    std::map<std::wstring, std::shared_ptr<const internal::SModelFile>> mFiles; // by disk path
    std::vector<std::unique_ptr<SContext>> mContexts;
    SContext* mLastContext = nullptr;
    std::string mFolder; // the working folder read by the last call
};

} // namespace dvkcore

namespace dvkcore
{
class CRenderSystem;
namespace internal
{
// The cache of the render system (made on first use).
CModelFileCache& ModelCacheOf(CRenderSystem& render);
} // namespace internal
} // namespace dvkcore
