// Painted pictures of the cut-scenes.
#include "CutScenePictures.h"

#include <dvkfixture/Materials.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace rolik
{

using dvkfixture::CShape;
using dvkfixture::SColour;
using dvkfixture::SPoint2;

// The canvas size is the rectangle divided by the texel, rounded to the nearest whole pixel and
// never below 2 each way: 56 x 44 screen units at 0.5 give 112 x 88 pixels. The texel must be
// above zero, since it is a divisor here and in X, Y and L.
SPicture::SPicture(const dvkfixture::SScreenRect& r, float t)
    : rect(r), texel(t), canvas(std::max(2, int(std::lround((r.right - r.left) / t))),
                                std::max(2, int(std::lround((r.bottom - r.top) / t))))
{
}

// The border is cleared in a copy of the pixels, so the picture's own canvas stays as painted and
// can still be examined after writing.
bool WritePicture(const std::filesystem::path& data, const std::string& file, const SPicture& picture,
                  bool opaqueEdges)
{
    const dvkfixture::CCanvas& c = picture.canvas;
    std::vector<uint8_t> rgba = c.Rgba();
    // Four bytes per pixel, row by row, with alpha last: in a picture 112 wide, pixel (111, 0) has
    // its alpha at byte 447. Only alpha is cleared; the border keeps its colour.
    if (!opaqueEdges)
        for (int y = 0; y < c.Height(); ++y)
            for (int x = 0; x < c.Width(); ++x)
                if (y == 0 || x == 0 || y == c.Height() - 1 || x == c.Width() - 1)
                    rgba[(size_t(y) * c.Width() + x) * 4 + 3] = 0;
    if (dvkfixture::WritePng(data / "Textures" / "Roliki" / file, c.Width(), c.Height(), rgba))
        return true;
    std::fprintf(stderr, "rolikgen: cannot write %s\n", file.c_str());
    return false;
}

// Paints back to front: for each side the shadow, hind wing, eye spot, fore wing and feeler, then
// the body over the wing roots and the head last. The size must be above zero, as it is divided
// by; spread is not clamped.
void PaintMoth(SPicture& p, float cx, float cy, float size, float spread)
{
    dvkfixture::CCanvas& c = p.canvas;
    // Half the wing span in screen pixels. A folded moth keeps a quarter of it: size 50 and spread
    // 0.2 give 25 * 0.4 = 10.
    const float half = size / 2 * (0.25f + 0.75f * spread);
    const float s = size / 100.0f;
    for (const float side : {-1.0f, 1.0f})
    {
        // Points in moth units (100 from tip to tip): `at` on the body, `w` on the wings, which fold in.
        auto at = [&](float dx, float dy) { return SPoint2{p.X(cx + side * dx * s), p.Y(cy + dy * s)}; };
        const float k = half / (size / 2);
        auto w = [&](float dx, float dy) { return at(dx * k, dy); };
        // The hind wing under the fore wing: rounded, with an eye spot.
        const CShape hind =
            CShape::Polygon({at(3, 2), w(34, 6), w(40, 22), w(26, 34), at(6, 20)}).Grown(p.L(3 * s));
        // The root corners use `at`, which does not fold, so the wing stays joined to the body at
        // any spread while the outer corners draw in.
        const CShape fore =
            CShape::Polygon({at(3, -8), w(22, -26), w(50, -24), w(46, -8), w(30, 8), at(6, 6)})
                .Grown(p.L(2.5f * s));
        // One shadow for both wings together, laid down before either is filled.
        c.Shadow(fore.Union(hind), p.L(2 * s), p.L(3 * s), p.L(3 * s), 0.35f);
        const float wingX0 = cx, wingY0 = cy;
        auto wingShader = [&, side](float base, float warm)
        {
            // The returned shader runs after wingShader has ended, so its parameters are captured
            // by value; the picture outlives the fills and can be a reference.
            return [&p, side, base, warm, wingX0, wingY0, half, s](float x, float y)
            {
                const float sx = p.ScreenX(x), sy = p.ScreenY(y);
                const float along =
                    std::fabs(sx - wingX0) / std::max(half, 1.0f); // 0 at the body, 1 at the tip
                // A seed for each side keeps the grain of one wing from mirroring the other.
                const float grain = dvkfixture::Fbm(sx * 3, sy * 3, 18 * s, 3, side > 0 ? 11u : 12u);
                const float band = 0.5f + 0.5f * std::sin(along * 14.0f + (sy - wingY0) * 0.05f / s);
                const float shade =
                    base * (0.75f + 0.35f * grain) * (0.85f + 0.2f * band) * (0.8f + 0.35f * along);
                // Warmth raises red and lowers blue, leaving green alone: 1.0 gives factors 0.98
                // and 0.35, 0.4 gives 0.86 and 0.44.
                return SColour{std::min(1.0f, shade * (0.78f + 0.2f * warm)), std::min(1.0f, shade * 0.66f),
                               std::min(1.0f, shade * (0.5f - 0.15f * warm)), 1.0f};
            };
        };
        c.Fill(hind, wingShader(0.72f, 1.0f));
        c.Outline(hind, p.L(1.6f * s), SColour{0.93f, 0.86f, 0.7f, 0.7f});
        // Already in canvas pixels, so only the radii below go through L.
        const SPoint2 eye = w(24, 19);
        c.Fill(CShape::Ellipse(eye.x, eye.y, p.L(6 * s * (0.5f + 0.5f * spread)), p.L(6 * s)),
               SColour{0.2f, 0.12f, 0.08f, 0.9f});
        c.Fill(CShape::Ellipse(eye.x, eye.y, p.L(3.2f * s * (0.5f + 0.5f * spread)), p.L(3.2f * s)),
               SColour{0.95f, 0.7f, 0.3f, 0.95f});
        c.Fill(fore, wingShader(0.85f, 0.4f));
        // A dark band across the fore wing and a pale rim along its edge.
        c.Fill(CShape::Line(w(16, -18), w(30, 2), p.L(4 * s)).Intersect(fore),
               SColour{0.25f, 0.17f, 0.12f, 0.55f});
        c.Outline(fore, p.L(1.8f * s), SColour{0.96f, 0.9f, 0.74f, 0.75f});
        c.Bevel(fore, p.L(5 * s), 0.25f);
        // A feathered feeler.
        c.Fill(CShape::Line(at(2, -12), at(12 * (0.6f + 0.4f * spread), -30), p.L(1.4f * s)),
               SColour{0.3f, 0.22f, 0.15f, 1.0f});
        for (int i = 1; i <= 5; ++i)
        {
            const float t = float(i) / 6.0f;
            // Follows the feeler: with spread 1 the third barb, t = 0.5, starts at (7, -21),
            // midway between (2, -12) and (12, -30).
            const SPoint2 a = at(2 + 10 * (0.6f + 0.4f * spread) * t, -12 - 18 * t);
            c.Fill(CShape::Line(a, {a.x + side * p.L(2.5f * s), a.y - p.L(1.5f * s)}, p.L(0.9f * s)),
                   SColour{0.35f, 0.26f, 0.18f, 0.8f});
        }
    }
    // The furred body: thorax and a ringed abdomen.
    const CShape thorax = CShape::Ellipse(p.X(cx), p.Y(cy - 4 * s), p.L(5.5f * s), p.L(8 * s));
    const CShape abdomen = CShape::Ellipse(p.X(cx), p.Y(cy + 12 * s), p.L(4.5f * s), p.L(13 * s));
    // The two ellipses overlap, and joining them lets the fill and bevel treat the body as one
    // shape.
    const CShape body = thorax.Union(abdomen);
    c.Fill(body,
           [&p, cx, cy, s](float x, float y)
           {
               const float sx = p.ScreenX(x), sy = p.ScreenY(y);
               const float ring = 0.5f + 0.5f * std::sin((sy - cy) / (3.2f * s));
               // Brighter to the left: 1 on the centre line, capped at 1.4 from 2.4 moth units
               // left of it and held at 0.3 from 4.2 units right.
               const float lit = std::clamp(1.0f - (sx - cx) / (6 * s), 0.3f, 1.4f);
               const float fur = dvkfixture::Fbm(sx * 4, sy * 4, 6 * s, 2, 5u);
               const float k = (0.35f + 0.2f * ring * (sy > cy + 2 * s ? 1.0f : 0.0f) + 0.2f * fur) * lit;
               return SColour{k * 1.05f, k * 0.85f, k * 0.62f, 1.0f};
           });
    c.Bevel(body, p.L(3 * s), 0.35f);
    c.Fill(CShape::Ellipse(p.X(cx), p.Y(cy - 13 * s), p.L(3.5f * s), p.L(3 * s)),
           SColour{0.22f, 0.16f, 0.11f, 1});
}

} // namespace rolik
