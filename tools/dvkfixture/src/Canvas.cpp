// Procedural pictures: compositing through shapes and shaders.
#include <dvkfixture/Canvas.h>
#include <dvkfixture/ModelFileBuilder.h>

#include <algorithm>
#include <cmath>

namespace dvkfixture
{

// Paints a picture by compositing colours onto a grid of straight-alpha pixels and turns the
// result into RGBA bytes. The fills and effects share one path: ForPixels visits each pixel's
// centre, the shape's signed distance there becomes a coverage or strength, and Blend composites
// the colour. After construction only Blend changes the pixels, so the order of the calls is the
// order of the layers. Rgba works on a copy, so painting can go on after an export.
SColour FromArgb(uint32_t argb)
{
    return {((argb >> 16) & 0xFF) / 255.0f, ((argb >> 8) & 0xFF) / 255.0f, (argb & 0xFF) / 255.0f,
            ((argb >> 24) & 0xFF) / 255.0f};
}

SColour Mix(const SColour& from, const SColour& to, float t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

SColour Shaded(const SColour& colour, float k)
{
    return {colour.r * k, colour.g * k, colour.b * k, colour.a};
}

SColour WithAlpha(SColour colour, float alpha)
{
    colour.a = alpha;
    return colour;
}

// Eases from 0 at edge0 to 1 at edge1, flat at both ends: a quarter of the way gives 0.0625 * 2.5,
// about 0.16. The edges must differ, as their difference is the divisor.
float SmoothStep(float edge0, float edge1, float v)
{
    const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Sizes below 1 become 1, so there is always a pixel for At to clamp to. The pixel count uses the
// corrected members, which relies on their being declared before mPixels.
CCanvas::CCanvas(int width, int height, const SColour& fill)
    : mWidth(std::max(width, 1)), mHeight(std::max(height, 1)), mPixels(size_t(mWidth) * mHeight, fill)
{
}

SColour CCanvas::At(int x, int y) const
{
    // A point outside reads the nearest edge pixel, whereas Blend ignores such a point.
    return mPixels[size_t(std::clamp(y, 0, mHeight - 1)) * mWidth + std::clamp(x, 0, mWidth - 1)];
}

void CCanvas::Blend(int x, int y, const SColour& colour, float coverage)
{
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
        return;
    const float a = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    if (a <= 0.0f)
        return;
    SColour& d = mPixels[size_t(y) * mWidth + x];
    // What the old pixel still contributes under the new colour. On a clear pixel this is 0 and
    // the new colour is taken unchanged; half alpha over an opaque pixel gives 0.5 + 0.5 = 1.
    // Dividing by `out` keeps the stored colour unpremultiplied, and `out` is above 0 because `a`
    // is.
    const float keep = d.a * (1.0f - a);
    const float out = a + keep;
    const auto channel = [&](float s, float t) { return std::clamp((s * a + t * keep) / out, 0.0f, 1.0f); };
    d = {channel(colour.r, d.r), channel(colour.g, d.g), channel(colour.b, d.b), out};
}

void CCanvas::ForPixels(const std::function<void(int x, int y, float cx, float cy)>& paint) const
{
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
            paint(x, y, x + 0.5f, y + 0.5f);
}

void CCanvas::FillAll(const Shader& shader)
{
    ForPixels([&](int x, int y, float cx, float cy) { Blend(x, y, shader(cx, cy)); });
}

void CCanvas::Fill(const CShape& shape, const Shader& shader)
{
    ForPixels(
        [&](int x, int y, float cx, float cy)
        {
            const float coverage = shape.Coverage(cx, cy);
            // The shader runs only where the shape covers something.
            if (coverage > 0.0f)
                Blend(x, y, shader(cx, cy), coverage);
        });
}

void CCanvas::Fill(const CShape& shape, const SColour& colour)
{
    Fill(shape, [&](float, float) { return colour; });
}

void CCanvas::Shadow(const CShape& shape, float dx, float dy, float blur, float opacity)
{
    ForPixels(
        [&](int x, int y, float cx, float cy)
        {
            // Sampling the shape at the point moved back by the offset moves its shadow forward.
            // The opacity is halved exactly on the moved edge and fades over `blur` pixels to
            // either side.
            const float d = shape(cx - dx, cy - dy);
            Blend(x, y, {0.0f, 0.0f, 0.0f, opacity}, 1.0f - SmoothStep(-blur, blur, d));
        });
}

void CCanvas::Outline(const CShape& shape, float width, const SColour& colour)
{
    // With a width of 3 the line is full up to 1 pixel from the edge and gone at 2, which leaves a
    // one-pixel soft rim on both sides.
    ForPixels([&](int x, int y, float cx, float cy)
              { Blend(x, y, colour, std::clamp(width / 2 + 0.5f - std::fabs(shape(cx, cy)), 0.0f, 1.0f)); });
}

void CCanvas::Glow(const CShape& shape, float radius, const SColour& colour, float inside)
{
    ForPixels(
        [&](int x, int y, float cx, float cy)
        {
            const float d = shape(cx, cy);
            // Both branches reach 1 at the edge. Squaring makes the light drop quickly: halfway
            // out it is down to a quarter.
            const float t = d >= 0.0f ? 1.0f - d / radius : (inside > 0.0f ? 1.0f + d / inside : 0.0f);
            if (t > 0.0f)
                Blend(x, y, colour, t * t);
        });
}

void CCanvas::Bevel(const CShape& shape, float width, float strength)
{
    constexpr float kLightX = -0.7071f, kLightY = -0.7071f; // from the top left
    ForPixels(
        [&](int x, int y, float cx, float cy)
        {
            const float d = shape(cx, cy);
            // Beyond half a pixel outside, or deeper than `width`, the bevel adds nothing, so the
            // normal is not computed there.
            if (d > 0.5f || d < -width)
                return;
            const SPoint2 n = shape.Normal(cx, cy);
            const float facing = n.x * kLightX + n.y * kLightY; // 1: faces the light
            // The first factor fades the effect with depth, the second softens the shape's rim.
            // With a width of 4, a point 2 pixels inside gets 0.5 * 1.
            const float edge = (1.0f - (-d / width)) * std::clamp(0.5f - d, 0.0f, 1.0f);
            const float k = facing * strength * edge;
            // Blend skips alphas of 0 or less, so a negative `k` is turned into black with a
            // positive alpha.
            Blend(x, y, k > 0 ? SColour{1, 1, 1, k} : SColour{0, 0, 0, -k});
        });
}

std::vector<uint8_t> CCanvas::Rgba() const
{
    // Clear pixels take the colour of their painted neighbours, so filtering at an edge does not darken it.
    const std::vector<SColour>& pixels = mPixels;
    // Neighbours are read from the untouched pixels, so colour spreads by exactly one pixel
    // whatever the scan order.
    std::vector<SColour> bled = pixels;
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x)
        {
            SColour& c = bled[size_t(y) * mWidth + x];
            if (c.a > 0.0f)
                continue;
            SColour sum{0, 0, 0, 0};
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, mHeight - 1); ++ny)
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, mWidth - 1); ++nx)
                {
                    const SColour& n = pixels[size_t(ny) * mWidth + nx];
                    // Weighting by alpha lets strongly painted neighbours dominate and keeps clear
                    // ones from adding their colour.
                    sum = {sum.r + n.r * n.a, sum.g + n.g * n.a, sum.b + n.b * n.a, sum.a + n.a};
                }
            if (sum.a > 0.0f)
                c = {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 0.0f};
        }
    std::vector<uint8_t> rgba(bled.size() * 4);
    const auto byte = [](float v) { return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (size_t i = 0; i < bled.size(); ++i)
    {
        const SColour& c = bled[i];
        rgba[i * 4] = byte(c.r);
        rgba[i * 4 + 1] = byte(c.g);
        rgba[i * 4 + 2] = byte(c.b);
        rgba[i * 4 + 3] = byte(c.a);
    }
    return rgba;
}

bool CCanvas::WritePng(const std::filesystem::path& path) const
{
    return dvkfixture::WritePng(path, mWidth, mHeight, Rgba());
}

} // namespace dvkfixture
