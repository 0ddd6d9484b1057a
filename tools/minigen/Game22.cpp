// Mini-game 22, the pipes and the heated tiles (minigame_plitki.DVKM/.DVKT, the water texture
// Data/Textures/minigame_plitki_004_Oblaka.png, named .tga by the game), and the carrying of every loose pipe
// to its solution cell, then the tap.
//
// Layout: the game's 10 x 10 cells (x from -375, z from -270, 60 apart) are the screen squares from
// (107, 84) to (707, 684); cell 10 r + c is centred at (137 + 60 r, 654 - 60 c). Each pipe's model and
// pick have their origin at the pipe's first cell (a three-cell pipe: its middle one), the second cell
// of a two-cell pipe 60 to the right, so the game can move them by that origin; in the file they lie at
// their tray places (right of the board). The tiles stand on their blocked cells, the fixed pipes (never
// drawn) are painted on the board, the tap sits above the board's right end next to the entry cell 98.
#include "Boards.h"
#include "MiniGen.h"
#include "Paint.h"

#include <dvkfixture/Materials.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

using namespace boards;

enum
{
    px,
    mx,
    pz,
    mz
};
struct SPipe22
{
    int span;
    int out0, spout0, out1, spout1;
    float trayX, trayZ;
    int cell;
};
// The game's table: pipes 0 to 24 loose, 25 to 29 fixed (29 upright).
const std::array<SPipe22, 30> kPipes{{
    {0, px, 0, mx, 0, 476, -36, 71},  {2, mx, 1, px, 0, 407, 290, 78},  {0, px, 1, mz, 0, 366, 27, 48},
    {0, pz, 0, px, 0, 387, -267, 47}, {0, px, 0, mx, 0, 334, -270, 57}, {0, mx, 0, mz, 1, 422, -81, 87},
    {0, mx, 0, pz, 1, 479, 82, 85},   {0, mx, 1, px, 0, 335, 55, 31},   {0, mz, 0, px, 1, 463, 169, 17},
    {0, mx, 1, pz, 0, 350, 209, 53},  {0, pz, 0, px, 1, 454, 233, 33},  {0, mx, 1, mz, 0, 487, -163, 82},
    {0, mz, 0, px, 1, 326, -197, 55}, {0, pz, 0, mz, 0, 478, -91, 54},  {0, pz, 0, mz, 1, 409, -168, 15},
    {0, pz, 1, mz, 0, 464, -256, 13}, {0, pz, 0, px, 0, 345, -97, 12},  {1, mx, 0, px, 0, 336, -41, 42},
    {0, mx, 0, px, 1, 462, 26, 62},   {0, mx, 1, mz, 0, 434, 344, 37},  {0, pz, 0, mx, 0, 411, 155, 81},
    {0, mx, 0, px, 0, 339, 157, 98},  {0, mx, 1, px, 0, 342, -138, 75}, {1, mx, 0, px, 1, 342, 110, 1},
    {0, pz, 0, mz, 0, 395, 237, 16},  {0, pz, 0, mz, 0, 0, 0, 34},      {2, mx, 0, px, 0, 0, 0, 51},
    {1, mx, 0, px, 0, 0, 0, 22},      {1, mx, 0, px, 0, 0, 0, 67},      {1, pz, 0, mz, 0, 0, 0, 36},
}};
constexpr std::array<int, 8> kTileCells{14, 21, 27, 43, 58, 65, 72, 86};

SClick Cell22(int i)
{
    return {137.0f + 60.0f * float(i / 10), 654.0f - 60.0f * float(i % 10)};
}

constexpr float kBoardL = 107, kBoardT = 84, kBoardR = 707, kBoardB = 684;
const SClick kTap{740, 130}, kInlet{705, 174};

// A copper tube along x (or y when `vertical`) about `axis`, `half` wide each side: round across, lit
// from the top left, with a sheen along it.
Shader TubeOf(float axis, float half, bool vertical, uint32_t colour)
{
    const SColour base = dvkfixture::FromArgb(colour);
    return [=](float x, float y)
    {
        const float t = std::clamp(((vertical ? x : y) - axis) / half, -1.0f, 1.0f);
        const float round = std::sqrt(1.0f - t * t);
        const float sheen = std::exp(-(t + 0.45f) * (t + 0.45f) * 28.0f);
        const SColour c = dvkfixture::Shaded(base, 0.45f + 0.6f * round - 0.12f * t);
        return dvkfixture::Mix(c, SColour{1.0f, 0.93f, 0.82f, 1.0f}, 0.5f * sheen);
    };
}

