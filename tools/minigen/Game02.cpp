// Mini-game 02, the torn newspaper (minigame_gazeta.DVKM/.DVKT): the desk with the page's outline in
// pencil, the 22 scraps of the page, the two last cells already lying on the desk, and the clicks that lay
// each scrap on its cell.
//
// Layout: the page is 4 x 6 cells of 75 from (80, 160); scrap k (0..21) is cell k, the last two cells are
// printed on the desk. Every scrap's origin is the world origin, so drawn at (0, y, 0) each shows at its
// cell; its pick `T_<k + 1>` has the same shape about its origin, which lies at the scattered start (a
// 5 x 5 grid from (540, 150)); `T_back` covers the board.
#include "Boards.h"
#include "MiniGen.h"
#include "Paint.h"

#include <cmath>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

using namespace boards;

SScreenRect PageCell02(int k)
{
    const float x = 80.0f + 75.0f * float(k % 4), y = 160.0f + 75.0f * float(k / 4);
    return {x, y, x + 75.0f, y + 75.0f};
}
SClick Scatter02(int k)
{
    return {540.0f + 90.0f * float(k % 5), 150.0f + 100.0f * float(k / 5)};
}

// The newspaper at a page pixel (300 x 450): yellowed paper, the masthead, a halftone photograph,
// columns of words.
SColour Newsprint(float x, float y)
{
    const SColour paper = Paper(x, y, 0xFFE4DAC0, 21);
    const SColour ink{0.16f, 0.13f, 0.11f, 1.0f};
    if (x < 6 || x >= 294 || y < 6 || y >= 444)
        return paper;
    if (y < 46)
    {
        // The masthead: heavy letter blocks with counters, a rule under it.
        if (y >= 40 && y < 43)
            return ink;
        const int letter = int(x - 10) / 24, in = int(x - 10) % 24;
        const bool block = x > 10 && x < 286 && y > 12 && y < 36 && in < 18;
        const bool counter = in > 6 && in < 12 && y > 20 && y < 28 && letter % 3 != 1;
        return block && !counter ? ink : paper;
    }
    if (x >= 160 && y >= 60 && y < 200)
    {
        // A halftone photograph: a hill and a house under a pale sky, in dots.
        const float u = (x - 160) / 134.0f, v = (y - 60) / 140.0f;
        float tone = 0.25f + 0.4f * v;
        if (v > 0.55f - 0.15f * std::sin(u * 3.0f))
            tone = 0.7f;
        if (u > 0.35f && u < 0.6f && v > 0.4f && v < 0.7f)
            tone = 0.9f;
        if (u > 0.33f && u < 0.62f && v > 0.28f && v < 0.4f && std::fabs(u - 0.475f) < (v - 0.28f) * 1.3f)
            tone = 0.85f;
        const float cx = std::fmod(x - 160, 4.0f) - 2.0f, cy = std::fmod(y - 60, 4.0f) - 2.0f;
        const bool dot = cx * cx + cy * cy < tone * 4.2f;
        return dot ? dvkfixture::Mix(paper, ink, 0.85f) : paper;
    }
    const bool gutter = (x >= 146 && x < 154) || (x >= 154 && y < 210 && x < 160);
    if (gutter || y < 60)
        return paper;
    const int line = int(y - 60) / 8, inLine = int(y - 60) % 8;
    if (inLine >= 3)
        return paper;
    const int column = x < 150 ? 0 : 1;
    const float along = x + float(paint::Hash(uint32_t(line), uint32_t(column)) % 30u);
    const int word = int(along) / 22;
    const int length = 10 + int(paint::Hash(uint32_t(line * 7 + word), 3) % 10u);
    return int(along) % 22 < length ? dvkfixture::Mix(paper, ink, 0.7f) : paper;
}

std::string PaintDesk()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(PlanksOf(0xFF5A3E2A, 110.0f, false, 22));
    Vignette(canvas, 0.5f);
    // The page's place, outlined in pencil.
    canvas.Outline(CShape::RoundedRect(79, 159, 381, 611, 1), 2.0f, SColour{0.85f, 0.8f, 0.7f, 0.55f});
    // The last two cells of the page already lie on the desk.
    const CShape rest = CShape::RoundedRect(230, 535, 380, 610, 0);
    canvas.Shadow(rest, 2, 3, 3, 0.5f);
    canvas.Fill(rest, [](float x, float y) { return Newsprint(x - 80, y - 160); });
    Noise(canvas, 0.02f, 23);
    return Save("mg02_back", canvas);
}

} // namespace

void WriteGame02()
{
    CModelFileBuilder models, picks;
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(PaintDesk()));
    picks.AddPickRect("T_back", {40, 60, 1000, 700});
    for (int k = 0; k < 22; ++k)
    {
        const SScreenRect cell = PageCell02(k);
        // Each scrap at twice its size: its print, the torn fibres along its edges.
        CCanvas scrap(150, 150);
        scrap.FillAll(
            [&](float x, float y)
            {
                SColour c = Newsprint(cell.left - 80 + x / 2, cell.top - 160 + y / 2);
                const float edge = std::min({x, y, 150 - x, 150 - y});
                if (edge < 3.0f)
                    c = dvkfixture::Shaded(c, 0.85f + 0.05f * paint::Grain(int(x), int(y), uint32_t(k)));
                return c;
            });
        const std::string picture = Save("mg02_scrap_" + std::to_string(k + 1), scrap);
        // Drawn at (0, y, 0) the scrap shows at its page place; its pick mesh has the same shape about
        // its origin, which lies at the scattered start.
        models.AddQuad("G_" + std::to_string(k + 1), cell, 0, Textured(picture)).Rebase(0, 0, 0);
        const SClick start = Scatter02(k);
        const float startX = start.x - (cell.left + cell.right) * 0.5f,
                    startZ = (cell.top + cell.bottom) * 0.5f - start.y;
        picks.AddPickRect("T_" + std::to_string(k + 1), cell).Rebase(0, 0, 0).Translate(startX, 0, startZ);
    }
    WriteModels(models, "minigame_gazeta.DVKM");
    WriteModels(picks, "minigame_gazeta.DVKT");

    std::vector<SClick> clicks;
    for (int k = 0; k < 22; ++k)
    {
        const SScreenRect cell = PageCell02(k);
        clicks.push_back(Scatter02(k));
        clicks.push_back({(cell.left + cell.right) * 0.5f, (cell.top + cell.bottom) * 0.5f});
    }
    WriteScript("MiniGame02", clicks);
}

} // namespace minigen
