// Game 10, the books in a safe: the grid of 18 x 44 cells of 15 from (-174, -295) (screen (338, 679) is
// cell (0, 0)'s lower left corner), the shelf in rows 18-19, the ledges of the upper compartment drawn
// where the game's walls lie, the eleven books stacked one per layer in the lower compartment (each
// book's origin its lower left corner), and a solving script: a search lays the books one per layer into
// the upper compartment past its ledges, and the stack below is built in the reverse order so that the
// book to move next always lies on top.
#include "Boards.h"
#include "MiniGen.h"

#include <dvkfixture/Materials.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

namespace minigen
{
namespace
{

using namespace boards;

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
    // Cloth and leather, kept dark: a free book is drawn a second time over itself, which doubles it.
    static constexpr uint32_t colours[] = {0xFF6A1E1C, 0xFF1E3C62, 0xFF24502A, 0xFF5E4220,
                                           0xFF4A2858, 0xFF705A2A, 0xFF1C4A4A, 0xFF6A3418,
                                           0xFF30305A, 0xFF48202A, 0xFF585450};
    return colours[b];
}

// A book lying flat seen from its spine: 16 pixels a cell, the spine rounded (lit along its upper
// edge), worn cloth or leather, raised bands and gilt rules near each end, a paper label between.
std::string BookPicture(int b)
{
    const float w = float(kWidth[b] * 16), h = float(kThick[b] * 16);
    CCanvas canvas{int(w), int(h)};
    const CShape spine = CShape::RoundedRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, std::min(4.0f, h * 0.3f));
    const SColour base = dvkfixture::FromArgb(BookColour(b));
    const uint32_t seed = uint32_t(200 + b);
    canvas.Fill(spine,
                [=](float x, float y)
                {
                    const float v = (y / h) * 2.0f - 1.0f; // -1 top .. 1 bottom
                    const float round = 1.05f - 0.45f * v * v - 0.18f * v;
                    const float wear = dvkfixture::Fbm(x, y, 14.0f, 3, seed) - 0.5f;
                    const float rub =
                        dvkfixture::SmoothStep(0.72f, 0.86f, dvkfixture::Fbm(x, y, 30.0f, 2, seed + 1));
                    return dvkfixture::Mix(Shaded(base, round * (1.0f + 0.25f * wear)),
                                           Shaded(base, 1.5f * round), 0.35f * rub);
                });
    const SColour gilt = dvkfixture::FromArgb(0xFF9A7A34);
    for (float end : {12.0f, w - 12.0f})
    {
        // A raised band with a gilt rule either side.
        const CShape band = CShape::RoundedRect(end - 3, 0.5f, end + 3, h - 0.5f, 1.5f);
        canvas.Fill(band,
                    [=](float, float y) { return Shaded(base, 1.25f - 0.5f * std::fabs(y / h - 0.35f)); });
        canvas.Bevel(band, 2.0f, 0.5f);
        for (float dx : {-5.0f, 5.0f})
            canvas.Fill(CShape::Line({end + dx, 1.5f}, {end + dx, h - 1.5f}, 1.2f), gilt);
    }
    // The title label, on the thicker books a paper one, on the thin ones a gilt line.
    if (kThick[b] > 1)
    {
        const CShape label = CShape::RoundedRect(w * 0.32f, h * 0.22f, w * 0.68f, h * 0.78f, 1.5f);
        canvas.Fill(label, PaperOf(0xFFB8A27A, seed + 2));
        canvas.Outline(label, 1.2f, Shaded(gilt, 0.9f));
        for (float f : {0.42f, 0.6f})
            canvas.Fill(CShape::Line({w * 0.37f, h * f}, {w * (0.6f + 0.03f * float(b % 3)), h * f}, 1.4f),
                        SColour{0.2f, 0.14f, 0.08f, 0.8f});
    }
    else
        canvas.Fill(CShape::Line({w * 0.35f, h * 0.5f}, {w * 0.65f, h * 0.5f}, 2.0f), gilt);
    canvas.Outline(spine, 1.0f, SColour{0.05f, 0.03f, 0.02f, 0.8f});
    return Save("mg10_kniga_" + std::to_string(b + 1), canvas);
}

