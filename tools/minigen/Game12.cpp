// Mini-game 12, the spark circuit (minigame_Iskra.DVKM/.DVKT/.DVKP, Dark_rectang.DVKM and the spark
// texture minigame_006_Iskra): the board, the contact ball, the spark's two glows, the white and the burnt
// wire pieces, the restart button in its four looks with its pick, the darkening plane, the three figures
// and the clicks that trace them.
//
// Layout: each figure is one polyline in world units about the board's centre; where it comes back to a
// corner it repeats that corner's coordinates exactly, so the game merges them into one contact point.
// Consecutive points lie far more than 5 units apart. Level 1 is a square with a diagonal, level 2 the
// house drawn in one stroke, level 3 a pentagram in its pentagon with one side doubled. The wire pieces are
// 10 units long along z about their origin (the game stretches them); the restart button sits at the lower
// right.
#include "MiniGen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

using Figure = std::vector<dvkfixture::SPoint3>;

std::vector<Figure> Figures()
{
    const float s = 150.0f;
    Figure square = {{-s, 0, -s}, {s, 0, -s}, {s, 0, s}, {-s, 0, s}, {-s, 0, -s}, {s, 0, s}};
    // The house: BL, BR, TL, TR, roof, TL, BL, TR, BR.
    const dvkfixture::SPoint3 bl{-150, 0, -200}, br{150, 0, -200}, tl{-150, 0, 50}, tr{150, 0, 50},
        roof{0, 0, 220};
    Figure house = {bl, br, tl, tr, roof, tl, bl, tr, br};
    // The pentagram, round the pentagon back to its first corner, and back along the last side (a wire
    // run twice).
    Figure star;
    auto corner = [](int k)
    {
        const float a = 1.5707964f + 6.2831855f * float(k) / 5.0f;
        return dvkfixture::SPoint3{220.0f * std::cos(a), 0.0f, 20.0f + 220.0f * std::sin(a)};
    };
    for (int k : {0, 2, 4, 1, 3, 0, 1, 2, 3, 4, 0, 4})
        star.push_back(corner(k));
    return {square, house, star};
}

// A round glow: `rgb` fading out from the centre.
SQuadStyle Glow(const std::string& name, int radius, uint32_t rgb, float peak)
{
    return Textured(Picture(name, 2 * radius, 2 * radius,
                            [=](int x, int y)
                            {
                                const float d = std::hypot(float(x) + 0.5f - float(radius),
                                                           float(y) + 0.5f - float(radius)) /
                                                float(radius);
                                const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
                                return (uint32_t(a * a * peak * 255.0f) << 24) | rgb;
                            }));
}

// The restart button: a rounded plate with a circling arrow.
SQuadStyle ButtonLook(const std::string& name, uint32_t plate, uint32_t mark)
{
    return Textured(Picture(name, 120, 44,
                            [=](int x, int y)
                            {
                                const float dx = float(x) + 0.5f - 60.0f, dy = float(y) + 0.5f - 22.0f;
                                const float r = std::hypot(dx, dy);
                                const float angle = std::atan2(dy, dx);
                                const bool ring = r > 10.0f && r < 15.0f && angle > -2.4f;
                                const bool head = dx > -16.0f && dx < -2.0f && dy < -4.0f && dy > -18.0f &&
                                                  (dx + 9.0f) * (dx + 9.0f) < (dy + 18.0f) * 2.0f;
                                const bool edge = x < 3 || y < 3 || x > 116 || y > 40;
                                if (ring || head)
                                    return mark;
                                return edge ? 0xFF101820u : plate;
                            }));
}

} // namespace

void WriteGame12()
{
    CModelFileBuilder models, picks, points, dark;
    const std::string fon = Picture("mg12_fon", 512, 384,
                                    [](int x, int y)
                                    {
                                        const bool grid = x % 25 == 0 || y % 25 == 0;
                                        const uint32_t shade = uint32_t((x * 7 + y * 13) % 5);
                                        return grid ? 0xFF22304Au : 0xFF18223Au + 0x00010101u * shade;
                                    });
    models.AddQuad("Fon", {0, 0, 1024, 768}, 0, Textured(fon));
    models.AddQuad("Ball", Around(512, 384, 11, 11), 0, Disc("mg12_ball", 11, 0xFFC8A050, 0xFF604020));
    models.AddQuad("Light_Blue", Around(512, 384, 26, 26), 0, Glow("mg12_light_blue", 26, 0x4080FF, 0.9f));
    models.AddQuad("Light_White", Around(512, 384, 9, 9), 0, Glow("mg12_light_white", 9, 0xFFFFFF, 1.0f));
    models.AddQuad("Provod_white", Around(512, 384, 2.5f, 5), 0, Colour(0xFFF0F0F0));
    models.AddQuad("Provod_Black", Around(512, 384, 3.5f, 5), 0, Colour(0xFF101010));
    const SScreenRect button{840, 620, 960, 664};
    models.AddQuad("Button_def", button, 0, ButtonLook("mg12_button_def", 0xFF385878u, 0xFFE0E8F0u));
    models.AddQuad("Button_sel", button, 0, ButtonLook("mg12_button_sel", 0xFF5080B0u, 0xFFFFFFFFu));
    models.AddQuad("Button_dis", button, 0, ButtonLook("mg12_button_dis", 0xFF303840u, 0xFF606870u));
    models.AddQuad("Button_down", button, 0, ButtonLook("mg12_button_down", 0xFF243C54u, 0xFFC0C8D0u));
    picks.AddPickRect("Button_T", button);
    const std::vector<Figure> figures = Figures();
    for (size_t n = 0; n < figures.size(); ++n)
        points.AddPoints("P_Schema_" + std::to_string(n + 1) + "_level", figures[n]);
    dark.AddQuad("Plane01", {-300, -10, 1324, 778}, 0, Colour(0xFF000000));
    WriteModels(models, "minigame_Iskra.DVKM");
    WriteModels(picks, "minigame_Iskra.DVKT");
    WriteModels(points, "minigame_Iskra.DVKP");
    WriteModels(dark, "Dark_rectang.DVKM");
    // The spark particle: a small hot dot (the game names it .JPG; the loader finds this picture).
    std::vector<uint8_t> spark(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
        {
            const float d = std::hypot(float(x) - 3.5f, float(y) - 3.5f);
            uint8_t* px = &spark[size_t(y * 8 + x) * 4];
            px[0] = 0xFF, px[1] = 0xC0, px[2] = 0x60;
            px[3] = uint8_t(std::max(0.0f, 1.0f - d / 4.0f) * 255.0f);
        }
    const fs::path sparkPath = gData / "Textures" / "minigame_006_Iskra.png";
    Check(dvkfixture::WritePng(sparkPath, 8, 8, spark), sparkPath);

    // Each figure traced along its own polyline: a click on the next point once the spark rests on the
    // last (a run takes distance / 200 s; it ends the frame after), and after a solved level the 2 s of
    // its change.
    std::vector<SScriptEvent> events;
    int frame = 10;
    for (const Figure& figure : figures)
    {
        for (size_t i = 1; i < figure.size(); ++i)
        {
            const float d = std::hypot(figure[i].x - figure[i - 1].x, figure[i].z - figure[i - 1].z);
            const SClick at = ScreenOf(figure[i].x, figure[i].z);
            events.push_back({frame, true, at.x, at.y});
            frame += int(std::ceil(d / 200.0f / 0.05f)) + 4;
        }
        frame += 50;
    }
    WriteEvents("MiniGame12", events, "the three figures traced along their own polylines.");
}

} // namespace minigen
