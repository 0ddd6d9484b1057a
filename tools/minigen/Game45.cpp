// Mini-game 45, the leaking wall (minigame_stop_vody.DVKM/.DVKT): a stone wall with the 29 leaks and
// the 35 bolt holes of the game's cells, the tray below it and eight glass plates with their bolts.
//
// Layout: cell column x 8 + row lies at the play-plane point (-355 + 64 column, -140 + 64 row), screen
// (157 + 64 column, 524 - 64 row). Plate k's glass and pick are centred on its origin (the bolt, its
// shadow and head lie there too); at the size 2 of a held plate a pick of 160 x 96 covers the cells
// within two columns and one row of its bolt place, one of 96 x 160 the cells within one column and
// two rows. Plates 7 down to 1 are bolted in that order on the places below, each place still free of
// the plates bolted before it, and together they cover every leak (the generator checks both); plate 0
// is spare. The plates lie overlapping in the tray with plate 7 on top, so the script takes the top one
// each time.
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

constexpr std::array<int, 29> kLeaks{4,  10, 13, 14, 18, 20, 26, 28, 30, 32, 34, 37, 41, 43, 44,
                                     52, 53, 54, 55, 58, 59, 66, 68, 73, 74, 76, 78, 83, 94};
constexpr std::array<int, 35> kBolts{9,  11, 12, 17, 19, 21, 22, 25, 27, 29, 33, 35, 36, 38, 42, 45, 46, 49,
                                     50, 51, 57, 60, 61, 62, 65, 67, 69, 70, 75, 77, 81, 82, 84, 85, 86};

struct SPlate45
{
    float halfW, halfH; // at size 1, in pixels
    int boltPlace;      // -1: spare
};
// Plate k; bolted from plate 7 down to plate 1.
constexpr std::array<SPlate45, 8> kPlates{{{48, 48, -1},
                                           {48, 80, 25},
                                           {80, 48, 57},
                                           {48, 80, 85},
                                           {80, 48, 21},
                                           {80, 48, 46},
                                           {80, 48, 67},
                                           {80, 48, 27}}};
constexpr float kTrayY = 636.0f; // the plates' row in the tray on screen

SClick CellPoint45(int cell)
{
    return ScreenOf(-355.0f + 64.0f * float(cell / 8), -140.0f + 64.0f * float(cell % 8));
}

bool IsIn(const auto& list, int cell)
{
    for (int c : list)
        if (c == cell)
            return true;
    return false;
}

// Whether plate k, bolted at its place, covers the cell (at size 2).
bool Covers45(int k, int cell)
{
    const SClick a = CellPoint45(kPlates[size_t(k)].boltPlace), b = CellPoint45(cell);
    return std::fabs(a.x - b.x) < 2.0f * kPlates[size_t(k)].halfW &&
           std::fabs(a.y - b.y) < 2.0f * kPlates[size_t(k)].halfH;
}

// Checks the bolting order: every place free when used, every leak covered at the end.
bool Check45()
{
    for (int k = 7; k >= 1; --k)
        for (int earlier = 7; earlier > k; --earlier)
            if (Covers45(earlier, kPlates[size_t(k)].boltPlace))
                return false;
    for (int leak : kLeaks)
    {
        bool covered = false;
        for (int k = 1; k < 8; ++k)
            covered = covered || Covers45(k, leak);
        if (!covered)
            return false;
    }
    return true;
}

SClick TrayPlace(int k)
{
    return {130.0f + 109.0f * float(k), kTrayY};
}

// The wall: rough stone blocks, wet streaks under every leak, the bolt holes as dark iron rings.
uint32_t Wall(int px, int py)
{
    const float x = float(px) * 2.0f + 1.0f, y = float(py) * 2.0f + 1.0f;
    const int course = int(y / 48.0f);
    const float bx = std::fmod(x + (course % 2) * 40.0f, 80.0f), by = std::fmod(y, 48.0f);
    uint32_t c =
        Mix(0xFF7A7468u, 0xFF5A544Au, 0.5f + 0.5f * Grain(int(x + (course % 2) * 40.0f) / 80, course, 3));
    c = Shade(c, 1.0f + 0.06f * Grain(px, py, 8));
    if (bx < 3.0f || by < 3.0f)
        c = 0xFF3A342Cu;
    // The tray's box at the bottom.
    if (y > 556.0f)
    {
        c = Mix(0xFF7A5232u, 0xFF4A3018u, (y - 556.0f) / 212.0f);
        if (y < 566.0f || x < 110.0f || x > 912.0f)
            c = 0xFF3A2412u;
        return c;
    }
    for (int cell = 0; cell < 96; ++cell)
    {
        const SClick p = CellPoint45(cell);
        const float dx = x - p.x, dy = y - p.y;
        if (IsIn(kLeaks, cell))
        {
            // A dark wet stain, a crack and water running down from it.
            const float r = std::hypot(dx, dy * 1.3f);
            if (r < 16.0f)
                c = Mix(c, 0xFF2A3440u, 0.7f * (1.0f - r / 16.0f) + 0.2f);
            if (std::fabs(dx + 3.0f * std::sin(dy * 0.2f)) < 2.0f && dy > -4.0f && dy < 40.0f)
                c = Mix(c, 0xFF8AB0D0u, 0.7f * (1.0f - dy / 40.0f));
        }
        if (IsIn(kBolts, cell))
        {
            const float r = std::hypot(dx, dy);
            if (r < 7.0f)
                c = r < 4.0f ? 0xFF101010u : Mix(0xFF8A8A90u, 0xFF404048u, (r - 4.0f) / 3.0f);
        }
    }
    return c;
}