// The screen rectangle of grid cells x0..x1, z0..z1.
SScreenRect Cells(int x0, int x1, int z0, int z1)
{
    return {338.0f + 15.0f * float(x0), 679.0f - 15.0f * float(z1 + 1), 338.0f + 15.0f * float(x1 + 1),
            679.0f - 15.0f * float(z0)};
}

// The study: a panelled wall, the floor boards, the steel safe with its door swung open to the left,
// its dark interior, the shelf and the ledges where the game's walls lie, and the desk for the folder.
std::string PaintBack()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(
        [](float x, float y)
        {
            if (y > 699)
                return Planks(x, y, 0xFF5A3C24, 34.0f, false, 110);
            if (y > 520)
                return Planks(x, y, 0xFF4A3020, 128.0f, true, 111);
            return dvkfixture::Wallpaper(x, y, dvkfixture::FromArgb(0xFF3E5244), 48.0f, 112);
        });
    canvas.Fill(CShape::RoundedRect(-10, 512, 1034, 526, 2), WoodOf(0xFF5A3A22, false, 113));
    canvas.Bevel(CShape::RoundedRect(-10, 512, 1034, 526, 2), 3.0f, 0.5f);
    canvas.Fill(CShape::RoundedRect(-10, 699, 1034, 704, 0), SColour{0, 0, 0, 0.35f});
    // The desk on the right, the folder lies on it.
    const CShape desk = CShape::RoundedRect(690, 540, 920, 562, 3);
    for (float x : {704.0f, 890.0f})
        Raised(canvas, CShape::RoundedRect(x, 556, x + 16, 712, 2), WoodOf(0xFF4A2C18, true, 114), 3.0f,
               8.0f);
    Raised(canvas, CShape::RoundedRect(696, 556, 914, 592, 2), WoodOf(0xFF5A3620, false, 115), 3.0f, 8.0f);
    Raised(canvas, desk, WoodOf(0xFF7A4C2A, false, 116), 3.0f, 10.0f);
    canvas.Fill(CShape::RoundedRect(690, 420, 920, 548, 4),
                [](float x, float y)
                {
                    // The desk's top seen from above the front edge, a green leather writing pad.
                    if (x > 712 && x < 898 && y > 432 && y < 540)
                        return Shaded(boards::Felt(x, y, 0xFF2E4A30, 117), 0.9f + 0.1f * (y - 432) / 108);
                    return boards::Wood(x, y, 0xFF6A4024, false, 118);
                });
    // The open door: its inner face seen at a slant, with the bolts on its edge.
    const CShape door = CShape::Polygon({{318, 74}, {318, 699}, {228, 664}, {228, 108}});
    canvas.Shadow(door, -6, 8, 8, 0.5f);
    canvas.Fill(door, [](float x, float y)
                { return Shaded(boards::Metal(x, y, 0xFF5E646A, 119), 0.8f + 0.2f * (x - 228) / 90); });
    canvas.Bevel(door, 6.0f, 0.5f);
    const CShape doorPanel = CShape::Polygon({{304, 120}, {304, 652}, {244, 630}, {244, 140}});
    Sunken(canvas, doorPanel, MetalOf(0xFF50565C, 120), 4.0f, 0.9f);
    for (float y : {170.0f, 300.0f, 470.0f, 600.0f})
    {
        const CShape bolt = CShape::RoundedRect(212, y - 7, 234, y + 7, 3);
        Raised(canvas, bolt, MetalOf(0xFFB0B4B8, 121), 3.0f, 4.0f);
    }
    // The body: thick steel walls round the grid, riveted.
    const CShape body = CShape::RoundedRect(318, 74, 628, 699, 8);
    Raised(canvas, body, MetalOf(0xFF6A7076, 122), 7.0f, 14.0f, 0.6f);
    const SScreenRect inside = Cells(0, 17, 0, 38);
    const CShape well = CShape::RoundedRect(inside.left, inside.top, inside.right, inside.bottom, 2);
    Sunken(
        canvas, well,
        [](float x, float y)
        {
            const SColour lining = boards::Felt(x, y, 0xFF34302C, 123);
            return Shaded(lining, 0.7f + 0.4f * (y - 94) / 585);
        },
        7.0f, 0.9f);
    for (float x : {327.0f, 619.0f})
        for (float y = 90.0f; y < 690.0f; y += 48.0f)
            Screw(canvas, x, y, 3.2f, 0xFF8A9096, 0.0f);
    // The shelf, the top and the ledges: steel plates where the game's walls lie.
    for (const SWall& w : kWalls)
    {
        const SScreenRect r = Cells(w.x0, w.x1, w.z0, w.z1);
        const CShape plate = CShape::RoundedRect(r.left, r.top, r.right, r.bottom, 2);
        Raised(canvas, plate, MetalOf(0xFF8A9096, uint32_t(124 + w.z0)), 3.0f, 7.0f, 0.6f);
        if (r.bottom - r.top > 12.0f)
            for (float x : {r.left + 7.0f, r.right - 7.0f})
                Screw(canvas, x, (r.top + r.bottom) * 0.5f, 2.6f, 0xFFB0B4B8);
    }
    Vignette(canvas, 0.5f);
    Noise(canvas, 0.015f, 125);
    return Save("mg10_back", canvas);
}

