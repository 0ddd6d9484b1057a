// The hidden-object rooms' pictures. Every thing is painted in an `SBox`: a canvas whose thing lies `m`
// pixels in from its top left corner, so that its shadow has room around it. In a backdrop each piece of
// furniture and clutter is painted in a box of its own and laid over the room, which keeps the large
// picture quick to paint; the light falls from the top left, in the storeroom from its window.
#include "HiddenObjectPainters.h"

#include <dvkfixture/Materials.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace hidden
{
namespace
{

using dvkfixture::CCanvas;
using dvkfixture::CShape;
using dvkfixture::FromArgb;
using dvkfixture::Mix;
using dvkfixture::SColour;
using dvkfixture::Shaded;
using dvkfixture::SmoothStep;
using dvkfixture::SPoint2;
using dvkfixture::WithAlpha;

constexpr float kPi = 3.14159265f;
// The size of a backdrop in pixels. The rooms below place their furniture at literal pixel
// positions on this grid, so changing these two numbers resizes the canvas without moving or
// scaling what stands on it.
constexpr int kW = 1024, kH = 768;

// Translates fractions of a thing's own width and height into canvas pixels, so that one painter
// serves a small icon and a large prop alike. Fractions below 0 or above 1 are allowed and reach
// into the margin, as the cupboard's cornice does with -0.04 and 1.04.
struct SBox
{
    // Only a reference: the canvas belongs to the caller and has to outlive the box and every
    // shader made from it.
    CCanvas& c;
    // The margin `m` is counted once at the left and once at the top, while `w` and `h` are the
    // thing's size without it. With m = 14 and w = 64 the thing covers the columns 14 to 78, and
    // its middle is 46.
    float m, w, h;
    // Reaches the textures through MetalShader and WoodShader. Painters that call a texture with a
    // number of their own, such as the rug or the barrel, do not read it.
    uint32_t seed;

    // X and Y give positions and include the margin. Radii and thicknesses are lengths and are
    // written `p.w * f` or `p.h * f` instead; using X for a length would make it too long by `m`.
    float X(float f) const { return m + f * w; }
    float Y(float f) const { return m + f * h; }
    // A length measured on the shorter side, the same across and down, so a bead drawn with it as
    // both radii stays round in a long box. In a box of 100 by 40, L(0.5) is 20.
    float L(float f) const { return f * std::min(w, h); }
};

using BoxPainter = std::function<void(SBox&)>;

// Short form for the many literal colours. Each one passed in has FF as its alpha, so a
// translucent paint is made with WithAlpha or written out as an SColour in floats.
SColour C(uint32_t argb)
{
    return FromArgb(argb);
}

// A round body upright between x0 and x1, lit from the left.
float Cyl(float x, float x0, float x1)
{
    // Spreads x over -1 to 1 across the body; for x0 = 10 and x1 = 30, x = 20 gives 0. The clamp
    // keeps pixels on or past the edge just inside the sphere's rim, which matters because many
    // shapes are a little wider than the span they are lit by. x0 and x1 must differ, as their
    // distance is the divisor.
    return dvkfixture::SphereLight(std::clamp((x - x0) / (x1 - x0) * 2.0f - 1.0f, -0.98f, 0.98f), 0.0f);
}

// A repeatable number from 0 to 1, both ends included, for a grid cell and a seed. The arithmetic
// is unsigned, so it wraps instead of overflowing, and a negative cell is as good as any other.
float Hash(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    // The shifts fold the high bits into the low ones, which is needed because only the lowest 24
    // bits are kept in the end. A float holds 24 bits exactly, so the largest value divides to
    // exactly 1.
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}

// Blends one canvas over another with its top left corner at (ox, oy). The offset may be negative,
// as for the ceiling beam that starts left of the picture, so this counts on Blend accepting
// positions outside the canvas.
void Over(CCanvas& to, const CCanvas& from, int ox, int oy)
{
    for (int y = 0; y < from.Height(); ++y)
        for (int x = 0; x < from.Width(); ++x)
            if (const SColour s = from.At(x, y); s.a > 0.0f)
                to.Blend(ox + x, oy + y, s);
}

// Paints a thing of the backdrop over the screen rectangle l t r b (whole pixels) in a box of its own.
void Prop(CCanvas& back, float l, float t, float r, float b, const BoxPainter& paint, uint32_t seed = 1,
          int margin = 14)
{
    // The margin is added on both sides: the clock from 640 to 704 gets a piece 64 + 28 = 92
    // pixels wide. Whatever a painter draws farther out than the margin has no pixels to land on,
    // so wide shadows need a larger one.
    CCanvas piece(int(r - l) + 2 * margin, int(b - t) + 2 * margin);
    SBox box{piece, float(margin), r - l, b - t, seed};
    // The painter runs here and is not kept, which is why the rooms can pass lambdas that capture
    // their locals by reference.
    paint(box);
    // Taking off the same margin that the box added puts the painter's X(0), Y(0) exactly on (l,
    // t). For the clock the piece starts at column 626 and its content at 640.
    Over(back, piece, int(l) - margin, int(t) - margin);
}

// A thing's body: its contact shadow, the fill, the bevel and a dark edge.
void Body(SBox& p, const CShape& shape, const CCanvas::Shader& shader, float shadow = 0.5f,
          float bevel = 0.5f)
{
    // The shadow is pushed right and down, away from the light at the top left, and grows with the
    // thing. For a shorter side of 50 pixels it is 3 + 1 = 4 to the right and 4 + 1 = 5 down; the
    // added pixel keeps it visible on tiny icons. Parts that sit on an already shadowed body pass
    // 0 to leave it out.
    if (shadow > 0.0f)
        p.c.Shadow(shape, p.L(0.06f) + 1.0f, p.L(0.08f) + 1.0f, p.L(0.06f) + 1.0f, shadow);
    // The fill comes after the shadow, which it covers except where the shadow sticks out, and
    // before the bevel and the outline, which are blended on top of it and would vanish under a
    // later fill.
    p.c.Fill(shape, shader);
    if (bevel > 0.0f)
        p.c.Bevel(shape, std::max(1.0f, p.L(0.08f)), bevel);
    // The edge has a fixed width in pixels, so it does not thicken with the thing.
    p.c.Outline(shape, 0.8f, SColour{0.08f, 0.05f, 0.03f, 0.55f});
}

// The shader keeps the box by reference and copies the rest, so it must be used while the box is
// alive; the painters hand it straight to Body or Fill. The span x0 to x1 is the part that is
// rounded as one cylinder, usually the part's own left and right edge and not those of the whole
// box.
CCanvas::Shader MetalShader(const SBox& p, const SColour& base, float x0, float x1)
{
    return [&p, base, x0, x1](float x, float y)
    { return Shaded(dvkfixture::Metal(x, y - p.m, base, p.h, p.seed), Cyl(x, x0, x1)); };
}

// The light falls off diagonally over the whole box, not over the single plank: with `light` 1 it
// is 1.1 at the top left corner, 0.9 in the middle and 0.7 at the bottom right. Separate planks of
// one piece of furniture thus share one fall of light. Like MetalShader, the result refers to the
// box and must not outlive it.
CCanvas::Shader WoodShader(const SBox& p, const SColour& base, float ring, bool vertical, float light = 1.0f)
{
    return [&p, base, ring, vertical, light](float x, float y)
    {
        // The lower bound of one pixel keeps a box without width or height from dividing by zero.
        const float k =
            light * (1.1f - 0.2f * ((x - p.m) / std::max(p.w, 1.0f) + (y - p.m) / std::max(p.h, 1.0f)));
        return Shaded(dvkfixture::WoodGrain(x, y, base, ring, vertical, p.seed), k);
    };
}

// ------------------------------------------------------------------ the things to find

void PaintThimble(SBox& p)
{
    const SColour brass = C(0xFFC89A48);
    // Wall, domed top and rim are joined into one shape first, so that Body gives them a single
    // shadow and a single outline with no seams where they overlap.
    const CShape body = CShape::Polygon({{p.X(0.2f), p.Y(0.2f)},
                                         {p.X(0.8f), p.Y(0.2f)},
                                         {p.X(0.9f), p.Y(0.86f)},
                                         {p.X(0.1f), p.Y(0.86f)}})
                            .Union(CShape::Ellipse(p.X(0.5f), p.Y(0.22f), p.w * 0.3f, p.h * 0.16f))
                            .Union(CShape::RoundedRect(p.X(0.04f), p.Y(0.8f), p.X(0.96f), p.Y(0.98f), 1.5f));
    Body(p, body, MetalShader(p, brass, p.X(0.05f), p.X(0.95f)));
    // Odd rows are shifted by 0.07, half the column step of 0.14, so the dimples sit in the gaps
    // of the row above. Row 1 starts at u = 0.37, row 0 at 0.30. The dimples keep a radius of 0.7
    // pixel at every size.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
        {
            const float v = 0.22f + 0.14f * float(row),
                        u = 0.3f + 0.14f * float(col) + 0.07f * float(row % 2);
            p.c.Fill(CShape::Ellipse(p.X(u), p.Y(v), 0.7f, 0.7f), SColour{0.25f, 0.16f, 0.05f, 0.6f});
        }
    p.c.Fill(CShape::RoundedRect(p.X(0.06f), p.Y(0.8f), p.X(0.94f), p.Y(0.84f), 0.5f), Shaded(brass, 1.35f));
}

void PaintBell(SBox& p)
{
    const SColour brass = C(0xFFB88A3A);
    const CShape handle = CShape::RoundedRect(p.X(0.42f), p.Y(0.05f), p.X(0.58f), p.Y(0.34f), 1.5f)
                              .Union(CShape::Ellipse(p.X(0.5f), p.Y(0.07f), p.w * 0.12f, p.h * 0.07f));
    // The handle goes first: the bell's shoulder rises to 0.29 of the height and covers the
    // handle's lower end at 0.34.
    Body(p, handle, WoodShader(p, C(0xFF3A2418), 2.0f, true));
    // The outline flares from the shoulder to the lip, and the two ellipses round off the straight
    // top and bottom edges. Only the lower one, the mouth, reaches the full width.
    const CShape bell = CShape::Polygon({{p.X(0.32f), p.Y(0.34f)},
                                         {p.X(0.68f), p.Y(0.34f)},
                                         {p.X(0.76f), p.Y(0.6f)},
                                         {p.X(0.96f), p.Y(0.86f)},
                                         {p.X(0.04f), p.Y(0.86f)},
                                         {p.X(0.24f), p.Y(0.6f)}})
                            .Union(CShape::Ellipse(p.X(0.5f), p.Y(0.36f), p.w * 0.19f, p.h * 0.07f))
                            .Union(CShape::Ellipse(p.X(0.5f), p.Y(0.87f), p.w * 0.47f, p.h * 0.08f));
    Body(p, bell, MetalShader(p, brass, p.X(0.04f), p.X(0.96f)));
    // The clapper is painted last. It spans 0.90 to 1.0 of the height while the mouth ends at
    // 0.95, so half of it lies over the lip and half hangs below.
    p.c.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.95f), p.w * 0.1f, p.h * 0.05f), C(0xFF2A2018));
    dvkfixture::GlassHighlight(p.c, p.X(0.34f), p.Y(0.55f), p.w * 0.06f, p.h * 0.12f, 0.5f);
}

void PaintPipe(SBox& p)
{
    const SColour wood = C(0xFF6A3E22);
    // The stem runs on to 0.72 of the width, past the bowl's left side at 0.68, so that the bowl
    // painted over it leaves no gap at the joint.
    const CShape stem = CShape::Line({p.X(0.04f), p.Y(0.3f)}, {p.X(0.72f), p.Y(0.62f)}, p.h * 0.2f);
    Body(
        p, stem, [&](float, float) { return C(0xFF2A1A12); }, 0.4f, 0.3f);
    const CShape bowl = CShape::RoundedRect(p.X(0.68f), p.Y(0.08f), p.X(0.96f), p.Y(0.72f), p.w * 0.04f)
                            .Union(CShape::Ellipse(p.X(0.82f), p.Y(0.72f), p.w * 0.14f, p.h * 0.24f));
    Body(p, bowl, WoodShader(p, wood, 2.0f, true));
    p.c.Fill(CShape::Ellipse(p.X(0.82f), p.Y(0.1f), p.w * 0.11f, p.h * 0.08f), C(0xFF1A100A));
}

void PaintSpectacles(SBox& p)
{
    const SColour wire = C(0xFF8A6A30);
    for (const float u : {0.26f, 0.74f})
    {
        const CShape lens = CShape::Ellipse(p.X(u), p.Y(0.58f), p.w * 0.21f, p.h * 0.38f);
        // Only the rim casts a shadow: the lens minus the same lens shrunk by 1.5 pixels is a thin
        // ring. A shadow of the full lens would show as a dark patch through the glass, whose fill
        // is only 22 percent opaque.
        p.c.Shadow(lens.Minus(lens.Grown(-1.5f)), 1.0f, 1.5f, 1.0f, 0.5f);
        p.c.Fill(lens, SColour{0.85f, 0.92f, 1.0f, 0.22f});
        p.c.Outline(lens, 1.6f, wire);
        dvkfixture::GlassHighlight(p.c, p.X(u - 0.08f), p.Y(0.45f), p.w * 0.04f, p.h * 0.1f, 0.6f);
    }
    p.c.Fill(CShape::Line({p.X(0.46f), p.Y(0.45f)}, {p.X(0.54f), p.Y(0.45f)}, 1.4f), wire);
    p.c.Fill(CShape::Line({p.X(0.05f), p.Y(0.5f)}, {p.X(0.0f), p.Y(0.12f)}, 1.2f), wire);
    p.c.Fill(CShape::Line({p.X(0.95f), p.Y(0.5f)}, {p.X(1.0f), p.Y(0.12f)}, 1.2f), wire);
}

