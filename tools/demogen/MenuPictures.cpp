// The main menu's scene pictures. The cave is lit by three lights (the two torches and the portal), each
// surface shaded by its own relief; everything that does not move is painted into it, so the scene keeps
// its few objects.
#include "MenuPictures.h"

#include <dvkfixture/Materials.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace demogen
{

namespace
{

using dvkfixture::CCanvas;
using dvkfixture::CShape;
using dvkfixture::Fbm;
using dvkfixture::SColour;
using dvkfixture::SmoothStep;
using dvkfixture::SPoint2;
using dvkfixture::WithAlpha;

constexpr float kPi = 3.14159265f;

struct SRgbF
{
    float r = 0, g = 0, b = 0;
};

SRgbF operator*(const SRgbF& a, float k)
{
    return {a.r * k, a.g * k, a.b * k};
}

SRgbF operator*(const SRgbF& a, const SRgbF& b)
{
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}

SRgbF operator+(const SRgbF& a, const SRgbF& b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}

SRgbF Lerp(const SRgbF& a, const SRgbF& b, float t)
{
    return a + (b + a * -1.0f) * t;
}

// A light of the cave: where it is, its colour and how far it reaches.
struct SLight
{
    float x, y, height;
    SRgbF colour;
    float radius;
};

// Screen points of the scene's lit things; the objects of the menu scene sit on them.
constexpr float kPortalX = 770, kPortalY = 320;
constexpr float kTorchLX = 555, kTorchRX = 985, kTorchY = 288;

const std::array<SLight, 4> kLights = {{
    {kTorchLX, kTorchY, 60, {1.00f, 0.58f, 0.25f}, 190},
    {kTorchRX, kTorchY, 60, {1.00f, 0.58f, 0.25f}, 170},
    {kPortalX, kPortalY, 90, {0.55f, 0.45f, 1.00f}, 240},
    {268, 440, 40, {0.22f, 0.40f, 0.50f}, 150}, // the cold light out of the passage
}};
const SRgbF kAmbient{0.12f, 0.12f, 0.17f};

// The light falling on a surface point with the relief normal (nx, ny, nz) (nz towards the viewer).
SRgbF LightAt(float x, float y, float nx, float ny, float nz)
{
    SRgbF sum = kAmbient;
    for (const SLight& light : kLights)
    {
        const float dx = light.x - x, dy = light.y - y, dz = light.height;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        const float facing = std::max((dx * nx + dy * ny + dz * nz) / d, 0.0f);
        const float q = std::hypot(dx, dy) / light.radius;
        const float falloff = 1.0f / ((1.0f + q * q) * (1.0f + q * q));
        sum = sum + light.colour * (falloff * (0.35f + 0.9f * facing));
    }
    return sum;
}

// Rock: mottled grey-brown with cracks, its relief lit by the cave's lights. `relief` scales the bumps.
SRgbF Rock(float x, float y, const SRgbF& base, float relief, uint32_t seed)
{
    const auto height = [seed](float px, float py)
    {
        const float ridges = 1.0f - std::fabs(2.0f * Fbm(px, py, 70.0f, 4, seed + 7u) - 1.0f);
        return Fbm(px, py, 110.0f, 5, seed) + 0.35f * ridges * ridges;
    };
    const float h = height(x, y);
    const float gx = height(x + 1.5f, y) - h, gy = height(x, y + 1.5f) - h;
    const float nx = -gx * relief, ny = -gy * relief, nz = 1.0f, n = std::sqrt(nx * nx + ny * ny + nz * nz);
    const float mottle = 0.6f + 0.55f * Fbm(x, y, 40.0f, 4, seed + 31u);
    const float crack = SmoothStep(0.035f, 0.0f, std::fabs(Fbm(x, y, 90.0f, 3, seed + 53u) - 0.5f));
    return base * (mottle * (1.0f - 0.55f * crack)) * LightAt(x, y, nx / n, ny / n, nz / n);
}

// 0..1 noise along one axis.
float Noise1(float t, uint32_t seed)
{
    return dvkfixture::ValueNoise(t, 0.5f, seed);
}

// A stalactite hanging from `top`: its half width at a depth below the top, zero past its tip.
struct SStalactite
{
    float x, top, width, length;
};

const std::array<SStalactite, 16> kStalactites = {{
    {150, 60, 46, 150},
    {232, 50, 30, 95},
    {300, 60, 40, 130},
    {372, 40, 24, 80},
    {430, 50, 34, 120},
    {488, 40, 22, 70},
    {545, 50, 36, 120},
    {612, 40, 20, 60},
    {668, 45, 28, 88},
    {735, 40, 18, 56},
    {802, 45, 30, 96},
    {860, 40, 20, 64},
    {915, 45, 34, 118},
    {968, 40, 22, 74},
    {55, 60, 50, 190},
    {1005, 45, 40, 160},
}};

// The ceiling's lower edge above the view.
float CeilingY(float x)
{
    return 34.0f + 44.0f * Noise1(x / 90.0f, 11u) + 18.0f * Noise1(x / 23.0f, 12u);
}

// The near rock walls framing the view on the left and right.
float LeftWallX(float y)
{
    return 70.0f + 60.0f * Noise1(y / 120.0f, 21u) + 18.0f * Noise1(y / 31.0f, 22u) +
           (y > 560 ? (y - 560) * 0.5f : 0.0f);
}

float RightWallX(float y)
{
    return 1004.0f - 22.0f * Noise1(y / 100.0f, 23u) - 8.0f * Noise1(y / 27.0f, 24u);
}

// The cave floor's back edge, where the ledge before the portal starts.
float FloorY(float x)
{
    return 585.0f + 16.0f * Noise1(x / 80.0f, 31u) -
           10.0f * SmoothStep(560.0f, 770.0f, x) * SmoothStep(980.0f, 770.0f, x);
}

// The passage going back into the dark, left of the portal: 0 at its far end, 1 at its mouth, above 1
// outside it.
float PassageDepth(float x, float y)
{
    const float dx = (x - 268.0f) / 122.0f, dy = (y - 430.0f) / 168.0f;
    const float a = std::atan2(dy, dx);
    const float edge = 1.0f + 0.14f * (Noise1(a * 2.2f + 4.0f, 41u) - 0.5f) * 2.0f;
    return std::hypot(dx, dy) / edge;
}

// The dark cracks the eyes look out of (the glows' rectangles of the scene).
struct SCrack
{
    float x, y, rx, ry;
};
constexpr std::array<SCrack, 2> kCracks = {{{518, 535, 36, 8}, {600, 705, 38, 8}}};

SRgbF Clamp(const SRgbF& c)
{
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f)};
}

