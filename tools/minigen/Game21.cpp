// Mini-game 21, the wires between bolts (minigame_provoda.DVKM/.DVKT, MG21ButtonsMenu.xml, the spark
// texture Data/Textures/minigame_provoda_part_01.png), and the moves that untangle the fixed start.
//
// Layout: the sixteen holes of the game's grid (x and z from -246 to 246, 164 apart) lie at the screen
// points 266..758 x 138..630 on a steel plate; the bolt, its head, shadow and pick are drawn about their
// origin (the game moves them), the wire "Provod" runs 102 units up the screen from its origin (the game
// turns and stretches it between two bolts). The lamps sit right of the plate, the reset button below
// them, clear of the holes; the framework's buttons stay at the bottom.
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

// The game's tables: each bolt's start hole and the solved layout's holes.
constexpr std::array<int, 11> kStart{6, 5, 2, 8, 7, 9, 15, 11, 14, 12, 10};
constexpr std::array<int, 11> kSolved{1, 0, 6, 2, 8, 9, 11, 15, 14, 5, 10};

SClick Hole21(int i)
{
    return ScreenOf(-246.0f + 164.0f * float(i / 4), -246.0f + 164.0f * float(i % 4));
}

uint32_t Plate(int x, int y)
{
    // Brushed steel with a darker rim, the holes as dark rings.
    const int px = x * 2, py = y * 2;
    for (int i = 0; i < 16; ++i)
    {
        const SClick h = Hole21(i);
        const float d = std::hypot(float(px) - h.x, float(py) - h.y);
        if (d < 20.0f)
            return d < 14.0f ? 0xFF202428u : 0xFF5A6068u;
    }
    const bool plate = px > 226 && px < 798 && py > 98 && py < 670;
    if (!plate)
        return 0xFF2A2420u + 0x00020202u * uint32_t((x * 7 + y * 3) % 5);
    const bool rim = px < 238 || px > 786 || py < 110 || py > 658;
    const uint32_t grain = uint32_t((y * 13 + (x / 9) * 7) % 6);
    return rim ? 0xFF50565Cu : 0xFF8A9098u + 0x00020202u * grain;
}

// The moves from the start to the solved layout: a bolt goes home when its hole is free, otherwise one
// misplaced bolt steps aside to a hole that no bolt needs.
std::vector<std::array<int, 2>> Moves21()
{
    std::array<int, 11> at = kStart;
    auto freeHole = [&](int h)
    {
        for (int b : at)
            if (b == h)
                return false;
        return true;
    };
    std::vector<std::array<int, 2>> moves; // bolt, hole
    for (int guard = 0; guard < 64 && at != kSolved; ++guard)
    {
        bool moved = false;
        for (int b = 0; b < 11 && !moved; ++b)
            if (at[size_t(b)] != kSolved[size_t(b)] && freeHole(kSolved[size_t(b)]))
            {
                at[size_t(b)] = kSolved[size_t(b)];
                moves.push_back({b, at[size_t(b)]});
                moved = true;
            }
        if (moved)
            continue;
        for (int b = 0; b < 11 && !moved; ++b)
        {
            if (at[size_t(b)] == kSolved[size_t(b)])
                continue;
            for (int h = 0; h < 16 && !moved; ++h)
                if (freeHole(h) && std::find(kSolved.begin(), kSolved.end(), h) == kSolved.end())
                {
                    at[size_t(b)] = h;
                    moves.push_back({b, h});
                    moved = true;
                }
        }
    }
    return moves;
}

} // namespace