void PaintBrush(SBox& p)
{
    const CShape handle = CShape::RoundedRect(p.X(0.3f), p.Y(0.34f), p.X(0.7f), p.Y(1.0f), p.w * 0.18f);
    Body(p, handle, [&](float x, float) { return Shaded(C(0xFF9A2A22), Cyl(x, p.X(0.3f), p.X(0.7f))); });
    const CShape ferrule = CShape::RoundedRect(p.X(0.24f), p.Y(0.22f), p.X(0.76f), p.Y(0.36f), 1.0f);
    // No shadow here, since the ferrule would cast it on the handle and the handle has laid one
    // already. It overlaps the handle from 0.34 to 0.36 and hides its upper end.
    Body(p, ferrule, MetalShader(p, C(0xFFB0B0B4), p.X(0.24f), p.X(0.76f)), 0.0f);
    const CShape bristles = CShape::Polygon({{p.X(0.24f), p.Y(0.23f)},
                                             {p.X(0.76f), p.Y(0.23f)},
                                             {p.X(0.64f), p.Y(0.02f)},
                                             {p.X(0.36f), p.Y(0.02f)}});
    Body(
        p, bristles,
        [&](float x, float y)
        {
            // The sine over x draws the single hairs, with a brightness between 0.55 and 1.15. Its
            // period is about two pixels whatever the size of the brush.
            const SColour hair = Shaded(C(0xFF7A5A38), 0.85f + 0.3f * std::sin(x * 3.1f));
            // The edges are given from the lower to the higher point on the canvas, so the blue
            // grows upwards: none below 0.12 of the height, full from 0.04 up.
            return Mix(hair, C(0xFF2A5AA0), SmoothStep(p.Y(0.12f), p.Y(0.04f), y)); // blue paint on the tip
        },
        0.0f, 0.2f);
}

void PaintRing(SBox& p)
{
    const SColour gold = C(0xFFE0B040);
    // The hole is cut out of the shape, so what lies behind shows through it. Its centre is 0.02
    // lower than the band's, which makes the band thicker at the top, 0.18 of the height against
    // 0.14 at the bottom.
    const CShape band = CShape::Ellipse(p.X(0.5f), p.Y(0.62f), p.w * 0.44f, p.h * 0.34f)
                            .Minus(CShape::Ellipse(p.X(0.5f), p.Y(0.64f), p.w * 0.28f, p.h * 0.18f));
    Body(p, band, MetalShader(p, gold, p.X(0.06f), p.X(0.94f)));
    const CShape stone = CShape::Ellipse(p.X(0.5f), p.Y(0.24f), p.w * 0.18f, p.h * 0.2f);
    // The stone reaches down to 0.44 of the height and the band starts at 0.28, so painting it
    // second seats it in the gold.
    Body(
        p, stone, [&](float x, float) { return Shaded(C(0xFFC0182A), Cyl(x, p.X(0.32f), p.X(0.68f))); },
        0.3f);
    dvkfixture::GlassHighlight(p.c, p.X(0.44f), p.Y(0.18f), p.w * 0.05f, p.h * 0.06f, 0.8f);
}

void PaintScissors(SBox& p)
{
    const SColour steel = C(0xFF9A9EA6);
    const SPoint2 pivot{p.X(0.42f), p.Y(0.5f)};
    // The two blades mirror each other about the middle line. The one that ends high takes its
    // width below the pivot and the one that ends low takes it above, so they cross there. Being
    // one shape they get one outline and no line between them.
    const CShape blades =
        CShape::Polygon(
            {pivot, {p.X(1.0f), p.Y(0.3f)}, {p.X(0.98f), p.Y(0.38f)}, {pivot.x, pivot.y + p.h * 0.12f}})
            .Union(CShape::Polygon(
                {{pivot.x, pivot.y - p.h * 0.12f}, {p.X(0.98f), p.Y(0.62f)}, {p.X(1.0f), p.Y(0.7f)}, pivot}));
    Body(p, blades, MetalShader(p, steel, p.X(0.4f), p.X(1.0f)), 0.45f, 0.4f);
    for (const float v : {0.26f, 0.74f})
    {
        const CShape loop = CShape::Ellipse(p.X(0.15f), p.Y(v), p.w * 0.13f, p.h * 0.22f);
        // A finger loop is the ellipse minus a shrunken copy. The wall is a tenth of the height
        // but at least 1.6 pixels, or it would disappear in a small icon.
        const CShape ring = loop.Minus(loop.Grown(-std::max(1.6f, p.h * 0.1f)));
        Body(p, ring.Union(CShape::Line({p.X(0.27f), p.Y(v)}, pivot, p.h * 0.14f)),
             MetalShader(p, Shaded(steel, 0.8f), p.X(0.0f), p.X(0.45f)), 0.45f, 0.3f);
    }
    // The rivet is drawn last because both loop arms end at the pivot and would otherwise cover
    // it.
    p.c.Fill(CShape::Ellipse(pivot.x, pivot.y, 1.3f, 1.3f), C(0xFF2A2A30));
}

void PaintCompass(SBox& p)
{
    const SColour brass = C(0xFFC09040);
    p.c.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.06f), p.w * 0.09f, p.h * 0.07f), brass);
    const CShape caseShape = CShape::Ellipse(p.X(0.5f), p.Y(0.55f), p.w * 0.46f, p.h * 0.43f);
    Body(p, caseShape, MetalShader(p, brass, p.X(0.04f), p.X(0.96f)));
    const CShape face = CShape::Ellipse(p.X(0.5f), p.Y(0.55f), p.w * 0.33f, p.h * 0.31f);
    p.c.Fill(face, C(0xFFEDE2C4));
    p.c.Outline(face, 0.8f, C(0xFF5A4020));
    // Both halves of the needle stand on the same base line through the centre at 0.55, one
    // pointing up to 0.29 and the other down to 0.81. Each is 0.26 long, which stays inside the
    // face with its radius of 0.31.
    p.c.Fill(CShape::Polygon({{p.X(0.5f), p.Y(0.29f)}, {p.X(0.56f), p.Y(0.55f)}, {p.X(0.44f), p.Y(0.55f)}}),
             C(0xFFC02020));
    p.c.Fill(CShape::Polygon({{p.X(0.5f), p.Y(0.81f)}, {p.X(0.56f), p.Y(0.55f)}, {p.X(0.44f), p.Y(0.55f)}}),
             C(0xFF2A2A38));
    dvkfixture::GlassHighlight(p.c, p.X(0.36f), p.Y(0.42f), p.w * 0.08f, p.h * 0.07f, 0.6f);
}

void PaintHourglass(SBox& p)
{
    const SColour wood = C(0xFF5A3A22);
    // The bulbs reach from 0.1 to 0.5 and from 0.5 to 0.9 of the height and would touch in one
    // point only; the small rectangle from 0.4 to 0.6 widens that into a neck.
    const CShape glass = CShape::Ellipse(p.X(0.5f), p.Y(0.3f), p.w * 0.32f, p.h * 0.2f)
                             .Union(CShape::Ellipse(p.X(0.5f), p.Y(0.7f), p.w * 0.32f, p.h * 0.2f))
                             .Union(CShape::RoundedRect(p.X(0.44f), p.Y(0.4f), p.X(0.56f), p.Y(0.6f), 0));
    p.c.Fill(glass, SColour{0.8f, 0.88f, 0.95f, 0.3f});
    // The sand is a plain band cut to the glass, so it follows the curve of the bulb; the band
    // only has to be wider than the glass. From 0.7 down it fills the lower half of the lower
    // bulb, and the next line does the same for what is left above.
    p.c.Fill(glass.Intersect(CShape::RoundedRect(0, p.Y(0.7f), p.X(1.2f), p.Y(0.9f), 0)), C(0xFFD8B070));
    p.c.Fill(glass.Intersect(CShape::RoundedRect(0, p.Y(0.36f), p.X(1.2f), p.Y(0.5f), 0)), C(0xFFD8B070));
    p.c.Outline(glass, 0.8f, SColour{1, 1, 1, 0.5f});
    dvkfixture::GlassHighlight(p.c, p.X(0.4f), p.Y(0.26f), p.w * 0.05f, p.h * 0.06f, 0.6f);
    for (const float u : {0.14f, 0.86f})
        Body(p, CShape::RoundedRect(p.X(u - 0.06f), p.Y(0.1f), p.X(u + 0.06f), p.Y(0.9f), 1),
             WoodShader(p, wood, 2.0f, true), 0.3f, 0.3f);
    // The end boards follow the posts, so that the upper one covers the posts' tops, which begin
    // at 0.1 while the board reaches to 0.12.
    for (const float v : {0.04f, 0.9f})
        Body(p, CShape::RoundedRect(p.X(0.0f), p.Y(v), p.X(1.0f), p.Y(v + 0.08f), 1),
             WoodShader(p, wood, 2.0f, false), 0.4f, 0.4f);
}

void PaintSpoon(SBox& p)
{
    const SColour silver = C(0xFFC4C8CE);
    const CShape bowl = CShape::Ellipse(p.X(0.17f), p.Y(0.52f), p.w * 0.16f, p.h * 0.4f);
    const CShape handle = CShape::Polygon({{p.X(0.3f), p.Y(0.42f)},
                                           {p.X(0.92f), p.Y(0.3f)},
                                           {p.X(1.0f), p.Y(0.42f)},
                                           {p.X(0.92f), p.Y(0.56f)},
                                           {p.X(0.3f), p.Y(0.6f)}});
    // The handle starts at 0.30, inside the bowl that ends at 0.33, and the union turns both into
    // one piece of silver with an unbroken outline.
    Body(p, bowl.Union(handle), MetalShader(p, silver, p.X(0.0f), p.X(1.0f)), 0.5f, 0.5f);
    dvkfixture::GlassHighlight(p.c, p.X(0.13f), p.Y(0.4f), p.w * 0.04f, p.h * 0.12f, 0.7f);
}

void PaintButton(SBox& p)
{
    const SColour horn = C(0xFF7A5A3E);
    const CShape disc = CShape::Ellipse(p.X(0.5f), p.Y(0.5f), p.w * 0.48f, p.h * 0.46f);
    // Dividing by the full width and height leaves the light's arguments within about half of the
    // sphere's range, so the disc looks gently domed and not like a ball.
    Body(p, disc,
         [&](float x, float y)
         { return Shaded(horn, dvkfixture::SphereLight((x - p.X(0.5f)) / p.w, (y - p.Y(0.5f)) / p.h)); });
    p.c.Outline(CShape::Ellipse(p.X(0.5f), p.Y(0.5f), p.w * 0.33f, p.h * 0.31f), 1.0f, Shaded(horn, 0.6f));
    // The four holes are dark paint and not cut-outs, so the background does not show through
    // them.
    for (const auto& [u, v] :
         std::vector<std::pair<float, float>>{{0.4f, 0.4f}, {0.6f, 0.4f}, {0.4f, 0.6f}, {0.6f, 0.6f}})
        p.c.Fill(CShape::Ellipse(p.X(u), p.Y(v), p.w * 0.06f, p.h * 0.06f), C(0xFF1A120C));
}

void PaintDice(SBox& p)
{
    const SColour ivory = C(0xFFE8DEC8);
    const float d = 0.28f; // the depth of the top face
    // The depth `d` is used in both directions: with 0.28 the front face spans 0.02 to 0.72 of the
    // width and 0.28 to 1 of the height. The top and side faces share their corners with it, so
    // all three must change together.
    const CShape front = CShape::RoundedRect(p.X(0.02f), p.Y(d), p.X(1.0f - d), p.Y(1.0f), 1.5f);
    const CShape top = CShape::Polygon(
        {{p.X(0.02f), p.Y(d)}, {p.X(d), p.Y(0.0f)}, {p.X(1.0f), p.Y(0.0f)}, {p.X(1.0f - d), p.Y(d)}});
    const CShape side = CShape::Polygon({{p.X(1.0f - d), p.Y(d)},
                                         {p.X(1.0f), p.Y(0.0f)},
                                         {p.X(1.0f), p.Y(1.0f - d)},
                                         {p.X(1.0f - d), p.Y(1.0f)}});
    // One shadow for the three faces together, so none of them darkens its neighbour. Their
    // different brightness, 1 for the front, 1.12 on top and 0.72 at the side, comes from the
    // light at the top left.
    p.c.Shadow(front.Union(top).Union(side), 1.5f, 1.5f, 1.5f, 0.55f);
    p.c.Fill(front, ivory);
    p.c.Fill(top, Shaded(ivory, 1.12f));
    p.c.Fill(side, Shaded(ivory, 0.72f));
    const SColour pip = C(0xFF201810);
    // The front face's own origin and size, so that its pips can be given in fractions of the
    // face. The middle pip lands at 0.02 + 0.5 * 0.70 = 0.37 of the width and 0.28 + 0.5 * 0.72 =
    // 0.64 of the height.
    const float fx = p.X(0.02f), fw = p.w * (0.98f - d), fy = p.Y(d), fh = p.h * (1.0f - d);
    for (const auto& [u, v] : std::vector<std::pair<float, float>>{
             {0.25f, 0.25f}, {0.75f, 0.25f}, {0.5f, 0.5f}, {0.25f, 0.75f}, {0.75f, 0.75f}})
        p.c.Fill(CShape::Ellipse(fx + u * fw, fy + v * fh, fw * 0.09f, fh * 0.09f), pip);
    // The pips on the top face are flatter than those in front, to follow the foreshortened face;
    // both lie halfway up its depth.
    p.c.Fill(CShape::Ellipse(p.X(0.4f), p.Y(d * 0.5f), fw * 0.08f, fh * 0.05f), pip);
    p.c.Fill(CShape::Ellipse(p.X(0.8f), p.Y(d * 0.5f), fw * 0.08f, fh * 0.05f), pip);
    p.c.Outline(front.Union(top).Union(side), 0.7f, SColour{0.2f, 0.15f, 0.1f, 0.6f});
}