// The stone ring the portal is set in and its recess; `base` is the wall behind. Returns false where the
// point is outside the ring's recess.
bool PortalStone(float x, float y, SRgbF& colour)
{
    const float dx = x - kPortalX, dy = y - kPortalY, d = std::hypot(dx, dy);
    const float angle = std::atan2(dy, dx);                     // -pi..pi, -pi/2 at the top
    const float top = std::cos(angle + kPi / 2);                // 1 at the top
    const float outer = 200.0f + (top > 0.985f ? 16.0f : 0.0f); // the keystone stands out
    if (d > outer + 30.0f)
        return false;
    if (d > outer)
    {
        // The recess round the ring: the ring's shadow on the wall.
        colour = colour * (0.45f + 0.55f * SmoothStep(outer, outer + 30.0f, d));
        return true;
    }
    if (d < 166.0f)
    {
        // The void inside, under the portal's glow; faint arms of light turn in it.
        const float arm = 0.5f + 0.5f * std::sin(angle * 3.0f + d * 0.05f);
        colour = Lerp({0.03f, 0.01f, 0.07f}, {0.22f, 0.12f, 0.40f}, (d / 166.0f) * (d / 166.0f) * arm);
        return true;
    }
    // Carved blocks: 16 about the ring, their joints dark, each lit more at its inner edge by the portal.
    const float blocks = 16.0f;
    const float u = (angle + kPi) / (2.0f * kPi) * blocks + 0.5f;
    const float joint = std::fabs(u - std::round(u));
    const float radial = (d - 166.0f) / (outer - 166.0f); // 0 inner .. 1 outer
    const float nx = dx / d, ny = dy / d;
    // A rounded moulding across the ring: it faces the light inward near its inner edge.
    const float bulge = (radial - 0.5f) * 2.0f;
    const float sx = nx * bulge * 0.7f, sy = ny * bulge * 0.7f,
                sz = std::sqrt(std::max(1.0f - 0.49f * bulge * bulge, 0.05f));
    const SRgbF stone{0.62f, 0.58f, 0.56f};
    const float mottle = 0.75f + 0.4f * Fbm(x, y, 30.0f, 4, 61u);
    colour = stone * mottle * LightAt(x, y, sx, sy, sz);
    colour = colour * (1.0f - 0.75f * SmoothStep(0.05f, 0.0f, joint / blocks * 8.0f));
    colour = colour * (1.0f - 0.6f * SmoothStep(0.12f, 0.0f, std::min(radial, 1.0f - radial)));
    // A rune cut in each block's middle, glowing faintly.
    const float fu = u - std::floor(u) - 0.5f;
    const float rx = fu * 2.0f * kPi * d / blocks, ry = d - (166.0f + outer) / 2.0f;
    const int block = int(std::floor(u));
    const float slant = (block % 3 - 1) * 0.5f;
    const float stem = std::fabs(rx - slant * ry) < 1.6f && std::fabs(ry) < 9.0f ? 1.0f : 0.0f;
    const float bar = std::fabs(ry - (block % 2 ? 3.0f : -3.0f)) < 1.4f && std::fabs(rx) < 5.0f ? 1.0f : 0.0f;
    const float rune = std::max(stem, bar);
    colour = Lerp(colour, {0.70f, 0.55f, 1.0f}, rune * 0.8f);
    return true;
}

// The two steps up to the portal, each a lit top and a darker front.
bool Steps(float x, float y, SRgbF& colour)
{
    struct SStep
    {
        float left, right, top, front, bottom;
    };
    constexpr std::array<SStep, 2> kSteps = {{{640, 900, 508, 522, 548}, {600, 940, 540, 556, 586}}};
    for (const SStep& step : kSteps)
    {
        const float inset = (y - step.top) * 0.5f; // the sides lean in with the perspective
        if (x < step.left + inset * 0.0f || x > step.right || y < step.top || y > step.bottom)
            continue;
        const bool isTop = y < step.front;
        const SRgbF stone{0.55f, 0.51f, 0.49f};
        const float mottle = 0.7f + 0.45f * Fbm(x, y * (isTop ? 3.0f : 1.0f), 40.0f, 4, 71u);
        const float joint = std::fabs(std::fmod(x - step.left + 40.0f, 80.0f) - 40.0f) > 38.5f ? 0.45f : 1.0f;
        const SRgbF light = isTop ? LightAt(x, y, 0.0f, -0.8f, 0.6f) : LightAt(x, y, 0.0f, 0.1f, 1.0f) * 0.6f;
        colour = stone * (mottle * joint) * light;
        if (std::fabs(y - step.front) < 1.2f)
            colour = colour * 1.5f; // the worn edge catches the light
        (void)inset;
        return true;
    }
    return false;
}

// The floor: stone in flat strata lit from above by the lights, a puddle that mirrors the portal, loose
// rocks and stalagmites.
SRgbF Floor(float x, float y)
{
    const float strata = Fbm(x * 0.35f, y * 2.2f, 60.0f, 4, 81u);
    const SRgbF base{0.50f, 0.45f, 0.42f};
    SRgbF c = base * (0.55f + 0.6f * strata) * LightAt(x, y, 0.0f, -0.85f, 0.5f);
    const float lip = y - FloorY(x); // the ledge's back edge, worn bright
    c = c * (1.0f + 0.5f * SmoothStep(6.0f, 0.0f, lip));
    // The puddle before the steps.
    const float px = (x - 720.0f) / 110.0f, py = (y - 640.0f) / 20.0f, p = px * px + py * py;
    if (p < 1.0f)
    {
        const float ripple = 0.5f + 0.5f * std::sin(y * 1.7f + Fbm(x, y, 20.0f, 2, 83u) * 6.0f);
        const SRgbF sheen =
            Lerp({0.05f, 0.04f, 0.10f}, {0.45f, 0.35f, 0.85f}, (1.0f - p) * (0.6f + 0.4f * ripple));
        c = Lerp(c, sheen, SmoothStep(1.0f, 0.8f, p));
    }
    return c;
}

