// Mini-game 38, bricks in a wall (minigame_kirpi4i.DVKM/.DVKT): an old stone wall with a hole of 9 x 6
// cells, sixteen of them still walled up, and ten loose bricks lying in a pile on the ground below.
//
// Layout: cell (X, Z) of the hole has its lower left corner at the play-plane point (-353 + 80 X,
// -140 + 63.2 Z), screen (159 + 80 X, 524 - 63.2 Z); the pick "Dura_t_2" covers the whole grid. A brick
// model ("kirp_NN", numbered as the game numbers it: bricks 1 and 2 swap) has its origin at the lower
// left corner of its shape's cell (0, 0) and waits off the screen, below it, so that a click never hits
// a brick that is not in the wall or in the hand. Its pile picture ("kirp_NN_ten", the same texture at
// half size) and that picture's pick of the full cells ("kirp_NN_ten_T") lie on the ground below the
// wall, clear of each other and of the buttons. The generator finds a packing of the ten bricks into the
// 38 free cells and an order in which each brick, set on its place, already rests; the script takes each
// brick from the pile (the cursor then holds it at its cell (1, 1) corner, the single brick at its
// middle) and sets it there.
#include "MiniGen.h"
#include "Paint.h"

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
using namespace paint;

constexpr int kColumns = 9, kRows = 6, kBricks = 10;
constexpr float kGridLeft = 159.0f, kGridBottom = 524.0f, kCellW = 80.0f, kCellH = 63.2f;
constexpr float kGroundTop = 538.0f;
// Row 5 at the top.
constexpr std::array<const char*, kRows> kFixed{"##....###", "#......##", "......###",
                                                "#........", "........#", "#......##"};

using Shape = std::array<std::array<bool, 3>, 4>; // [x][z]

Shape ShapeOf(int brick)
{
    constexpr int kFills[][5] = {
        {0, 0, 1, 3, 1}, {0, 1, 0, 2, 0}, {1, 1, 0, 2, 0}, {1, 0, 1, 1, 1}, {1, 0, 2, 0, 2}, {2, 0, 0, 1, 0},
        {2, 1, 1, 2, 1}, {3, 1, 0, 2, 0}, {3, 0, 1, 1, 1}, {4, 1, 0, 2, 0}, {4, 0, 1, 1, 1}, {5, 0, 0, 0, 1},
        {6, 0, 0, 3, 0}, {6, 1, 1, 2, 1}, {7, 1, 0, 2, 0}, {7, 0, 1, 1, 1}, {8, 0, 0, 1, 0}, {9, 0, 0, 0, 0}};
    Shape shape{};
    for (const auto& f : kFills)
        if (f[0] == brick)
            for (int x = f[1]; x <= f[3]; ++x)
                for (int z = f[2]; z <= f[4]; ++z)
                    shape[size_t(x)][size_t(z)] = true;
    return shape;
}

int ShapeColumns(const Shape& s)
{
    int n = 0;
    for (int x = 0; x < 4; ++x)
        for (bool cell : s[size_t(x)])
            if (cell)
                n = x + 1;
    return n;
}

int ShapeRows(const Shape& s)
{
    int n = 0;
    for (const auto& column : s)
        for (int z = 0; z < 3; ++z)
            if (column[size_t(z)])
                n = std::max(n, z + 1);
    return n;
}

bool FixedCell(int column, int row)
{
    return kFixed[size_t(kRows - 1 - row)][column] == '#';
}

// The packing: each brick's origin cell, found by filling the lowest free cell first.
struct SPacking
{
    std::array<int, kColumns * kRows> owner{}; // -2 fixed, -1 free, else the brick
    std::array<std::array<int, 2>, kBricks> at{};
    std::array<bool, kBricks> used{};
};

bool Pack(SPacking& p, const std::array<Shape, kBricks>& shapes)
{
    int free = -1;
    for (int row = 0; row < kRows && free < 0; ++row)
        for (int column = 0; column < kColumns && free < 0; ++column)
            if (p.owner[size_t(column * kRows + row)] == -1)
                free = column * kRows + row;
    if (free < 0)
        return true;
    const int fc = free / kRows, fr = free % kRows;
    for (int b = 0; b < kBricks; ++b)
    {
        if (p.used[size_t(b)])
            continue;
        for (int sx = 0; sx < 4; ++sx)
            for (int sz = 0; sz < 3; ++sz)
            {
                if (!shapes[size_t(b)][size_t(sx)][size_t(sz)])
                    continue;
                const int c0 = fc - sx, r0 = fr - sz;
                bool fits = true;
                for (int x = 0; x < 4 && fits; ++x)
                    for (int z = 0; z < 3 && fits; ++z)
                        if (shapes[size_t(b)][size_t(x)][size_t(z)])
                        {
                            const int c = c0 + x, r = r0 + z;
                            fits = c >= 0 && c < kColumns && r >= 0 && r < kRows &&
                                   p.owner[size_t(c * kRows + r)] == -1;
                        }
                if (!fits)
                    continue;
                SPacking next = p;
                next.used[size_t(b)] = true;
                next.at[size_t(b)] = {c0, r0};
                for (int x = 0; x < 4; ++x)
                    for (int z = 0; z < 3; ++z)
                        if (shapes[size_t(b)][size_t(x)][size_t(z)])
                            next.owner[size_t((c0 + x) * kRows + r0 + z)] = b;
                if (Pack(next, shapes))
                {
                    p = next;
                    return true;
                }
            }
    }
    return false;
}

