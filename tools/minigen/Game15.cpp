// Mini-game 15, the magnet (Set2_MG_15.DVKM/.DVKT): a shallow wooden box under glass, its oak shelves,
// the brass lock plate at the top, the iron key lying on the floor board, the horseshoe magnet, and the
// moves that lead the key up the free corridor to the lock.
//
// Layout: the key `Klych` at (480, 700), the lock at (392, 60); the obstacles `T_predmets` are a floor
// under the key across the board and four shelves beside the corridor (the rectangles below); the
// button areas `B_close_T` and `B_skip_T`.
#include "Boards.h"
#include "MiniGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

using namespace boards;

constexpr SClick kKey{480, 700}, kGoal{392, 60}; // the key's start (-32, -316) and the goal (-120, 324)
const std::vector<SScreenRect> kObstacles = {{40, 708, 984, 760},
                                             {60, 500, 300, 530},
                                             {600, 420, 960, 450},
                                             {60, 250, 330, 280},
                                             {560, 180, 960, 210}};

std::string PaintBack()
{
    CCanvas canvas(1024, 768);
    // The box: its walls of dark oak round a back board lined with faded green paper.
    canvas.FillAll(PlanksOf(0xFF4A3222, 80.0f, true, 70));
    Sunken(canvas, CShape::RoundedRect(30, 30, 994, 790, 6), PaperOf(0xFF8A9A78, 71), 10.0f, 0.95f);
    for (const SScreenRect& r : kObstacles)
        Raised(canvas, CShape::RoundedRect(r.left, r.top, r.right, r.bottom, 3),
               PlanksOf(0xFF8A5E36, 400.0f, false, 72), 4.0f, 10.0f);
    // The brass lock plate with its keyhole.
    const CShape plate = CShape::RoundedRect(kGoal.x - 34, kGoal.y - 30, kGoal.x + 34, kGoal.y + 30, 8);
    Raised(canvas, plate, MetalOf(0xFFC8A050, 73), 5.0f, 6.0f);
    for (float dx : {-26.0f, 26.0f})
        for (float dy : {-22.0f, 22.0f})
            Screw(canvas, kGoal.x + dx, kGoal.y + dy, 3.5f, 0xFF908060);
    const CShape hole = CShape::Ellipse(kGoal.x, kGoal.y - 6, 8, 8)
                            .Union(CShape::Polygon({{kGoal.x - 5, kGoal.y - 2},
                                                    {kGoal.x + 5, kGoal.y - 2},
                                                    {kGoal.x + 8, kGoal.y + 18},
                                                    {kGoal.x - 8, kGoal.y + 18}}));
    Sunken(canvas, hole, Flat(0xFF100C08), 2.0f, 1.0f);
    Vignette(canvas, 0.4f);
    Noise(canvas, 0.02f, 74);
    return Save("mg15_back", canvas);
}

// The glass over the box: clear, with two soft diagonal reflections.
std::string PaintGlass()
{
    CCanvas canvas(241, 185);
    canvas.FillAll(
        [](float x, float y)
        {
            const float d = std::fmod(x * 0.8f + y + 1000.0f, 240.0f);
            const float band = std::exp(-std::pow((d - 60.0f) / 10.0f, 2.0f)) +
                               0.5f * std::exp(-std::pow((d - 90.0f) / 5.0f, 2.0f));
            return SColour{0.85f, 0.95f, 1.0f, 0.06f + 0.16f * band};
        });
    return Save("mg15_steklo", canvas);
}

// The key's picture: 112 x 88 about the key's point, the key drawn in its upper part so that it lies on
// the floor board (the camera shows the raised key a little larger and lower, so its lower edge comes to
// the floor's top, y 708) and reads at a glance; the game only tracks the point.
constexpr float kKeyHalfW = 56.0f, kKeyHalfH = 44.0f;