// A round rock or the cone of a stalagmite, shaded as a body lit by the cave's lights; false outside.
bool Boulder(float x, float y, SRgbF& colour)
{
    struct SBody
    {
        float x, y, rx, ry;
    };
    constexpr std::array<SBody, 5> kRocks = {
        {{540, 655, 40, 24}, {660, 735, 54, 30}, {905, 620, 34, 20}, {470, 712, 60, 40}, {830, 700, 40, 22}}};
    for (const SBody& r : kRocks)
    {
        const float u = (x - r.x) / r.rx, v = (y - r.y) / r.ry, q = u * u + v * v;
        if (q >= 1.0f || v > 0.55f)
            continue;
        const float nz = std::sqrt(1.0f - q);
        colour = SRgbF{0.45f, 0.41f, 0.39f} * (0.7f + 0.4f * Fbm(x, y, 14.0f, 3, 91u)) *
                 LightAt(x, y, u * 0.8f, v * 0.8f, nz);
        colour = colour * (0.6f + 0.4f * SmoothStep(0.55f, 0.2f, v)); // its foot in its own shadow
        return true;
    }
    struct SCone
    {
        float x, base, width, height;
    };
    constexpr std::array<SCone, 4> kCones = {
        {{492, 640, 40, 105}, {574, 612, 24, 58}, {948, 606, 30, 70}, {700, 596, 18, 34}}};
    for (const SCone& cone : kCones)
    {
        const float t = (cone.base - y) / cone.height; // 0 at the foot, 1 at the tip
        if (t < 0.0f || t > 1.0f)
            continue;
        const float half = cone.width / 2 * std::pow(1.0f - t, 0.8f);
        const float u = (x - cone.x) / std::max(half, 0.01f);
        if (std::fabs(u) >= 1.0f)
            continue;
        const float nz = std::sqrt(1.0f - u * u);
        colour = SRgbF{0.50f, 0.46f, 0.42f} * (0.7f + 0.35f * Fbm(x * 3.0f, y, 30.0f, 3, 93u)) *
                 LightAt(x, y, u, -0.2f, nz);
        return true;
    }
    return false;
}

// A stalactite's colour at a point, false outside all of them.
bool Stalactite(float x, float y, SRgbF& colour)
{
    for (const SStalactite& s : kStalactites)
    {
        const float top = std::min(s.top, CeilingY(s.x) + 6.0f);
        const float t = (y - top) / s.length;
        if (t < 0.0f || t > 1.0f)
            continue;
        const float bend = 4.0f * std::sin(t * 2.5f + s.x);
        const float half = s.width / 2 * std::pow(1.0f - t, 1.3f);
        const float u = (x - s.x - bend) / std::max(half, 0.01f);
        if (std::fabs(u) >= 1.0f)
            continue;
        const float nz = std::sqrt(1.0f - u * u);
        colour = SRgbF{0.36f, 0.33f, 0.31f} * (0.7f + 0.4f * Fbm(x * 3.0f, y * 0.6f, 40.0f, 3, 101u)) *
                 LightAt(x, y, u, 0.3f, nz) * (0.25f + 0.75f * nz);
        // A wet glint down the lit side, the dark tip of a drop at its end.
        colour =
            colour + SRgbF{0.20f, 0.18f, 0.24f} * (SmoothStep(0.2f, 0.0f, std::fabs(u + 0.45f)) * 0.3f * nz);
        colour = colour * (t > 0.92f ? 0.8f : 1.0f);
        return true;
    }
    return false;
}

// The dark of a near wall: rock almost black, its edge rimmed by the light it turns to.
SRgbF NearWall(float x, float y, float edgeDistance)
{
    const SRgbF rock = Rock(x, y, {0.30f, 0.27f, 0.26f}, 9.0f, 111u);
    const float rim = SmoothStep(14.0f, 0.0f, edgeDistance);
    return rock * (0.35f + 0.9f * rim);
}

// The passage's inside: receding rims of rock, darker and bluer with depth.
SRgbF Passage(float x, float y, float depth, const SRgbF& wall)
{
    // Rims of rock one behind the other, each darker and bluer, each lit on the side facing the torch.
    const float dx = x - 268.0f, dy = y - 430.0f, angle = std::atan2(dy, dx);
    const float jag = 0.05f * (Fbm(angle * 60.0f, depth * 8.0f, 6.0f, 3, 123u) - 0.5f);
    constexpr std::array<float, 3> kRims = {0.80f, 0.58f, 0.38f};
    const std::array<SRgbF, 4> shade = {{wall * 0.55f,
                                         wall * 0.30f + SRgbF{0.0f, 0.01f, 0.02f},
                                         wall * 0.16f + SRgbF{0.0f, 0.015f, 0.03f},
                                         {0.02f, 0.035f, 0.05f}}};
    size_t band = 0;
    float edge = 1.0f; // the depth of the rim this band starts at
    for (const float rim : kRims)
        if (depth + jag < rim)
        {
            ++band;
            edge = rim;
        }
    SRgbF c = shade[band];
    const float facing = std::max(std::cos(angle), 0.0f) * 0.7f + std::max(-std::sin(angle), 0.0f) * 0.3f;
    c = c * (1.0f + 1.4f * facing * SmoothStep(0.06f, 0.0f, edge - depth - jag));
    // The far end's cold light and the floor running in along the bottom.
    const float far = SmoothStep(0.38f, 0.0f, depth);
    c = c + SRgbF{0.06f, 0.12f, 0.15f} * (far * far);
    c = c + SRgbF{0.05f, 0.05f, 0.06f} * (SmoothStep(0.2f, 0.9f, dy / 168.0f) * (1.0f - depth));
    // The mouth's lip, lit by the torch on its right.
    const float lip = SmoothStep(0.92f, 1.0f, depth + jag);
    return Lerp(c, wall * (0.8f + 0.6f * facing), lip);
}

} // namespace