// An order in which every brick, set on its place, cannot sink: one of its cells stands on the bottom,
// a fixed cell or a brick set before it. Empty when there is none.
std::vector<int> RestingOrder(const SPacking& p, const std::array<Shape, kBricks>& shapes)
{
    std::array<bool, kColumns * kRows> full{};
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            full[size_t(c * kRows + r)] = FixedCell(c, r);
    std::vector<int> order;
    std::array<bool, kBricks> set{};
    while (order.size() < size_t(kBricks))
    {
        int next = -1;
        for (int b = 0; b < kBricks && next < 0; ++b)
        {
            if (set[size_t(b)])
                continue;
            for (int x = 0; x < 4; ++x)
                for (int z = 0; z < 3; ++z)
                    if (shapes[size_t(b)][size_t(x)][size_t(z)])
                    {
                        const int c = p.at[size_t(b)][0] + x, below = p.at[size_t(b)][1] + z - 1;
                        if (below < 0 || full[size_t(c * kRows + below)])
                            next = b;
                    }
        }
        if (next < 0)
            return {};
        set[size_t(next)] = true;
        order.push_back(next);
        for (int x = 0; x < 4; ++x)
            for (int z = 0; z < 3; ++z)
                if (shapes[size_t(next)][size_t(x)][size_t(z)])
                    full[size_t((p.at[size_t(next)][0] + x) * kRows + p.at[size_t(next)][1] + z)] = true;
    }
    return order;
}

// The lower left corner of each brick's pile picture on the screen (half size: cells of 40 x 31.6).
constexpr std::array<SClick, kBricks> kPile{{{40, 600},
                                             {700, 705},
                                             {250, 600},
                                             {420, 600},
                                             {680, 600},
                                             {590, 600},
                                             {180, 705},
                                             {400, 705},
                                             {850, 600},
                                             {590, 705}}};

// The tints of the loose bricks: warm sandstone and fired clay, each brick its own shade.
constexpr std::array<uint32_t, kBricks> kTints{0xFFC07848u, 0xFFB8865Au, 0xFFA86440u, 0xFFC89A62u,
                                               0xFFB07050u, 0xFFD0A070u, 0xFF9C5C3Cu, 0xFFC48452u,
                                               0xFFB49068u, 0xFFA8704Cu};

// A cut stone at (u, v) of a cell box w x h, lit from the top left: the bevel darkens the lower and right
// edges and brightens the upper and left ones, by `open` edge (the edges shared with more stone stay flat).
uint32_t Stone(uint32_t base, float u, float v, float w, float h, std::array<bool, 4> open, int seedX,
               int seedY)
{
    uint32_t c = Shade(base, 1.0f + 0.10f * Grain(int(u / 3.0f) + seedX * 97, int(v / 3.0f) + seedY * 89, 4) +
                                 0.05f * Grain(int(u) + seedX * 31, int(v) + seedY * 17, 9));
    const float bevel = 6.0f;
    const float left = u, right = w - u, top = v, bottom = h - v;
    if (open[0] && left < bevel)
        c = Shade(c, 1.25f - 0.25f * left / bevel);
    if (open[1] && top < bevel)
        c = Shade(c, 1.3f - 0.3f * top / bevel);
    if (open[2] && right < bevel)
        c = Shade(c, 0.65f + 0.35f * right / bevel);
    if (open[3] && bottom < bevel)
        c = Shade(c, 0.6f + 0.4f * bottom / bevel);
    const float edge = std::min(std::min(open[0] ? left : 99.0f, open[2] ? right : 99.0f),
                                std::min(open[1] ? top : 99.0f, open[3] ? bottom : 99.0f));
    if (edge < 1.5f)
        c = Shade(c, 0.45f);
    return c;
}

