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
#include "Boards.h"
#include "MiniGen.h"

#include <dvkfixture/Materials.h>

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

using namespace boards;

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

SColour Argb(uint32_t c)
{
    return dvkfixture::FromArgb(c);
}

// The desk, the light box of opal glass in its walnut frame, the slide box and the projection screen,
// painted at the screen's size.
std::string PaintDesk19()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(PlanksOf(0xFF3E2818, 120.0f, false, 191));
    Vignette(canvas, 0.55f);
    // The light box: the glass glows from below, brightest in its middle, with a faint ruling.
    Frame(canvas, kTable.left, kTable.top, kTable.right, kTable.bottom, 10, WoodOf(0xFF6A4428, false, 192),
          6);
    canvas.Fill(
        CShape::RoundedRect(kTable.left + 10, kTable.top + 10, kTable.right - 10, kTable.bottom - 10, 1),
        [](float x, float y)
        {
            const float d = std::hypot((x - 340.0f) / 330.0f, (y - 385.0f) / 340.0f);
            const float glow = 1.0f - 0.14f * dvkfixture::SmoothStep(0.0f, 1.2f, d);
            const float ruled =
                (std::fmod(x - 40.0f, 40.0f) < 1.0f || std::fmod(y - 80.0f, 40.0f) < 1.0f) ? 0.94f : 1.0f;
            const float milk = 0.015f * (dvkfixture::Fbm(x, y, 30.0f, 2, 193) - 0.5f);
            return dvkfixture::Shaded(Argb(0xFFF6F4E8), glow * ruled + milk);
        });
    // The slide box: walnut walls round a dark felt-lined well.
    Raised(canvas, CShape::RoundedRect(kBox.left, kBox.top, kBox.right, kBox.bottom, 6),
           WoodOf(0xFF7A5230, false, 194), 5.0f, 10.0f);
    Sunken(canvas, CShape::RoundedRect(kBox.left + 14, kBox.top + 14, kBox.right - 14, kBox.bottom - 4, 3),
           FeltOf(0xFF2A1C14, 195), 5.0f, 1.0f);
    // The screen: a black roller bar and a matt white cloth hanging from it.
    canvas.Shadow(CShape::RoundedRect(kScreen.left, kScreen.top, kScreen.right, kScreen.bottom, 2), 5, 8, 8,
                  0.5f);
    canvas.Fill(CShape::RoundedRect(kScreen.left + 4, kScreen.top + 4, kScreen.right - 4, kScreen.bottom, 1),
                [](float x, float y)
                {
                    const float weave = 0.02f * std::sin(x * 2.1f) * std::sin(y * 2.1f);
                    const float hang = 0.04f * std::sin((x - kScreen.left) * 0.05f) *
                                       (1.0f - (y - kScreen.top) / (kScreen.bottom - kScreen.top));
                    return dvkfixture::Shaded(Argb(0xFFD8D6CE), 0.95f + weave + hang);
                });
    canvas.Fill(CShape::RoundedRect(kScreen.left - 6, kScreen.top - 2, kScreen.right + 6, kScreen.top + 8, 4),
                [](float, float y)
                {
                    const float t = (y - kScreen.top + 2.0f) / 10.0f;
                    return dvkfixture::Shaded(Argb(0xFF383430), 1.3f - 0.8f * t);
                });
    // The weighted rod at the cloth's foot.
    canvas.Fill(
        CShape::RoundedRect(kScreen.left + 2, kScreen.bottom - 4, kScreen.right - 2, kScreen.bottom + 2, 3),
        MetalOf(0xFF8A8A88, 196));
    Noise(canvas, 0.02f, 197);
    return Save("mg19_fon", canvas);
}

