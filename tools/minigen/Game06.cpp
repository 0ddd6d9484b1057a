// Mini-game 06, the album pages (Set2_MG_06.DVKM/.DVKT, Set2_MG_06_list_16.DVKM, the page turn in
// Set2_MG_06_anim.DVKM and Data/Animation/AMG06.xml): the table, the open album, its six pages with the
// outline of a piece of furniture on each, the six loose sheets with the pieces in colour, and the sheets
// laid on the pages from the last to the first.
//
// Layout: the open right-hand page is centred on the world origin (the game places a sheet dropped within
// 20 units of it), the left-hand page beside it; every sheet's model and pick are centred on its home,
// right of the album. The turning page's frames all have their origin on the spine (-120, 290, 0), so the
// cut-scene transform the game plays on them keeps them in place; the front's frames narrow towards the
// spine, the back's widen to the left of it.
#include "Boards.h"
#include "MiniGen.h"

#include <dvkfixture/Materials.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

using namespace boards;

constexpr int kPages = 6;
constexpr float kPageW = 240.0f, kPageH = 300.0f, kSpine = -120.0f, kTurnHeight = 290.0f;
constexpr int kTurnFrames = 8;
// The album's leather shows this far round its pages.
constexpr float kCover = 18.0f;

// Sheet i's home in world units.
float HomeX(int i)
{
    return i % 2 == 0 ? 250.0f : 390.0f;
}
float HomeZ(int i)
{
    return 190.0f - 170.0f * float(i / 2);
}

// The piece of furniture k at a point (u right, v down, both 0..1): ink or not.
bool Furniture(int k, float u, float v)
{
    auto box = [&](float l, float t, float r, float b) { return u >= l && u <= r && v >= t && v <= b; };
    switch (k)
    {
    case 0: // a chair
        return box(0.3f, 0.15f, 0.38f, 0.85f) || box(0.3f, 0.5f, 0.72f, 0.58f) ||
               box(0.64f, 0.5f, 0.72f, 0.85f);
    case 1: // a table
        return box(0.12f, 0.4f, 0.88f, 0.48f) || box(0.18f, 0.48f, 0.25f, 0.85f) ||
               box(0.75f, 0.48f, 0.82f, 0.85f);
    case 2: // a lamp
        return (v > 0.15f && v < 0.4f && std::fabs(u - 0.5f) < 0.1f + 0.5f * (v - 0.15f)) ||
               box(0.47f, 0.4f, 0.53f, 0.8f) || box(0.35f, 0.8f, 0.65f, 0.86f);
    case 3: // a cupboard
        return (box(0.25f, 0.12f, 0.75f, 0.88f) && !box(0.3f, 0.17f, 0.48f, 0.83f) &&
                !box(0.52f, 0.17f, 0.7f, 0.83f));
    case 4: // a bed
        return box(0.1f, 0.55f, 0.9f, 0.68f) || box(0.1f, 0.35f, 0.18f, 0.8f) ||
               box(0.82f, 0.45f, 0.9f, 0.8f) || box(0.2f, 0.48f, 0.38f, 0.55f);
    default: // a clock
    {
        const float r = std::hypot(u - 0.5f, v - 0.45f);
        return (r > 0.28f && r < 0.34f) || box(0.48f, 0.22f, 0.52f, 0.45f) || box(0.5f, 0.43f, 0.68f, 0.47f);
    }
    }
}

constexpr uint32_t kPaper = 0xFFECE0C2;
// Each piece's colour in its picture: mahogany, oak, brass, walnut, a red blanket, brass.
constexpr uint32_t kPieceColour[kPages] = {0xFF8A3A22, 0xFFB07A40, 0xFFC89A40,
                                           0xFF6A4428, 0xFFB03030, 0xFFC8A048};

// The album's paper: fibres and a mottle, yellowing towards the border.
SColour AlbumPaper(float x, float y, float w, float h, uint32_t seed)
{
    const float edge = std::min({x, y, w - x, h - y});
    const SColour paper = Paper(x, y, kPaper, seed);
    return dvkfixture::Shaded(paper, 0.9f + 0.1f * dvkfixture::SmoothStep(0.0f, 40.0f, edge));
}