CCanvas CavePicture()
{
    constexpr int kW = 1024, kH = 768;
    CCanvas cave(kW, kH, {0, 0, 0, 1});
    for (int py = 0; py < kH; ++py)
        for (int px = 0; px < kW; ++px)
        {
            const float x = px + 0.5f, y = py + 0.5f;
            SRgbF c = Rock(x, y, {0.40f, 0.36f, 0.35f}, 6.0f, 1u); // the back wall
            // Soot over the torches.
            for (const float tx : {kTorchLX, kTorchRX})
            {
                const float sx = (x - tx) / 22.0f, sy = (y - 215.0f) / 75.0f;
                c = c * (1.0f - 0.55f * SmoothStep(1.0f, 0.0f, sx * sx + sy * sy));
            }
            const float depth = PassageDepth(x, y);
            if (depth < 1.0f)
                c = Passage(x, y, depth, c);
            else if (depth < 1.12f)
                c = c * (0.55f + 0.45f * SmoothStep(1.0f, 1.12f, depth));
            PortalStone(x, y, c);
            if (y > FloorY(x))
                c = Floor(x, y);
            Steps(x, y, c);
            Boulder(x, y, c);
            for (const SCrack& k : kCracks)
            {
                const float wobble = 3.0f * (Fbm(x, 0.5f, 9.0f, 2, 161u) - 0.5f);
                const float u = (x - k.x) / k.rx, v = (y - k.y - wobble) / k.ry, q = u * u + v * v;
                c = c * (1.0f - 0.92f * SmoothStep(1.0f, 0.45f, q));
                if (q > 1.0f && q < 1.6f && v > 0.0f)
                    c = c * 1.25f; // the crack's lower lip catches the light
            }
            // The ceiling and its stalactites, then the near walls over everything.
            const float ceiling = CeilingY(x);
            if (y < ceiling)
                c = Rock(x, y, {0.30f, 0.27f, 0.27f}, 8.0f, 131u) *
                    (0.45f + 0.55f * SmoothStep(ceiling - 40.0f, ceiling, y));
            Stalactite(x, y, c);
            const float left = LeftWallX(y), right = RightWallX(y);
            if (x < left)
                c = NearWall(x, y, left - x);
            else if (x > right)
                c = NearWall(x, y, x - right);
            else
                c = c * (0.55f + 0.45f * SmoothStep(0.0f, 40.0f, std::min(x - left, right - x)));
            // The foreground rock at the lower left, a dark mass with a lit top.
            const float fx = (x - 140.0f) / 300.0f, fy = (y - 790.0f) / 130.0f, f = fx * fx + fy * fy;
            if (f < 1.0f)
                c = NearWall(x, y, (1.0f - f) * 60.0f);
            // Vignette.
            const float vx = x / kW - 0.5f, vy = y / kH - 0.45f;
            c = c * (1.0f - 0.8f * (vx * vx + vy * vy));
            c = Clamp(c);
            cave.Blend(px, py, {c.r, c.g, c.b, 1.0f});
        }
    return cave;
}

CCanvas TorchPicture()
{
    constexpr int kW = 50, kH = 165;
    CCanvas torch(kW, kH);
    const SColour iron = dvkfixture::FromArgb(0xFF3A3634), wood = dvkfixture::FromArgb(0xFF5A3A20);
    // The wall plate with its rivets, the arm out to the ring that holds the stick.
    const CShape plate = CShape::RoundedRect(17, 112, 33, 158, 3);
    torch.Shadow(plate, 2, 3, 3, 0.6f);
    torch.Fill(plate, [&](float x, float y) { return dvkfixture::Metal(x, y, iron, 46, 3u); });
    torch.Bevel(plate, 3, 0.5f);
    for (const float y : {118.0f, 152.0f})
    {
        const CShape rivet = CShape::Ellipse(25, y, 2.5f, 2.5f);
        torch.Fill(rivet, dvkfixture::FromArgb(0xFF6A625A));
        torch.Bevel(rivet, 2, 0.7f);
    }
    const CShape arm = CShape::Line({25, 128}, {25, 100}, 3.0f);
    torch.Fill(arm, iron);
    // The stick, then the iron cup with its bands.
    const CShape stick = CShape::Polygon({{21, 62}, {29, 62}, {28, 120}, {22, 120}});
    torch.Fill(stick, [&](float x, float y) { return dvkfixture::WoodGrain(x, y, wood, 6, true, 5u); });
    torch.Bevel(stick, 3, 0.5f);
    const CShape ring = CShape::RoundedRect(18, 96, 32, 104, 2);
    torch.Fill(ring, iron);
    torch.Bevel(ring, 2, 0.6f);
    const CShape cup = CShape::Polygon({{12, 44}, {38, 44}, {31, 64}, {19, 64}});
    torch.Fill(cup, [&](float x, float y) { return dvkfixture::Metal(x, y, iron, 20, 7u); });
    torch.Bevel(cup, 3, 0.6f);
    for (const float y : {50.0f, 58.0f})
        torch.Fill(CShape::Line({14 + (y - 44) * 0.3f, y}, {36 - (y - 44) * 0.3f, y}, 1.2f),
                   dvkfixture::FromArgb(0xFF1A1816));
    // The flame: a halo, the red-orange body, the yellow core.
    const CShape body = CShape::Ellipse(25, 30, 11, 22).Union(CShape::Ellipse(25, 12, 4, 10));
    torch.Glow(body, 14, dvkfixture::FromArgb(0x90FF8A30));
    torch.Fill(body,
               [](float, float y) {
                   return dvkfixture::Mix(dvkfixture::FromArgb(0xE0FF6A18), dvkfixture::FromArgb(0xFFFFA030),
                                          y / 50.0f);
               });
    const CShape core = CShape::Ellipse(25, 34, 6, 13);
    torch.Fill(core, dvkfixture::FromArgb(0xFFFFE8A0));
    torch.Glow(core, 5, dvkfixture::FromArgb(0xC0FFD070));
    return torch;
}

