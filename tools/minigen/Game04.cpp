// Mini-game 04, the burning lens (minigame_linza.DVKM/.DVKT): a camp at noon, the fire laid in its ring of
// stones with the dry tinder on top, the magnifying glass, its light spot, the smoke, and the clicks that
// carry the lens over the tinder.
//
// Layout: the lens and its pick `linza_T` at (300, 500); the tinder at the target 250 right of and 100
// above it (550, 400), the logs under it (y 430..470, 120 either side).
#include "Boards.h"
#include "MiniGen.h"
#include "Paint.h"

#include <dvkfixture/Materials.h>

#include <cmath>
#include <string>

namespace minigen
{
namespace
{

using namespace boards;

constexpr SClick kHome{300, 500}, kTarget{550, 400};

std::string PaintBack()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(
        [](float x, float y)
        {
            // The sky above the hills' wavy line, the far hills paler and bluer, then the meadow.
            const float hillTop = 250.0f + 70.0f * dvkfixture::Fbm(x, 0, 300, 3, 42);
            const float meadowTop = 330.0f + 24.0f * dvkfixture::Fbm(x, 7, 200, 2, 40);
            if (y < hillTop)
            {
                const float cloud =
                    dvkfixture::SmoothStep(0.55f, 0.75f, dvkfixture::Fbm(x, y * 2.5f, 180, 4, 41));
                const SColour sky = dvkfixture::Mix(dvkfixture::FromArgb(0xFF4A78B0),
                                                    dvkfixture::FromArgb(0xFFB8D0E0), y / 320.0f);
                return dvkfixture::Mix(sky, dvkfixture::FromArgb(0xFFF4F4F0), cloud * 0.8f);
            }
            if (y < meadowTop)
                return dvkfixture::Shaded(dvkfixture::FromArgb(0xFF6A8A80),
                                          0.85f + 0.25f * dvkfixture::Fbm(x, y, 60, 3, 39) -
                                              0.1f * (y - hillTop) / 80.0f);
            const float tuft = dvkfixture::ValueNoise(x * 0.35f, y * 0.12f, 43);
            const float patch = dvkfixture::Fbm(x, y, 90, 3, 44);
            return dvkfixture::Shaded(dvkfixture::FromArgb(0xFF6A8A3A),
                                      (0.75f + 0.35f * patch + 0.12f * tuft) *
                                          (1.1f - 0.35f * (y - 300.0f) / 468.0f));
        });
    // The logs crossed under the tinder.
    for (int k = 0; k < 2; ++k)
    {
        const float dy = k == 0 ? -6.0f : 6.0f;
        const CShape log = CShape::Line({kTarget.x - 120, 450 - dy}, {kTarget.x + 120, 450 + dy}, 22);
        canvas.Shadow(log, 4, 6, 5, 0.5f);
        canvas.Fill(log, WoodOf(0xFF6A4A2C, false, uint32_t(45 + k)));
        canvas.Bevel(log, 8.0f, 0.5f);
        for (float end : {-120.0f, 120.0f})
        {
            const float ex = kTarget.x + end, ey = 450.0f + (end > 0 ? dy : -dy);
            canvas.Fill(CShape::Ellipse(ex, ey, 6, 11), WoodOf(0xFFB08A5A, true, 47));
        }
    }
    // The ring of stones round the fire.
    for (int i = 0; i < 12; ++i)
    {
        const float a = float(i) / 12.0f * 6.2832f;
        const float sx = kTarget.x + 150.0f * std::cos(a), sy = 440.0f + 50.0f * std::sin(a);
        const CShape stone = CShape::Ellipse(sx, sy, 20 + 4 * float(i % 3), 13);
        canvas.Shadow(stone, 3, 4, 4, 0.5f);
        canvas.Fill(stone, RockOf(0xFF8A8682, uint32_t(48 + i)));
        canvas.Bevel(stone, 6.0f, 0.5f);
    }
    // The tinder: a nest of dry straw on the logs.
    const CShape nest = CShape::Ellipse(kTarget.x, kTarget.y + 6, 34, 22);
    canvas.Shadow(nest, 3, 5, 5, 0.5f);
    canvas.Fill(nest, dvkfixture::FromArgb(0xFF8A6A30));
    for (int i = 0; i < 90; ++i)
    {
        const float a = float(paint::Hash(uint32_t(i), 7) % 628u) / 100.0f;
        const float r = float(paint::Hash(uint32_t(i), 8) % 26u);
        const float cx = kTarget.x + r * std::cos(a), cy = kTarget.y + 6 + r * 0.6f * std::sin(a);
        const float b = a + 1.2f;
        canvas.Fill(CShape::Line({cx - 9 * std::cos(b), cy - 5 * std::sin(b)},
                                 {cx + 9 * std::cos(b), cy + 5 * std::sin(b)}, 1.6f),
                    dvkfixture::Shaded(dvkfixture::FromArgb(0xFFD8B868), 0.75f + 0.01f * float(i % 40)));
    }
    Noise(canvas, 0.02f, 49);
    return Save("mg04_back", canvas);
}

// The magnifying glass seen from above, painted at twice its size on a picture 200 x 200 about the
// lens: a brass rim (40 to 46 from the centre), a turned wooden handle with its ferrule towards the lower
// right, and clear glass: what lies under it shows through untinted, only its edge darkens and tints a
// little green as thick glass does, with crisp reflections of the sky.
std::string PaintLens()
{
    CCanvas canvas(400, 400);
    const float c = 200.0f;
    const CShape rim = CShape::Ellipse(c, c, 92, 92);
    const CShape glass = CShape::Ellipse(c, c, 80, 80);
    const SPoint2 from{c + 88 * 0.7071f, c + 88 * 0.7071f}, to{c + 180 * 0.7071f, c + 180 * 0.7071f};
    const CShape ferrule = CShape::Line(from, {c + 118 * 0.7071f, c + 118 * 0.7071f}, 26);
    const CShape handle = CShape::Line({c + 114 * 0.7071f, c + 114 * 0.7071f}, to, 30);
    // The ring and the handle throw a shadow; the glass lets the light through.
    canvas.Shadow(rim.Minus(glass).Union(ferrule).Union(handle), 6, 9, 8, 0.45f);
    canvas.Shadow(glass, 6, 9, 8, 0.08f);
    canvas.Fill(handle,
                [&](float x, float y)
                {
                    const float across = ((x - from.x) - (y - from.y)) * 0.7071f / 15.0f; // -1..1
                    const float along = ((x - from.x) + (y - from.y)) * 0.7071f;
                    const float bead = 0.5f + 0.5f * std::cos(along * 0.25f);
                    const SColour wood = boards::Wood(along, across * 20.0f, 0xFF6A3A1E, false, 62);
                    return Shaded(wood,
                                  (1.05f - 0.45f * across * across + 0.2f * across) * (0.9f + 0.1f * bead));
                });
    canvas.Bevel(handle, 6.0f, 0.4f);
    canvas.Fill(ferrule, MetalOf(0xFFC8A050, 63));
    canvas.Bevel(ferrule, 5.0f, 0.6f);
    canvas.Fill(rim.Minus(glass.Grown(-1.0f)), MetalOf(0xFFC8A050, 61));
    canvas.Bevel(rim, 8.0f, 0.6f);
    canvas.Bevel(rim.Minus(glass), 4.0f, 0.4f);
    // The glass: clear in the middle, its thick edge darker and a little green.
    canvas.Fill(glass,
                [=](float x, float y)
                {
                    const float r = std::hypot(x - c, y - c) / 80.0f;
                    const float edge = dvkfixture::SmoothStep(0.72f, 1.0f, r);
                    return SColour{0.30f, 0.42f, 0.36f, 0.02f + 0.30f * edge * edge};
                });
    // Reflections: a bright arc along the upper left, a small one at the lower right, a glint.
    canvas.Fill(
        CShape::Ellipse(c, c, 72, 72)
            .Minus(CShape::Ellipse(c + 9, c + 9, 70, 70))
            .Intersect(CShape::Polygon({{c - 80, c + 10}, {c - 80, c - 80}, {c + 10, c - 80}, {c, c}})),
        SColour{1.0f, 1.0f, 1.0f, 0.55f});
    canvas.Fill(CShape::Ellipse(c, c, 70, 70)
                    .Minus(CShape::Ellipse(c - 6, c - 6, 69, 69))
                    .Intersect(CShape::Polygon({{c + 70, c - 5}, {c + 70, c + 70}, {c - 5, c + 70}, {c, c}})),
                SColour{1.0f, 1.0f, 1.0f, 0.3f});
    Highlight(canvas, c - 38, c - 40, 14, 8, 0.55f);
    return Save("mg04_lens", canvas);
}

} // namespace

