// Mini-game 39, gluing the cardboard (MG39_kartonka.DVKM/.DVKT): the table with the torn cardboard, the
// panel of loose fragments, each fragment's gap, glue spot and pick meshes, and the drags that glue them.
//
// Layout: the gaps lie on the cardboard's line at the screen y 300, 1024 apart in x in the order they
// come into view: the gap of fragment k at x 512 + 1024 kSlot[k] (only slot 0 is on the screen at the
// start; each slide of the table brings the next). The loose fragments lie on the panel at
// (155 + 102 k, 630), 1 / 1.67 of their gap's size, which they fill when carried. The table's picture
// repeats across its width, so its texture can scroll one width per slide.
#include "MiniGen.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

namespace minigen
{
namespace
{

constexpr std::array<int, 8> kSlot{3, 0, 6, 1, 7, 4, 2, 5};
constexpr float kGapY = 300.0f, kGapR = 54.0f, kLooseY = 630.0f, kScale = 1.67f;

float GapX(int k)
{
    return 512.0f + 1024.0f * float(kSlot[size_t(k)]);
}

float LooseX(int k)
{
    return 155.0f + 102.0f * float(k);
}

// The torn outline of fragment k: its radius at an angle, as a part of the full radius.
float Outline(int k, float angle)
{
    return 0.78f + 0.12f * std::sin(3.0f * angle + float(k)) +
           0.08f * std::sin(5.0f * angle + 2.0f * float(k)) + 0.02f * std::sin(23.0f * angle + float(k));
}

bool Inside(int k, float u, float v) // u, v from -1 to 1 across the piece
{
    return std::hypot(u, v) < Outline(k, std::atan2(v, u));
}

uint32_t Cardboard(int x, int y)
{
    const bool flute = (y / 3) % 2 == 0;
    const uint32_t grain = (uint32_t(x * 13 + y * 7) * 2654435761u) >> 29;
    return (flute ? 0xFFB08858u : 0xFFA47C4Cu) + 0x00010101u * grain;
}

// The printed face of fragment k: its number in dark ink on the cardboard.
uint32_t FacePixel(int k, float u, float v, int x, int y)
{
    if (SegmentDigit(k + 1, (u + 1.0f) / 2.0f, (v + 1.0f) / 2.0f, 0.14f))
        return 0xFF302010u;
    return Cardboard(x, y);
}

} // namespace

void WriteGame39()
{
    CModelFileBuilder models;
    CModelFileBuilder picks;
    // The table (dark wood) with the cardboard strip across it; both repeat every 1024 pixels.
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0,
                   Textured(Picture("mg39_back", 512, 384,
                                    [](int x, int y)
                                    {
                                        const float py = float(y) * 2.0f;
                                        if (py > 200 && py < 400)
                                        {
                                            const bool edge = py < 206 || py > 394;
                                            return edge ? 0xFF7A5830u : Cardboard(x, y);
                                        }
                                        const uint32_t grain =
                                            (uint32_t(y * 31 + (x / 64)) * 2654435761u) >> 28;
                                        return 0xFF3C2616u + 0x00010101u * grain;
                                    })));
    models.AddQuad("panel", {100, 580, 924, 680}, 0,
                   Textured(Picture("mg39_panel", 412, 50,
                                    [](int x, int y)
                                    {
                                        const bool rim = x < 3 || y < 3 || x > 408 || y > 46;
                                        return rim ? 0xFF8C6A40u
                                                   : 0xFF4E3A24u + 0x00010101u * uint32_t((x + y) % 5 == 0);
                                    })));
    const int gapSize = int(2.0f * kGapR), looseSize = int(2.0f * kGapR / kScale);
    for (int k = 0; k < 8; ++k)
    {
        const std::string n = std::to_string(k + 1);
        char glue[16];
        std::snprintf(glue, sizeof glue, "klei_%.2d", k + 1);
        const SScreenRect gap = Around(GapX(k), kGapY, kGapR, kGapR);
        // The gap: the table showing through the torn hole, with a dark torn rim.
        models.AddQuad("Kysok_" + n, gap, 0,
                       Textured(Picture("mg39_gap_" + n, gapSize, gapSize,
                                        [=](int x, int y)
                                        {
                                            const float u = (float(x) + 0.5f) / kGapR - 1.0f,
                                                        v = (float(y) + 0.5f) / kGapR - 1.0f;
                                            if (!Inside(k, u, v))
                                                return 0x00000000u;
                                            return Inside(k, u * 1.08f, v * 1.08f) ? 0xFF2A1A0Eu
                                                                                   : 0xFFE0D0B0u;
                                        })));
        picks.AddPickRect("Kysok_" + n + "_T", Around(GapX(k), kGapY, kGapR * 0.6f, kGapR * 0.6f));
        models.AddQuad(glue, Around(GapX(k) + 6.0f, kGapY - 4.0f, 18, 12), 0,
                       Textured(Picture(std::string("mg39_") + glue, 36, 24,
                                        [](int x, int y)
                                        {
                                            const float d = std::hypot((float(x) - 17.5f) / 18.0f,
                                                                       (float(y) - 11.5f) / 12.0f);
                                            return d < 1.0f ? (d < 0.4f ? 0xC0FFFFF0u : 0x90E8E0C8u)
                                                            : 0x00000000u;
                                        })));
        models.AddQuad("Kysok_p_" + n, Around(LooseX(k), kLooseY, kGapR / kScale, kGapR / kScale), 0,
                       Textured(Picture("mg39_piece_" + n, looseSize, looseSize,
                                        [=](int x, int y)
                                        {
                                            const float r = kGapR / kScale;
                                            const float u = (float(x) + 0.5f) / r - 1.0f,
                                                        v = (float(y) + 0.5f) / r - 1.0f;
                                            return Inside(k, u, v) ? FacePixel(k, u, v, x, y) : 0x00000000u;
                                        })));
        picks.AddPickRect("Kysok_p_" + n + "_T", Around(LooseX(k), kLooseY, kGapR / kScale, kGapR / kScale));
    }
    WriteModels(models, "MG39_kartonka.DVKM");
    WriteModels(picks, "MG39_kartonka.DVKT");

    // Gap by gap as they come into view: take the fragment at its centre, carry it over the gap for a
    // frame (the drop reads where it was carried last), drop it, and wait out the one-second slide.
    std::vector<SScriptEvent> events;
    int frame = 10;
    for (int slot = 0; slot < 8; ++slot)
    {
        int k = 0;
        while (kSlot[size_t(k)] != slot)
            ++k;
        events.push_back({frame, true, LooseX(k), kLooseY});
        events.push_back({frame + 3, false, 512.0f, kGapY});
        events.push_back({frame + 5, true, 512.0f, kGapY});
        frame += 5 + 26;
    }
    WriteEvents("MiniGame39", events, "the drags that glue MiniGame39's fragments gap by gap.");
}

} // namespace minigen