// The box's front panel (over the boxed slides' lower edges) at twice its size: walnut, its top edge
// rounded and lit, a brass label plate with two screws and a finger notch.
std::string PaintFront19(float w, float h)
{
    CCanvas canvas(int(w * 2), int(h * 2));
    const float W = w * 2, H = h * 2;
    canvas.FillAll(WoodOf(0xFF8A5C34, false, 198));
    canvas.Fill(CShape::RoundedRect(0, 0, W, 10, 0), SColour{1.0f, 0.9f, 0.7f, 0.25f});
    canvas.Fill(CShape::RoundedRect(0, 10, W, 16, 0), SColour{0.0f, 0.0f, 0.0f, 0.25f});
    const CShape plate = CShape::RoundedRect(W * 0.5f - 110, 120, W * 0.5f + 110, 180, 6);
    Raised(canvas, plate, MetalOf(0xFFC8A050, 199), 3.0f, 4.0f, 0.5f);
    for (float x : {W * 0.5f - 96, W * 0.5f + 96})
        Screw(canvas, x, 150, 5.0f, 0xFF9A8040);
    // An engraved sun setting into a line of sea.
    const SColour engraving{0.25f, 0.18f, 0.08f, 0.75f};
    canvas.Outline(CShape::Ellipse(W * 0.5f, 154, 12, 12), 2.5f, engraving);
    for (int k = 0; k < 7; ++k)
    {
        const float a = 3.14159f * (0.08f + 0.14f * float(k));
        const SPoint2 from{W * 0.5f - std::cos(a) * 17.0f, 154 - std::sin(a) * 17.0f};
        const SPoint2 to{W * 0.5f - std::cos(a) * 24.0f, 154 - std::sin(a) * 24.0f};
        canvas.Fill(CShape::Line(from, to, 2.5f), engraving);
    }
    canvas.Fill(CShape::RoundedRect(W * 0.5f - 40, 156, W * 0.5f + 40, 168, 0), MetalOf(0xFFC8A050, 199));
    canvas.Fill(CShape::RoundedRect(W * 0.5f - 40, 156, W * 0.5f + 40, 158.5f, 1), engraving);
    Sunken(canvas, CShape::Ellipse(W * 0.5f, 250, 60, 22), WoodOf(0xFF6A4428, false, 200), 4.0f, 0.8f);
    canvas.Bevel(CShape::RoundedRect(0, 0, W, H, 0), 4.0f, 0.4f);
    return Save("mg19_front", canvas);
}

// The picture of slide `slide` at twice its size (168 x 168): the four right ones are the parts of one
// sea at sunset, the others fields, woods and night skies.
SColour SlideColour(int slide, float x, float y)
{
    const float fx = x / 168.0f, fy = y / 168.0f;
    for (size_t part = 0; part < kRight.size(); ++part)
        if (kRight[part] == slide)
        {
            // The whole picture is 2 x 2 slides; this slide shows one quarter of it.
            const float u = (fx + float(part % 2)) / 2.0f, v = (fy + float(part / 2)) / 2.0f;
            const float sun = std::hypot(u - 0.5f, (v - 0.45f) * 1.1f);
            if (v < 0.5f)
            {
                SColour sky = dvkfixture::Mix(Argb(0xFF6A3A70), Argb(0xFFF08838),
                                              dvkfixture::SmoothStep(0.0f, 0.42f, v));
                sky = dvkfixture::Mix(sky, Argb(0xFFFFE080),
                                      0.8f * (1.0f - dvkfixture::SmoothStep(0.0f, 0.3f, sun)));
                const float cloud = dvkfixture::Fbm(u * 300.0f, v * 900.0f, 40.0f, 3, 201);
                sky =
                    dvkfixture::Mix(sky, Argb(0xFFB05050), 0.4f * dvkfixture::SmoothStep(0.55f, 0.7f, cloud));
                return sun < 0.09f ? dvkfixture::Mix(Argb(0xFFFFF4C0), Argb(0xFFFFD060), sun / 0.09f) : sky;
            }
            // The sea: darker towards the viewer, the sun's glitter path down its middle.
            SColour sea =
                dvkfixture::Mix(Argb(0xFF305878), Argb(0xFF142A48), dvkfixture::SmoothStep(0.5f, 1.0f, v));
            const float wave = 0.5f + 0.5f * std::sin(v * 260.0f + std::sin(u * 40.0f) * 2.0f);
            const float path =
                1.0f - dvkfixture::SmoothStep(0.0f, 0.05f + 0.12f * (v - 0.5f), std::fabs(u - 0.5f));
            return dvkfixture::Mix(sea, Argb(0xFFFFC060), path * (0.35f + 0.5f * wave));
        }
    switch (slide % 3)
    {
    case 0: // a field under a pale sky
    {
        const float hill = 0.42f + 0.08f * std::sin(fx * 6.0f + float(slide));
        if (fy < hill)
            return dvkfixture::Mix(Argb(0xFF88B0D8), Argb(0xFFD8E8F0), fy / hill);
        const float rows = 0.5f + 0.5f * std::sin((fx - 0.5f) * 40.0f / (fy + 0.2f));
        return dvkfixture::Shaded(Argb(0xFF5A8A30), 0.8f + 0.25f * (fy - hill) * 2.0f + 0.1f * rows);
    }
    case 1: // a wood: lit trunks on dark green
    {
        const float t = std::fmod(x + float(slide) * 14.0f, 34.0f);
        if (t < 8.0f)
            return dvkfixture::Shaded(Argb(0xFF4A3420), 0.7f + 0.6f * std::sin(t / 8.0f * 3.14159f));
        const float leaf = dvkfixture::Fbm(x, y, 14.0f, 3, 202 + uint32_t(slide));
        return dvkfixture::Shaded(Argb(0xFF2E5A28), 0.6f + 0.8f * leaf);
    }
    default: // a night sky with stars over a dark hill
    {
        if (fy > 0.78f + 0.06f * std::sin(fx * 5.0f + float(slide)))
            return Argb(0xFF080C14);
        const float star = dvkfixture::SmoothStep(
            0.93f, 0.99f, dvkfixture::ValueNoise(x * 0.5f, y * 0.5f, 203 + uint32_t(slide)));
        return dvkfixture::Mix(dvkfixture::Mix(Argb(0xFF0C1430), Argb(0xFF24305A), fy), Argb(0xFFFFFFE0),
                               star);
    }
    }
}