CCanvas PortalPicture(int size)
{
    CCanvas portal(size, size);
    const float c = size / 2.0f, rim = size / 2.0f - 4.0f;
    portal.FillAll(
        [&](float x, float y)
        {
            const float d = std::hypot(x - c, y - c) / rim, a = std::atan2(y - c, x - c);
            if (d > 1.0f)
                return SColour{0.6f, 0.5f, 1.0f, std::max(0.0f, 1.0f - (d - 1.0f) * 30.0f) * 0.9f};
            const float mist = Fbm(a * 40.0f + d * 60.0f, d * 90.0f, 30.0f, 3, 141u);
            const float glow = std::pow(d, 3.0f);
            const SColour deep{0.10f, 0.04f, 0.22f, 0.92f};
            const SColour edge{0.62f, 0.52f, 1.0f, 1.0f};
            SColour out = dvkfixture::Mix(deep, edge, glow * (0.7f + 0.5f * mist));
            out.a = std::min(1.0f, 0.55f + 0.45f * glow);
            return out;
        });
    return portal;
}

CCanvas SwirlPicture(int size)
{
    CCanvas swirl(size, size);
    const float c = size / 2.0f;
    swirl.FillAll(
        [&](float x, float y)
        {
            const float d = std::hypot(x - c, y - c) / c, a = std::atan2(y - c, x - c);
            if (d > 1.0f || d < 0.05f)
                return SColour{0.7f, 0.85f, 1.0f, 0.0f};
            // Three arms winding in to the middle.
            const float arm = 0.5f + 0.5f * std::cos(3.0f * a + 7.0f * std::log(d));
            const float fade = SmoothStep(1.0f, 0.7f, d) * SmoothStep(0.05f, 0.3f, d);
            return SColour{0.65f + 0.3f * arm, 0.8f + 0.15f * arm, 1.0f, std::pow(arm, 3.0f) * fade * 0.8f};
        });
    return swirl;
}

CCanvas GlowWormPicture(int width, int height, unsigned seed)
{
    CCanvas picture(width, height);
    for (int i = 0; i < 34; ++i)
    {
        const float x = float((i * 137 + seed * 61) % width),
                    y = 6.0f + float((i * 71 + seed * 29) % (height / 2));
        const float thread = 10.0f + float((i * 53) % 40);
        picture.Fill(CShape::Line({x, y - thread}, {x, y}, 0.6f), {0.6f, 0.8f, 0.85f, 0.25f});
        const CShape dot = CShape::Ellipse(x, y, 1.6f, 1.6f);
        picture.Glow(dot, 6.0f, {0.35f, 0.95f, 0.9f, 0.7f});
        picture.Fill(dot, {0.8f, 1.0f, 0.95f, 1.0f});
    }
    return picture;
}

CCanvas GlintPicture(int width, int height, unsigned seed)
{
    CCanvas picture(width, height);
    for (int i = 0; i < 14; ++i)
    {
        const float x = float((i * 151 + seed * 47) % width), y = float((i * 83 + seed * 37) % height);
        const float r = 3.0f + float((i + seed) % 4);
        const SColour tint = i % 3 ? SColour{0.85f, 0.75f, 1.0f, 0.9f} : SColour{1.0f, 0.85f, 0.6f, 0.9f};
        picture.Fill(CShape::Line({x - r, y}, {x + r, y}, 0.8f), tint);
        picture.Fill(CShape::Line({x, y - r}, {x, y + r}, 0.8f), tint);
        picture.Glow(CShape::Ellipse(x, y, 1.0f, 1.0f), r, WithAlpha(tint, 0.6f));
    }
    return picture;
}

CCanvas BatPicture(int width, int height)
{
    CCanvas bat(width, height);
    const float cx = width / 2.0f, cy = height / 2.0f, s = width / 64.0f;
    std::vector<SPoint2> wing;
    for (const auto& [u, v] : std::vector<std::pair<float, float>>{
             {0, -2}, {8, -8}, {18, -10}, {30, -6}, {24, 0}, {20, 4}, {15, 1}, {11, 6}, {6, 3}, {0, 6}})
        wing.push_back({cx + u * s, cy + v * s});
    std::vector<SPoint2> mirrored;
    for (auto it = wing.rbegin(); it != wing.rend(); ++it)
        mirrored.push_back({2 * cx - it->x, it->y});
    const CShape body =
        CShape::Polygon(wing)
            .Union(CShape::Polygon(mirrored))
            .Union(CShape::Ellipse(cx, cy, 4 * s, 6 * s))
            .Union(CShape::Polygon({{cx - 3 * s, cy - 5 * s}, {cx - 2 * s, cy - 10 * s}, {cx, cy - 5 * s}}))
            .Union(CShape::Polygon({{cx + 3 * s, cy - 5 * s}, {cx + 2 * s, cy - 10 * s}, {cx, cy - 5 * s}}));
    bat.Fill(body, dvkfixture::FromArgb(0xFF141018));
    bat.Outline(body, 1.0f, dvkfixture::FromArgb(0x80604A70));
    return bat;
}

CCanvas EyesPicture(int width, int height, const SColour& colour)
{
    CCanvas eyes(width, height);
    for (const float side : {-1.0f, 1.0f})
    {
        const float x = width / 2.0f + side * width * 0.16f, y = height / 2.0f;
        const CShape eye = CShape::Ellipse(x, y, width * 0.085f, height * 0.13f);
        eyes.Glow(eye, height * 0.45f, WithAlpha(colour, 0.55f));
        eyes.Fill(eye, colour);
        eyes.Fill(CShape::Ellipse(x, y, width * 0.02f, height * 0.11f), {0.05f, 0.02f, 0.02f, 1.0f});
    }
    return eyes;
}

