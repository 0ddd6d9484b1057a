// Mini-game 19, the slides for the projector box (minigame_Slayder_FS.DVKM/.DVKT), and the carrying of
// the four right slides into the box.
//
// Layout: the lit table (pick "Raskladka_slaydov_T", screen 40..640 x 80..690) holds the twelve slides
// of 112 x 112 in a loose 4 x 3 stack (centres about 95 apart across, 120 down, slide 01 lowest), so
// every slide's centre lies clear of the slides above it and the right ones (03, 05, 07, 08) can each be
// taken from the top; the free right and lower parts of the table take slides put down. The box (pick
// "Put_to_Box_T", 690..990 x 300..600) lies apart from the table, its four places "Slayd_in_box_01".."04"
// 60 apart in a row at y 400, its front panel "Zatenenie_korobki" drawn over the boxed slides' lower
// edges and, as the mask "Alpha_Image_invisible", hiding their pictures there. The projector's screen
// with its light "Svet_ekrana" hangs above the box. Every slide part is centred on its slide, so the
// game moves them by that centre.
#include "MiniGen.h"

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

constexpr std::array<SClick, 12> kHomes{{{150, 210},
                                         {247, 202},
                                         {338, 216},
                                         {436, 206},
                                         {156, 330},
                                         {243, 338},
                                         {342, 326},
                                         {440, 334},
                                         {148, 452},
                                         {250, 446},
                                         {335, 458},
                                         {432, 448}}};
constexpr std::array<int, 4> kRight{2, 4, 6, 7};
constexpr SScreenRect kTable{40, 80, 640, 690};
constexpr SScreenRect kBox{690, 300, 990, 600};
constexpr SScreenRect kScreen{700, 36, 990, 250};
constexpr float kFrontTop = 436.0f; // the box's front panel, up to its bottom edge

SClick Place19(int p)
{
    return {750.0f + 60.0f * float(p), 400.0f};
}

bool Inside(const SScreenRect& r, int x, int y)
{
    return float(x) >= r.left && float(x) < r.right && float(y) >= r.top && float(y) < r.bottom;
}

uint32_t Wood(int x, int y, uint32_t base)
{
    const uint32_t grain = uint32_t((y * 5 + (x / 11) * 3 + (x * y / 97) % 7) % 6);
    return base + 0x00030201u * grain;
}

uint32_t Background(int x, int y)
{
    if (Inside(kTable, x, y))
    {
        // The light box: a pale, evenly lit sheet with a faint ruling.
        const bool rim = float(x) < kTable.left + 8 || float(x) >= kTable.right - 8 ||
                         float(y) < kTable.top + 8 || float(y) >= kTable.bottom - 8;
        if (rim)
            return 0xFF5A4630u;
        return (x - 40) % 40 == 0 || (y - 80) % 40 == 0 ? 0xFFD8DCD0u : 0xFFF0F2E6u;
    }
    if (Inside(kBox, x, y))
    {
        const bool wall =
            float(x) < kBox.left + 14 || float(x) >= kBox.right - 14 || float(y) < kBox.top + 14;
        return wall ? Wood(x, y, 0xFF7A5230u) : 0xFF2A1C12u;
    }
    if (Inside(kScreen, x, y))
        return float(y) < kScreen.top + 6 ? 0xFF303030u : 0xFFC8C8C0u;
    return Wood(x, y, 0xFF3C2A1Cu);
}

// The motif of a slide's picture (84 x 84): the four right ones are the parts of one sea at sunset, the
// others fields, woods and night skies.
uint32_t SlideImage(int slide, int x, int y)
{
    const float fx = float(x) / 84.0f, fy = float(y) / 84.0f;
    for (size_t part = 0; part < kRight.size(); ++part)
        if (kRight[part] == slide)
        {
            // The whole picture is 2 x 2 slides; this slide shows one quarter of it.
            const float u = (fx + float(part % 2)) / 2.0f, v = (fy + float(part / 2)) / 2.0f;
            const float sun = std::hypot(u - 0.5f, v - 0.45f);
            if (v < 0.5f)
                return sun < 0.12f ? 0xFFFFD040u : 0xFFE07030u + 0x00000100u * uint32_t(v * 120.0f);
            const bool glint = std::fabs(u - 0.5f) < 0.08f * (1.0f - v) + 0.02f && (y % 6) < 3;
            return glint ? 0xFFF0B040u : 0xFF204878u + 0x00000001u * uint32_t(v * 60.0f);
        }
    switch (slide % 3)
    {
    case 0: // a field under a pale sky
        return fy < 0.4f + 0.08f * std::sin(fx * 6.0f + float(slide)) ? 0xFFA8C8E0u : 0xFF5A8A30u;
    case 1: // a wood: dark trunks on green
        return (x + slide * 7) % 17 < 4 ? 0xFF3A2818u : 0xFF2E5A28u;
    default: // a night sky with stars
        return ((x * 31 + y * 17 + slide * 13) % 97) == 0 ? 0xFFFFFFE0u : 0xFF101838u;
    }
}

