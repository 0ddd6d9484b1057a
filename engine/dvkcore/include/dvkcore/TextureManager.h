// The texture files in use: handles of one resolved file share one record.
#pragma once

#include <dvkcore/Texture.h>

#include <functional>
#include <memory>
#include <string>

namespace dvkcore
{

// Owns the look-up of texture files: handles of one resolved file share one record.
class CTextureManager
{
  public:
    CTextureManager();
    ~CTextureManager();
    CTextureManager(const CTextureManager&) = delete;
    CTextureManager& operator=(const CTextureManager&) = delete;

    // Accepted and logged: textures keep their pixels' source (file or memory) instead of a save folder.
    // With DVK_TEXTURE_LOG=1 the files read from then on are listed in textures.txt there, one a line.
    void SetSaveDirectory(const wchar_t* folder);
    const std::wstring& GetSaveDirectory() const { return mSaveDirectory; }

    // Finds `name` (with the extension fallback), reads its header and hands out a shared handle;
    // negative when the file is missing or not a readable picture. With `create` the picture is
    // decoded and uploaded now; else it is decoded ahead on a worker thread and uploaded on first use.
    int LoadTexture(const wchar_t* name, CTexture& texture, bool create, bool keep);
    // Leaves the pictures no worker has started on to their first use (a loading's end: workers do not
    // go on into the frames).
    void StopDecodingAhead();
    // Waits until every picture queued for decoding ahead is decoded (or taken by its first use); the
    // number decoded ahead so far.
    int WaitForDecodedAhead();

    // Frees every device texture (kept records re-create theirs on next use).
    void ReleaseDeviceTextures();
    // Number of records alive.
    int GetCountTextures() const;

    // Resolves a game path the way textures are looked up: as given, then each texture search folder,
    // each with the alternative extensions. Set by the render system.
    using Resolver = std::function<std::wstring(const std::wstring&)>;
    void SetResolver(Resolver resolver) { mResolver = std::move(resolver); }

  private:
    static bool CurrentContextReady();
    struct SEntries;
    std::unique_ptr<SEntries> mEntries;
    std::wstring mSaveDirectory;
    Resolver mResolver;
};

} // namespace dvkcore
