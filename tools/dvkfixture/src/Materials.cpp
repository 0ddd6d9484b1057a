// Noise and surface materials for procedural pictures.
#include <dvkfixture/Materials.h>

#include <algorithm>
#include <cmath>

namespace dvkfixture
{

namespace
{

// A repeatable value from 0 to 1 for a lattice point. The unsigned casts let negative coordinates
// wrap in a defined way, and the 24 bits kept are as many as a float holds exactly.
float Hash(int x, int y, uint32_t seed)
{
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF);
}

float Fade(float t)
{
    // Runs from 0 to 1 with zero slope at both ends, so neighbouring noise cells join without a
    // crease: 0.25 gives 0.15625, 0.5 stays 0.5.
    return t * t * (3.0f - 2.0f * t);
}

} // namespace

// Blends the hashes of the four surrounding lattice points, first along x, then along y, so the
// result stays within 0 to 1.
float ValueNoise(float x, float y, uint32_t seed)
{
    // Floor rather than truncation keeps the fraction positive left of zero: -0.25 lies in cell -1
    // with fraction 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    const float tx = Fade(x - fx), ty = Fade(y - fy);
    const float top = Hash(ix, iy, seed) + (Hash(ix + 1, iy, seed) - Hash(ix, iy, seed)) * tx;
    const float bottom = Hash(ix, iy + 1, seed) + (Hash(ix + 1, iy + 1, seed) - Hash(ix, iy + 1, seed)) * tx;
    return top + (bottom - top) * ty;
}

// Sums octaves of half the size and half the weight each. Needs at least one octave and a nonzero
// scale.
float Fbm(float x, float y, float scale, int octaves, uint32_t seed)
{
    float sum = 0.0f, weight = 1.0f, total = 0.0f;
    for (int i = 0; i < octaves; ++i)
    {
        // A seed of its own for each octave keeps the layers from repeating one pattern.
        sum += ValueNoise(x / scale, y / scale, seed + uint32_t(i) * 101u) * weight;
        total += weight;
        weight *= 0.5f;
        scale *= 0.5f;
    }
    // Dividing by the weights, 1.75 for three octaves, brings the sum back to 0 to 1.
    return sum / total;
}

float Beam(float x, float y, SPoint2 from, SPoint2 direction, float width)
{
    // The direction may have any length but zero.
    const float length = std::hypot(direction.x, direction.y);
    const float dx = direction.x / length, dy = direction.y / length;
    const float along = (x - from.x) * dx + (y - from.y) * dy;
    const float across = std::fabs((x - from.x) * dy - (y - from.y) * dx);
    // The beam widens a little as it travels, and its edge is soft.
    const float half = width / 2 * (1.0f + std::max(along, 0.0f) / (width * 6));
    // Points behind the origin get nothing. For width 10 at 60 along the beam, half is 10, so the
    // edge lies between 5.5 and 10 off the axis.
    return along < 0.0f ? 0.0f : 1.0f - SmoothStep(half * 0.55f, half, across);
}

float SphereLight(float nx, float ny)
{
    constexpr float kLx = -0.45f, kLy = -0.45f, kLz = 0.7714f; // unit, towards the top-left light
    // Clamped so that points outside the unit disc give 0 rather than the root of a negative
    // number.
    const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
    // Subtracting kLz makes the centre, where nz is 1, exactly 1; a normal facing the light gives
    // about 1.14.
    return 1.0f + 0.6f * (nx * kLx + ny * kLy + nz * kLz - kLz);
}

SColour WoodGrain(float x, float y, const SColour& base, float ring, bool vertical, uint32_t seed)
{
    const float along = vertical ? y : x, across = vertical ? x : y;
    // Rings bent by low noise, with fine streaks along the grain.
    const float warp = Fbm(along * 0.25f, across, ring * 4, 3, seed) * ring * 3;
    const float rings = 0.5f + 0.5f * std::sin((across + warp) / ring * 6.2832f);
    const float streak =
        ValueNoise(along / (ring * 6), across * 1.5f / std::max(ring * 0.3f, 1.0f), seed + 7);
    // Both terms are bounded, so the brightness stays between 0.81 and 1.07.
    const float k = 0.86f + 0.16f * rings * rings + 0.10f * (streak - 0.5f);
    return Shaded(base, k);
}