// The slide's cardboard mount: a 14-pixel frame around a clear window.
uint32_t Mount(int x, int y)
{
    const bool window = x >= 14 && x < 98 && y >= 14 && y < 98;
    if (window)
        return 0x00000000u;
    const bool edge = x < 2 || y < 2 || x > 109 || y > 109;
    return edge ? 0xFF8A7A60u : 0xFFE8DCC0u - 0x00020202u * uint32_t((x + y) % 4);
}

} // namespace

void WriteGame19()
{
    CModelFileBuilder models, picks;
    models.AddQuad("Fon", {0, 0, 1024, 768}, 0, Textured(Picture("mg19_fon", 1024, 768, Background)));
    const SScreenRect front{kBox.left, kFrontTop, kBox.right, kBox.bottom};
    models.AddQuad("Zatenenie_korobki", front, 0,
                   Textured(Picture("mg19_front", 300, 164,
                                    [](int x, int y)
                                    {
                                        if (y < 4)
                                            return 0xFF4A3018u;
                                        return Wood(x, y, 0xFF8A6038u) - (y < 16 ? 0x00101010u : 0u);
                                    })));
    models.AddQuad(
        "Svet_ekrana", {kScreen.left + 10, kScreen.top + 12, kScreen.right - 10, kScreen.bottom - 6}, 0,
        Textured(Picture("mg19_light", 128, 96,
                         [](int x, int y)
                         {
                             const float d = std::hypot(float(x) - 64.0f, (float(y) - 48.0f) * 1.3f);
                             const float a = std::fmax(0.0f, 1.0f - d / 80.0f);
                             return (uint32_t(a * 200.0f) << 24) | 0x00FFF0C0u;
                         })));
    models.AddQuad("Alpha_Image_invisible", front, 0, Colour(0xFFFFFFFF));
    picks.AddPickRect("Raskladka_slaydov_T", kTable);
    picks.AddPickRect("Put_to_Box_T", kBox);
    for (int i = 0; i < 12; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "Slayd_%.2d", i + 1);
        const std::string slide = name;
        const SClick at = kHomes[size_t(i)];
        models.AddQuad(slide + "_shadow", Around(at.x + 4, at.y + 4, 56, 56), 0, Colour(0x60000000));
        models.Rebase(at.x - 512.0f, 0.0f, 384.0f - at.y);
        models.AddQuad(slide + "_black_rect", Around(at.x, at.y, 42, 42), 0, Colour(0xFF101010));
        models.AddQuad(slide + "_image", Around(at.x, at.y, 42, 42), 0,
                       Textured(Picture("mg19_image_" + std::to_string(i + 1), 84, 84,
                                        [i](int x, int y) { return SlideImage(i, x, y); })));
        models.AddQuad(slide, Around(at.x, at.y, 56, 56), 0,
                       Textured(Picture("mg19_mount", 112, 112, Mount)));
    }
    for (int p = 0; p < 4; ++p)
    {
        char name[32];
        std::snprintf(name, sizeof name, "Slayd_in_box_%.2d", p + 1);
        models.AddQuad(name, Around(Place19(p).x, Place19(p).y, 2, 2), 0, Colour(0x00000000));
    }
    WriteModels(models, "minigame_Slayder_FS.DVKM");
    WriteModels(picks, "minigame_Slayder_FS.DVKT");

    // Each right slide: a click on its centre takes it (on the release), the cursor carries it so that
    // its centre, 45 left of and 45 above the cursor, comes over the next box place, a click boxes it.
    std::vector<SScriptEvent> events;
    int frame = 10;
    for (size_t p = 0; p < kRight.size(); ++p)
    {
        const SClick from = kHomes[size_t(kRight[p])];
        const SClick to{Place19(int(p)).x + 45.0f, Place19(int(p)).y + 45.0f};
        events.push_back({frame, false, from.x, from.y});
        events.push_back({frame + 1, true, from.x, from.y});
        events.push_back({frame + 5, false, to.x, to.y});
        events.push_back({frame + 8, true, to.x, to.y});
        frame += 16;
    }
    WriteEvents("MiniGame19", events, "the four right slides carried into the box.", true);
}

} // namespace minigen
