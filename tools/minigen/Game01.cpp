// Mini-game 01, the fuse cord (minigame_dinamit.DVKM/.DVKT): the workbench with the pine board of
// 10 x 10 cells, the boulder that blocks cells x 0-3, z 2-5, the felt-lined tray, the charge the cord
// must reach, the fixed and the loose cord pieces, and the clicks that lay the route.
//
// Layout: cells of 40 units, cell (0, 0) centred at the screen point (112, 584), rows up the screen;
// `shnur_02` in cell (1, 0) and `shnur_30` in (8, 9) fix the grid. The fixed stretch runs in from the
// right edge to (6, 8); the route (5, 8) down to the goal (4, 2) uses all twelve loose pieces. The tray
// slots `T_pole_01`..`12` stand in three columns right of the board. The arrow at (5, 2) points at the
// goal, the charge lies beside it under the lamp that flashes on a win.
#include "Boards.h"
#include "MiniGen.h"

#include <cmath>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

using namespace boards;

// Cell (x, z) of the 10 x 10 board.
SClick Cell01(int x, int z)
{
    return {112.0f + 40.0f * float(x), 584.0f - 40.0f * float(z)};
}
// Tray slot i (0..11): three columns by four rows right of the board.
SClick Slot01(int i)
{
    return {640.0f + 110.0f * float(i % 3), 260.0f + 100.0f * float(i / 3)};
}

constexpr float kBoardL = 92, kBoardT = 204, kBoardR = 492, kBoardB = 604;
constexpr float kRockL = 92, kRockT = 364, kRockR = 252, kRockB = 524;

// The pine field: each cell a tile of its own tone, lit on its upper left edge, with a burnt groove
// round it.
SColour FieldPixel(float x, float y)
{
    const float u = std::fmod(x - kBoardL, 40.0f), v = std::fmod(y - kBoardT, 40.0f);
    const int cx = int((x - kBoardL) / 40.0f), cy = int((y - kBoardT) / 40.0f);
    const float tone = 0.94f + 0.1f * float((cx * 7 + cy * 13) % 5) / 4.0f;
    SColour c = dvkfixture::Shaded(Wood(x, y + 53.0f * float(cx), 0xFFC8A070, false, 11), tone);
    const float edge = std::min({u, v, 40.0f - u, 40.0f - v});
    if (edge < 1.2f)
        return dvkfixture::Shaded(c, 0.35f);
    if (u < 3.5f || v < 3.5f)
        return dvkfixture::Shaded(c, 1.12f);
    if (40.0f - u < 3.5f || 40.0f - v < 3.5f)
        return dvkfixture::Shaded(c, 0.84f);
    return c;
}

std::string PaintBack()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(PlanksOf(0xFF4A3222, 72.0f, false, 1));
    Vignette(canvas, 0.55f);
    // The board: a raised pine frame round the field of cells.
    Raised(canvas, CShape::RoundedRect(76, 182, 508, 620, 10), WoodOf(0xFF8A6038, true, 3), 6.0f, 10.0f);
    Sunken(canvas, CShape::RoundedRect(kBoardL - 3, kBoardT - 3, kBoardR + 3, kBoardB + 3, 3),
           Flat(0xFF3A2616), 3.0f, 1.0f);
    canvas.Fill(CShape::RoundedRect(kBoardL, kBoardT, kBoardR, kBoardB, 1), FieldPixel);
    for (float x : {86.0f, 498.0f})
        for (float y : {192.0f, 610.0f})
            Screw(canvas, x, y, 5.0f, 0xFFB89850);
    // The boulder over its 4 x 4 cells: a rough stone with a shadow and two cracks.
    const CShape rock = CShape::Polygon({{kRockL + 6, kRockT + 22},
                                         {kRockL + 40, kRockT + 4},
                                         {kRockL + 98, kRockT + 2},
                                         {kRockR - 8, kRockT + 18},
                                         {kRockR - 2, kRockT + 70},
                                         {kRockR - 10, kRockB - 20},
                                         {kRockR - 56, kRockB - 3},
                                         {kRockL + 30, kRockB - 6},
                                         {kRockL + 3, kRockB - 42},
                                         {kRockL + 2, kRockT + 60}});
    canvas.Shadow(rock, 8, 10, 9, 0.6f);
    canvas.Fill(rock, RockOf(0xFF9A948E, 5));
    canvas.Bevel(rock, 16.0f, 0.55f);
    for (const auto& crack : std::vector<std::vector<SPoint2>>{
             {{kRockL + 60, kRockT + 6}, {kRockL + 72, kRockT + 48}, {kRockL + 64, kRockT + 80}},
             {{kRockR - 12, kRockT + 96}, {kRockR - 52, kRockT + 110}, {kRockR - 70, kRockT + 138}}})
        for (size_t i = 0; i + 1 < crack.size(); ++i)
            canvas.Fill(CShape::Line(crack[i], crack[i + 1], 2.2f), SColour{0.1f, 0.08f, 0.07f, 0.8f});
    // The charge: three red sticks tied with twine in the cells right of the arrow.
    const SClick charge{Cell01(6, 2).x + 22.0f, Cell01(6, 2).y};
    const CShape sticks = CShape::RoundedRect(charge.x - 36, charge.y - 17, charge.x + 36, charge.y + 17, 6);
    canvas.Shadow(sticks, 4, 6, 5, 0.6f);
    for (int k = 0; k < 3; ++k)
    {
        const float top = charge.y - 17.0f + 11.5f * float(k);
        const CShape stick = CShape::RoundedRect(charge.x - 36, top, charge.x + 36, top + 11, 5.5f);
        canvas.Fill(stick,
                    [&](float, float y)
                    {
                        const float t = (y - top) / 11.0f * 2.0f - 1.0f;
                        return dvkfixture::Shaded(dvkfixture::FromArgb(0xFFB02818), 1.05f - 0.5f * t * t);
                    });
    }
    for (float x : {charge.x - 18, charge.x + 18})
        canvas.Fill(CShape::RoundedRect(x - 3, charge.y - 19, x + 3, charge.y + 19, 1.5f),
                    MetalOf(0xFFC8B080, 4));
    // The tray: a dark oak box with twelve felt-lined slots.
    Raised(canvas, CShape::RoundedRect(582, 200, 918, 620, 12), PlanksOf(0xFF6A4428, 42.0f, true, 7), 6.0f,
           12.0f);
    for (int i = 0; i < 12; ++i)
    {
        const SClick s = Slot01(i);
        Sunken(canvas, CShape::RoundedRect(s.x - 38, s.y - 38, s.x + 38, s.y + 38, 5), FeltOf(0xFF2E4A36, 8),
               4.0f, 1.0f);
    }
    Noise(canvas, 0.03f, 2);
    return Save("mg01_back", canvas);
}

