// Mini-game 41, the mine railway (minigame_shahta.DVKM/.DVKT): the mine floor with the 6 x 6 board and
// the track along column 4, the carts of four cargoes, the signs, the locomotive and its platform, the
// timber frame over the board, and the two line highlights (also used by game 24).
//
// Layout: cell (row r, column c) is centred on the screen point (174 + 100 c, 134 + 100 r); carts and
// their pick `zoloto_T` (90 x 90) are centred on their origin. The signs' loaded places, in the game's
// place order ugol, zemlya, metal, zoloto, stand right of the board beside rows 1 to 4 (screen y 234 ..
// 534). The locomotive's home is cell (0, 4), so it waits 150 higher under the frame's top beam; the
// platform lies under rows 1 to 4 of column 4. The script replays the slides a search over the game's
// rules finds for each stage, and waits for the train between the stages.
#include "MiniGen.h"
#include "Paint.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <queue>
#include <string>
#include <vector>

namespace minigen
{
namespace
{
using namespace paint;

constexpr int kSize = 6, kEmpty = 99;
constexpr float kBoardLeft = 124.0f, kBoardTop = 84.0f, kCell = 100.0f, kTrackX = 574.0f, kSignX = 830.0f;
// Cargo colours: gold, coal, earth, metal ore.
constexpr std::array<uint32_t, 4> kCargo{0xFFE8C030u, 0xFF262628u, 0xFF7A5230u, 0xFF7A8498u};
constexpr const char* kCargoNames[4] = {"zoloto", "ugol", "zemlya", "metal"};

SClick Cell41(int r, int c)
{
    return {174.0f + kCell * float(c), 134.0f + kCell * float(r)};
}

// Lumps of cargo: a cluster of shaded blobs in a square of `size` pixels.
uint32_t Cargo(int type, float x, float y, float size)
{
    uint32_t best = 0;
    float top = 1e9f;
    for (int i = 0; i < 14; ++i)
    {
        const float cx = size * (0.15f + 0.7f * float(Hash(uint32_t(type), uint32_t(i)) % 100u) / 100.0f);
        const float cy = size * (0.15f + 0.7f * float(Hash(uint32_t(type + 7), uint32_t(i)) % 100u) / 100.0f);
        const float r = size * 0.13f;
        const float d = std::hypot(x - cx, y - cy);
        if (d < r && d < top)
        {
            top = d;
            const float light = 1.25f - 0.6f * std::hypot(x - cx + r * 0.4f, y - cy + r * 0.4f) / r;
            best = Shade(kCargo[size_t(type)], std::max(0.5f, light) + (type == 1 ? 0.6f : 0.0f));
        }
    }
    return best;
}

// A cart seen from above: an iron tub with its rim, four wheels showing at the sides, cargo heaped in it.
uint32_t Cart(int type, int px, int py)
{
    const float x = float(px) + 0.5f, y = float(py) + 0.5f;
    if ((x < 8.0f || x > 82.0f) && (std::fabs(y - 22.0f) < 9.0f || std::fabs(y - 68.0f) < 9.0f))
        return Mix(0xFF3A3A3Eu, 0xFF18181Au, std::fabs(x - 45.0f) / 45.0f);
    if (x < 6.0f || x > 84.0f || y < 4.0f || y > 86.0f)
        return 0u;
    if (x < 12.0f || x > 78.0f || y < 10.0f || y > 80.0f)
        return Shade(0xFF6A5A4Au, 1.0f + 0.1f * Grain(px, py, 3));
    const uint32_t lump = Cargo(type, x - 12.0f, y - 10.0f, 68.0f);
    return lump ? lump : Shade(kCargo[size_t(type)], 0.55f);
}

// A sign: a board on two nails with the cargo heap and an arrow pointing left at the track.
uint32_t Sign(int type, int px, int py)
{
    const float x = float(px) + 0.5f, y = float(py) + 0.5f;
    if (x < 2.0f || x > 88.0f || y < 2.0f || y > 62.0f)
        return 0u;
    uint32_t c = Shade(0xFFA07848u, 1.0f + 0.12f * Grain(px / 3, py, 5));
    if (x < 5.0f || x > 85.0f || y < 5.0f || y > 59.0f)
        c = 0xFF5A3E22u;
    const uint32_t lump = Cargo(type, x - 40.0f, y - 8.0f, 46.0f);
    if (x > 40.0f && x < 86.0f && lump)
        return lump;
    // The arrow.
    const float ax = x - 10.0f, ay = std::fabs(y - 32.0f);
    if ((ax > 0.0f && ax < 24.0f && ay < 3.0f) || (ax >= 0.0f && ax < 12.0f && ay < 12.0f - ax))
        return 0xFF3A2410u;
    return c;
}

// The mine floor: packed earth and stones, the cells' faint marks, the track along column 4.
uint32_t Floor(int px, int py)
{
    const float x = float(px) * 2.0f + 1.0f, y = float(py) * 2.0f + 1.0f;
    uint32_t c = Mix(0xFF4A3C2Eu, 0xFF3A2E22u, 0.5f + 0.5f * Grain(px / 4, py / 4, 9));
    if (Hash(uint32_t(px / 6), uint32_t(py / 5)) % 23u == 0u)
        c = Shade(c, 1.3f);
    const bool board =
        x > kBoardLeft && x < kBoardLeft + 6 * kCell && y > kBoardTop && y < kBoardTop + 6 * kCell;
    if (board)
    {
        const float cx = std::fmod(x - kBoardLeft, kCell), cy = std::fmod(y - kBoardTop, kCell);
        c = Shade(c, 1.08f);
        if (cx < 3.0f || cy < 3.0f)
            c = Shade(c, 0.7f);
    }
    // The track from the top edge down column 4: sleepers and two rails.
    if (std::fabs(x - kTrackX) < 44.0f && y < kBoardTop + 5 * kCell + 50.0f)
    {
        if (std::fmod(y, 25.0f) < 9.0f)
            c = Mix(0xFF5A3A1Eu, 0xFF3A2410u, std::fabs(x - kTrackX) / 44.0f);
        if (std::fabs(std::fabs(x - kTrackX) - 30.0f) < 3.0f)
            c = Mix(0xFFB0B0B8u, 0xFF606068u, (std::fabs(x - kTrackX) - 27.0f) / 6.0f);
    }
    return c;
}

// The timber frame: a beam along the top, posts at the sides.
uint32_t Timber(int px, int py)
{
    const float x = float(px) * 2.0f + 1.0f, y = float(py) * 2.0f + 1.0f;
    const bool beam = y < 64.0f, post = (x < 60.0f || (x > 964.0f)) && y < 700.0f;
    if (!beam && !post)
        return 0u;
    const float grain = Grain(px / 8, py, 1);
    uint32_t c = Mix(0xFF6A4626u, 0xFF4A2E16u, 0.5f + 0.3f * grain);
    if ((beam && y > 58.0f) || (post && !beam && (x < 6.0f || std::fabs(x - 57.0f) < 3.0f)))
        c = 0xFF2A1A0Cu;
    return c;
}

uint32_t Locomotive(int px, int py)
{
    const float x = float(px) + 0.5f - 45.0f, y = float(py) + 0.5f;
    if (std::fabs(x) > 40.0f || y < 2.0f || y > 128.0f)
        return 0u;
    if (y < 30.0f) // the cab
        return std::fabs(x) < 30.0f ? Mix(0xFF903020u, 0xFF601810u, std::fabs(x) / 30.0f) : 0u;
    if (std::hypot(x, y - 100.0f) < 10.0f)
        return 0xFF202020u; // the chimney
    uint32_t c = Mix(0xFF303038u, 0xFF18181Cu, std::fabs(x) / 40.0f);
    if (std::fmod(y, 22.0f) < 3.0f)
        c = 0xFFB08A30u;
    return c;
}

uint32_t Platform(int px, int py)
{
    const float x = float(px) + 0.5f - 48.0f, y = float(py) + 0.5f;
    if (std::fabs(x) > 46.0f)
        return 0u;
    uint32_t c = Shade(0xFF6A5036u, 1.0f + 0.1f * Grain(px / 2, py / 9, 6));
    if (std::fmod(y, 100.0f) < 4.0f || std::fabs(x) > 42.0f)
        c = 0xFF3A2A18u;
    return c;
}

// --- the search over the slides ---

using SBoard = std::array<int, kSize * kSize>;
struct SSlide
{
    int axis, line, shift; // axis 0 row, 1 column
};

bool Solved41(const SBoard& b, const std::array<int, 4>& signs)
{
    for (int place = 0; place < 4; ++place)
    {
        const int k = b[size_t((place + 1) * kSize + 4)];
        if (k == kEmpty || k % 4 != signs[size_t(place)])
            return false;
    }
    return b[4] == kEmpty;
}

int Distance41(const SBoard& b, const std::array<int, 4>& signs)
{
    int d = b[4] == kEmpty ? 0 : 1;
    for (int place = 0; place < 4; ++place)
    {
        const int k = b[size_t((place + 1) * kSize + 4)];
        d += k == kEmpty || k % 4 != signs[size_t(place)];
    }
    return d;
}

// The line slid by whole cells, its gaps kept; false when it would leave the board or is empty.
bool Slide(const SBoard& from, const SSlide& s, SBoard& to)
{
    auto at = [&](int i) { return s.axis == 0 ? s.line * kSize + i : i * kSize + s.line; };
    int lo = kSize, hi = -1;
    for (int i = 0; i < kSize; ++i)
        if (from[size_t(at(i))] != kEmpty)
        {
            lo = std::min(lo, i);
            hi = std::max(hi, i);
        }
    if (hi < 0 || lo + s.shift < 0 || hi + s.shift >= kSize)
        return false;
    to = from;
    for (int i = 0; i < kSize; ++i)
        to[size_t(at(i))] = kEmpty;
    for (int i = 0; i < kSize; ++i)
        if (from[size_t(at(i))] != kEmpty)
            to[size_t(at(i + s.shift))] = from[size_t(at(i))];
    return true;
}

// A best-first search (fewest wrong cells of the track column first, then fewest slides).
std::vector<SSlide> Solve41(const SBoard& start, const std::array<int, 4>& signs)
{
    struct SNode
    {
        int f, g;
        SBoard board;
        bool operator<(const SNode& o) const { return f != o.f ? f > o.f : g > o.g; }
    };
    std::map<SBoard, std::pair<SBoard, SSlide>> parent;
    std::priority_queue<SNode> open;
    parent[start] = {start, {-1, 0, 0}};
    open.push({2 * Distance41(start, signs), 0, start});
    while (!open.empty() && parent.size() < 2000000)
    {
        const SNode node = open.top();
        open.pop();
        if (Solved41(node.board, signs))
        {
            std::vector<SSlide> path;
            for (SBoard b = node.board; b != start; b = parent[b].first)
                path.insert(path.begin(), parent[b].second);
            return path;
        }
        for (int axis = 0; axis < 2; ++axis)
            for (int line = 0; line < kSize; ++line)
                for (int shift = -5; shift <= 5; ++shift)
                {
                    SBoard next;
                    if (shift == 0 || !Slide(node.board, {axis, line, shift}, next) || parent.count(next))
                        continue;
                    parent[next] = {node.board, {axis, line, shift}};
                    open.push({node.g + 1 + 2 * Distance41(next, signs), node.g + 1, next});
                }
    }
    std::fprintf(stderr, "minigen: no solution found for game 41\n");
    gOk = false;
    return {};
}

} // namespace

void WriteGame41()
{
    CModelFileBuilder models;
    CModelFileBuilder picks;
    models.AddQuad("back", {0, 0, 1024, 768}, 0, Textured(Picture("mg41_back", 512, 384, Floor)));
    models.AddQuad("ten", {0, 0, 1024, 768}, 0,
                   Textured(Picture("mg41_ten", 256, 192,
                                    [](int x, int y)
                                    {
                                        const float dx = (float(x) - 128.0f) / 128.0f,
                                                    dy = (float(y) - 96.0f) / 96.0f;
                                        return Fade(0xFF000000u, 0.75f * Clamp01(dx * dx + dy * dy - 0.45f));
                                    })));
    models.AddQuad("mebel", {0, 0, 1024, 768}, 0, Textured(Picture("mg41_mebel", 512, 384, Timber)));
    // The highlights run across the whole screen, so that game 24's rack, laid out otherwise, uses them too.
    models.AddQuad("sel_horz", {0, 84, 1024, 184}, 0, Colour(0x30FFE8A0u));
    models.AddQuad("sel_vert", {124, 0, 224, 768}, 0, Colour(0x30FFE8A0u));
    for (int type = 0; type < 4; ++type)
    {
        const SClick at = Cell41(0, type);
        models.AddQuad(kCargoNames[type], Around(at.x, at.y, 45, 45), 0,
                       Textured(Picture(std::string("mg41_") + kCargoNames[type], 90, 90,
                                        [=](int x, int y) { return Cart(type, x, y); })));
    }
    picks.AddPickRect("zoloto_T", Around(Cell41(0, 0).x, Cell41(0, 0).y, 45, 45));
    const SClick home = Cell41(0, 4);
    models.AddQuad("tyagach", Around(home.x, home.y, 45, 65), 0,
                   Textured(Picture("mg41_tyagach", 90, 130, Locomotive)));
    models.AddQuad("platforma", {kTrackX - 48, 184, kTrackX + 48, 584}, 0,
                   Textured(Picture("mg41_platforma", 96, 400, Platform)));
    // The signs: place k beside row k + 1, in the order ugol, zemlya, metal, zoloto.
    const int placeOf[4] = {3, 0, 1, 2};
    for (int type = 0; type < 4; ++type)
        models.AddQuad(std::string("tab_") + kCargoNames[type],
                       Around(kSignX, Cell41(placeOf[type] + 1, 0).y, 45, 32), 0,
                       Textured(Picture(std::string("mg41_tab_") + kCargoNames[type], 90, 64,
                                        [=](int x, int y) { return Sign(type, x, y); })));
    WriteModels(models, "minigame_shahta.DVKM");
    WriteModels(picks, "minigame_shahta.DVKT");

    // clang-format off
    const int E = kEmpty;
    const std::array<SBoard, 3> layouts{{
        {E, E, E, E, E, E,  E, E, E, E, E, E,  E, 0, 1, 2, E, E,  E, 3, 4, 5, E, E,  E, 6, 7, 8, E, E,  E, E, E, E, E, E},
        {2, 3, E, E, E, E,  4, 5, E, E, E, E,  E, E, 0, 1, E, E,  E, E, E, 6, 11, E,  E, E, E, 7, E, 10,  E, E, E, E, 8, 9},
        {E, E, 2, E, 13, 14,  12, E, 1, 3, E, E,  E, E, 0, E, E, 11,  8, E, E, E, 9, E,  E, E, E, E, 10, E,  E, E, 4, 5, 6, 7},
    }};
    // clang-format on
    const std::array<std::array<int, 4>, 3> signs{{{0, 1, 2, 3}, {0, 3, 1, 2}, {3, 2, 1, 0}}};
    std::vector<SScriptStep> steps;
    int frame = 10;
    for (int stage = 0; stage < 3; ++stage)
    {
        SBoard board = layouts[size_t(stage)];
        for (const SSlide& s : Solve41(board, signs[size_t(stage)]))
        {
            // Drag the line by its first cart.
            int from = -1;
            for (int i = 0; i < kSize && from < 0; ++i)
            {
                const int cell = s.axis == 0 ? s.line * kSize + i : i * kSize + s.line;
                if (board[size_t(cell)] != kEmpty)
                    from = cell;
            }
            const SClick a = Cell41(from / kSize, from % kSize);
            const SClick b = s.axis == 0 ? SClick{a.x + kCell * float(s.shift), a.y}
                                         : SClick{a.x, a.y + kCell * float(s.shift)};
            frame = AddDrag(steps, frame, a, b) + 4; // the line settles in an eighth of a second
            SBoard next;
            Slide(board, s, next);
            board = next;
        }
        frame += 115; // the train comes, leaves with the carts, and the next stage is laid out
    }
    WriteSteps("MiniGame41", steps, "the slides that make up each stage's train, found by a search.");
}

} // namespace minigen