// A loose brick's picture, 80 x 63.2 pixels a cell: its cells as one cut piece with a faint seam between
// them; clear outside the shape.
uint32_t BrickPixel(const Shape& shape, int brick, int columns, int rows, int px, int py)
{
    const float u = float(px) + 0.5f, v = float(py) + 0.5f;
    const int x = int(u / kCellW), zFromTop = int(v / kCellH);
    const int z = rows - 1 - zFromTop;
    if (x >= columns || z < 0 || !shape[size_t(x)][size_t(z)])
        return 0u;
    auto full = [&](int cx, int cz)
    { return cx >= 0 && cx < 4 && cz >= 0 && cz < 3 && shape[size_t(cx)][size_t(cz)]; };
    const float cu = u - float(x) * kCellW, cv = v - float(zFromTop) * kCellH;
    uint32_t c = Stone(kTints[size_t(brick)], cu, cv, kCellW, kCellH,
                       {!full(x - 1, z), !full(x, z + 1), !full(x + 1, z), !full(x, z - 1)}, brick * 5 + x,
                       brick * 3 + z);
    // The seam between two cells of one brick.
    if ((full(x - 1, z) && cu < 1.0f) || (full(x, z + 1) && cv < 1.0f))
        c = Shade(c, 0.8f);
    return c;
}

// The wall, the hole and the ground, at half resolution.
uint32_t Back(int px, int py)
{
    const float x = float(px) * 2.0f + 1.0f, y = float(py) * 2.0f + 1.0f;
    if (y >= kGroundTop)
    {
        // Trodden earth with pebbles and tufts of grass at the wall's foot.
        uint32_t c = Mix(0xFF5C4630u, 0xFF3A2A1Cu, (y - kGroundTop) / 230.0f);
        c = Shade(c, 1.0f + 0.12f * Grain(px / 2, py / 2, 5) + 0.06f * Grain(px, py, 6));
        const uint32_t h = Hash(uint32_t(px / 3), uint32_t(py / 3));
        if (h % 53u == 0u)
            c = Mix(c, 0xFF8A8070u, 0.7f);
        if (y < kGroundTop + 14.0f && std::fabs(std::sin(x * 0.37f) + std::sin(x * 0.11f)) > 1.2f &&
            y < kGroundTop + 6.0f + 8.0f * std::fabs(std::sin(x * 0.9f)))
            c = Mix(c, 0xFF4A6A2Au, 0.8f);
        if (y < kGroundTop + 8.0f)
            c = Shade(c, 0.6f + 0.05f * (y - kGroundTop)); // the wall's shadow
        return c;
    }
    const float gx = (x - kGridLeft) / kCellW, gz = (kGridBottom - y) / kCellH;
    const bool inGrid = gx >= 0.0f && gx < float(kColumns) && gz >= 0.0f && gz < float(kRows);
    if (inGrid)
    {
        const int column = int(gx), row = int(gz);
        const float u = x - kGridLeft - float(column) * kCellW;
        const float v = (kGridBottom - float(row + 1) * kCellH) - y;
        const float cv = -v; // from the cell's top
        if (FixedCell(column, row))
            return Stone(0xFF8C8678u, u, cv, kCellW, kCellH, {true, true, true, true}, column, row);
        // The cavity: dark, deeper towards the middle, shadowed under the stones above it; faint marks of
        // the old mortar show where the cells were.
        const float depth = std::min(std::min(gx, float(kColumns) - gx), std::min(gz, float(kRows) - gz));
        uint32_t c = Mix(0xFF2C241Cu, 0xFF120E0Au, Clamp01(depth / 2.0f));
        c = Shade(c, 1.0f + 0.15f * Grain(px / 2, py / 2, 7));
        const bool stoneAbove = row + 1 >= kRows || FixedCell(column, row + 1);
        if (stoneAbove && cv < 14.0f)
            c = Shade(c, 0.5f + 0.5f * cv / 14.0f);
        if (u < 1.5f || cv < 1.5f)
            c = Mix(c, 0xFF3E342Au, 0.6f);
        return c;
    }
    // The wall around the hole: courses of weathered blocks, every other course shifted by half a block.
    const float rowsUp = (kGridBottom - y) / kCellH;
    const int course = int(std::floor(rowsUp));
    const float shift = (course % 2 != 0) ? kCellW / 2.0f : 0.0f;
    const float bx = x - kGridLeft + shift + 8.0f * kCellW;
    const int block = int(std::floor(bx / kCellW));
    const float u = bx - float(block) * kCellW;
    const float cv = (float(course) + 1.0f - rowsUp) * kCellH;
    uint32_t c = Stone(Mix(0xFF7A7468u, 0xFF686256u, 0.5f + 0.5f * Grain(block, course, 3)), u, cv, kCellW,
                       kCellH, {true, true, true, true}, block, course + 40);
    // Moss on the lowest courses and a soft dark rim around the hole.
    if (y > kGridBottom - 30.0f)
        c = Mix(c, 0xFF3E5A26u,
                0.3f * Clamp01((y - (kGridBottom - 30.0f)) / 30.0f) *
                    (0.5f + 0.5f * Grain(px / 3, py / 3, 11)));
    const float rim = std::max(std::max(kGridLeft - x, x - (kGridLeft + kColumns * kCellW)),
                               std::max((kGridBottom - kRows * kCellH) - y, y - kGridBottom));
    if (rim > 0.0f && rim < 10.0f)
        c = Shade(c, 0.55f + 0.045f * rim);
    return c;
}

} // namespace