// The storeroom's map, torn in three: piece `k` (0..2) is its k-th third from the left, -1 the whole map.
void PaintMapPiece(SBox& p, int k)
{
    // The part of the whole map that this box shows. Piece 1 gets 1/3 to 2/3. The drawing below is
    // worked out in whole-map coordinates, so the coast and the path run on from one piece to the
    // next.
    const float u0 = k < 0 ? 0.0f : float(k) / 3.0f, u1 = k < 0 ? 1.0f : float(k + 1) / 3.0f;
    // The torn edges: jagged where the map was torn, straight at the map's own edges.
    std::vector<SPoint2> outline;
    // The offset depends on the place of the tear alone, not on the piece or the box's seed. The
    // right edge of piece 0 and the left edge of piece 1 both ask for u = 1/3, which gives cell
    // 32, and so get the same jags. The result lies between -0.025 and 0.025.
    const auto tear = [&](float u, float v)
    { return 0.05f * (Hash(int(u * 97.0f), int(v * 40.0f), 7) - 0.5f); };
    for (int i = 0; i <= 10; ++i)
    {
        const float v = float(i) / 10.0f;
        // Scaled by 1.6 the tear moves the edge by at most 0.04, so a torn left side stays between
        // 0 and 0.08 of the box. Piece 0 and the whole map, both with k not above 0, keep a
        // straight side.
        outline.push_back({p.X(k > 0 ? 0.04f + tear(u0, v) * 1.6f : 0.0f), p.Y(0.02f + 0.96f * v)});
    }
    // The right side is walked from the bottom up, so the points go round the paper once. Added
    // from the top down they would make an outline that crosses itself.
    for (int i = 10; i >= 0; --i)
    {
        const float v = float(i) / 10.0f;
        // Torn for pieces 0 and 1 only; the last piece and the whole map end in a straight edge.
        outline.push_back({p.X(k >= 0 && k < 2 ? 0.96f + tear(u1, v) * 1.6f : 1.0f), p.Y(0.02f + 0.96f * v)});
    }
    const CShape paper = CShape::Polygon(outline);
    p.c.Shadow(paper, 1.0f, 1.5f, 1.5f, 0.45f);
    p.c.Fill(paper,
             [&](float x, float y)
             {
                 // The box's own position turned into a position on the whole map. In the middle
                 // of piece 1, u is 1/3 + 1/3 * 0.5 = 0.5. v needs no such step, as every piece
                 // has the full height.
                 const float u = u0 + (u1 - u0) * (x - p.m) / p.w, v = (y - p.m) / p.h;
                 SColour c = Shaded(C(0xFFD8C08A), 0.88f + 0.2f * dvkfixture::Fbm(x, y, 8.0f, 2, 31));
                 // Height of the coast for this u; v grows downwards, so the land is what lies
                 // below it. The two sines keep it between 0.30 and 0.74, inside the paper.
                 const float coast = 0.52f + 0.16f * std::sin(u * 9.0f) + 0.06f * std::sin(u * 23.0f + 1.0f);
                 if (v > coast) // the land, a little greener
                     c = Mix(c, C(0xFFA8A868), 0.35f);
                 else
                     c = Mix(c, C(0xFF8AA0A8), 0.25f);
                 // Full ink on the coast, fading to none at 0.02 of the map's height on either
                 // side.
                 const float ink = 1.0f - SmoothStep(0.0f, 0.02f, std::fabs(v - coast));
                 c = Mix(c, C(0xFF3A2A1A), ink * 0.9f);
                 // The path climbs from 0.82 at the left edge to 0.32 at the right one. Keeping
                 // the first half of every thirtieth of u makes the dashes, and the test against
                 // the coast leaves out the parts that would lie in the water.
                 const float path = 0.82f - 0.5f * u;
                 if (std::fabs(v - path) < 0.02f && std::fmod(u * 30.0f, 1.0f) < 0.5f && v > coast)
                     c = Mix(c, C(0xFF8A1A10), 0.9f);
                 // The distance to the nearer of two diagonals through (0.86, 0.7), which makes an
                 // X; the limit on u ends its arms after 0.05. It begins at 0.81 and so falls
                 // wholly in the third piece.
                 const float cross =
                     std::min(std::fabs((u - 0.86f) - (v - 0.7f)), std::fabs((u - 0.86f) + (v - 0.7f)));
                 if (cross < 0.025f && std::fabs(u - 0.86f) < 0.05f)
                     c = C(0xFFB01A10);
                 // u counts double, so the ring is 0.1 in radius down the map but 0.05 along it.
                 // The second half of the test adds the upright line inside the ring. It lies in
                 // the first piece.
                 const float rose = std::hypot((u - 0.14f) * 2.0f, v - 0.22f);
                 if (std::fabs(rose - 0.1f) < 0.015f || (rose < 0.1f && std::fabs(u - 0.14f) < 0.006f))
                     c = Mix(c, C(0xFF3A2A1A), 0.8f);
                 // Age: darker towards the edges.
                 return Shaded(c, 1.0f - 0.25f * SmoothStep(0.3f, 0.5f, std::fabs(v - 0.5f)));
             });
    p.c.Outline(paper, 0.7f, SColour{0.35f, 0.25f, 0.12f, 0.7f});
}

// The vestry's things.
void PaintRosary(SBox& p)
{
    // A loop of wooden beads with a short tail and a small cross.
    for (int i = 0; i < 16; ++i)
    {
        // Sixteen equal steps round the loop. The loop itself stretches with the box, while the
        // beads are sized with L and stay round.
        const float a = 2.0f * kPi * float(i) / 16.0f;
        const float x = p.X(0.5f + 0.4f * std::cos(a)), y = p.Y(0.36f + 0.3f * std::sin(a));
        Body(
            p, CShape::Ellipse(x, y, p.L(0.07f), p.L(0.07f)), [&](float, float) { return C(0xFF6A3A24); },
            0.35f, 0.6f);
    }
    // The tail goes on from the loop's lowest bead at 0.66, with beads 0.07 apart down to 0.84,
    // just above the cross.
    for (int i = 0; i < 3; ++i)
        Body(
            p, CShape::Ellipse(p.X(0.5f), p.Y(0.7f + 0.07f * float(i)), p.L(0.06f), p.L(0.06f)),
            [&](float, float) { return C(0xFF6A3A24); }, 0.35f, 0.6f);
    const CShape cross = CShape::RoundedRect(p.X(0.46f), p.Y(0.86f), p.X(0.54f), p.Y(1.0f), 0.5f)
                             .Union(CShape::RoundedRect(p.X(0.4f), p.Y(0.89f), p.X(0.6f), p.Y(0.93f), 0.5f));
    Body(p, cross, MetalShader(p, C(0xFFB0A070), p.X(0.4f), p.X(0.6f)), 0.4f);
}

void PaintQuill(SBox& p)
{
    // The quill's axis: t = 0 is the nib at the lower left, t = 1 the tip at the upper right. The
    // vane, the shaft and the inked end are all measured along it.
    const auto spine = [&](float t) { return SPoint2{p.X(0.1f + 0.85f * t), p.Y(0.95f - 0.9f * t)}; };
    std::vector<SPoint2> a, b;
    for (int i = 0; i <= 10; ++i)
    {
        // The vane starts a quarter of the way up and leaves the shaft below it bare. The sine
        // makes the width zero at both ends and largest halfway, at t = 0.625, where it is L(0.5).
        const float t = 0.25f + 0.75f * float(i) / 10.0f;
        const float width = p.L(0.5f) * std::sin(kPi * (t - 0.25f) / 0.75f);
        const SPoint2 s = spine(t);
        a.push_back({s.x - width * 0.7f, s.y - width * 0.4f});
        b.push_back({s.x + width * 0.5f, s.y + width * 0.6f});
    }
    // The second side is added backwards, so that the outline goes up one side of the feather and
    // down the other.
    a.insert(a.end(), b.rbegin(), b.rend());
    const CShape vane = CShape::Polygon(a);
    Body(
        p, vane,
        [&](float x, float y) { return Shaded(C(0xFFE0D8C8), 0.9f + 0.1f * std::sin((x + y) * 1.2f)); }, 0.4f,
        0.2f);
    p.c.Fill(CShape::Line(spine(0.0f), spine(1.0f), 1.2f), C(0xFFA89878));
    p.c.Fill(CShape::Line(spine(0.0f), spine(0.08f), 1.4f), C(0xFF201810)); // the inked nib
}

void PaintInkpot(SBox& p)
{
    const CShape pot = CShape::RoundedRect(p.X(0.08f), p.Y(0.3f), p.X(0.92f), p.Y(1.0f), p.w * 0.2f)
                           .Union(CShape::RoundedRect(p.X(0.3f), p.Y(0.12f), p.X(0.7f), p.Y(0.36f), 1.0f));
    Body(p, pot, [&](float x, float) { return Shaded(C(0xFF1E2A3E), Cyl(x, p.X(0.08f), p.X(0.92f))); });
    p.c.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.13f), p.w * 0.2f, p.h * 0.05f), C(0xFF0A0A10));
    dvkfixture::GlassHighlight(p.c, p.X(0.3f), p.Y(0.5f), p.w * 0.07f, p.h * 0.14f, 0.7f);
}

void PaintSeal(SBox& p)
{
    // A wax seal stamp: a turned wooden handle over a brass foot.
    const CShape handle =
        CShape::Ellipse(p.X(0.5f), p.Y(0.16f), p.w * 0.26f, p.h * 0.15f)
            .Union(CShape::RoundedRect(p.X(0.38f), p.Y(0.16f), p.X(0.62f), p.Y(0.7f), 2.0f));
    // The knob spans 0.24 to 0.76, slightly more than the lit span; the clamp in Cyl takes care of
    // the rest. The factor 1.3 lifts the very dark wood so that its rounding can be seen.
    Body(p, handle,
         [&](float x, float) { return Shaded(C(0xFF2A1810), Cyl(x, p.X(0.25f), p.X(0.75f)) * 1.3f); });
    const CShape foot = CShape::RoundedRect(p.X(0.18f), p.Y(0.7f), p.X(0.82f), p.Y(0.98f), 1.5f);
    Body(p, foot, MetalShader(p, C(0xFFC09848), p.X(0.18f), p.X(0.82f)));
}

void PaintSnuffer(SBox& p)
{
    // A candle snuffer: a long handle with a small cone at its end.
    const SColour brass = C(0xFFB89040);
    // The handle ends inside the cone, which is painted over it. Its thickness has a floor of 1.5
    // pixels, as a tenth of the height can be less than that.
    Body(p, CShape::Line({p.X(0.05f), p.Y(0.85f)}, {p.X(0.78f), p.Y(0.35f)}, std::max(1.5f, p.h * 0.1f)),
         MetalShader(p, brass, p.X(0.0f), p.X(1.0f)), 0.45f, 0.2f);
    const CShape cone =
        CShape::Polygon({{p.X(0.7f), p.Y(0.42f)}, {p.X(0.84f), p.Y(0.05f)}, {p.X(0.98f), p.Y(0.42f)}})
            .Union(CShape::Ellipse(p.X(0.84f), p.Y(0.42f), p.w * 0.14f, p.h * 0.08f));
    Body(p, cone, MetalShader(p, brass, p.X(0.7f), p.X(0.98f)));
}

void PaintMedallion(SBox& p)
{
    const SColour silver = C(0xFFB8BCC4);
    p.c.Fill(CShape::Line({p.X(0.5f), p.Y(0.0f)}, {p.X(0.5f), p.Y(0.2f)}, 1.0f), C(0xFF8A8A90));
    const CShape disc = CShape::Ellipse(p.X(0.5f), p.Y(0.58f), p.w * 0.44f, p.h * 0.38f);
    Body(p, disc, MetalShader(p, silver, p.X(0.06f), p.X(0.94f)));
    p.c.Outline(CShape::Ellipse(p.X(0.5f), p.Y(0.58f), p.w * 0.3f, p.h * 0.26f), 0.9f, Shaded(silver, 0.55f));
    // A moth on its face.
    p.c.Fill(CShape::Ellipse(p.X(0.38f), p.Y(0.55f), p.w * 0.12f, p.h * 0.1f), Shaded(silver, 0.6f));
    p.c.Fill(CShape::Ellipse(p.X(0.62f), p.Y(0.55f), p.w * 0.12f, p.h * 0.1f), Shaded(silver, 0.6f));
}

void PaintCandleStub(SBox& p)
{
    const CShape dish = CShape::Ellipse(p.X(0.5f), p.Y(0.85f), p.w * 0.48f, p.h * 0.14f);
    Body(p, dish, MetalShader(p, C(0xFF8A7A58), p.X(0.02f), p.X(0.98f)));
    // The wax stands in the dish: it is painted after it and ends at 0.86, just below the dish's
    // middle at 0.85.
    const CShape wax = CShape::RoundedRect(p.X(0.3f), p.Y(0.2f), p.X(0.7f), p.Y(0.86f), 1.5f);
    Body(
        p, wax, [&](float x, float) { return Shaded(C(0xFFEDE4CC), Cyl(x, p.X(0.3f), p.X(0.7f))); }, 0.3f);
    p.c.Fill(CShape::Line({p.X(0.5f), p.Y(0.2f)}, {p.X(0.52f), p.Y(0.06f)}, 1.0f), C(0xFF201810));
}

void PaintBook(SBox& p, const SColour& cover)
{
    // A small book lying flat, its page edges towards the viewer.
    const CShape pages = CShape::RoundedRect(p.X(0.04f), p.Y(0.45f), p.X(0.96f), p.Y(0.9f), 1.0f);
    const CShape top = CShape::RoundedRect(p.X(0.0f), p.Y(0.1f), p.X(1.0f), p.Y(0.5f), 1.5f);
    const CShape base = CShape::RoundedRect(p.X(0.0f), p.Y(0.86f), p.X(1.0f), p.Y(1.0f), 1.0f);
    // One shadow for covers and pages together. The parts overlap, the pages under both covers, so
    // the pages are filled first, and the upper cover then passes 0 to Body so as not to shade
    // them again.
    p.c.Shadow(top.Union(pages).Union(base), 1.5f, 2.0f, 2.0f, 0.5f);
    // The sine over y draws the leaves as lines about two and a half pixels apart, whatever the
    // thickness of the book.
    p.c.Fill(pages,
             [&](float, float y) { return Shaded(C(0xFFE8DCC0), 0.85f + 0.15f * std::sin(y * 2.5f)); });
    p.c.Fill(base, Shaded(cover, 0.7f));
    Body(
        p, top,
        [&](float x, float y) { return Shaded(cover, 0.9f + 0.15f * dvkfixture::Fbm(x, y, 4.0f, 2, 3)); },
        0.0f, 0.6f);
    p.c.Outline(CShape::RoundedRect(p.X(0.1f), p.Y(0.18f), p.X(0.9f), p.Y(0.42f), 1.0f), 0.8f, C(0xFFC0A050));
}

