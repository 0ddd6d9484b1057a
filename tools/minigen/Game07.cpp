// Mini-game 07, the bridge (minigame_most.DVKM/.DVKT): three stages side by side, each a brook between
// its banks with the strip to build over it, the bridge's beam, the bank posts, the eighteen comb pieces
// with their planks and picks, and the clicks that tile each strip.
//
// Layout: the strip's building area `sobr_T` over the brook; each piece's comb body, plank and pick with
// its origin at its left end; each stage's tray one screen further right.
#include "Boards.h"
#include "MiniGen.h"

#include <dvkfixture/Materials.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

using namespace boards;

const std::vector<int> kMasks07[18] = {{0, 1, 3}, {0, 2, 4}, {0, 3},    {0, 2},    {0, 2},    {0, 2, 3},
                                       {0, 3, 5}, {0, 1},    {0, 1, 3}, {0, 3},    {0, 2, 4}, {0, 2},
                                       {0, 2},    {0, 2, 3}, {0, 3},    {0, 1, 3}, {0, 4},    {0, 4, 5}};
const float kOriginX07[3] = {-440.0f, -457.0f, -476.0f};
constexpr float kCell07 = 63.0f, kScale07 = 1.515f;

// Columns that lay the six pieces of a stage over all 15 cells (a depth-first search).
bool Tile07(int stage, int piece, std::vector<int>& strip, std::vector<int>& columns)
{
    if (piece == 6)
        return true;
    const std::vector<int>& mask = kMasks07[stage * 6 + piece];
    for (int column = 0; column < 15; ++column)
    {
        bool fits = true;
        for (int j : mask)
            fits = fits && column + j < 15 && !strip[size_t(column + j)];
        if (!fits)
            continue;
        for (int j : mask)
            strip[size_t(column + j)] = 1;
        columns[size_t(piece)] = column;
        if (Tile07(stage, piece + 1, strip, columns))
            return true;
        for (int j : mask)
            strip[size_t(column + j)] = 0;
    }
    return false;
}

// Tray place of piece i (0..17): each stage's tray is one screen further right (it slides in with its
// stage); in a stage, two columns of three rows below the strip. The place is the left end's cell.
SClick TrayPlace07(int i)
{
    const int stage = i / 6, k = i % 6;
    return {90.0f + 470.0f * float(k % 2) + 1024.0f * float(stage), 470.0f + 90.0f * float(k / 2)};
}

// The banks of a stage: the meadow above, the brook's stony bed, the trodden bank below.
std::string PaintBank(int stage)
{
    CCanvas canvas(1024, 768);
    const uint32_t seed = uint32_t(90 + stage * 5);
    canvas.FillAll(
        [=](float x, float y)
        {
            const float patch = dvkfixture::Fbm(x, y, 80, 4, seed);
            if (y < 250)
                return dvkfixture::Shaded(dvkfixture::FromArgb(0xFF5A8A3A), 0.75f + 0.4f * patch);
            if (y < 370)
            {
                const float pebble = dvkfixture::SmoothStep(
                    0.6f, 0.68f, dvkfixture::ValueNoise(x * 0.08f, y * 0.1f, seed + 1));
                const SColour bed = dvkfixture::Shaded(dvkfixture::FromArgb(0xFF3A5A70), 0.8f + 0.3f * patch);
                return dvkfixture::Mix(bed, dvkfixture::FromArgb(0xFF8A8A84), pebble * 0.6f);
            }
            const float grass = dvkfixture::SmoothStep(0.58f, 0.7f, dvkfixture::Fbm(x, y, 50, 3, seed + 2));
            const SColour earth = dvkfixture::Shaded(dvkfixture::FromArgb(0xFF6A5034), 0.75f + 0.4f * patch);
            return dvkfixture::Mix(earth, dvkfixture::FromArgb(0xFF4A7A30), grass * 0.75f);
        });
    // The banks' edges: dark soil falling to the water.
    canvas.Fill(CShape::RoundedRect(0, 244, 1024, 256, 0), SColour{0.2f, 0.14f, 0.08f, 0.7f});
    canvas.Fill(CShape::RoundedRect(0, 366, 1024, 378, 0), SColour{0.2f, 0.14f, 0.08f, 0.7f});
    Noise(canvas, 0.02f, seed + 3);
    return Save("mg07_back_" + std::to_string(stage + 1), canvas);
}

} // namespace

