// The picture helpers of the effects generators: RGBA pictures from colour functions of the unit square.
#pragma once

#include <dvkfixture/ModelFileBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

namespace fxgen
{

constexpr float kPi = 3.14159265358979f;

// An RGBA picture from a colour function of the unit square (u, v in 0..1, v down).
using Colour = std::function<uint32_t(float u, float v)>;

inline bool WriteArgb(const std::filesystem::path& path, int w, int h, const Colour& colour)
{
    std::vector<uint8_t> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const uint32_t c = colour((x + 0.5f) / w, (y + 0.5f) / h);
            uint8_t* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
            p[3] = uint8_t(c >> 24);
        }
    if (!dvkfixture::WritePng(path, w, h, rgba))
    {
        std::fprintf(stderr, "fxgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

inline uint32_t Argb(float a, float r, float g, float b)
{
    auto byte = [](float x) { return uint32_t(std::lround(std::clamp(x, 0.0f, 1.0f) * 255.0f)); };
    return byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

inline float Soft(float u, float v)
{
    const float dx = u * 2 - 1, dy = v * 2 - 1;
    return std::pow(std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy)), 1.5f);
}

} // namespace fxgen