// One straight stretch of a pipe from along `a` to `b` (canvas pixels) about `axis`: the copper tube,
// a brass collar at an end that meets the next cell, a blue enamelled nozzle at a spout.
struct SStretch
{
    float a, b, axis;
    bool vertical;
};

CShape StretchShape(const SStretch& s, float half)
{
    const float lo = std::min(s.a, s.b), hi = std::max(s.a, s.b);
    return s.vertical ? CShape::RoundedRect(s.axis - half, lo, s.axis + half, hi, 0.5f)
                      : CShape::RoundedRect(lo, s.axis - half, hi, s.axis + half, 0.5f);
}

void PaintStretch(CCanvas& canvas, const SStretch& s, float scale)
{
    canvas.Fill(StretchShape(s, 10.0f * scale), TubeOf(s.axis, 10.0f * scale, s.vertical, 0xFFC07848));
}

// A collar (or the nozzle) on a stretch, `from` to `to` along it, a little wider than the tube.
void PaintCollar(CCanvas& canvas, const SStretch& s, float from, float to, float scale, bool spout)
{
    const SStretch ring{from, to, s.axis, s.vertical};
    const float half = 12.0f * scale;
    canvas.Fill(StretchShape(ring, half), TubeOf(s.axis, half, s.vertical, spout ? 0xFF3A78C8 : 0xFFC8A050));
    canvas.Bevel(StretchShape(ring, half), 1.5f * scale, 0.4f);
}

// Pipe p painted with its picture's pixel (lx, ly) (60 a cell, along x) at the canvas point
// (ox + scale lx, oy + scale ly), or, `upright`, at (ox + scale ly, oy + scale lx).
void PaintPipe(CCanvas& canvas, const SPipe22& p, float ox, float oy, float scale, bool upright)
{
    const int width = 60 * (p.span + 1);
    auto along = [&](float l) { return (upright ? oy : ox) + scale * l; };
    const float axis = (upright ? ox : oy) + scale * 30.0f;
    const int outs[2][2] = {{p.out0, p.spout0}, {p.out1, p.spout1}};
    std::vector<SStretch> stretches;
    std::vector<std::pair<SStretch, bool>> ends;
    CShape outline = CShape::Ellipse(-1e4f, -1e4f, 1, 1);
    if (p.span > 0)
    {
        const SStretch tube{along(0), along(float(width)), axis, upright};
        stretches.push_back(tube);
        for (const auto& end : outs)
        {
            const bool left = end[0] == mx;
            const float edge = left ? 0.0f : float(width);
            ends.push_back(
                {{along(edge), along(left ? edge + (end[1] ? 8.0f : 5.0f) : edge - (end[1] ? 8.0f : 5.0f)),
                  axis, upright},
                 end[1] != 0});
        }
        for (int k = 1; k <= p.span; ++k) // the couplings between its cells
            ends.push_back(
                {{along(60.0f * float(k) - 4.0f), along(60.0f * float(k) + 4.0f), axis, upright}, false});
    }
    else
    {
        const float cx = ox + scale * 30.0f, cy = oy + scale * 30.0f;
        for (const auto& end : outs)
        {
            // z runs up the screen; an upright pipe is drawn turned, its x along the screen's y.
            float dx = end[0] == px ? 1.0f : (end[0] == mx ? -1.0f : 0.0f);
            float dy = end[0] == pz ? -1.0f : (end[0] == mz ? 1.0f : 0.0f);
            if (upright)
                std::swap(dx, dy);
            const bool vertical = dy != 0.0f;
            const float c = vertical ? cy : cx, d = vertical ? dy : dx;
            const float ax = vertical ? cx : cy;
            stretches.push_back({c, c + 30.0f * scale * d, ax, vertical});
            ends.push_back({{c + (end[1] ? 22.0f : 25.0f) * scale * d, c + 30.0f * scale * d, ax, vertical},
                            end[1] != 0});
        }
    }
    for (const SStretch& s : stretches)
        outline = outline.Union(StretchShape(s, 10.0f * scale));
    const bool bend = p.span == 0 && stretches[0].vertical != stretches[1].vertical;
    const float cx = ox + scale * 30.0f, cy = oy + scale * 30.0f;
    const CShape fitting =
        CShape::RoundedRect(cx - 13 * scale, cy - 13 * scale, cx + 13 * scale, cy + 13 * scale, 4 * scale);
    if (bend)
        outline = outline.Union(fitting);
    canvas.Shadow(outline, 2.5f * scale, 3.5f * scale, 3.0f * scale, 0.5f);
    for (const SStretch& s : stretches)
        PaintStretch(canvas, s, scale);
    if (bend) // the elbow: a cast brass fitting over the turn
    {
        canvas.Fill(fitting, Sphere(cx - 4 * scale, cy - 4 * scale, 22 * scale, 0xFFB89048));
        canvas.Bevel(fitting, 2.5f * scale, 0.5f);
    }
    for (const auto& [s, spout] : ends)
        PaintCollar(canvas, s, s.a, s.b, scale, spout);
}