// The document folder: cardboard with cloth corners and a ribbon tie.
std::string PaintFolder()
{
    CCanvas canvas(320, 200);
    const CShape folder = CShape::RoundedRect(8, 8, 308, 190, 5);
    canvas.Shadow(folder, 4, 6, 6, 0.5f);
    canvas.Fill(folder, PaperOf(0xFFB48A4A, 126));
    canvas.Bevel(folder, 4.0f, 0.5f);
    for (const auto& corner :
         {std::vector<SPoint2>{{8, 8}, {58, 8}, {8, 58}}, std::vector<SPoint2>{{308, 8}, {308, 58}, {258, 8}},
          std::vector<SPoint2>{{8, 190}, {8, 140}, {58, 190}},
          std::vector<SPoint2>{{308, 190}, {258, 190}, {308, 140}}})
        canvas.Fill(CShape::Polygon(corner).Intersect(folder), FeltOf(0xFF5A2A1E, 127));
    const CShape label = CShape::RoundedRect(104, 52, 212, 100, 3);
    canvas.Fill(label, PaperOf(0xFFE8DCC0, 128));
    canvas.Outline(label, 1.5f, SColour{0.3f, 0.2f, 0.1f, 0.8f});
    for (float y : {68.0f, 84.0f})
        canvas.Fill(CShape::Line({116, y}, {200, y}, 2.0f), SColour{0.2f, 0.15f, 0.1f, 0.7f});
    // The ribbon round it, tied in a bow under the label.
    Cord(canvas, {8, 138}, {308, 138}, 6.0f, 0xFF7A1E1A, 129);
    for (float dx : {-1.0f, 1.0f})
    {
        const CShape loop =
            CShape::Ellipse(158 + dx * 20, 132, 20, 11).Minus(CShape::Ellipse(158 + dx * 20, 132, 12, 5));
        canvas.Shadow(loop, 2, 3, 3, 0.4f);
        canvas.Fill(loop, FeltOf(0xFF8A2420, 130));
        canvas.Bevel(loop, 3.0f, 0.5f);
        Cord(canvas, {158, 140}, {158 + dx * 16, 172}, 5.0f, 0xFF7A1E1A, 131);
    }
    Raised(canvas, CShape::Ellipse(158, 138, 7, 7), FeltOf(0xFF8A2420, 132), 2.0f, 2.0f);
    return Save("mg10_papka", canvas);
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
    const std::string back = PaintBack();
    models.AddQuad("back", {0, 0, 1024, 768}, 0, Textured(back));
    models.AddQuad("ten", {0, 0, 2, 2}, 0, Colour(0x00000000));
    models.AddQuad("zatemnenie", {0, 0, 2, 2}, 0, Colour(0x00000000));
    const std::string folder = PaintFolder();
    models.AddQuad("papka_00", {720, 440, 880, 540}, 0, Textured(folder));
    models.AddQuad("papka", {720, 440, 880, 540}, 0, Textured(folder));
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
