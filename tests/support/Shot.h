// A screenshot of the game read back for the end-to-end tests: its pixels addressed on the 1024 x 768
// virtual screen.
#pragma once

#include <stb/stb_image.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace dvktest
{

struct SRgb
{
    int r = 0, g = 0, b = 0;
};

class CShot
{
  public:
    explicit CShot(const std::filesystem::path& path)
    {
        int channels = 0;
        mPixels.reset(stbi_load(path.string().c_str(), &mWidth, &mHeight, &channels, 3));
    }

    bool IsLoaded() const { return mPixels != nullptr; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    // The pixel at a point of the virtual screen.
    SRgb At(int x, int y) const
    {
        const unsigned char* p = Data(x * mWidth / 1024, y * mHeight / 768);
        return {p[0], p[1], p[2]};
    }

    // The pixel at a point of the picture itself (for displays other than 4:3).
    SRgb Pixel(int px, int py) const
    {
        const unsigned char* p = Data(px, py);
        return {p[0], p[1], p[2]};
    }

    // Share of the pixels brighter than near black.
    double LitShare() const
    {
        size_t lit = 0;
        const size_t count = static_cast<size_t>(mWidth) * mHeight;
        for (size_t i = 0; i < count; ++i)
        {
            const unsigned char* p = mPixels.get() + i * 3;
            lit += (p[0] > 8 || p[1] > 8 || p[2] > 8) ? 1 : 0;
        }
        return count ? double(lit) / double(count) : 0.0;
    }

    // The mean brightness (0..255) of a rectangle of the virtual screen.
    double Brightness(int left, int top, int right, int bottom) const
    {
        double sum = 0.0;
        long count = 0;
        for (int y = top * mHeight / 768; y < bottom * mHeight / 768; ++y)
            for (int x = left * mWidth / 1024; x < right * mWidth / 1024; ++x, ++count)
            {
                const unsigned char* p = Data(x, y);
                sum += (p[0] + p[1] + p[2]) / 3.0;
            }
        return count ? sum / double(count) : 0.0;
    }

    // The mean difference of the three channels from another shot over a rectangle of the virtual screen
    // (every other point).
    double DifferenceIn(const CShot& other, int left, int top, int right, int bottom) const
    {
        double sum = 0.0;
        long count = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = left; x < right; x += 2, ++count)
            {
                const SRgb a = At(x, y), b = other.At(x, y);
                sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            }
        return count ? sum / (3.0 * double(count)) : 0.0;
    }

    // How many points of a rectangle (every other one) differ from another shot by more than `step` in
    // the sum of their three channels: small moving things (streaks, sparks) apart from rounding.
    long ChangedPointsIn(const CShot& other, int left, int top, int right, int bottom, int step) const
    {
        long changed = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = left; x < right; x += 2)
            {
                const SRgb a = At(x, y), b = other.At(x, y);
                changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > step;
            }
        return changed;
    }

  private:
    const unsigned char* Data(int px, int py) const
    {
        return mPixels.get() + (static_cast<size_t>(py) * mWidth + px) * 3;
    }

    struct SFree
    {
        void operator()(unsigned char* p) const { stbi_image_free(p); }
    };
    std::unique_ptr<unsigned char, SFree> mPixels;
    int mWidth = 0, mHeight = 0;
};

} // namespace dvktest