// A heating plate of a tile cell, 58 pixels across at `scale`: an iron plate with a grid of ribs,
// cold (dark iron) or red-hot.
void PaintPlate(CCanvas& canvas, float cx, float cy, float scale, bool hot)
{
    const float h = 29.0f * scale;
    const CShape plate = CShape::RoundedRect(cx - h, cy - h, cx + h, cy + h, 3.0f * scale);
    canvas.Fill(plate,
                [=](float x, float y)
                {
                    const float u = (x - cx) / h, v = (y - cy) / h;
                    const float rib = std::fabs(std::sin((x - cx) / scale * 0.42f)) > 0.8f ||
                                              std::fabs(std::sin((y - cy) / scale * 0.42f)) > 0.8f
                                          ? 1.0f
                                          : 0.0f;
                    const float noise = dvkfixture::Fbm(x / scale, y / scale, 12.0f, 3, 221) - 0.5f;
                    if (!hot)
                        return dvkfixture::Shaded(dvkfixture::FromArgb(0xFF4A4644),
                                                  0.9f + 0.35f * rib + 0.25f * noise);
                    // Hottest in the middle: yellow-white fading through orange to a dull red rim.
                    const float r = std::sqrt(u * u + v * v) / 1.4142f;
                    const SColour core = dvkfixture::FromArgb(0xFFFFD870),
                                  mid = dvkfixture::FromArgb(0xFFFF6A18),
                                  rim = dvkfixture::FromArgb(0xFFA01808);
                    SColour c = r < 0.45f ? dvkfixture::Mix(core, mid, r / 0.45f)
                                          : dvkfixture::Mix(mid, rim, (r - 0.45f) / 0.55f);
                    return dvkfixture::Shaded(c, 0.85f + 0.25f * rib + 0.3f * noise);
                });
    canvas.Bevel(plate, 3.0f * scale, hot ? 0.25f : 0.5f);
}

// Slate: a soft mottle, the faint layers it split along, a fine grain.
SColour Slate(float x, float y)
{
    const float mottle = dvkfixture::Fbm(x, y, 34.0f, 3, 224) - 0.5f;
    const float layer = dvkfixture::ValueNoise((x + y * 0.35f) * 0.04f, (y - x * 0.2f) * 0.5f, 231) - 0.5f;
    const float grain = paint::Grain(int(x), int(y), 232);
    return dvkfixture::Shaded(dvkfixture::FromArgb(0xFF64625E),
                              1.0f + 0.22f * mottle + 0.08f * layer + 0.015f * grain);
}

