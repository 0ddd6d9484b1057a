// Writes the demo start-up data of the Data folder: the logo pictures of the start-up slideshow,
// the loading-screen model "Main_menu_window.DVKM" and the wide-screen bar model.
// Usage: demogen [data folder]   (default Data)
#include <dvkfixture/ModelFileBuilder.h>

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

struct SRgb
{
    float r, g, b;
};

SRgb Mix(const SRgb& a, const SRgb& b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

class CPicture
{
public:
    CPicture(int width, int height) : mWidth(width), mHeight(height), mPixels(size_t(width) * height * 4, 255) {}

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    void Set(int x, int y, const SRgb& c, float alpha = 1.0f)
    {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        uint8_t* p = &mPixels[(size_t(y) * mWidth + x) * 4];
        const float src[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            p[i] = uint8_t(std::clamp(p[i] / 255.0f * (1.0f - alpha) + src[i] * alpha, 0.0f, 1.0f) * 255.0f + 0.5f);
    }

    void SetAlpha(int x, int y, float alpha) { mPixels[(size_t(y) * mWidth + x) * 4 + 3] = uint8_t(alpha * 255.0f); }

    // Vertical gradient from `top` to `bottom`.
    void Gradient(const SRgb& top, const SRgb& bottom)
    {
        for (int y = 0; y < mHeight; ++y)
            for (int x = 0; x < mWidth; ++x)
                Set(x, y, Mix(top, bottom, float(y) / float(std::max(mHeight - 1, 1))));
    }

    void Rect(int x0, int y0, int x1, int y1, const SRgb& c, float alpha = 1.0f)
    {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                Set(x, y, c, alpha);
    }

    // A ring (or a disc when inner is 0) with a soft edge.
    void Ring(float cx, float cy, float inner, float outer, const SRgb& c)
    {
        for (int y = int(cy - outer - 2); y <= int(cy + outer + 2); ++y)
            for (int x = int(cx - outer - 2); x <= int(cx + outer + 2); ++x)
            {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                const float a = std::clamp(outer - d + 0.5f, 0.0f, 1.0f) * std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
                if (a > 0.0f)
                    Set(x, y, c, a);
            }
    }

    bool WriteJpg(const fs::path& path) const
    {
        std::vector<uint8_t> rgb(size_t(mWidth) * mHeight * 3);
        for (size_t i = 0, j = 0; i < mPixels.size(); i += 4, j += 3)
            std::copy_n(&mPixels[i], 3, &rgb[j]);
        return stbi_write_jpg(path.string().c_str(), mWidth, mHeight, 3, rgb.data(), 92) != 0;
    }

    bool WritePng(const fs::path& path) const
    {
        return stbi_write_png(path.string().c_str(), mWidth, mHeight, 4, mPixels.data(), mWidth * 4) != 0;
    }

private:
    int mWidth;
    int mHeight;
    std::vector<uint8_t> mPixels;
};

// A studio emblem: a moth-like figure of rings and wings over a gradient, with a frame.
CPicture LogoPicture(int width, int height, const SRgb& top, const SRgb& bottom, const SRgb& emblem)
{
    CPicture picture(width, height);
    picture.Gradient(top, bottom);
    const float cx = width / 2.0f, cy = height / 2.0f, unit = height / 768.0f;
    for (int side = -1; side <= 1; side += 2)
    {
        picture.Ring(cx + side * 120 * unit, cy - 30 * unit, 0, 110 * unit, Mix(emblem, top, 0.35f));
        picture.Ring(cx + side * 90 * unit, cy + 90 * unit, 0, 70 * unit, Mix(emblem, top, 0.5f));
    }
    picture.Rect(int(cx - 14 * unit), int(cy - 150 * unit), int(cx + 14 * unit), int(cy + 170 * unit), emblem);
    picture.Ring(cx, cy - 170 * unit, 0, 26 * unit, emblem);
    picture.Ring(cx, cy, 250 * unit, 262 * unit, emblem);
    const int border = int(16 * unit);
    picture.Rect(0, 0, width, border, emblem, 0.6f);
    picture.Rect(0, height - border, width, height, emblem, 0.6f);
    picture.Rect(0, 0, border, height, emblem, 0.6f);
    picture.Rect(width - border, 0, width, height, emblem, 0.6f);
    return picture;
}

bool WriteLogos(const fs::path& data)
{
    const fs::path folder = data / "Textures" / "Logo";
    fs::create_directories(folder);
    // The first fills the 1024 x 768 screen; the second is smaller and is shown centred at its size.
    const bool ok = LogoPicture(1024, 768, {0.05f, 0.07f, 0.16f}, {0.20f, 0.10f, 0.30f}, {0.95f, 0.80f, 0.45f})
                        .WriteJpg(folder / "Logo001.jpg") &&
                    LogoPicture(800, 600, {0.02f, 0.15f, 0.10f}, {0.10f, 0.30f, 0.25f}, {0.85f, 0.95f, 0.90f})
                        .WriteJpg(folder / "Logo002.jpg");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", folder.string().c_str());
    return ok;
}

dvkfixture::SQuadStyle Textured(const char* texture)
{
    dvkfixture::SQuadStyle style;
    style.texture = texture;
    return style;
}

// The loading screen, on the 1024 x 768 screen: background, title, the bar's frame, the bar and the
// moving mask. The mask is nearly transparent but solid for the depth test: drawn before the bar and
// nearer the viewer, it hides the part of the bar still to load. Its origin is the world x = 0 the
// loading screen moves it from (3 units per percent), so the bar spans world x -150 .. 150.
bool WriteLoadingScreen(const fs::path& data)
{
    const fs::path pictures = data / "Textures" / "Loading";
    fs::create_directories(pictures);

    CPicture background(1024, 768);
    background.Gradient({0.10f, 0.08f, 0.20f}, {0.02f, 0.02f, 0.06f});
    for (int i = 0; i < 40; ++i) // a scatter of faint glints
        background.Ring(float((i * 211) % 1024), float((i * 137) % 560), 0, 2.0f + i % 3, {0.8f, 0.7f, 1.0f});
    background.Ring(512, 300, 200, 206, {0.45f, 0.35f, 0.60f});

    CPicture emblem = LogoPicture(600, 200, {0.95f, 0.80f, 0.45f}, {0.95f, 0.80f, 0.45f}, {0.40f, 0.20f, 0.05f});

    CPicture frame(320, 40);
    frame.Gradient({0.35f, 0.30f, 0.45f}, {0.15f, 0.12f, 0.20f});
    frame.Rect(8, 6, 312, 34, {0.04f, 0.03f, 0.06f});

    CPicture bar(300, 24);
    bar.Gradient({1.0f, 0.80f, 0.35f}, {0.80f, 0.40f, 0.10f});

    CPicture mask(300, 28);
    mask.Rect(0, 0, 300, 28, {0.04f, 0.03f, 0.06f});
    for (int y = 0; y < 28; ++y)
        for (int x = 0; x < 300; ++x)
            mask.SetAlpha(x, y, 2.0f / 255.0f);

    CPicture bands(456, 2); // black, clear over the 1024 screen, black: 400 + 1024 + 400 units
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 456; ++x)
        {
            bands.Set(x, y, {0, 0, 0});
            bands.SetAlpha(x, y, x < 100 || x >= 356 ? 1.0f : 0.0f);
        }

    bool ok = background.WriteJpg(pictures / "start_screen_fon.jpg") && emblem.WritePng(pictures / "logo_start_screen.png") &&
              frame.WritePng(pictures / "loader_fon.png") && bar.WritePng(pictures / "loader_shkala.png") &&
              mask.WritePng(pictures / "loader_shkala_alpha.png") &&
              bands.WritePng(pictures / "widescreen_blacklines.png");

    dvkfixture::CModelFileBuilder screen;
    screen.AddQuad("start_screen_fon", {0, 0, 1024, 768}, 0.0f, Textured("Loading/start_screen_fon.jpg"));
    screen.AddQuad("loader_fon", {352, 598, 672, 638}, 1.0f, Textured("Loading/loader_fon.png"));
    screen.AddQuad("loader_shkala_alpha", {362, 604, 662, 632}, 10.0f, Textured("Loading/loader_shkala_alpha.png"));
    screen.AddQuad("loader_shkala", {362, 606, 662, 630}, 5.0f, Textured("Loading/loader_shkala.png"));
    screen.AddQuad("logo_start_screen", {212, 200, 812, 400}, 2.0f, Textured("Loading/logo_start_screen.png"));
    ok = screen.Write(data / "Models" / "Main_menu_window.DVKM") && ok;

    dvkfixture::CModelFileBuilder wide;
    wide.AddQuad("widescreen_blacklines", {-400, 0, 1424, 768}, 0.0f, Textured("Loading/widescreen_blacklines.png"));
    ok = wide.Write(data / "Models" / "widescreen_blacklines.dvkm") && ok;

    std::printf("%s %s\n", ok ? "wrote" : "FAILED", (data / "Models").string().c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path data = argc > 1 ? fs::path(argv[1]) : fs::path("Data");
    const bool logos = WriteLogos(data);
    const bool loading = WriteLoadingScreen(data);
    return logos && loading ? 0 : 1;
}