void WriteGame04()
{
    CModelFileBuilder models, picks;
    models.AddQuad("back", {0, 0, 1024, 768}, 0, Textured(PaintBack()));
    models.AddQuad("linza", Around(kHome.x, kHome.y, 100, 100), 0, Textured(PaintLens()));
    CCanvas spot(128, 128), smoke(48, 48);
    spot.Glow(CShape::Ellipse(64, 64, 6, 6), 58.0f, SColour{1.0f, 0.94f, 0.62f, 0.9f}, 6.0f);
    spot.Fill(CShape::Ellipse(64, 64, 7, 7), SColour{1.0f, 1.0f, 0.9f, 1.0f});
    smoke.Glow(CShape::Ellipse(24, 26, 8, 7), 14.0f, SColour{0.78f, 0.78f, 0.76f, 0.8f}, 7.0f);
    smoke.Glow(CShape::Ellipse(18, 18, 5, 5), 8.0f, SColour{0.85f, 0.85f, 0.84f, 0.6f}, 5.0f);
    models.AddQuad("fokus_01", Around(kHome.x, kHome.y, 160, 160), 0, Textured(Save("mg04_spot", spot)));
    models.AddQuad("alfa_01", {0, 0, 2, 2}, 0, Colour(0x00000000));
    models.AddQuad("alfa_02", {0, 0, 2, 2}, 0, Colour(0x00000000));
    models.AddQuad("dym", Around(kTarget.x, kTarget.y, 12, 12), 0, Textured(Save("mg04_dym", smoke)));
    picks.AddPickRect("linza_T", Around(kHome.x, kHome.y, 46, 46));
    WriteModels(models, "minigame_linza.DVKM");
    WriteModels(picks, "minigame_linza.DVKT");

    std::string script = "# Written by tools/minigen: clicks that solve MiniGame04 from its start.\n"
                         "10 click left 300 500\n14 move 550 400\n18 click left 550 400\n";
    WriteSolveScript("MiniGame04", script);
}

} // namespace minigen