void PaintKeyOld(SBox& p)
{
    const SColour iron = C(0xFF6A6258);
    const CShape bow = CShape::Ellipse(p.X(0.14f), p.Y(0.5f), p.w * 0.13f, p.h * 0.4f);
    // The bow is hollowed before the shaft and the bits are joined to it, so the hole never cuts
    // into them. The shaft starts at 0.26, inside the ring's right edge at 0.27.
    const CShape shape =
        bow.Minus(bow.Grown(-std::max(1.5f, p.h * 0.15f)))
            .Union(CShape::RoundedRect(p.X(0.26f), p.Y(0.4f), p.X(0.96f), p.Y(0.6f), 1.0f))
            .Union(CShape::RoundedRect(p.X(0.78f), p.Y(0.55f), p.X(0.86f), p.Y(0.92f), 0.5f))
            .Union(CShape::RoundedRect(p.X(0.88f), p.Y(0.55f), p.X(0.96f), p.Y(0.82f), 0.5f));
    Body(p, shape, MetalShader(p, iron, p.X(0.0f), p.X(1.0f)), 0.5f, 0.4f);
}

void PaintScroll(SBox& p)
{
    // A rolled parchment tied with a red ribbon, lying across.
    const CShape roll = CShape::RoundedRect(p.X(0.0f), p.Y(0.15f), p.X(1.0f), p.Y(0.85f), p.h * 0.3f);
    Body(p, roll,
         [&](float x, float y)
         {
             // The roll lies across, so its light changes with y instead of x. Half its height is
             // 0.35, which times 1.8 gives 0.63 at the edges, well inside the sphere's range. The
             // sine adds faint streaks to the parchment.
             return Shaded(C(0xFFE0CC98), dvkfixture::SphereLight(0.0f, (y - p.Y(0.5f)) / p.h * 1.8f) *
                                              (0.95f + 0.05f * std::sin(x)));
         });
    p.c.Fill(CShape::Ellipse(p.X(0.06f), p.Y(0.5f), p.w * 0.05f, p.h * 0.33f), Shaded(C(0xFFC8B080), 0.8f));
    p.c.Outline(CShape::Ellipse(p.X(0.06f), p.Y(0.5f), p.w * 0.025f, p.h * 0.16f), 0.8f, C(0xFF8A7040));
    p.c.Fill(CShape::RoundedRect(p.X(0.46f), p.Y(0.1f), p.X(0.54f), p.Y(0.9f), 0.5f), C(0xFFB02028));
    p.c.Fill(CShape::Line({p.X(0.5f), p.Y(0.85f)}, {p.X(0.58f), p.Y(1.0f)}, 1.2f), C(0xFFB02028));
}

void PaintSpool(SBox& p)
{
    // A wooden spool of white thread.
    const CShape thread = CShape::RoundedRect(p.X(0.14f), p.Y(0.16f), p.X(0.86f), p.Y(0.84f), 1.0f);
    Body(
        p, thread,
        [&](float x, float y) {
            // The thread's windings are a sine over y, about two pixels apart, multiplied with the
            // rounding across x.
            return Shaded(C(0xFFE8E4DC),
                          Cyl(x, p.X(0.14f), p.X(0.86f)) * (0.92f + 0.08f * std::sin(y * 3.0f)));
        },
        0.4f, 0.2f);
    for (const float v : {0.0f, 0.84f})
        Body(p, CShape::RoundedRect(p.X(0.0f), p.Y(v), p.X(1.0f), p.Y(v + 0.16f), 1.0f),
             WoodShader(p, C(0xFF9A7040), 2.0f, false), 0.3f, 0.4f);
}

// The glazier's tools, found piece by piece in the vestry: the soldering iron, the knife and the roll of
// lead came.
void PaintToolPiece(SBox& p, int k)
{
    // Any `k` other than 0 and 1 paints the roll of lead.
    if (k == 0)
    {
        Body(p, CShape::RoundedRect(p.X(0.0f), p.Y(0.3f), p.X(0.4f), p.Y(0.7f), p.h * 0.18f),
             WoodShader(p, C(0xFF6A4024), 2.0f, false));
        Body(p,
             CShape::Polygon({{p.X(0.4f), p.Y(0.4f)},
                              {p.X(0.9f), p.Y(0.42f)},
                              {p.X(1.0f), p.Y(0.5f)},
                              {p.X(0.9f), p.Y(0.58f)},
                              {p.X(0.4f), p.Y(0.6f)}}),
             MetalShader(p, C(0xFF8A5A3A), p.X(0.4f), p.X(1.0f)));
    }
    else if (k == 1)
    {
        Body(p, CShape::RoundedRect(p.X(0.0f), p.Y(0.36f), p.X(0.5f), p.Y(0.66f), p.h * 0.12f),
             WoodShader(p, C(0xFF3A2A1C), 2.0f, false));
        Body(p, CShape::Polygon({{p.X(0.5f), p.Y(0.36f)}, {p.X(1.0f), p.Y(0.5f)}, {p.X(0.5f), p.Y(0.66f)}}),
             MetalShader(p, C(0xFFC0C4CC), p.X(0.5f), p.X(1.0f)));
    }
    else
    {
        const CShape roll = CShape::Ellipse(p.X(0.5f), p.Y(0.5f), p.w * 0.44f, p.h * 0.42f);
        Body(p, roll, MetalShader(p, C(0xFF7A7C84), p.X(0.06f), p.X(0.94f)));
        // Thin rings inside the disc stand for the coils; they scale with the box, as the disc
        // does.
        for (const float r : {0.3f, 0.18f})
            p.c.Outline(CShape::Ellipse(p.X(0.5f), p.Y(0.5f), p.w * r, p.h * r), 0.9f, C(0xFF4A4C54));
    }
}

// The whole set of tools as the panel shows it: the iron above the knife, the roll of lead beside them.
void PaintToolSet(SBox& p)
{
    // Paints one tool on a canvas of its own and lays it over the panel, so the set shows the same
    // drawings as the single pieces. In a box 100 pixels wide the iron gets 72 pixels, of which 70
    // are the tool and one on each side is margin. The minimum of 2 keeps the canvas from having
    // no size at all.
    const auto part = [&](int k, float u0, float v0, float u1, float v1)
    {
        CCanvas piece(std::max(int(p.w * (u1 - u0)), 2), std::max(int(p.h * (v1 - v0)), 2));
        SBox box{piece, 1.0f, float(piece.Width()) - 2.0f, float(piece.Height()) - 2.0f, p.seed};
        PaintToolPiece(box, k);
        Over(p.c, piece, int(p.X(u0)), int(p.Y(v0)));
    };
    // Later parts lie over earlier ones: the roll starts at 0.66 of the width, a little before the
    // iron's box ends at 0.72.
    part(0, 0.0f, 0.1f, 0.72f, 0.4f);
    part(1, 0.05f, 0.45f, 0.7f, 0.75f);
    part(2, 0.66f, 0.3f, 1.0f, 0.85f);
}

// ------------------------------------------------------------------ the props in front

void PaintNapkin(SBox& p)
{
    const CShape cloth = CShape::Polygon({{p.X(0.0f), p.Y(0.7f)},
                                          {p.X(0.1f), p.Y(0.2f)},
                                          {p.X(0.4f), p.Y(0.0f)},
                                          {p.X(0.7f), p.Y(0.15f)},
                                          {p.X(1.0f), p.Y(0.3f)},
                                          {p.X(0.95f), p.Y(0.9f)},
                                          {p.X(0.5f), p.Y(1.0f)}});
    Body(
        p, cloth,
        [&](float x, float y)
        {
            // Two sines of different length and direction add up to irregular folds, with a
            // brightness between 0.62 and 1.08.
            const float fold = 0.85f + 0.18f * std::sin((x * 0.6f + y * 0.35f)) + 0.05f * std::sin(x * 1.7f);
            return Shaded(C(0xFFE6DCC6), fold);
        },
        0.45f, 0.3f);
    // The stripes are straight slanting lines cut to the cloth, because its upper and lower edges
    // are uneven.
    for (int i = 0; i < 3; ++i) // the stripes woven in
        p.c.Fill(CShape::Line({p.X(0.1f + 0.3f * float(i)), p.Y(0.25f)},
                              {p.X(0.2f + 0.3f * float(i)), p.Y(0.9f)}, 1.2f)
                     .Intersect(cloth),
                 WithAlpha(C(0xFFA03028), 0.6f));
}

// Shape and light are fixed and only the glaze changes. The rooms use it for pots, vases and even
// a bowl, since a wide and low box gives a squat jar.
void PaintJar(SBox& p, const SColour& glaze)
{
    const CShape body = CShape::RoundedRect(p.X(0.04f), p.Y(0.16f), p.X(0.96f), p.Y(1.0f), p.w * 0.3f)
                            .Union(CShape::RoundedRect(p.X(0.14f), p.Y(0.04f), p.X(0.86f), p.Y(0.22f), 1.5f));
    Body(p, body,
         [&](float x, float y) {
             return Shaded(glaze,
                           Cyl(x, p.X(0.04f), p.X(0.96f)) * (0.95f + 0.1f * dvkfixture::Fbm(x, y, 5, 2, 9)));
         });
    p.c.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.06f), p.w * 0.34f, p.h * 0.04f),
             SColour{0.05f, 0.03f, 0.02f, 0.7f});
    dvkfixture::GlassHighlight(p.c, p.X(0.28f), p.Y(0.45f), p.w * 0.07f, p.h * 0.16f, 0.55f);
}

// ------------------------------------------------------------------ the table of painters

const std::map<std::string, BoxPainter>& Painters()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The keys are the names PaintThing accepts: a new thing needs an entry here or it is
    // reported as unknown. Painters that take more than the box are wrapped in a lambda, and
    // several names may share one painter.
    static const std::map<std::string, BoxPainter> painters = {
        {"Thimble", PaintThimble},
        {"Bell", PaintBell},
        {"Pipe", PaintPipe},
        {"Spectacles", PaintSpectacles},
        {"Brush", PaintBrush},
        {"Ring", PaintRing},
        {"Scissors", PaintScissors},
        {"Compass", PaintCompass},
        {"Hourglass", PaintHourglass},
        {"Spoon", PaintSpoon},
        {"Button", PaintButton},
        {"Dice", PaintDice},
        {"Map", [](SBox& p) { PaintMapPiece(p, -1); }},
        {"Map_01", [](SBox& p) { PaintMapPiece(p, 0); }},
        {"Map_02", [](SBox& p) { PaintMapPiece(p, 1); }},
        {"Map_03", [](SBox& p) { PaintMapPiece(p, 2); }},
        {"Rosary", PaintRosary},
        {"Handbell", PaintBell},
        {"Scroll", PaintScroll},
        {"Spool", PaintSpool},
        {"Quill", PaintQuill},
        {"Inkpot", PaintInkpot},
        {"Seal", PaintSeal},
        {"Snuffer", PaintSnuffer},
        {"Medallion", PaintMedallion},
        {"Stub", PaintCandleStub},
        {"Prayerbook", [](SBox& p) { PaintBook(p, C(0xFF5A1A1E)); }},
        {"Oldkey", PaintKeyOld},
        {"Tools", PaintToolSet},
        {"Tools_01", [](SBox& p) { PaintToolPiece(p, 0); }},
        {"Tools_02", [](SBox& p) { PaintToolPiece(p, 1); }},
        {"Tools_03", [](SBox& p) { PaintToolPiece(p, 2); }},
        {"Napkin", PaintNapkin},
        {"Jar_front", [](SBox& p) { PaintJar(p, C(0xFF8A5A3A)); }},
        {"Pot_front", [](SBox& p) { PaintJar(p, C(0xFFA0603A)); }},
        {"Book_front", [](SBox& p) { PaintBook(p, C(0xFF2A4A3A)); }},
        {"Cloth_front", PaintNapkin},
        {"Vase_front", [](SBox& p) { PaintJar(p, C(0xFF6A7080)); }},
        {"Missal_front", [](SBox& p) { PaintBook(p, C(0xFF4A2A5A)); }},
    };
    return painters;
}

// ------------------------------------------------------------------ the backdrops' furniture and clutter

void UprightBook(SBox& p, const SColour& cover)
{
    // This painter lays no shadow, so the rooms can give the spines a margin of only 4 pixels and
    // stand them close together.
    const CShape book = CShape::RoundedRect(p.X(0.0f), p.Y(0.0f), p.X(1.0f), p.Y(1.0f), 1.0f);
    p.c.Fill(book,
             [&](float x, float y) {
                 return Shaded(cover, Cyl(x, p.X(0.0f), p.X(1.0f)) *
                                          (0.92f + 0.1f * dvkfixture::Fbm(x, y, 5, 2, 4)));
             });
    for (const float v : {0.12f, 0.2f, 0.8f, 0.88f})
        p.c.Fill(CShape::RoundedRect(p.X(0.05f), p.Y(v), p.X(0.95f), p.Y(v + 0.025f), 0),
                 WithAlpha(C(0xFFD0A848), 0.7f));
    p.c.Outline(book, 0.8f, SColour{0, 0, 0, 0.6f});
}

