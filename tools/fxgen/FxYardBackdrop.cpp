// The storm yard's standing pictures: the night backdrop (sky, the far roofs, the garden wall, the house
// with its roof, the cobbled yard, the brazier's stand, the campfire's stones and the ground shadows), the
// lit window, the door in its frame, the tree's parts, the swinging lantern and the inn sign, and the
// fire's palette and flame strip.
#include "FxYardPictures.h"

#include <dvkfixture/Canvas.h>
#include <dvkfixture/Materials.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace fxgen
{
namespace
{

using dvkfixture::CCanvas;
using dvkfixture::CShape;
using dvkfixture::FromArgb;
using dvkfixture::Mix;
using dvkfixture::SColour;
using dvkfixture::Shaded;
using dvkfixture::SmoothStep;
using dvkfixture::SPoint2;
using dvkfixture::WithAlpha;

constexpr float kPi = 3.14159265358979f;

// The backdrop's layout, in screen units.
constexpr float kHorizon = 548.0f;   // the foot of the house and of the garden wall
constexpr float kHouseLeft = 652.0f; // the facade's left corner
constexpr float kEaves = 110.0f;
constexpr float kRidge = 30.0f;
constexpr float kFloorBeam = 330.0f; // the timbered storey above, the stone one below
constexpr SPoint2 kBrazier = {460.0f, 540.0f};
constexpr SPoint2 kCampfire = {300.0f, 622.0f};

const SColour kNightTint = {0.55f, 0.6f, 0.8f, 1.0f};

bool Write(const CCanvas& canvas, const std::filesystem::path& path)
{
    if (canvas.WritePng(path))
        return true;
    std::fprintf(stderr, "fxgen: cannot write %s\n", path.string().c_str());
    return false;
}

// Night light: a surface colour seen by the moon, bluish and dim.
SColour Night(const SColour& c, float k = 1.0f)
{
    return {c.r * kNightTint.r * k, c.g * kNightTint.g * k, c.b * kNightTint.b * k, c.a};
}

float Hash(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}

// Fills a shape, visiting only the pixels of its bounding rectangle (the backdrop is large).
void FillIn(CCanvas& canvas, const CShape& shape, const CCanvas::Shader& shader, float l, float t, float r,
            float b)
{
    for (int y = std::max(0, int(t) - 1); y < std::min(canvas.Height(), int(b) + 2); ++y)
        for (int x = std::max(0, int(l) - 1); x < std::min(canvas.Width(), int(r) + 2); ++x)
        {
            const float coverage = shape.Coverage(x + 0.5f, y + 0.5f);
            if (coverage > 0.0f)
                canvas.Blend(x, y, shader(x + 0.5f, y + 0.5f), coverage);
        }
}

void FillIn(CCanvas& canvas, const CShape& shape, const SColour& colour, float l, float t, float r, float b)
{
    FillIn(
        canvas, shape, [&](float, float) { return colour; }, l, t, r, b);
}

// A soft dark ellipse on the ground under a thing standing there.
void GroundShadow(CCanvas& canvas, float cx, float cy, float rx, float ry, float opacity)
{
    for (int y = int(cy - ry * 2); y <= int(cy + ry * 2); ++y)
        for (int x = int(cx - rx * 1.6f); x <= int(cx + rx * 1.6f); ++x)
        {
            const float d = std::hypot((x + 0.5f - cx) / rx, (y + 0.5f - cy) / ry);
            canvas.Blend(x, y, {0.02f, 0.02f, 0.04f, opacity}, 1.0f - SmoothStep(0.4f, 1.3f, d));
        }
}

// Warm light thrown by a fire or a lit window over what is already painted.
void WarmLight(CCanvas& canvas, float cx, float cy, float radius, float strength)
{
    for (int y = std::max(0, int(cy - radius)); y < std::min(canvas.Height(), int(cy + radius)); ++y)
        for (int x = std::max(0, int(cx - radius)); x < std::min(canvas.Width(), int(cx + radius)); ++x)
        {
            const float d = std::hypot(x + 0.5f - cx, (y + 0.5f - cy) * 1.3f) / radius;
            if (d < 1.0f)
                canvas.Blend(x, y, {1.0f, 0.62f, 0.28f, strength}, (1.0f - d) * (1.0f - d));
        }
}

// ------------------------------------------------------------------ the backdrop, layer by layer

SColour SkyAt(float x, float y)
{
    const float t = std::clamp(y / kHorizon, 0.0f, 1.0f);
    SColour sky = Mix(FromArgb(0xFF070B20), FromArgb(0xFF27305A), std::pow(t, 1.4f));
    // The moon's halo behind the clouds, above the light shaft.
    const float moon = std::exp(-std::hypot(x - 510.0f, y - 20.0f) / 150.0f);
    sky = Mix(sky, FromArgb(0xFF8C9AC8), moon * 0.55f);
    // Stars where the sky is dark.
    const int cx = int(x / 3.0f), cy = int(y / 3.0f);
    if (Hash(cx, cy, 5) > 0.992f && y < 420.0f)
        sky = Mix(sky, SColour{1, 1, 0.92f, 1}, (1.0f - moon) * 0.8f * Hash(cx, cy, 6));
    return sky;
}

// The far roofs of the town beyond the garden wall, with a few lit windows.
float FarRoofTop(float x)
{
    const int house = int(std::floor(x / 58.0f));
    const float u = x / 58.0f - float(house);
    const float height = 60.0f + 70.0f * Hash(house, 0, 21);
    const float gable = Hash(house, 1, 21) > 0.5f ? 18.0f * (1.0f - std::fabs(u - 0.5f) * 2.0f) : 0.0f;
    return 478.0f - height - gable;
}

SColour FarTownAt(float x, float y, const SColour& under)
{
    if (y < FarRoofTop(x))
        return under;
    SColour town = Mix(FromArgb(0xFF161B30), FromArgb(0xFF1D2238), (y - 380.0f) / 100.0f);
    const int wx = int(x / 11.0f), wy = int(y / 15.0f);
    const float fx = x / 11.0f - float(wx), fy = y / 15.0f - float(wy);
    if (Hash(wx, wy, 31) > 0.97f && fx > 0.3f && fx < 0.75f && fy > 0.3f && fy < 0.75f)
        town = Mix(town, FromArgb(0xFFE8B060), 0.75f);
    return town;
}

// The garden wall across the back, behind the tree and up to the house.
SColour BackWallAt(float x, float y)
{
    const SColour stone = dvkfixture::Stone(x, y, FromArgb(0xFF6E6A66), 44.0f, 20.0f, 41);
    const float moss = SmoothStep(0.55f, 0.8f, dvkfixture::Fbm(x, y, 26.0f, 3, 43));
    return Night(Mix(stone, FromArgb(0xFF3E5030), moss * 0.6f), 0.62f + 0.2f * (y - 478.0f) / 70.0f);
}

// The yard: cobbles in perspective, a path of flagstones from the door, darker towards the front.
SColour GroundAt(float x, float y)
{
    const float depth = (y - kHorizon) / (768.0f - kHorizon);
    const float v = std::log(1.0f + depth * 9.0f) * 6.5f;
    const int row = int(std::floor(v));
    const float u = (x - 512.0f) / (0.25f + depth) / 34.0f + (row % 2 != 0 ? 0.5f : 0.0f);
    const int col = int(std::floor(u));
    const float fu = u - float(col) - 0.5f, fv = v - float(row) - 0.5f;
    // The path: from the door's step towards the front, its slabs larger.
    const float pathHalf = 44.0f + 120.0f * depth, pathX = 770.0f - 130.0f * depth;
    const bool onPath = std::fabs(x - pathX) < pathHalf;
    SColour stone;
    float gap;
    if (onPath)
    {
        const float pv = v * 0.5f, pu = (x - pathX) / pathHalf * 1.5f + (int(pv) % 2 != 0 ? 0.5f : 0.0f);
        const float du = pu - std::floor(pu) - 0.5f, dv = pv - std::floor(pv) - 0.5f;
        gap = SmoothStep(0.42f, 0.5f, std::max(std::fabs(du), std::fabs(dv)));
        stone = Shaded(FromArgb(0xFF8A8478), 0.85f + 0.3f * Hash(int(std::floor(pu)), int(pv), 51));
    }
    else
    {
        gap = SmoothStep(0.3f, 0.5f, std::hypot(fu, fv * 0.9f));
        stone = Shaded(FromArgb(0xFF6A645C), 0.75f + 0.45f * Hash(col, row, 52));
        // Each cobble is rounded: lit on its top, dark at its foot.
        stone = Shaded(stone, 1.05f - 0.5f * fv);
    }
    stone = Shaded(stone, 0.85f + 0.3f * dvkfixture::Fbm(x, y, 9.0f, 2, 53));
    const SColour joint = FromArgb(0xFF221E1C);
    SColour ground = Mix(stone, joint, gap);
    // Puddles of the rain catch the sky.
    const float wet = SmoothStep(0.62f, 0.72f, dvkfixture::Fbm(x * 0.5f, y * 1.6f, 70.0f, 3, 55));
    ground = Mix(ground, FromArgb(0xFF3A4468), wet * 0.6f);
    // Near the horizon the ground fades into the night; the front is lit by the moon's shaft.
    const float moon = std::exp(-std::pow((x - 510.0f) / 150.0f, 2.0f)) * (1.0f - depth * 0.6f);
    return Night(ground, 0.5f + 0.35f * depth + 0.45f * moon);
}

void PaintHouse(CCanvas& canvas)
{
    // The side wall, seen in perspective, in the shade.
    const CShape side =
        CShape::Polygon({{612, 128}, {kHouseLeft, kEaves}, {kHouseLeft, kHorizon}, {612, 538}});
    FillIn(
        canvas, side,
        [](float x, float y)
        { return Night(dvkfixture::Stone(x, y, FromArgb(0xFF6C645A), 30, 24, 61), 0.42f); },
        612, kEaves, kHouseLeft, kHorizon);
    // The facade: a timbered storey over a stone one.
    const SColour plaster = FromArgb(0xFFC8B898), timber = FromArgb(0xFF4A3020);
    FillIn(
        canvas, CShape::RoundedRect(kHouseLeft, kEaves, 1030, kHorizon, 0),
        [&](float x, float y)
        {
            if (y < kFloorBeam)
                return Night(dvkfixture::Plaster(x, y, plaster, 62), 0.62f);
            const SColour stone = dvkfixture::Stone(x, y, FromArgb(0xFF8A8070), 46, 23, 63);
            return Night(stone, y > kHorizon - 16 ? 0.45f : 0.62f);
        },
        kHouseLeft, kEaves, 1024, kHorizon);
    // The timbers: posts, the plates and the braces of the frame.
    const auto beam = [&](SPoint2 a, SPoint2 b, float w)
    {
        const CShape shape = CShape::Line(a, b, w);
        FillIn(
            canvas, shape,
            [&](float x, float y)
            { return Night(dvkfixture::WoodGrain(x, y, timber, 5, a.x == b.x, 67), 0.7f); },
            std::min(a.x, b.x) - w, std::min(a.y, b.y) - w, std::max(a.x, b.x) + w, std::max(a.y, b.y) + w);
    };
    for (float x : {kHouseLeft + 6, 700.0f, 860.0f, 1016.0f})
        beam({x, kEaves}, {x, kFloorBeam}, 11);
    beam({kHouseLeft, kEaves + 5}, {1030, kEaves + 5}, 11);
    beam({kHouseLeft, kFloorBeam}, {1030, kFloorBeam}, 13);
    beam({kHouseLeft + 8, kFloorBeam - 6}, {698, kEaves + 60}, 8);
    beam({862, kFloorBeam - 6}, {1014, kEaves + 10}, 8);
    beam({862, kEaves + 10}, {1014, kFloorBeam - 6}, 8);
    beam({700, 160}, {860, 160}, 7);
    // The roof over the eaves: slates in courses, its ridge against the sky.
    const CShape roof =
        CShape::Polygon({{626, kEaves + 6}, {1030, kEaves + 6}, {1030, kRidge}, {704, kRidge}});
    FillIn(
        canvas, roof,
        [](float x, float y)
        {
            const float course = (y - kRidge) / 12.0f;
            const int row = int(course);
            const float u = (x + (row % 2 != 0 ? 13.0f : 0.0f)) / 26.0f;
            const float fv = course - float(row), fu = u - std::floor(u);
            const float edge = std::max(SmoothStep(0.82f, 1.0f, fv), SmoothStep(0.9f, 1.0f, fu));
            SColour slate = Shaded(FromArgb(0xFF4A5060), 0.8f + 0.35f * Hash(int(u), row, 71) - 0.25f * fv);
            slate = Mix(slate, FromArgb(0xFF15171E), edge * 0.8f);
            return Night(slate, 0.8f);
        },
        626, kRidge, 1024, kEaves + 8);
    FillIn(canvas, CShape::Line({704, kRidge}, {1030, kRidge}, 4), FromArgb(0xFF6A7698), 700, kRidge - 4,
           1024, kRidge + 4);
    FillIn(canvas, CShape::Line({626, kEaves + 6}, {704, kRidge}, 3), FromArgb(0xFF58628A), 620, kRidge - 4,
           708, kEaves + 10);
    // The eaves' shadow on the wall and the chimney on the ridge.
    FillIn(
        canvas, CShape::RoundedRect(612, kEaves + 6, 1030, kEaves + 20, 0),
        [](float, float y) {
            return SColour{0, 0, 0, 0.5f * (1.0f - (y - kEaves - 6) / 14.0f)};
        },
        612, kEaves + 6, 1024, kEaves + 20);
    const CShape chimney = CShape::RoundedRect(930, 2, 972, kRidge + 20, 0);
    FillIn(
        canvas, chimney,
        [](float x, float y)
        { return Night(dvkfixture::Stone(x, y, FromArgb(0xFF8A4A38), 14, 7, 73), x < 940 ? 0.9f : 0.6f); },
        930, 2, 972, kRidge + 20);
    FillIn(canvas, CShape::RoundedRect(925, 0, 977, 8, 1), Night(FromArgb(0xFF6A6A6A), 0.8f), 925, 0, 977, 8);

    // The window's frame, shutters and sill (its panes are the lamp's picture).
    const dvkfixture::SScreenRect window = {720, 180, 840, 300};
    const SColour shutter = FromArgb(0xFF3C5A48);
    for (float l : {684.0f, 846.0f})
        FillIn(
            canvas, CShape::RoundedRect(l, 174, l + 30, 306, 2),
            [&](float x, float y)
            {
                const float slat = 0.8f + 0.2f * std::fabs(std::sin((y - 174) * kPi / 9.0f));
                return Night(dvkfixture::WoodGrain(x, y, shutter, 4, true, 75), 0.8f * slat);
            },
            l, 174, l + 30, 306);
    FillIn(canvas,
           CShape::RoundedRect(window.left - 8, window.top - 8, window.right + 8, window.bottom + 6, 2),
           Night(timber, 0.9f), window.left - 8, window.top - 8, window.right + 8, window.bottom + 6);
    FillIn(
        canvas, CShape::RoundedRect(window.left, window.top, window.right, window.bottom, 0),
        [&](float x, float y)
        {
            // Dark glass: the night sky's reflection.
            const float t = (y - window.top) / (window.bottom - window.top);
            return Mix(FromArgb(0xFF222A48), FromArgb(0xFF0C0E18), t + 0.2f * std::sin(x * 0.05f));
        },
        window.left, window.top, window.right, window.bottom);
    FillIn(canvas,
           CShape::RoundedRect(window.left - 14, window.bottom + 2, window.right + 14, window.bottom + 12, 2),
           Night(FromArgb(0xFFA09888), 0.75f), window.left - 14, window.bottom + 2, window.right + 14,
           window.bottom + 12);

    // The door's stone arch and its recess, and the step before it.
    const CShape arch =
        CShape::RoundedRect(718, 396, 822, kHorizon - 8, 0)
            .Union(CShape::Ellipse(770, 400, 52, 52).Intersect(CShape::RoundedRect(718, 340, 822, 402, 0)));
    FillIn(
        canvas, arch,
        [](float x, float y)
        {
            // Voussoirs: wedges radiating from the arch's centre.
            const float a = std::atan2(y - 400.0f, x - 770.0f);
            const int block = y < 400 ? int((a + kPi) / (kPi / 9.0f)) : int(y / 26.0f) + 50;
            return Night(Shaded(FromArgb(0xFFA09888), 0.8f + 0.3f * Hash(block, 0, 77)), 0.72f);
        },
        718, 340, 822, kHorizon);
    FillIn(canvas, CShape::RoundedRect(730, 360 + 40, 810, kHorizon - 8, 0), FromArgb(0xFF0A0A0E), 728, 396,
           812, kHorizon);
    FillIn(canvas, CShape::Ellipse(770, 400, 40, 40), FromArgb(0xFF0A0A0E), 728, 356, 812, 404);
    FillIn(canvas, CShape::RoundedRect(712, kHorizon - 10, 828, kHorizon + 4, 2),
           Night(FromArgb(0xFFB0A898), 0.75f), 712, kHorizon - 10, 828, kHorizon + 4);

    // The banner pole's wall straps and the lantern's wrought bracket under the eaves.
    for (float y : {380.0f, 466.0f})
        FillIn(canvas, CShape::RoundedRect(866, y, 890, y + 7, 2), Night(FromArgb(0xFF404048)), 866, y, 890,
               y + 7);
    const SColour iron = FromArgb(0xFF2A2A30);
    FillIn(canvas, CShape::Line({972, kEaves + 22}, {kLanternPivot.x - 2, kLanternPivot.y}, 4), iron, 910,
           kEaves + 10, 980, kEaves + 30);
    FillIn(canvas, CShape::Line({972, kEaves + 22}, {950, kEaves + 44}, 3), iron, 940, kEaves + 10, 980,
           kEaves + 50);
    FillIn(canvas, CShape::RoundedRect(968, kEaves + 14, 978, kEaves + 52, 2), iron, 966, kEaves + 12, 980,
           kEaves + 54);
}

// The brazier: an iron bowl on three legs, its embers glowing; the fire stands in it.
void PaintBrazier(CCanvas& canvas)
{
    const SColour iron = FromArgb(0xFF34302E);
    GroundShadow(canvas, kBrazier.x, 616, 54, 8, 0.6f);
    for (float dx : {-30.0f, 0.0f, 30.0f})
        FillIn(
            canvas, CShape::Line({kBrazier.x + dx * 0.6f, kBrazier.y + 14}, {kBrazier.x + dx, 614}, 5),
            [&](float x, float)
            {
                // Lit from the fire above and the moon on the right.
                const float side = std::clamp((x - kBrazier.x - dx) / 2.5f, -1.0f, 1.0f);
                return Night(FromArgb(0xFF6A5A50), 1.0f + 0.4f * side);
            },
            kBrazier.x - 40, kBrazier.y, kBrazier.x + 40, 618);
    const CShape bowl = CShape::Ellipse(kBrazier.x, kBrazier.y, 42, 22)
                            .Intersect(CShape::RoundedRect(kBrazier.x - 50, kBrazier.y - 2, kBrazier.x + 50,
                                                           kBrazier.y + 30, 0));
    FillIn(
        canvas, bowl,
        [&](float x, float y)
        {
            const float lit = 1.0f - SmoothStep(0.0f, 24.0f, y - kBrazier.y);
            return Mix(Night(iron), FromArgb(0xFFB05020),
                       lit * 0.55f * (1.0f - std::fabs(x - kBrazier.x) / 50));
        },
        kBrazier.x - 44, kBrazier.y - 4, kBrazier.x + 44, kBrazier.y + 24);
    // The embers in the bowl's mouth and the rim.
    FillIn(
        canvas, CShape::Ellipse(kBrazier.x, kBrazier.y, 40, 6),
        [](float x, float y)
        {
            const float n = dvkfixture::Fbm(x, y, 5.0f, 2, 81);
            return Mix(FromArgb(0xFF601808), FromArgb(0xFFFFB040), SmoothStep(0.4f, 0.8f, n));
        },
        kBrazier.x - 42, kBrazier.y - 8, kBrazier.x + 42, kBrazier.y + 8);
    for (float side : {-1.0f, 1.0f})
        FillIn(canvas, CShape::Ellipse(kBrazier.x + side * 40, kBrazier.y, 5, 4), FromArgb(0xFF5A4A40),
               kBrazier.x - 48, kBrazier.y - 6, kBrazier.x + 48, kBrazier.y + 6);
    WarmLight(canvas, kBrazier.x, kBrazier.y - 30, 170, 0.3f);
}

// The campfire: a ring of stones about crossed logs, the embers between them.
void PaintCampfire(CCanvas& canvas)
{
    GroundShadow(canvas, kCampfire.x, kCampfire.y + 2, 56, 9, 0.5f);
    FillIn(
        canvas, CShape::Ellipse(kCampfire.x, kCampfire.y, 36, 8),
        [](float x, float y)
        {
            const float n = dvkfixture::Fbm(x, y, 4.0f, 2, 83);
            return Mix(FromArgb(0xFF3A1208), FromArgb(0xFFFF9030), SmoothStep(0.45f, 0.85f, n));
        },
        kCampfire.x - 40, kCampfire.y - 10, kCampfire.x + 40, kCampfire.y + 10);
    const SColour log = FromArgb(0xFF5A3A22);
    for (float side : {-1.0f, 1.0f})
    {
        const SPoint2 a{kCampfire.x - side * 34, kCampfire.y + 4},
            b{kCampfire.x + side * 10, kCampfire.y - 14};
        FillIn(
            canvas, CShape::Line(a, b, 9),
            [&](float x, float y)
            {
                const float glow = 1.0f - std::min(1.0f, std::fabs(x - kCampfire.x) / 30.0f);
                return Mix(Night(dvkfixture::WoodGrain(x, y, log, 3, false, 85)), FromArgb(0xFFB04818),
                           glow * 0.6f);
            },
            kCampfire.x - 46, kCampfire.y - 24, kCampfire.x + 46, kCampfire.y + 14);
    }
    for (int i = 0; i < 9; ++i)
    {
        const float a = kPi * (0.05f + 0.9f * float(i) / 8.0f);
        const float x = kCampfire.x + std::cos(a) * 44, y = kCampfire.y + std::sin(a) * 10 - 2;
        const CShape stone = CShape::Ellipse(x, y, 9, 6);
        FillIn(
            canvas, stone,
            [&](float px, float py)
            {
                const float lit = dvkfixture::SphereLight((px - x) / 9.0f, (py - y) / 6.0f);
                return Night(Shaded(FromArgb(0xFF8A8278), 0.5f + 0.6f * lit + 0.2f * Hash(i, 0, 87)));
            },
            x - 10, y - 7, x + 10, y + 7);
    }
    WarmLight(canvas, kCampfire.x, kCampfire.y - 20, 150, 0.32f);
}

// The signpost by the tree the inn sign hangs from.
void PaintSignpost(CCanvas& canvas)
{
    const SColour wood = FromArgb(0xFF5A4028);
    GroundShadow(canvas, 277, 604, 18, 4, 0.5f);
    const auto post = [&](float l, float t, float r, float b, bool vertical)
    {
        FillIn(
            canvas, CShape::RoundedRect(l, t, r, b, 2),
            [&](float x, float y)
            { return Night(dvkfixture::WoodGrain(x, y, wood, 3, vertical, 89), vertical ? 0.9f : 1.0f); },
            l, t, r, b);
    };
    post(272, kSignHook.y - 8, 282, 604, true);
    post(kSignHook.x - 14, kSignHook.y - 8, 284, kSignHook.y, false);
    FillIn(canvas, CShape::Line({276, kSignHook.y + 20}, {256, kSignHook.y}, 3), Night(wood, 0.8f), 250,
           kSignHook.y - 2, 280, kSignHook.y + 24);
}

CCanvas Backdrop()
{
    CCanvas canvas(1024, 768);
    canvas.FillAll(
        [](float x, float y)
        {
            if (y >= kHorizon)
                return GroundAt(x, y);
            SColour c = FarTownAt(x, y, SkyAt(x, y));
            if (y > 478.0f && x < kHouseLeft)
                c = y < 486.0f ? Night(FromArgb(0xFF8A867E), 0.75f) : BackWallAt(x, y);
            return c;
        });
    // The wall's foot in the shade of the night.
    FillIn(
        canvas, CShape::RoundedRect(0, kHorizon, 1024, kHorizon + 14, 0),
        [](float, float y) {
            return SColour{0, 0, 0, 0.45f * (1.0f - (y - kHorizon) / 14.0f)};
        },
        0, kHorizon, 1024, kHorizon + 14);
    PaintHouse(canvas);
    // The shadows of the things standing in the yard (the crate, shown in the second episode only, has
    // its own).
    GroundShadow(canvas, 150, 624, 80, 10, 0.6f);                // the tree
    GroundShadow(canvas, 940, kScreenRect.bottom, 78, 7, 0.55f); // the lantern box
    GroundShadow(canvas, 220, 610, 30, 5, 0.45f);                // the cat
    PaintSignpost(canvas);
    PaintBrazier(canvas);
    PaintCampfire(canvas);
    // Light from the window and the door's step.
    WarmLight(canvas, 780, 320, 130, 0.12f);
    // The corners fall into the night.
    canvas.FillAll(
        [](float x, float y)
        {
            const float r = std::hypot(x / 1024.0f - 0.5f, y / 768.0f - 0.45f) * 1.414f;
            return SColour{0.01f, 0.01f, 0.04f, 0.5f * SmoothStep(0.6f, 1.2f, r)};
        });
    return canvas;
}

// ------------------------------------------------------------------ the lit window and the door

// The window's panes lit from within: warm glass with its mullions, a curtain drawn to one side.
CCanvas LitWindow()
{
    const int w = 120, h = 120;
    CCanvas canvas(w, h);
    canvas.FillAll(
        [&](float x, float y)
        {
            const float glow = std::exp(-std::hypot(x - 70.0f, y - 70.0f) / 70.0f);
            SColour c = Mix(FromArgb(0xFFB86A28), FromArgb(0xFFFFE6A0), glow);
            // A curtain hangs on the left, folded.
            if (x < 26.0f + 6.0f * std::sin(y * 0.12f))
                c = Shaded(FromArgb(0xFFB04838), 0.7f + 0.3f * std::sin(x * 0.6f));
            return c;
        });
    const SColour lead = FromArgb(0xFF2A1A10);
    for (float x : {float(w) / 2})
        canvas.Fill(CShape::RoundedRect(x - 3, 0, x + 3, float(h), 0), lead);
    canvas.Fill(CShape::RoundedRect(0, float(h) / 2 - 3, float(w), float(h) / 2 + 3, 0), lead);
    for (float x : {30.0f, 90.0f})
        canvas.Fill(CShape::RoundedRect(x - 1, 0, x + 1, float(h), 0), WithAlpha(lead, 0.8f));
    for (float y : {30.0f, 90.0f})
        canvas.Fill(CShape::RoundedRect(0, y - 1, float(w), y + 1, 0), WithAlpha(lead, 0.8f));
    // A pot of flowers on the inner sill.
    canvas.Fill(CShape::RoundedRect(76, 98, 100, 118, 3), FromArgb(0xFF8A4A2A));
    canvas.Fill(CShape::Ellipse(88, 90, 14, 9), FromArgb(0xFF3A6A30));
    canvas.Fill(CShape::Ellipse(84, 86, 4, 4), FromArgb(0xFFE84A60));
    canvas.Fill(CShape::Ellipse(94, 88, 4, 4), FromArgb(0xFFF0D040));
    canvas.Outline(CShape::RoundedRect(0, 0, float(w), float(h), 0), 4.0f, lead);
    return canvas;
}

// The door: planks in the round-topped opening, iron straps and a ring.
CCanvas Door()
{
    const int w = 80, h = 180;
    CCanvas canvas(w, h);
    const CShape opening = CShape::RoundedRect(2, 40, float(w) - 2, float(h), 0)
                               .Union(CShape::Ellipse(float(w) / 2, 42, float(w) / 2 - 2, 40));
    const SColour wood = FromArgb(0xFF6A4428);
    canvas.Fill(opening,
                [&](float x, float y)
                {
                    const float plank = std::fabs(std::sin((x - 2) * kPi / 19.0f));
                    const SColour grain = dvkfixture::WoodGrain(x, y, wood, 4, true, 91);
                    return Night(grain, 0.75f + 0.3f * SmoothStep(0.0f, 0.25f, plank) - 0.15f * y / h);
                });
    for (float y : {62.0f, 150.0f})
        canvas.Fill(CShape::RoundedRect(4, y, float(w) - 4, y + 7, 1), [&](float x, float yy)
                    { return dvkfixture::Metal(x, yy - y, FromArgb(0xFF48484E), 7, 93); });
    for (float y : {65.5f, 153.5f})
        for (float x : {12.0f, 40.0f, 68.0f})
            canvas.Fill(CShape::Ellipse(x, y, 2, 2), FromArgb(0xFF202024));
    canvas.Outline(CShape::Ellipse(60, 106, 7, 7), 2.5f, FromArgb(0xFF9A8A50));
    canvas.Fill(CShape::Ellipse(60, 99, 3, 3), FromArgb(0xFF3A3A40));
    canvas.Bevel(opening, 3, 0.4f);
    canvas.Outline(opening, 1.5f, SColour{0, 0, 0, 0.8f});
    // Warm light under the door.
    canvas.Fill(CShape::RoundedRect(4, float(h) - 3, float(w) - 4, float(h), 0), FromArgb(0xFFE0A050));
    return canvas;
}

// ------------------------------------------------------------------ the tree

// Bark: furrows running along the wood, lit from the moon on the right.
SColour Bark(float x, float y, float lit)
{
    const float furrow = dvkfixture::Fbm(x * 3.0f, y * 0.35f, 8.0f, 3, 101);
    const SColour bark = Mix(FromArgb(0xFF2A1E16), FromArgb(0xFF6A5644), SmoothStep(0.3f, 0.75f, furrow));
    return Night(bark, 0.6f + 0.7f * lit);
}

// A tapering limb along a curve from `a` to `b`, widths `wa` and `wb`.
void Limb(CCanvas& canvas, SPoint2 a, SPoint2 b, float wa, float wb, float bend)
{
    const int steps = 12;
    SPoint2 prev = a;
    for (int i = 1; i <= steps; ++i)
    {
        const float t = float(i) / steps;
        const SPoint2 at{a.x + (b.x - a.x) * t + bend * std::sin(t * kPi), a.y + (b.y - a.y) * t};
        const float width = wa + (wb - wa) * t;
        const CShape piece = CShape::Line(prev, at, width);
        const SPoint2 mid{(prev.x + at.x) / 2, (prev.y + at.y) / 2};
        FillIn(
            canvas, piece,
            [&](float x, float y)
            {
                const float across = std::clamp((x - mid.x) / (width * 0.5f), -1.0f, 1.0f);
                return Bark(x, y, 0.5f + 0.5f * across);
            },
            std::min(prev.x, at.x) - width, std::min(prev.y, at.y) - width, std::max(prev.x, at.x) + width,
            std::max(prev.y, at.y) + width);
        prev = at;
    }
}

// A clump of leaves: a mound of small leaves lit from the upper right, dark underneath.
void LeafClump(CCanvas& canvas, float cx, float cy, float r, uint32_t seed, float light)
{
    uint32_t h = seed * 2654435761u + 1u;
    const auto next = [&h]
    {
        h = h * 1664525u + 1013904223u;
        return float(h >> 8) / float(1u << 24);
    };
    const int leaves = int(r * r / 14.0f);
    for (int i = 0; i < leaves; ++i)
    {
        const float a = next() * 2 * kPi, d = std::sqrt(next()) * r;
        const float x = cx + std::cos(a) * d, y = cy + std::sin(a) * d * 0.8f;
        // The moon lights the clump's upper right.
        const float lit = std::clamp(0.5f + ((x - cx) * 0.5f - (y - cy)) / (r * 1.6f), 0.0f, 1.0f) * light;
        const float size = 4.0f + 3.5f * next(), angle = next() * 2 * kPi;
        const float c = std::cos(angle), s = std::sin(angle);
        std::vector<SPoint2> outline;
        for (int k = 0; k < 8; ++k)
        {
            const float t = float(k) / 8.0f * 2 * kPi;
            const float along = std::cos(t) * size, across = std::sin(t) * size * 0.45f;
            outline.push_back({x + c * along - s * across, y + s * along + c * across});
        }
        const SColour leaf = Mix(FromArgb(0xFF0E2410), FromArgb(0xFF6A9A48), lit * (0.75f + 0.25f * next()));
        FillIn(canvas, CShape::Polygon(outline), leaf, x - size, y - size, x + size, y + size);
    }
}

CCanvas Trunk()
{
    const dvkfixture::SScreenRect& r = kTreeTrunk;
    const float w = r.right - r.left, h = r.bottom - r.top;
    CCanvas canvas{int(w), int(h)};
    const CShape trunk = CShape::Polygon({{w * 0.3f, 0},
                                          {w * 0.7f, 0},
                                          {w * 0.72f, h * 0.6f},
                                          {w * 0.86f, h * 0.94f},
                                          {w, h},
                                          {0, h},
                                          {w * 0.14f, h * 0.94f},
                                          {w * 0.28f, h * 0.6f}});
    canvas.Fill(trunk,
                [&](float x, float y)
                {
                    const float half = w * (0.2f + 0.3f * SmoothStep(h * 0.6f, h, y));
                    return Bark(x, y, 0.5f + 0.5f * std::clamp((x - w / 2) / half, -1.0f, 1.0f));
                });
    // A knot hole.
    canvas.Fill(CShape::Ellipse(w * 0.45f, h * 0.4f, 5, 8), FromArgb(0xFF120C08));
    return canvas;
}

// A branch in its rectangle: from the foot's middle (where it turns) up to `tip` (picture units), with
// leaves about its tip.
CCanvas Branch(const dvkfixture::SScreenRect& r, SPoint2 tip, float bend, uint32_t seed)
{
    const float w = r.right - r.left, h = r.bottom - r.top;
    CCanvas canvas{int(w), int(h)};
    Limb(canvas, {w / 2, h - 2}, tip, 16, 5, bend);
    const SPoint2 mid{(w / 2 + tip.x) / 2 + bend, (h + tip.y) / 2};
    Limb(canvas, mid, {mid.x + (tip.x - w / 2) * 0.4f, tip.y + 10}, 7, 3, 0);
    LeafClump(canvas, tip.x, tip.y + 6, 26, seed, 0.9f);
    LeafClump(canvas, mid.x + (tip.x - w / 2) * 0.4f, tip.y + 18, 18, seed + 1, 0.8f);
    return canvas;
}

// The canopy: clumps of leaves, the far ones dark, the near lit from the moon.
CCanvas Crown()
{
    const dvkfixture::SScreenRect& r = kTreeCrown;
    const float w = r.right - r.left, h = r.bottom - r.top;
    CCanvas canvas{int(w), int(h)};
    Limb(canvas, {w / 2, h - 2}, {w * 0.45f, h * 0.35f}, 12, 4, -10);
    Limb(canvas, {w / 2, h * 0.6f}, {w * 0.75f, h * 0.3f}, 8, 3, 6);
    struct SClump
    {
        float x, y, r, light;
    };
    const SClump clumps[] = {
        {0.50f, 0.40f, 0.36f, 0.45f}, {0.26f, 0.48f, 0.24f, 0.55f}, {0.74f, 0.46f, 0.24f, 0.6f},
        {0.40f, 0.22f, 0.24f, 0.7f},  {0.64f, 0.20f, 0.22f, 0.8f},  {0.18f, 0.64f, 0.18f, 0.6f},
        {0.82f, 0.66f, 0.18f, 0.75f}, {0.50f, 0.62f, 0.22f, 0.7f},  {0.32f, 0.70f, 0.16f, 0.8f},
        {0.68f, 0.72f, 0.16f, 0.9f},  {0.52f, 0.12f, 0.16f, 1.0f},  {0.78f, 0.32f, 0.16f, 1.0f},
    };
    uint32_t seed = 201;
    for (const SClump& c : clumps)
        LeafClump(canvas, c.x * w, c.y * h, c.r * std::min(w, h * 1.1f), seed++, c.light);
    return canvas;
}

// ------------------------------------------------------------------ the swinging lantern and the sign

// Pose `i` of 8 of the lantern swinging under its bracket: its chain from the pivot to the lantern.
CCanvas LanternPose(int i)
{
    const dvkfixture::SScreenRect r = LanternPoseRect(i);
    CCanvas canvas{int(r.right - r.left), int(r.bottom - r.top)};
    const SPoint2 pivot{kLanternPivot.x - r.left, kLanternPivot.y - r.top};
    const SPoint2 top{LanternCentre(i).x - r.left, LanternCentre(i).y - r.top - 14};
    canvas.Fill(CShape::Line(pivot, top, 2), FromArgb(0xFF2A2A30));
    const float cx = top.x, cy = top.y + 14;
    canvas.Glow(CShape::Ellipse(cx, cy, 8, 10), 14, SColour{1.0f, 0.75f, 0.35f, 0.45f});
    canvas.Fill(CShape::Polygon({{cx - 7, cy - 14}, {cx + 7, cy - 14}, {cx, cy - 20}}), FromArgb(0xFF2A2A30));
    const CShape glass = CShape::RoundedRect(cx - 8, cy - 12, cx + 8, cy + 10, 2);
    canvas.Fill(
        glass, [&](float x, float y)
        { return Mix(FromArgb(0xFFFFF0B0), FromArgb(0xFFE08830), std::hypot(x - cx, y - cy) / 12.0f); });
    for (float dx : {-8.0f, 0.0f, 8.0f})
        canvas.Fill(CShape::RoundedRect(cx + dx - 1, cy - 12, cx + dx + 1, cy + 10, 0), FromArgb(0xFF2A2A30));
    canvas.Fill(CShape::RoundedRect(cx - 10, cy + 9, cx + 10, cy + 13, 1), FromArgb(0xFF2A2A30));
    return canvas;
}

// The inn sign: a board on two chains from one hook, a moth painted on it.
CCanvas Sign()
{
    const int w = 60, h = 75;
    CCanvas canvas(w, h);
    const SColour chain = FromArgb(0xFF8A8A90);
    canvas.Fill(CShape::Line({30, 2}, {8, 26}, 1.6f), chain);
    canvas.Fill(CShape::Line({30, 2}, {52, 26}, 1.6f), chain);
    canvas.Outline(CShape::Ellipse(30, 3, 3, 3), 1.5f, chain);
    const CShape board = CShape::RoundedRect(3, 26, 57, 72, 4);
    canvas.Shadow(board, 2, 2, 2, 0.4f);
    canvas.Fill(board, [](float x, float y)
                { return Night(dvkfixture::WoodGrain(x, y, FromArgb(0xFF8A6038), 3, false, 111), 1.1f); });
    canvas.Bevel(board, 2.5f, 0.5f);
    canvas.Outline(CShape::RoundedRect(7, 30, 53, 68, 3), 1.5f, FromArgb(0xFFC8A050));
    // The moth, the inn's emblem.
    const SColour moth = FromArgb(0xFFF0E0B0);
    for (float side : {-1.0f, 1.0f})
    {
        canvas.Fill(CShape::Ellipse(30 + side * 8, 44, 8, 6), moth);
        canvas.Fill(CShape::Ellipse(30 + side * 6, 54, 5, 4), Shaded(moth, 0.8f));
    }
    canvas.Fill(CShape::Ellipse(30, 49, 2, 8), FromArgb(0xFF4A3A20));
    canvas.Outline(board, 1.0f, SColour{0, 0, 0, 0.7f});
    return canvas;
}

// ------------------------------------------------------------------ the fire's colours

// The fire's palette, 100 heats: clear when cold, deep red, orange, yellow, nearly white at the hottest,
// its alpha rising with the heat so that the flames' edges fade.
CCanvas FirePalette()
{
    CCanvas canvas(100, 1);
    canvas.FillAll(
        [](float x, float)
        {
            const float t = std::clamp((x - 8.0f) / 90.0f, 0.0f, 1.0f);
            const SColour red = FromArgb(0xFF901808), orange = FromArgb(0xFFF06818),
                          yellow = FromArgb(0xFFFFC840), white = FromArgb(0xFFFFF4C8);
            SColour c = t < 0.35f   ? Mix(red, orange, t / 0.35f)
                        : t < 0.75f ? Mix(orange, yellow, (t - 0.35f) / 0.4f)
                                    : Mix(yellow, white, (t - 0.75f) / 0.25f);
            c.a = SmoothStep(0.1f, 0.6f, t);
            return c;
        });
    return canvas;
}

// The flame particles' strip: 32 frames side by side, a tongue of flame that narrows and thins as the
// frames go on (the particle's colour tints it).
CCanvas FlameStrip()
{
    const int frame = 48;
    CCanvas canvas(frame * 32, frame);
    canvas.FillAll(
        [&](float x, float y)
        {
            const int i = int(x / frame);
            const float u = (x - float(i * frame)) / frame * 2 - 1, v = y / frame; // v 0 at the top
            const float age = float(i) / 31.0f;
            // A teardrop inside the frame: a round foot below, drawn up to a flickering point.
            const float rx = 0.5f * (1.0f - 0.4f * age), foot = 0.66f, tip = 0.08f;
            const float sway = 0.12f * std::sin(v * 7.0f + float(i) * 0.8f) * (foot - std::min(v, foot));
            float d = 2.0f;
            if (v >= foot)
                d = std::hypot((u - sway) / rx, (v - foot) / 0.28f);
            else if (v > tip)
                d = std::fabs(u - sway) / (rx * std::pow((v - tip) / (foot - tip), 0.7f) + 1e-3f);
            const float body = 1.0f - SmoothStep(0.55f, 1.0f, d);
            const float core = 1.0f - SmoothStep(0.0f, 0.7f, d);
            return SColour{1.0f, 0.75f + 0.25f * core, 0.45f + 0.5f * core, body * (1.0f - 0.9f * age)};
        });
    return canvas;
}

} // namespace

dvkfixture::SScreenRect LanternPoseRect(int i)
{
    const SPoint2 c = LanternCentre(i);
    return {std::min(kLanternPivot.x, c.x) - 16, kLanternPivot.y - 2, std::max(kLanternPivot.x, c.x) + 16,
            c.y + 16};
}

SPoint2 LanternCentre(int i)
{
    const float swing = 0.5f * std::sin(float(i) * kPi / 4.0f); // radians
    return {kLanternPivot.x + kLanternChain * std::sin(swing),
            kLanternPivot.y + kLanternChain * std::cos(swing)};
}

bool WriteFxYardBackdrop(const std::filesystem::path& tex)
{
    bool ok = Write(Backdrop(), tex / "fx_fon.png");
    ok = Write(LitWindow(), tex / "fx_window.png") && ok;
    ok = Write(Door(), tex / "fx_door.png") && ok;
    ok = Write(Trunk(), tex / "fx_trunk.png") && ok;
    ok = Write(Branch(kTreeBranchL, {40, 30}, -12, 301), tex / "fx_branch_l.png") && ok;
    ok = Write(Branch(kTreeBranchR, {130, 30}, 10, 311), tex / "fx_branch_r.png") && ok;
    ok = Write(Crown(), tex / "fx_crown.png") && ok;
    for (int i = 0; i < 8; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "fx_pend_%02d.png", i + 1);
        ok = Write(LanternPose(i), tex / name) && ok;
    }
    ok = Write(Sign(), tex / "fx_sign.png") && ok;
    ok = Write(FirePalette(), tex / "fx_fire_palette.png") && ok;
    return Write(FlameStrip(), tex / "FX_part_fire_x32_2.png") && ok;
}

} // namespace fxgen