SColour Plaster(float x, float y, const SColour& base, uint32_t seed)
{
    // Centring both noises on zero keeps the average near the base colour, within 0.90 to 1.10.
    const float mottle = Fbm(x, y, 60.0f, 4, seed) - 0.5f;
    const float grain = ValueNoise(x * 0.7f, y * 0.7f, seed + 3) - 0.5f;
    return Shaded(base, 1.0f + 0.16f * mottle + 0.04f * grain);
}

SColour Wallpaper(float x, float y, const SColour& base, float stripe, uint32_t seed)
{
    const SColour wall = Plaster(x, y, base, seed);
    const float band = 0.5f + 0.5f * std::cos(x / stripe * 3.14159f);
    // Distance to the nearest multiple of stripe, for x from 0 up: with stripe 40, x = 50 gives 30
    // - 20 = 10.
    const float cellX = std::fmod(x + stripe / 2, stripe) - stripe / 2;
    const float cellY = std::fmod(y, stripe * 1.5f) - stripe * 0.75f;
    // Reaches 1 on the outline of a diamond; for stripe 40 that is 4.8 to the side or 8 up and
    // down from the centre.
    const float diamond = std::fabs(cellX) / (stripe * 0.12f) + std::fabs(cellY) / (stripe * 0.2f);
    const float print = 1.0f - SmoothStep(0.8f, 1.0f, diamond);
    return Shaded(wall, 0.96f + 0.06f * band + 0.07f * print);
}

SColour Stone(float x, float y, const SColour& base, float block, float course, uint32_t seed)
{
    const int row = int(std::floor(y / course));
    // Odd rows shift by half a block. The test is against 0 because -1 % 2 is -1 in C++.
    const float shifted = x + (row % 2 != 0 ? block / 2 : 0.0f);
    const int column = int(std::floor(shifted / block));
    const float u = shifted - column * block, v = y - row * course;
    // Distance to the nearest edge of the block, which decides where the mortar shows.
    const float joint = std::min({u, block - u, v, course - v});
    const float mortar = 1.0f - SmoothStep(0.6f, 2.0f, joint);
    // Hashed by block, not by pixel, so each stone has one even tone from 0.85 to 1.10.
    const float tone = 0.85f + 0.25f * Hash(column, row, seed);
    const float rough = Fbm(x, y, 12.0f, 3, seed + 11) - 0.5f;
    // The top-left of each block catches the light, its bottom-right lies in its own shadow.
    const float rim = 0.10f * (1.0f - SmoothStep(1.5f, 4.0f, std::min(u, v))) -
                      0.10f * (1.0f - SmoothStep(1.5f, 4.0f, std::min(block - u, course - v)));
    const SColour stone = Shaded(base, tone + 0.25f * rough + rim);
    return Mix(stone, Shaded(base, 0.55f), mortar);
}

SColour Metal(float x, float y, const SColour& base, float height, uint32_t seed)
{
    const float streak = ValueNoise(x / 40.0f, y * 1.2f, seed) - 0.5f;
    const float t = y / std::max(height, 1.0f);
    // A soft highlight 30% of the way down over a slow darkening: at t = 0.3 the sheen is 0.75 +
    // 0.45 - 0.06 = 1.14.
    const float sheen = 0.75f + 0.45f * std::exp(-std::pow((t - 0.3f) / 0.18f, 2.0f)) - 0.2f * t;
    return Shaded(base, sheen + 0.12f * streak);
}

void GlassHighlight(CCanvas& canvas, float cx, float cy, float rx, float ry, float strength)
{
    const CShape spot = CShape::Ellipse(cx, cy, rx, ry);
    canvas.Glow(spot, std::min(rx, ry) * 0.8f, {1.0f, 1.0f, 1.0f, strength * 0.5f}, std::min(rx, ry));
    // The brighter core sits up and to the left, as in SphereLight: for rx = 20 it moves 3 left
    // and reaches 9 to each side.
    canvas.Fill(CShape::Ellipse(cx - rx * 0.15f, cy - ry * 0.15f, rx * 0.45f, ry * 0.45f),
                SColour{1.0f, 1.0f, 1.0f, strength * 0.6f});
}

} // namespace dvkfixture