void WriteGame07()
{
    CModelFileBuilder models, picks;
    for (int stage = 0; stage < 3; ++stage)
        models.AddQuad("S_back_0" + std::to_string(stage + 1),
                       {1024.0f * float(stage), 0, 1024.0f * float(stage + 1), 768}, 0,
                       Textured(PaintBank(stage)));
    CCanvas water(128, 64);
    water.FillAll(
        [](float x, float y)
        {
            const float ripple = 0.5f + 0.5f * std::sin(x * 0.2f + 2.0f * std::sin(y * 0.3f));
            const float glint =
                dvkfixture::SmoothStep(0.85f, 0.97f, ripple) * (0.5f + 0.5f * std::sin(y * 0.7f));
            return dvkfixture::Mix(SColour{0.2f, 0.4f, 0.6f, 0.35f}, SColour{0.9f, 0.95f, 1.0f, 0.6f}, glint);
        });
    const std::string waterTexture = Save("mg07_water", water);
    for (int i = 0; i < 8; ++i)
    {
        const float left = 384.0f * float(i);
        models.AddQuad("voda_0" + std::to_string(i + 1), {left, 260, left + 384, 360}, 0,
                       Textured(waterTexture));
    }
    // The bridge's beam under the three strips, and the posts at each strip's ends.
    CCanvas beam(1024, 16);
    beam.FillAll(WoodOf(0xFF5A3E22, false, 81));
    beam.Bevel(CShape::RoundedRect(0, 0, 1024, 16, 2), 3.0f, 0.5f);
    models.AddQuad("most", {20, 330, 3052, 346}, 0, Textured(Save("mg07_most", beam)));
    CCanvas post(52, 80);
    Raised(post, CShape::RoundedRect(3, 2, 49, 78, 4), WoodOf(0xFF806040, true, 82), 5.0f, 0.0f);
    for (float y : {16.0f, 64.0f})
        Screw(post, 26, y, 4.0f, 0xFF606468);
    const std::string postTexture = Save("mg07_doska", post);
    const char* posts[4] = {"doska_1", "doska_2", "doska_03", "doska_04"};
    for (int i = 0; i < 4; ++i)
    {
        const float x = i % 2 == 0 ? 30.0f + 1024.0f * float(i / 2) : 990.0f + 1024.0f * float(i / 2);
        models.AddQuad(posts[i], Around(x, 307, 26, 40), 0, Textured(postTexture));
    }
    CCanvas rail(256, 12);
    rail.FillAll(WoodOf(0xFFC89858, false, 83));
    rail.Bevel(CShape::RoundedRect(0, 0, 256, 12, 2), 3.0f, 0.5f);
    const std::string railTexture = Save("mg07_planka", rail);
    picks.AddPickRect("sobr_T", {20, 240, 1004, 380}); // the building area over the strip
    for (int i = 0; i < 18; ++i)
    {
        const std::vector<int>& mask = kMasks07[i];
        const int length = mask.back() + 1;
        const float cell = kCell07 / kScale07; // tray size; the strip shows it 1.515 times larger
        const std::string number = std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
        const SClick place = TrayPlace07(i);
        const float left = place.x - cell * 0.5f, right = left + cell * float(length);
        std::vector<bool> covered(size_t(length), false);
        for (int j : mask)
            covered[size_t(j)] = true;
        // The comb at four times its size: a plank across each covered cell, the thin rail between.
        CCanvas combCanvas(48 * length, 48);
        for (int j = 0; j < length; ++j)
            if (!covered[size_t(j)])
                combCanvas.Fill(
                    CShape::RoundedRect(48.0f * float(j) - 2, 20, 48.0f * float(j + 1) + 2, 28, 1),
                    WoodOf(0xFF705030, false, 84));
        for (int j : mask)
            Raised(combCanvas, CShape::RoundedRect(48.0f * float(j) + 3, 2, 48.0f * float(j + 1) - 3, 46, 3),
                   WoodOf(0xFFA07040, true, uint32_t(85 + j + i)), 5.0f, 3.0f, 0.45f);
        const std::string comb = Save("mg07_piece_" + number, combCanvas);
        const float wx = place.x - 512.0f, wz = 384.0f - place.y;
        models.AddQuad("kysok_" + number, {left, place.y - 15, right, place.y + 15}, 0, Textured(comb))
            .Rebase(wx, 0, wz);
        models.AddQuad("planka_" + number, {left, place.y - 3, right, place.y + 3}, 0, Textured(railTexture))
            .Rebase(wx, 0, wz);
        std::vector<SScreenRect> teeth;
        for (int j : mask)
            teeth.push_back({left + cell * float(j), place.y - 15, left + cell * float(j + 1), place.y + 15});
        picks.AddPickRects("kysok_T_" + number, teeth).Rebase(wx, 0, wz);
    }
    WriteModels(models, "minigame_most.DVKM");
    WriteModels(picks, "minigame_most.DVKT");

    std::string script = "# Written by tools/minigen: clicks that solve MiniGame07 from its start.\n";
    int frame = 10;
    for (int stage = 0; stage < 3; ++stage)
    {
        std::vector<int> strip(15, 0), columns(6, 0);
        if (!Tile07(stage, 0, strip, columns))
        {
            std::fprintf(stderr, "minigen: stage %d of MiniGame07 has no tiling\n", stage);
            gOk = false;
        }
        for (int k = 0; k < 6; ++k)
        {
            // Taken at its left end (on screen, wherever its stage's tray now lies), dropped on its column.
            const SClick place = TrayPlace07(stage * 6 + k);
            char line[128];
            std::snprintf(line, sizeof line, "%d click left %g %g\n%d click left %g 307\n", frame,
                          double(place.x - 1024.0f * float(stage)), double(place.y), frame + 4,
                          double(kOriginX07[stage] + kCell07 * float(columns[size_t(k)]) + 512.0f));
            script += line;
            frame += 8;
        }
        frame += 30; // the slide to the next stage
    }
    WriteSolveScript("MiniGame07", script);
}

} // namespace minigen
