// Game 09, the glass panes: the frame's strip "T_pole" over the 20 cells from (-473, 47), the nine panes
// in a tray of three rows below it (each pane's origin is its left end's cell centre, its cells 1.6 times
// smaller than in the frame), and a solving script from a search over the alternating strips.
#include "MiniGen.h"

#include <cstdio>
#include <vector>

namespace minigen
{
namespace
{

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

uint32_t Glass(int kind, int x, int y)
{
    const bool streak = (x + 2 * y) % 23 < 3;
    if (kind == 1)
        return streak ? 0xE0FFE0A0u : 0xC0E0A030u;
    return streak ? 0xE0C0E0FFu : 0xC03070D0u;
}

// The pane's teeth on a picture 16 pixels a cell (one cell per covered offset), the lead between them.
std::string PanePicture(const std::string& name, int pane, bool lifted)
{
    const std::vector<SCovered>& mask = kMasks[pane];
    const int cells = mask.back().offset + 1;
    return Picture(name, 16 * cells, 32,
                   [=](int x, int y)
                   {
                       const int j = x / 16;
                       for (const SCovered& c : mask)
                           if (c.offset == j)
                           {
                               if (x % 16 == 0 || x % 16 == 15 || y < 1 || y > 30)
                                   return 0xFF303030u;
                               const uint32_t g = Glass(c.kind, x, y);
                               return lifted ? (g | 0xFF000000u) : g;
                           }
                       return 0x00000000u;
                   });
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

} // namespace

void WriteGame09()
{
    CModelFileBuilder models, picks;
    const SScreenRect strip{kCell0.x - kCell * 0.5f, kCell0.y - kPaneHeight * 0.5f, kCell0.x + kCell * 19.5f,
                            kCell0.y + kPaneHeight * 0.5f};
    const std::string back =
        Picture("mg09_back", 256, 192,
                [=](int x, int y)
                {
                    const float px = float(x * 4) + 2.0f, py = float(y * 4) + 2.0f;
                    const bool inStrip =
                        px >= strip.left && px < strip.right && py >= strip.top && py < strip.bottom;
                    const bool frame = px >= strip.left - 16 && px < strip.right + 16 &&
                                       py >= strip.top - 16 && py < strip.bottom + 16;
                    if (inStrip)
                        return 0xFF1A1A22u; // the empty window
                    if (frame)
                        return 0xFF6A4424u;
                    if (py > 420)
                        return (x / 8 + y / 8) % 2 ? 0xFF4A3A2Au : 0xFF463626u; // the tray
                    return 0xFF5A6A78u;
                });
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(back));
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
                     Colour(0xFF404048))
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