namespace
{

// The title in a serif face as a signed distance field, so the plate can cut, shade and outline it.
class CLettering
{
  public:
    bool Load(const char* fontFile)
    {
        FILE* file = std::fopen(fontFile, "rb");
        if (!file)
            return false;
        std::fseek(file, 0, SEEK_END);
        const long size = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        mFont.resize(size_t(std::max(size, 0L)));
        const bool read = size > 0 && std::fread(mFont.data(), 1, mFont.size(), file) == mFont.size();
        std::fclose(file);
        return read &&
               stbtt_InitFont(&mInfo, mFont.data(), stbtt_GetFontOffsetForIndex(mFont.data(), 0)) != 0;
    }

    // Lays `text` out `pixels` high, centred on (cx, baseline), into a field of `width` x `height`.
    void Layout(const std::string& text, float pixels, float cx, float baseline, int width, int height)
    {
        mWidth = width;
        mHeight = height;
        mField.assign(size_t(width) * size_t(height), kPadding);
        const float scale = stbtt_ScaleForPixelHeight(&mInfo, pixels);
        float advance = 0.0f;
        for (size_t i = 0; i < text.size(); ++i)
        {
            int glyphAdvance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&mInfo, text[i], &glyphAdvance, &bearing);
            advance += glyphAdvance * scale;
            if (i + 1 < text.size())
                advance += stbtt_GetCodepointKernAdvance(&mInfo, text[i], text[i + 1]) * scale;
        }
        float pen = cx - advance / 2.0f;
        for (size_t i = 0; i < text.size(); ++i)
        {
            int w = 0, h = 0, xoff = 0, yoff = 0;
            constexpr int kOnEdge = 128;
            constexpr float kPerPixel = 128.0f / kPadding;
            unsigned char* sdf = stbtt_GetCodepointSDF(&mInfo, scale, text[i], int(kPadding), kOnEdge,
                                                       kPerPixel, &w, &h, &xoff, &yoff);
            const int ox = int(std::lround(pen)) + xoff, oy = int(std::lround(baseline)) + yoff;
            for (int y = 0; sdf && y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const int fx = ox + x, fy = oy + y;
                    if (fx < 0 || fy < 0 || fx >= width || fy >= height)
                        continue;
                    float& d = mField[size_t(fy) * size_t(width) + size_t(fx)];
                    d = std::min(d, (kOnEdge - sdf[size_t(y) * size_t(w) + size_t(x)]) / kPerPixel);
                }
            stbtt_FreeSDF(sdf, nullptr);
            int glyphAdvance = 0, bearing = 0;
            stbtt_GetCodepointHMetrics(&mInfo, text[i], &glyphAdvance, &bearing);
            pen += glyphAdvance * scale;
            if (i + 1 < text.size())
                pen += stbtt_GetCodepointKernAdvance(&mInfo, text[i], text[i + 1]) * scale;
        }
    }

    CShape Shape() const
    {
        return CShape(
            [this](float x, float y)
            {
                // Bilinear over the field's pixel centres.
                const float fx = std::clamp(x - 0.5f, 0.0f, float(mWidth - 1)),
                            fy = std::clamp(y - 0.5f, 0.0f, float(mHeight - 1));
                const int x0 = int(fx), y0 = int(fy), x1 = std::min(x0 + 1, mWidth - 1),
                          y1 = std::min(y0 + 1, mHeight - 1);
                const float tx = fx - x0, ty = fy - y0;
                const auto at = [this](int px, int py)
                { return mField[size_t(py) * size_t(mWidth) + size_t(px)]; };
                const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
                const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
                return top + (bottom - top) * ty;
            });
    }

  private:
    static constexpr float kPadding = 24.0f; // beyond the widest glow, so no glow reaches the field's edge
    std::vector<unsigned char> mFont;
    stbtt_fontinfo mInfo{};
    std::vector<float> mField;
    int mWidth = 0, mHeight = 0;
};

// The moth of the emblem: two pairs of wings about a body, centred on (cx, cy), `s` pixels a unit.
CShape MothShape(float cx, float cy, float s)
{
    CShape moth = CShape::Ellipse(cx, cy, 1.6f * s, 7.0f * s);
    for (const float side : {-1.0f, 1.0f})
    {
        moth = moth.Union(CShape::Polygon({{cx, cy - 2 * s},
                                           {cx + side * 6 * s, cy - 8 * s},
                                           {cx + side * 13 * s, cy - 7 * s},
                                           {cx + side * 12 * s, cy - 1 * s},
                                           {cx + side * 2 * s, cy + 1 * s}}));
        moth = moth.Union(CShape::Polygon({{cx, cy + 1 * s},
                                           {cx + side * 9 * s, cy + 2 * s},
                                           {cx + side * 8 * s, cy + 7 * s},
                                           {cx + side * 3 * s, cy + 8 * s}}));
        moth = moth.Union(CShape::Line({cx, cy - 6 * s}, {cx + side * 4 * s, cy - 11 * s}, 0.5f * s));
    }
    return moth;
}

} // namespace

