// The font members of CRenderSystem: font resources from the configuration, CreateFontW, DrawTextW.
#include "internal/FontFace.h"
#include "internal/ModelCache.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/Font.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/ScreenQuads.h>
#include <dvkcore/XmlAccess.h>
#include <plat/fs.h>
#include <plat/win32types.h>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

namespace dvkcore
{

namespace
{
const wchar_t* kSource = L".\\engine\\dvkcore\\RenderSystemFonts";

std::wstring Str(const wchar_t* s)
{
    return s ? std::wstring(s) : std::wstring();
}

// The root element of an optional small XML file; null (with a warning) when it can not be read.
const TiXmlElement* ReadSmallXml(TiXmlDocument& doc, const std::wstring& file, const wchar_t* what)
{
    // No file name means the caller has no such file, which is normal and gives no warning.
    if (file.empty())
        return nullptr;
    if (!LoadXmlFile(doc, file))
    {
        Report(ELogLevel::Warning, kSource, __LINE__, L"Font %s file %s can not be read.", what,
               file.c_str());
        return nullptr;
    }
    // The element belongs to doc, so doc must outlive each use of the returned pointer.
    return doc.RootElement();
}

void ReadPair(const TiXmlElement* element, const char* name, int& a, int& b)
{
    std::wstring text;
    // Without the attribute a and b keep the values they came with.
    if (!ReadAttributeUpper(element, name, text))
        return;
    std::wistringstream in(text);
    // Starting at 0 covers a short text: "3" gives 3 and 0.
    float x = 0, y = 0;
    in >> x >> y;
    // An offset of a few pixels; the int conversion happens only once the value is in range.
    constexpr int kMaxOffset = 256;
    a = LimitCount(x, -kMaxOffset, kMaxOffset, 0, AttributeSite(kSource, __LINE__, element, name));
    b = LimitCount(y, -kMaxOffset, kMaxOffset, 0, AttributeSite(kSource, __LINE__, element, name));
}

// Cuts a glyph quad to the clip rectangle, moving its texture coordinates with it; false when nothing
// of it is left.
bool ClipQuad(float& l, float& t, float& r, float& b, float& u0, float& v0, float& u1, float& v1,
              const dvkmath::Rect2f& clip)
{
    // The old width and height are divisors below, so empty or reversed quads are refused first.
    const float w = r - l, h = b - t;
    if (w <= 0 || h <= 0)
        return false;
    const float nl = std::max(l, clip.left), nt = std::max(t, clip.top);
    const float nr = std::min(r, clip.right), nb = std::min(b, clip.bottom);
    if (nl >= nr || nt >= nb)
        return false;
    // Texture coordinates move in proportion to the cut. A quad from x 10 to 30 with u from 0 to
    // 1, clipped at 15, gets u0 = 0 + 1 * 5 / 20 = 0.25, and u1 stays 1.
    const float du = u1 - u0, dv = v1 - v0;
    const float nu0 = u0 + du * (nl - l) / w, nu1 = u0 + du * (nr - l) / w;
    const float nv0 = v0 + dv * (nt - t) / h, nv1 = v0 + dv * (nb - t) / h;
    // Written back only now, because the formulas above need the old edges and coordinates. After
    // a false return the arguments are unchanged.
    l = nl, t = nt, r = nr, b = nb, u0 = nu0, u1 = nu1, v0 = nv0, v1 = nv1;
    return true;
}

// The 2D world transform of text (SetTransform2DWorld2D): each pixel goes to the world of the 2D
// set-up (x right, z up), through the matrix, and back to pixels.
void ApplyTextWorld(const CRenderSystem& render, const dvkmath::Mat4f& m,
                    std::vector<SScreenVertex>& vertices)
{
    if (m == dvkmath::Mat4f::Identity())
        return;
    const SScreenMap map = GetScreenMap(&render);
    // The world origin is the middle of the 2D area, so the matrix turns and scales text about the
    // screen centre and not about the text itself.
    const float cx = render.GetWidth2D() * 0.5f, cy = render.GetHeight2D() * 0.5f;
    for (SScreenVertex& v : vertices)
    {
        // Pixel y grows downwards and world z upwards, hence the reversed subtraction here and
        // again on the way back.
        const float x = map.ToVirtualX(v.x) - cx, z = cy - map.ToVirtualY(v.y);
        // Row vector times matrix, with the translation in row 3 and y taken as 0, so row 1 plays
        // no part. A value of 10 in m[3][2] lifts the text by 10 virtual units.
        const float wx = x * m.m[0][0] + z * m.m[2][0] + m.m[3][0];
        const float wz = x * m.m[0][2] + z * m.m[2][2] + m.m[3][2];
        v.x = map.ToPixelX(wx + cx);
        v.y = map.ToPixelY(cy - wz);
    }
}

} // namespace

// Created on first use. CreateFontW relies on this call having filled mFonts before it hands the
// pointer to a face.
internal::SFontResources& CRenderSystem::GetFontResources()
{
    if (!mFonts)
    {
        mFonts = std::make_shared<internal::SFontResources>();
        mFonts->owner = this;
    }
    return *mFonts;
}

int CRenderSystem::AddResourceFont(const wchar_t* name, const wchar_t* fontFile, const wchar_t* metricsFile)
{
    return AddResourceFontEffect(name, fontFile, nullptr, metricsFile);
}

int CRenderSystem::AddResourceFont(const wchar_t* fontFile, const wchar_t* metricsFile)
{
    // With no name given, the font is called after the metrics file's Name or, failing that, after
    // the font file.
    return AddResourceFontEffect(nullptr, fontFile, nullptr, metricsFile);
}

int CRenderSystem::AddResourceFontEffect(const wchar_t* fontFile, const wchar_t* effectFile,
                                         const wchar_t* metricsFile)
{
    return AddResourceFontEffect(nullptr, fontFile, effectFile, metricsFile);
}

// The other overloads all end here. A missing font file fails before anything is registered, while
// an unreadable metrics or effect file gives a warning and leaves the defaults in place.
int CRenderSystem::AddResourceFontEffect(const wchar_t* name, const wchar_t* fontFile,
                                         const wchar_t* effectFile, const wchar_t* metricsFile)
{
    const auto resolved = plat::fs::Resolve(Str(fontFile));
    if (!resolved || !std::filesystem::is_regular_file(*resolved))
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"No find font file %s.", Str(fontFile).c_str());
        return E_FAIL;
    }
    internal::SFontResource res;
    res.file = resolved->wstring();
    res.name = Str(name);

    // Declared outside the if because the element returned by ReadSmallXml points into it.
    TiXmlDocument metricsDoc;
    if (const TiXmlElement* metrics = ReadSmallXml(metricsDoc, Str(metricsFile), L"metrics"))
    {
        // A name passed by the caller wins over the one in the metrics file.
        if (res.name.empty())
            ReadAttributeUpper(metrics, "Name", res.name);
        ReadLimited(metrics, "Size", res.size, std::numeric_limits<int>::min(), kMaxFontHeight, kSource,
                    __LINE__);
        ReadAttributeUpper(metrics, "Bold", res.bold);
    }
    TiXmlDocument effectDoc;
    if (const TiXmlElement* effect = ReadSmallXml(effectDoc, Str(effectFile), L"effect"))
    {
        ReadPair(effect, "Shadow", res.shadowX, res.shadowY);
        if (const TiXmlAttribute* a = FindUpper(effect, "ShadowColor"))
            res.shadowColor = ColorValue(a);
        ReadAttributeUpper(effect, "Outline", res.outline);
        if (const TiXmlAttribute* a = FindUpper(effect, "OutlineColor"))
            res.outlineColor = ColorValue(a);
    }
    // Last resort: "fonts/abc.ttf" is registered as "abc". The name must be settled before the
    // search below.
    if (res.name.empty())
        res.name = resolved->stem().wstring();

    // A second file under a name is a sub-font: its glyphs fill in what the first file lacks.
    auto& fonts = GetFontResources();
    // The first registration keeps its size, boldness and effects; a later one under the same name
    // adds only its file. Registering a.ttf, b.ttf and a.ttf again leaves a.ttf as the main file
    // and b.ttf as the single fallback.
    if (const int index = fonts.Find(res.name); index >= 0)
    {
        internal::SFontResource& known = fonts.fonts[index];
        if (known.file != res.file &&
            std::find(known.fallbacks.begin(), known.fallbacks.end(), res.file) == known.fallbacks.end())
            known.fallbacks.push_back(res.file);
    }
    else
        fonts.fonts.push_back(res);
    return 0;
}