void Bottle(SBox& p, const SColour& glass)
{
    const CShape body = CShape::RoundedRect(p.X(0.0f), p.Y(0.38f), p.X(1.0f), p.Y(1.0f), p.w * 0.3f)
                            .Union(CShape::RoundedRect(p.X(0.34f), p.Y(0.0f), p.X(0.66f), p.Y(0.45f), 1.0f));
    p.c.Shadow(body, 3.0f, 2.0f, 3.0f, 0.35f);
    // The glass is 85 percent opaque, so the shelf and the bottle's own shadow shimmer through.
    // The cork is painted afterwards, over the neck.
    p.c.Fill(body,
             [&](float x, float) { return WithAlpha(Shaded(glass, Cyl(x, p.X(0.0f), p.X(1.0f))), 0.85f); });
    p.c.Fill(CShape::RoundedRect(p.X(0.3f), p.Y(0.0f), p.X(0.7f), p.Y(0.08f), 1.0f),
             C(0xFF8A6A48)); // the cork
    dvkfixture::GlassHighlight(p.c, p.X(0.28f), p.Y(0.6f), p.w * 0.08f, p.h * 0.15f, 0.7f);
    p.c.Outline(body, 0.8f, SColour{0, 0, 0, 0.5f});
}

void Crate(SBox& p, const SColour& wood)
{
    const CShape box = CShape::RoundedRect(p.X(0.0f), p.Y(0.0f), p.X(1.0f), p.Y(1.0f), 2.0f);
    Body(p, box, WoodShader(p, wood, 6.0f, false), 0.55f, 0.4f);
    // Dark joints at one and two thirds of the height divide the front into three boards.
    for (int i = 1; i < 3; ++i)
        p.c.Fill(
            CShape::RoundedRect(p.X(0.0f), p.Y(float(i) / 3.0f) - 1, p.X(1.0f), p.Y(float(i) / 3.0f) + 1, 0),
            SColour{0, 0, 0, 0.45f});
    for (const float u : {0.04f, 0.92f})
        p.c.Fill(CShape::RoundedRect(p.X(u), p.Y(0.0f), p.X(u + 0.04f), p.Y(1.0f), 0), Shaded(wood, 0.7f));
}

void Basket(SBox& p)
{
    // The basket proper begins at 0.2 of the height; the space above is left for the rim's ellipse
    // and for the fruit that Apples puts there.
    const CShape body = CShape::Polygon(
        {{p.X(0.0f), p.Y(0.2f)}, {p.X(1.0f), p.Y(0.2f)}, {p.X(0.9f), p.Y(1.0f)}, {p.X(0.1f), p.Y(1.0f)}});
    Body(p, body,
         [&](float x, float y)
         {
             // Every second band of 3.5 pixels has its wave shifted by 1.6, roughly a quarter
             // turn, which breaks the pattern up into strands. The brightness stays between 0.55
             // and 1.05.
             const float weave =
                 0.8f + 0.25f * std::sin(x * 0.9f) * std::sin(y * 0.9f + (int(y / 3.5f) % 2) * 1.6f);
             return Shaded(C(0xFFA07A44), weave);
         });
    p.c.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.2f), p.w * 0.5f, p.h * 0.08f), Shaded(C(0xFF8A6A38), 0.8f));
}

void Sack(SBox& p)
{
    const CShape body = CShape::Ellipse(p.X(0.5f), p.Y(0.62f), p.w * 0.5f, p.h * 0.4f)
                            .Union(CShape::Polygon({{p.X(0.35f), p.Y(0.3f)},
                                                    {p.X(0.65f), p.Y(0.3f)},
                                                    {p.X(0.6f), p.Y(0.0f)},
                                                    {p.X(0.4f), p.Y(0.0f)}}));
    Body(p, body,
         [&](float x, float y)
         {
             const float cloth = 0.85f + 0.12f * std::sin(x * 2.0f) * std::sin(y * 2.0f);
             // On top of the weave the light falls from 1.15 at the left side to 0.85 at the
             // right.
             return Shaded(C(0xFF9A8460), cloth * (1.15f - 0.3f * (x - p.m) / p.w));
         });
    p.c.Fill(CShape::RoundedRect(p.X(0.36f), p.Y(0.26f), p.X(0.64f), p.Y(0.32f), 1.0f), C(0xFF5A4028));
}

// A shelf unit: sides, the back boards, and shelf boards whose tops lie at `tops` (screen rows, relative
// to the unit's top).
void ShelfUnit(SBox& p, const std::vector<float>& tops, const SColour& wood)
{
    // The shelf rows are pixels below the unit's top and not fractions, so the caller can line
    // them up with the things standing on them. Back, boards and sides are painted in that order,
    // each over the one before.
    const CShape back = CShape::RoundedRect(p.X(0.0f), p.Y(0.0f), p.X(1.0f), p.Y(1.0f), 0);
    p.c.Shadow(back, 6.0f, 4.0f, 8.0f, 0.5f);
    p.c.Fill(back,
             [&](float x, float y)
             {
                 // Five back boards, with a dark seam 1.5 pixels wide at the left edge of each.
                 const float seam = std::fmod(x - p.m, p.w / 5.0f) < 1.5f ? 0.6f : 1.0f;
                 return Shaded(dvkfixture::WoodGrain(x, y, Shaded(wood, 0.55f), 7.0f, true, 5), seam);
             });
    for (const float top : tops)
    {
        // The board's shadow on the back, its top face and its front edge.
        p.c.Fill(CShape::RoundedRect(p.X(0.0f), p.m + top + 12, p.X(1.0f), p.m + top + 30, 0),
                 [&](float, float y) {
                     // The shadow under a board fades over 18 rows, from 0.45 at 12 pixels below
                     // the board's top to nothing at 30. It starts one row under the board, which
                     // is 13 thick and painted after it, so no light gap shows between them.
                     return SColour{0, 0, 0, 0.45f * (1.0f - (y - p.m - top - 12) / 18.0f)};
                 });
        const CShape board = CShape::RoundedRect(p.X(-0.01f), p.m + top, p.X(1.01f), p.m + top + 13, 1.0f);
        p.c.Fill(board, WoodShader(p, wood, 5.0f, false, 1.0f));
        // The upper four rows are lightened to pass for the board's top face; the rest reads as
        // its front edge.
        p.c.Fill(CShape::RoundedRect(p.X(-0.01f), p.m + top, p.X(1.01f), p.m + top + 4, 1.0f),
                 WithAlpha(Shaded(wood, 1.5f), 0.5f));
        p.c.Outline(board, 0.8f, SColour{0, 0, 0, 0.5f});
    }
    // The sides come last to hide the ends of the boards, which stick out by 0.01 of the width.
    // Their tops rise 0.02 above the box and therefore need the margin.
    for (const float u : {0.0f, 0.95f})
    {
        const CShape side = CShape::RoundedRect(p.X(u), p.Y(-0.02f), p.X(u + 0.05f), p.Y(1.0f), 1.0f);
        p.c.Fill(side, WoodShader(p, wood, 6.0f, true, 0.9f));
        p.c.Bevel(side, 3.0f, 0.5f);
        p.c.Outline(side, 0.8f, SColour{0, 0, 0, 0.6f});
    }
}

void Table(SBox& p, const SColour& wood)
{
    // The top's surface (0..0.11 of the height), its front edge, two legs to the floor.
    for (const float u : {0.04f, 0.9f})
        Body(p, CShape::RoundedRect(p.X(u), p.Y(0.1f), p.X(u + 0.06f), p.Y(1.0f), 1.0f),
             WoodShader(p, Shaded(wood, 0.8f), 4.0f, true), 0.3f, 0.4f);
    p.c.Fill(CShape::RoundedRect(p.X(0.03f), p.Y(0.16f), p.X(0.97f), p.Y(0.24f), 0),
             Shaded(wood, 0.5f)); // the apron
    // The top spans 0 to 0.1 of the height and the front edge, painted next, 0.07 to 0.14.
    // Together they cover the upper ends of the legs, which start at 0.1, so the legs and the
    // apron have to be drawn before them.
    const CShape top = CShape::RoundedRect(p.X(0.0f), p.Y(0.0f), p.X(1.0f), p.Y(0.1f), 2.0f);
    p.c.Fill(top, WoodShader(p, Shaded(wood, 1.15f), 8.0f, false));
    const CShape edge = CShape::RoundedRect(p.X(-0.005f), p.Y(0.07f), p.X(1.005f), p.Y(0.14f), 2.0f);
    p.c.Fill(edge, WoodShader(p, Shaded(wood, 0.8f), 4.0f, false));
    p.c.Outline(top.Union(edge), 0.8f, SColour{0, 0, 0, 0.6f});
}

void Cupboard(SBox& p, const SColour& wood)
{
    const CShape body = CShape::RoundedRect(p.X(0.0f), p.Y(0.04f), p.X(1.0f), p.Y(1.0f), 2.0f);
    Body(p, body, WoodShader(p, wood, 7.0f, true), 0.55f, 0.5f);
    // The cornice sticks out by 0.04 on both sides. On the storeroom's cupboard, 160 pixels wide,
    // that is 6.4 pixels and fits into the usual margin of 14.
    const CShape cornice = CShape::RoundedRect(p.X(-0.04f), p.Y(0.0f), p.X(1.04f), p.Y(0.05f), 2.0f);
    Body(p, cornice, WoodShader(p, Shaded(wood, 1.1f), 5.0f, false), 0.4f, 0.6f);
    // Two doors, from 0.06 to 0.48 and from 0.52 to 0.94. They are only drawn lines on the body,
    // so its wood grain runs on through them.
    for (const float u : {0.06f, 0.52f})
    {
        const CShape door = CShape::RoundedRect(p.X(u), p.Y(0.08f), p.X(u + 0.42f), p.Y(0.9f), 2.0f);
        p.c.Outline(door, 1.5f, SColour{0, 0, 0, 0.55f});
        for (const auto& [v0, v1] : std::vector<std::pair<float, float>>{{0.12f, 0.46f}, {0.52f, 0.86f}})
        {
            const CShape panel = CShape::RoundedRect(p.X(u + 0.06f), p.Y(v0), p.X(u + 0.36f), p.Y(v1), 2.0f);
            // A negative bevel swaps the light and the dark side, so the panel looks sunk in. It
            // is limited to a frame 6 pixels wide to leave the middle flat.
            p.c.Bevel(panel.Minus(panel.Grown(-6.0f)), 5.0f, -0.5f);
            p.c.Outline(panel, 0.8f, SColour{0, 0, 0, 0.4f});
        }
    }
    // The knobs sit on the doors' inner edges. Their radius and the span of their light are in
    // pixels, so they do not grow with the cupboard.
    for (const float u : {0.44f, 0.56f})
        Body(p, CShape::Ellipse(p.X(u), p.Y(0.5f), 3.5f, 3.5f),
             MetalShader(p, C(0xFFC8A050), p.X(u) - 4, p.X(u) + 4), 0.4f);
    p.c.Fill(CShape::RoundedRect(p.X(0.02f), p.Y(0.92f), p.X(0.98f), p.Y(1.0f), 1.0f), Shaded(wood, 0.6f));
}

void Barrel(SBox& p)
{
    const CShape body = CShape::RoundedRect(p.X(0.0f), p.Y(0.04f), p.X(1.0f), p.Y(1.0f), p.w * 0.25f);
    Body(p, body,
         [&](float x, float y)
         {
             // Six staves, each with a dark joint of 1.2 pixels at its left.
             const float stave = std::fmod(x - p.m, p.w / 6.0f) < 1.2f ? 0.65f : 1.0f;
             return Shaded(dvkfixture::WoodGrain(x, y, C(0xFF6A4A2C), 5.0f, true, 3),
                           Cyl(x, p.X(0.0f), p.X(1.0f)) * stave);
         });
    // The hoops are cut to the body, whose corners are strongly rounded, and lit over the same
    // span as the wood, so that the bright strip runs on across them.
    for (const float v : {0.14f, 0.5f, 0.86f})
        p.c.Fill(CShape::RoundedRect(p.X(0.0f), p.Y(v), p.X(1.0f), p.Y(v + 0.05f), 1.0f).Intersect(body),
                 [&](float x, float) { return Shaded(C(0xFF3A3A40), Cyl(x, p.X(0.0f), p.X(1.0f))); });
    p.c.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.05f), p.w * 0.47f, p.h * 0.05f), C(0xFF4A3220));
}

void Candle(SBox& p)
{
    const CShape dish = CShape::Ellipse(p.X(0.5f), p.Y(0.93f), p.w * 0.5f, p.h * 0.06f);
    Body(p, dish, MetalShader(p, C(0xFFB89040), p.X(0.0f), p.X(1.0f)), 0.4f);
    const CShape wax = CShape::RoundedRect(p.X(0.32f), p.Y(0.25f), p.X(0.68f), p.Y(0.93f), 2.0f);
    Body(
        p, wax, [&](float x, float) { return Shaded(C(0xFFEEE4C8), Cyl(x, p.X(0.32f), p.X(0.68f))); }, 0.3f);
    const CShape flame = CShape::Ellipse(p.X(0.5f), p.Y(0.14f), p.w * 0.12f, p.h * 0.09f);
    // The glow is laid before the flame; the other way round it would tint the flame and dull its
    // bright core.
    p.c.Glow(flame, p.w * 0.9f, SColour{1.0f, 0.8f, 0.4f, 0.35f});
    p.c.Fill(flame, C(0xFFFFE8A0));
    p.c.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.17f), p.w * 0.05f, p.h * 0.04f), C(0xFFFFFFF0));
}

void Jug(SBox& p)
{
    const CShape body = CShape::Ellipse(p.X(0.45f), p.Y(0.62f), p.w * 0.42f, p.h * 0.38f)
                            .Union(CShape::RoundedRect(p.X(0.22f), p.Y(0.04f), p.X(0.68f), p.Y(0.4f), 2.0f));
    // The handle is a ring 3 pixels thick. It is painted before the body, which covers its left
    // part, so only the bow to the right of the jug remains.
    const CShape handle = CShape::Ellipse(p.X(0.84f), p.Y(0.45f), p.w * 0.14f, p.h * 0.22f);
    Body(
        p, handle.Minus(handle.Grown(-3.0f)), [&](float, float) { return C(0xFF6A7A8A); }, 0.3f);
    Body(p, body,
         [&](float x, float y)
         {
             return Shaded(Mix(C(0xFF6A7A8A), C(0xFFE0D8C0), y > p.Y(0.7f) ? 0.0f : 0.0f),
                           Cyl(x, p.X(0.03f), p.X(0.87f)));
         });
    // The painted band is cut to the body, so its ends follow the belly's curve.
    p.c.Fill(CShape::RoundedRect(p.X(0.03f), p.Y(0.55f), p.X(0.87f), p.Y(0.6f), 0).Intersect(body),
             C(0xFF2A3A5A));
    dvkfixture::GlassHighlight(p.c, p.X(0.26f), p.Y(0.55f), p.w * 0.07f, p.h * 0.12f, 0.55f);
}

