// Mini-game 42, the ropes (Set2_MG_42.DVKM/.DVKT/.DVKP, MGButtons_3.xml; the reset form is mini-game
// 21's), and the moves that untangle the fixed start.
//
// Layout: the point set P_tochki holds the 24 holes. Holes 1 to 23 are the goal, a strip of triangles:
// bolt k belongs in hole k + 1, the even bolts on a lower row (screen y 440, x 130 + 68 m for bolt 2m),
// the odd bolts on an upper row (y 330, x 164 + 68 m for bolt 2m + 1), so that in the goal no rope crosses,
// overlaps or runs over a bolt, and rope 22 (bolts 1 - 2) joins holes 2 and 3. Hole 0, the spare, ends
// the lower row on the left (62, 440): with bolt 0 there instead of in hole 1 the board is still clean
// but not won. Neighbouring holes are at least 68 apart, more than the put radius 40, so every put has
// one hole to go to.
#include "Boards.h"
#include "MiniGen.h"
#include "Paint.h"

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

constexpr std::array<int, 23> kStart{6, 0,  1, 3,  11, 2,  4,  8,  16, 5,  12, 10,
                                     9, 15, 7, 14, 13, 18, 19, 20, 21, 22, 23};

SClick Hole42(int h)
{
    if (h == 0)
        return {62, 440};
    const int bolt = h - 1, m = bolt / 2;
    return bolt % 2 == 0 ? SClick{130.0f + 68.0f * float(m), 440.0f}
                         : SClick{164.0f + 68.0f * float(m), 330.0f};
}

constexpr uint32_t kHemp = 0xFFCFAE72, kRed = 0xFFC8382C;
constexpr float kRopeLays = 12.0f;
constexpr float kBoardL = 20, kBoardT = 264, kBoardR = 920, kBoardB = 506;

// The deck of weathered planks, the oak rail board with a brass grommet round every hole, two coils
// of spare rope and the rail's bolts.
std::string PaintBack()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(PlanksOf(0xFF5C4630, 58.0f, true, 421));
    Vignette(canvas, 0.6f);
    // The rail board: two oak planks (their seam between the rows of holes) in a darker frame.
    Frame(canvas, kBoardL, kBoardT, kBoardR, kBoardB, 16.0f, WoodOf(0xFF5A3A22, false, 422), 10.0f);
    canvas.Fill(CShape::RoundedRect(kBoardL + 16, kBoardT + 16, kBoardR - 16, kBoardB - 16, 2),
                PlanksOf(0xFFA27A4C, 192.5f, false, 423));
    for (float x : {kBoardL + 8, kBoardR - 8})
        for (float y : {kBoardT + 8, kBoardB - 8})
            Screw(canvas, x, y, 5.0f, 0xFFB89850);
    for (int h = 0; h < 24; ++h)
    {
        const SClick c = Hole42(h);
        const CShape ring = CShape::Ellipse(c.x, c.y, 20, 20);
        canvas.Shadow(ring, 1.5f, 2.0f, 2.5f, 0.5f);
        canvas.Fill(ring, MetalOf(0xFFB89048, uint32_t(430 + h)));
        canvas.Bevel(ring, 3.0f, 0.6f);
        Sunken(canvas, CShape::Ellipse(c.x, c.y, 14, 14), Flat(0xFF2A1E14), 4.0f, 0.7f);
    }
    Coil(canvas, 132, 616, 22, 5, 13, kHemp, 424);
    Coil(canvas, 900, 140, 16, 4, 12, 0xFFB89860, 425);
    Noise(canvas, 0.012f, 426);
    return Save("mg42_back", canvas);
}

// A bolt seen from above at twice its size: a steel hex nut with a domed brass cap.
std::string PaintBolt()
{
    CCanvas canvas(60, 60);
    std::vector<SPoint2> hex;
    for (int i = 0; i < 6; ++i)
    {
        const float a = 0.5236f + 1.0472f * float(i);
        hex.push_back({30.0f + 27.0f * std::cos(a), 30.0f + 27.0f * std::sin(a)});
    }
    const CShape nut = CShape::Polygon(hex);
    canvas.Fill(nut, MetalOf(0xFF8C9096, 427));
    canvas.Bevel(nut, 5.0f, 0.7f);
    const CShape cap = CShape::Ellipse(30, 30, 17, 17);
    canvas.Shadow(cap, 1.5f, 2.0f, 2.0f, 0.6f);
    canvas.Fill(cap, Sphere(30, 30, 17, 0xFFD8B050));
    Highlight(canvas, 24, 23, 6, 4, 0.7f);
    return Save("mg42_bolt", canvas);
}

