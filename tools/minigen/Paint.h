// Small painting helpers of the mini-game pictures: colour mixing, soft edges and a pixel hash for
// grain and scattered detail.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace minigen::paint
{

inline float Clamp01(float t)
{
    return std::min(1.0f, std::max(0.0f, t));
}

// a to b by t (0..1), every channel, alpha included.
inline uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    t = Clamp01(t);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        out |= uint32_t(ca + (cb - ca) * t + 0.5f) << shift;
    }
    return out;
}

// The colour with its alpha scaled by t.
inline uint32_t Fade(uint32_t c, float t)
{
    return (c & 0xFFFFFFu) | uint32_t(float(c >> 24) * Clamp01(t) + 0.5f) << 24;
}

// Brighter (f > 1) or darker (f < 1), alpha kept.
inline uint32_t Shade(uint32_t c, float f)
{
    uint32_t out = c & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= uint32_t(std::min(255.0f, float((c >> shift) & 0xFF) * f)) << shift;
    return out;
}

// 1 inside, 0 outside, a linear edge `soft` wide around the border at distance `edge`.
inline float Inside(float distance, float edge, float soft = 1.5f)
{
    return Clamp01((edge - distance) / soft + 0.5f);
}

inline uint32_t Hash(uint32_t a, uint32_t b)
{
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0xC2B2AE3Du;
    return h ^ (h >> 13);
}

// A grain value from -1 to 1 for a pixel.
inline float Grain(int x, int y, uint32_t seed = 0)
{
    return float(Hash(uint32_t(x) + seed * 7919u, uint32_t(y)) % 2001u) / 1000.0f - 1.0f;
}

// `top` painted over `under` with top's alpha times t (the usual "over" of two ARGB colours).
inline uint32_t Over(uint32_t under, uint32_t top, float t = 1.0f)
{
    const float a = float(top >> 24) / 255.0f * Clamp01(t);
    const float ua = float(under >> 24) / 255.0f * (1.0f - a);
    const float outA = a + ua;
    if (outA <= 0.0f)
        return 0;
    uint32_t out = uint32_t(outA * 255.0f + 0.5f) << 24;
    for (int shift = 0; shift < 24; shift += 8)
    {
        const float c = (float((top >> shift) & 0xFF) * a + float((under >> shift) & 0xFF) * ua) / outA;
        out |= uint32_t(std::min(255.0f, c + 0.5f)) << shift;
    }
    return out;
}

// Whether the point (x, y), measured from the top left of a digit drawn `size` pixels per cell of a
// 3 x 5 grid, falls on the digit's strokes.
inline bool DigitInk(int digit, float x, float y, float size)
{
    static constexpr uint16_t kGlyphs[10] = {0x7B6F, 0x2C97, 0x73E7, 0x73CF, 0x5BC9,
                                             0x79CF, 0x79EF, 0x7249, 0x7BEF, 0x7BCF};
    const int cx = int(std::floor(x / size)), cy = int(std::floor(y / size));
    if (digit < 0 || digit > 9 || cx < 0 || cx > 2 || cy < 0 || cy > 4)
        return false;
    return (kGlyphs[digit] >> (14 - (cy * 3 + cx))) & 1;
}

} // namespace minigen::paint
