// The effects scene's banner, lantern box and crate, painted with the fixture painting library.
#include "FxYardPictures.h"

#include <dvkfixture/Canvas.h>
#include <dvkfixture/Materials.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace fxgen
{
namespace
{

using dvkfixture::CCanvas;
using dvkfixture::CShape;
using dvkfixture::FromArgb;
using dvkfixture::SColour;
using dvkfixture::SPoint2;

constexpr float kPi = 3.14159265358979f;

bool Write(const CCanvas& canvas, const std::filesystem::path& path)
{
    if (canvas.WritePng(path))
        return true;
    std::fprintf(stderr, "fxgen: cannot write %s\n", path.string().c_str());
    return false;
}

// A moth seen from above: two pairs of wings about its body.
void PaintMoth(CCanvas& canvas, float cx, float cy, float size, const SColour& colour)
{
    for (float side : {-1.0f, 1.0f})
    {
        canvas.Fill(CShape::Ellipse(cx + side * size * 0.45f, cy - size * 0.15f, size * 0.45f, size * 0.32f),
                    colour);
        canvas.Fill(CShape::Ellipse(cx + side * size * 0.35f, cy + size * 0.25f, size * 0.3f, size * 0.22f),
                    dvkfixture::Shaded(colour, 0.8f));
    }
    canvas.Fill(CShape::Ellipse(cx, cy, size * 0.1f, size * 0.4f), dvkfixture::Shaded(colour, 0.5f));
}

// Frame `frame` of 6 of the banner: a red cloth hung from a gilt rod on its pole, rippling in the wind
// (its free edge rises and falls with the phase), a pale moth sewn on it.
CCanvas BannerFrame(int frame)
{
    const int w = 120, h = 104;
    CCanvas canvas(w, h);
    const float phase = float(frame) * kPi / 3.0f;
    const SColour pole = FromArgb(0xFF4A3A2A), gilt = FromArgb(0xFFD8B050);
    canvas.Fill(
        CShape::RoundedRect(4, 0, 10, float(h), 2), [&](float x, float y)
        { return dvkfixture::Shaded(dvkfixture::WoodGrain(x, y, pole, 3, true, 7), 0.8f + 0.1f * (x - 4)); });
    canvas.Fill(CShape::Ellipse(7, 4, 5, 5), gilt);
    // The cloth: its top along the rod, the bottom edge and the free end waving.
    std::vector<SPoint2> edge;
    const int steps = 16;
    for (int i = 0; i <= steps; ++i)
    {
        const float t = float(i) / steps, x = 10 + t * 104;
        edge.push_back({x, 12 + t * 6 * std::sin(phase + t * 4.0f)});
    }
    for (int i = steps; i >= 0; --i)
    {
        const float t = float(i) / steps, x = 10 + t * 100;
        edge.push_back({x, 70 - t * 18 + t * 8 * std::sin(phase + t * 4.0f + 0.6f)});
    }
    const CShape cloth = CShape::Polygon(edge);
    canvas.Shadow(cloth, 2, 3, 3, 0.4f);
    canvas.Fill(cloth,
                [&](float x, float y)
                {
                    const float t = (x - 10) / 104;
                    const float fold = 0.75f + 0.35f * std::cos(phase + t * 4.0f + 0.3f);
                    const float weave = 0.95f + 0.05f * std::sin(y * 2.1f) * std::sin(x * 1.7f);
                    return dvkfixture::Shaded(FromArgb(0xFFB02830), fold * weave);
                });
    canvas.Fill(CShape::RoundedRect(10, 9, 114, 15, 2),
                [&](float x, float y) { return dvkfixture::Metal(x, y - 9, gilt, 6, 3); });
    const float lift = 4 * std::sin(phase + 1.6f);
    PaintMoth(canvas, 52, 40 + lift, 22, FromArgb(0xFFF0E0B0));
    canvas.Outline(cloth, 1.0f, SColour{0.2f, 0.02f, 0.02f, 0.7f});
    return canvas;
}

// Frame `frame` of 4 of the lantern box's picture: a wooden box on the ground whose glass shows a moth
// flying past the moon, a little further in each frame.
CCanvas LanternFrame(int frame)
{
    const int w = 140, h = 100;
    CCanvas canvas(w, h);
    const SColour wood = FromArgb(0xFF6A4A2C);
    const CShape box = CShape::RoundedRect(2, 4, float(w) - 2, float(h) - 2, 5);
    canvas.Shadow(box, 3, 3, 4, 0.5f);
    canvas.Fill(box, [&](float x, float y) { return dvkfixture::WoodGrain(x, y, wood, 4, false, 11); });
    canvas.Bevel(box, 3, 0.5f);
    const CShape glass = CShape::RoundedRect(16, 16, float(w) - 16, float(h) - 16, 3);
    canvas.Fill(glass,
                [&](float x, float y)
                {
                    const float t = (y - 16) / float(h - 32);
                    SColour sky = dvkfixture::Mix(FromArgb(0xFF1A2050), FromArgb(0xFF3A4A80), t);
                    const float star = dvkfixture::ValueNoise(x * 0.9f, y * 0.9f, 5) > 0.96f ? 0.8f : 0.0f;
                    return dvkfixture::Mix(sky, SColour{1, 1, 0.9f, 1}, star);
                });
    canvas.Glow(CShape::Ellipse(98, 36, 11, 11), 10, SColour{1, 0.95f, 0.7f, 0.5f});
    canvas.Fill(CShape::Ellipse(98, 36, 11, 11), FromArgb(0xFFF8F0C8));
    PaintMoth(canvas, 32 + 18 * float(frame - 1), 62 - 8 * float(frame - 1), 9, FromArgb(0xFFE8C890));
    canvas.Fill(CShape::RoundedRect(16, float(h) - 26, float(w) - 16, float(h) - 16, 0),
                FromArgb(0xFF1A2414));
    canvas.Outline(glass, 2.0f, dvkfixture::Shaded(wood, 0.5f));
    canvas.Fill(CShape::Ellipse(float(w) / 2, 9, 4, 3), FromArgb(0xFFD8B050)); // the brass knob on top
    canvas.Outline(box, 1.0f, SColour{0, 0, 0, 0.6f});
    return canvas;
}

// The crate of coloured glass: an open box with shards of blue, red, gold and green standing out of it,
// its shadow on the ground below.
CCanvas Crate()
{
    const float dx = kCrateRect.left - kCratePicture.left, w = kCrateRect.right - kCrateRect.left,
                h = kCrateRect.bottom - kCrateRect.top;
    CCanvas canvas(int(kCratePicture.right - kCratePicture.left),
                   int(kCratePicture.bottom - kCratePicture.top));
    canvas.Fill(CShape::Ellipse(dx + w / 2 + 4, h - 1, w / 2 + 4, 6), SColour{0.0f, 0.0f, 0.03f, 0.55f});
    const SColour glass[] = {FromArgb(0xFF3A6AE0), FromArgb(0xFFE03A40), FromArgb(0xFFF0C040),
                             FromArgb(0xFF3AB060)};
    for (int i = 0; i < 7; ++i)
    {
        const float x = dx + 8 + 9.0f * float(i), y = 6 + 5.0f * float(i % 3);
        const CShape shard = CShape::Polygon({{x, y + 18}, {x + 4, y}, {x + 12, y + 20}});
        canvas.Fill(shard, dvkfixture::WithAlpha(glass[i % 4], 0.92f));
        canvas.Outline(shard, 1.0f, SColour{1, 1, 1, 0.6f});
    }
    const CShape box = CShape::RoundedRect(dx + 4, 22, dx + w - 4, h - 2, 2);
    canvas.Shadow(box, 3, 3, 3, 0.5f);
    canvas.Fill(box, [&](float x, float y)
                { return dvkfixture::WoodGrain(x, y, FromArgb(0xFF8A6038), 3, false, 4); });
    for (float y : {34.0f, 46.0f})
        canvas.Fill(CShape::RoundedRect(dx + 4, y, dx + w - 4, y + 1.5f, 0), FromArgb(0xFF3A2414));
    canvas.Bevel(box, 2, 0.5f);
    canvas.Outline(box, 1.0f, SColour{0, 0, 0, 0.6f});
    return canvas;
}

} // namespace

bool WriteFxYardPictures(const std::filesystem::path& tex)
{
    bool ok = true;
    char name[32];
    for (int i = 1; i <= 6; ++i)
    {
        std::snprintf(name, sizeof(name), "fx_flag_%02d.png", i);
        ok = Write(BannerFrame(i), tex / name) && ok;
    }
    for (int i = 1; i <= 4; ++i)
    {
        std::snprintf(name, sizeof(name), "fx_scr_%02d.png", i);
        ok = Write(LanternFrame(i), tex / name) && ok;
    }
    return Write(Crate(), tex / "fx_crate.png") && ok;
}

} // namespace fxgen
