// Mini-game 18, the stained glass (minigame_Vitraj.DVKM): the sky behind the rain, the wall in front of
// it with the two window openings, the frames' lead lines and the fourteen shards, and the drops that fill
// both windows. The rain's picture is fxgen's Data/Textures/Rain.png.
//
// Layout: the windows are 5 x 10 cells of 40 units, cell (0, 0) of the left one with its corner at
// (-203, -261), of the right one at (25, -261). A shard's model has its origin at the corner of its mask
// cell (0, 0) (the game moves shards by that corner) and shows the mask's full cells and, in a half cell,
// the triangle on the side of the shard's other cells. The homes lie left of, right of and above the
// windows. The solution below fills each window with its seven shards, every shard resting where it is
// dropped; the writer checks it against the game's rules before it writes the script.
#include "MiniGen.h"

#include <MiniGame/ShardMasks.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

constexpr int kShards = shardmasks::kShards;
constexpr float kCell = 40.0f;
using shardmasks::kMasks;

struct SPlace
{
    int shard, column, row;
};
// The drops in order, each onto cells that are free and with no room below.
constexpr SPlace kSolution[kShards] = {{0, 0, 0},  {2, 4, 0},  {1, 0, 5},  {3, 0, 1}, {4, 0, 6},
                                       {6, 1, 6},  {5, 3, 8},  {7, 0, 0},  {8, 3, 0}, {9, 0, 3},
                                       {10, 0, 0}, {11, 0, 8}, {12, 0, 5}, {13, 2, 2}};
// The corner of each shard's cell (0, 0) at home, in world units.
constexpr float kHomes[kShards][2] = {{-450, 170},  {-450, 300}, {-500, 100}, {-480, -60}, {-335, -30},
                                      {-480, -160}, {-190, 160}, {430, 160},  {170, 200},  {280, -60},
                                      {280, -160},  {280, -280}, {300, 160},  {40, 160}};

float WindowX(int shard)
{
    return shard < 7 ? -203.0f : 25.0f;
}
constexpr float kWindowZ = -261.0f;

struct SCell
{
    int type = 0, owner = -1, second = -1;
};
using Window = std::array<SCell, 50>;

// The game's placement test and writes, for checking the solution.
bool CanPlace(const Window& w, int s, int c, int r)
{
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 6; ++b)
        {
            const int v = kMasks[s][a][b];
            if (v == 0)
                continue;
            if (c + a < 0 || c + a > 4 || r + b < 0 || r + b > 9)
                return false;
            const SCell& cell = w[size_t(10 * (c + a) + r + b)];
            if (cell.owner == s)
                continue;
            if (cell.type == 3 || (cell.type == 1 && v != 1) || (cell.type == 2 && v != 2) ||
                (cell.type != 0 && cell.second != -1))
                return false;
        }
    return true;
}

void Place(Window& w, int s, int c, int r)
{
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 6; ++b)
        {
            const int v = kMasks[s][a][b];
            if (v == 0)
                continue;
            SCell& cell = w[size_t(10 * (c + a) + r + b)];
            if (v == 3)
                cell = {3, s, -1};
            else if (cell.type == 0)
                cell = {v, s, -1};
            else if (cell.type == v)
                cell.second = s;
        }
}

// Whether the shard shows the triangle of its half cell (a, b) on the upper (or, for diagonal 2, the
// right) side: the side with more of the shard's own cells beside it.
bool UpperTriangle(int s, int a, int b)
{
    auto has = [s](int x, int z) { return x >= 0 && x < 5 && z >= 0 && z < 6 && kMasks[s][x][z] != 0; };
    if (kMasks[s][a][b] == 1) // "/": upper-left against lower-right
        return has(a - 1, b) + has(a, b + 1) >= has(a + 1, b) + has(a, b - 1);
    return has(a + 1, b) + has(a, b + 1) >= has(a - 1, b) + has(a, b - 1); // "\": upper-right
}

uint32_t Hash(uint32_t a, uint32_t b)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    return h * 0xC2B2AE3Du;
}