// A cord tile (40 x 40 units, painted at twice that): arms from the centre towards the given sides
// (0 up, 1 right, 2 down, 3 left), a knot where they meet.
CShape CordShape(const std::vector<int>& sides)
{
    CShape shape = CShape::Ellipse(40, 40, 11, 11);
    for (int side : sides)
    {
        const SPoint2 end = side == 0   ? SPoint2{40, -4}
                            : side == 1 ? SPoint2{84, 40}
                            : side == 2 ? SPoint2{40, 84}
                                        : SPoint2{-4, 40};
        shape = shape.Union(CShape::Line({40, 40}, end, 22));
    }
    return shape;
}

std::string CordPicture(const std::string& name, const std::vector<int>& sides, uint32_t colour)
{
    CCanvas canvas(80, 80);
    for (int side : sides)
    {
        const SPoint2 end = side == 0   ? SPoint2{40, -4}
                            : side == 1 ? SPoint2{84, 40}
                            : side == 2 ? SPoint2{40, 84}
                                        : SPoint2{-4, 40};
        Cord(canvas, {40, 40}, end, 22, colour, uint32_t(side));
    }
    // Where two arms meet the cord bends: one round turn over the crossing.
    if (sides.size() == 2 && (sides[0] + sides[1]) % 2 == 1)
        canvas.Fill(CShape::Ellipse(40, 40, 11, 11), Sphere(40, 40, 13, colour));
    return Save(name, canvas);
}

std::string CordShadow(const std::string& name, const std::vector<int>& sides)
{
    CCanvas canvas(80, 80);
    canvas.Shadow(CordShape(sides), 0, 0, 3.0f, 0.55f);
    return Save(name, canvas);
}

} // namespace

