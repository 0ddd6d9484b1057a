// A picture painted procedurally: colours with alpha composited over the canvas, through shapes
// (dvkfixture/Shape.h) and shaders (a colour per pixel centre). Written as an RGBA PNG.
#pragma once

#include <dvkfixture/Shape.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace dvkfixture
{

// A straight (not premultiplied) colour, each channel 0..1.
struct SColour
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
};

SColour FromArgb(uint32_t argb);
SColour Mix(const SColour& from, const SColour& to, float t);
// The colour with its red, green and blue times `k` (alpha kept).
SColour Shaded(const SColour& colour, float k);
SColour WithAlpha(SColour colour, float alpha);
float SmoothStep(float edge0, float edge1, float v);

class CCanvas
{
  public:
    using Shader = std::function<SColour(float x, float y)>;

    CCanvas(int width, int height, const SColour& fill = {0.0f, 0.0f, 0.0f, 0.0f});

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    SColour At(int x, int y) const;
    // Composites `colour` over the pixel, its alpha scaled by `coverage`.
    void Blend(int x, int y, const SColour& colour, float coverage = 1.0f);

    void FillAll(const Shader& shader);
    void Fill(const CShape& shape, const Shader& shader);
    void Fill(const CShape& shape, const SColour& colour);
    // A blurred copy of the shape, moved by (dx, dy), in black of the given opacity.
    void Shadow(const CShape& shape, float dx, float dy, float blur, float opacity);
    // A line of `width` along the shape's edge, centred on it.
    void Outline(const CShape& shape, float width, const SColour& colour);
    // Light that fades out over `radius` outside the shape's edge (and `inside` pixels within it).
    void Glow(const CShape& shape, float radius, const SColour& colour, float inside = 0.0f);
    // Brightens the edge facing the top-left light and darkens the far one, over `width` pixels inside.
    void Bevel(const CShape& shape, float width, float strength);

    std::vector<uint8_t> Rgba() const;
    bool WritePng(const std::filesystem::path& path) const;

  private:
    // Runs `paint` for every pixel with its centre.
    void ForPixels(const std::function<void(int x, int y, float cx, float cy)>& paint) const;

    int mWidth;
    int mHeight;
    std::vector<SColour> mPixels;
};

} // namespace dvkfixture