std::string PaintSlide19(int slide)
{
    CCanvas canvas(168, 168);
    canvas.FillAll([slide](float x, float y) { return SlideColour(slide, x, y); });
    return Save("mg19_image_" + std::to_string(slide + 1), canvas);
}

// The slide's cardboard mount at twice its size: a cream card with rounded corners, bevelled round its
// clear window, a strip of coloured tape along its top.
std::string PaintMount19()
{
    CCanvas canvas(224, 224);
    const CShape card = CShape::RoundedRect(1, 1, 223, 223, 10);
    const CShape window = CShape::RoundedRect(28, 28, 196, 196, 4);
    canvas.Fill(card.Minus(window), PaperOf(0xFFE8DCC0, 204));
    canvas.Bevel(card, 4.0f, 0.4f);
    canvas.Bevel(window.Grown(4.0f).Minus(window).Union(window), 4.0f, -0.5f);
    canvas.Fill(window.Grown(1.0f).Minus(window), SColour{0.2f, 0.15f, 0.1f, 0.5f});
    canvas.Fill(CShape::RoundedRect(70, 8, 154, 20, 2), Argb(0xFFB04030));
    return Save("mg19_mount", canvas);
}

// A slide's soft shadow, the size of its mount.
std::string PaintShadow19()
{
    CCanvas canvas(112, 112);
    canvas.Shadow(CShape::RoundedRect(6, 6, 106, 106, 6), 0, 0, 5.0f, 0.5f);
    return Save("mg19_shadow", canvas);
}

} // namespace

void WriteGame19()
{
    CModelFileBuilder models, picks;
    models.AddQuad("Fon", {0, 0, 1024, 768}, 0, Textured(PaintDesk19()));
    const SScreenRect front{kBox.left, kFrontTop, kBox.right, kBox.bottom};
    models.AddQuad("Zatenenie_korobki", front, 0,
                   Textured(PaintFront19(front.right - front.left, front.bottom - front.top)));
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
    const std::string mountPicture = PaintMount19(), shadowPicture = PaintShadow19();
    picks.AddPickRect("Put_to_Box_T", kBox);
    for (int i = 0; i < 12; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof name, "Slayd_%.2d", i + 1);
        const std::string slide = name;
        const SClick at = kHomes[size_t(i)];
        models.AddQuad(slide + "_shadow", Around(at.x + 4, at.y + 4, 56, 56), 0, Textured(shadowPicture));
        models.Rebase(at.x - 512.0f, 0.0f, 384.0f - at.y);
        models.AddQuad(slide + "_black_rect", Around(at.x, at.y, 42, 42), 0, Colour(0xFF101010));
        models.AddQuad(slide + "_image", Around(at.x, at.y, 42, 42), 0, Textured(PaintSlide19(i)));
        models.AddQuad(slide, Around(at.x, at.y, 56, 56), 0, Textured(mountPicture));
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
