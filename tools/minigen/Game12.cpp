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
#include "Boards.h"
#include "MiniGen.h"
#include "Paint.h"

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

// The board: a varnished walnut board with a slate panel screwed onto it, an engraved line round the
// panel, painted at the screen's size.
std::string PaintBoard12()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(PlanksOf(0xFF5A3A24, 128.0f, false, 121));
    Vignette(canvas, 0.6f);
    const CShape panel = CShape::RoundedRect(252, 104, 772, 624, 10);
    canvas.Shadow(panel, 6, 9, 9, 0.65f);
    canvas.Fill(panel,
                [](float x, float y)
                {
                    // Slate: blue-grey, a soft mottle and the faint layers it split along, a polish.
                    const float cloud = dvkfixture::Fbm(x, y, 90.0f, 3, 122) - 0.5f;
                    const float layer = dvkfixture::ValueNoise((x + y * 0.3f) * 0.02f, y * 0.3f, 126) - 0.5f;
                    const float polish = std::exp(-std::pow((x - y * 0.6f - 300.0f) / 260.0f, 2.0f));
                    return dvkfixture::Shaded(dvkfixture::FromArgb(0xFF5A6266),
                                              1.0f + 0.22f * cloud + 0.06f * layer + 0.18f * polish);
                });
    canvas.Bevel(panel, 5.0f, 0.5f);
    const CShape line = CShape::RoundedRect(276, 128, 748, 600, 4);
    canvas.Outline(line.Grown(0.8f), 1.2f, SColour{1.0f, 0.9f, 0.7f, 0.18f});
    canvas.Outline(line, 1.2f, SColour{0.0f, 0.0f, 0.0f, 0.6f});
    for (float x : {266.0f, 758.0f})
        for (float y : {118.0f, 610.0f})
            Screw(canvas, x, y, 6.0f, 0xFFC8A050, 0.2f + 0.003f * (x + y));
    // The restart button's brass bezel in the board.
    Sunken(canvas, CShape::RoundedRect(832, 612, 968, 672, 10), MetalOf(0xFFA88840, 123), 3.0f, 0.9f);
    Noise(canvas, 0.02f, 124);
    return Save("mg12_fon", canvas);
}

// The restart button at twice its size: a bakelite plate of the given tone with a brass circling arrow.
SQuadStyle ButtonLook(const std::string& name, uint32_t plate, uint32_t mark, bool pressed)
{
    CCanvas canvas(240, 88);
    const CShape body = CShape::RoundedRect(2, 2, 238, 86, 14);
    canvas.Fill(body, Sphere(120 - 30, 10, 200, plate));
    canvas.Bevel(body, 6.0f, pressed ? -0.5f : 0.5f);
    const CShape ring = CShape::Ellipse(120, 44, 28, 28)
                            .Minus(CShape::Ellipse(120, 44, 18, 18))
                            .Minus(CShape::Polygon({{120, 44}, {80, 0}, {120, 0}}));
    const CShape head = CShape::Polygon({{84, 22}, {112, 10}, {108, 40}});
    const CShape arrow = ring.Union(head);
    canvas.Shadow(arrow, 2, 3, 2, 0.5f);
    canvas.Fill(arrow, MetalOf(mark, 125));
    canvas.Bevel(arrow, 2.5f, 0.6f);
    return Textured(Save(name, canvas));
}

// A piece of wire across its width (x) and along it (y), even along it so any stretch looks the same.
std::string WirePicture(const std::string& name, bool burnt)
{
    CCanvas canvas(16, 32);
    canvas.FillAll(
        [=](float x, float)
        {
            const float across = (x - 8.0f) / 8.0f;
            const float round = std::sqrt(std::max(0.0f, 1.0f - across * across));
            const float sheen = std::exp(-(across + 0.3f) * (across + 0.3f) * 30.0f);
            SColour c;
            if (burnt) // charred: black with a dull sheen and scorched brown edges
            {
                c = dvkfixture::Mix(dvkfixture::FromArgb(0xFF4A2A18), dvkfixture::FromArgb(0xFF141210),
                                    round * 1.3f);
                c = dvkfixture::Mix(c, dvkfixture::FromArgb(0xFF605850), 0.35f * sheen);
            }
            else // bright copper
            {
                c = dvkfixture::Shaded(dvkfixture::FromArgb(0xFFD88850), 0.5f + 0.6f * round);
                c = dvkfixture::Mix(c, dvkfixture::FromArgb(0xFFFFF0D8), 0.75f * sheen);
            }
            c.a = paint::Clamp01((1.0f - std::fabs(across)) * 6.0f);
            return c;
        });
    return Save(name, canvas);
}

// The contact at four times its size: a brass binding post, its knurled collar round a domed cap.
std::string ContactPicture()
{
    CCanvas canvas(88, 88);
    const CShape collar = CShape::Ellipse(44, 44, 42, 42);
    canvas.Fill(collar,
                [](float x, float y)
                {
                    const float a = std::atan2(y - 44.0f, x - 44.0f);
                    const float knurl = 0.5f + 0.5f * std::sin(a * 36.0f);
                    const SColour c = Sphere(44, 44, 46, 0xFFB08838)(x, y);
                    return dvkfixture::Shaded(c, 0.8f + 0.3f * knurl);
                });
    canvas.Bevel(collar, 4.0f, 0.5f);
    const CShape cap = CShape::Ellipse(44, 44, 28, 28);
    canvas.Shadow(cap, 2, 3, 3, 0.5f);
    canvas.Fill(cap, Sphere(44, 44, 30, 0xFFE0B860));
    Highlight(canvas, 34, 32, 10, 7, 0.5f);
    canvas.Fill(CShape::Ellipse(44, 44, 5, 5), SColour{0.15f, 0.1f, 0.05f, 0.85f});
    return Save("mg12_ball", canvas);
}

} // namespace

void WriteGame12()
{
    CModelFileBuilder models, picks, points, dark;
    models.AddQuad("Fon", {0, 0, 1024, 768}, 0, Textured(PaintBoard12()));
    models.AddQuad("Ball", Around(512, 384, 11, 11), 0, Textured(ContactPicture()));
    models.AddQuad("Light_Blue", Around(512, 384, 26, 26), 0, Glow("mg12_light_blue", 26, 0x4080FF, 0.9f));
    models.AddQuad("Light_White", Around(512, 384, 9, 9), 0, Glow("mg12_light_white", 9, 0xFFFFFF, 1.0f));
    models.AddQuad("Provod_white", Around(512, 384, 2.5f, 5), 0,
                   Textured(WirePicture("mg12_provod_white", false)));
    models.AddQuad("Provod_Black", Around(512, 384, 3.5f, 5), 0,
                   Textured(WirePicture("mg12_provod_black", true)));
    const SScreenRect button{840, 620, 960, 664};
    models.AddQuad("Button_def", button, 0, ButtonLook("mg12_button_def", 0xFF3A2A22u, 0xFFC8A050u, false));
    models.AddQuad("Button_sel", button, 0, ButtonLook("mg12_button_sel", 0xFF5A4030u, 0xFFF0D080u, false));
    models.AddQuad("Button_dis", button, 0, ButtonLook("mg12_button_dis", 0xFF2A2624u, 0xFF6A625Au, false));
    models.AddQuad("Button_down", button, 0, ButtonLook("mg12_button_down", 0xFF2A1E18u, 0xFFB09040u, true));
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
