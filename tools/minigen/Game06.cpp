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
#include "MiniGen.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

constexpr int kPages = 6;
constexpr float kPageW = 240.0f, kPageH = 300.0f, kSpine = -120.0f, kTurnHeight = 290.0f;
constexpr int kTurnFrames = 8;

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

uint32_t Paper(int x, int y)
{
    return 0xFFEADFC4u - 0x00020202u * uint32_t(((x * 13) ^ (y * 7)) % 4);
}

} // namespace

void WriteGame06()
{
    CModelFileBuilder models, base, picks, turn;
    models.AddQuad("Back", {0, 0, 1024, 768}, 0,
                   Textured(Picture("mg06_back", 256, 192,
                                    [](int x, int y)
                                    { return 0xFF4A2E1Cu + 0x00030201u * uint32_t((y / 3 + x / 31) % 5); })));
    const SClick page = ScreenOf(0, 0);
    const SScreenRect right = Around(page.x, page.y, kPageW / 2, kPageH / 2);
    const SScreenRect spread{right.left - kPageW - 10, right.top - 10, right.right + 10, right.bottom + 10};
    base.AddQuad("karta_00", spread, 0,
                 Textured(Picture("mg06_album", 245, 160,
                                  [](int x, int y)
                                  {
                                      const bool cover =
                                          x < 3 || y < 3 || x > 241 || y > 156 || (x > 120 && x < 124);
                                      return cover ? 0xFF5A2018u : Paper(x, y);
                                  })));
    WriteModels(base, "Set2_MG_06_list_16.DVKM");
    const std::string pagePicture =
        Picture("mg06_page", 120, 150,
                [](int x, int y) { return x > 116 || y < 2 || y > 147 ? 0xFFB0A080u : Paper(x, y); });
    for (int i = 0; i < kPages; ++i)
    {
        // Appended, not "0" + ...: GCC 12's optimiser takes that insert for an overlapping copy.
        std::string n = "0";
        n += std::to_string(i + 1);
        models.AddQuad("karta_" + n, right, 0, Textured(pagePicture));
        models.AddQuad("karta_" + n + "_mebel_" + n, Around(page.x, page.y, 90, 110), 0,
                       Textured(Picture("mg06_mebel_" + n, 90, 110,
                                        [i](int x, int y) {
                                            return Furniture(i, float(x) / 90.0f, float(y) / 110.0f)
                                                       ? 0xC0503820u
                                                       : 0x00000000u;
                                        })));
        const SClick home = ScreenOf(HomeX(i), HomeZ(i));
        const SScreenRect sheet = Around(home.x, home.y, 60, 75);
        models.AddQuad("K_List_" + n, sheet, 0,
                       Textured(Picture("mg06_list_" + n, 120, 150,
                                        [i](int x, int y)
                                        {
                                            if (x < 3 || y < 3 || x > 116 || y > 146)
                                                return 0xFFFFFFFFu;
                                            const float u = float(x - 15) / 90.0f, v = float(y - 20) / 110.0f;
                                            if (u >= 0 && u <= 1 && v >= 0 && v <= 1 && Furniture(i, u, v))
                                                return 0xFF803018u + 0x00102000u * uint32_t(i);
                                            return 0xFFF4EEDCu;
                                        })));
        picks.AddPickRect("T_List_" + n, sheet);
    }
    WriteModels(models, "Set2_MG_06.DVKM");
    WriteModels(picks, "Set2_MG_06.DVKT");

    // The turning page: the front narrowing towards the spine, then the back widening beyond it.
    const std::string back =
        Picture("mg06_page_back", 60, 75, [](int x, int y) { return Paper(x + 7, y + 3); });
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
