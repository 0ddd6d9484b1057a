// Mini-game 24, the bags on sliding shelves (Minigame_sumky.DVKM/.DVKT): a storeroom wall with the
// conveyor behind the rack's top row, the rack's frame as the top layer, and eight shelves with bags.
//
// Layout: cell (column c, row r) is centred on the screen point (196 + 305 c, 310 + 118 r); a load's
// shelf, bag and their picks lie about its origin, the plank along the bottom of the cell and the bag on
// it. A shelf's pick covers the space above its plank, a bag's its bag. The signs over the columns show
// which bag size each column's top cell sends away (medium, small, large). The script replays the
// slides a search over the game's rules finds.
#include "MiniGen.h"
#include "Paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

namespace minigen
{
namespace
{
using namespace paint;

constexpr int kColumns = 3, kRows = 4, kEmpty = 99;
constexpr std::array<int, 12> kStart{99, 0, 1, 2, 99, 7, 4, 5, 99, 99, 3, 6};
// Plank half-widths and bag half-sizes by size (mini, midi, maxi).
constexpr std::array<float, 3> kPlank{95.0f, 118.0f, 140.0f};
constexpr std::array<std::array<float, 2>, 3> kBag{{{36, 26}, {56, 36}, {76, 46}}};
constexpr std::array<uint32_t, 3> kBagColour{0xFF8A4A2Au, 0xFF4A6A3Au, 0xFF3A4A7Au};
constexpr const char* kSizeNames[3] = {"Mini", "Midi", "Maxi"};

int SizeOf(int load)
{
    return load < 2 ? 0 : load < 5 ? 1 : 2;
}

SClick Cell24(int cell)
{
    return {196.0f + 305.0f * float(cell / kRows), 310.0f + 118.0f * float(cell % kRows)};
}

// A bag: a rounded sack with a drawstring neck, shaded, of the given half-size.
uint32_t Bag(int size, int px, int py)
{
    const float hw = kBag[size_t(size)][0], hh = kBag[size_t(size)][1];
    const float x = (float(px) + 0.5f - hw) / hw, y = (float(py) + 0.5f - hh) / hh; // -1..1
    const float body = x * x / (0.95f * 0.95f) + (y - 0.2f) * (y - 0.2f) / (0.8f * 0.8f);
    const bool neck = std::fabs(x) < 0.25f + 0.3f * (y + 1.0f) && y < -0.45f && y > -0.95f;
    if (body > 1.0f && !neck)
        return 0u;
    uint32_t c = Shade(kBagColour[size_t(size)], 1.15f - 0.45f * Clamp01(body) - 0.15f * x);
    if (std::fabs(y + 0.5f) < 0.06f && std::fabs(x) < 0.5f)
        c = 0xFFD8C090u; // the string
    return Shade(c, 1.0f + 0.05f * Grain(px, py, uint32_t(size)));
}

uint32_t Plank(int size, int px, int py)
{
    const float w = 2.0f * kPlank[size_t(size)];
    uint32_t c = Mix(0xFFB08050u, 0xFF7A5430u, float(py) / 16.0f);
    c = Shade(c, 1.0f + 0.08f * Grain(px / 7, py, 2));
    if (px < 2 || float(px) > w - 3.0f || py > 13)
        c = Shade(c, 0.6f);
    return c;
}

// The wall and the conveyor: plaster, the belt behind the top row running off to the right, and the
// signs over the columns.
uint32_t Room(int px, int py)
{
    const float x = float(px) * 2.0f + 1.0f, y = float(py) * 2.0f + 1.0f;
    uint32_t c = Mix(0xFF9A8A70u, 0xFF6A5A48u, y / 768.0f);
    c = Shade(c, 1.0f + 0.04f * Grain(px / 2, py / 2, 5));
    // The belt: rollers and a dark band at the height the bags ride off at.
    if (y > 236.0f && y < 268.0f && x > 40.0f)
    {
        c = Mix(0xFF3A3A3Cu, 0xFF222224u, (y - 236.0f) / 32.0f);
        if (std::fmod(x, 40.0f) < 3.0f)
            c = 0xFF505054u;
    }
    for (int column = 0; column < kColumns; ++column)
    {
        const float cx = 196.0f + 305.0f * float(column), cy = 206.0f;
        if (std::fabs(x - cx) < 44.0f && std::fabs(y - cy) < 24.0f)
        {
            c = 0xFFE8DCB8u;
            const int size = column == 0 ? 1 : column == 1 ? 0 : 2;
            const float s = 0.28f + 0.04f * float(size); // the icons keep their sizes apart
            const float bx = (x - cx + 12.0f) / (kBag[size_t(size)][0] * s),
                        by = (y - cy) / (kBag[size_t(size)][1] * s);
            if (bx * bx + by * by < 1.0f)
                c = kBagColour[size_t(size)];
            const float ax = x - (cx + 26.0f), ay = y - cy; // an up arrow
            if ((std::fabs(ax) < 2.5f && ay > -10.0f && ay < 12.0f) ||
                (ay >= -14.0f && ay < -4.0f && std::fabs(ax) < 0.8f * (ay + 14.0f)))
                c = 0xFF3A2A1Au;
        }
    }
    return c;
}

// The rack's frame over everything: uprights between the columns and a beam under every row.
uint32_t Frame(int px, int py)
{
    const float x = float(px) * 2.0f + 1.0f, y = float(py) * 2.0f + 1.0f;
    const float top = 251.0f, bottom = 723.0f;
    if (y < top - 12.0f || y > bottom + 6.0f)
        return 0u;
    for (float post : {40.0f, 348.0f, 653.0f, 958.0f})
        if (std::fabs(x - post) < 9.0f)
            return Mix(0xFF8A6038u, 0xFF4A3018u, std::fabs(x - post) / 9.0f);
    if (y < top && x > 31.0f && x < 967.0f)
        return Mix(0xFF8A6038u, 0xFF5A3A1Cu, (y - top + 12.0f) / 12.0f);
    return 0u;
}

// --- the search over the slides ---

// A cell's code: 0 empty, 1 + size for a shelf with its bag, 4 for an empty shelf; loads of one code
// are alike for the search.
using SCodes24 = std::array<int, 12>;
struct SSlide24
{
    int axis, line, shift; // axis 0 row, 1 column
};
// The bag size each column's top cell sends away.
constexpr std::array<int, kColumns> kExitSize{1, 0, 2};

// The line slid by whole cells, its gaps kept; false when it
// would leave the rack or is empty. Works on codes and on load numbers alike.
bool Slide24(const std::array<int, 12>& from, const SSlide24& s, std::array<int, 12>& to, int empty)
{
    const int count = s.axis == 0 ? kColumns : kRows;
    auto at = [&](int i) { return s.axis == 0 ? i * kRows + s.line : s.line * kRows + i; };
    int lo = count, hi = -1;
    for (int i = 0; i < count; ++i)
        if (from[size_t(at(i))] != empty)
        {
            lo = std::min(lo, i);
            hi = std::max(hi, i);
        }
    if (hi < 0 || lo + s.shift < 0 || hi + s.shift >= count)
        return false;
    to = from;
    for (int i = 0; i < count; ++i)
        to[size_t(at(i))] = empty;
    for (int i = 0; i < count; ++i)
        if (from[size_t(at(i))] != empty)
            to[size_t(at(i + s.shift))] = from[size_t(at(i))];
    return true;
}

void Deliver24(SCodes24& codes)
{
    for (int column = 0; column < kColumns; ++column)
        if (codes[size_t(column * kRows)] == 1 + kExitSize[size_t(column)])
            codes[size_t(column * kRows)] = 4;
}

int Undelivered(const SCodes24& codes)
{
    return int(std::count_if(codes.begin(), codes.end(), [](int c) { return c >= 1 && c <= 3; }));
}

uint64_t Key24(const SCodes24& codes)
{
    uint64_t key = 0;
    for (int c : codes)
        key = key * 8u + uint64_t(c);
    return key;
}

// A best-first search: fewest bags left first, then fewest slides.
std::vector<SSlide24> Solve24()
{
    SCodes24 start{};
    for (int cell = 0; cell < 12; ++cell)
        start[size_t(cell)] = kStart[size_t(cell)] == kEmpty ? 0 : 1 + SizeOf(kStart[size_t(cell)]);
    struct SNode
    {
        int f, g;
        SCodes24 codes;
        bool operator<(const SNode& o) const { return f != o.f ? f > o.f : g > o.g; }
    };
    std::unordered_map<uint64_t, std::pair<SCodes24, SSlide24>> parent;
    std::priority_queue<SNode> open;
    parent[Key24(start)] = {start, {-1, 0, 0}};
    open.push({3 * Undelivered(start), 0, start});
    while (!open.empty() && parent.size() < 4000000)
    {
        const SNode node = open.top();
        open.pop();
        if (Undelivered(node.codes) == 0)
        {
            std::vector<SSlide24> path;
            for (SCodes24 b = node.codes; Key24(b) != Key24(start);)
            {
                const auto& link = parent[Key24(b)];
                path.insert(path.begin(), link.second);
                b = link.first;
            }
            return path;
        }
        for (int axis = 0; axis < 2; ++axis)
            for (int line = 0; line < (axis == 0 ? kRows : kColumns); ++line)
                for (int shift = -3; shift <= 3; ++shift)
                {
                    SCodes24 next;
                    if (shift == 0 || !Slide24(node.codes, {axis, line, shift}, next, 0))
                        continue;
                    Deliver24(next);
                    if (!parent.emplace(Key24(next), std::make_pair(node.codes, SSlide24{axis, line, shift}))
                             .second)
                        continue;
                    open.push({node.g + 1 + 3 * Undelivered(next), node.g + 1, next});
                }
    }
    std::fprintf(stderr, "minigen: no solution found for game 24\n");
    gOk = false;
    return {};
}

} // namespace

void WriteGame24()
{
    CModelFileBuilder models;
    CModelFileBuilder picks;
    models.AddQuad("S_Back_minigame_sumky", {0, 0, 1024, 768}, 0,
                   Textured(Picture("mg24_back", 512, 384, Room)));
    models.AddQuad("S_Back_minigame_sumky_Top", {0, 0, 1024, 768}, 0,
                   Textured(Picture("mg24_top", 512, 384, Frame)));
    const SClick origin = Cell24(0);
    for (int size = 0; size < 3; ++size)
    {
        const std::string name = std::string("A_Polka_") + kSizeNames[size];
        const float half = kPlank[size_t(size)];
        models.AddQuad(name, {origin.x - half, origin.y + 40, origin.x + half, origin.y + 56}, 0,
                       Textured(Picture("mg24_polka_" + std::to_string(size), int(2 * half), 16,
                                        [=](int x, int y) { return Plank(size, x, y); })));
        models.Rebase(origin.x - 512.0f, 0.0f, 384.0f - origin.y);
        picks.AddPickRect("T" + name, {origin.x - half, origin.y - 56, origin.x + half, origin.y + 56});
        picks.Rebase(origin.x - 512.0f, 0.0f, 384.0f - origin.y);
    }
    for (int load = 0; load < 8; ++load)
    {
        const int size = SizeOf(load);
        const int number = load - (size == 0 ? 0 : size == 1 ? 2 : 5) + 1;
        char name[32];
        std::snprintf(name, sizeof name, "A_Sumka_%s_%.2d", kSizeNames[size], number);
        const float hw = kBag[size_t(size)][0], hh = kBag[size_t(size)][1];
        const SScreenRect rect{origin.x - hw, origin.y + 40 - 2 * hh, origin.x + hw, origin.y + 40};
        models.AddQuad(name, rect, 2,
                       Textured(Picture(std::string("mg24_sumka_") + kSizeNames[size], int(2 * hw),
                                        int(2 * hh), [=](int x, int y) { return Bag(size, x, y); })));
        models.Rebase(origin.x - 512.0f, 2.0f, 384.0f - origin.y);
        picks.AddPickRect(std::string("T") + name, rect);
        picks.Rebase(origin.x - 512.0f, 0.0f, 384.0f - origin.y);
    }
    WriteModels(models, "Minigame_sumky.DVKM");
    WriteModels(picks, "Minigame_sumky.DVKT");

    // Each slide drags the line by its first load; the line settles in an eighth of a second and the
    // bags at their exits ride off one per frame.
    std::array<int, 12> grid = kStart;
    std::vector<SScriptStep> steps;
    int frame = 10;
    for (const SSlide24& s : Solve24())
    {
        const int count = s.axis == 0 ? kColumns : kRows;
        int from = -1;
        for (int i = 0; i < count && from < 0; ++i)
        {
            const int cell = s.axis == 0 ? i * kRows + s.line : s.line * kRows + i;
            if (grid[size_t(cell)] != kEmpty)
                from = cell;
        }
        const SClick a = Cell24(from);
        const SClick b = s.axis == 0 ? SClick{a.x + 305.0f * float(s.shift), a.y}
                                     : SClick{a.x, a.y + 118.0f * float(s.shift)};
        frame = AddDrag(steps, frame, a, b) + 8;
        std::array<int, 12> next;
        Slide24(grid, s, next, kEmpty);
        grid = next;
    }
    WriteSteps("MiniGame24", steps, "the slides that send every bag off, found by a search.");
}

} // namespace minigen
