// Mini-game 39, gluing the cardboard (MG39_kartonka.DVKM/.DVKT): the table with the torn cardboard, the
// panel of loose fragments, each fragment's gap, glue spot and pick meshes, and the drags that glue them.
//
// Layout: the gaps lie on the cardboard's line at the screen y 300, 1024 apart in x in the order they
// come into view: the gap of fragment k at x 512 + 1024 kSlot[k] (only slot 0 is on the screen at the
// start; each slide of the table brings the next). The loose fragments lie on the panel at
// (155 + 102 k, 630), 1 / 1.67 of their gap's size, which they fill when carried. The table's picture
// repeats across its width, so its texture can scroll one width per slide.
#include "Boards.h"
#include "MiniGen.h"
#include "Paint.h"

#include <dvkfixture/Materials.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

using namespace boards;

constexpr std::array<int, 8> kSlot{3, 0, 6, 1, 7, 4, 2, 5};
constexpr float kGapY = 300.0f, kGapR = 54.0f, kLooseY = 630.0f, kScale = 1.67f;

float GapX(int k)
{
    return 512.0f + 1024.0f * float(kSlot[size_t(k)]);
}

float LooseX(int k)
{
    return 155.0f + 102.0f * float(k);
}

// The torn outline of fragment k: its radius at an angle, as a part of the full radius.
float Outline(int k, float angle)
{
    return 0.78f + 0.12f * std::sin(3.0f * angle + float(k)) +
           0.08f * std::sin(5.0f * angle + 2.0f * float(k)) + 0.02f * std::sin(23.0f * angle + float(k));
}

constexpr float kWidth = 1024.0f, kStripTop = 200.0f, kStripBottom = 400.0f;
constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// A wave that repeats every screen width: the torn edges of the strip, the print's wobble.
float Wave(float x, uint32_t seed)
{
    float sum = 0.0f, amplitude = 1.0f;
    for (int n : {3, 7, 13, 29, 61, 127})
    {
        sum += amplitude *
               std::sin(kTau * float(n) * x / kWidth + float(paint::Hash(uint32_t(n), seed) % 628u) / 100.0f);
        amplitude *= 0.6f;
    }
    return sum / 2.2f;
}

// The torn edge: how far below the strip's top (or above its bottom) the card begins at x.
float Tear(float x, bool bottom)
{
    const float fine =
        float(paint::Hash(uint32_t(std::floor(x / 2.0f)) % 512u, bottom ? 5u : 6u) % 100u) / 100.0f;
    return 4.0f + 3.5f * Wave(x, bottom ? 391u : 392u) + 1.5f * fine;
}

// The table under the cardboard: long walnut planks along the slide (no butt joints, which would
// show the repeat), repeating every screen width.
SColour Table(float x, float y)
{
    static const Shader grain = TiledX(
        [](float px, float py)
        {
            const int plank = int(std::floor(py / 96.0f));
            const SColour tone =
                dvkfixture::Shaded(dvkfixture::FromArgb(0xFF4A2E1A),
                                   0.86f + 0.24f * float(paint::Hash(uint32_t(plank), 393u) % 100u) / 100.0f);
            return dvkfixture::WoodGrain(px, py + 37.0f * float(plank), tone, 20.0f, false,
                                         393u + uint32_t(plank));
        },
        kWidth, 200.0f, 0xFF4A2E1A);
    const float in = y - 96.0f * std::floor(y / 96.0f);
    const float seam = std::min(in, 96.0f - in);
    SColour c = grain(x, y);
    c = dvkfixture::Shaded(c, 1.0f + 0.08f * (1.0f - dvkfixture::SmoothStep(1.0f, 4.0f, in)) -
                                  0.1f * (1.0f - dvkfixture::SmoothStep(1.0f, 4.0f, 96.0f - in)));
    return dvkfixture::Mix(c, dvkfixture::FromArgb(0xFF140C06),
                           1.0f - dvkfixture::SmoothStep(0.4f, 1.8f, seam));
}

