// CFont and its face: SDL2_ttf glyphs packed into an atlas on demand, text measures and line layout.
#include "internal/FontFace.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/Font.h>
#include <dvkcore/RenderSystem.h>
#include <plat/wstr.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dvkcore
{
namespace internal
{

namespace
{
// Initialises the library only when it is not running yet, so that repeated opens do not raise its
// use count.
bool EnsureTtf()
{
    if (TTF_WasInit() > 0)
        return true;
    return TTF_Init() == 0;
}
} // namespace

// Gives the index in fonts, or -1; ASCII letters match in either case.
int SFontResources::Find(const std::wstring& name) const
{
    for (size_t i = 0; i < fonts.size(); ++i)
        if (plat::IEqualsAscii(fonts[i].name, name))
            return static_cast<int>(i);
    return -1;
}

SFontFace::~SFontFace()
{
    Close();
}

// The sub-fonts are opened at the same size and style, so that a borrowed glyph fits its
// neighbours; one that fails to open is left out. If the main font fails, the face stays closed
// but keeps path, size and style, with which RefreshFace tries again.
bool SFontFace::Open(const std::wstring& file, int pixelHeight, bool boldFace)
{
    Close();
    if (!EnsureTtf())
        return false;
    path = file;
    bold = boldFace;
    pixels = std::max(1, pixelHeight);
    font = TTF_OpenFont(plat::WideToUtf8(file).c_str(), pixels);
    if (!font)
        return false;
    if (bold)
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    lineHeight = TTF_FontHeight(font);
    for (const std::wstring& fallback : fallbackPaths)
        if (TTF_Font* face = TTF_OpenFont(plat::WideToUtf8(fallback).c_str(), pixels))
        {
            if (bold)
                TTF_SetFontStyle(face, TTF_STYLE_BOLD);
            fallbackFonts.push_back(face);
        }
    if (prefill)
    {
        // Packs 32 to 126 and 160 to 255, leaving out the control codes between, and then the
        // Cyrillic letters, so that common text does not change the atlas while frames are drawn.
        for (char32_t ch = 32; ch < 256; ++ch)
            if (ch < 127 || ch >= 160)
                Glyph(ch);
        for (char32_t ch = 0x400; ch < 0x460; ++ch)
            Glyph(ch);
    }
    return true;
}

// Glyph entries hold positions in the atlas, so the table, the pixels and the shelf must be
// dropped together. Pointers returned by Glyph are invalid afterwards.
void SFontFace::Close()
{
    if (font)
        TTF_CloseFont(font);
    font = nullptr;
    for (TTF_Font* face : fallbackFonts)
        TTF_CloseFont(face);
    fallbackFonts.clear();
    glyphs.clear();
    atlasPixels.clear();
    atlasHeight = 0;
    shelfX = shelfY = shelfH = 0;
    atlasDirty = true;
    atlas.Release();
    atlas = CTexture();
}

// Returns the cached glyph or rasterises it and packs it into the atlas. A character no face has
// becomes the question mark; if that is missing too the result is null, which also ends the
// recursion.
const SGlyph* SFontFace::Glyph(char32_t ch)
{
    if (const auto it = glyphs.find(ch); it != glyphs.end())
        return &it->second;
    if (!font)
        return nullptr;
    // The face that has the glyph: the font itself, else its sub-fonts in order.
    TTF_Font* face = TTF_GlyphIsProvided32(font, ch) ? font : nullptr;
    for (size_t i = 0; !face && i < fallbackFonts.size(); ++i)
        if (TTF_GlyphIsProvided32(fallbackFonts[i], ch))
            face = fallbackFonts[i];
    if (!face)
        return ch == U'?' ? nullptr : Glyph(U'?');

    SGlyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    TTF_GlyphMetrics32(face, ch, &minX, &maxX, &minY, &maxY, &glyph.advance);
    // Only an overhang to the left is kept: minX -2 gives -2, minX 3 gives 0.
    glyph.offsetX = std::min(0, minX);

    // Rendered in white, so the shape is in the alpha channel alone, which ARGB8888 keeps in the
    // top eight bits (the shift by 24 below).
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(face, ch, white);
    SDL_Surface* surface =
        rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (rendered)
        SDL_FreeSurface(rendered);
    if (surface && surface->w > 0 && surface->h > 0)
    {
        glyph.w = std::min(surface->w, atlasWidth);
        glyph.h = surface->h;
        // Glyphs stand in rows, called shelves. In an atlas 512 wide, a glyph of 20 at shelfX 500
        // would end at 520, so a new shelf starts under the tallest glyph of this one.
        if (shelfX + glyph.w > atlasWidth)
        {
            shelfY += shelfH;
            shelfX = 0;
            shelfH = 0;
        }
        if (shelfY + glyph.h > atlasHeight)
        {
            // Grows by doubling, from at least 64. Height 64 with a glyph of 20 at shelfY 60 gives
            // max(80, 128) = 128. The width is fixed, so resizing leaves the rows already packed
            // where they are.
            atlasHeight = std::max(shelfY + glyph.h, std::max(64, atlasHeight * 2));
            atlasPixels.resize(static_cast<size_t>(atlasWidth) * atlasHeight * 4, 0);
        }
        glyph.x = shelfX;
        glyph.y = shelfY;
        for (int row = 0; row < glyph.h; ++row)
        {
            const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                                                static_cast<size_t>(row) * surface->pitch);
            uint8_t* dst = &atlasPixels[(static_cast<size_t>(glyph.y + row) * atlasWidth + glyph.x) * 4];
            for (int col = 0; col < glyph.w; ++col, dst += 4)
            {
                dst[0] = dst[1] = dst[2] = 255;
                dst[3] = static_cast<uint8_t>(src[col] >> 24);
            }
        }
        // One empty pixel to the right and below keeps a filtered glyph from picking up its
        // neighbour.
        shelfX += glyph.w + 1;
        shelfH = std::max(shelfH, glyph.h + 1);
        atlasDirty = true;
    }
    if (surface)
        SDL_FreeSurface(surface);
    return &glyphs.emplace(ch, glyph).first->second;
}

// Uploads the whole picture again if a glyph was added since the last call, so ask for the glyphs
// of a text first and for the atlas after them.
const CTexture& SFontFace::Atlas()
{
    if (atlasDirty && atlasHeight > 0)
    {
        atlas.Release();
        atlas = CTexture::FromPixels(atlasWidth, atlasHeight, atlasPixels.data(), L"font atlas");
        atlasDirty = false;
    }
    return atlas;
}

// Reopens the face when the scale from 2D units to back buffer pixels or the font's raster scale
// has changed. A back buffer 1536 high over a 2D height of 768 gives 2, so a requested height of
// 16 is rasterised at 32. A face that failed to open is tried again on each call.
bool RefreshFace(const CRenderSystem& render, const CFont& font)
{
    SFontFace* face = font.GetFace();
    const float h2d = render.GetHeight2D() > 0 ? render.GetHeight2D() : 768.0f;
    const float kh = render.GetBackBufferHeight() / h2d;
    if (face->font && std::fabs(face->heightFactor - kh) < 1e-4f &&
        face->rasterScale == font.GetScaleRaster())
        return true;
    face->heightFactor = kh;
    face->rasterScale = font.GetScaleRaster();
    // Limited before the conversion: a face past 4096 pixels would only exhaust memory glyph by glyph.
    constexpr double kMaxPixels = 4096.0;
    const double wanted = double(face->requestedHeight) * kh * face->rasterScale;
    // Below 1, and for a value that is not a number, the size is 1; 5000 becomes 4096.
    const int pixels = wanted >= 1.0 && wanted <= kMaxPixels ? static_cast<int>(std::lround(wanted))
                                                             : (wanted > kMaxPixels ? int(kMaxPixels) : 1);
    return face->Open(face->path, pixels, face->bold);
}

// The face holds its resources weakly: once they or their owner are gone, the font keeps the size
// it last had.
void RefreshFace(const CFont& font)
{
    if (!font.GetFace())
        return;
    if (const auto resources = font.GetFace()->resources.lock(); resources && resources->owner)
        RefreshFace(*resources->owner, font);
}

} // namespace internal

