// Mini-game 22, the pipes and the heated tiles (minigame_plitki.DVKM/.DVKT, the water texture
// Data/Textures/minigame_plitki_004_Oblaka.png, named .tga by the game), and the carrying of every loose pipe
// to its solution cell, then the tap.
//
// Layout: the game's 10 x 10 cells (x from -375, z from -270, 60 apart) are the screen squares from
// (107, 84) to (707, 684); cell 10 r + c is centred at (137 + 60 r, 654 - 60 c). Each pipe's model and
// pick have their origin at the pipe's first cell (a three-cell pipe: its middle one), the second cell
// of a two-cell pipe 60 to the right, so the game can move them by that origin; in the file they lie at
// their tray places (right of the board). The tiles stand on their blocked cells, the fixed pipes (never
// drawn) are painted on the board, the tap sits above the board's right end next to the entry cell 98.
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

enum
{
    px,
    mx,
    pz,
    mz
};
struct SPipe22
{
    int span;
    int out0, spout0, out1, spout1;
    float trayX, trayZ;
    int cell;
};
// The game's table: pipes 0 to 24 loose, 25 to 29 fixed (29 upright).
const std::array<SPipe22, 30> kPipes{{
    {0, px, 0, mx, 0, 476, -36, 71},  {2, mx, 1, px, 0, 407, 290, 78},  {0, px, 1, mz, 0, 366, 27, 48},
    {0, pz, 0, px, 0, 387, -267, 47}, {0, px, 0, mx, 0, 334, -270, 57}, {0, mx, 0, mz, 1, 422, -81, 87},
    {0, mx, 0, pz, 1, 479, 82, 85},   {0, mx, 1, px, 0, 335, 55, 31},   {0, mz, 0, px, 1, 463, 169, 17},
    {0, mx, 1, pz, 0, 350, 209, 53},  {0, pz, 0, px, 1, 454, 233, 33},  {0, mx, 1, mz, 0, 487, -163, 82},
    {0, mz, 0, px, 1, 326, -197, 55}, {0, pz, 0, mz, 0, 478, -91, 54},  {0, pz, 0, mz, 1, 409, -168, 15},
    {0, pz, 1, mz, 0, 464, -256, 13}, {0, pz, 0, px, 0, 345, -97, 12},  {1, mx, 0, px, 0, 336, -41, 42},
    {0, mx, 0, px, 1, 462, 26, 62},   {0, mx, 1, mz, 0, 434, 344, 37},  {0, pz, 0, mx, 0, 411, 155, 81},
    {0, mx, 0, px, 0, 339, 157, 98},  {0, mx, 1, px, 0, 342, -138, 75}, {1, mx, 0, px, 1, 342, 110, 1},
    {0, pz, 0, mz, 0, 395, 237, 16},  {0, pz, 0, mz, 0, 0, 0, 34},      {2, mx, 0, px, 0, 0, 0, 51},
    {1, mx, 0, px, 0, 0, 0, 22},      {1, mx, 0, px, 0, 0, 0, 67},      {1, pz, 0, mz, 0, 0, 0, 36},
}};
constexpr std::array<int, 8> kTileCells{14, 21, 27, 43, 58, 65, 72, 86};

SClick Cell22(int i)
{
    return {137.0f + 60.0f * float(i / 10), 654.0f - 60.0f * float(i % 10)};
}

// A pipe's picture, 60 pixels a cell: a one-cell pipe has an arm from the centre out of each end; a
// longer pipe is a straight tube along its cells. A spout end carries a blue nozzle ring.
uint32_t Tube(float across)
{
    return std::fabs(across) > 7.0f ? 0xFF505860u : 0xFF9AA4AEu;
}

uint32_t PipePixel(const SPipe22& p, int width, int x, int y)
{
    const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
    const int outs[2][2] = {{p.out0, p.spout0}, {p.out1, p.spout1}};
    if (p.span > 0)
    {
        if (std::fabs(fy - 30.0f) > 10.0f)
            return 0u;
        for (const auto& end : outs)
            if (end[1] && ((end[0] == mx && fx < 8.0f) || (end[0] == px && fx > float(width) - 8.0f)))
                return 0xFF4080C0u;
        return Tube(fy - 30.0f);
    }
    for (const auto& end : outs)
    {
        const float dx = end[0] == px ? 1.0f : (end[0] == mx ? -1.0f : 0.0f);
        const float dy = end[0] == pz ? -1.0f : (end[0] == mz ? 1.0f : 0.0f); // z runs up the screen
        const float along = (fx - 30.0f) * dx + (fy - 30.0f) * dy;
        const float across = (fx - 30.0f) * dy - (fy - 30.0f) * dx;
        if (along >= -10.0f && along <= 30.0f && std::fabs(across) <= 10.0f)
            return end[1] && along > 22.0f ? 0xFF4080C0u : Tube(across);
    }
    return 0u;
}

} // namespace