uint32_t Glass(float halfW, float halfH, int px, int py)
{
    const float x = float(px) + 0.5f - halfW, y = float(py) + 0.5f - halfH;
    const float edge = std::min(halfW - std::fabs(x), halfH - std::fabs(y));
    if (edge < 0.0f)
        return 0u;
    if (edge < 2.5f)
        return 0xE0D8F0FFu;
    uint32_t c = Mix(0x9078C0F0u, 0x8050A0E0u, (y + halfH) / (2.0f * halfH));
    if (std::fabs(x + y * 0.8f + halfW * 0.3f) < 5.0f)
        c = Mix(c, 0xB0FFFFFFu, 0.6f); // a glint across the pane
    return c;
}

} // namespace

void WriteGame45()
{
    if (!Check45())
    {
        std::fprintf(stderr, "minigen: game 45's plates do not solve the wall\n");
        gOk = false;
    }
    CModelFileBuilder models;
    CModelFileBuilder picks;
    models.AddQuad("Back", {0, 0, 1024, 768}, 0, Textured(Picture("mg45_back", 512, 384, Wall)));
    const std::string bolt =
        Picture("mg45_bolt", 20, 20,
                [](int x, int y)
                {
                    const float dx = float(x) - 9.5f, dy = float(y) - 9.5f;
                    const float r = std::hypot(dx, dy);
                    if (r > 9.5f)
                        return 0u;
                    return std::fabs(dx) < 1.5f ? 0xFF303034u : Mix(0xFFD0D0D8u, 0xFF707078u, r / 9.5f);
                });
    const std::string head = Picture("mg45_bolt_verh", 20, 20,
                                     [](int x, int y)
                                     {
                                         const float r = std::hypot(float(x) - 7.0f, float(y) - 7.0f);
                                         return r < 3.0f ? 0x90FFFFFFu : 0u;
                                     });
    const std::string shadow = Picture("mg45_bolt_ten", 24, 24,
                                       [](int x, int y)
                                       {
                                           const float r = std::hypot(float(x) - 13.0f, float(y) - 13.0f);
                                           return Fade(0xFF000000u, 0.5f * Clamp01(11.0f - r));
                                       });
    for (int k = 0; k < 8; ++k)
    {
        const SPlate45& p = kPlates[size_t(k)];
        const SClick at = TrayPlace(k);
        char name[32];
        std::snprintf(name, sizeof name, "%.2d", k + 1);
        const std::string glass = Picture(std::string("mg45_plinka_") + (p.halfW > p.halfH   ? "wide"
                                                                         : p.halfW < p.halfH ? "tall"
                                                                                             : "square"),
                                          int(2 * p.halfW), int(2 * p.halfH),
                                          [=](int x, int y) { return Glass(p.halfW, p.halfH, x, y); });
        models.AddQuad(std::string("plinka_") + name, Around(at.x, at.y, p.halfW, p.halfH), 0,
                       Textured(glass));
        picks.AddPickRect(std::string("plinka_") + name + "_T", Around(at.x, at.y, p.halfW, p.halfH));
        models.AddQuad(std::string("bolt_ten_") + name, Around(at.x + 2, at.y + 2, 12, 12), 0,
                       Textured(shadow));
        models.Rebase(at.x - 512.0f, 0.0f, 384.0f - at.y);
        models.AddQuad(std::string("bolt_") + name, Around(at.x, at.y, 10, 10), 0, Textured(bolt));
        models.AddQuad(std::string("bolt_verh_") + name, Around(at.x, at.y, 10, 10), 0, Textured(head));
    }
    WriteModels(models, "minigame_stop_vody.DVKM");
    WriteModels(picks, "minigame_stop_vody.DVKT");

    // Each plate taken from the top of the tray, carried to its place (it grows to size 2 on the way;
    // the drop tests where it was carried in the previous frame) and bolted there.
    std::vector<SScriptStep> steps;
    int frame = 10;
    for (int k = 7; k >= 1; --k)
    {
        const SClick from = TrayPlace(k), to = CellPoint45(kPlates[size_t(k)].boltPlace);
        steps.push_back({frame, "click", from.x, from.y});
        for (int i = 1; i <= 5; ++i)
            steps.push_back({frame + i, "move", from.x + (to.x - from.x) * float(i) / 5.0f,
                             from.y + (to.y - from.y) * float(i) / 5.0f});
        steps.push_back({frame + 7, "click", to.x, to.y});
        frame += 12;
    }
    WriteSteps("MiniGame45", steps, "the plates bolted over the leaks, each place free when it is used.");
}

} // namespace minigen