// The cellar floor, the stone-framed board of slate cells with the cold plates and the fixed pipes,
// the supply pipe to the tap and on to the inlet, and the wooden tray.
std::string PaintBack22()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(PlanksOf(0xFF4A3424, 88.0f, true, 222));
    Vignette(canvas, 0.6f);
    Frame(canvas, kBoardL - 16, kBoardT - 16, kBoardR + 16, kBoardB + 16, 16, RockOf(0xFF8A8276, 223), 6.0f);
    canvas.Fill(CShape::RoundedRect(kBoardL, kBoardT, kBoardR, kBoardB, 0),
                [](float x, float y)
                {
                    // Slate tiles, each of its own tone, lit on the upper left edge, in dark grout.
                    const float u = std::fmod(x - kBoardL, 60.0f), v = std::fmod(y - kBoardT, 60.0f);
                    const int cx = int((x - kBoardL) / 60.0f), cy = int((y - kBoardT) / 60.0f);
                    const float tone =
                        0.9f + 0.18f * float(paint::Hash(uint32_t(cx), uint32_t(cy)) % 100u) / 100.0f;
                    SColour c = dvkfixture::Shaded(Slate(x + 97.0f * float(cx), y + 61.0f * float(cy)), tone);
                    const float edge = std::min({u, v, 60.0f - u, 60.0f - v});
                    if (edge < 1.5f)
                        return dvkfixture::Shaded(dvkfixture::FromArgb(0xFF3A342E), 0.8f + 0.2f * edge);
                    if (u < 4.0f || v < 4.0f)
                        return dvkfixture::Shaded(c, 1.15f);
                    if (60.0f - u < 4.0f || 60.0f - v < 4.0f)
                        return dvkfixture::Shaded(c, 0.8f);
                    return c;
                });
    for (int cell : kTileCells)
    {
        const SClick at = Cell22(cell);
        Sunken(canvas, CShape::RoundedRect(at.x - 30, at.y - 30, at.x + 30, at.y + 30, 2), Flat(0xFF2A2624),
               2.0f, 1.0f);
        PaintPlate(canvas, at.x, at.y, 1.0f, false);
    }
    for (int k = 25; k < 30; ++k)
    {
        const SPipe22& p = kPipes[size_t(k)];
        const SClick o = Cell22(p.cell);
        const float left = o.x - (p.span == 2 ? 90.0f : 30.0f);
        if (k == 29) // upright: along the screen's y, the second cell below
            PaintPipe(canvas, p, o.x - 30.0f, o.y - 30.0f, 1.0f, true);
        else
            PaintPipe(canvas, p, left, o.y - 30.0f, 1.0f, false);
    }
    // The supply: down from the ceiling to the tap's valve, down again and left to the inlet.
    canvas.Shadow(CShape::RoundedRect(730, 0, 750, 184, 2).Union(CShape::RoundedRect(700, 164, 750, 184, 2)),
                  3, 4, 4, 0.5f);
    canvas.Fill(CShape::RoundedRect(730, 0, 750, 184, 0), TubeOf(740, 10, true, 0xFFC07848));
    canvas.Fill(CShape::RoundedRect(700, 164, 740, 184, 0), TubeOf(174, 10, false, 0xFFC07848));
    const CShape elbow = CShape::RoundedRect(727, 161, 753, 187, 4);
    canvas.Fill(elbow, Sphere(736, 170, 22, 0xFFB89048));
    canvas.Bevel(elbow, 2.5f, 0.5f);
    const CShape valve = CShape::Ellipse(kTap.x, kTap.y, 15, 15);
    canvas.Shadow(CShape::Ellipse(kTap.x, kTap.y, 22, 22), 3, 5, 4, 0.5f);
    canvas.Fill(valve, Sphere(kTap.x, kTap.y, 17, 0xFFB89048));
    // The tray: a box of oak planks with a dark floor.
    Raised(canvas, CShape::RoundedRect(812, 12, 1020, 698, 10), WoodOf(0xFF7A5232, true, 225), 5.0f, 10.0f);
    Sunken(canvas, CShape::RoundedRect(822, 22, 1010, 688, 5), PlanksOf(0xFF4A3220, 47.0f, true, 226), 4.0f,
           0.9f);
    Noise(canvas, 0.012f, 227);
    return Save("mg22_back", canvas);
}

} // namespace

void WriteGame22()

