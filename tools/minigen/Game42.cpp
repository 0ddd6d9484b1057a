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
#include "MiniGen.h"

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

} // namespace

void WriteGame42()
{
    CModelFileBuilder models;
    const std::string back = Picture("mg42_back", 512, 384,
                                     [](int x, int y)
                                     {
                                         for (int h = 0; h < 24; ++h)
                                         {
                                             const SClick c = Hole42(h);
                                             const float d =
                                                 std::hypot(float(2 * x) - c.x, float(2 * y) - c.y);
                                             if (d < 16.0f)
                                                 return d < 10.0f ? 0xFF1E140Cu : 0xFF4A3420u;
                                         }
                                         const uint32_t grain = uint32_t((y * 5 + (x / 13) * 11) % 7);
                                         return 0xFF7A5634u + 0x00030201u * grain;
                                     });
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(back));
    models.AddQuad("Bolt_01", Around(512, 384, 15, 15), 0, Disc("mg42_bolt", 15, 0xFFC8A050u, 0xFF705020u));
    models.AddQuad("Ten", Around(512, 384, 15, 15), 0, Disc("mg42_ten", 15, 0x60000000u, 0x40000000u));
    auto rope = [](uint32_t colour)
    {
        SQuadStyle style = Colour(colour);
        style.pivot = dvkfixture::EPivot::BottomEdge;
        return style;
    };
    const std::string fibre = Picture(
        "mg42_verevka", 8, 8, [](int x, int y) { return (x + y) % 4 < 2 ? 0xFFD8C090u : 0xFFA88C58u; });
    SQuadStyle rope_style = Textured(fibre);
    rope_style.pivot = dvkfixture::EPivot::BottomEdge;
    models.AddQuad("verevka", {509, 374, 515, 384}, 0, rope_style);
    models.AddQuad("Red_verevka01", {509, 374, 515, 384}, 0, rope(0xFFFF2020));
    models.AddQuad("Ten_verevka", {509, 374, 515, 384}, 0, rope(0x50000000));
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
