// A texture: a cheap, copyable handle to a texture record shared by every handle of the same file.
// The picture is found and measured when it is loaded and decoded on first use.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dvkcore
{

namespace internal
{
struct STextureRecord;
}

class CTexture
{
  public:
    CTexture();
    ~CTexture();
    CTexture(const CTexture&);
    CTexture& operator=(const CTexture&);
    CTexture(CTexture&&) noexcept;
    CTexture& operator=(CTexture&&) noexcept;

    // A texture made from RGBA pixels (rows top to bottom), kept in memory so that it survives a
    // device re-creation. Used for generated pictures such as glyph atlases.
    static CTexture FromPixels(int width, int height, const uint8_t* rgba, const std::wstring& name = L"");

    // Makes the device texture now (decoding the file when needed); negative when there is nothing to
    // load or the picture cannot be read.
    int Load();
    // Drops this handle's reference; the texture is freed with its last handle. `flags` is accepted
    // for the game's calls and not used.
    void Release(int flags = 1);

    // Pixel access of a memory picture (one made by FromPixels): RGBA rows top to bottom, `pitch` bytes
    // apart; null for an empty or file texture. UnlockPixels uploads the change on the next use.
    uint8_t* LockPixels(int& pitch);
    void UnlockPixels();
    // The picture's pixels as RGBA rows (decoding a file texture); false when it cannot be read.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;

    bool IsEmpty() const { return mRecord == nullptr; }
    // Size of the texture in pixels (0 when empty).
    int GetWidth() const;
    int GetHeight() const;
    // The name the texture was loaded with.
    std::wstring GetName() const;
    // The record shared by the handles (the renderer's internal side).
    internal::STextureRecord* GetRecord() const { return mRecord.get(); }

    bool operator==(const CTexture& other) const { return mRecord == other.mRecord; }

  private:
    friend class CTextureManager;
    explicit CTexture(std::shared_ptr<internal::STextureRecord> record);
    std::shared_ptr<internal::STextureRecord> mRecord;
};

} // namespace dvkcore