{
    CModelFileBuilder models, picks;
    models.AddQuad("back", {0, 0, 1024, 768}, 0, Textured(PaintBack22()));
    // A brass plate on the frame's lower edge, and the bolt of the inlet's coupling.
    CCanvas plaque(480, 28);
    Raised(plaque, CShape::RoundedRect(1, 1, 479, 27, 4), MetalOf(0xFFC0A050, 228), 3.0f, 0.0f);
    for (float x : {12.0f, 468.0f})
        Screw(plaque, x, 14, 5.0f, 0xFF807050);
    models.AddQuad("mebel", {180, 692, 420, 706}, 0, Textured(Save("mg22_mebel", plaque)));
    CCanvas boltCanvas(24, 24);
    const CShape hex = CShape::Polygon({{12, 1}, {22, 6.5f}, {22, 17.5f}, {12, 23}, {2, 17.5f}, {2, 6.5f}});
    boltCanvas.Fill(hex, MetalOf(0xFF80888E, 229));
    boltCanvas.Bevel(hex, 3.0f, 0.6f);
    models.AddQuad("bolt", Around(kInlet.x, kInlet.y, 6, 6), 0, Textured(Save("mg22_bolt", boltCanvas)));
    // The tap's handwheel, red cast iron: a rim, four spokes and a hub with its nut (the game turns it).
    CCanvas wheel(96, 96);
    const CShape rim = CShape::Ellipse(48, 48, 44, 44).Minus(CShape::Ellipse(48, 48, 34, 34));
    CShape spokes = CShape::Line({14, 48}, {82, 48}, 8).Union(CShape::Line({48, 14}, {48, 82}, 8));
    const CShape hub = CShape::Ellipse(48, 48, 13, 13);
    const CShape iron = rim.Union(spokes).Union(hub);
    wheel.Fill(iron, Sphere(40, 40, 60, 0xFFB02818));
    wheel.Bevel(iron, 4.0f, 0.55f);
    wheel.Fill(CShape::Polygon({{48, 40}, {55, 44}, {55, 52}, {48, 56}, {41, 52}, {41, 44}}),
               MetalOf(0xFF9098A0, 230));
    Highlight(wheel, 30, 22, 12, 5, 0.35f);
    const std::string tap = Save("mg22_kran", wheel);
    models.AddQuad("kran", Around(740, 130, 24, 24), 0, Textured(tap));
    picks.AddPickRect("kran_T", Around(740, 130, 24, 24));
    for (int k = 0; k < 30; ++k)
    {
        const SPipe22& p = kPipes[size_t(k)];
        const int cells = p.span + 1;
        const bool fixed = k >= 25;
        const char* fixedNames[] = {"pipe_14", "pipe_02", "pipe_18", "pipe_18", "pipe_18"};
        char name[16];
        std::snprintf(name, sizeof name, "pipe_%.2d", k + 1);
        const std::string model = fixed ? fixedNames[k - 25] : name;
        if (fixed && k > 27)
            continue; // pipe_18 is written once
        // The first cell's centre in world units: the tray place (fixed pipes: their cell).
        const SClick origin = fixed ? Cell22(p.cell) : ScreenOf(p.trayX, p.trayZ);
        const float left = origin.x - (p.span == 2 ? 90.0f : 30.0f);
        const SScreenRect rect{left, origin.y - 30.0f, left + 60.0f * float(cells), origin.y + 30.0f};
        CCanvas pipeCanvas(120 * cells, 120);
        PaintPipe(pipeCanvas, p, 0, 0, 2.0f, false);
        const std::string picture = Save("mg22_" + model, pipeCanvas);
        models.AddQuad(model, rect, 0, Textured(picture));
        models.Rebase(origin.x - 512.0f, 0.0f, 384.0f - origin.y);
        picks.AddPickRect(model + "_T", {rect.left + 4, rect.top + 6, rect.right - 4, rect.bottom - 6});
        picks.Rebase(origin.x - 512.0f, 0.0f, 384.0f - origin.y);
    }
    // The hot plates: each tile the same red-hot picture over its cold plate (the game fades it).
    CCanvas hot(116, 116);
    PaintPlate(hot, 58, 58, 2.0f, true);
    const std::string hotPlate = Save("mg22_plitka", hot);
    for (int i = 0; i < 8; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "plitka_%.2d", i + 1);
        const SClick at = Cell22(kTileCells[size_t(i)]);
        models.AddQuad(name, Around(at.x, at.y, 29, 29), 0, Textured(hotPlate));
    }
    WriteModels(models, "minigame_plitki.DVKM");
    WriteModels(picks, "minigame_plitki.DVKT");
    // A soft white puff, thin at its edge: tinted by the games' colours it is the water's spray here
    // and the air blown by game 26's valves, where hundreds overlap in a stream. Stored as PNG beside
    // the data's name: the texture lookup tries the other picture extensions.
    constexpr int kPuff = 32;
    std::vector<uint8_t> drop(kPuff * kPuff * 4);
    for (int y = 0; y < kPuff; ++y)
        for (int x = 0; x < kPuff; ++x)
        {
            const float half = 0.5f * float(kPuff);
            const float t =
                std::max(0.0f, 1.0f - std::hypot(float(x) + 0.5f - half, float(y) + 0.5f - half) / half);
            uint8_t* px = &drop[size_t(y * kPuff + x) * 4];
            px[0] = px[1] = px[2] = 0xFF;
            px[3] = uint8_t(0.7f * t * t * 255.0f + 0.5f);
        }
    const fs::path dropPath = gData / "Textures" / "minigame_plitki_004_Oblaka.png";
    Check(dvkfixture::WritePng(dropPath, kPuff, kPuff, drop), dropPath);

    std::vector<SScriptEvent> events;
    int frame = 10;
    for (int k = 0; k < 25; ++k)
    {
        const SClick from = ScreenOf(kPipes[size_t(k)].trayX, kPipes[size_t(k)].trayZ);
        const SClick to = Cell22(kPipes[size_t(k)].cell);
        events.push_back({frame, false, from.x, from.y});
        events.push_back({frame + 2, true, from.x, from.y});
        events.push_back({frame + 5, false, to.x, to.y});
        events.push_back({frame + 8, true, to.x, to.y});
        frame += 12;
    }
    events.push_back({frame, false, 740, 130});
    events.push_back({frame + 2, true, 740, 130});
    WriteEvents("MiniGame22", events, "every loose pipe carried to its cell, then the tap opened.");
}

} // namespace minigen