// Ink printed on the kraft at a point of the strip (its alpha how much ink): the red rules along the
// edges, "this side up" arrows, lines of type, and the rings of a red stamp round the middle, where the
// gaps are.
SColour Print(float x, float y)
{
    const SColour none{0, 0, 0, 0};
    const SColour red = dvkfixture::FromArgb(0xFFA8282A), black = dvkfixture::FromArgb(0xFF26221E);
    auto ink = [](SColour c, float cover) { return dvkfixture::WithAlpha(c, 0.82f * paint::Clamp01(cover)); };
    // The rules: a double red line near each edge.
    for (float r : {224.0f, 231.0f, 369.0f, 376.0f})
        if (std::fabs(y - r) < 2.0f)
            return ink(red, 2.0f - std::fabs(y - r));
    // Two arrows up, on either side of the stamp.
    for (float ax : {150.0f, 874.0f})
        for (float dx : {-22.0f, 22.0f})
        {
            const float u = x - ax - dx, v = y - 300.0f;
            const bool shaft = std::fabs(u) < 5.0f && v > -18.0f && v < 40.0f;
            const bool head = v > -44.0f && v <= -18.0f && std::fabs(u) < (v + 44.0f) * 0.6f;
            if (shaft || head)
                return ink(black, 1.0f);
        }
    // Lines of type between the arrows and the stamp, and under it.
    const auto type = [&](float left, float right, float top, int lines) -> float
    {
        if (x < left || x > right || y < top || y > top + 18.0f * float(lines))
            return 0.0f;
        const int line = int((y - top) / 18.0f);
        const float in = y - top - 18.0f * float(line);
        if (in > 8.0f)
            return 0.0f;
        // Words of small letters, each a pattern of 3 x 4 strokes.
        const float shifted = x + 37.0f * float(line);
        const float word = std::fmod(shifted, 46.0f);
        const uint32_t wordIndex = uint32_t(shifted / 46.0f);
        const float length = 20.0f + float(paint::Hash(uint32_t(line), wordIndex) % 4u) * 6.0f;
        if (word >= length)
            return 0.0f;
        const int letter = int(word / 6.0f);
        const float lx = word - 6.0f * float(letter);
        if (lx > 4.5f)
            return 0.0f;
        const uint32_t glyph = paint::Hash(wordIndex * 16u + uint32_t(letter), uint32_t(line) + 77u);
        const int bit = std::min(2, int(lx / 1.5f)) + 3 * std::min(3, int(in / 2.0f));
        return (glyph >> bit & 1u) != 0u || bit == 4 ? 0.9f : 0.0f;
    };
    const float typed = std::max({type(204, 414, 252, 6), type(610, 820, 252, 6)});
    if (typed > 0.0f)
        return ink(black, typed);
    // The stamp, pressed unevenly: two rings with a ring of dots between them (the emblem inside is
    // each gap's own, Emblem below).
    const float sx = x - 520.0f, sy = y - 296.0f, r = std::hypot(sx, sy), a = std::atan2(sy, sx);
    const float press = 0.6f + 0.5f * dvkfixture::Fbm(x, y, 24.0f, 3, 399u);
    const float rings = std::max(1.0f - std::fabs(r - 74.0f) / 3.0f, 1.0f - std::fabs(r - 60.0f) / 1.6f);
    if (rings > 0.0f)
        return ink(red, rings * press);
    const float dotAngle = std::round(a / 0.2618f) * 0.2618f;
    if (std::hypot(sx - 67.0f * std::cos(dotAngle), sy - 67.0f * std::sin(dotAngle)) < 2.2f)
        return ink(red, press);
    return none;
}

// The emblem in the stamp round gap k, a star of its own number of points: the gap's picture shows
// its tips round the hole, the fragment the rest. The stamp behind the gaps is always covered by one.
SColour Emblem(int k, float x, float y)
{
    const float sx = x - 520.0f, sy = y - 296.0f;
    if (std::hypot(sx, sy) > 40.0f)
        return {0, 0, 0, 0};
    const int points = 4 + k;
    std::vector<SPoint2> corners;
    for (int i = 0; i < 2 * points; ++i)
    {
        const float t = -1.5708f + 0.3f * float(k) + 3.14159f * float(i) / float(points);
        const float radius = i % 2 == 0 ? 36.0f : 36.0f * (0.3f + 0.03f * float(points));
        corners.push_back({radius * std::cos(t), radius * std::sin(t)});
    }
    const float cover = CShape::Polygon(corners).Coverage(sx, sy) -
                        CShape::Ellipse(0, 0, 5, 5).Coverage(sx, sy) * float(k % 2);
    const float press = 0.6f + 0.5f * dvkfixture::Fbm(x, y, 24.0f, 3, 399u);
    return dvkfixture::WithAlpha(dvkfixture::FromArgb(0xFFA8282A), 0.82f * paint::Clamp01(cover * press));
}

