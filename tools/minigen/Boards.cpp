// The shared painter of the mini-game boards (Boards.h), over dvkfixture's shapes and materials.
#include "Boards.h"

#include "MiniGen.h"
#include "Paint.h"

#include <dvkfixture/Materials.h>

#include <algorithm>
#include <cmath>

namespace minigen::boards
{

using dvkfixture::FromArgb;
using dvkfixture::Mix;
using dvkfixture::Shaded;
using dvkfixture::SmoothStep;

namespace
{

float Tone(uint32_t a, uint32_t b)
{
    return float(paint::Hash(a, b) % 1000u) / 1000.0f;
}

} // namespace

SColour Planks(float x, float y, uint32_t base, float plank, bool vertical, uint32_t seed)
{
    const float across = vertical ? x : y, along = vertical ? y : x;
    const int index = int(std::floor(across / plank));
    const float in = across - float(index) * plank;
    // Each plank its own tone and its own grain; its butt joints staggered along it.
    const SColour tinted = Shaded(FromArgb(base), 0.86f + 0.24f * Tone(uint32_t(index), seed));
    const float butt = plank * 9.0f;
    const float offset = Tone(uint32_t(index), seed + 1) * butt;
    const float u = std::fmod(along + offset, butt);
    SColour wood = dvkfixture::WoodGrain(x, y + float(index) * 37.0f, tinted, plank * 0.22f, vertical,
                                         seed + uint32_t(index));
    const float seam = std::min(in, plank - in), joint = std::min(u, butt - u);
    const float dark = 1.0f - SmoothStep(0.4f, 1.8f, std::min(seam, joint));
    // The plank's edges rounded: lit along its upper edge, shaded along its lower one.
    const float round =
        0.08f * (1.0f - SmoothStep(1.0f, 4.0f, in)) - 0.10f * (1.0f - SmoothStep(1.0f, 4.0f, plank - in));
    wood = Shaded(wood, 1.0f + round);
    return Mix(wood, Shaded(FromArgb(base), 0.28f), dark);
}

SColour Wood(float x, float y, uint32_t base, bool vertical, uint32_t seed)
{
    return dvkfixture::WoodGrain(x, y, FromArgb(base), 7.0f, vertical, seed);
}

SColour Metal(float x, float y, uint32_t base, uint32_t seed)
{
    const float streak = dvkfixture::ValueNoise(x / 60.0f, y * 1.4f, seed) - 0.5f;
    const float fine = dvkfixture::ValueNoise(x / 8.0f, y * 3.0f, seed + 5) - 0.5f;
    const float tarnish = dvkfixture::Fbm(x, y, 90.0f, 3, seed + 9) - 0.5f;
    return Shaded(FromArgb(base), 1.0f + 0.10f * streak + 0.05f * fine + 0.14f * tarnish);
}

SColour Paper(float x, float y, uint32_t base, uint32_t seed)
{
    const float mottle = dvkfixture::Fbm(x, y, 70.0f, 4, seed) - 0.5f;
    const float fibre = dvkfixture::ValueNoise(x * 0.9f, y * 0.25f, seed + 3) - 0.5f;
    const SColour paper = Shaded(FromArgb(base), 1.0f + 0.10f * mottle + 0.05f * fibre);
    // Foxing: a few faint brown spots.
    const float spot = dvkfixture::Fbm(x, y, 18.0f, 2, seed + 17);
    return Mix(paper, Shaded(FromArgb(0xFFA07840), 1.0f), 0.18f * SmoothStep(0.76f, 0.88f, spot));
}

SColour Rock(float x, float y, uint32_t base, uint32_t seed)
{
    const float mottle = dvkfixture::Fbm(x, y, 40.0f, 4, seed) - 0.5f;
    const float speck = paint::Grain(int(x), int(y), seed);
    const float pit = SmoothStep(0.70f, 0.78f, dvkfixture::ValueNoise(x * 0.35f, y * 0.35f, seed + 21));
    return Shaded(FromArgb(base), 1.0f + 0.28f * mottle + 0.05f * speck - 0.25f * pit);
}

SColour Masonry(float x, float y, uint32_t base, float block, float course, uint32_t seed)
{
    return dvkfixture::Stone(x, y, FromArgb(base), block, course, seed);
}

SColour Felt(float x, float y, uint32_t base, uint32_t seed)
{
    const float fuzz = paint::Grain(int(x), int(y), seed);
    const float cloud = dvkfixture::Fbm(x, y, 30.0f, 3, seed + 2) - 0.5f;
    return Shaded(FromArgb(base), 1.0f + 0.06f * fuzz + 0.10f * cloud);
}

Shader PlanksOf(uint32_t base, float plank, bool vertical, uint32_t seed)
{
    return [=](float x, float y) { return Planks(x, y, base, plank, vertical, seed); };
}
Shader WoodOf(uint32_t base, bool vertical, uint32_t seed)
{
    return [=](float x, float y) { return Wood(x, y, base, vertical, seed); };
}
Shader MetalOf(uint32_t base, uint32_t seed)
{
    return [=](float x, float y) { return Metal(x, y, base, seed); };
}
Shader PaperOf(uint32_t base, uint32_t seed)
{
    return [=](float x, float y) { return Paper(x, y, base, seed); };
}
Shader RockOf(uint32_t base, uint32_t seed)
{
    return [=](float x, float y) { return Rock(x, y, base, seed); };
}
Shader FeltOf(uint32_t base, uint32_t seed)
{
    return [=](float x, float y) { return Felt(x, y, base, seed); };
}
Shader Flat(uint32_t argb)
{
    const SColour c = FromArgb(argb);
    return [=](float, float) { return c; };
}

Shader Sphere(float cx, float cy, float r, uint32_t base)
{
    const SColour c = FromArgb(base);
    return [=](float x, float y)
    { return Shaded(c, 0.6f + 0.5f * dvkfixture::SphereLight((x - cx) / r, (y - cy) / r)); };
}

void Raised(CCanvas& canvas, const CShape& shape, const Shader& surface, float bevel, float shadow,
            float shadowOpacity)
{
    if (shadow > 0.0f)
        canvas.Shadow(shape, shadow * 0.6f, shadow, shadow * 0.8f, shadowOpacity);
    canvas.Fill(shape, surface);
    if (bevel > 0.0f)
        canvas.Bevel(shape, bevel, 0.45f);
}

void Sunken(CCanvas& canvas, const CShape& shape, const Shader& surface, float depth, float dark)
{
    canvas.Fill(shape, [&](float x, float y) { return Shaded(surface(x, y), dark); });
    canvas.Bevel(shape, depth, -0.5f);
    // The upper left rim throws its shadow into the well.
    const CShape rim = shape.Minus(shape.Moved(depth * 0.6f, depth));
    canvas.Fill(rim, SColour{0.0f, 0.0f, 0.0f, 0.25f});
}

void Frame(CCanvas& canvas, float left, float top, float right, float bottom, float width,
           const Shader& surface, float radius)
{
    const CShape outer = CShape::RoundedRect(left, top, right, bottom, radius);
    const CShape inner = CShape::RoundedRect(left + width, top + width, right - width, bottom - width,
                                             std::max(1.0f, radius - width));
    const CShape frame = outer.Minus(inner);
    canvas.Shadow(outer.Minus(inner.Grown(-2.0f)), 4.0f, 6.0f, 5.0f, 0.5f);
    canvas.Fill(frame, surface);
    canvas.Bevel(outer, width * 0.45f, 0.5f);
    // The inner edge faces away from the light on its upper left.
    canvas.Bevel(inner.Grown(2.0f).Minus(inner.Grown(-1.0f)).Union(inner), 2.0f, -0.35f);
}

void Screw(CCanvas& canvas, float cx, float cy, float radius, uint32_t metal, float angle)
{
    const CShape head = CShape::Ellipse(cx, cy, radius, radius);
    canvas.Shadow(head, 1.0f, 1.5f, 1.5f, 0.5f);
    const SColour base = FromArgb(metal);
    canvas.Fill(head,
                [&](float x, float y)
                {
                    const float nx = (x - cx) / radius, ny = (y - cy) / radius;
                    return Shaded(base, 0.55f + 0.6f * dvkfixture::SphereLight(nx, ny));
                });
    const SPoint2 d{std::cos(angle) * radius * 0.75f, std::sin(angle) * radius * 0.75f};
    canvas.Fill(CShape::Line({cx - d.x, cy - d.y}, {cx + d.x, cy + d.y}, std::max(1.2f, radius * 0.28f)),
                Shaded(base, 0.3f));
}

void Cord(CCanvas& canvas, SPoint2 a, SPoint2 b, float width, uint32_t colour, uint32_t seed)
{
    const float dx = b.x - a.x, dy = b.y - a.y, length = std::max(1e-3f, std::hypot(dx, dy));
    const float ux = dx / length, uy = dy / length;
    const SColour base = FromArgb(colour);
    const CShape line = CShape::Line(a, b, width);
    canvas.Fill(line,
                [&](float x, float y)
                {
                    const float along = (x - a.x) * ux + (y - a.y) * uy;
                    const float across = ((x - a.x) * -uy + (y - a.y) * ux) / (width * 0.5f); // -1..1
                    // Round across, brighter on the side facing the top left, with strands twisting along.
                    const float light = 0.95f - 0.45f * across * across - 0.15f * across * (ux - uy);
                    const float strand = 0.5f + 0.5f * std::sin((along + across * width * 0.6f) * 0.9f);
                    const float fuzz = 0.04f * paint::Grain(int(x), int(y), seed);
                    return Shaded(base, light * (0.82f + 0.22f * strand) + fuzz);
                });
}

void Highlight(CCanvas& canvas, float cx, float cy, float rx, float ry, float strength)
{
    dvkfixture::GlassHighlight(canvas, cx, cy, rx, ry, strength);
}

void Vignette(CCanvas& canvas, float strength)
{
    const float w = float(canvas.Width()), h = float(canvas.Height());
    canvas.FillAll(
        [&](float x, float y)
        {
            const float u = (x / w - 0.5f) * 2.0f, v = (y / h - 0.5f) * 2.0f;
            const float r = std::sqrt(u * u * 0.8f + v * v);
            return SColour{0.0f, 0.0f, 0.0f, strength * SmoothStep(0.6f, 1.5f, r)};
        });
}

void Noise(CCanvas& canvas, float amount, uint32_t seed)
{
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
        {
            const float g = paint::Grain(x, y, seed) * amount;
            if (canvas.At(x, y).a > 0.0f)
                canvas.Blend(x, y, g > 0 ? SColour{1, 1, 1, g} : SColour{0, 0, 0, -g});
        }
}

std::string Save(const std::string& name, const CCanvas& canvas)
{
    const fs::path path = gData / "Models" / "MiniGame" / (name + ".png");
    Check(canvas.WritePng(path), path);
    return "MiniGame/" + name + ".png";
}

// --- added for the boards of games 26, 34, 35, 39 and 42 ---

SColour LaidRope(float u, float v, uint32_t colour, float lay, uint32_t seed)
{
    // Three strands a lay, each rounded between its grooves; a groove runs aslant, half a strand
    // further along on the rope's far side.
    const float phase = v / lay * 3.0f + u * 0.25f;
    const float in = phase - std::floor(phase); // 0..1 across one strand
    const float strand = std::sin(in * 3.14159265f);
    const float round = 1.0f - 0.55f * u * u - 0.18f * u;
    // Fibres along each strand, the same in every strand so that a picture of one strand repeats.
    const float fibre = 0.08f * (dvkfixture::ValueNoise(in * 10.0f, u * 4.0f + 40.0f, seed) - 0.5f);
    const float k = round * (0.62f + 0.42f * strand) + fibre;
    return Shaded(FromArgb(colour), std::max(0.15f, k));
}

void Coil(CCanvas& canvas, float cx, float cy, float inner, int turns, float width, uint32_t colour,
          uint32_t seed)
{
    const float outer = inner + width * float(turns);
    const CShape disc = CShape::Ellipse(cx, cy, outer, outer).Minus(CShape::Ellipse(cx, cy, inner, inner));
    canvas.Shadow(disc, 5.0f, 7.0f, 6.0f, 0.55f);
    const float lay = width * 1.6f;
    const float strands = std::round(6.2831853f * (inner + outer) * 0.5f * 3.0f / lay);
    canvas.Fill(disc,
                [&](float x, float y)
                {
                    const float dx = x - cx, dy = y - cy, r = std::hypot(dx, dy);
                    // A spiral: the radius climbs one rope width a turn, so the rings run into each other.
                    const float angle = std::atan2(dy, dx);
                    const float t = (r - inner) / width - angle / 6.2831853f;
                    const float across = (t - std::floor(t)) * 2.0f - 1.0f;
                    // The side facing the top left light is the ring's inner side on the lower right.
                    const float facing = -(dx + dy) / std::max(1.0f, r) * 0.7f;
                    // Along the rope in turns, even across the angle's cut; a whole number of lays a
                    // turn, so the strands meet there.
                    const float along = (std::floor(t) + angle / 6.2831853f) * strands * lay / 3.0f;
                    SColour c = LaidRope(across * (0.9f + 0.1f * facing), along, colour, lay, seed);
                    const float groove = 1.0f - SmoothStep(0.75f, 1.0f, std::fabs(across));
                    return Shaded(c, 0.55f + 0.45f * groove);
                });
}

void Rod(CCanvas& canvas, SPoint2 a, SPoint2 b, float width, uint32_t colour)
{
    const float dx = b.x - a.x, dy = b.y - a.y, length = std::max(1e-3f, std::hypot(dx, dy));
    const CShape bar = CShape::Line(a, b, width);
    canvas.Shadow(bar, width * 0.3f, width * 0.45f, width * 0.35f, 0.5f);
    const SColour base = FromArgb(colour);
    const float half = width * 0.5f;
    canvas.Fill(bar,
                [&](float x, float y)
                {
                    // The bar's surface normal: across it in the board's plane, towards the viewer at its
                    // axis; the light comes from the top left and a little from the front.
                    const float t =
                        std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (length * length), 0.0f, 1.0f);
                    const float px = x - (a.x + t * dx), py = y - (a.y + t * dy);
                    const float ux = px / half, uy = py / half;
                    const float r2 = std::min(1.0f, ux * ux + uy * uy);
                    const float uz = std::sqrt(1.0f - r2);
                    const float diffuse = std::max(0.0f, -0.55f * ux - 0.55f * uy + 0.63f * uz);
                    // The highlight: the reflected light is brightest where the normal halves light and
                    // view.
                    const float hx = -0.32f, hy = -0.32f, hz = 0.89f;
                    const float highlight = std::pow(std::max(0.0f, ux * hx + uy * hy + uz * hz), 24.0f);
                    SColour c = Shaded(base, 0.35f + 0.85f * diffuse);
                    return Mix(c, SColour{1.0f, 1.0f, 1.0f, 1.0f}, 0.8f * highlight);
                });
}

Shader TiledX(const Shader& surface, float width, float band, uint32_t mean)
{
    const SColour m = FromArgb(mean);
    return [=](float x, float y)
    {
        const float at = x - width * std::floor(x / width);
        const SColour c = surface(at, y);
        if (at < width - band)
            return c;
        // Two unlike patterns mixed half and half lose contrast: the mix is stretched about the mean
        // back to the contrast of one.
        const float t = SmoothStep(width - band, width, at);
        const SColour mixed = Mix(c, surface(at - width, y), t);
        const float k = 1.0f / std::sqrt((1.0f - t) * (1.0f - t) + t * t);
        auto stretch = [&](float v, float mv) { return std::clamp(mv + (v - mv) * k, 0.0f, 1.0f); };
        return SColour{stretch(mixed.r, m.r), stretch(mixed.g, m.g), stretch(mixed.b, m.b), mixed.a};
    };
}

} // namespace minigen::boards