void WriteGame21()
{
    CModelFileBuilder models;
    models.AddQuad("Back", {0, 0, 1024, 768}, 0, Textured(Picture("mg21_back", 512, 384, Plate)));
    models.AddQuad("krasniy svet", Around(880, 160, 22, 22), 0,
                   Textured(Picture("mg21_lamp_red", 44, 44,
                                    [](int x, int y)
                                    {
                                        const float d = std::hypot(float(x) - 21.5f, float(y) - 21.5f);
                                        return d < 20.0f ? 0xFFFF3020u : 0x00000000u;
                                    })));
    models.AddQuad("zeleniy svet", Around(880, 230, 22, 22), 0,
                   Textured(Picture("mg21_lamp_green", 44, 44,
                                    [](int x, int y)
                                    {
                                        const float d = std::hypot(float(x) - 21.5f, float(y) - 21.5f);
                                        return d < 20.0f ? 0xFF30FF40u : 0x00000000u;
                                    })));
    models.AddQuad("Bolt", Around(512, 384, 18, 18), 0, Disc("mg21_bolt", 18, 0xFFB0B4B8u, 0xFF606468u));
    // The head: a slot across the bolt, so that the turn shows.
    models.AddQuad("Bolt_top", Around(512, 384, 13, 3), 0, Colour(0xFF303438));
    models.AddQuad("Bolt_shad", Around(512, 384, 18, 18), 0,
                   Disc("mg21_bolt_shad", 18, 0x60000000u, 0x40000000u));
    SQuadStyle wire = Textured(Picture(
        "mg21_provod", 8, 32, [](int x, int) { return x == 0 || x == 7 ? 0xFF602010u : 0xFFC05030u; }));
    wire.pivot = dvkfixture::EPivot::BottomEdge;
    models.AddQuad("Provod", {508, 282, 516, 384}, 0, wire);
    SQuadStyle shadow = Colour(0x50000000);
    shadow.pivot = dvkfixture::EPivot::BottomEdge;
    models.AddQuad("Provod_shad", {508, 282, 516, 384}, 0, shadow);
    CModelFileBuilder picks;
    picks.AddPickRect("Bolt_T", Around(512, 384, 20, 20));
    WriteModels(models, "minigame_provoda.DVKM");
    WriteModels(picks, "minigame_provoda.DVKT");

    WriteText(gData / "MiniGame" / "MG21ButtonsMenu.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<!-- Written by tools/minigen: the reset button of mini-game 21. -->\n"
              "<Form Name=\"MG21ButtonsMenu\" Font=\"menu\" Rect=\"0 0 1024 768\">\n"
              "  <Button Name=\"ButtonReset\" Rect=\"820 300 960 338\" Text=\"Reset\"\n"
              "          Color=\"C0605030\" ColorSel=\"E0A08040\" ColorDown=\"FF604020\"/>\n"
              "</Form>\n");
    // Stored as PNG beside the data's name: the texture lookup tries the other picture extensions.
    std::vector<uint8_t> spark(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f);
            uint8_t* px = &spark[size_t(y * 16 + x) * 4];
            px[0] = 0xFF, px[1] = 0xE0, px[2] = 0x80;
            px[3] = uint8_t(std::max(0.0f, 1.0f - d / 8.0f) * 255.0f);
        }
    const fs::path sparkPath = gData / "Textures" / "minigame_provoda_part_01.png";
    Check(dvkfixture::WritePng(sparkPath, 16, 16, spark), sparkPath);

    // Each move: the cursor on the bolt, a click to take it, the cursor on the hole a few frames later
    // (the bolt follows), a click to screw it in.
    std::vector<SScriptEvent> events;
    std::array<int, 11> at = kStart;
    int frame = 10;
    for (const auto& [bolt, hole] : Moves21())
    {
        const SClick from = Hole21(at[size_t(bolt)]), to = Hole21(hole);
        events.push_back({frame, false, from.x, from.y});
        events.push_back({frame + 2, true, from.x, from.y});
        events.push_back({frame + 5, false, to.x, to.y});
        events.push_back({frame + 8, true, to.x, to.y});
        at[size_t(bolt)] = hole;
        frame += 14;
    }
    WriteEvents("MiniGame21", events, "bolt by bolt from the start to the untangled layout.");
}

} // namespace minigen