void WriteGame22()
{
    CModelFileBuilder models, picks;
    const std::string back =
        Picture("mg22_back", 1024, 768,
                [](int x, int y)
                {
                    // The board's cells, the tile cells darker, the fixed pipes on it.
                    if (x >= 107 && x < 707 && y >= 84 && y < 684)
                    {
                        for (int k = 25; k < 30; ++k)
                        {
                            const SPipe22& p = kPipes[size_t(k)];
                            const SClick o = Cell22(p.cell);
                            const int width = 60 * (p.span + 1);
                            int lx = x - int(o.x) + (p.span == 2 ? 90 : 30);
                            int ly = y - int(o.y) + 30;
                            if (k == 29) // upright: along the screen's y, the second cell below
                            {
                                lx = y - int(o.y) + 30;
                                ly = x - int(o.x) + 30;
                            }
                            if (lx >= 0 && lx < width && ly >= 0 && ly < 60)
                                if (const uint32_t pc = PipePixel(p, width, lx, ly))
                                    return pc;
                        }
                        if ((x - 107) % 60 == 0 || (y - 84) % 60 == 0)
                            return 0xFF3A3430u;
                        return 0xFFB8AC98u - 0x00040404u * uint32_t(((x / 7) * 3 + y / 5) % 4);
                    }
                    if (x >= 820 && x < 1016 && y >= 20 && y < 690)
                        return 0xFF4A3A2Au; // the tray
                    return 0xFF2A2622u;
                });
    models.AddQuad("back", {0, 0, 1024, 768}, 0, Textured(back));
    models.AddQuad("mebel", {180, 692, 420, 706}, 0, Colour(0xFF6A4A2A));
    models.AddQuad("bolt", Around(705, 174, 6, 6), 0, Colour(0xFF404850));
    const std::string tap = Picture("mg22_kran", 48, 48,
                                    [](int x, int y)
                                    {
                                        const float fx = float(x) - 23.5f, fy = float(y) - 23.5f;
                                        const float d = std::hypot(fx, fy);
                                        if (d < 22.0f && (d > 17.0f || std::fabs(fx) < 3.0f || d < 5.0f))
                                            return 0xFFC03020u;
                                        return 0x00000000u;
                                    });
    models.AddQuad("kran", Around(740, 130, 24, 24), 0, Textured(tap));
    picks.AddPickRect("kran_T", Around(740, 130, 24, 24));
    for (int k = 0; k < 30; ++k)
    {
        const SPipe22& p = kPipes[size_t(k)];
        const int cells = p.span + 1;
        const bool fixed = k >= 25;
        const char* fixedNames[] = {"pipe_14", "pipe_02", "pipe_18", "pipe_18", "pipe_18"};
        char name[16];
        std::snprintf(name, sizeof name, "pipe_%.2d", k + 1);
        const std::string model = fixed ? fixedNames[k - 25] : name;
        if (fixed && k > 27)
            continue; // pipe_18 is written once
        // The first cell's centre in world units: the tray place (fixed pipes: their cell).
        const SClick origin = fixed ? Cell22(p.cell) : ScreenOf(p.trayX, p.trayZ);
        const float left = origin.x - (p.span == 2 ? 90.0f : 30.0f);
        const SScreenRect rect{left, origin.y - 30.0f, left + 60.0f * float(cells), origin.y + 30.0f};
        const std::string picture = Picture("mg22_" + model, 60 * cells, 60,
                                            [&](int x, int y) { return PipePixel(p, 60 * cells, x, y); });
        models.AddQuad(model, rect, 0, Textured(picture));
        models.Rebase(origin.x - 512.0f, 0.0f, 384.0f - origin.y);
        picks.AddPickRect(model + "_T", {rect.left + 4, rect.top + 6, rect.right - 4, rect.bottom - 6});
        picks.Rebase(origin.x - 512.0f, 0.0f, 384.0f - origin.y);
    }
    for (int i = 0; i < 8; ++i)
    {
        char name[16];
        std::snprintf(name, sizeof name, "plitka_%.2d", i + 1);
        const SClick at = Cell22(kTileCells[size_t(i)]);
        models.AddQuad(name, Around(at.x, at.y, 29, 29), 0,
                       Textured(Picture(std::string("mg22_") + name, 58, 58,
                                        [](int x, int y)
                                        {
                                            const bool grout = x < 3 || y < 3 || x > 54 || y > 54;
                                            return grout ? 0xFF801008u
                                                         : 0xFFFF5020u - 0x00000800u * uint32_t((x + y) % 8);
                                        })));
    }
    WriteModels(models, "minigame_plitki.DVKM");
    WriteModels(picks, "minigame_plitki.DVKT");
    // Stored as PNG beside the data's name: the texture lookup tries the other picture extensions.
    std::vector<uint8_t> drop(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f);
            uint8_t* px = &drop[size_t(y * 16 + x) * 4];
            px[0] = px[1] = px[2] = 0xFF;
            px[3] = uint8_t(std::max(0.0f, 1.0f - d / 8.0f) * 255.0f);
        }
    const fs::path dropPath = gData / "Textures" / "minigame_plitki_004_Oblaka.png";
    Check(dvkfixture::WritePng(dropPath, 16, 16, drop), dropPath);

    std::vector<SScriptEvent> events;
    int frame = 10;
    for (int k = 0; k < 25; ++k)
    {
        const SClick from = ScreenOf(kPipes[size_t(k)].trayX, kPipes[size_t(k)].trayZ);
        const SClick to = Cell22(kPipes[size_t(k)].cell);
        events.push_back({frame, false, from.x, from.y});
        events.push_back({frame + 2, true, from.x, from.y});
        events.push_back({frame + 5, false, to.x, to.y});
        events.push_back({frame + 8, true, to.x, to.y});
        frame += 12;
    }
    events.push_back({frame, false, 740, 130});
    events.push_back({frame + 2, true, 740, 130});
    WriteEvents("MiniGame22", events, "every loose pipe carried to its cell, then the tap opened.");
}

} // namespace minigen