// The table: mahogany planks under a lamp's warm pool of light over the album.
std::string PaintTable(const SScreenRect& album)
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(PlanksOf(0xFF5A3420, 110.0f, false, 61));
    canvas.FillAll(
        [](float x, float y)
        {
            const float d = std::hypot((x - 470.0f) / 560.0f, (y - 380.0f) / 420.0f);
            return SColour{1.0f, 0.85f, 0.55f, 0.22f * (1.0f - dvkfixture::SmoothStep(0.0f, 1.0f, d))};
        });
    Vignette(canvas, 0.65f);
    // The album's shadow on the table.
    canvas.Shadow(CShape::RoundedRect(album.left, album.top, album.right, album.bottom, 8), 8, 12, 12, 0.6f);
    Noise(canvas, 0.02f, 62);
    return Save("mg06_back", canvas);
}

// A page's printed frame: a thin double line in faded sepia, inset from its edges.
void PrintedBorder(CCanvas& canvas, float l, float t, float r, float b)
{
    const SColour ink{0.45f, 0.32f, 0.2f, 0.45f};
    canvas.Outline(CShape::RoundedRect(l + 22, t + 22, r - 22, b - 22, 2), 2.0f, ink);
    canvas.Outline(CShape::RoundedRect(l + 29, t + 29, r - 29, b - 29, 2), 1.0f, ink);
}

// The open album at twice its size: the leather cover with a gilt line round it, two paper pages, the
// gutter shaded down the spine.
std::string PaintAlbum(float w, float h, float gutter)
{
    CCanvas canvas(int(w * 2.0f), int(h * 2.0f));
    const float W = w * 2.0f, H = h * 2.0f, G = gutter * 2.0f;
    const CShape cover = CShape::RoundedRect(0, 0, W, H, 14);
    canvas.Fill(cover,
                [](float x, float y)
                {
                    // Leather: a fine pebbled grain over a mottle.
                    const float pebble = dvkfixture::ValueNoise(x * 0.45f, y * 0.45f, 63) - 0.5f;
                    const float mottle = dvkfixture::Fbm(x, y, 60.0f, 3, 64) - 0.5f;
                    return dvkfixture::Shaded(dvkfixture::FromArgb(0xFF6A2418),
                                              1.0f + 0.18f * pebble + 0.3f * mottle);
                });
    canvas.Bevel(cover, 8.0f, 0.5f);
    canvas.Outline(CShape::RoundedRect(12, 12, W - 12, H - 12, 8), 2.5f, dvkfixture::FromArgb(0xFFD0A850));
    // The pages: the left one ends at the gutter, the right one starts there, each over the edges of
    // the pages under it.
    const float M = kCover * 2.0f;
    for (int side = 0; side < 2; ++side)
    {
        const float l = side == 0 ? M : G, r = side == 0 ? G : W - M;
        for (int sheet = 3; sheet >= 1; --sheet)
        {
            const float off = 2.5f * float(sheet);
            canvas.Fill(CShape::RoundedRect(l - (side == 0 ? off : 0.0f), M - off * 0.3f,
                                            r + (side == 0 ? 0.0f : off), H - M + off, 3),
                        dvkfixture::Shaded(dvkfixture::FromArgb(kPaper), 0.8f - 0.06f * float(sheet)));
        }
        canvas.Fill(CShape::RoundedRect(l, M, r, H - M, 2),
                    [=](float x, float y)
                    {
                        const SColour paper =
                            AlbumPaper(x - l, y - M, r - l, H - 2.0f * M, 65 + uint32_t(side));
                        // The page curves down into the gutter.
                        const float fromGutter = side == 0 ? r - x : x - l;
                        return dvkfixture::Shaded(
                            paper, 0.72f + 0.28f * dvkfixture::SmoothStep(0.0f, 60.0f, fromGutter));
                    });
        PrintedBorder(canvas, l, M, r, H - M);
    }
    canvas.Fill(CShape::RoundedRect(G - 3, M - 2, G + 3, H - M + 2, 2), SColour{0.2f, 0.1f, 0.05f, 0.55f});
    return Save("mg06_album", canvas);
}