// A rope's picture: across u (the quad's 6 pixels as 16), along v one strand of its lay.
std::string PaintRope(const std::string& name, uint32_t colour)
{
    CCanvas canvas(16, 24);
    canvas.FillAll(
        [=](float x, float y)
        {
            const float u = (x - 8.0f) / 8.0f;
            SColour c = LaidRope(u, y, colour, 72.0f, 428);
            c.a = paint::Clamp01((1.0f - std::fabs(u)) * 8.0f);
            return c;
        });
    return Save(name, canvas);
}

} // namespace

void WriteGame42()
{
    CModelFileBuilder models;
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(PaintBack()));
    models.AddQuad("Bolt_01", Around(512, 384, 15, 15), 0, Textured(PaintBolt()));
    CCanvas shadow(60, 60);
    shadow.Shadow(CShape::Ellipse(30, 30, 22, 22), 0, 0, 6.0f, 0.6f);
    models.AddQuad("Ten", Around(512, 384, 15, 15), 0, Textured(Save("mg42_ten", shadow)));
    // The ropes: the picture repeats along a rope kRopeLays times whatever its length, so a rope
    // stretched across the board shows a longer lay than one between neighbours.
    auto rope = [](const std::string& texture)
    {
        SQuadStyle style = Textured(texture);
        style.pivot = dvkfixture::EPivot::BottomEdge;
        style.vSpan = kRopeLays;
        return style;
    };
    models.AddQuad("verevka", {509, 374, 515, 384}, 0, rope(PaintRope("mg42_verevka", kHemp)));
    models.AddQuad("Red_verevka01", {509, 374, 515, 384}, 0, rope(PaintRope("mg42_verevka_red", kRed)));
    CCanvas ropeShadow(16, 8);
    ropeShadow.FillAll(
        [](float x, float)
        {
            const float u = (x - 8.0f) / 8.0f;
            return SColour{0.0f, 0.0f, 0.0f, 0.45f * std::max(0.0f, 1.0f - u * u)};
        });
    SQuadStyle shadowStyle = Textured(Save("mg42_verevka_ten", ropeShadow));
    shadowStyle.pivot = dvkfixture::EPivot::BottomEdge;
    models.AddQuad("Ten_verevka", {509, 374, 515, 384}, 0, shadowStyle);
    WriteModels(models, "Set2_MG_42.DVKM");

    CModelFileBuilder picks;
    picks.AddPickRect("T_Bolt_01", Around(512, 384, 17, 17));
    WriteModels(picks, "Set2_MG_42.DVKT");

    CModelFileBuilder points;
    std::vector<dvkfixture::SPoint3> holes;
    for (int h = 0; h < 24; ++h)
        holes.push_back({Hole42(h).x - 512.0f, 0.0f, 384.0f - Hole42(h).y});
    points.AddPoints("P_tochki", holes);
    WriteModels(points, "Set2_MG_42.DVKP");

    // Bolt by bolt into its goal hole; a bolt whose hole is taken waits for it to be freed, and a cycle is
    // broken through the spare hole.
    std::array<int, 23> at = kStart;
    std::vector<SScriptEvent> events;
    int frame = 10;
    auto move = [&](int b, int hole)
    {
        const SClick from = Hole42(at[size_t(b)]), to = Hole42(hole);
        events.push_back({frame, false, from.x, from.y});
        events.push_back({frame + 2, true, from.x, from.y});
        events.push_back({frame + 5, false, to.x, to.y});
        events.push_back({frame + 8, true, to.x, to.y});
        at[size_t(b)] = hole;
        frame += 12;
    };
    auto taken = [&](int hole) { return std::find(at.begin(), at.end(), hole) != at.end(); };
    for (int guard = 0; guard < 200; ++guard)
    {
        int b = 0;
        while (b < 23 && (at[size_t(b)] == b + 1 || taken(b + 1)))
            ++b;
        if (b < 23)
        {
            move(b, b + 1);
            continue;
        }
        // A cycle: its first bolt steps aside into the spare hole 0.
        b = 0;
        while (b < 23 && at[size_t(b)] == b + 1)
            ++b;
        if (b == 23 || taken(0))
            break;
        move(b, 0);
    }
    WriteEvents("MiniGame42", events, "bolt by bolt from the start into the strip of holes 1 to 23.");
}

} // namespace minigen
