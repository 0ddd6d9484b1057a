// Mini-game 05, the tags (minigame_Birki.DVKM/.DVKT): the sorting table with four open boxes of wood,
// glass, iron and cloth, twelve luggage tags (three of each material) in a 4 x 3 grid, the small tags each
// box shows once it holds them, and the clicks that sort them.
//
// Layout: tag place n (1..12, pick `Birka_NN_T`) at (130 + 110 ((n - 1) % 4), 250 + 120 ((n - 1) / 4)),
// 80 x 56; box m (pick `Yaschik_<Material>_T`, 160 x 160) at (670 + 200 (m % 2), 280 + 240 (m / 2)).
#include "Boards.h"
#include "MiniGen.h"

#include <cmath>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

using namespace boards;

SClick TagPlace05(int n)
{
    return {130.0f + 110.0f * float((n - 1) % 4), 250.0f + 120.0f * float((n - 1) / 4)};
}
SClick Box05(int m)
{
    return {670.0f + 200.0f * float(m % 2), 280.0f + 240.0f * float(m / 2)};
}

struct SMaterial
{
    const char* name;
    const char* lower;
    uint32_t colour;
    int picks[3];
};
const SMaterial kMaterials[4] = {{"Derevo", "derevo", 0xFF9A6A3A, {3, 8, 10}},
                                 {"Steklo", "steklo", 0xFFA0D0F0, {2, 9, 11}},
                                 {"Jelezo", "jelezo", 0xFF8A8A90, {5, 7, 12}},
                                 {"Tkan'", "tkan'", 0xFFC04040, {1, 4, 6}}};

// The surface of a material: wood, glass, iron, cloth.
Shader MaterialOf(int m)
{
    switch (m)
    {
    case 0:
        return WoodOf(kMaterials[0].colour, false, 51);
    case 1:
        return [](float x, float y)
        {
            const float streak = 0.5f + 0.5f * std::sin((x + y) * 0.09f);
            return dvkfixture::Shaded(dvkfixture::FromArgb(kMaterials[1].colour), 0.85f + 0.25f * streak);
        };
    case 2:
        return MetalOf(kMaterials[2].colour, 52);
    default:
        return FeltOf(kMaterials[3].colour, 53);
    }
}

// A luggage tag of the material, w x h pixels: a card with clipped corners on the left, its eyelet and
// a loop of string, a border line.
CCanvas TagCanvas(int m, float w, float h)
{
    CCanvas canvas(static_cast<int>(w), static_cast<int>(h));
    const float c = h * 0.28f, pad = 3.0f;
    const CShape card = CShape::Polygon({{pad + c, pad},
                                         {w - pad, pad},
                                         {w - pad, h - pad},
                                         {pad + c, h - pad},
                                         {pad, h - pad - c},
                                         {pad, pad + c}});
    canvas.Shadow(card, 1.5f, 2.5f, 2.0f, 0.55f);
    canvas.Fill(card, MaterialOf(m));
    canvas.Bevel(card, h * 0.08f, 0.5f);
    const float ex = pad + h * 0.36f, ey = h / 2;
    canvas.Fill(CShape::Ellipse(ex, ey, h * 0.12f, h * 0.12f), dvkfixture::FromArgb(0xFFD8C070));
    canvas.Fill(CShape::Ellipse(ex, ey, h * 0.06f, h * 0.06f), dvkfixture::FromArgb(0xFF201810));
    canvas.Outline(CShape::Polygon({{pad + c + 4, pad + 4},
                                    {w - pad - 4, pad + 4},
                                    {w - pad - 4, h - pad - 4},
                                    {pad + c + 4, h - pad - 4}}),
                   1.0f, SColour{0.0f, 0.0f, 0.0f, 0.3f});
    Cord(canvas, {ex, ey}, {pad, pad}, h * 0.05f + 1.0f, 0xFFE8DCC0, uint32_t(m));
    return canvas;
}

std::string PaintBack()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(PlanksOf(0xFF6A4C34, 96.0f, false, 50));
    Vignette(canvas, 0.5f);
    // The green baize the tags lie on.
    Raised(canvas, CShape::RoundedRect(60, 180, 560, 560, 10), FeltOf(0xFF2E5038, 54), 5.0f, 9.0f);
    // The four open boxes: their walls of the material, the dark inside, a brass label plate.
    for (int m = 0; m < 4; ++m)
    {
        const SClick b = Box05(m);
        Raised(canvas, CShape::RoundedRect(b.x - 80, b.y - 80, b.x + 80, b.y + 80, 6), MaterialOf(m), 6.0f,
               12.0f);
        Sunken(canvas, CShape::RoundedRect(b.x - 68, b.y - 68, b.x + 68, b.y + 68, 4),
               PlanksOf(0xFF3A2A1C, 34.0f, true, uint32_t(60 + m)), 6.0f, 0.75f);
    }
    Noise(canvas, 0.025f, 55);
    return Save("mg05_back", canvas);
}

} // namespace

void WriteGame05()
{
    CModelFileBuilder models, picks;
    models.AddQuad("Fon", {0, 0, 1024, 768}, 0, Textured(PaintBack()));
    std::vector<SClick> clicks;
    for (int m = 0; m < 4; ++m)
    {
        const SMaterial& material = kMaterials[m];
        const std::string big = Save("mg05_tag_" + std::to_string(m), TagCanvas(m, 160, 112));
        const std::string small = Save("mg05_tag_small_" + std::to_string(m), TagCanvas(m, 64, 48));
        for (int t = 0; t < 3; ++t)
        {
            const std::string number = std::string(t < 9 ? "0" : "") + std::to_string(t + 1);
            const SClick place = TagPlace05(material.picks[t]);
            models.AddQuad(std::string("Birka_big_") + material.name + "_" + number,
                           Around(place.x, place.y, 40, 28), 0, Textured(big));
            const SClick box = Box05(m);
            models.AddQuad(std::string("Birka_small_") + material.lower + "_" + number,
                           Around(box.x - 40.0f + 40.0f * float(t), box.y, 16, 12), 0, Textured(small));
            const int n = material.picks[t];
            picks.AddPickRect("Birka_" + std::string(n < 10 ? "0" : "") + std::to_string(n) + "_T",
                              Around(place.x, place.y, 40, 28));
            clicks.push_back(place);
            clicks.push_back(box);
        }
        picks.AddPickRect(std::string("Yaschik_") + material.name + "_T",
                          Around(Box05(m).x, Box05(m).y, 80, 80));
    }
    WriteModels(models, "minigame_Birki.DVKM");
    WriteModels(picks, "minigame_Birki.DVKT");
    WriteScript("MiniGame05", clicks);
}

} // namespace minigen