// Picks the named resource, else the first registered one, else the built-in fallback file. The
// old face is released at the start, so after a failure the font is empty and not the previous
// one. The last two parameters are ignored.
bool CRenderSystem::CreateFontW(CFont& font, const wchar_t* name, int height, int bold, int dynamic, int, int)
{
    font.Release();
    auto& fonts = GetFontResources();
    const std::wstring wanted = Str(name);
    int index = fonts.Find(wanted);
    if (index < 0 && !fonts.fonts.empty())
    {
        Report(ELogLevel::Warning, kSource, __LINE__, L"No find font %s, the font %s is used.",
               wanted.c_str(), fonts.fonts.front().name.c_str());
        index = 0;
    }
    internal::SFontResource res;
    if (index >= 0)
        res = fonts.fonts[index];
    else
        res.file = kFallbackFontFile;

    auto face = std::make_shared<internal::SFontFace>();
    face->path = res.file;
    face->fallbackPaths = res.fallbacks;
    face->resources = mFonts;
    // Either side can ask for bold; a bold resource can not be made light by the caller.
    face->bold = bold != 0 || res.bold != 0;
    // A height of 0 or less means the size from the font's metrics.
    face->requestedHeight = height > 0 ? height : res.size;
    face->heightFactor = -1.0f; // opened below
    face->prefill = dynamic == 0;
    // Has to be set before RefreshFace, which takes the font and not the face.
    font.mFace = face;
    if (!internal::RefreshFace(*this, font))
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Font %s can not be opened from %s.", wanted.c_str(),
               res.file.c_str());
        font.Release();
        return false;
    }
    return true;
}

