// Mini-game 21, the wires between bolts (minigame_provoda.DVKM/.DVKT, MG21ButtonsMenu.xml, the spark
// texture Data/Textures/minigame_provoda_part_01.png), and the moves that untangle the fixed start.
//
// Layout: the sixteen holes of the game's grid (x and z from -246 to 246, 164 apart) lie at the screen
// points 266..758 x 138..630 on a steel plate; the bolt, its head, shadow and pick are drawn about their
// origin (the game moves them), the wire "Provod" runs 102 units up the screen from its origin (the game
// turns and stretches it between two bolts). The lamps sit right of the plate, the reset button below
// them, clear of the holes; the framework's buttons stay at the bottom.
#include "Boards.h"
#include "MiniGen.h"
#include "Paint.h"

#include <dvkfixture/Materials.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace minigen
{
namespace
{

using namespace boards;

// The game's tables: each bolt's start hole and the solved layout's holes.
constexpr std::array<int, 11> kStart{6, 5, 2, 8, 7, 9, 15, 11, 14, 12, 10};
constexpr std::array<int, 11> kSolved{1, 0, 6, 2, 8, 9, 11, 15, 14, 5, 10};

SClick Hole21(int i)
{
    return ScreenOf(-246.0f + 164.0f * float(i / 4), -246.0f + 164.0f * float(i % 4));
}

constexpr float kPlateL = 226, kPlateT = 98, kPlateR = 798, kPlateB = 670;
const SClick kRedLamp{880, 160}, kGreenLamp{880, 230};
// The game's shadows fall down and to the left of what casts them; the painted ones follow.
constexpr float kShadowX = -0.7f, kShadowY = 1.0f;

// The workbench, the steel plate screwed to it with its sixteen threaded holes, and the lamp panel
// beside it, painted at the screen's size.
std::string PaintBack21()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(PlanksOf(0xFF3E2A1C, 96.0f, false, 211));
    Vignette(canvas, 0.6f);
    // The plate: brushed steel, a bevelled edge, an engraved border line and a screw at each corner.
    const CShape plate = CShape::RoundedRect(kPlateL, kPlateT, kPlateR, kPlateB, 8);
    canvas.Shadow(plate, 10.0f * kShadowX, 10.0f * kShadowY, 10.0f, 0.65f);
    canvas.Fill(plate, MetalOf(0xFF7C8288, 212));
    canvas.Bevel(plate, 7.0f, 0.55f);
    const CShape border = CShape::RoundedRect(kPlateL + 18, kPlateT + 18, kPlateR - 18, kPlateB - 18, 4);
    canvas.Outline(border.Grown(0.8f), 1.2f, SColour{1.0f, 1.0f, 1.0f, 0.35f});
    canvas.Outline(border, 1.2f, SColour{0.0f, 0.0f, 0.0f, 0.45f});
    for (float x : {kPlateL + 10, kPlateR - 10})
        for (float y : {kPlateT + 10, kPlateB - 10})
            Screw(canvas, x, y, 5.5f, 0xFFA8ACB0, 0.4f + 0.01f * x);
    // Each hole: a countersunk ring round a dark threaded bore.
    for (int i = 0; i < 16; ++i)
    {
        const SClick h = Hole21(i);
        Sunken(canvas, CShape::Ellipse(h.x, h.y, 20.5f, 20.5f), MetalOf(0xFF7A8086, 213 + uint32_t(i)), 3.0f,
               0.9f);
        const CShape bore = CShape::Ellipse(h.x, h.y, 11.0f, 11.0f);
        canvas.Fill(bore,
                    [=](float x, float y)
                    {
                        const float d = std::hypot(x - h.x, y - h.y);
                        const float thread = 0.5f + 0.5f * std::sin(d * 2.2f);
                        return dvkfixture::Shaded(dvkfixture::FromArgb(0xFF3A3E44),
                                                  0.35f + 0.35f * thread * d / 11.0f);
                    });
        canvas.Bevel(bore, 3.0f, -0.6f);
    }
    // The lamp panel: a dark enamelled plate with a chrome bezel round each lamp's glass.
    const CShape panel = CShape::RoundedRect(836, 112, 924, 278, 8);
    canvas.Shadow(panel, 6.0f * kShadowX, 6.0f * kShadowY, 6.0f, 0.6f);
    canvas.Fill(panel, MetalOf(0xFF34383C, 214));
    canvas.Bevel(panel, 4.0f, 0.5f);
    for (float y : {122.0f, 268.0f})
        Screw(canvas, 880, y, 3.5f, 0xFFA0A4A8, 0.3f * y);
    for (const auto& [at, glass] : {std::pair{kRedLamp, 0xFF401410u}, std::pair{kGreenLamp, 0xFF123418u}})
    {
        const CShape bezel = CShape::Ellipse(at.x, at.y, 23.0f, 23.0f);
        canvas.Shadow(bezel, 2.0f * kShadowX, 2.0f * kShadowY, 2.5f, 0.6f);
        canvas.Fill(bezel, Sphere(at.x, at.y, 26.0f, 0xFFB8BCC0));
        const CShape lens = CShape::Ellipse(at.x, at.y, 17.0f, 17.0f);
        canvas.Fill(lens, Sphere(at.x, at.y, 20.0f, glass));
        canvas.Bevel(lens, 3.0f, -0.5f);
        Highlight(canvas, at.x - 6.0f, at.y - 7.0f, 6.0f, 4.0f, 0.35f);
    }
    // A recess under the reset button.
    Sunken(canvas, CShape::RoundedRect(812, 292, 968, 346, 6), MetalOf(0xFF34383C, 215), 3.0f, 0.85f);
    Noise(canvas, 0.02f, 216);
    return Save("mg21_back", canvas);
}

// A lit lamp at twice its size: the glowing glass, brightest at its heart, light spilling over the bezel.
std::string Lamp21(const std::string& name, uint32_t light, uint32_t core)
{
    CCanvas canvas(88, 88);
    const CShape glass = CShape::Ellipse(44, 44, 34, 34);
    canvas.Glow(glass, 10.0f, dvkfixture::WithAlpha(dvkfixture::FromArgb(light), 0.7f), 0.0f);
    canvas.Fill(glass,
                [=](float x, float y)
                {
                    const float d = std::hypot(x - 44.0f, y - 44.0f) / 34.0f;
                    return dvkfixture::Mix(dvkfixture::FromArgb(core), dvkfixture::FromArgb(light),
                                           dvkfixture::SmoothStep(0.1f, 1.0f, d));
                });
    Highlight(canvas, 32, 30, 12, 8, 0.6f);
    return Save(name, canvas);
}

// The bolt at twice its size: a domed steel head on a brass washer.
std::string Bolt21()
{
    CCanvas canvas(72, 72);
    const CShape washer = CShape::Ellipse(36, 36, 35, 35);
    canvas.Fill(washer, MetalOf(0xFFC0A060, 217));
    canvas.Bevel(washer, 4.0f, 0.6f);
    const CShape head = CShape::Ellipse(36, 36, 29, 29);
    canvas.Shadow(head, 2.0f * kShadowX, 2.0f * kShadowY, 3.0f, 0.5f);
    canvas.Fill(head, Sphere(36, 36, 31, 0xFFC4C8CC));
    Highlight(canvas, 26, 24, 9, 6, 0.45f);
    return Save("mg21_bolt", canvas);
}

// The slot across the head at twice its size: a groove, its upper wall in shade, its lower one lit.
std::string Slot21()
{
    CCanvas canvas(52, 12);
    const CShape slot = CShape::RoundedRect(1, 1, 51, 11, 3);
    canvas.Fill(slot,
                [](float, float y)
                {
                    const float t = (y - 1.0f) / 10.0f;
                    return dvkfixture::Shaded(dvkfixture::FromArgb(0xFF5A5E64), 0.25f + 0.9f * t * t);
                });
    return Save("mg21_bolt_top", canvas);
}

// A soft round shadow, `size` pixels across, darkest in the middle.
std::string SoftDisc21(const std::string& name, int size, float radius, float opacity)
{
    CCanvas canvas(size, size);
    const float c = float(size) * 0.5f;
    canvas.Shadow(CShape::Ellipse(c, c, radius, radius), 0, 0, float(size) * 0.5f - radius, opacity);
    return Save(name, canvas);
}

// The insulated wire across its width (x) and along it (y): round red rubber with a lengthwise sheen.
// Along its length it is even, so any stretch looks the same.
std::string Wire21()
{
    CCanvas canvas(16, 64);
    canvas.FillAll(
        [](float x, float)
        {
            const float across = (x - 8.0f) / 8.0f; // -1..1
            const float round = std::sqrt(std::max(0.0f, 1.0f - across * across));
            const float sheen = std::exp(-(across + 0.3f) * (across + 0.3f) * 40.0f);
            SColour c = dvkfixture::Shaded(dvkfixture::FromArgb(0xFFC03A22), 0.35f + 0.75f * round);
            c = dvkfixture::Mix(c, dvkfixture::FromArgb(0xFFFFD0B8), 0.55f * sheen);
            c.a = paint::Clamp01((1.0f - std::fabs(across)) * 8.0f);
            return c;
        });
    return Save("mg21_provod", canvas);
}

// The wire's shadow: soft across, even along.
std::string WireShadow21()
{
    CCanvas canvas(16, 64);
    canvas.FillAll(
        [](float x, float)
        {
            const float across = (x - 8.0f) / 8.0f;
            return SColour{0.0f, 0.0f, 0.0f,
                           0.6f * std::exp(-across * across * 3.0f) *
                               paint::Clamp01((1.0f - std::fabs(across)) * 4.0f)};
        });
    return Save("mg21_provod_shad", canvas);
}

// The moves from the start to the solved layout: a bolt goes home when its hole is free, otherwise one
// misplaced bolt steps aside to a hole that no bolt needs.
std::vector<std::array<int, 2>> Moves21()
{
    std::array<int, 11> at = kStart;
    auto freeHole = [&](int h)
    {
        for (int b : at)
            if (b == h)
                return false;
        return true;
    };
    std::vector<std::array<int, 2>> moves; // bolt, hole
    for (int guard = 0; guard < 64 && at != kSolved; ++guard)
    {
        bool moved = false;
        for (int b = 0; b < 11 && !moved; ++b)
            if (at[size_t(b)] != kSolved[size_t(b)] && freeHole(kSolved[size_t(b)]))
            {
                at[size_t(b)] = kSolved[size_t(b)];
                moves.push_back({b, at[size_t(b)]});
                moved = true;
            }
        if (moved)
            continue;
        for (int b = 0; b < 11 && !moved; ++b)
        {
            if (at[size_t(b)] == kSolved[size_t(b)])
                continue;
            for (int h = 0; h < 16 && !moved; ++h)
                if (freeHole(h) && std::find(kSolved.begin(), kSolved.end(), h) == kSolved.end())
                {
                    at[size_t(b)] = h;
                    moves.push_back({b, h});
                    moved = true;
                }
        }
    }
    return moves;
}

} // namespace