// A brass key, bow to the left, painted at four times its size: a trefoil bow with its hole, a collar,
// the round shank and the bit with its wards, a dark edge and a bright bevel so it stands out from the
// green paper behind.
std::string PaintKey()
{
    CCanvas canvas(int(kKeyHalfW * 8), int(kKeyHalfH * 8));
    const float cy = 92.0f;
    CShape bow = CShape::Ellipse(70, cy, 48, 48);
    for (float a : {2.1f, 3.1416f, 4.19f})
        bow = bow.Union(CShape::Ellipse(70 + 36 * std::cos(a), cy - 36 * std::sin(a), 28, 28));
    bow = bow.Minus(CShape::Ellipse(62, cy, 22, 22));
    const CShape shank = CShape::RoundedRect(110, cy - 15, 430, cy + 15, 12);
    const CShape collars = CShape::RoundedRect(122, cy - 26, 146, cy + 26, 7)
                               .Union(CShape::RoundedRect(270, cy - 22, 286, cy + 22, 5));
    const CShape bit = CShape::RoundedRect(350, cy, 428, cy + 80, 4)
                           .Minus(CShape::RoundedRect(370, cy + 34, 382, cy + 84, 2))
                           .Minus(CShape::RoundedRect(400, cy + 54, 412, cy + 84, 2));
    const CShape key = bow.Union(shank).Union(collars).Union(bit);
    canvas.Shadow(key, 5, 8, 6, 0.6f);
    canvas.Outline(key, 6.0f, SColour{0.12f, 0.08f, 0.02f, 0.9f});
    canvas.Fill(key,
                [&](float x, float y)
                {
                    // The shank is round: bright along its upper side.
                    const float across = std::clamp((y - cy) / 26.0f, -1.0f, 1.0f);
                    const float round = 1.0f - 0.25f * across - 0.2f * across * across;
                    return Shaded(boards::Metal(x, y, 0xFFD8A840, 75), round);
                });
    canvas.Bevel(key, 8.0f, 0.7f);
    Highlight(canvas, 230, cy - 6, 90, 5, 0.35f);
    Highlight(canvas, 50, cy - 40, 16, 8, 0.4f);
    return Save("mg15_klych", canvas);
}

// The horseshoe magnet, poles down: red lacquer with silver tips.
std::string PaintMagnet()
{
    CCanvas canvas(128, 128);
    const CShape bow = CShape::Ellipse(64, 50, 52, 44).Minus(CShape::Ellipse(64, 50, 24, 20));
    const CShape arms =
        CShape::RoundedRect(12, 50, 40, 120, 2).Union(CShape::RoundedRect(88, 50, 116, 120, 2));
    const CShape body = bow.Minus(CShape::RoundedRect(0, 50, 128, 128, 0)).Union(arms);
    canvas.Shadow(body, 4, 6, 5, 0.5f);
    canvas.Fill(body, Flat(0xFFC02820));
    canvas.Bevel(body, 8.0f, 0.6f);
    const CShape tips =
        CShape::RoundedRect(12, 96, 40, 120, 2).Union(CShape::RoundedRect(88, 96, 116, 120, 2));
    canvas.Fill(tips, MetalOf(0xFFD8DCE0, 76));
    canvas.Bevel(tips, 4.0f, 0.6f);
    return Save("mg15_magnet", canvas);
}

} // namespace

void WriteGame15()
{
    CModelFileBuilder models, picks;
    models.AddQuad("S_Back", {0, 0, 1024, 768}, 0, Textured(PaintBack()));
    models.AddQuad("Steklo", {30, 30, 994, 770}, 0, Textured(PaintGlass()));
    models.AddQuad("Klych", Around(kKey.x, kKey.y, kKeyHalfW, kKeyHalfH), 0, Textured(PaintKey()));
    models.AddQuad("Magnit", Around(kKey.x, kKey.y, 16, 16), 0, Textured(PaintMagnet()));
    picks.AddPickRects("T_predmets", kObstacles); // one mesh of all the obstacles
    picks.AddPickRect("B_close_T", {24, 712, 164, 750});
    picks.AddPickRect("B_skip_T", {860, 712, 1000, 750});
    WriteModels(models, "Set2_MG_15.DVKM");
    WriteModels(picks, "Set2_MG_15.DVKT");

    std::string script =
        "# Written by tools/minigen: the magnet led from the key to the lock, 6 units a frame.\n";
    const float length = std::hypot(kGoal.x - kKey.x, kGoal.y - kKey.y);
    const int steps = int(std::ceil(length / 6.0f));
    for (int i = 0; i <= steps; ++i)
    {
        const float f = float(i) / float(steps);
        char line[64];
        std::snprintf(line, sizeof line, "%d move %g %g\n", 10 + i, double(kKey.x + (kGoal.x - kKey.x) * f),
                      double(kKey.y + (kGoal.y - kKey.y) * f));
        script += line;
    }
    WriteSolveScript("MiniGame15", script);
}

} // namespace minigen