std::optional<CCanvas> TitlePlate(int width, int height)
{
    CLettering lettering;
    if (!lettering.Load("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"))
        return std::nullopt;
    const float s = width / 390.0f; // the menu's plate is 390 x 130
    CCanvas plate(width, height);
    const SColour bronze = dvkfixture::FromArgb(0xFF8C6A38), gold = dvkfixture::FromArgb(0xFFF0CC78);
    // The plate: dark stone in a bronze frame, hung a little off the wall (its shadow below it).
    const CShape outer = CShape::RoundedRect(6 * s, 22 * s, width - 6 * s, height - 8 * s, 14 * s);
    const CShape inner = CShape::RoundedRect(14 * s, 30 * s, width - 14 * s, height - 16 * s, 9 * s);
    plate.Shadow(outer, 3 * s, 6 * s, 6 * s, 0.7f);
    plate.Fill(outer, [&](float x, float y) { return dvkfixture::Metal(x, y, bronze, height, 9u); });
    plate.Bevel(outer, 5 * s, 0.55f);
    plate.Fill(inner,
               [&](float x, float y)
               {
                   const float v = 0.75f + 0.35f * Fbm(x / s, y / s, 40.0f, 4, 151u);
                   return dvkfixture::Shaded(dvkfixture::FromArgb(0xFF24182E), v);
               });
    plate.Bevel(inner.Grown(1.0f * s).Minus(inner.Grown(-40.0f * s)), 3 * s, -0.5f); // set into the frame
    plate.Outline(CShape::RoundedRect(20 * s, 36 * s, width - 20 * s, height - 22 * s, 6 * s), 1.0f * s,
                  WithAlpha(gold, 0.55f));
    // The moth emblem on a medallion over the plate's top edge.
    const CShape medallion = CShape::Ellipse(width / 2.0f, 24 * s, 21 * s, 21 * s);
    plate.Shadow(medallion, 2 * s, 4 * s, 4 * s, 0.6f);
    plate.Fill(medallion, [&](float x, float y) { return dvkfixture::Metal(x, y, bronze, 42 * s, 13u); });
    plate.Bevel(medallion, 4 * s, 0.6f);
    plate.Fill(CShape::Ellipse(width / 2.0f, 24 * s, 16 * s, 16 * s), dvkfixture::FromArgb(0xFF24182E));
    const CShape moth = MothShape(width / 2.0f, 25 * s, 1.1f * s);
    plate.Glow(moth, 5 * s, dvkfixture::FromArgb(0x80FFB050));
    plate.Fill(moth, gold);
    plate.Bevel(moth, 1.5f * s, 0.5f);
    // The title, gilt letters with a dark cut edge and a warm glow.
    lettering.Layout("Cindermoth", 58.0f * s, width / 2.0f, 96.0f * s, width, height);
    const CShape letters = lettering.Shape();
    plate.Glow(letters, 9 * s, dvkfixture::FromArgb(0x60FF9A40));
    plate.Shadow(letters, 1.5f * s, 2.5f * s, 1.5f * s, 0.85f);
    plate.Fill(letters,
               [&](float, float y)
               {
                   const float t = std::clamp((y / s - 58.0f) / 42.0f, 0.0f, 1.0f);
                   return dvkfixture::Mix(dvkfixture::FromArgb(0xFFFFE9A8), dvkfixture::FromArgb(0xFFC08A38),
                                          t);
               });
    plate.Bevel(letters, 2.0f * s, 0.6f);
    plate.Outline(letters, 1.0f * s, dvkfixture::FromArgb(0xC0402810));
    return plate;
}

std::optional<CCanvas> StudioLogo(int width, int height)
{
    CLettering lettering;
    if (!lettering.Load("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"))
        return std::nullopt;
    const float s = height / 768.0f, cx = width / 2.0f, cy = 330.0f * s;
    CCanvas logo(width, height);
    // A misty night: deep blue, lighter about the medallion, drifting mist and a dark vignette.
    logo.FillAll(
        [&](float x, float y)
        {
            const float d = std::hypot(x - cx, (y - cy) * 1.2f) / (600.0f * s);
            const float mist = Fbm(x / s, y / s * 2.2f, 220.0f, 5, 171u);
            const float k = std::max(0.0f, 1.0f - d);
            return SColour{0.03f + 0.1f * k + 0.05f * mist, 0.04f + 0.09f * k + 0.06f * mist,
                           0.09f + 0.17f * k + 0.08f * mist, 1.0f};
        });
    const SColour brass = dvkfixture::FromArgb(0xFFA07A3A), gold = dvkfixture::FromArgb(0xFFF2D083);
    logo.Glow(CShape::Ellipse(cx, cy, 150 * s, 150 * s), 160 * s, dvkfixture::FromArgb(0x50FFB060));
    // The medallion: a brass ring round a dark enamel face.
    const CShape ring = CShape::Ellipse(cx, cy, 170 * s, 170 * s);
    const CShape face = CShape::Ellipse(cx, cy, 138 * s, 138 * s);
    logo.Shadow(ring, 6 * s, 12 * s, 14 * s, 0.7f);
    logo.Fill(ring, [&](float x, float y) { return dvkfixture::Metal(x, y, brass, 340 * s, 173u); });
    logo.Bevel(ring, 10 * s, 0.6f);
    for (int i = 0; i < 24; ++i)
    {
        const float a = float(i) * 6.2831853f / 24.0f;
        const CShape rivet =
            CShape::Ellipse(cx + std::cos(a) * 154 * s, cy + std::sin(a) * 154 * s, 5 * s, 5 * s);
        logo.Fill(rivet, dvkfixture::Shaded(brass, 1.15f));
        logo.Bevel(rivet, 2.5f * s, 0.7f);
    }
    logo.Fill(face,
              [&](float x, float y)
              {
                  const float d = std::hypot(x - cx, y - cy + 30 * s) / (138 * s);
                  const float warm = std::max(0.0f, 1.0f - d);
                  const float grain = 0.85f + 0.3f * Fbm(x / s, y / s, 30.0f, 3, 175u);
                  return SColour{(0.09f + 0.55f * warm * warm) * grain, (0.07f + 0.33f * warm * warm) * grain,
                                 (0.14f + 0.08f * warm) * grain, 1.0f};
              });
    logo.Bevel(face.Grown(2 * s).Minus(face.Grown(-30 * s)), 6 * s, -0.6f);
    // The flame in the medallion's heart.
    const CShape flame = CShape::Ellipse(cx, cy - 48 * s, 20 * s, 44 * s)
                             .Intersect(CShape::Ellipse(cx, cy - 20 * s, 40 * s, 60 * s))
                             .Union(CShape::Ellipse(cx, cy - 22 * s, 18 * s, 18 * s));
    logo.Glow(flame, 60 * s, dvkfixture::FromArgb(0x90FFA040));
    logo.Fill(flame,
              [&](float, float y)
              {
                  const float t = std::clamp((y - (cy - 92 * s)) / (84 * s), 0.0f, 1.0f);
                  return dvkfixture::Mix(dvkfixture::FromArgb(0xFFFF8A20), dvkfixture::FromArgb(0xFFFFF4C0),
                                         t);
              });
    // The moth before the flame, gilt, with its shadow on the enamel.
    const CShape moth = MothShape(cx, cy + 44 * s, 7.0f * s);
    logo.Shadow(moth, 4 * s, 8 * s, 6 * s, 0.6f);
    logo.Fill(moth,
              [&](float x, float y)
              {
                  // Lit by the flame above it: bright at the top, deep gold below, fine brushed streaks.
                  const float t = std::clamp((y - (cy - 20 * s)) / (130 * s), 0.0f, 1.0f);
                  const float streak = 0.9f + 0.2f * Fbm(x / s * 0.3f, y / s * 4.0f, 6.0f, 2, 177u);
                  return dvkfixture::Shaded(
                      dvkfixture::Mix(dvkfixture::FromArgb(0xFFFFE7A0), dvkfixture::FromArgb(0xFFA8742C), t),
                      streak);
              });
    logo.Bevel(moth, 4 * s, 0.65f);
    logo.Outline(moth, 1.5f * s, dvkfixture::FromArgb(0xA0402810));
    // The name under it, gilt, and a fine rule with a diamond.
    lettering.Layout("LANTERN HOUSE", 64.0f * s, cx, 612.0f * s, width, height);
    const CShape name = lettering.Shape();
    logo.Glow(name, 14 * s, dvkfixture::FromArgb(0x50FFA040));
    logo.Shadow(name, 2 * s, 4 * s, 3 * s, 0.8f);
    logo.Fill(name,
              [&](float, float y)
              {
                  const float t = std::clamp((y - 560.0f * s) / (56.0f * s), 0.0f, 1.0f);
                  return dvkfixture::Mix(dvkfixture::FromArgb(0xFFFFEDB0), dvkfixture::FromArgb(0xFFB07C30),
                                         t);
              });
    logo.Bevel(name, 2.5f * s, 0.6f);
    for (const float side : {-1.0f, 1.0f})
        logo.Fill(CShape::Line({cx + side * 40 * s, 650 * s}, {cx + side * 260 * s, 650 * s}, 2 * s),
                  WithAlpha(gold, 0.8f));
    logo.Fill(CShape::Polygon({{cx, 640 * s}, {cx + 10 * s, 650 * s}, {cx, 660 * s}, {cx - 10 * s, 650 * s}}),
              gold);
    return logo;
}

