// Texture look-up and sharing: one record per resolved file, the header read at load.
#include "internal/DecodeAhead.h"
#include "internal/TextureRecord.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/TextureManager.h>
#include <plat/fs.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace dvkcore
{

namespace
{
// The largest side of a picture that is loaded: five times the demo's largest, and half what the common
// drivers make (16384).
constexpr int kMaxTextureSide = 8192;
} // namespace

struct CTextureManager::SEntries
{
    std::map<std::string, std::weak_ptr<internal::STextureRecord>> byPath;
    // DVK_TEXTURE_LOG=1: every picture file read, one path a line, flushed at once (the start-up benchmark
    // decodes the same files in its bare reference).
    struct SClose
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, SClose> list;
    internal::CDecodeAhead ahead{internal::CDecodeAhead::ThreadsForThisMachine()};
};

CTextureManager::CTextureManager() : mEntries(std::make_unique<SEntries>()) {}
CTextureManager::~CTextureManager() = default;

void CTextureManager::SetSaveDirectory(const wchar_t* folder)
{
    mSaveDirectory = folder ? folder : L"";
    const std::wstring shown = plat::Utf8ToWide(plat::fs::ToNative(mSaveDirectory).string());
    Report(ELogLevel::Info, L".\\engine\\dvkcore\\Texture", __LINE__, L"Texture manager save folder %s.",
           shown.c_str());
    const char* request = std::getenv("DVK_TEXTURE_LOG");
    if (request && std::strcmp(request, "1") == 0 && !mSaveDirectory.empty())
        mEntries->list.reset(plat::fs::fopen((mSaveDirectory + L"\\textures.txt").c_str(), L"w"));
}

int CTextureManager::LoadTexture(const wchar_t* name, CTexture& texture, bool create, bool)
{
    texture.Release();
    const std::wstring wanted = name ? name : L"";
    const std::wstring resolved = mResolver ? mResolver(wanted) : std::wstring();
    if (resolved.empty())
    {
        // A warning: the game probes picture series (logos, flip-books) until a name is missing.
        Report(ELogLevel::Warning, L".\\engine\\dvkcore\\Texture", __LINE__, L"No find texture %s.",
               wanted.c_str());
        return E_FAIL;
    }
    const std::string path = plat::WideToUtf8(resolved);
    if (auto it = mEntries->byPath.find(path); it != mEntries->byPath.end())
        if (auto shared = it->second.lock())
        {
            texture = CTexture(shared);
            // As for a first load: without a current context the decoding waits for the first use.
            return create && CurrentContextReady() ? texture.Load() : 0;
        }

    int w = 0, h = 0, channels = 0;
    if (!stbi_info(path.c_str(), &w, &h, &channels))
    {
        Report(ELogLevel::Error, L".\\engine\\dvkcore\\Texture", __LINE__,
               L"Texture %s is not a readable picture.", wanted.c_str());
        return E_FAIL;
    }
    if (w > kMaxTextureSide || h > kMaxTextureSide)
    {
        // Its header alone would have it decoded into memory no texture can hold.
        Report(ELogLevel::Error, L".\\engine\\dvkcore\\Texture", __LINE__,
               L"Texture %s is larger than a texture can be: %d x %d pixels, at most %d a side.",
               wanted.c_str(), w, h, kMaxTextureSide);
        return E_FAIL;
    }
    auto record = std::make_shared<internal::STextureRecord>();
    record->name = wanted;
    record->path = path;
    record->width = w;
    record->height = h;
    mEntries->byPath[path] = record;
    if (mEntries->list)
    {
        std::fprintf(mEntries->list.get(), "%s\n", path.c_str());
        std::fflush(mEntries->list.get());
    }
    if (create && CurrentContextReady())
    {
        texture = CTexture(std::move(record));
        return texture.Load();
    }
    // Used later: decoded meanwhile on a worker (the game reads its pictures behind the loading screen).
    record->ahead = mEntries->ahead.Queue(path);
    texture = CTexture(std::move(record));
    return 0;
}

void CTextureManager::StopDecodingAhead()
{
    mEntries->ahead.DropQueued();
}

int CTextureManager::WaitForDecodedAhead()
{
    return mEntries->ahead.WaitUntilIdle();
}

bool CTextureManager::CurrentContextReady()
{
    return internal::CurrentContextId() != 0;
}

void CTextureManager::ReleaseDeviceTextures()
{
    internal::BumpGeneration();
}

int CTextureManager::GetCountTextures() const
{
    int n = 0;
    for (auto it = mEntries->byPath.begin(); it != mEntries->byPath.end();)
    {
        if (it->second.expired())
            it = mEntries->byPath.erase(it);
        else
        {
            ++n;
            ++it;
        }
    }
    return n;
}

} // namespace dvkcore
