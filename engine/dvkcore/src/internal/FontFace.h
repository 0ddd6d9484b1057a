// Font resources of a render system and the face behind a CFont: the SDL2_ttf font, its glyph atlas.
#pragma once

#include <dvkcore/Texture.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace dvkcore
{
class CFont;
class CRenderSystem;
} // namespace dvkcore

namespace dvkcore::internal
{

// A registered font: its file, size and bold flag (metrics file) and its effect (effect file).
struct SFontResource
{
    std::wstring name;
    std::wstring file;                   // resolved path
    std::vector<std::wstring> fallbacks; // later sub-fonts of the same name: faces for missing glyphs
    int size = 16;
    int bold = 0;
    int shadowX = 0, shadowY = 0;
    uint32_t shadowColor = 0x80000000;
    int outline = 0;
    uint32_t outlineColor = 0xFF000000;
};

struct SFontResources
{
    const CRenderSystem* owner = nullptr; // the render system these belong to (it owns this record)
    std::vector<SFontResource> fonts;
    // Index of the resource with this name (ASCII case ignored), or -1.
    int Find(const std::wstring& name) const;
};

// One glyph cell of the atlas: the glyph rendered as a one-character line (line height tall).
struct SGlyph
{
    int x = 0, y = 0, w = 0, h = 0; // cell in the atlas, in raster pixels
    int offsetX = 0;                // left of the cell relative to the pen
    int advance = 0;
};

struct SFontFace
{
    SFontFace() = default;
    ~SFontFace();
    SFontFace(const SFontFace&) = delete;
    SFontFace& operator=(const SFontFace&) = delete;

    // Opens the face at `pixels` (raster) height; false when the file can not be opened.
    bool Open(const std::wstring& path, int pixels, bool bold);
    void Close();
    // The glyph of `ch`, rasterised into the atlas on first use; null when the face has none.
    const SGlyph* Glyph(char32_t ch);
    // The atlas as a texture (re-made after new glyphs were added).
    const CTexture& Atlas();

    std::wstring path;
    std::vector<std::wstring> fallbackPaths;
    bool bold = false;
    bool prefill = false;      // not dynamic: Latin-1 and Cyrillic are rasterised when the face opens
    int requestedHeight = 16;  // height given to CreateFontW, before the interface factor
    float heightFactor = 1.0f; // interface factor the face was opened with
    int rasterScale = 1;       // raster scale the face was opened with
    int pixels = 0;            // raster pixel height asked of SDL2_ttf
    int lineHeight = 0;        // raster pixels
    TTF_Font* font = nullptr;
    std::vector<TTF_Font*> fallbackFonts;
    std::map<char32_t, SGlyph> glyphs;
    std::vector<uint8_t> atlasPixels; // RGBA
    int atlasWidth = 512;
    int atlasHeight = 0;
    int shelfX = 0, shelfY = 0, shelfH = 0;
    bool atlasDirty = true;
    CTexture atlas;
    // The resources of the render system that made the face: while they live, so does the render
    // system, and the face follows its back-buffer height.
    std::weak_ptr<SFontResources> resources;
};

// Reopens the font's face when the interface factor (back-buffer height / 2D height) of `render` or the
// font's raster scale changed since it was opened; false when it can not be opened.
bool RefreshFace(const CRenderSystem& render, const CFont& font);
// The same with the render system that made the face, when it is still alive.
void RefreshFace(const CFont& font);

} // namespace dvkcore::internal