std::optional<CCanvas> PublisherLogo(int width, int height)
{
    CLettering lettering;
    if (!lettering.Load("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"))
        return std::nullopt;
    const float s = height / 600.0f, cx = width / 2.0f, cy = 260.0f * s;
    CCanvas logo(width, height);
    // Green leather, tooled with a gilt border.
    logo.FillAll(
        [&](float x, float y)
        {
            const float grain = Fbm(x / s, y / s, 6.0f, 3, 181u), mottle = Fbm(x / s, y / s, 120.0f, 4, 183u);
            const float d = std::hypot(x - cx, y - cy) / (520.0f * s);
            const float k = (0.7f + 0.25f * mottle + 0.12f * grain) * (1.05f - 0.45f * d * d);
            return SColour{0.08f * k, 0.34f * k, 0.21f * k, 1.0f};
        });
    const SColour gold = dvkfixture::FromArgb(0xFFE6C36E);
    const CShape border = CShape::RoundedRect(34 * s, 34 * s, width - 34 * s, height - 34 * s, 18 * s);
    logo.Outline(border, 3 * s, WithAlpha(gold, 0.85f));
    logo.Outline(border.Grown(-9 * s), 1.2f * s, WithAlpha(gold, 0.6f));
    logo.Bevel(border.Grown(1.5f * s).Minus(border.Grown(-1.5f * s)), 1.5f * s, -0.5f);
    // The seal: red wax pressed out unevenly, a raised ring and the letters in its middle.
    const CShape wax(
        [&](float x, float y)
        {
            const float a = std::atan2(y - cy, x - cx);
            const float r =
                150.0f * s * (1.0f + 0.05f * std::sin(a * 7.0f) + 0.03f * std::sin(a * 13.0f + 1.0f));
            return std::hypot(x - cx, y - cy) - r;
        });
    logo.Shadow(wax, 5 * s, 10 * s, 12 * s, 0.75f);
    logo.Fill(wax,
              [&](float x, float y)
              {
                  const float n = Fbm(x / s, y / s, 40.0f, 3, 185u);
                  return SColour{0.55f + 0.2f * n, 0.07f + 0.04f * n, 0.06f + 0.03f * n, 1.0f};
              });
    logo.Bevel(wax, 18 * s, 0.55f);
    const CShape press = CShape::Ellipse(cx, cy, 112 * s, 112 * s);
    logo.Bevel(press.Grown(3 * s).Minus(press), 3 * s, -0.6f);
    logo.Bevel(press, 8 * s, -0.45f);
    logo.Outline(CShape::Ellipse(cx, cy, 98 * s, 98 * s), 4 * s, SColour{0.45f, 0.04f, 0.04f, 0.9f});
    lettering.Layout("E&I", 96.0f * s, cx, cy + 34 * s, width, height);
    const CShape letters = lettering.Shape();
    logo.Shadow(letters, 2 * s, 3 * s, 2 * s, 0.5f);
    logo.Fill(letters, SColour{0.62f, 0.09f, 0.08f, 1.0f});
    logo.Bevel(letters, 4 * s, 0.85f);
    dvkfixture::GlassHighlight(logo, cx - 50 * s, cy - 70 * s, 40 * s, 22 * s, 0.35f);
    // The name under the seal.
    lettering.Layout("Ember & Ink", 56.0f * s, cx, 500.0f * s, width, height);
    const CShape name = lettering.Shape();
    logo.Shadow(name, 2 * s, 3 * s, 2 * s, 0.7f);
    logo.Glow(name, 10 * s, dvkfixture::FromArgb(0x40FFD070));
    logo.Fill(name,
              [&](float, float y)
              {
                  const float t = std::clamp((y - 455.0f * s) / (50.0f * s), 0.0f, 1.0f);
                  return dvkfixture::Mix(dvkfixture::FromArgb(0xFFFFF0C0), dvkfixture::FromArgb(0xFFB88A3A),
                                         t);
              });
    logo.Bevel(name, 2 * s, 0.6f);
    return logo;
}

} // namespace demogen