// The shard's picture over its 5 x 6 mask box (row 0 of the picture at the top, z offset 5).
std::string ShardPicture(int s)
{
    static const uint32_t kGlass[] = {0xFFC03030u, 0xFF3050C0u, 0xFFE0B030u, 0xFF30A050u,
                                      0xFF9040B0u, 0xFF30A0B0u, 0xFFD07030u};
    const uint32_t glass = kGlass[s % 7];
    return Picture("mg18_oskolok_" + std::to_string(s + 1), 200, 240,
                   [=](int x, int y)
                   {
                       const int a = x / 40, b = 5 - y / 40;
                       const int v = kMasks[s][a][b];
                       if (v == 0)
                           return 0x00000000u;
                       const float u = float(x % 40) + 0.5f, w = 40.0f - (float(y % 40) + 0.5f); // w up
                       bool inside = true;
                       float toDiagonal = 40.0f;
                       if (v == 1)
                       {
                           inside = UpperTriangle(s, a, b) ? w > u : w < u;
                           toDiagonal = std::fabs(w - u) * 0.7071f;
                       }
                       else if (v == 2)
                       {
                           inside = UpperTriangle(s, a, b) ? u + w > 40.0f : u + w < 40.0f;
                           toDiagonal = std::fabs(u + w - 40.0f) * 0.7071f;
                       }
                       if (!inside)
                           return 0x00000000u;
                       const float edge = std::min({u, w, 40.0f - u, 40.0f - w, toDiagonal});
                       if (edge < 2.5f)
                           return 0xFF202020u; // the lead
                       const uint32_t grain = Hash(uint32_t(x / 3), uint32_t(y / 3)) >> 29;
                       return (glass & 0xE0FFFFFFu) + 0x00080808u * grain;
                   });
}

bool InsideWindow(float x, float z)
{
    const bool left = x > -203.0f && x<-3.0f, right = x> 25.0f && x < 225.0f;
    return (left || right) && z > -261.0f && z < 139.0f;
}

} // namespace