// Splits the text into lines, places one quad for each visible glyph, then builds the effect and
// text layers from these quads and draws the effect first. Empty text returns E_FAIL, whereas text
// without any visible glyph, such as spaces, returns 0.
int CRenderSystem::DrawTextW(CFont& font, const dvkmath::Rect2f& rectIn, const wchar_t* text, int effect,
                             uint32_t color, int effectSize, uint32_t effectColor, uint32_t format)
{
    if (!font.IsCreated() || !text || !*text || !internal::RefreshFace(*this, font))
        return E_FAIL;
    internal::SFontFace& face = *font.GetFace();

    // Accepts a rectangle with swapped edges; the alignment and ClipQuad need left <= right and
    // top <= bottom.
    dvkmath::Rect2f rect(std::min(rectIn.left, rectIn.right), std::min(rectIn.top, rectIn.bottom),
                         std::max(rectIn.left, rectIn.right), std::max(rectIn.top, rectIn.bottom));
    // DT_SINGLELINE overrules DT_WORDBREAK. A width of 0 is passed when the text is not to be
    // wrapped.
    const bool wrap = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    auto lines = font.SplitLines(text, wrap ? rect.width : 0.0f);
    if ((format & DT_SINGLELINE) && lines.size() > 1)
    {
        // One line: the breaks become spaces.
        std::wstring joined = lines.front();
        for (size_t i = 1; i < lines.size(); ++i)
            joined += L' ' + lines[i];
        lines = {joined};
    }
    const float lineHeight = static_cast<float>(font.GetMaxHChar());
    const float blockHeight = lineHeight * lines.size();
    // Three lines of 20 in a rectangle 100 high start 20 below the top with DT_VCENTER and 40
    // below it with DT_BOTTOM. A block higher than the rectangle starts above its top in both
    // cases. DT_VCENTER wins if both flags are set.
    float y = rect.top;
    if (format & DT_VCENTER)
        y = rect.top + (rect.height - blockHeight) * 0.5f;
    else if (format & DT_BOTTOM)
        y = rect.bottom - blockHeight;

    // Glyph sizes are in atlas texels, rasterised at rasterScale. With a font scale of 1 and a
    // raster scale of 2 the factor is 0.5, so 24 texels cover 12 pixels.
    const float sx = font.GetScaleX() / face.rasterScale, sy = font.GetScaleY() / face.rasterScale;
    // Glyph quads at pen positions, without colour: the layers below repeat them with an offset.
    struct SPlaced
    {
        float l, t, r, b, u0, v0, u1, v1;
    };
    std::vector<SPlaced> placed;
    for (const auto& line : lines)
    {
        const float width = font.GetTextWidth(line);
        float x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (rect.width - width) * 0.5f;
        else if (format & DT_RIGHT)
            x = rect.right - width;
        // Each line starts on a whole pixel, as centring often gives halves. The pen inside the
        // line is not rounded, so advances do not collect rounding errors.
        x = std::round(x);
        const float top = std::round(y);
        for (const wchar_t ch : line)
        {
            const internal::SGlyph* glyph = face.Glyph(static_cast<char32_t>(ch));
            // A character without a glyph takes no room at all; the next one is placed at the same
            // pen position.
            if (!glyph)
                continue;
            // A glyph without width has nothing to draw but still moves the pen below.
            if (glyph->w > 0)
                placed.push_back({x + glyph->offsetX * sx, top, x + (glyph->offsetX + glyph->w) * sx,
                                  top + glyph->h * sy, static_cast<float>(glyph->x),
                                  static_cast<float>(glyph->y), static_cast<float>(glyph->x + glyph->w),
                                  static_cast<float>(glyph->y + glyph->h)});
            x += glyph->advance * sx + font.mIntervalX;
        }
        y += lineHeight;
    }
    const CTexture& atlas = face.Atlas();
    if (placed.empty() || atlas.IsEmpty())
        return 0;
    // The placed quads hold texel coordinates and are divided by the atlas size only here, after
    // all glyph lookups, so that every quad uses the same final size.
    const float iw = 1.0f / face.atlasWidth, ih = 1.0f / face.atlasHeight;

    // The effect layers (shadow, outline) under the text, each set drawn with its own render setting:
    // the shadow's or the effect's when the font has one, else the text's.
    std::vector<SScreenVertex> effectVertices, vertices;
    // Clipping comes after the offset, so a shadow or outline is cut at the rectangle like the
    // text itself. DT_NOCLIP turns the cut off for all layers.
    auto layer = [&](std::vector<SScreenVertex>& out, float dx, float dy, uint32_t argb)
    {
        for (const SPlaced& p : placed)
        {
            float l = p.l + dx, t = p.t + dy, r = p.r + dx, b = p.b + dy;
            float u0 = p.u0 * iw, v0 = p.v0 * ih, u1 = p.u1 * iw, v1 = p.v1 * ih;
            if (!(format & DT_NOCLIP) && !ClipQuad(l, t, r, b, u0, v0, u1, v1, rect))
                continue;
            AddScreenQuad(out, dvkmath::Rect2f(l, t, r, b), argb, u0, v0, u1, v1);
        }
    };
    const float s = static_cast<float>(effectSize);
    int effectSeting = -1;
    if (effect == kTextEffectShadow)
    {
        layer(effectVertices, s, s, effectColor);
        effectSeting = font.GetShadowRenderSetingID();
    }
    else if (effect == kTextEffectOutline)
    {
        // Eight copies around the text, four straight and four diagonal. With effectSize 1 they
        // cover the eight neighbouring pixels, and each glyph costs eight extra quads.
        for (const auto& [dx, dy] :
             {std::pair{-s, 0.f}, {s, 0.f}, {0.f, -s}, {0.f, s}, {-s, -s}, {s, -s}, {-s, s}, {s, s}})
            layer(effectVertices, dx, dy, effectColor);
        effectSeting = font.GetEffectRenderSetingID();
    }
    layer(vertices, 0, 0, color);
    // Applied to quads that are already clipped, so the clip rectangle moves and turns together
    // with the text.
    const dvkmath::Mat4f& world = internal::ModelCacheOf(*this).textWorld2D;
    int result = 0;
    if (!effectVertices.empty())
    {
        ApplyTextWorld(*this, world, effectVertices);
        result = DrawScreenQuads(*this, effectVertices, &atlas,
                                 effectSeting >= 0 ? effectSeting : font.GetRenderSetingID());
    }
    // Drawn after the effect so that the text lies on top. The list can be empty while the
    // effect's is not, when only the shifted copies reach into the rectangle.
    if (!vertices.empty())
    {
        ApplyTextWorld(*this, world, vertices);
        const int drawn = DrawScreenQuads(*this, vertices, &atlas, font.GetRenderSetingID());
        // The first failure is kept, but the text is still drawn when its effect failed.
        result = result < 0 ? result : drawn;
    }
    return result < 0 ? result : 0;
}

} // namespace dvkcore
