// Game 09, the glass panes: the frame's strip "T_pole" over the 20 cells from (-473, 47), the nine panes
// in a tray of three rows below it (each pane's origin is its left end's cell centre, its cells 1.6 times
// smaller than in the frame), and a solving script from a search over the alternating strips.
#include "Boards.h"
#include "MiniGen.h"

#include <dvkfixture/Materials.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace minigen
{
namespace
{

using namespace boards;

constexpr float kCell = 328.0f / 7.0f, kHand = 1.6f;
constexpr SClick kCell0{512.0f - 473.0f, 384.0f - 47.0f}; // the screen point of cell 0's centre
constexpr float kPaneHeight = 96.0f;                      // in the frame

struct SCovered
{
    int offset, kind;
};
const std::vector<SCovered> kMasks[9] = {{{0, 1}, {2, 1}, {4, 1}}, {{0, 2}, {2, 2}}, {{0, 2}, {4, 2}},
                                         {{0, 1}, {1, 2}},         {{0, 1}, {2, 1}}, {{0, 2}, {1, 1}, {3, 1}},
                                         {{0, 2}, {3, 1}},         {{0, 2}, {4, 2}}, {{0, 2}, {1, 1}}};

// The tray place of pane i: its left end's cell centre.
SClick Tray(int i)
{
    return {110.0f + 300.0f * float(i % 3), 480.0f + 90.0f * float(i / 3)};
}

// One quarry of glass, kind 1 amber and kind 2 blue, `w` x `h` pixels: the lead came round it (rounded,
// lit on its upper left), the glass inside it cast with faint waves and seeds, darker at its foot, a
// soft reflection across its upper half. `lifted` glass is more opaque (it is held up to the light).
SColour Quarry(int kind, float x, float y, float w, float h, bool lifted, uint32_t seed)
{
    const float came = 5.0f;
    const float edge = std::min({x, y, w - x, h - y});
    if (edge < came)
    {
        // The came's round profile: bright towards the top left, dark at its foot.
        const float t = edge / came; // 0 at the outer edge, 1 at the glass
        const float facing = (x < came || y < came) ? 0.25f : -0.25f;
        const float round = std::sin(t * 3.14159f);
        return Shaded(dvkfixture::FromArgb(0xFF4A4C50), 0.55f + 0.6f * round + facing * round);
    }
    const SColour base = dvkfixture::FromArgb(kind == 1 ? 0xFFD89A30 : 0xFF2E62B8);
    const float wave = dvkfixture::Fbm(x * 0.7f, y, 26.0f, 3, seed) - 0.5f;
    const float seedBubble =
        dvkfixture::SmoothStep(0.88f, 0.94f, dvkfixture::ValueNoise(x * 0.3f, y * 0.3f, seed + 3));
    const float foot = (y - came) / (h - 2.0f * came);
    SColour glass = Shaded(base, 1.08f + 0.35f * wave - 0.3f * foot);
    // The light through the glass pools in its middle; its rim next to the lead is deeper.
    const float rim = 1.0f - dvkfixture::SmoothStep(0.0f, 7.0f, edge - came);
    glass = Shaded(glass, 1.0f - 0.25f * rim);
    glass = dvkfixture::Mix(glass, SColour{1.0f, 1.0f, 0.95f, 1.0f}, 0.25f * seedBubble);
    // A streak of reflected sky across the upper half.
    const float streak = std::exp(-std::pow((x * 0.55f + y - h * 0.38f) / 6.0f, 2.0f));
    glass = dvkfixture::Mix(glass, SColour{1.0f, 1.0f, 1.0f, 1.0f}, 0.35f * streak);
    glass.a = lifted ? 0.95f : 0.74f + 0.16f * rim;
    return glass;
}

// The pane's teeth on a picture 48 x 96 pixels a cell (one quarry per covered offset), clear between.
std::string PanePicture(const std::string& name, int pane, bool lifted)
{
    const std::vector<SCovered>& mask = kMasks[pane];
    const int cells = mask.back().offset + 1;
    CCanvas canvas(48 * cells, 96);
    for (const SCovered& c : mask)
    {
        const float left = 48.0f * float(c.offset);
        canvas.Fill(CShape::RoundedRect(left, 0, left + 48, 96, 3), [&](float x, float y)
                    { return Quarry(c.kind, x - left, y, 48, 96, lifted, uint32_t(pane * 11 + c.offset)); });
    }
    return Save(name, canvas);
}

// The pane's rectangle on screen about its origin at a scale: from half a cell left of its first cell to
// half a cell right of its last.
SScreenRect PaneRect(int pane, SClick origin, float scale)
{
    const float w = kCell * scale / kHand, h = kPaneHeight * scale / kHand;
    const int cells = kMasks[pane].back().offset + 1;
    return {origin.x - w * 0.5f, origin.y - h * 0.5f, origin.x + w * (float(cells) - 0.5f),
            origin.y + h * 0.5f};
}

// Columns for the nine panes that fill the strip with alternating kinds (a depth-first search).
bool Fill(int pane, int firstKind, std::vector<int>& cells, std::vector<int>& columns)
{
    if (pane == 9)
        return true;
    for (int column = 0; column < 20; ++column)
    {
        bool fits = true;
        for (const SCovered& c : kMasks[pane])
        {
            const int k = column + c.offset;
            fits = fits && k < 20 && cells[size_t(k)] < 0 && c.kind == ((firstKind - 1 + k) % 2) + 1;
        }
        if (!fits)
            continue;
        for (const SCovered& c : kMasks[pane])
            cells[size_t(column + c.offset)] = c.kind;
        columns[size_t(pane)] = column;
        if (Fill(pane + 1, firstKind, cells, columns))
            return true;
        for (const SCovered& c : kMasks[pane])
            cells[size_t(column + c.offset)] = -1;
    }
    return false;
}

// The workshop: a stone wall with the long window (its oak frame round the strip, the evening sky
// beyond, notches on the rails at the cells' joints), the stone sill, and the oak bench below where
// the panes lie.
std::string PaintBack(const SScreenRect& strip)
{
    CCanvas canvas(1024, 768);
    const float benchTop = 432.0f;
    canvas.FillAll(
        [=](float x, float y)
        {
            if (y >= benchTop)
                return Planks(x, y - benchTop, 0xFF7A5432, 84.0f, false, 91);
            return Masonry(x, y + 20.0f, 0xFF7C7266, 104.0f, 46.0f, 92);
        });
    // The bench's far edge in the wall's shadow, the window's light falling on it.
    canvas.Fill(CShape::RoundedRect(-10, benchTop, 1034, benchTop + 60, 0),
                [=](float, float y) {
                    return SColour{0.0f, 0.0f, 0.0f, 0.45f * (1.0f - (y - benchTop) / 60.0f)};
                });
    canvas.FillAll(
        [=](float x, float y)
        {
            if (y < benchTop)
                return SColour{0, 0, 0, 0};
            const float t = dvkfixture::Beam(x, y, {480.0f, 300.0f}, {0.15f, 1.0f}, 700.0f);
            return SColour{1.0f, 0.9f, 0.7f, 0.12f * t};
        });
    // The sill under the window.
    Raised(
        canvas, CShape::RoundedRect(-20, strip.bottom + 12, 1000, strip.bottom + 40, 3),
        [](float x, float y) { return Masonry(x, y, 0xFF9A9286, 260.0f, 80.0f, 93); }, 4.0f, 10.0f, 0.6f);
    // The frame and the sky in it.
    Frame(canvas, strip.left - 18, strip.top - 18, strip.right + 18, strip.bottom + 18, 18,
          WoodOf(0xFF6A4426, false, 94), 4.0f);
    canvas.Fill(CShape::RoundedRect(strip.left, strip.top, strip.right, strip.bottom, 0),
                [=](float x, float y)
                {
                    const float t = (y - strip.top) / (strip.bottom - strip.top);
                    SColour sky = dvkfixture::Mix(dvkfixture::FromArgb(0xFF2C4670),
                                                  dvkfixture::FromArgb(0xFFB8A890), t * t);
                    const float cloud =
                        dvkfixture::SmoothStep(0.55f, 0.8f, dvkfixture::Fbm(x, y * 3.0f, 160.0f, 4, 95));
                    sky = dvkfixture::Mix(sky, dvkfixture::FromArgb(0xFFD8C8B8), 0.5f * cloud * (1.0f - t));
                    // The far hills and a line of trees.
                    const float hill = strip.bottom - 22.0f - 14.0f * dvkfixture::Fbm(x, 3, 220.0f, 3, 96) -
                                       6.0f * dvkfixture::ValueNoise(x / 9.0f, 0, 97);
                    if (y > hill)
                        return Shaded(dvkfixture::FromArgb(0xFF2A3A34), 0.9f + 0.2f * (1.0f - t));
                    return sky;
                });
    canvas.Bevel(CShape::RoundedRect(strip.left, strip.top, strip.right, strip.bottom, 0), 6.0f, -0.5f);
    // The rebate's notches at the joints of the cells, on the rails above and below the strip.
    for (int k = 0; k <= 20; ++k)
    {
        const float x = strip.left + kCell * float(k);
        for (float y : {strip.top - 7.0f, strip.bottom + 7.0f})
            canvas.Fill(CShape::Line({x, y - 4.0f}, {x, y + 4.0f}, 2.2f), SColour{0.12f, 0.07f, 0.03f, 0.8f});
    }
    Vignette(canvas, 0.45f);
    Noise(canvas, 0.015f, 98);
    return Save("mg09_back", canvas);
}

} // namespace

void WriteGame09()
{
    CModelFileBuilder models, picks;
    const SScreenRect strip{kCell0.x - kCell * 0.5f, kCell0.y - kPaneHeight * 0.5f, kCell0.x + kCell * 19.5f,
                            kCell0.y + kPaneHeight * 0.5f};
    const std::string back = PaintBack(strip);
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(back));
    // The lead rail that joins a pane's teeth along its foot.
    CCanvas railCanvas(128, 8);
    railCanvas.FillAll(
        [](float x, float y)
        {
            return Shaded(boards::Metal(x, y, 0xFF505458, 99),
                          0.7f + 0.6f * std::sin((y + 0.5f) / 8.0f * 3.14159f));
        });
    const std::string rail = Save("mg09_planka", railCanvas);
    picks.AddPickRect("T_pole", strip);
    for (int i = 0; i < 9; ++i)
    {
        char number[8];
        std::snprintf(number, sizeof number, "%.2d", i + 1);
        const std::string name = std::string("Steklo_") + number;
        const SClick home = Tray(i);
        const float wx = home.x - 512.0f, wz = 384.0f - home.y;
        const std::string resting = PanePicture("mg09_" + name, i, false);
        const std::string lifted = PanePicture("mg09_" + name + "_ten", i, true);
        const SScreenRect rect = PaneRect(i, home, 1.0f);
        models.AddQuad(name, rect, 0, Textured(resting)).Rebase(wx, 0, wz);
        models.AddQuad(name + "_ten", rect, 0, Textured(lifted)).Rebase(wx, 0, wz);
        // The frame strip: the lead rail along the pane's foot.
        models
            .AddQuad(name + "_planka", {rect.left, rect.bottom - 4.0f, rect.right, rect.bottom + 2.0f}, 0,
                     Textured(rail))
            .Rebase(wx, 0, wz);
        std::vector<SScreenRect> teeth;
        for (const SCovered& c : kMasks[i])
        {
            const float w = kCell / kHand;
            teeth.push_back({rect.left + w * float(c.offset), rect.top, rect.left + w * float(c.offset + 1),
                             rect.bottom});
        }
        picks.AddPickRects("T_" + name, teeth).Rebase(wx, 0, wz);
    }
    WriteModels(models, "minigame_steklo.DVKM");
    WriteModels(picks, "minigame_steklo.DVKT");

    std::vector<int> cells(20, -1), columns(9, 0);
    if (!Fill(0, 1, cells, columns) && !Fill(0, 2, cells, columns))
    {
        std::fprintf(stderr, "minigen: MiniGame09 has no alternating strip\n");
        gOk = false;
    }
    std::vector<SClick> clicks;
    for (int i = 0; i < 9; ++i)
    {
        clicks.push_back(Tray(i));
        clicks.push_back({kCell0.x + kCell * float(columns[size_t(i)]), kCell0.y});
    }
    WriteScript("MiniGame09", clicks);
}

} // namespace minigen
