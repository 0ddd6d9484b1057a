// Mini-game 34, candles in holes (minigame_svechi.DVKM/.DVKT, Data/Animation/AMG_34.xml): the board with
// its twelve holes, six candles of three sizes in a row below it (side views, shadows, flames, picks),
// their top views with flames, shadows and glows, the flame animations, and the clicks that set each
// candle into a hole of its size.
//
// Layout: hole h in a 4 x 3 grid at (262 + 167 (h % 4), 150 + 130 (h / 4)), far more than 25 apart; the
// sized ones (CMiniGame34::kHoleKinds, repeated here as kHoleKinds) are round holes of three widths,
// the others plugged with wood. Candle i (size i % 3) stands at x 232 + 112 i on the shelf at y 660.
// The side flame animation Fire_0i plays at candle i's wick, the top one FireTop_0k about the origin
// (the game moves it to the candle).
#include "Boards.h"
#include "MiniGen.h"
#include "Paint.h"

#include <dvkfixture/Materials.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace minigen
{
namespace
{

using namespace boards;

constexpr std::array<int, 12> kHoleKinds{1, 0, -1, -1, 0, 2, -1, 2, -1, -1, 1, -1};
constexpr const char* kSizes[3] = {"min", "sr", "max"};
constexpr float kHoleR[3] = {14, 18, 22};
constexpr float kTopR[3] = {11, 15, 19};
constexpr float kWidth[3] = {22, 28, 34}, kHeight[3] = {60, 86, 112};
constexpr float kShelf = 660;

SClick Hole(int h)
{
    return {262.0f + 167.0f * float(h % 4), 150.0f + 130.0f * float(h / 4)};
}

float CandleX(int i)
{
    return 232.0f + 112.0f * float(i);
}

// The wick of candle i: the top of its side view.
SClick Wick(int i)
{
    return {CandleX(i), kShelf - kHeight[i % 3] - 6.0f};
}

std::string Two(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%.2d", n);
    return text;
}

constexpr float kBoardL = 150, kBoardT = 60, kBoardR = 874, kBoardB = 440;

uint32_t Wax(int kind)
{
    return kind == 0 ? 0xFFF0E6C8u : kind == 1 ? 0xFFE8D8B0u : 0xFFF4EEDCu;
}

// A soft radial light of the colour: `alpha` at the centre falling to nothing at `radius`.
void Light(CCanvas& canvas, float cx, float cy, float radius, uint32_t colour, float alpha)
{
    const SColour c = dvkfixture::FromArgb(colour);
    canvas.FillAll(
        [=](float x, float y)
        {
            const float d = std::hypot(x - cx, y - cy) / radius;
            const float t = std::max(0.0f, 1.0f - d);
            return dvkfixture::WithAlpha(c, alpha * t * t);
        });
}

// The stone wall in the dark, the oak candle board with a brass candle cup round every sized hole and
// a dowel plugging every other, and the shelf the candles stand on.
std::string PaintBack()
{
    CCanvas canvas(1024, 768);
    // The wall in the dark, warmed round the shelf where the candles burn.
    canvas.FillAll(
        [](float x, float y)
        {
            const SColour stone = dvkfixture::Shaded(Masonry(x, y, 0xFF4E4858, 150.0f, 64.0f, 341), 0.55f);
            const float warm =
                std::max(0.0f, 1.0f - std::hypot((x - 512.0f) / 560.0f, (y - 600.0f) / 360.0f));
            return dvkfixture::Mix(stone, dvkfixture::Shaded(stone, 1.6f), warm * warm);
        });
    Vignette(canvas, 0.6f);
    Frame(canvas, kBoardL, kBoardT, kBoardR, kBoardB, 14.0f, WoodOf(0xFF4A2C18, false, 342), 8.0f);
    // Planks 130 high, their seams between the rows of holes.
    canvas.Fill(CShape::RoundedRect(kBoardL + 14, kBoardT + 14, kBoardR - 14, kBoardB - 14, 2),
                [](float x, float y) { return Planks(x, y + 45.0f, 0xFF8E6238, 130.0f, false, 343); });
    for (float x : {kBoardL + 7, kBoardR - 7})
        for (float y : {kBoardT + 7, kBoardB - 7})
            Screw(canvas, x, y, 4.5f, 0xFFB89850);
    for (int h = 0; h < 12; ++h)
    {
        const SClick c = Hole(h);
        const int kind = kHoleKinds[size_t(h)];
        if (kind < 0)
        {
            // A dowel driven in flush: end grain rings, a dark joint round it.
            const CShape plug = CShape::Ellipse(c.x, c.y, 15, 15);
            canvas.Fill(plug.Grown(1.5f), SColour{0.12f, 0.07f, 0.03f, 0.8f});
            canvas.Fill(plug,
                        [=](float x, float y)
                        {
                            const float r = std::hypot(x - c.x + 3.0f, y - c.y + 2.0f);
                            const float ring = 0.5f + 0.5f * std::sin(r * 1.3f);
                            return dvkfixture::Shaded(dvkfixture::FromArgb(0xFFB08050), 0.85f + 0.15f * ring);
                        });
            canvas.Bevel(plug, 2.0f, 0.3f);
            continue;
        }
        const float r = kHoleR[kind];
        const CShape cup = CShape::Ellipse(c.x, c.y, r + 8.0f, r + 8.0f);
        canvas.Shadow(cup, 3.0f, 4.0f, 4.0f, 0.6f);
        canvas.Fill(cup, MetalOf(0xFFC09848, uint32_t(350 + h)));
        canvas.Bevel(cup, 4.0f, 0.6f);
        canvas.Outline(CShape::Ellipse(c.x, c.y, r + 3.5f, r + 3.5f), 1.2f, SColour{0.3f, 0.2f, 0.05f, 0.5f});
        Sunken(canvas, CShape::Ellipse(c.x, c.y, r, r), Flat(0xFF1A120A), 5.0f, 0.8f);
    }
    // The shelf: a plank on two iron brackets, its front edge lit, its shadow on the wall.
    for (float x : {200.0f, 824.0f})
    {
        const CShape bracket = CShape::RoundedRect(x - 7, kShelf + 14, x + 7, kShelf + 54, 3)
                                   .Union(CShape::Ellipse(x, kShelf + 54, 7, 7));
        Raised(canvas, bracket, MetalOf(0xFF3A3C40, 344), 2.5f, 5.0f);
        Screw(canvas, x, kShelf + 44, 3.0f, 0xFF707478);
    }
    Raised(canvas, CShape::RoundedRect(-10, kShelf - 4, 1034, kShelf + 22, 3), WoodOf(0xFF6A4428, false, 345),
           3.0f, 10.0f, 0.7f);
    canvas.Fill(CShape::RoundedRect(-10, kShelf - 4, 1034, kShelf + 2, 2), SColour{1.0f, 0.9f, 0.7f, 0.12f});
    Noise(canvas, 0.012f, 346);
    return Save("mg34_back", canvas);
}

// A candle's side view at twice its size: wax lit from the left and glowing under its melted rim, a
// drip or two down its side, the wick rising from the pool.
std::string PaintCandle(const std::string& name, int kind, int seed)
{
    const float w = 2.0f * kWidth[kind], h = 2.0f * kHeight[kind];
    CCanvas canvas{int(w), int(h)};
    // The body with a soft, uneven top (the rim melted lower in the middle).
    const CShape body(
        [=](float x, float y)
        {
            const float u = x / w * 2.0f - 1.0f;
            const float top = 10.0f - 5.0f * (1.0f - u * u) + 1.5f * std::sin(u * 5.0f + float(seed));
            return std::max({top - y, y - h, std::fabs(x - w * 0.5f) - w * 0.5f + 0.5f});
        });
    const SColour wax = dvkfixture::FromArgb(Wax(kind));
    canvas.Fill(body,
                [=](float x, float y)
                {
                    const float u = x / w * 2.0f - 1.0f;
                    const float round = 1.02f - 0.28f * (u + 0.35f) * (u + 0.35f);
                    // Light from the flame shines through the wax near the top.
                    const float glow = 0.18f * std::exp(-y / 30.0f);
                    SColour c = dvkfixture::Shaded(wax, round);
                    return dvkfixture::Mix(c, dvkfixture::FromArgb(0xFFFFE0A0), glow);
                });
    // Drips from the rim down the side.
    for (int d = 0; d < 2; ++d)
    {
        const float x = w * (0.25f + 0.45f * float((seed * 7 + d * 5) % 10) / 10.0f);
        const float length = h * (0.12f + 0.08f * float((seed + d * 3) % 4));
        const CShape drip = CShape::Line({x, 8.0f}, {x, 8.0f + length}, 5.0f)
                                .Union(CShape::Ellipse(x, 8.0f + length, 3.6f, 4.2f));
        canvas.Fill(drip, [=](float px, float) { return dvkfixture::Shaded(wax, 1.06f - 0.08f * (px - x)); });
    }
    canvas.Bevel(body, 3.0f, 0.25f);
    // The wick: a charred thread from the pool up to the picture's top.
    canvas.Fill(CShape::Line({w * 0.5f, 8.0f}, {w * 0.5f + 1.0f, 0.5f}, 2.6f),
                SColour{0.08f, 0.06f, 0.05f, 1.0f});
    return Save("mg34_svicha_" + name, canvas);
}

// A candle's shadow on the wall: soft, thrown to the right.
std::string PaintShadow(const std::string& name, int kind)
{
    const float w = 2.0f * kWidth[kind], h = 2.0f * kHeight[kind];
    CCanvas canvas{int(w), int(h)};
    canvas.Shadow(CShape::RoundedRect(6, 10, w - 6, h + 20, 8), 0, 0, 5.0f, 0.45f);
    return Save("mg34_ten_" + name, canvas);
}

// A flame at twice its size (a drop of light 16 x 28): blue at its root, a white core, orange at its
// tip, swaying and stretching by `phase`.
std::string PaintFlame(const std::string& name, float phase)
{
    CCanvas canvas(32, 56);
    const float sway = 2.5f * std::sin(phase * 1.7f), stretch = 1.0f + 0.08f * std::sin(phase);
    canvas.FillAll(
        [=](float x, float y)
        {
            const float v = 1.0f - y / 56.0f; // 0 at the root, 1 at the tip
            const float lean = sway * v * v;
            const float u = (x - 16.0f - lean) / 16.0f;
            // The drop: round at the root, drawn out to the tip.
            const float t = paint::Clamp01(v * stretch);
            const float width =
                0.62f * std::pow(std::sin(3.14159f * std::pow(t, 0.6f)), 0.8f) * (1.0f - 0.4f * t);
            const float edge = width - std::fabs(u);
            if (edge <= 0.0f || t >= 1.0f)
                return SColour{0, 0, 0, 0};
            const float a = paint::Clamp01(edge / 0.12f);
            const float core = paint::Clamp01(1.0f - std::fabs(u) / (width * 0.55f)) *
                               paint::Clamp01(1.0f - std::fabs(t - 0.3f) / 0.3f);
            SColour c = dvkfixture::Mix(dvkfixture::FromArgb(0xFFFF9A2A), dvkfixture::FromArgb(0xFFFFE890),
                                        paint::Clamp01(1.2f - t));
            c = dvkfixture::Mix(c, dvkfixture::FromArgb(0xFFFFFFF4), core);
            if (t < 0.14f)
                c = dvkfixture::Mix(dvkfixture::FromArgb(0xFF5A78E0), c, t / 0.14f);
            return dvkfixture::WithAlpha(c, a * (0.75f + 0.25f * (1.0f - t)));
        });
    return Save(name, canvas);
}

// A candle seen from above at twice its size: its rim, the clear pool of melted wax, the wick.
std::string PaintTop(const std::string& name, int kind)
{
    const float r = kTopR[kind], size = 4.0f * r;
    CCanvas canvas{int(size), int(size)};
    const float c = size * 0.5f;
    const CShape top = CShape::Ellipse(c, c, 2.0f * r - 0.5f, 2.0f * r - 0.5f);
    canvas.Fill(top,
                [=](float x, float y) {
                    return dvkfixture::Shaded(dvkfixture::FromArgb(Wax(kind)),
                                              1.0f - 0.1f * (x + y - 2.0f * c) / size);
                });
    canvas.Bevel(top, 3.0f, 0.3f);
    const CShape pool = CShape::Ellipse(c, c, 2.0f * r - 6.0f, 2.0f * r - 6.0f);
    canvas.Fill(pool,
                [=](float x, float y)
                {
                    const float d = std::hypot(x - c, y - c) / (2.0f * r - 6.0f);
                    return dvkfixture::Mix(dvkfixture::FromArgb(0xFFFFF4D0), dvkfixture::FromArgb(Wax(kind)),
                                           d);
                });
    canvas.Bevel(pool, 3.0f, -0.25f);
    canvas.Fill(CShape::Ellipse(c, c, 3.0f, 3.0f), SColour{0.1f, 0.07f, 0.05f, 1.0f});
    return Save(name, canvas);
}

} // namespace

void WriteGame34()
{
    CModelFileBuilder models;
    CModelFileBuilder picks;
    models.AddQuad("s_back", {0, 0, 1024, 768}, 0, Textured(PaintBack()));
    std::array<std::string, 4> flames;
    for (int f = 0; f < 4; ++f)
        flames[size_t(f)] = PaintFlame("mg34_fire_" + std::to_string(f), float(f) * 1.6f);
    for (int i = 0; i < 6; ++i)
    {
        const int kind = i % 3;
        const std::string name = std::string(kSizes[kind]) + "_" + Two(i / 3 + 1);
        const SScreenRect body{CandleX(i) - kWidth[kind] / 2, kShelf - kHeight[kind],
                               CandleX(i) + kWidth[kind] / 2, kShelf};
        models.AddQuad("ten_" + Two(3 * (i / 3) + 3 - kind),
                       {body.left + 8, body.top + 8, body.right + 8, body.bottom}, 0,
                       Textured(PaintShadow(Two(3 * (i / 3) + 3 - kind), kind)));
        models.AddQuad("svicha_" + name, body, 0, Textured(PaintCandle(name, kind, i)));
        picks.AddPickRect("T_svicha_" + name, body);
        // The halo round the side flame and the glow of a candle set in its hole.
        CCanvas halo(56, 56);
        Light(halo, 28, 28, 28, 0xFFFFD080, 0.45f);
        models.AddQuad("svicha_" + name + "_ogonek", Around(Wick(i).x, Wick(i).y - 4, 14, 14), 0,
                       Textured(Save("mg34_halo_" + name, halo)));
        const float glowR = kTopR[kind] * 3;
        CCanvas glow{int(glowR * 2), int(glowR * 2)};
        Light(glow, glowR, glowR, glowR, 0xFFFFC060, 0.5f);
        models.AddQuad("svichenie_" + name, Around(512, 384, glowR, glowR), 0,
                       Textured(Save("mg34_glow_" + name, glow)));
        // The side flame's frames at the wick.
        for (int f = 0; f < 4; ++f)
            models.AddQuad("fire_side_" + Two(i) + "_" + std::to_string(f),
                           Around(Wick(i).x, Wick(i).y - 10, 8, 14), 0, Textured(flames[size_t(f)]));
    }
    for (int kind = 0; kind < 3; ++kind)
    {
        const std::string top = std::string("svicha_") + kSizes[kind] + "_top_01";
        const float r = kTopR[kind];
        models.AddQuad(top, Around(512, 384, r, r), 0, Textured(PaintTop("mg34_" + top, kind)));
        CCanvas shadow{int(4 * r), int(4 * r)};
        shadow.Shadow(CShape::Ellipse(2 * r, 2 * r, 2 * r - 6, 2 * r - 6), 0, 0, 5.0f, 0.6f);
        models.AddQuad(top + "_ten", Around(518, 392, r, r), 0,
                       Textured(Save("mg34_" + top + "_ten", shadow)));
        // The flame seen from above: a bright point in its light.
        CCanvas point(20, 20);
        Light(point, 10, 10, 10, 0xFFFFB040, 0.9f);
        point.Fill(CShape::Ellipse(10, 10, 3.5f, 3.5f), dvkfixture::FromArgb(0xFFFFF8E0));
        models.AddQuad(top + "_ogonek", Around(512, 384, 5, 5), 0,
                       Textured(Save("mg34_" + top + "_ogonek", point)));
        for (int f = 0; f < 4; ++f)
        {
            const float fr = 7.0f + float(f % 2);
            CCanvas fire{int(4 * fr), int(4 * fr)};
            Light(fire, 2 * fr + float(f % 3) - 1.0f, 2 * fr - float(f % 2), 2 * fr, 0xFFFF9030, 0.75f);
            Light(fire, 2 * fr, 2 * fr, fr, 0xFFFFE070, 0.8f);
            models.AddQuad("fire_top_" + Two(kind) + "_" + std::to_string(f), Around(512, 384, fr, fr), 0,
                           Textured(Save("mg34_firetop_" + std::to_string(f), fire)));
        }
    }
    for (int h = 0; h < 12; ++h)
    {
        const int kind = kHoleKinds[size_t(h)];
        const std::string name = "T_otverst_" + Two(h) + (kind < 0 ? "" : std::string("_") + kSizes[kind]);
        picks.AddPickRect(name, Around(Hole(h).x, Hole(h).y, 16, 16));
    }
    WriteModels(models, "minigame_svechi.DVKM");
    WriteModels(picks, "minigame_svechi.DVKT");

    std::string set = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<!-- Written by tools/minigen: the candle flames of mini-game 34. -->\n<Animations>\n";
    auto animation = [&](const std::string& name, const std::string& frames)
    {
        set += "  <Animation Name=\"" + name +
               "\" FileModel=\"Data\\Models\\minigame_svechi.DVKM\" Loop=\"1\">\n";
        for (int f = 0; f < 4; ++f)
            set += "    <Cadr NameModel=\"" + frames + std::to_string(f) + "\" MinTime=\"0.09\"/>\n";
        set += "  </Animation>\n";
    };
    for (int i = 0; i < 6; ++i)
        animation("Fire_" + Two(i), "fire_side_" + Two(i) + "_");
    for (int k = 0; k < 3; ++k)
        animation("FireTop_" + Two(k), "fire_top_" + Two(k) + "_");
    WriteText(gData / "Animation" / "AMG_34.xml", set + "</Animations>\n");

    // Candle by candle into the first free hole of its size: a click on it in the row, the cursor over the
    // hole a frame before the click there (the drop reads where the candle was carried last).
    std::vector<SScriptEvent> events;
    int frame = 10;
    std::array<bool, 12> taken{};
    for (int i = 0; i < 6; ++i)
    {
        int h = 0;
        while (kHoleKinds[size_t(h)] != i % 3 || taken[size_t(h)])
            ++h;
        taken[size_t(h)] = true;
        events.push_back({frame, true, CandleX(i), kShelf - kHeight[i % 3] / 2});
        events.push_back({frame + 2, false, Hole(h).x, Hole(h).y});
        events.push_back({frame + 4, true, Hole(h).x, Hole(h).y});
        frame += 8;
    }
    WriteEvents("MiniGame34", events, "the candles that solve MiniGame34, each into a hole of its size.");
}

} // namespace minigen
