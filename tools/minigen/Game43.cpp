// Mini-game 43, the torn note (minigame_Zapiska.DVKM/.DVKT): the desk, the finished note and ten scraps
// with their shadows and pick rectangles, and the swaps that solve the fixed start.
//
// Layout: the note is 5 x 2 scraps of 124 x 160 pixels with 12-pixel gaps, from the screen point
// (178, 200); scrap k (named Kusok_<k + 3>) has its home in column k % 5, row k / 5, its model and pick
// centred on that home, so the game can move them by their origin. The homes lie 136 and 172 apart, far
// more than the game's 5-unit home test, and the rectangles never overlap, so a click on a home's
// centre hits the one scrap lying there.
#include "MiniGen.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace minigen
{
namespace
{

constexpr int kScrapW = 124, kScrapH = 160, kGap = 12, kLeft = 178, kTop = 200;
constexpr int kNoteW = 5 * kScrapW + 4 * kGap, kNoteH = 2 * kScrapH + kGap;
// Scrap k starts at the home of scrap kStart[k]; the game holds the same table.
constexpr std::array<int, 10> kStart{7, 8, 9, 5, 1, 4, 0, 3, 2, 6};

SClick Home43(int k)
{
    return {float(kLeft + (k % 5) * (kScrapW + kGap) + kScrapW / 2),
            float(kTop + (k / 5) * (kScrapH + kGap) + kScrapH / 2)};
}

uint32_t Hash(uint32_t a, uint32_t b)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0xC2B2AE3Du;
    return h ^ (h >> 13);
}

// The note at a pixel of the whole sheet: yellowed paper, lines of pen strokes running across the
// scraps, a sketched map with a cross in the lower right and a stamp in the lower left, so that every
// scrap shows something to place it by.
uint32_t NotePixel(int x, int y)
{
    const uint32_t paper = 0xFFE8DCB8u - 0x00030303u * ((Hash(uint32_t(x / 3), uint32_t(y / 3)) >> 30));
    const uint32_t ink = 0xFF283050u;
    const int line = (y - 24) / 26, inLine = (y - 24) % 26;
    // A round stamp in the lower left, away from the writing.
    const float sx = float(x - 80), sy = float(y - (kNoteH - 62));
    const float ring = std::sqrt(sx * sx + sy * sy);
    if ((ring > 36.0f && ring < 41.0f) || (ring < 26.0f && int(sx + sy + 100.0f) % 9 < 3))
        return 0xFF8A2030u;
    const bool mapArea = x > kNoteW - 350 && y > kNoteH - 150;
    const bool stampArea = x < 140 && y > kNoteH - 120;
    if (y >= 24 && line < 11 && inLine >= 9 && inLine < 13 && x > 26 && x < kNoteW - 26 && !mapArea &&
        !stampArea)
    {
        // Words: strokes of varying length with gaps between them.
        const int word = (x + int(Hash(uint32_t(line), 7) % 40)) / 38;
        const int inWord = (x + int(Hash(uint32_t(line), 7) % 40)) % 38;
        const int length = 14 + int(Hash(uint32_t(line), uint32_t(word)) % 20);
        const int wave = int(2.0 * std::sin(double(x) * 0.6));
        if (inWord < length && inLine + wave >= 9 && inLine + wave < 12)
            return ink;
    }
    // The map: a winding path to a red cross.
    const float mx = float(x - (kNoteW - 200)), my = float(y - (kNoteH - 90));
    if (mx > -150 && mx < 150 && my > -60 && my < 60)
    {
        const float path = 30.0f * std::sin(mx * 0.035f);
        if (std::fabs(my - path) < 2.5f && int(mx + 200) % 14 < 8)
            return 0xFF704020u;
        if (std::fabs(std::fabs(mx - 130.0f) - std::fabs(my - 30.0f * std::sin(130.0f * 0.035f))) < 2.5f &&
            std::fabs(mx - 130.0f) < 12.0f)
            return 0xFFC02020u;
    }
    return paper;
}

// True where the scrap's torn edge leaves no paper (a ragged band up to 5 pixels deep).
bool Torn(int k, int x, int y)
{
    const int edge[4] = {x, kScrapW - 1 - x, y, kScrapH - 1 - y};
    for (int side = 0; side < 4; ++side)
    {
        const int along = side < 2 ? y : x;
        const int depth = int(Hash(uint32_t(k * 4 + side), uint32_t(along / 3)) % 6);
        if (edge[side] < depth)
            return true;
    }
    return false;
}

} // namespace

void WriteGame43()
{
    CModelFileBuilder models;
    CModelFileBuilder picks;
    const std::string desk =
        Picture("mg43_fon", 512, 384,
                [](int x, int y)
                {
                    const uint32_t grain = Hash(uint32_t(y / 2), uint32_t(x / 40)) % 24;
                    const int plank = (y / 48) % 2;
                    return 0xFF5A3A22u + 0x00010101u * grain + 0x00080604u * uint32_t(plank);
                });
    models.AddQuad("Fon", {0, 0, 1024, 768}, 0, Textured(desk));
    const std::string note = Picture("mg43_zapiska", kNoteW, kNoteH, NotePixel);
    models.AddQuad("Zapiska_End", {float(kLeft), float(kTop), float(kLeft + kNoteW), float(kTop + kNoteH)}, 0,
                   Textured(note));
    for (int k = 0; k < 10; ++k)
    {
        const int ox = (k % 5) * (kScrapW + kGap), oy = (k / 5) * (kScrapH + kGap);
        char name[16];
        std::snprintf(name, sizeof name, "Kusok_%.2d", k + 3);
        const std::string scrap =
            Picture(std::string("mg43_") + name, kScrapW, kScrapH,
                    [=](int x, int y) { return Torn(k, x, y) ? 0x00000000u : NotePixel(ox + x, oy + y); });
        const std::string shadow =
            Picture(std::string("mg43_") + name + "_shadow", kScrapW, kScrapH,
                    [=](int x, int y) { return Torn(k, x, y) ? 0x00000000u : 0x70000000u; });
        const SClick home = Home43(k);
        const SScreenRect rect = Around(home.x, home.y, kScrapW / 2.0f, kScrapH / 2.0f);
        models.AddQuad(name, rect, 0, Textured(scrap));
        models.AddQuad(std::string(name) + "_shadow", rect, 0, Textured(shadow));
        picks.AddPickRect(std::string(name) + "_T", rect);
    }
    WriteModels(models, "minigame_Zapiska.DVKM");
    WriteModels(picks, "minigame_Zapiska.DVKT");

    // Home by home, the scrap lying there is swapped with the one that belongs there. A swap glides
    // for half a second, so the clicks come 12 frames apart.
    std::array<int, 10> at{}; // at[h]: the scrap lying at home h
    for (int k = 0; k < 10; ++k)
        at[size_t(kStart[size_t(k)])] = k;
    std::vector<SClick> clicks;
    for (int h = 0; h < 10; ++h)
    {
        if (at[size_t(h)] == h)
            continue;
        int q = 0;
        while (at[size_t(q)] != h)
            ++q;
        clicks.push_back(Home43(h));
        clicks.push_back(Home43(q));
        std::swap(at[size_t(h)], at[size_t(q)]);
    }
    WriteScript("MiniGame43", clicks, 10, 12);
}

} // namespace minigen