void WriteGame18()
{
    CModelFileBuilder models;
    const std::string sky =
        Picture("mg18_fon_bottom", 256, 192,
                [](int x, int y)
                {
                    const uint32_t g = uint32_t(30 + y / 6);
                    const uint32_t n = Hash(uint32_t(x), uint32_t(y)) >> 30;
                    return 0xFF000000u | ((g / 2 + n) << 16) | ((g / 2 + n) << 8) | (g + 20);
                });
    models.AddQuad("Fon_bottom", {0, 0, 1024, 768}, 0, Textured(sky));
    // The wall at half resolution, open where the windows are (screen 309..509 and 537..737 by 245..645).
    const std::string wall = Picture(
        "mg18_fon_top", 512, 384,
        [](int x, int y)
        {
            const int px = 2 * x, py = 2 * y;
            const bool hole = py >= 245 && py < 645 && ((px >= 309 && px < 509) || (px >= 537 && px < 737));
            if (hole)
                return 0x00000000u;
            const bool frame = py >= 233 && py < 657 && ((px >= 297 && px < 521) || (px >= 525 && px < 749));
            if (frame)
                return 0xFF4A3020u;
            const int row = py / 32, brick = (px + (row % 2) * 24) / 48;
            const bool mortar = py % 32 < 3 || (px + (row % 2) * 24) % 48 < 3;
            const uint32_t tone = Hash(uint32_t(row), uint32_t(brick)) >> 28;
            return mortar ? 0xFF3A3632u : 0xFF6A5A4Au + 0x00030302u * tone;
        });
    models.AddQuad("Fon_top", {0, 0, 1024, 768}, 0, Textured(wall));
    const std::string lead =
        Picture("mg18_okna", 512, 384,
                [](int x, int y)
                {
                    const int px = 2 * x, py = 2 * y;
                    for (int left : {309, 537})
                        if (px >= left && px < left + 200 && py >= 245 && py < 645)
                        {
                            const int u = px - left, v = py - 245;
                            if (u < 6 || v < 6 || u >= 194 || v >= 394)
                                return 0x90000000u;
                            return (u % 40 < 2 || v % 40 < 2) ? 0x30000000u : 0x00000000u;
                        }
                    return 0x00000000u;
                });
    models.AddQuad("Okna_inner_shadows", {0, 0, 1024, 768}, 0, Textured(lead));
    for (int s = 0; s < kShards; ++s)
    {
        const float hx = kHomes[s][0], hz = kHomes[s][1];
        const SClick corner = ScreenOf(hx, hz);
        models.AddQuad("Oskolok_" + std::string(s < 9 ? "0" : "") + std::to_string(s + 1),
                       {corner.x, corner.y - 240.0f, corner.x + 200.0f, corner.y}, 0,
                       Textured(ShardPicture(s)));
        models.Rebase(hx, 0, hz);
    }
    WriteModels(models, "minigame_Vitraj.DVKM");

    // The drops: a click on a cell of the shard that the game's pick gives to it, the shard carried over
    // its place, then a click on the same cell there. The solution is checked first: every drop fits and
    // rests, every home lies out of the windows, and the windows end full.
    std::array<Window, 2> windows{};
    std::array<bool, kShards> placed{};
    auto corner = [&](int s) -> std::array<float, 2>
    {
        for (const SPlace& p : kSolution)
            if (p.shard == s && placed[size_t(s)])
                return {WindowX(s) + kCell * float(p.column), kWindowZ + kCell * float(p.row)};
        return {kHomes[s][0], kHomes[s][1]};
    };
    auto picked = [&](float x, float z)
    {
        for (int s = kShards - 1; s >= 0; --s)
        {
            const auto at = corner(s);
            const int a = int((x - at[0]) / kCell), b = int((z - at[1]) / kCell);
            if (std::hypot(x - at[0], z - at[1]) < 338.4f && a >= 0 && a < 5 && b >= 0 && b < 6 &&
                kMasks[s][a][b] != 0)
                return s;
        }
        return -1;
    };
    std::vector<SScriptEvent> events;
    int frame = 10;
    for (const SPlace& p : kSolution)
    {
        Window& w = windows[size_t(p.shard < 7 ? 0 : 1)];
        bool ok = CanPlace(w, p.shard, p.column, p.row) && !CanPlace(w, p.shard, p.column, p.row - 1);
        int pickA = -1, pickB = -1;
        for (int a = 0; a < 5 && pickA < 0; ++a)
            for (int b = 0; b < 6 && pickA < 0; ++b)
            {
                const float x = kHomes[p.shard][0] + kCell * float(a) + 20.0f;
                const float z = kHomes[p.shard][1] + kCell * float(b) + 20.0f;
                if (kMasks[p.shard][a][b] == 3 && !InsideWindow(x, z) && picked(x, z) == p.shard)
                    pickA = a, pickB = b;
            }
        ok = ok && pickA >= 0;
        if (!ok)
        {
            std::fprintf(stderr, "minigen: game 18's shard %d cannot be taken or dropped\n", p.shard);
            gOk = false;
            return;
        }
        Place(w, p.shard, p.column, p.row);
        placed[size_t(p.shard)] = true;
        const SClick take = ScreenOf(kHomes[p.shard][0] + kCell * float(pickA) + 20.0f,
                                     kHomes[p.shard][1] + kCell * float(pickB) + 20.0f);
        const SClick drop = ScreenOf(WindowX(p.shard) + kCell * float(p.column + pickA) + 20.0f,
                                     kWindowZ + kCell * float(p.row + pickB) + 20.0f);
        events.push_back({frame, true, take.x, take.y});
        events.push_back({frame + 2, false, drop.x, drop.y});
        events.push_back({frame + 4, true, drop.x, drop.y});
        frame += 8;
    }
    for (const Window& w : windows)
        for (const SCell& cell : w)
            if (cell.type != 3 && cell.second == -1)
            {
                std::fprintf(stderr, "minigen: game 18's solution leaves a window open\n");
                gOk = false;
                return;
            }
    WriteEvents("MiniGame18", events, "the fourteen shards dropped into their windows.");
}

} // namespace minigen