// The card at a point of the strip: kraft liner over its flutes, mottled, with the print (and round
// gap `gap` its emblem).
SColour Card(float x, float y, int gap = -1)
{
    static const Shader kraft = TiledX(PaperOf(0xFFB48A58, 394), kWidth, 160.0f, 0xFFB48A58);
    SColour c = kraft(x, y);
    // The flutes under the liner: soft ridges every 8 pixels.
    c = dvkfixture::Shaded(c, 1.0f + 0.035f * std::sin(kTau * x / 8.0f));
    SColour ink = Print(x, y);
    if (gap >= 0 && ink.a <= 0.0f)
        ink = Emblem(gap, x, y);
    // Ink sinks into the kraft: the liner's tone shows through it (the card stays opaque).
    const SColour inked = dvkfixture::Mix(c, dvkfixture::Shaded(ink, 0.8f + 0.3f * (c.r - 0.6f)), ink.a);
    return dvkfixture::WithAlpha(inked, c.a);
}

// The torn hole of fragment k about (cx, cy) in the card: its outline as a shape.
CShape Hole(int k, float cx, float cy, float radius, float grow)
{
    return CShape(
        [=](float x, float y)
        {
            const float u = x - cx, v = y - cy;
            return std::hypot(u, v) - radius * Outline(k, std::atan2(v, u)) * grow;
        });
}

std::string PaintBack()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(Table);
    // The strip of cardboard with its torn edges, lying on the table with a soft shadow.
    const CShape strip(
        [](float x, float y)
        { return std::max(kStripTop + Tear(x, false) - y, y - (kStripBottom - Tear(x, true))); });
    canvas.Shadow(strip, 3.0f, 6.0f, 6.0f, 0.6f);
    canvas.Fill(strip,
                [](float x, float y)
                {
                    // The torn edges show the light grey-brown inner ply.
                    const float edge =
                        std::min(y - kStripTop - Tear(x, false), kStripBottom - Tear(x, true) - y);
                    const SColour card = Card(x, y);
                    const float torn = 1.0f - dvkfixture::SmoothStep(
                                                  1.0f, 3.0f + 2.0f * std::fabs(Wave(x * 3.0f, 395u)), edge);
                    return dvkfixture::Mix(card, dvkfixture::FromArgb(0xFFD8C4A0), 0.8f * torn);
                });
    Vignette(canvas, 0.5f);
    Noise(canvas, 0.01f, 396);
    return Save("mg39_back", canvas);
}

// The panel the fragments lie on: a walnut tray lined with green baize.
std::string PaintPanel()
{
    CCanvas canvas(824, 100);
    Raised(canvas, CShape::RoundedRect(2, 2, 822, 98, 8), WoodOf(0xFF7A5230, false, 397), 5.0f, 0.0f);
    Sunken(canvas, CShape::RoundedRect(14, 12, 810, 88, 4), FeltOf(0xFF2E4A38, 398), 4.0f, 1.0f);
    return Save("mg39_panel", canvas);
}

// A gap: the card round it (the table's picture there, so its edges do not show) with the gap's
// emblem, the table seen through the torn hole, the hole's upper left rim throwing its shadow in, the
// torn inner ply round it.
std::string PaintGap(int k)
{
    const float size = 2.0f * kGapR, ox = 512.0f - kGapR, oy = kGapY - kGapR;
    CCanvas canvas{int(size), int(size)};
    const CShape hole = Hole(k, kGapR, kGapR, kGapR, 1.0f);
    const CShape open = Hole(k, kGapR, kGapR, kGapR, 1.0f / 1.08f);
    // The card round the hole as the table's picture shows it, with the gap's own emblem.
    canvas.FillAll([=](float x, float y) { return Card(ox + x, oy + y, k); });
    canvas.Fill(hole.Minus(open), dvkfixture::FromArgb(0xC0D8C4A0));
    canvas.Fill(open, [=](float x, float y) { return dvkfixture::Shaded(Table(ox + x, oy + y), 0.8f); });
    canvas.Fill(open.Minus(open.Moved(3.0f, 5.0f)), SColour{0.0f, 0.0f, 0.0f, 0.45f});
    return Save("mg39_gap_" + std::to_string(k + 1), canvas);
}