CFont::CFont() = default;
CFont::~CFont() = default;
CFont::CFont(const CFont&) = default;
CFont& CFont::operator=(const CFont&) = default;

void CFont::Release()
{
    mFace.reset();
}

int CFont::GetCountGlyphs() const
{
    return mFace ? static_cast<int>(mFace->glyphs.size()) : 0;
}

// Dividing by the raster scale takes the height back to the size asked for: a line of 32 pixels at
// raster scale 2 and mScaleY 1 gives 16, plus the interval.
int CFont::GetMaxHChar() const
{
    internal::RefreshFace(*this);
    if (!mFace)
        return 0;
    return static_cast<int>(std::lround(mFace->lineHeight * mScaleY / mFace->rasterScale)) + mIntervalY;
}

// The interval stands between characters only, so three characters at interval 2 add 4.
float CFont::GetTextWidth(std::wstring_view line) const
{
    internal::RefreshFace(*this);
    if (!mFace || line.empty())
        return 0.0f;
    int advance = 0;
    for (const wchar_t ch : line)
        if (const auto* glyph = mFace->Glyph(static_cast<char32_t>(ch)))
            advance += glyph->advance;
    return advance * mScaleX / mFace->rasterScale + static_cast<float>(mIntervalX) * (line.size() - 1);
}