void WallClock(SBox& p)
{
    const CShape rim = CShape::Ellipse(p.X(0.5f), p.Y(0.5f), p.w * 0.5f, p.h * 0.5f);
    Body(p, rim, WoodShader(p, C(0xFF4A2E1C), 3.0f, false));
    const CShape face = CShape::Ellipse(p.X(0.5f), p.Y(0.5f), p.w * 0.4f, p.h * 0.4f);
    p.c.Fill(face, C(0xFFE8DEC4));
    // Twelve marks, 30 degrees apart, on a circle of 0.33 inside the face's 0.4.
    for (int i = 0; i < 12; ++i)
    {
        const float a = 2.0f * kPi * float(i) / 12.0f;
        p.c.Fill(
            CShape::Ellipse(p.X(0.5f + 0.33f * std::cos(a)), p.Y(0.5f + 0.33f * std::sin(a)), 1.2f, 1.2f),
            C(0xFF2A2018));
    }
    p.c.Fill(CShape::Line({p.X(0.5f), p.Y(0.5f)}, {p.X(0.5f), p.Y(0.22f)}, 1.6f), C(0xFF1A1410));
    p.c.Fill(CShape::Line({p.X(0.5f), p.Y(0.5f)}, {p.X(0.7f), p.Y(0.58f)}, 2.0f), C(0xFF1A1410));
    dvkfixture::GlassHighlight(p.c, p.X(0.35f), p.Y(0.32f), p.w * 0.1f, p.h * 0.07f, 0.45f);
}

void Painting(SBox& p)
{
    const CShape frame = CShape::RoundedRect(p.X(0.0f), p.Y(0.0f), p.X(1.0f), p.Y(1.0f), 2.0f);
    Body(p, frame, MetalShader(p, C(0xFF9A7A3A), p.X(0.0f), p.X(1.0f)), 0.55f, 0.6f);
    const CShape picture = CShape::RoundedRect(p.X(0.1f), p.Y(0.12f), p.X(0.9f), p.Y(0.88f), 0);
    p.c.Fill(picture,
             [&](float x, float y)
             {
                 // Position within the picture, 0 to 1 both ways; the divisors are the picture's
                 // size in the box, 0.88 - 0.12 = 0.76 and 0.9 - 0.1 = 0.8. The scene below can
                 // then ignore the frame.
                 const float v = (y - p.Y(0.12f)) / (p.h * 0.76f), u = (x - p.X(0.1f)) / (p.w * 0.8f);
                 // The horizon, with slight waves between 0.58 and 0.66. Dividing by it, and by
                 // what remains below it, lets sky and sea each run through their full range of
                 // colour.
                 const float sea = 0.62f + 0.04f * std::sin(u * 12.0f);
                 SColour c = Mix(C(0xFF8AA8C8), C(0xFFF0D0A0), v / sea);
                 if (v > sea)
                     c = Mix(C(0xFF2A4A6A), C(0xFF1A2A3A), (v - sea) / (1 - sea));
                 // A triangle with its tip at v = 0.3 that widens to 0.1 on either side at v =
                 // 0.6; halfway, at 0.45, it is 0.05. The limits on v are needed because the
                 // formula by itself would go on widening.
                 const float sail =
                     std::fabs(u - 0.45f) < 0.1f * (v - 0.3f) / 0.3f && v > 0.3f && v < 0.6f ? 1.0f : 0.0f;
                 return Mix(c, C(0xFFF0EAD8), sail);
             });
    // The picture minus a copy moved by 3 pixels leaves a strip along its top and left edges.
    // Shading that strip makes the picture look set back behind its frame, on the sides nearest
    // the light. The windows and the arch use the same device.
    p.c.Shadow(picture.Minus(picture.Moved(3, 3)), 0, 0, 2, 0.6f);
}

void Rug(SBox& p)
{
    const CShape rug = CShape::Ellipse(p.X(0.5f), p.Y(0.5f), p.w * 0.5f, p.h * 0.5f);
    p.c.Shadow(rug, 0, 2, 3, 0.35f);
    p.c.Fill(rug,
             [&](float x, float y)
             {
                 // Distance from the centre measured in the rug's own radii, so that r is 1 on the
                 // rim in every direction and the bands below follow the oval.
                 const float r = std::hypot((x - p.X(0.5f)) / (p.w * 0.5f), (y - p.Y(0.5f)) / (p.h * 0.5f));
                 SColour c = r > 0.86f ? C(0xFF3A2A4A) : r > 0.78f ? C(0xFFB08A48) : C(0xFF7A2A24);
                 // The sine is near zero about every 0.13 of r, which gives a spot in the middle
                 // and rings near 0.13, 0.26 and 0.39. Beyond 0.5 the field stays plain up to the
                 // gold band at 0.78.
                 if (r < 0.5f && std::fabs(std::sin(r * 24.0f)) < 0.25f)
                     c = C(0xFFB08A48);
                 return Shaded(c, 0.82f + 0.18f * dvkfixture::Fbm(x, y, 3.0f, 2, 11));
             });
}

void Broom(SBox& p)
{
    p.c.Fill(CShape::Line({p.X(0.7f), p.Y(0.0f)}, {p.X(0.45f), p.Y(0.75f)}, 4.0f),
             WoodShader(p, C(0xFF8A6A40), 3.0f, true));
    // The head is painted over the stick's lower end, which reaches to 0.75 while the binding
    // begins at 0.72.
    const CShape head = CShape::Polygon(
        {{p.X(0.38f), p.Y(0.72f)}, {p.X(0.56f), p.Y(0.74f)}, {p.X(0.8f), p.Y(1.0f)}, {p.X(0.0f), p.Y(1.0f)}});
    Body(
        p, head, [&](float x, float) { return Shaded(C(0xFFC0A060), 0.8f + 0.25f * std::sin(x * 1.9f)); },
        0.4f, 0.2f);
}

void Coat(SBox& p)
{
    p.c.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.02f), 3.0f, 3.0f), C(0xFF2A2A30)); // its peg
    const CShape coat = CShape::Polygon({{p.X(0.38f), p.Y(0.02f)},
                                         {p.X(0.62f), p.Y(0.02f)},
                                         {p.X(0.86f), p.Y(0.2f)},
                                         {p.X(1.0f), p.Y(1.0f)},
                                         {p.X(0.0f), p.Y(1.0f)},
                                         {p.X(0.14f), p.Y(0.2f)}});
    Body(
        p, coat,
        [&](float x, float y)
        {
            // The folds slant slightly because a little of y is added to x. The second factor
            // darkens the cloth from 1.1 at the collar to 0.8 at the hem.
            return Shaded(C(0xFF4A5A3A),
                          (0.8f + 0.25f * std::sin(x * 0.35f + y * 0.05f)) * (1.1f - 0.3f * (y - p.m) / p.h));
        },
        0.55f, 0.2f);
    p.c.Fill(CShape::Line({p.X(0.5f), p.Y(0.05f)}, {p.X(0.5f), p.Y(0.95f)}, 1.2f), SColour{0, 0, 0, 0.4f});
    for (int i = 0; i < 4; ++i)
        p.c.Fill(CShape::Ellipse(p.X(0.56f), p.Y(0.3f + 0.16f * float(i)), 1.8f, 1.8f), C(0xFFB09050));
}

void Rope(SBox& p)
{
    p.c.Fill(CShape::Ellipse(p.X(0.5f), p.Y(0.02f), 3.0f, 3.0f), C(0xFF2A2A30));
    for (int i = 0; i < 5; ++i)
    {
        // Five loops, each moved 0.03 of the width to the right of the one before and a little
        // narrower, from 0.42 down to 0.34. The third one is centred under the peg.
        const CShape loop = CShape::Ellipse(p.X(0.5f + 0.03f * float(i - 2)), p.Y(0.55f),
                                            p.w * (0.42f - 0.02f * float(i)), p.h * 0.42f);
        p.c.Shadow(loop.Minus(loop.Grown(-3.0f)), 2, 2, 2, 0.3f);
        // Stripes over x + y run diagonally across the rim and look like the twist of the strands.
        p.c.Fill(loop.Minus(loop.Grown(-3.0f)), [&](float x, float y)
                 { return Shaded(C(0xFFB89A64), 0.85f + 0.2f * std::sin((x + y) * 1.4f)); });
    }
}

void Hat(SBox& p)
{
    const CShape brim = CShape::Ellipse(p.X(0.5f), p.Y(0.8f), p.w * 0.5f, p.h * 0.18f);
    const CShape crown = CShape::RoundedRect(p.X(0.24f), p.Y(0.1f), p.X(0.76f), p.Y(0.82f), p.w * 0.12f);
    // Brim and crown are one shape lit over the brim's full width, so the crown in the middle does
    // not get an edge of its own. The ribbon is painted over them afterwards.
    Body(
        p, brim.Union(crown),
        [&](float x, float) { return Shaded(C(0xFF3A3030), Cyl(x, p.X(0.0f), p.X(1.0f))); }, 0.5f, 0.3f);
    p.c.Fill(CShape::RoundedRect(p.X(0.24f), p.Y(0.6f), p.X(0.76f), p.Y(0.7f), 0), C(0xFF7A2A24));
}

void Apples(SBox& p)
{
    Basket(p);
    for (int i = 0; i < 5; ++i)
    {
        // The apples stand 0.16 apart, the odd ones higher, so they look heaped. Their radius is
        // 0.1, so neighbours overlap and the later one covers the earlier.
        const float u = 0.18f + 0.16f * float(i), v = i % 2 ? 0.12f : 0.2f;
        const CShape apple = CShape::Ellipse(p.X(u), p.Y(v), p.w * 0.1f, p.h * 0.16f);
        // No bevel, because the light is already that of a ball: dividing by the apple's radii
        // gives SphereLight -1 to 1 across it.
        Body(
            p, apple,
            [&](float x, float y)
            {
                return Shaded(
                    i == 2 ? C(0xFF8AA030) : C(0xFFB02A20),
                    dvkfixture::SphereLight((x - p.X(u)) / (p.w * 0.1f), (y - p.Y(v)) / (p.h * 0.16f)));
            },
            0.3f, 0.0f);
    }
}

void FlowerPot(SBox& p)
{
    const CShape pot = CShape::Polygon({{p.X(0.15f), p.Y(0.55f)},
                                        {p.X(0.85f), p.Y(0.55f)},
                                        {p.X(0.75f), p.Y(1.0f)},
                                        {p.X(0.25f), p.Y(1.0f)}});
    Body(p, pot, [&](float x, float) { return Shaded(C(0xFFA85A36), Cyl(x, p.X(0.15f), p.X(0.85f))); });
    for (int i = 0; i < 7; ++i)
    {
        // The leaves fan out from 0.15 to 0.85 of a half turn, from the left to the right. The
        // fourth, i = 3, is at exactly half and stands upright. They all start at the middle of
        // the pot's rim.
        const float a = kPi * (0.15f + 0.7f * float(i) / 6.0f);
        const SPoint2 tip{p.X(0.5f) - std::cos(a) * p.w * 0.45f, p.Y(0.55f) - std::sin(a) * p.h * 0.5f};
        p.c.Fill(CShape::Line({p.X(0.5f), p.Y(0.55f)}, tip, 3.0f),
                 Shaded(C(0xFF4A7A34), 0.8f + 0.1f * float(i % 3)));
    }
}

// ------------------------------------------------------------------ the rooms

