// Mini-game 44, the telescope (minigame_telescop.DVKM/.DVKT): the room with the brass tube seen from the
// side, six lenses that slide in its bore, the light beams between them and the eyepiece view of the
// constellation, sharp and blurred.
//
// Layout: the tube's axis is the screen row 292 (z 92), from x 86 to 675; lens k stands at the game's
// places (x -405 .. 107, grooves drawn at every place). The lens models and their picks (36 x 84) are
// centred on their origin, so the game moves them by it; the nearest places of two different lenses
// lie 49 apart, so a click on a lens's centre hits that lens alone. A beam (`lych`, `lych2`) starts at
// its origin and runs 283.36 to the right, narrowest at its middle: the game shifts each beam by the
// lens offsets so that the beams join at every lens, and only with the lenses in their places does the
// light run through the whole bore. The beam masks `alpha` (from the origin rightwards) and `alpha2`
// (leftwards) are all but clear: they only hide the beam beyond its two lenses. The view is the circle
// of radius 130 about (850, 292).
#include "MiniGen.h"
#include "Paint.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace minigen
{
namespace
{
using namespace paint;

constexpr float kAxisY = 292.0f, kTubeLeft = 86.0f, kTubeRight = 675.0f, kBore = 30.0f, kTubeHalf = 56.0f;
constexpr float kViewX = 850.0f, kViewY = 292.0f, kViewR = 130.0f;
constexpr float kSpan = 283.36002f;
constexpr std::array<std::array<float, 2>, 6> kPlaces{
    {{-405, -405}, {-356, -290}, {-228, -190}, {-138, -138}, {-82, -28}, {41, 107}}};
// The three brass rings over the tube (screen x of their centres): clear of every lens place.
constexpr std::array<float, 3> kRings{96.0f, 347.0f, 652.0f};

// The constellation's stars in the view (offsets from its centre) and the lines joining them.
struct SStar
{
    float x, y, size;
};
constexpr std::array<SStar, 9> kStars{{{-88, -40, 3.2f},
                                       {-52, -58, 2.6f},
                                       {-14, -44, 2.8f},
                                       {20, -18, 3.0f},
                                       {60, -30, 2.4f},
                                       {78, 12, 3.4f},
                                       {30, 30, 2.6f},
                                       {-30, 56, 2.2f},
                                       {-70, 24, 2.0f}}};
constexpr std::array<std::array<int, 2>, 7> kLines{{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 3}}};

float SegmentDistance(float px, float py, const SStar& a, const SStar& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float t = Clamp01(((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy));
    return std::hypot(px - a.x - t * dx, py - a.y - t * dy);
}

// The night sky of the view at an offset from its centre; `blur` spreads the stars (0 = sharp).
uint32_t Sky(float x, float y, float blur)
{
    const float r = std::hypot(x, y);
    uint32_t c = Mix(0xFF1A2448u, 0xFF060A1Cu, r / kViewR);
    // Faint background stars.
    const uint32_t h = Hash(uint32_t(x + 200.0f), uint32_t(y + 200.0f));
    if (h % 397u == 0u && blur == 0.0f)
        c = Mix(c, 0xFFB0B8D0u, 0.6f);
    float glow = 0.0f;
    for (const SStar& s : kStars)
    {
        const float d = std::hypot(x - s.x, y - s.y);
        const float radius = s.size + blur;
        glow +=
            std::exp(-(d * d) / (radius * radius)) * (blur > 0.0f ? 0.55f * 3.0f / radius * s.size : 1.0f);
    }
    if (blur == 0.0f)
        for (const auto& line : kLines)
        {
            const float d = SegmentDistance(x, y, kStars[size_t(line[0])], kStars[size_t(line[1])]);
            c = Mix(c, 0xFF6A80B8u, 0.5f * Inside(d, 0.8f, 1.0f));
        }
    c = Mix(c, 0xFFF4F0D8u, Clamp01(glow));
    return (c & 0x00FFFFFFu) | uint32_t(255.0f * Inside(r, kViewR, 1.5f)) << 24;
}

// The room: a dark wall of boards, the tube with its bore and grooves, the stand and the eyepiece housing.
uint32_t Room(int px, int py)
{
    const float x = float(px) * 2.0f + 1.0f, y = float(py) * 2.0f + 1.0f;
    uint32_t c = Mix(0xFF28303Au, 0xFF161A22u, y / 768.0f);
    if (int(x) % 96 < 2)
        c = Shade(c, 0.7f);
    c = Shade(c, 1.0f + 0.04f * Grain(px / 2, py / 7));
    // A candle's warm glow on the wall, and the floor boards.
    c = Mix(c, 0xFF6A5030u, 0.35f * std::exp(-std::hypot(x - 860.0f, y - 560.0f) / 140.0f));
    if (y > 690.0f)
    {
        c = Mix(0xFF4A3220u, 0xFF2A1C12u, (y - 690.0f) / 78.0f);
        if (int(x + (int(y) / 26) * 70) % 180 < 2 || int(y - 690) % 26 < 2)
            c = Shade(c, 0.6f);
    }
    // The stand: two legs from the tube down to the floor.
    for (float foot : {230.0f, 470.0f})
    {
        const float legX = 380.0f + (foot - 380.0f) * (y - 350.0f) / 400.0f;
        if (y > 350 && std::fabs(x - legX) < 7.0f)
            c = Mix(0xFF6A4A2Au, 0xFF3A2816u, std::fabs(x - legX) / 7.0f);
    }
    const float ay = y - kAxisY;
    // The eyepiece housing between the tube and the view.
    if (x >= kTubeRight - 4 && x < kViewX - kViewR + 6 && std::fabs(ay) < 40.0f)
        c = Mix(0xFFB08A3Au, 0xFF5A4016u, std::fabs(ay) / 40.0f);
    if (x >= kTubeLeft && x <= kTubeRight && std::fabs(ay) < kTubeHalf)
    {
        const float shade = std::fabs(ay) / kTubeHalf;
        c = Mix(0xFFD0A850u, 0xFF6A4A18u, shade * shade);
        if (std::fabs(ay) < kBore)
            c = Mix(0xFF0C0A08u, 0xFF1E1810u, std::fabs(ay) / kBore);
        // The grooves the lenses slide in, at the top and bottom of the bore.
        for (const auto& places : kPlaces)
            for (float place : places)
            {
                const float gx = 512.0f + place;
                if (std::fabs(x - gx) < 3.0f && std::fabs(ay) > kBore - 3.0f && std::fabs(ay) < kBore + 5.0f)
                    c = 0xFF2A1C08u;
            }
    }
    return c;
}

// A lens seen from the side: convex bulges out, concave is thin in the middle; with a brass mount above
// and below.
uint32_t Lens(bool convex, int px, int py)
{
    const float x = float(px) - 18.0f + 0.5f, y = float(py) - 42.0f + 0.5f;
    if (std::fabs(y) > 33.0f)
        return std::fabs(x) < 10.0f && std::fabs(y) < 41.0f
                   ? Mix(0xFFE0C060u, 0xFF7A5818u, std::fabs(x) / 10.0f)
                   : 0u;
    const float t = y / 33.0f;
    const float half = convex ? 3.0f + 11.0f * std::sqrt(std::max(0.0f, 1.0f - t * t)) : 4.0f + 10.0f * t * t;
    if (std::fabs(x) > half)
        return 0u;
    const float edge = std::fabs(x) / half;
    uint32_t glass = Mix(0xA0C8E8F8u, 0xE0487890u, edge * edge);
    if (x < -half * 0.3f && x > -half * 0.6f && std::fabs(t) < 0.6f)
        glass = Mix(glass, 0xF0FFFFFFu, 0.6f); // a highlight
    return glass;
}

// A beam: warm light, narrowest at the middle of its span, soft at its edges and ends.
uint32_t Beam(bool warm, int px, int py, int height)
{
    const float u = float(px) + 0.5f, v = float(py) + 0.5f - float(height) / 2.0f;
    const float half = 4.0f + 0.15f * std::fabs(u - kSpan / 2.0f);
    const float ends = Clamp01(u / 3.0f) * Clamp01((kSpan - u) / 3.0f);
    const float a = Inside(std::fabs(v), half, 4.0f) * ends * 0.8f;
    return Fade(warm ? 0xFFFFE8A0u : 0xFFF0F4FFu, a);
}

// The eyepiece ring around the view.
uint32_t Eyepiece(int px, int py)
{
    const float r = std::hypot(float(px) - 160.0f + 0.5f, float(py) - 160.0f + 0.5f);
    if (r < kViewR - 1.0f || r > 156.0f)
        return r > 156.0f && r < 160.0f ? Fade(0xFF000000u, 0.5f * (160.0f - r) / 4.0f) : 0u;
    const float t = (r - kViewR) / (156.0f - kViewR);
    return Mix(0xFF8A6420u, 0xFFE8C868u, std::sin(t * 3.14159f));
}

} // namespace

void WriteGame44()
{
    CModelFileBuilder models;
    CModelFileBuilder picks;
    models.AddQuad("S_back", {0, 0, 1024, 768}, 0, Textured(Picture("mg44_back", 512, 384, Room)));
    const SScreenRect view = Around(kViewX, kViewY, kViewR, kViewR);
    models.AddQuad("norm", view, 0,
                   Textured(Picture("mg44_norm", 260, 260,
                                    [](int x, int y)
                                    {
                                        const float r = std::hypot(float(x) - 129.5f, float(y) - 129.5f);
                                        return Fade(0xFF060A1Cu, Inside(r, kViewR));
                                    })));
    auto sky = [&](const char* name, float blur)
    {
        return Textured(Picture(
            name, 260, 260, [=](int x, int y) { return Sky(float(x) - 129.5f, float(y) - 129.5f, blur); }));
    };
    models.AddQuad("sozvezdie", view, 0, sky("mg44_sozvezdie", 0.0f));
    models.AddQuad("blur_1", view, 0, sky("mg44_blur_1", 7.0f));
    models.AddQuad("Blur_2", view, 0, sky("mg44_blur_2", 16.0f));
    models.AddQuad("lupa", Around(kViewX, kViewY, 160, 160), 0,
                   Textured(Picture("mg44_lupa", 320, 320, Eyepiece)));
    // The brass rings hide the beams under them (they stand above the beams' heights).
    const char* rings[3] = {"alpha03", "alpha04", "alpha05"};
    for (int i = 0; i < 3; ++i)
        models.AddQuad(
            rings[i], Around(kRings[size_t(i)], kAxisY, 7, kTubeHalf + 4), 30,
            Textured(Picture(std::string("mg44_") + rings[i], 14, 2 * int(kTubeHalf) + 8,
                             [](int x, int)
                             { return Mix(0xFFF0D070u, 0xFF805A18u, std::fabs(float(x) - 6.5f) / 7.0f); })));
    // The masks: all but clear quads over the bore, to the right of and to the left of their origin.
    const SQuadStyle clear = Colour(0x01000000u);
    SQuadStyle right = clear;
    right.pivot = dvkfixture::EPivot::LeftEdge;
    models.AddQuad("alpha", {512, kAxisY - kBore - 4, 512 + 800, kAxisY + kBore + 4}, 0, right);
    models.AddQuad("alpha2", {512 - 800, kAxisY - kBore - 4, 512, kAxisY + kBore + 4}, 0, clear);
    models.Rebase(0.0f, 0.0f, 384.0f - kAxisY);
    SQuadStyle beam =
        Textured(Picture("mg44_lych", 284, 60, [](int x, int y) { return Beam(false, x, y, 60); }));
    beam.pivot = dvkfixture::EPivot::LeftEdge;
    models.AddQuad("lych", {0, kAxisY - kBore, kSpan, kAxisY + kBore}, 0, beam);
    beam.texture = Picture("mg44_lych2", 284, 60, [](int x, int y) { return Beam(true, x, y, 60); });
    models.AddQuad("lych2", {0, kAxisY - kBore, kSpan, kAxisY + kBore}, 0, beam);
    const SScreenRect lens = Around(512.0f, kAxisY, 18, 42);
    models.AddQuad("vupykloe", lens, 0,
                   Textured(Picture("mg44_vupykloe", 36, 84, [](int x, int y) { return Lens(true, x, y); })));
    models.AddQuad("vmjatoe", lens, 0,
                   Textured(Picture("mg44_vmjatoe", 36, 84, [](int x, int y) { return Lens(false, x, y); })));
    picks.AddPickRect("T_vupykloe", lens);
    picks.AddPickRect("T_vmjatoe", lens);
    WriteModels(models, "minigame_telescop.DVKM");
    WriteModels(picks, "minigame_telescop.DVKT");

    // Lenses 1, 2, 4 and 5 each moved once from their start places; a slide takes an eighth of a second.
    WriteScript("MiniGame44",
                {ScreenOf(kPlaces[1][0], 92), ScreenOf(kPlaces[2][1], 92), ScreenOf(kPlaces[4][0], 92),
                 ScreenOf(kPlaces[5][0], 92)},
                10, 8);
}

} // namespace minigen