// A fragment at its gap's size: the card's print that belongs in the gap, its torn edge showing the
// inner ply, a little lifted (lit on its upper left).
std::string PaintFragment(int k)
{
    const float size = 2.0f * kGapR, ox = 512.0f - kGapR, oy = kGapY - kGapR;
    CCanvas canvas{int(size), int(size)};
    const CShape piece = Hole(k, kGapR, kGapR, kGapR, 1.0f);
    canvas.Fill(piece, [=](float x, float y) { return Card(ox + x, oy + y, k); });
    canvas.Fill(piece.Minus(Hole(k, kGapR, kGapR, kGapR, 1.0f / 1.05f)), dvkfixture::FromArgb(0xC0D8C4A0));
    canvas.Bevel(piece, 3.0f, 0.3f);
    return Save("mg39_piece_" + std::to_string(k + 1), canvas);
}

// A spot of glue: a glossy drop, milky at its edge.
std::string PaintGlue(const std::string& name)
{
    CCanvas canvas(72, 48);
    const CShape drop = CShape::Ellipse(36, 24, 30, 18);
    canvas.Shadow(drop, 1.0f, 2.0f, 2.0f, 0.25f);
    canvas.Fill(drop,
                [](float x, float y)
                {
                    const float d = std::hypot((x - 36.0f) / 30.0f, (y - 24.0f) / 18.0f);
                    return SColour{0.97f, 0.96f, 0.9f, 0.7f + 0.25f * d * d};
                });
    Highlight(canvas, 26, 16, 9, 5, 0.8f);
    return Save(name, canvas);
}

} // namespace

void WriteGame39()
{
    CModelFileBuilder models;
    CModelFileBuilder picks;
    // The table with the cardboard strip across it; both repeat every 1024 pixels.
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(PaintBack()));
    models.AddQuad("panel", {100, 580, 924, 680}, 0, Textured(PaintPanel()));
    for (int k = 0; k < 8; ++k)
    {
        const std::string n = std::to_string(k + 1);
        char glue[16];
        std::snprintf(glue, sizeof glue, "klei_%.2d", k + 1);
        models.AddQuad("Kysok_" + n, Around(GapX(k), kGapY, kGapR, kGapR), 0, Textured(PaintGap(k)));
        picks.AddPickRect("Kysok_" + n + "_T", Around(GapX(k), kGapY, kGapR * 0.6f, kGapR * 0.6f));
        models.AddQuad(glue, Around(GapX(k) + 6.0f, kGapY - 4.0f, 18, 12), 0,
                       Textured(PaintGlue(std::string("mg39_") + glue)));
        // The loose fragment shows its gap's picture at 1 / 1.67; carried, it is drawn at the gap's size.
        models.AddQuad("Kysok_p_" + n, Around(LooseX(k), kLooseY, kGapR / kScale, kGapR / kScale), 0,
                       Textured(PaintFragment(k)));
        picks.AddPickRect("Kysok_p_" + n + "_T", Around(LooseX(k), kLooseY, kGapR / kScale, kGapR / kScale));
    }
    WriteModels(models, "MG39_kartonka.DVKM");
    WriteModels(picks, "MG39_kartonka.DVKT");

    // Gap by gap as they come into view: take the fragment at its centre, carry it over the gap for a
    // frame (the drop reads where it was carried last), drop it, and wait out the one-second slide.
    std::vector<SScriptEvent> events;
    int frame = 10;
    for (int slot = 0; slot < 8; ++slot)
    {
        int k = 0;
        while (kSlot[size_t(k)] != slot)
            ++k;
        events.push_back({frame, true, LooseX(k), kLooseY});
        events.push_back({frame + 3, false, 512.0f, kGapY});
        events.push_back({frame + 5, true, 512.0f, kGapY});
        frame += 5 + 26;
    }
    WriteEvents("MiniGame39", events, "the drags that glue MiniGame39's fragments gap by gap.");
}

} // namespace minigen