void WriteGame01()
{
    const uint32_t cordColour = 0xFFD8B478, fixedColour = 0xFF8A5C34;
    CModelFileBuilder models;
    models.AddQuad("back", {0, 0, 1024, 768}, 0, Textured(PaintBack()));
    // The brass arrow pointing left at the goal, its shadow, and the lamp's red glow.
    CCanvas arrow(64, 40), arrowShadow(64, 40), lamp(72, 72);
    const CShape head = CShape::Polygon({{4, 20}, {30, 3}, {30, 13}, {60, 13}, {60, 27}, {30, 27}, {30, 37}});
    arrow.Fill(head, MetalOf(0xFFD0A848, 6));
    arrow.Bevel(head, 4.0f, 0.6f);
    arrowShadow.Shadow(head, 0, 0, 3.0f, 0.6f);
    lamp.Glow(CShape::Ellipse(36, 36, 10, 10), 26.0f, dvkfixture::FromArgb(0xFFFF4020), 10.0f);
    lamp.Fill(CShape::Ellipse(36, 36, 10, 10), dvkfixture::FromArgb(0xFFFFC080));
    models.AddQuad("strelka_S", Around(Cell01(5, 2).x + 2, Cell01(5, 2).y + 2, 16, 10), 0,
                   Textured(Save("mg01_strelka_S", arrowShadow)));
    models.AddQuad("strelka", Around(Cell01(5, 2).x, Cell01(5, 2).y, 16, 10), 0,
                   Textured(Save("mg01_strelka", arrow)));
    models.AddQuad("lampa_red", Around(Cell01(6, 2).x, Cell01(6, 2).y, 18, 18), 0,
                   Textured(Save("mg01_lampa_red", lamp)));
    // The iron staples along the board's top edge.
    CCanvas staple(16, 12);
    const CShape bow = CShape::RoundedRect(1, 1, 15, 11, 3).Minus(CShape::RoundedRect(5, 5, 11, 12, 1));
    staple.Fill(bow, MetalOf(0xFF585C60, 9));
    staple.Bevel(bow, 2.0f, 0.6f);
    const std::string stapleTexture = Save("mg01_skoba", staple);
    for (int i = 0; i < 19; ++i)
        models.AddQuad("skoba_" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1),
                       Around(100.0f + 21.0f * float(i), 198.0f, 4, 3), 0, Textured(stapleTexture));
    // The fixed cord: the stretch from the right edge into cell (6, 8), and spare bits that block cells
    // off the free path.
    struct SFixed
    {
        int number, x, z;
        std::vector<int> sides;
    };
    const std::vector<SFixed> fixed = {
        {2, 1, 0, {1, 3}},  {3, 0, 0, {1, 3}},  {4, 2, 0, {1, 3}},  {5, 3, 0, {1, 3}},  {6, 0, 1, {1, 3}},
        {7, 1, 1, {1, 3}},  {8, 2, 1, {1, 3}},  {9, 3, 1, {1, 3}},  {10, 0, 6, {1, 3}}, {11, 1, 6, {1, 3}},
        {12, 6, 8, {2, 3}}, {25, 6, 7, {0, 1}}, {26, 7, 7, {1, 3}}, {27, 8, 7, {0, 3}}, {28, 8, 8, {0, 2}},
        {29, 9, 9, {1, 3}}, {30, 8, 9, {1, 2}}};
    for (const SFixed& f : fixed)
    {
        const std::string name = "shnur_" + std::string(f.number < 10 ? "0" : "") + std::to_string(f.number);
        models.AddQuad(name, Around(Cell01(f.x, f.z).x, Cell01(f.x, f.z).y, 20, 20), 0,
                       Textured(CordPicture("mg01_" + name, f.sides, fixedColour)));
    }
    // The loose pieces, kind by kind, all lying in cell (0, 9) in the file (Start puts them in the tray).
    struct SKind
    {
        const char* name;
        int count;
        std::vector<int> sides;
    };
    const SKind kinds[] = {{"shnur_horizont", 2, {1, 3}}, {"shnur_vertical", 2, {0, 2}},
                           {"shnur_l_t", 1, {0, 3}},      {"shnur_b_r", 2, {1, 2}},
                           {"shnur_b_l", 2, {2, 3}},      {"shnur_r_t", 3, {0, 1}}};
    const SClick home = Cell01(0, 9);
    for (const SKind& kind : kinds)
    {
        const std::string picture = CordPicture(std::string("mg01_") + kind.name, kind.sides, cordColour);
        const std::string shadow = CordShadow(std::string("mg01_") + kind.name + "_S", kind.sides);
        for (int k = 1; k <= kind.count; ++k)
        {
            const std::string name = std::string(kind.name) + "_0" + std::to_string(k);
            models.AddQuad(name, Around(home.x, home.y, 20, 20), 0, Textured(picture));
            models.AddQuad(name + "_S", Around(home.x, home.y, 20, 20), 0, Textured(shadow));
        }
    }
    CModelFileBuilder picks;
    for (int i = 0; i < 12; ++i)
    {
        const SClick s = Slot01(i);
        picks.AddPickRect("T_pole_" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1),
                          Around(s.x, s.y, 38, 38));
    }
    WriteModels(models, "minigame_dinamit.DVKM");
    WriteModels(picks, "minigame_dinamit.DVKT");

    // Piece (slot) -> cell: the route from (5, 8) to (4, 2) through all twelve pieces.
    const int route[12][3] = {{5, 5, 8}, {2, 5, 7}, {9, 5, 6}, {7, 6, 6}, {10, 6, 5}, {8, 7, 5},
                              {4, 7, 4}, {0, 6, 4}, {1, 5, 4}, {6, 4, 4}, {3, 4, 3},  {11, 4, 2}};
    std::vector<SClick> clicks;
    for (const auto& step : route)
    {
        clicks.push_back(Slot01(step[0]));
        clicks.push_back(Cell01(step[1], step[2]));
    }
    WriteScript("MiniGame01", clicks);
}

} // namespace minigen