// The right-hand page at twice its size: paper shaded towards the gutter on its left, the edges of the
// pages under it on its right and bottom.
std::string PaintPage(const std::string& name, int w, int h, bool gutterLeft, uint32_t seed, bool corners)
{
    CCanvas canvas(w, h);
    const float W = float(w), H = float(h);
    canvas.FillAll(
        [=](float x, float y)
        {
            const SColour paper = AlbumPaper(x, y, W, H, seed);
            const float fromGutter = gutterLeft ? x : W - x;
            SColour c =
                dvkfixture::Shaded(paper, 0.72f + 0.28f * dvkfixture::SmoothStep(0.0f, 60.0f, fromGutter));
            const float stack = std::min(W - x, H - y);
            if (gutterLeft && stack < 8.0f && int(stack) % 2 == 0)
                c = dvkfixture::Shaded(c, 0.82f);
            return c;
        });
    PrintedBorder(canvas, 0, 0, W - 8, H - 8);
    if (corners) // black photo corners round the place of the sheet's picture
        for (const auto& [sx, sy] : {std::pair{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}})
        {
            const float x = W * 0.5f + sx * 190.0f, y = H * 0.5f + sy * 230.0f;
            const CShape corner = CShape::Polygon({{x, y}, {x - sx * 40.0f, y}, {x, y - sy * 40.0f}});
            canvas.Shadow(corner, 2, 3, 2.5f, 0.45f);
            canvas.Fill(corner, PaperOf(0xFF2A2420, 74));
            canvas.Bevel(corner, 2.0f, 0.4f);
        }
    return Save(name, canvas);
}

// The outline of piece k printed on its page at twice its size: a sepia line round the shape and a
// light hatching inside it.
std::string PaintOutline(int k, const std::string& name)
{
    const int w = 360, h = 440;
    CCanvas canvas(w, h);
    auto ink = [k](float x, float y) { return Furniture(k, x / float(w), y / float(h)); };
    canvas.FillAll(
        [&](float x, float y)
        {
            const bool in = ink(x, y);
            bool edge = false;
            for (const auto& [dx, dy] : {std::pair{-4.0f, 0.0f}, {4.0f, 0.0f}, {0.0f, -4.0f}, {0.0f, 4.0f}})
                edge = edge || ink(x + dx, y + dy) != in;
            if (edge && in)
                return SColour{0.36f, 0.24f, 0.14f, 0.85f};
            if (in && std::fmod(x + y, 16.0f) < 2.5f)
                return SColour{0.42f, 0.3f, 0.18f, 0.45f};
            return SColour{0.4f, 0.28f, 0.16f, in ? 0.1f : 0.0f};
        });
    return Save(name, canvas);
}

// Sheet k at twice its size: a photograph with a white deckled border, the piece in its colour standing
// in a room (wallpaper above, floorboards below), lit from the top left, its shadow on the wall. The
// print lies a little inside its quad so that its own shadow falls on the table.
std::string PaintSheet(int k, const std::string& name)
{
    CCanvas canvas(240, 300);
    const CShape print = CShape::RoundedRect(4, 3, 232, 292, 3);
    canvas.Shadow(print, 3, 4, 4, 0.55f);
    canvas.Fill(print, PaperOf(0xFFF6F0E0, 66 + uint32_t(k)));
    auto piece = [k](float x, float y)
    {
        const float u = (x - 30.0f) / 180.0f, v = (y - 40.0f) / 220.0f;
        return u >= 0 && u <= 1 && v >= 0 && v <= 1 && Furniture(k, u, v);
    };
    canvas.Fill(CShape::RoundedRect(18, 18, 218, 268, 2),
                [&](float x, float y)
                {
                    // The floor line lies at the piece's feet.
                    const bool floor = y > 40.0f + 220.0f * 0.86f;
                    SColour c =
                        floor ? Planks(x, y, 0xFFA07048, 26.0f, false, 67)
                              : dvkfixture::Wallpaper(x, y, dvkfixture::FromArgb(0xFFF0E2C0), 22.0f, 68);
                    if (piece(x, y))
                    {
                        const bool wood = k != 2 && k != 5;
                        c = wood ? Wood(x, y, kPieceColour[size_t(k)], k == 3, 69 + uint32_t(k))
                                 : Metal(x, y, kPieceColour[size_t(k)], 70);
                        if (k == 4 && y > 40.0f + 220.0f * 0.6f)
                            c = Wood(x, y, 0xFF7A4A2A, false, 71); // the bed's frame under the blanket
                        // Relief: lit where the edge faces the top left, shaded where it faces away.
                        if (!piece(x - 4.0f, y - 4.0f))
                            c = dvkfixture::Shaded(c, 1.3f);
                        else if (!piece(x + 4.0f, y + 4.0f))
                            c = dvkfixture::Shaded(c, 0.65f);
                    }
                    else if (piece(x - 10.0f, y - 8.0f) && !floor)
                        c = dvkfixture::Shaded(c, 0.72f); // its shadow on the wall
                    return c;
                });
    canvas.Bevel(CShape::RoundedRect(18, 18, 218, 268, 2), 2.0f, -0.4f);
    // The photograph's gloss.
    Highlight(canvas, 80, 70, 70, 40, 0.12f);
    return Save(name, canvas);
}

} // namespace