void WriteGame21()
{
    CModelFileBuilder models;
    models.AddQuad("Back", {0, 0, 1024, 768}, 0, Textured(PaintBack21()));
    models.AddQuad("krasniy svet", Around(kRedLamp.x, kRedLamp.y, 22, 22), 0,
                   Textured(Lamp21("mg21_lamp_red", 0xFFFF3018, 0xFFFFE0A0)));
    models.AddQuad("zeleniy svet", Around(kGreenLamp.x, kGreenLamp.y, 22, 22), 0,
                   Textured(Lamp21("mg21_lamp_green", 0xFF30E040, 0xFFE0FFD0)));
    models.AddQuad("Bolt", Around(512, 384, 18, 18), 0, Textured(Bolt21()));
    // The head: a slot across the bolt, so that the turn shows.
    models.AddQuad("Bolt_top", Around(512, 384, 13, 3), 0, Textured(Slot21()));
    models.AddQuad("Bolt_shad", Around(512, 384, 18, 18), 0,
                   Textured(SoftDisc21("mg21_bolt_shad", 36, 13, 0.6f)));
    SQuadStyle wire = Textured(Wire21());
    wire.pivot = dvkfixture::EPivot::BottomEdge;
    models.AddQuad("Provod", {508, 282, 516, 384}, 0, wire);
    SQuadStyle shadow = Textured(WireShadow21());
    shadow.pivot = dvkfixture::EPivot::BottomEdge;
    models.AddQuad("Provod_shad", {508, 282, 516, 384}, 0, shadow);
    CModelFileBuilder picks;
    picks.AddPickRect("Bolt_T", Around(512, 384, 20, 20));
    WriteModels(models, "minigame_provoda.DVKM");
    WriteModels(picks, "minigame_provoda.DVKT");

    WriteText(gData / "MiniGame" / "MG21ButtonsMenu.xml",
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<!-- Written by tools/minigen: the reset button of mini-game 21. -->\n"
              "<Form Name=\"MG21ButtonsMenu\" Font=\"menu\" Rect=\"0 0 1024 768\">\n"
              "  <Button Name=\"ButtonReset\" Rect=\"820 300 960 338\" Text=\"Reset\"\n"
              "          Color=\"C0605030\" ColorSel=\"E0A08040\" ColorDown=\"FF604020\"/>\n"
              "</Form>\n");
    // Stored as PNG beside the data's name: the texture lookup tries the other picture extensions.
    std::vector<uint8_t> spark(16 * 16 * 4);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const float d = std::hypot(float(x) - 7.5f, float(y) - 7.5f);
            uint8_t* px = &spark[size_t(y * 16 + x) * 4];
            px[0] = 0xFF, px[1] = 0xE0, px[2] = 0x80;
            px[3] = uint8_t(std::max(0.0f, 1.0f - d / 8.0f) * 255.0f);
        }
    const fs::path sparkPath = gData / "Textures" / "minigame_provoda_part_01.png";
    Check(dvkfixture::WritePng(sparkPath, 16, 16, spark), sparkPath);

    // Each move: the cursor on the bolt, a click to take it, the cursor on the hole a few frames later
    // (the bolt follows), a click to screw it in.
    std::vector<SScriptEvent> events;
    std::array<int, 11> at = kStart;
    int frame = 10;
    for (const auto& [bolt, hole] : Moves21())
    {
        const SClick from = Hole21(at[size_t(bolt)]), to = Hole21(hole);
        events.push_back({frame, false, from.x, from.y});
        events.push_back({frame + 2, true, from.x, from.y});
        events.push_back({frame + 5, false, to.x, to.y});
        events.push_back({frame + 8, true, to.x, to.y});
        at[size_t(bolt)] = hole;
        frame += 14;
    }
    WriteEvents("MiniGame21", events, "bolt by bolt from the start to the untangled layout.");
}

} // namespace minigen