namespace
{
// Hard line breaks: "\r\n", "\n", "\r" and the two characters backslash and n of text tables.
std::vector<std::wstring> SplitHard(std::wstring_view text)
{
    // Starts with one line, so empty text gives one empty line, and "a\n" gives "a" and an empty
    // one.
    std::vector<std::wstring> lines(1);
    for (size_t i = 0; i < text.size(); ++i)
    {
        const wchar_t ch = text[i];
        if (ch == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        if (ch == L'\n' || ch == L'\r')
            lines.emplace_back();
        else if (ch == L'\\' && i + 1 < text.size() && text[i + 1] == L'n')
        {
            lines.emplace_back();
            ++i;
        }
        else
            lines.back() += ch;
    }
    return lines;
}
} // namespace

// Greedy wrapping: words are added while the line still fits. Without a positive width or a face
// only the hard breaks apply.
std::vector<std::wstring> CFont::SplitLines(std::wstring_view text, float maxWidth) const
{
    std::vector<std::wstring> hard = SplitHard(text);
    if (maxWidth <= 0.0f || !mFace)
        return hard;
    std::vector<std::wstring> lines;
    for (const std::wstring& paragraph : hard)
    {
        std::wstring line;
        size_t pos = 0;
        // The test includes the end position, so an empty paragraph still makes one pass and stays
        // as an empty line.
        while (pos <= paragraph.size())
        {
            size_t end = paragraph.find(L' ', pos);
            if (end == std::wstring::npos)
                end = paragraph.size();
            std::wstring word = paragraph.substr(pos, end - pos);
            pos = end + 1;
            const std::wstring candidate = line.empty() ? word : line + L' ' + word;
            if (GetTextWidth(candidate) <= maxWidth)
            {
                line = candidate;
                continue;
            }
            if (!line.empty())
            {
                lines.push_back(line);
                line.clear();
            }
            // A word wider than the line is broken between characters.
            while (!word.empty() && GetTextWidth(word) > maxWidth)
            {
                // At least one character is taken even if it is too wide, or the loop would not
                // end. With characters 10 wide and a limit of 25, "abcde" becomes "ab", "cd" and
                // "e", and the last piece goes on as the start of the next line.
                size_t n = 1;
                while (n < word.size() && GetTextWidth(word.substr(0, n + 1)) <= maxWidth)
                    ++n;
                lines.push_back(word.substr(0, n));
                word.erase(0, n);
            }
            line = word;
        }
        lines.push_back(line);
    }
    return lines;
}

// The width is that of the widest line after wrapping. Empty text still counts as one line, so its
// height is not zero.
void CFont::MeasureText(std::wstring_view text, float maxWidth, float& width, float& height) const
{
    width = 0.0f;
    height = 0.0f;
    if (!mFace)
        return;
    const auto lines = SplitLines(text, maxWidth);
    for (const auto& line : lines)
        width = std::max(width, GetTextWidth(line));
    height = static_cast<float>(GetMaxHChar()) * lines.size();
}

} // namespace dvkcore