// The storeroom's back wall, floor and light, before the furniture.
void StoreroomShell(CCanvas& c)
{
    // Where the wall meets the floor. The furniture in PaintStoreroom stands at rows of its own
    // and does not move with this value.
    constexpr float floorY = 480.0f;
    const SColour wallBase = C(0xFF7A6446);
    const SColour floorWood = C(0xFF5E4230);
    // The origin of the light beam. It has to agree with the window painted further down from 430
    // to 590 and 70 to 242, whose middle is (510, 156).
    const SPoint2 window{510.0f, 150.0f};
    c.FillAll(
        [&](float x, float y)
        {
            SColour col;
            if (y < floorY)
            {
                col = dvkfixture::Wallpaper(x, y, wallBase, 34.0f, 17);
                col = Shaded(col, 0.8f + 0.25f * SmoothStep(0.0f, floorY, y));
                if (y > floorY - 60) // the wainscot
                {
                    // The last 60 rows of the wall. The first four are brighter and pass for the
                    // top rail, and every 120 pixels a dark groove two pixels wide divides the
                    // panels.
                    const float py = y - (floorY - 60);
                    col = Shaded(dvkfixture::WoodGrain(x, y, C(0xFF4A3222), 6.0f, false, 4),
                                 py < 4 ? 1.3f : 0.9f);
                    if (std::fmod(x, 120.0f) < 2.0f)
                        col = Shaded(col, 0.6f);
                }
            }
            else
            {
                // The floor is seen in perspective towards a horizon 340 rows above its back edge,
                // at row 140. `depth` is 1 at the wall and falls to 340 / 628, about 0.54, at the
                // bottom of the picture.
                const float horizon = floorY - 340.0f;
                const float depth = 340.0f / std::max(y - horizon, 1.0f);
                // Sideways position on the floor, counted from the middle of the picture. A board
                // is 64 units wide, which is 64 pixels at the wall and about 118 at the lower
                // edge, so the boards spread towards the viewer.
                const float wx = (x - 512.0f) * depth;
                // Rounding down, and not towards zero, gives the boards left of the middle the
                // numbers -1, -2 and so on and keeps `u` between 0 and 64. A plain cast would put
                // two boards into column 0.
                const int column = int(std::floor(wx / 64.0f));
                const float u = wx - float(column) * 64.0f;
                // Position along the board; a cross joint lies at each whole number. The column's
                // share shifts the joints, so those of neighbouring boards do not form one line.
                const float along = depth * 40.0f + float(column % 3) * 0.37f;
                // Dividing by depth turns floor units back into pixels, so the seam is equally
                // thin near the wall and in front.
                const float seamU = std::min(u, 64.0f - u) / depth;
                const float seamV = std::fabs(along - std::round(along)) * 40.0f / depth / 5.0f;
                const float seam = 1.0f - SmoothStep(0.4f, 1.4f, std::min(seamU, seamV * 8.0f));
                // Each column has a seed of its own, or the same grain would run across
                // neighbouring boards.
                col = dvkfixture::WoodGrain(wx * 3.0f, along * 30.0f, floorWood, 5.0f, true, 40 + column);
                // The product's remainder gives each board a fixed tint that differs from its
                // neighbours'. The second factor brightens the floor from 0.75 at the wall to 1.15
                // at the front.
                col = Shaded(col, (0.9f + 0.05f * float((column * 7919) % 5)) *
                                      (0.75f + 0.4f * (y - floorY) / (kH - floorY)));
                col = Mix(col, Shaded(floorWood, 0.35f), seam * 0.8f);
            }
            // The afternoon light from the window, falling down and to the right.
            const float beam = dvkfixture::Beam(x, y, window, {0.45f, 1.0f}, 240.0f);
            // The warm light is scaled by the pixel's own green before it is mixed in, so dark
            // seams under the beam stay darker than the boards. This comes after the wall and
            // floor are chosen, so the beam crosses both without a break.
            col = Mix(col, Shaded(C(0xFFFFE2A8), 0.55f + 0.5f * col.g), beam * 0.3f);
            // Distance from a point slightly above the middle, as a share of the picture's size.
            // The darkening begins at 0.5; the lower corners, at about 1.05, get nearly the full
            // 45 percent.
            const float r = std::hypot(x / kW - 0.5f, y / kH - 0.45f) * 1.414f;
            return Shaded(col, 1.0f - 0.45f * SmoothStep(0.5f, 1.15f, r));
        });
    // The ceiling beam, the shadow at the wall's foot.
    Prop(c, -20, -10, kW + 20, 36,
         [](SBox& p)
         {
             // The beam's box begins 20 pixels outside the picture on either side and 10 above it,
             // so its rounded corners and side edges stay out of sight.
             Body(p, CShape::RoundedRect(p.X(0), p.Y(0), p.X(1), p.Y(1), 2),
                  WoodShader(p, C(0xFF3A2616), 6.0f, false), 0.6f, 0.4f);
         });
    // A shadow at the foot of the wall, 24 rows high: 0.35 at the wall, 0.175 at the twelfth row,
    // then running out to nothing.
    for (int y = int(floorY); y < int(floorY) + 24; ++y)
        for (int x = 0; x < kW; ++x)
            c.Blend(x, y, SColour{0, 0, 0, 0.35f * (1.0f - float(y - floorY) / 24.0f)});
    // The window with its sill, the evening sky in its panes.
    Prop(c, 430, 70, 590, 242,
         [](SBox& p)
         {
             const CShape frame = CShape::RoundedRect(p.X(0.05f), p.Y(0.0f), p.X(0.95f), p.Y(0.93f), 2);
             Body(p, frame, WoodShader(p, C(0xFF5A3E26), 3.0f, true), 0.5f, 0.5f);
             // Four panes of 0.36 by 0.39. The gaps between them, 0.48 to 0.52 across and 0.45 to
             // 0.47 down, leave the frame visible as glazing bars.
             for (const float u : {0.12f, 0.52f})
                 for (const float v : {0.06f, 0.47f})
                 {
                     const CShape pane =
                         CShape::RoundedRect(p.X(u), p.Y(v), p.X(u + 0.36f), p.Y(v + 0.39f), 1);
                     p.c.Fill(pane, [&](float, float y)
                              { return Mix(C(0xFFFFF0C8), C(0xFF9CC0D8), (y - p.Y(0.0f)) / p.h); });
                     p.c.Shadow(pane.Minus(pane.Moved(2, 2)), 0, 0, 1.5f, 0.5f);
                 }
             const CShape sill = CShape::RoundedRect(p.X(0.0f), p.Y(0.91f), p.X(1.0f), p.Y(1.0f), 1.5f);
             Body(p, sill, WoodShader(p, C(0xFF6A4A30), 4.0f, false), 0.6f, 0.6f);
             p.c.Glow(frame, 30.0f, SColour{1.0f, 0.9f, 0.65f, 0.25f});
         });
}

CCanvas PaintStoreroom()
{
    // From here the order of the calls is the depth of the room: each prop is blended over what is
    // there, so things on a shelf follow the shelf and things in front come last.
    CCanvas c(kW, kH);
    StoreroomShell(c);
    const SColour wood = C(0xFF6A4A2E);
    // The door back to the second room, on the left.
    Prop(c, 10, 196, 104, 482,
         [](SBox& p)
         {
             const CShape frame = CShape::RoundedRect(p.X(0.0f), p.Y(0.0f), p.X(1.0f), p.Y(1.0f), 2);
             Body(p, frame, WoodShader(p, C(0xFF3A2618), 4.0f, true), 0.5f, 0.5f);
             const CShape leaf = CShape::RoundedRect(p.X(0.1f), p.Y(0.05f), p.X(0.9f), p.Y(1.0f), 1.5f);
             p.c.Fill(leaf, WoodShader(p, C(0xFF5A3A24), 5.0f, true));
             // Three thin joints at 0.3, 0.5 and 0.7 divide the leaf into four planks; the iron
             // bands are painted over them.
             for (int i = 1; i < 4; ++i)
                 p.c.Fill(CShape::RoundedRect(p.X(0.1f + 0.2f * float(i)) - 0.7f, p.Y(0.05f),
                                              p.X(0.1f + 0.2f * float(i)) + 0.7f, p.Y(1.0f), 0),
                          SColour{0, 0, 0, 0.4f});
             for (const float v : {0.2f, 0.8f})
                 Body(p, CShape::RoundedRect(p.X(0.1f), p.Y(v), p.X(0.9f), p.Y(v + 0.04f), 1),
                      MetalShader(p, C(0xFF3A3A40), p.X(0.1f), p.X(0.9f)), 0.3f);
             Body(p, CShape::Ellipse(p.X(0.78f), p.Y(0.55f), 4, 4),
                  MetalShader(p, C(0xFFC8A050), p.X(0.7f), p.X(0.86f)), 0.4f);
         });
    // The wall's own things: the clock, the seascape, a coat on its hook, the broom leaning by the shelf.
    Prop(c, 640, 96, 704, 160, WallClock);
    Prop(c, 720, 84, 836, 196, Painting);
    Prop(c, 404, 270, 440, 478, Broom, 3);
    // The shelf unit on the left with what stands on it (each row on its board's top).
    constexpr float shelfL = 120, shelfT = 64, shelfR = 410, shelfB = 540;
    // The board rows are written as screen rows less the unit's top, so 170 becomes 106. The
    // things on the shelves end at the same rows, 170, 290, 410 and 528; if a board is moved,
    // their lower edges have to move too.
    Prop(c, shelfL, shelfT, shelfR, shelfB,
         [&](SBox& p) {
             ShelfUnit(p, {170 - shelfT, 290 - shelfT, 410 - shelfT, 528 - shelfT}, wood);
         });
    // Top shelf (row 170): a brass jar, a clay jar, upright books (the map's third piece between two).
    Prop(c, 146, 118, 190, 170, [](SBox& p) { PaintJar(p, C(0xFFB08A40)); });
    Prop(c, 222, 128, 256, 170, [](SBox& p) { PaintJar(p, C(0xFF9A6A44)); });
    const std::vector<std::pair<float, uint32_t>> books = {{272, 0xFF6A2A24}, {288, 0xFF2A4A3A},
                                                           {304, 0xFF4A3A6A}, {338, 0xFF7A5A2A},
                                                           {354, 0xFF3A2A1C}, {368, 0xFF6A2A24}};
    // The spines are 15 wide and stand 58, 66 or 74 pixels high in turn, all ending on the board
    // at row 170. The small margin of 4 is enough because an upright book casts no shadow.
    for (size_t i = 0; i < books.size(); ++i)
        Prop(
            c, books[i].first, 170 - 58 - float(i % 3) * 8, books[i].first + 15, 170,
            [&](SBox& p) { UprightBook(p, C(books[i].second)); }, 3, 4);
    // Second shelf (row 290): green bottles, a box, a basket.
    Prop(
        c, 146, 222, 168, 290, [](SBox& p) { Bottle(p, C(0xFF2A6A3A)); }, 7);
    Prop(
        c, 174, 232, 194, 290, [](SBox& p) { Bottle(p, C(0xFF4A7A3A)); }, 8);
    Prop(c, 238, 250, 318, 290, [&](SBox& p) { Crate(p, C(0xFF7A5A38)); });
    Prop(c, 326, 254, 388, 290, Basket);
    // Third shelf (row 410): books lying in a pile, a jar; the clay pot stands in front (a prop of the
    // scene).
    Prop(c, 142, 386, 246, 410, [](SBox& p) { PaintBook(p, C(0xFF5A2A2A)); });
    Prop(c, 150, 366, 236, 390, [](SBox& p) { PaintBook(p, C(0xFF2A3A5A)); });
    Prop(c, 346, 360, 388, 410, [](SBox& p) { PaintJar(p, C(0xFF5A6A7A)); });
    // Bottom (row 528): two crates and a sack.
    Prop(c, 142, 458, 250, 528, [&](SBox& p) { Crate(p, C(0xFF6A4A2A)); });
    Prop(c, 268, 448, 380, 528, Sack, 5);
    // The table with its books, the candle, the jug.
    Prop(
        c, 420, 416, 822, 616, [&](SBox& p) { Table(p, wood); }, 3);
    // The table's surface covers the rows 416 to 436, and what stands on it ends a little below
    // its back edge, here at 422. The second book ends at 398, just over the top of this one at
    // 396, and is painted after it.
    Prop(c, 436, 396, 540, 422, [](SBox& p) { PaintBook(p, C(0xFF6A3A1E)); });
    Prop(c, 444, 372, 530, 398, [](SBox& p) { PaintBook(p, C(0xFF3A5A4A)); });
    // The cupboard on the right with a hat box on it; the crate in front of it, the barrel by the table.
    Prop(c, 852, 108, 1012, 560, [&](SBox& p) { Cupboard(p, C(0xFF5A3A22)); });
    Prop(
        c, 880, 70, 950, 110, [](SBox& p) { PaintJar(p, C(0xFF8A6A9A)); }, 9);
    Prop(c, 688, 492, 780, 630, Barrel);
    Prop(c, 866, 552, 1014, 640, [&](SBox& p) { Crate(p, C(0xFF8A6A44)); });
    // Under the table a box and a basket of apples; the rug, a keg by the door, a sack by the shelf.
    Prop(c, 260, 570, 700, 636, Rug);
    Prop(c, 470, 520, 576, 590, [&](SBox& p) { Crate(p, C(0xFF7A5A34)); });
    Prop(c, 596, 540, 676, 596, Apples);
    Prop(c, 40, 546, 100, 618, Barrel, 12);
    Prop(c, 168, 550, 252, 624, Sack, 6);
    // The peg rail right of the window: a coat, a coil of rope, a hat; a pot of herbs on the sill.
    Prop(c, 600, 232, 846, 240,
         [](SBox& p)
         {
             Body(p, CShape::RoundedRect(p.X(0), p.Y(0), p.X(1), p.Y(1), 1),
                  WoodShader(p, C(0xFF4A3020), 3.0f, false), 0.5f, 0.4f);
         });
    // The coat and the rope begin at row 238, inside the rail that ends at 240, so their pegs sit
    // on it; the rail must be painted first.
    Prop(c, 640, 238, 706, 406, Coat);
    Prop(c, 720, 238, 780, 306, Rope);
    Prop(c, 790, 224, 846, 268, Hat);
    // The pot ends at row 232, on the window sill, which takes up roughly the rows 227 to 242.
    Prop(c, 528, 190, 572, 232, FlowerPot);
    Prop(c, 596, 330, 634, 424, Candle);
    Prop(c, 668, 352, 716, 422, Jug);
    return c;
}

