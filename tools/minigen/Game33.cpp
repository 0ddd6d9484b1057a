// Mini-game 33, the turning stones (minigame_kybiki.DVKM, Dark_rectang.DVKM): the wall, the cabinet
// frame, the plain and the marked stone, the display's mark, the pivot's frame, arrow and highlight,
// eight gears with their axles, the chain, the dark plate of the stage change, and the pivot clicks that
// solve the three stages.
//
// Layout (fixed by the game): board stone j = 6 c + r at the screen point (216 + 90 c, 606 - 90 r), the
// display's mark j at (580 + 43 c, 368 - 43 r), pivot m = 5 c + r at (262 + 90 c, 560 - 90 r). The pieces
// are centred on their origin; the game places them. The gears stand in the lower right under the chain.
// The script's turns are found by a breadth-first search over the game's turning rule, stage by stage
// (2^18 boards each); the patterns are CMiniGame33::kPatterns, repeated here as kPatterns.
#include "MiniGen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <queue>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

// clang-format off
constexpr std::array<int, 108> kPatterns{
    0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0,
    1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0,
    1, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0,
    1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1,
    0, 0, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 1, 1, 0, 0,
    1, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0};
// clang-format on

struct SGearSpot
{
    float x, y, radius;
    int teeth;
};
constexpr std::array<SGearSpot, 8> kGearSpots{{{640, 560, 56, 42},
                                               {880, 560, 56, 42},
                                               {724, 520, 28, 20},
                                               {771, 506, 21, 15},
                                               {797, 470, 12, 8},
                                               {812, 612, 12, 8},
                                               {600, 650, 12, 8},
                                               {690, 640, 12, 8}}};

SClick PivotAt(int m)
{
    return {262.0f + 90.0f * float(m / 5), 560.0f - 90.0f * float(m % 5)};
}

// One clockwise turn of the group round pivot m on a board of 18 bits.
uint32_t Turn(uint32_t board, int m)
{
    const int c = m / 5, r = m % 5;
    const int tl = 6 * c + r + 1, tr = 6 * (c + 1) + r + 1, bl = 6 * c + r, br = 6 * (c + 1) + r;
    auto bit = [&](int j) { return (board >> j) & 1u; };
    const uint32_t oTl = bit(tl), oTr = bit(tr), oBl = bit(bl), oBr = bit(br);
    board &= ~((1u << tl) | (1u << tr) | (1u << bl) | (1u << br));
    return board | (oBl << tl) | (oTl << tr) | (oBr << bl) | (oTr << br);
}

uint32_t Board(int offset)
{
    uint32_t board = 0;
    for (int j = 0; j < 18; ++j)
        board |= uint32_t(kPatterns[size_t(offset + j)]) << j;
    return board;
}

// The shortest list of pivots that turns `from` into `to` (empty when none does).
std::vector<int> Solve(uint32_t from, uint32_t to)
{
    std::vector<int> via(1u << 18, -1);
    std::vector<uint32_t> parent(1u << 18, 0);
    std::queue<uint32_t> open;
    via[from] = 10;
    open.push(from);
    while (!open.empty() && via[to] < 0)
    {
        const uint32_t board = open.front();
        open.pop();
        for (int m = 0; m < 10; ++m)
        {
            const uint32_t next = Turn(board, m);
            if (via[next] >= 0)
                continue;
            via[next] = m;
            parent[next] = board;
            open.push(next);
        }
    }
    std::vector<int> turns;
    if (via[to] < 0)
        return turns;
    for (uint32_t board = to; board != from; board = parent[board])
        turns.insert(turns.begin(), via[board]);
    return turns;
}

uint32_t Hash(uint32_t a, uint32_t b)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    return h * 0xC2B2AE3Du;
}

// A rough stone: grey, speckled, darker at the rim; `marked` carves a red ring in its face.
uint32_t StonePixel(int x, int y, bool marked)
{
    const float dx = float(x) - 38.5f, dy = float(y) - 38.5f;
    const float edge = std::max(std::fabs(dx), std::fabs(dy));
    if (edge > 37.0f)
        return 0x00000000u;
    const float r = std::hypot(dx, dy);
    if (marked && r > 13.0f && r < 21.0f)
        return 0xFFC03020u;
    if (marked && r < 6.0f)
        return 0xFFC03020u;
    const uint32_t speck = Hash(uint32_t(x), uint32_t(y)) >> 28;
    const uint32_t base = edge > 32.0f ? 0xFF585450u : 0xFF8A8478u;
    return base + 0x00010101u * speck;
}

uint32_t GearPixel(int x, int y, float radius, int teeth, uint32_t colour)
{
    const float dx = float(x) + 0.5f - radius, dy = float(y) + 0.5f - radius;
    const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
    if (r > radius || r < radius * 0.18f)
        return 0x00000000u;
    if (r > radius - 7.0f && std::cos(float(teeth) * a) < 0.0f)
        return 0x00000000u;
    if (r < radius - 10.0f && r > radius * 0.35f && std::cos(5.0f * a) > 0.6f)
        return 0x00000000u; // spokes' gaps in the big wheels
    return colour - 0x00101010u * uint32_t(r > radius - 9.0f);
}

} // namespace