void WriteGame06()
{
    CModelFileBuilder models, base, picks, turn;
    const SClick page = ScreenOf(0, 0);
    const SScreenRect right = Around(page.x, page.y, kPageW / 2, kPageH / 2);
    const SScreenRect spread{right.left - kPageW - kCover, right.top - kCover, right.right + kCover,
                             right.bottom + kCover};
    models.AddQuad("Back", {0, 0, 1024, 768}, 0, Textured(PaintTable(spread)));
    base.AddQuad("karta_00", spread, 0,
                 Textured(PaintAlbum(spread.right - spread.left, spread.bottom - spread.top,
                                     right.left - spread.left)));
    WriteModels(base, "Set2_MG_06_list_16.DVKM");
    const std::string pagePicture = PaintPage("mg06_page", 480, 600, true, 72, true);
    for (int i = 0; i < kPages; ++i)
    {
        // Appended, not "0" + ...: GCC 12's optimiser takes that insert for an overlapping copy.
        std::string n = "0";
        n += std::to_string(i + 1);
        models.AddQuad("karta_" + n, right, 0, Textured(pagePicture));
        models.AddQuad("karta_" + n + "_mebel_" + n, Around(page.x, page.y, 90, 110), 0,
                       Textured(PaintOutline(i, "mg06_mebel_" + n)));
        const SClick home = ScreenOf(HomeX(i), HomeZ(i));
        const SScreenRect sheet = Around(home.x, home.y, 60, 75);
        models.AddQuad("K_List_" + n, sheet, 0, Textured(PaintSheet(i, "mg06_list_" + n)));
        picks.AddPickRect("T_List_" + n, sheet);
    }
    WriteModels(models, "Set2_MG_06.DVKM");
    WriteModels(picks, "Set2_MG_06.DVKT");

    // The turning page: the front narrowing towards the spine, then the back widening beyond it.
    const std::string back = PaintPage("mg06_page_back", 480, 600, false, 73, false);
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                      "<!-- Written by tools/minigen: mini-game 06's page turn. -->\n<Animations>\n";
    const SClick spine = ScreenOf(kSpine, 0);
    for (int side = 0; side < 2; ++side)
    {
        const std::string anim = side == 0 ? "mg06_karta_00" : "mg06_karta_01";
        xml += "  <Animation Name=\"" + anim +
               "\" FileModel=\"Data\\Models\\Set2_MG_06_anim.DVKM\" Loop=\"0\">\n";
        for (int k = 0; k < kTurnFrames; ++k)
        {
            const float w = kPageW * std::cos(3.1415927f * float(k) / float(kTurnFrames - 1));
            // The back (side 0) shows once the page has passed upright, the front (side 1) before.
            const bool shown = side == 0 ? w < 0.0f : w > 0.0f;
            const float width = shown ? std::fabs(w) : 1.0f;
            const float left = side == 0 ? spine.x - width : spine.x;
            const std::string frame = anim + "_" + std::to_string(k);
            turn.AddQuad(frame, {left, spine.y - kPageH / 2, left + width, spine.y + kPageH / 2}, kTurnHeight,
                         Textured(side == 0 ? back : pagePicture));
            turn.Rebase(kSpine, kTurnHeight, 0);
            xml += "    <Cadr NameModel=\"" + frame + "\" MinTime=\"" + std::to_string(1.6f / kTurnFrames) +
                   "\"/>\n";
        }
        xml += "  </Animation>\n";
    }
    WriteModels(turn, "Set2_MG_06_anim.DVKM");
    WriteText(gData / "Animation" / "AMG06.xml", xml + "</Animations>\n");

    // Sheet by sheet from the last page: taken, carried onto the open page, laid down; the page then turns
    // for 1.6 s.
    std::vector<SScriptEvent> events;
    int frame = 10;
    for (int i = kPages - 1; i >= 0; --i)
    {
        const SClick home = ScreenOf(HomeX(i), HomeZ(i));
        events.push_back({frame, true, home.x, home.y});
        events.push_back({frame + 2, false, page.x, page.y});
        events.push_back({frame + 4, true, page.x, page.y});
        frame += 44;
    }
    WriteEvents("MiniGame06", events, "the six sheets laid on their pages from the last to the first.");
}

} // namespace minigen