// The vestry: a vaulted stone room lit by candles, a cupboard of vestments, a lectern, a table.
void VestryShell(CCanvas& c)
{
    constexpr float floorY = 500.0f;
    const SColour stone = C(0xFF7A7064);
    c.FillAll(
        [&](float x, float y)
        {
            SColour col;
            if (y < floorY)
                col = Shaded(dvkfixture::Stone(x, y, stone, 92.0f, 46.0f, 23), 0.75f + 0.3f * y / floorY);
            else
            {
                // Runs from 0 at the wall to 1 at the bottom edge of the picture.
                const float depth = (y - floorY) / (kH - floorY);
                // The flagstones widen towards the viewer: one unit of `u` is 0.4 * 120 = 48
                // pixels at the wall and 1.4 * 120 = 168 at the front.
                const float u = (x - 512.0f) / (0.4f + depth) / 120.0f;
                // The logarithm makes the rows taller towards the viewer. It gives just under
                // eight of them, the first about 13 pixels high and the seventh about 57.
                const float v = std::log(1.0f + depth * 6.0f) * 4.0f;
                // A joint lies wherever `u` or `v` is near a whole number, whichever is closer,
                // and fades out at 0.05 from it. Because it is measured in stones and not in
                // pixels, the joints get wider in front, as the stones do.
                const float joint =
                    1.0f - SmoothStep(0.0f, 0.05f,
                                      std::min(std::fabs(u - std::round(u)), std::fabs(v - std::round(v))));
                col =
                    Shaded(dvkfixture::Stone(x, y, C(0xFF6A5E54), 140.0f, 70.0f, 24), 0.65f + 0.45f * depth);
                col = Mix(col, Shaded(col, 0.45f), joint * 0.8f);
            }
            // Candlelight from the table on the right and the lectern on the left.
            float light = 0.45f;
            // Two fixed points of light, which do not follow the candles painted later. Each adds
            // 0.75 at its centre and fades over about 260 pixels, faster up and down than sideways
            // because of the factor 1.2.
            for (const SPoint2 s : {SPoint2{690.0f, 330.0f}, SPoint2{250.0f, 300.0f}})
                light += 0.75f * std::exp(-std::hypot(x - s.x, (y - s.y) * 1.2f) / 260.0f);
            // The cap matters near the right-hand light: 0.45 + 0.75 and about 0.14 from the other
            // one make 1.34, which is held at 1.25 so that the stone does not bleach out.
            col = Shaded(Mix(col, C(0xFFFFC880), 0.12f), std::min(light, 1.25f));
            return col;
        });
    // The vault's ribs and the lancet window high in the back wall.
    Prop(
        c, 0, -4, kW, 60,
        [](SBox& p)
        {
            p.c.Fill(CShape::RoundedRect(p.X(0), p.Y(0), p.X(1), p.Y(1), 0), [&](float x, float y)
                     { return Shaded(dvkfixture::Stone(x, y, C(0xFF5A5048), 60, 30, 3), 0.55f); });
            p.c.Fill(CShape::RoundedRect(p.X(0), p.Y(0.85f), p.X(1), p.Y(1.0f), 0),
                     Shaded(C(0xFF8A8070), 0.8f));
        },
        1, 4);
    for (int y = int(floorY); y < int(floorY) + 22; ++y)
        for (int x = 0; x < kW; ++x)
            c.Blend(x, y, SColour{0, 0, 0, 0.4f * (1.0f - float(y - floorY) / 22.0f)});
    Prop(c, 450, 80, 560, 280,
         [](SBox& p)
         {
             const float l = p.X(0.1f), r = p.X(0.9f), top = p.Y(0.02f), spring = top + (r - l) * 0.9f;
             // The pointed arch is what two ellipses have in common, each centred on one jamb and
             // reaching to the other. In this box, 88 pixels between the jambs, they meet about 69
             // above the springing line. The last rectangle removes the ellipses' lower halves and
             // overlaps the opening below by one pixel, so that no hairline is left between them.
             const CShape opening =
                 CShape::RoundedRect(l, spring, r, p.Y(0.96f), 0)
                     .Union(CShape::Ellipse(l, spring, r - l, (r - l) * 0.9f)
                                .Intersect(CShape::Ellipse(r, spring, r - l, (r - l) * 0.9f))
                                .Intersect(CShape::RoundedRect(l, top, r, spring + 1, 0)));
             // The stone surround is the same opening grown by 6 pixels and filled first; the sky
             // then covers all of it but the border.
             p.c.Fill(opening.Grown(6.0f), Shaded(C(0xFF8A8070), 0.9f));
             p.c.Fill(opening,
                      [&](float, float y) { return Mix(C(0xFF2A2C5A), C(0xFF7A5A8A), (y - top) / p.h); });
             // The bars are cut to the opening, as the upright one would otherwise run out past
             // the curve of the arch.
             p.c.Fill(CShape::RoundedRect(p.X(0.48f), top, p.X(0.52f), p.Y(0.96f), 0).Intersect(opening),
                      C(0xFF3A3A44));
             p.c.Fill(CShape::RoundedRect(l, p.Y(0.5f), r, p.Y(0.52f), 0).Intersect(opening), C(0xFF3A3A44));
             p.c.Shadow(opening.Minus(opening.Moved(4, 4)), 0, 0, 2, 0.6f);
             p.c.Fill(CShape::RoundedRect(p.X(0.0f), p.Y(0.95f), p.X(1.0f), p.Y(1.0f), 1.0f),
                      Shaded(C(0xFF8A8070), 1.1f));
         });
}

CCanvas PaintVestry()
{
    CCanvas c(kW, kH);
    VestryShell(c);
    // The arch back to the cloister walk, on the left.
    Prop(c, 8, 220, 112, 502,
         [](SBox& p)
         {
             const CShape arch = CShape::RoundedRect(p.X(0.1f), p.Y(0.25f), p.X(0.9f), p.Y(1.0f), 0)
                                     .Union(CShape::Ellipse(p.X(0.5f), p.Y(0.25f), p.w * 0.4f, p.h * 0.18f));
             p.c.Fill(arch.Grown(8.0f), [&](float x, float y)
                      { return Shaded(dvkfixture::Stone(x, y, C(0xFF9A9080), 30, 16, 8), 0.9f); });
             p.c.Fill(arch, [&](float, float y) { return Mix(C(0xFF3A3050), C(0xFF1A1620), y / p.h); });
             p.c.Shadow(arch.Minus(arch.Moved(6, 4)), 0, 0, 3, 0.6f);
         });
    // The vestment cupboard on the left with its doors open: hanging robes, shelves above.
    Prop(c, 130, 120, 360, 520,
         [](SBox& p)
         {
             Cupboard(p, C(0xFF4A2C1C));
             const CShape inside = CShape::RoundedRect(p.X(0.08f), p.Y(0.1f), p.X(0.92f), p.Y(0.88f), 1);
             // The dark inside covers the doors that Cupboard has just drawn, and only the body's
             // border, cornice and base are left to see. The robes and the board are painted into
             // it, so they have to follow.
             p.c.Fill(inside, C(0xFF1E140E));
             for (int i = 0; i < 4; ++i)
             {
                 // The robes hang 0.2 apart but are 0.22 wide at the hem, so each one covers the
                 // edge of the one before.
                 const float u = 0.12f + 0.2f * float(i);
                 const SColour robe = i % 2 ? C(0xFF6A1A22) : C(0xFFD8CCB0);
                 const CShape r = CShape::Polygon({{p.X(u + 0.04f), p.Y(0.42f)},
                                                   {p.X(u + 0.14f), p.Y(0.42f)},
                                                   {p.X(u + 0.2f), p.Y(0.86f)},
                                                   {p.X(u - 0.02f), p.Y(0.86f)}});
                 Body(
                     p, r, [&](float x, float) { return Shaded(robe, 0.75f + 0.3f * std::sin(x * 0.5f)); },
                     0.5f, 0.2f);
             }
             // The box is 400 high and starts at row 120, which puts this board at row 264. The
             // things placed on it end at 266, so this fraction and their rows belong together.
             const CShape board = CShape::RoundedRect(p.X(0.08f), p.Y(0.36f), p.X(0.92f), p.Y(0.39f), 1);
             p.c.Fill(board, WoodShader(p, C(0xFF6A4A2C), 4.0f, false));
             p.c.Fill(CShape::RoundedRect(p.X(0.08f), p.Y(0.39f), p.X(0.92f), p.Y(0.42f), 0),
                      SColour{0, 0, 0, 0.5f});
         });
    // On the cupboard's shelf (row 266): a pile of folded cloths, a box; on its top a vase.
    Prop(c, 156, 240, 240, 266, [](SBox& p) { PaintBook(p, C(0xFFC8BCA0)); });
    Prop(c, 272, 236, 330, 266, [](SBox& p) { Crate(p, C(0xFF7A5A38)); });
    // The wall shelf right of the window with its books, jars and a candlestick, a picture above it.
    Prop(c, 640, 96, 790, 214, Painting);
    Prop(c, 596, 262, 870, 274,
         [](SBox& p)
         {
             Body(p, CShape::RoundedRect(p.X(0), p.Y(0), p.X(1), p.Y(1), 1),
                  WoodShader(p, C(0xFF5A3A22), 4.0f, false), 0.6f, 0.5f);
         });
    for (const float x : {612.0f, 846.0f})
        Prop(
            c, x, 274, x + 10, 300,
            [](SBox& p)
            {
                Body(p, CShape::Polygon({{p.X(0), p.Y(0)}, {p.X(1), p.Y(0)}, {p.X(0.2f), p.Y(1)}}),
                     WoodShader(p, C(0xFF4A3020), 2.0f, true), 0.4f);
            },
            2, 4);
    const std::vector<std::pair<float, uint32_t>> spines = {
        {606, 0xFF5A1A1E}, {620, 0xFF2A3A5A}, {634, 0xFF6A5A2A}, {650, 0xFF3A2A1C}};
    // The spines are 13 wide at steps of 14 to 16 and alternately 50 and 42 high. They end at row
    // 262, the top of the wall shelf, like the jar, the candle and the basket after them.
    for (size_t i = 0; i < spines.size(); ++i)
        Prop(
            c, spines[i].first, 212 + float(i % 2) * 8, spines[i].first + 13, 262,
            [&](SBox& p) { UprightBook(p, C(spines[i].second)); }, 3, 4);
    Prop(
        c, 690, 222, 726, 262, [](SBox& p) { PaintJar(p, C(0xFF7A8A6A)); }, 4);
    Prop(c, 740, 206, 764, 262, Candle, 6);
    Prop(c, 780, 232, 848, 262, Basket, 7);
    // The lectern with its open book, between the cupboard and the window.
    Prop(c, 392, 300, 500, 560,
         [](SBox& p)
         {
             Body(p, CShape::RoundedRect(p.X(0.42f), p.Y(0.2f), p.X(0.58f), p.Y(0.92f), 2),
                  WoodShader(p, C(0xFF5A3A22), 4.0f, true), 0.4f);
             Body(p, CShape::Ellipse(p.X(0.5f), p.Y(0.95f), p.w * 0.4f, p.h * 0.05f),
                  WoodShader(p, C(0xFF4A3020), 4.0f, false), 0.5f);
             const CShape desk = CShape::Polygon({{p.X(0.0f), p.Y(0.2f)},
                                                  {p.X(1.0f), p.Y(0.1f)},
                                                  {p.X(1.0f), p.Y(0.26f)},
                                                  {p.X(0.0f), p.Y(0.3f)}});
             // The desk covers the upper end of the post, and the open book is painted over the
             // desk with the same slope, higher at the right. The order of post, foot, desk and
             // book has to stay.
             Body(p, desk, WoodShader(p, C(0xFF6A4428), 5.0f, false), 0.5f, 0.5f);
             const CShape book = CShape::Polygon({{p.X(0.04f), p.Y(0.12f)},
                                                  {p.X(0.5f), p.Y(0.1f)},
                                                  {p.X(0.96f), p.Y(0.04f)},
                                                  {p.X(0.96f), p.Y(0.16f)},
                                                  {p.X(0.5f), p.Y(0.2f)},
                                                  {p.X(0.04f), p.Y(0.22f)}});
             Body(
                 p, book,
                 [&](float x, float y)
                 { return Shaded(C(0xFFEDE2C4), 0.9f + 0.1f * std::sin(y * 3.0f + x)); },
                 0.3f, 0.2f);
         });
    // The table on the right under the window's light: candles, a bowl, a cloth.
    Prop(
        c, 560, 420, 900, 630, [](SBox& p) { Table(p, C(0xFF5A3A24)); }, 3);
    Prop(c, 590, 330, 624, 424, Candle);
    Prop(c, 636, 350, 664, 424, Candle);
    Prop(c, 760, 380, 830, 422, [](SBox& p) { PaintJar(p, C(0xFFB0A890)); });
    Prop(c, 680, 398, 750, 424, [](SBox& p) { PaintBook(p, C(0xFF2A2A4A)); });
    // A chest against the right wall, a candle stand, a bench.
    Prop(c, 900, 420, 1016, 560, [](SBox& p) { Crate(p, C(0xFF5A3A1E)); });
    Prop(c, 920, 150, 970, 420,
         [](SBox& p)
         {
             Body(p, CShape::RoundedRect(p.X(0.42f), p.Y(0.2f), p.X(0.58f), p.Y(1.0f), 1),
                  MetalShader(p, C(0xFF3A3A40), p.X(0.4f), p.X(0.6f)), 0.4f);
             // The stand's dish lies at 0.2 of its 270 rows, which is row 204. The candle painted
             // next ends at 206 and so stands in it.
             Body(p, CShape::Ellipse(p.X(0.5f), p.Y(0.2f), p.w * 0.5f, p.h * 0.03f),
                  MetalShader(p, C(0xFF3A3A40), p.X(0), p.X(1)), 0.4f);
         });
    Prop(c, 928, 146, 962, 206, Candle, 5);
    // Under the table a box and a jug; a sack and a pile of books by the cupboard.
    Prop(c, 604, 520, 704, 592, [](SBox& p) { Crate(p, C(0xFF6A4A2C)); });
    Prop(c, 722, 540, 770, 600, Jug);
    Prop(c, 140, 556, 226, 630, Sack, 6);
    Prop(c, 920, 402, 958, 424, [](SBox& p) { PaintBook(p, C(0xFF3A4A2A)); });
    Prop(c, 250, 560, 520, 630, [](SBox& p) { Crate(p, C(0xFF6A4A2C)); });
    Prop(c, 560, 600, 720, 640, Rug, 8);
    return c;
}

} // namespace

CCanvas PaintBackdrop(const std::string& room)
{
    // Only this one name selects the vestry. Any other, an unknown one included, gives the
    // storeroom, without an error.
    return room == "Back_051" ? PaintVestry() : PaintStoreroom();
}

// Paints the named thing over whatever the canvas already holds. For an unknown name it returns
// false before it touches the canvas, so the caller can tell a missing painter from an empty
// picture.
bool PaintThing(CCanvas& canvas, const std::string& kind)
{
    const auto& painters = Painters();
    const auto found = painters.find(kind);
    if (found == painters.end())
        return false;
    // The margin is 8 percent of the shorter side, held between 1 and 4 pixels: a side of 10 gives
    // 1, a side of 40 gives 3.2, and from 50 up it stays at 4. Small icons thus lose little room
    // and large ones do not float in theirs.
    const float m = std::clamp(std::min(canvas.Width(), canvas.Height()) * 0.08f, 1.0f, 4.0f);
    // The margin is taken off on both sides, so the canvas must be more than 2 pixels wide and
    // high to leave room for the thing. The seed is fixed, so the same name and size give the same
    // grain each time.
    SBox box{canvas, m, float(canvas.Width()) - 2.0f * m, float(canvas.Height()) - 2.0f * m, 7};
    found->second(box);
    return true;
}

} // namespace hidden
