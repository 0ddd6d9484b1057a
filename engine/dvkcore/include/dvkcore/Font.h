// A font made by CRenderSystem::CreateFontW: a TrueType face opened with SDL2_ttf at a pixel height,
// its glyphs rasterised on demand into an atlas texture, with the spacing and render settings of the
// game's font descriptions; text layout (lines, word wrap, measures) in back-buffer pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dvkcore
{

namespace internal
{
struct SFontFace;
}

// Windows DrawText format bits understood by CRenderSystem::DrawTextW.
constexpr uint32_t DT_TOP = 0x0;
constexpr uint32_t DT_LEFT = 0x0;
constexpr uint32_t DT_CENTER = 0x1;
constexpr uint32_t DT_RIGHT = 0x2;
constexpr uint32_t DT_VCENTER = 0x4;
constexpr uint32_t DT_BOTTOM = 0x8;
constexpr uint32_t DT_WORDBREAK = 0x10;
constexpr uint32_t DT_SINGLELINE = 0x20;
constexpr uint32_t DT_NOCLIP = 0x100;

// The largest font height (virtual pixels) and raster scale a data file may ask for: beyond them one
// glyph's raster alone runs to many megabytes.
constexpr int kMaxFontHeight = 512;
constexpr float kMaxFontScaleRaster = 4.0f;

// Effects of DrawTextW.
constexpr int kTextEffectNone = 0;
constexpr int kTextEffectShadow = 1;
constexpr int kTextEffectOutline = 2;

class CFont
{
  public:
    CFont();
    ~CFont();
    CFont(const CFont&);
    CFont& operator=(const CFont&);

    bool IsCreated() const { return mFace != nullptr; }
    // Height of one line in pixels (the face's line height times the y scale, plus the line interval).
    int GetMaxHChar() const;

    // The render settings DrawTextW draws the text, its shadow and its outline with (-1: the text's).
    void SetRenderSetingID(int id) { mRenderSeting = id; }
    void SetShadowRenderSetingID(int id) { mShadowSeting = id; }
    void SetEffectRenderSetingID(int id) { mEffectSeting = id; }
    int GetRenderSetingID() const { return mRenderSeting; }
    int GetShadowRenderSetingID() const { return mShadowSeting; }
    int GetEffectRenderSetingID() const { return mEffectSeting; }
    void SetScaleX(float scale) { mScaleX = scale; }
    void SetScaleY(float scale) { mScaleY = scale; }
    float GetScaleX() const { return mScaleX; }
    float GetScaleY() const { return mScaleY; }
    // Extra pixels between characters and between lines.
    void SetIntervalX(int pixels) { mIntervalX = pixels; }
    void SetIntervalY(int pixels) { mIntervalY = pixels; }
    // Raster scale: the face is rasterised this many times larger and drawn scaled back (sharper
    // glyphs under a zoom); 1 by default.
    void SetScaleRaster(int scale) { mScaleRaster = scale < 1 ? 1 : scale; }
    int GetScaleRaster() const { return mScaleRaster; }
    // Frees the face and its atlas; the font is no longer created.
    void Release();

    // Advance width in pixels of one line of text (line breaks are not looked at).
    float GetTextWidth(std::wstring_view line) const;
    // The lines of `text`: split at line breaks ("\n", "\r\n" and the two characters "\n"), and with
    // `maxWidth` > 0 also wrapped at spaces so that no line is wider (a single word wider than
    // `maxWidth` is broken between characters).
    std::vector<std::wstring> SplitLines(std::wstring_view text, float maxWidth) const;
    // Width (widest line) and height (lines x line height) of `text` laid out as SplitLines does.
    void MeasureText(std::wstring_view text, float maxWidth, float& width, float& height) const;

    // Glyphs rasterised into the atlas so far.
    int GetCountGlyphs() const;

    internal::SFontFace* GetFace() const { return mFace.get(); }

  private:
    friend class CRenderSystem;
    std::shared_ptr<internal::SFontFace> mFace;
    int mRenderSeting = -1;
    int mShadowSeting = -1;
    int mEffectSeting = -1;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    int mIntervalX = 0;
    int mIntervalY = 0;
    int mScaleRaster = 1;
};

// Where CreateFontW falls back to when no registered font answers a name.
constexpr const wchar_t* kFallbackFontFile = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace dvkcore
