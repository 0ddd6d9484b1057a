// Game 10, the books in a safe: the grid of 18 x 44 cells of 15 from (-174, -295) (screen (338, 679) is
// cell (0, 0)'s lower left corner), the shelf in rows 18-19, the ledges of the upper compartment drawn
// where the game's walls lie, the eleven books stacked one per layer in the lower compartment (each
// book's origin its lower left corner), and a solving script: a search lays the books one per layer into
// the upper compartment past its ledges, and the stack below is built in the reverse order so that the
// book to move next always lies on top.
#include "MiniGen.h"

#include <array>
#include <cstdio>
#include <vector>

namespace minigen
{
namespace
{

constexpr int kBooks = 11;
constexpr int kWidth[kBooks] = {15, 16, 13, 11, 12, 16, 17, 11, 15, 15, 16};
constexpr int kThick[kBooks] = {1, 1, 2, 3, 1, 2, 1, 2, 1, 3, 1};

struct SWall
{
    int x0, x1, z0, z1;
};
constexpr SWall kWalls[] = {{0, 17, 18, 19},  {0, 17, 38, 38}, {15, 17, 20, 21}, {0, 1, 23, 25},
                            {13, 17, 27, 28}, {0, 4, 29, 30},  {11, 17, 33, 33}, {0, 2, 36, 36}};

bool Wall(int x, int z)
{
    for (const SWall& w : kWalls)
        if (x >= w.x0 && x <= w.x1 && z >= w.z0 && z <= w.z1)
            return true;
    return false;
}

// The screen point of a world point.
SClick Screen(float wx, float wz)
{
    return {512.0f + wx, 384.0f - wz};
}
float CellX(int column)
{
    return -174.0f + 15.0f * float(column);
}
float CellZ(int row)
{
    return -295.0f + 15.0f * float(row);
}

struct SLayer
{
    int book, column, row;
};

// Books laid one per layer from row 20 up, each clear of the ledges over all its rows.
bool Stack(int row, std::array<bool, kBooks>& used, std::vector<SLayer>& layers)
{
    if (int(layers.size()) == kBooks)
        return true;
    for (int b = 0; b < kBooks; ++b)
    {
        if (used[size_t(b)] || row + kThick[b] - 1 > 37)
            continue;
        for (int c = 0; c + kWidth[b] <= 18; ++c)
        {
            bool clear = true;
            for (int z = row; z < row + kThick[b] && clear; ++z)
                for (int x = c; x < c + kWidth[b] && clear; ++x)
                    clear = !Wall(x, z);
            if (!clear)
                continue;
            used[size_t(b)] = true;
            layers.push_back({b, c, row});
            if (Stack(row + kThick[b], used, layers))
                return true;
            layers.pop_back();
            used[size_t(b)] = false;
            break; // one column per book and layer is enough
        }
    }
    return false;
}

uint32_t BookColour(int b)
{
    static constexpr uint32_t colours[] = {0xFF8A2A2A, 0xFF2A5A8A, 0xFF3A7A3A, 0xFF7A5A2A,
                                           0xFF6A3A7A, 0xFF9A7A3A, 0xFF2A6A6A, 0xFF8A4A2A,
                                           0xFF4A4A7A, 0xFF5A2A3A, 0xFF7A7A7A};
    return colours[b];
}

std::string BookPicture(int b)
{
    const int w = kWidth[b] * 8, h = kThick[b] * 8;
    const uint32_t colour = BookColour(b);
    return Picture("mg10_kniga_" + std::to_string(b + 1), w, h,
                   [=](int x, int y)
                   {
                       if (x < 1 || y < 1 || x >= w - 1 || y >= h - 1)
                           return 0xFF201810u;
                       if (x == 6 || x == w - 7)
                           return 0xFFD0B060u; // the spine's gilt bands
                       return colour;
                   });
}

} // namespace

void WriteGame10()
{
    std::array<bool, kBooks> used{};
    std::vector<SLayer> upper;
    if (!Stack(20, used, upper))
    {
        std::fprintf(stderr, "minigen: MiniGame10 has no way to lay the books above\n");
        gOk = false;
        return;
    }
    // The lower stack: the first book to move lies on top.
    std::vector<SLayer> lower;
    int row = 0;
    for (auto it = upper.rbegin(); it != upper.rend(); ++it)
    {
        lower.push_back({it->book, (18 - kWidth[it->book]) / 2, row});
        row += kThick[it->book];
    }

    CModelFileBuilder models;
    const std::string back = Picture("mg10_back", 512, 384,
                                     [](int x, int y)
                                     {
                                         const float px = float(x * 2) + 1.0f, py = float(y * 2) + 1.0f;
                                         const int cx = int((px - 338.0f) / 15.0f + 100.0f) - 100;
                                         const int cz = int((679.0f - py) / 15.0f + 100.0f) - 100;
                                         if (cx >= 0 && cx < 18 && cz >= 0 && cz <= 38)
                                             return Wall(cx, cz) ? 0xFF5A5A60u : 0xFF1E1A18u;
                                         const bool body = px >= 318 && px < 628 && py >= 74 && py < 699;
                                         if (body)
                                             return 0xFF70747Au; // the safe's steel
                                         if (px >= 700 && px < 900 && py >= 420 && py < 560)
                                             return 0xFF3A2A1Au; // the desk under the folder
                                         return ((x / 16 + y / 16) % 2) ? 0xFF4A3A2Eu : 0xFF45352Au;
                                     });
    models.AddQuad("back", {0, 0, 1024, 768}, 0, Textured(back));
    models.AddQuad("ten", {0, 0, 2, 2}, 0, Colour(0x00000000));
    models.AddQuad("zatemnenie", {0, 0, 2, 2}, 0, Colour(0x00000000));
    models.AddQuad("papka_00", {720, 440, 880, 540}, 0, Colour(0xFFC09040));
    models.AddQuad("papka", {720, 440, 880, 540}, 0, Colour(0xFFC09040));
    std::vector<SLayer> byBook(kBooks);
    for (const SLayer& l : lower)
        byBook[size_t(l.book)] = l;
    for (int b = 0; b < kBooks; ++b)
    {
        const SLayer& l = byBook[size_t(b)];
        const float wx = CellX(l.column), wz = CellZ(l.row);
        const SClick corner = Screen(wx, wz);
        models
            .AddQuad("kniga_" + std::to_string(b + 1),
                     {corner.x, corner.y - 15.0f * float(kThick[b]), corner.x + 15.0f * float(kWidth[b]),
                      corner.y},
                     0, Textured(BookPicture(b)))
            .Rebase(wx, 0, wz);
    }
    WriteModels(models, "minigame_seif.DVKM");

    // Each book taken at its second cell, carried (the drop reads where the book was drawn last) and
    // dropped where its corner lands on its layer above.
    std::string script =
        "# Written by tools/minigen: books carried up that solve MiniGame10 from its start.\n";
    int frame = 10;
    for (const SLayer& to : upper)
    {
        const SLayer& from = byBook[size_t(to.book)];
        const SClick take = Screen(CellX(from.column) + 22.5f, CellZ(from.row) + 7.5f);
        const SClick drop{take.x + 15.0f * float(to.column - from.column),
                          take.y - 15.0f * float(to.row - from.row)};
        char lines[160];
        std::snprintf(lines, sizeof lines, "%d click left %g %g\n%d move %g %g\n%d click left %g %g\n", frame,
                      double(take.x), double(take.y), frame + 2, double(drop.x), double(drop.y), frame + 4,
                      double(drop.x), double(drop.y));
        script += lines;
        frame += 8;
    }
    WriteSolveScript("MiniGame10", script);
}

} // namespace minigen