void WriteGame33()
{
    CModelFileBuilder models;
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0,
                   Textured(Picture("mg33_back", 512, 384,
                                    [](int x, int y)
                                    {
                                        // A wall of dressed blocks.
                                        const int row = y / 24, shift = row % 2 ? 20 : 0;
                                        const bool joint = y % 24 < 2 || (x + shift) % 40 < 2;
                                        const uint32_t tone =
                                            Hash(uint32_t(row), uint32_t((x + shift) / 40)) >> 28;
                                        return joint ? 0xFF2A2622u : 0xFF4C4640u + 0x00010101u * tone;
                                    })));
    // The cabinet: a wooden frame round the board and one round the display, open inside.
    models.AddQuad(
        "mebel", {0, 0, 1024, 768}, 0,
        Textured(Picture("mg33_mebel", 512, 384,
                         [](int x, int y)
                         {
                             const float px = float(x) * 2.0f, py = float(y) * 2.0f;
                             auto frame = [&](float l, float t, float r, float b)
                             {
                                 const bool outside = px < l || px > r || py < t || py > b;
                                 const bool inside = px > l + 16 && px < r - 16 && py > t + 16 && py < b - 16;
                                 return !outside && !inside;
                             };
                             if (frame(150, 96, 462, 666) || frame(546, 118, 700, 404))
                                 return 0xFF6A4020u +
                                        0x00020100u * ((Hash(uint32_t(x / 30), uint32_t(y)) >> 29));
                             return 0x00000000u;
                         })));
    models.AddQuad(
        "kamen_01", Around(512, 384, 39, 39), 0,
        Textured(Picture("mg33_kamen", 78, 78, [](int x, int y) { return StonePixel(x, y, false); })));
    models.AddQuad(
        "kamen_tochka_01", Around(512, 384, 39, 39), 0,
        Textured(Picture("mg33_kamen_tochka", 78, 78, [](int x, int y) { return StonePixel(x, y, true); })));
    models.AddQuad("tochka", Around(512, 384, 16, 16), 0, Disc("mg33_tochka", 16, 0xFFE04030u, 0xFF802010u));
    models.AddQuad("ramka", Around(512, 384, 30, 30), 0,
                   Textured(Picture("mg33_ramka", 60, 60,
                                    [](int x, int y)
                                    {
                                        const float r = std::hypot(float(x) - 29.5f, float(y) - 29.5f);
                                        return r > 24.0f && r < 29.0f ? 0xFFE8D070u : 0x00000000u;
                                    })));
    models.AddQuad("overlay", Around(512, 384, 24, 24), 0,
                   Disc("mg33_overlay", 24, 0x80FFFFFFu, 0x40FFFFFFu));
    // The arrow: three quarters of a circle with a head, turning round the pivot.
    models.AddQuad("strelka", Around(512, 384, 22, 22), 0,
                   Textured(Picture("mg33_strelka", 44, 44,
                                    [](int x, int y)
                                    {
                                        const float dx = float(x) - 21.5f, dy = float(y) - 21.5f;
                                        const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
                                        if (r > 13.0f && r < 18.0f && a > -2.4f)
                                            return 0xFFFFF0C0u;
                                        if (dx < 2.0f && dx > -10.0f && dy < -6.0f && dy > -22.0f &&
                                            std::fabs(dy + 15.0f) < -dx + 2.0f)
                                            return 0xFFFFF0C0u;
                                        return 0x00000000u;
                                    })));
    for (int i = 0; i < 8; ++i)
    {
        const SGearSpot& g = kGearSpots[size_t(i)];
        char name[16];
        std::snprintf(name, sizeof name, "%.2d", i + 1);
        const int size = int(2.0f * g.radius);
        models.AddQuad(std::string("shest_") + name, Around(g.x, g.y, g.radius, g.radius), 0,
                       Textured(Picture(std::string("mg33_shest_") + name, size, size,
                                        [&](int x, int y) {
                                            return GearPixel(x, y, g.radius, g.teeth,
                                                             i < 2 ? 0xFFB08840u : 0xFFA0A4A8u);
                                        })));
        models.AddQuad(std::string("bolt_") + name, Around(g.x, g.y, 7, 7), 0,
                       Disc(std::string("mg33_bolt_") + name, 7, 0xFF404448u, 0xFF202224u));
    }
    // The chain across the top of the gear train: links that repeat along it, scrolled by the game.
    models.AddQuad("cep", {560, 470, 960, 486}, 0,
                   Textured(Picture("mg33_cep", 400, 16,
                                    [](int x, int y)
                                    {
                                        const int link = x % 20;
                                        const bool plate = link < 14 && (y < 4 || y > 11);
                                        const bool pin = link >= 14 && y > 5 && y < 10;
                                        return plate || pin ? 0xFF707478u : 0x00000000u;
                                    })));
    WriteModels(models, "minigame_kybiki.DVKM");
    CModelFileBuilder plate;
    plate.AddQuad("Plane01", {-300, -10, 1324, 778}, 0, Colour(0xFF000000u));
    WriteModels(plate, "Dark_rectang.DVKM");

    // Stage by stage: each turn slides for a quarter of a second (clicks 7 frames apart); after the
    // match comes a one-second pause and the one-second stage fade.
    std::vector<SScriptEvent> events;
    int frame = 10;
    for (int stage = 0; stage < 3; ++stage)
    {
        const std::vector<int> turns = Solve(Board(18 * stage), Board(18 * (3 + stage)));
        if (turns.empty())
        {
            std::fprintf(stderr, "minigen: mini-game 33, stage %d cannot be solved\n", stage + 1);
            gOk = false;
        }
        for (int m : turns)
        {
            events.push_back({frame, true, PivotAt(m).x, PivotAt(m).y});
            frame += 7;
        }
        frame += 50;
    }
    WriteEvents("MiniGame33", events, "pivot turns that solve MiniGame33's three stages from its start.");
}

} // namespace minigen