void WriteGame38()
{
    std::array<Shape, kBricks> shapes{};
    for (int b = 0; b < kBricks; ++b)
        shapes[size_t(b)] = ShapeOf(b);
    SPacking packing;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            packing.owner[size_t(c * kRows + r)] = FixedCell(c, r) ? -2 : -1;
    const bool packed = Pack(packing, shapes);
    const std::vector<int> order = packed ? RestingOrder(packing, shapes) : std::vector<int>{};
    if (order.empty())
    {
        std::fprintf(stderr, "minigen: game 38's bricks do not fill the hole\n");
        gOk = false;
        return;
    }

    CModelFileBuilder models;
    CModelFileBuilder picks;
    models.AddQuad("s_back", {0, 0, 1024, 768}, 0, Textured(Picture("mg38_back", 512, 384, Back)));
    picks.AddPickRect("Dura_t_2",
                      {kGridLeft, kGridBottom - kRows * kCellH, kGridLeft + kColumns * kCellW, kGridBottom});
    for (int b = 0; b < kBricks; ++b)
    {
        const Shape& shape = shapes[size_t(b)];
        const int columns = ShapeColumns(shape), rows = ShapeRows(shape);
        const float w = float(columns) * kCellW, h = float(rows) * kCellH;
        char number[8], pileNumber[8];
        std::snprintf(number, sizeof number, "%.2d", b == 1 ? 3 : b == 2 ? 2 : b + 1);
        std::snprintf(pileNumber, sizeof pileNumber, "%.2d", b + 1);
        const std::string texture = Picture("mg38_kirp_" + std::string(pileNumber), int(w), int(std::ceil(h)),
                                            [&shape, b, columns, rows](int x, int y)
                                            { return BrickPixel(shape, b, columns, rows, x, y); });
        // The wall brick, waiting below the screen.
        const float homeX = 40.0f + 100.0f * float(b), homeY = 1500.0f;
        models.AddQuad(std::string("kirp_") + number, {homeX, homeY - h, homeX + w, homeY}, 0,
                       Textured(texture));
        models.Rebase(homeX - 512.0f, 0.0f, 384.0f - homeY);
        // The pile brick at half size, and its pick over its full cells.
        const SClick at = kPile[size_t(b)];
        models.AddQuad(std::string("kirp_") + pileNumber + "_ten",
                       {at.x, at.y - h / 2.0f, at.x + w / 2.0f, at.y}, 0, Textured(texture));
        std::vector<SScreenRect> cells;
        for (int x = 0; x < 4; ++x)
            for (int z = 0; z < 3; ++z)
                if (shape[size_t(x)][size_t(z)])
                    cells.push_back({at.x + float(x) * kCellW / 2.0f, at.y - float(z + 1) * kCellH / 2.0f,
                                     at.x + float(x + 1) * kCellW / 2.0f, at.y - float(z) * kCellH / 2.0f});
        picks.AddPickRects(std::string("kirp_") + pileNumber + "_ten_T", cells);
    }
    WriteModels(models, "minigame_kirpi4i.DVKM");
    WriteModels(picks, "minigame_kirpi4i.DVKT");

    // Each brick in the resting order: a click on a full cell of its pile picture, then one where the
    // held brick's origin lies on its cell's corner.
    std::vector<SClick> clicks;
    for (int b : order)
    {
        const Shape& shape = shapes[size_t(b)];
        int sx = 0, sz = 0;
        while (!shape[size_t(sx)][size_t(sz)])
            sz == 2 ? (sz = 0, ++sx) : ++sz;
        const SClick pile = kPile[size_t(b)];
        clicks.push_back({pile.x + (float(sx) + 0.5f) * kCellW / 2.0f,
                          std::round(pile.y - (float(sz) + 0.5f) * kCellH / 2.0f)});
        const float grip = b == 9 ? 0.5f : 1.0f;
        const float cx = kGridLeft + (float(packing.at[size_t(b)][0]) + grip) * kCellW;
        const float cy = kGridBottom - (float(packing.at[size_t(b)][1]) + grip) * kCellH;
        clicks.push_back({cx, std::round(cy)});
    }
    WriteScript("MiniGame38", clicks, 10, 4);
}

} // namespace minigen
