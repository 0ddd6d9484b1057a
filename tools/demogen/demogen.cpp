// Writes the demo start-up data of the Data folder: the logo pictures of the start-up slideshow,
// the loading-screen model "Main_menu_window.DVKM" (which also holds the main-menu scene's models), the
// main-menu scene "Interface/Main_menu_window.xml" with its companions, and the wide-screen bar model.
// Usage: demogen [data folder]   (default Data)
#include "MenuPictures.h"

#include <dvkfixture/Canvas.h>
#include <dvkfixture/ModelFileBuilder.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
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
    CPicture(int width, int height) : mWidth(width), mHeight(height), mPixels(size_t(width) * height * 4, 255)
    {
    }

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

    void Set(int x, int y, const SRgb& c, float alpha = 1.0f)
    {
        if (x < 0 || y < 0 || x >= mWidth || y >= mHeight)
            return;
        uint8_t* p = &mPixels[(size_t(y) * mWidth + x) * 4];
        const float src[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            p[i] = uint8_t(std::clamp(p[i] / 255.0f * (1.0f - alpha) + src[i] * alpha, 0.0f, 1.0f) * 255.0f +
                           0.5f);
    }

    SRgb Get(int x, int y) const
    {
        const uint8_t* p = &mPixels[(size_t(y) * mWidth + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }

    void SetAlpha(int x, int y, float alpha)
    {
        mPixels[(size_t(y) * mWidth + x) * 4 + 3] = uint8_t(alpha * 255.0f);
    }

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
                const float a =
                    std::clamp(outer - d + 0.5f, 0.0f, 1.0f) * std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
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

bool WriteJpg(const dvkfixture::CCanvas& canvas, const fs::path& path)
{
    const std::vector<uint8_t> rgba = canvas.Rgba();
    std::vector<uint8_t> rgb(size_t(canvas.Width()) * canvas.Height() * 3);
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3)
        std::copy_n(&rgba[i], 3, &rgb[j]);
    return stbi_write_jpg(path.string().c_str(), canvas.Width(), canvas.Height(), 3, rgb.data(), 92) != 0;
}

bool WriteLogos(const fs::path& data)
{
    const fs::path folder = data / "Textures" / "Logo";
    fs::create_directories(folder);
    // The first fills the 1024 x 768 screen; the second is smaller and is shown centred at its size.
    const std::optional<dvkfixture::CCanvas> studio = demogen::StudioLogo(1024, 768);
    const std::optional<dvkfixture::CCanvas> publisher = demogen::PublisherLogo(800, 600);
    const bool ok = studio && publisher && WriteJpg(*studio, folder / "Logo001.jpg") &&
                    WriteJpg(*publisher, folder / "Logo002.jpg");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", folder.string().c_str());
    return ok;
}

dvkfixture::SQuadStyle Textured(const char* texture)
{
    dvkfixture::SQuadStyle style;
    style.texture = texture;
    return style;
}

// A picture that is clear except for a soft disc (or ring) of colour: glows, eyes, stars, the portal.
CPicture GlowPicture(int size, const SRgb& colour, float inner = 0.0f)
{
    CPicture picture(size, size);
    const float c = size / 2.0f, outer = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            picture.Set(x, y, colour);
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            const float edge = inner > 0.0f
                                   ? 1.0f - std::fabs(d - (inner + outer) / 2) / ((outer - inner) / 2)
                                   : 1.0f - d / outer;
            picture.SetAlpha(x, y, std::clamp(edge, 0.0f, 1.0f));
        }
    return picture;
}

// A painted picture as a picture to write or blend.
CPicture FromCanvas(const dvkfixture::CCanvas& canvas)
{
    CPicture picture(canvas.Width(), canvas.Height());
    const std::vector<uint8_t> rgba = canvas.Rgba();
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
        {
            const uint8_t* p = &rgba[(size_t(y) * canvas.Width() + x) * 4];
            picture.Set(x, y, {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f});
            picture.SetAlpha(x, y, p[3] / 255.0f);
        }
    return picture;
}

// The intro slides the start screen this far to the left and leaves it there: its right part stays in
// view as the left part of the menu's screen, so from this column on it shows the cave's left part, and
// the menu's view is the cave over the whole screen. The columns just before it blend the sky into it.
constexpr int kStartScreenSlide = 559;
constexpr int kStartScreenBlend = 40;

void BlendIntoCave(CPicture& startScreen, const CPicture& cave)
{
    for (int x = kStartScreenSlide - kStartScreenBlend; x < startScreen.Width(); ++x)
    {
        const float t =
            std::clamp(float(x - (kStartScreenSlide - kStartScreenBlend)) / kStartScreenBlend, 0.0f, 1.0f);
        const float weight = t * t * (3.0f - 2.0f * t);
        const int caveX = std::abs(x - kStartScreenSlide); // mirrored before the cave's first column
        for (int y = 0; y < startScreen.Height(); ++y)
            startScreen.Set(x, y, cave.Get(caveX, y), weight);
    }
}

// One object of the main-menu scene: its model (a textured quad of Main_menu_window.DVKM) and pick mesh.
struct SMenuObject
{
    const char* name;
    const char* pick;             // empty: no pick mesh
    dvkfixture::SScreenRect rect; // empty for the loading-screen parts, which the model file has already
    float height;
    const char* picture; // in Textures/MainMenu
};

// The main-menu scene, drawn in file order: first the loading bar's parts, which the cave covers (the
// intro leaves them slid only partly off the screen), the cave behind the menu, the portal with its swirl,
// the stars, two torches with sparks, a bat on its flight path, the two glows, the start screen's
// background, which covers everything until the intro slides it away, the menu logo (hidden during the
// intro, then shown where the intro leaves the start screen's title, which it replaces) and that title.
const SMenuObject kMenuObjects[] = {
    {"loader_fon", "", {}, 0.0f, ""},
    {"loader_shkala", "", {}, 0.0f, ""},
    {"loader_shkala_alpha", "", {}, 0.0f, ""},
    {"main_menu_fon", "", {0, 0, 1024, 768}, 0.0f, "main_menu_fon.jpg"},
    {"A_portal", "T_portal", {600, 150, 940, 490}, 1.0f, "A_portal.png"},
    {"portal_vihr", "", {650, 200, 890, 440}, 1.5f, "portal_vihr.png"},
    {"zvezdi_01", "", {480, 20, 1000, 140}, 0.5f, "zvezdi_01.png"},
    {"zvezdi_02", "", {520, 500, 1010, 600}, 0.5f, "zvezdi_02.png"},
    {"zvezdi_03", "", {700, 620, 1020, 740}, 0.5f, "zvezdi_03.png"},
    {"fakel_L", "", {530, 255, 580, 420}, 2.0f, "fakel.png"},
    {"fakel_R", "", {960, 255, 1010, 420}, 2.0f, "fakel.png"},
    {"ogon_L", "", {545, 290, 565, 300}, 2.5f, "ogon.png"},
    {"ogon_R", "", {975, 290, 995, 300}, 2.5f, "ogon.png"},
    {"mysh", "", {980, 90, 1020, 110}, 3.0f, "mysh.png"},
    {"glaza_svet_green", "", {478, 520, 558, 550}, 3.0f, "glaza_svet_green.png"},
    {"glaza_svet_exit", "", {560, 690, 640, 720}, 3.0f, "glaza_svet_exit.png"},
    {"start_screen_fon", "", {}, 0.0f, ""},
    {"logo_main_menu", "", {353, 149, 743, 279}, 4.0f, "logo_main_menu.png"},
    {"logo_start_screen", "", {}, 0.0f, ""},
};

constexpr const char* kMenuAnim = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/demogen: the effect objects of the main-menu scene. -->
<Objects>
  <Object Type="ROTATE" NameObj="portal_vihr">
    <Properties Speed="0.6"/>
  </Object>
  <Object Type="PARTICLE" NameObj="ogon_L">
    <Properties Emiter="Fire_sparks" NameModel="ogon_L" Rect="-6 -2 6 2" Play="1"/>
  </Object>
  <Object Type="PARTICLE" NameObj="ogon_R">
    <Properties Emiter="Fire_sparks" NameModel="ogon_R" Rect="-6 -2 6 2" Play="1"/>
  </Object>
</Objects>
)";

constexpr const char* kMenuPath = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- Written by tools/demogen: the bat's flight across the cave, shown only while it flies. -->
<Level>
  <Pathes>
    <GroupPath Name="Mysh_fly">
      <mysh Relative="1">
        <Key T="0" Pos="0 0 0"/>
        <Key T="3" Pos="-240 0 -120"/>
        <Key T="6" Pos="-460 0 -20"/>
      </mysh>
    </GroupPath>
  </Pathes>
  <PathObject Name="MyshFly" PathGroup="Mysh_fly">
    <mysh Obj="mysh" StartVisible="1" EndVisible="0" LoadTransf="1"/>
  </PathObject>
</Level>
)";

bool WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file)
        return false;
    const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && ok;
}

// The main-menu scene's pictures and models (added to the loading screen's model file), its pick meshes,
// and the scene file with its _anim and _path companions.
bool WriteMenuScene(const fs::path& data, dvkfixture::CModelFileBuilder& models)
{
    const fs::path pictures = data / "Textures" / "MainMenu";
    fs::create_directories(pictures);

    const CPicture cave = FromCanvas(demogen::CavePicture());
    const std::optional<dvkfixture::CCanvas> title = demogen::TitlePlate(390, 130);
    bool ok = title && title->WritePng(pictures / "logo_main_menu.png");
    ok = cave.WriteJpg(pictures / "main_menu_fon.jpg") && ok;
    ok = demogen::TorchPicture().WritePng(pictures / "fakel.png") && ok;
    ok = demogen::SwirlPicture(240).WritePng(pictures / "portal_vihr.png") && ok;
    ok = demogen::PortalPicture(340).WritePng(pictures / "A_portal.png") && ok;
    ok =
        demogen::EyesPicture(80, 30, {0.45f, 1.0f, 0.5f, 1.0f}).WritePng(pictures / "glaza_svet_green.png") &&
        ok;
    ok =
        demogen::EyesPicture(80, 30, {1.0f, 0.35f, 0.22f, 1.0f}).WritePng(pictures / "glaza_svet_exit.png") &&
        ok;
    ok = demogen::BatPicture(64, 32).WritePng(pictures / "mysh.png") && ok;
    ok = GlowPicture(16, {1.0f, 0.7f, 0.3f}).WritePng(pictures / "ogon.png") && ok;
    ok = demogen::GlowWormPicture(512, 128, 1).WritePng(pictures / "zvezdi_01.png") && ok;
    for (int i = 2; i <= 3; ++i)
        ok = demogen::GlintPicture(512, 128, unsigned(i))
                 .WritePng(pictures / ("zvezdi_0" + std::to_string(i) + ".png")) &&
             ok;

    dvkfixture::CModelFileBuilder picks;
    std::string scene = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                        "<!-- Written by tools/demogen: the main menu's background scene. -->\n"
                        "<Level FileRender=\"Data\\Models\\Main_menu_window.DVKM\" "
                        "FileTriangle=\"Data\\Models\\Main_menu_window.DVKT\">\n"
                        "  <RenderObject>\n";
    for (const SMenuObject& object : kMenuObjects)
    {
        scene += "    <Object NameModel=\"" + std::string(object.name) + "\"";
        if (*object.pick)
            scene += " TriangleModel=\"" + std::string(object.pick) + "\"";
        scene += "/>\n";
        if (object.rect.right == 0.0f)
            continue; // a loading-screen part, already in the model file
        models.AddQuad(object.name, object.rect, object.height,
                       Textured(("MainMenu/" + std::string(object.picture)).c_str()));
        if (*object.pick)
            picks.AddPickRect(object.pick, object.rect, object.height);
    }
    scene += "  </RenderObject>\n</Level>\n";

    const fs::path folder = data / "Interface";
    ok = picks.Write(data / "Models" / "Main_menu_window.DVKT") && ok;
    ok = WriteText(folder / "Main_menu_window.xml", scene) && ok;
    ok = WriteText(folder / "Main_menu_window_anim.xml", kMenuAnim) && ok;
    ok = WriteText(folder / "Main_menu_window_path.xml", kMenuPath) && ok;
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", (folder / "Main_menu_window.xml").string().c_str());
    return ok;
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
    BlendIntoCave(background, FromCanvas(demogen::CavePicture()));

    // The title the intro shrinks into the menu's plate (0.65 times this size).
    const std::optional<dvkfixture::CCanvas> emblem = demogen::TitlePlate(600, 200);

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

    bool ok = background.WriteJpg(pictures / "start_screen_fon.jpg") && emblem &&
              emblem->WritePng(pictures / "logo_start_screen.png") &&
              frame.WritePng(pictures / "loader_fon.png") && bar.WritePng(pictures / "loader_shkala.png") &&
              mask.WritePng(pictures / "loader_shkala_alpha.png") &&
              bands.WritePng(pictures / "widescreen_blacklines.png");

    dvkfixture::CModelFileBuilder screen;
    screen.AddQuad("start_screen_fon", {0, 0, 1024, 768}, 0.0f, Textured("Loading/start_screen_fon.jpg"));
    screen.AddQuad("loader_fon", {352, 598, 672, 638}, 1.0f, Textured("Loading/loader_fon.png"));
    screen.AddQuad("loader_shkala_alpha", {362, 604, 662, 632}, 10.0f,
                   Textured("Loading/loader_shkala_alpha.png"));
    screen.AddQuad("loader_shkala", {362, 606, 662, 630}, 5.0f, Textured("Loading/loader_shkala.png"));
    screen.AddQuad("logo_start_screen", {212, 200, 812, 400}, 2.0f,
                   Textured("Loading/logo_start_screen.png"));
    ok = WriteMenuScene(data, screen) && ok;
    ok = screen.Write(data / "Models" / "Main_menu_window.DVKM") && ok;

    // The bars' picture stretched over -400..1424 units (4 a texel), drawn only where it can show: its
    // black ends and the first clear texel on each side (the filter's reach), with the same texture
    // coordinates as the whole stretch. The clear middle would change no pixel.
    dvkfixture::CModelFileBuilder wide;
    constexpr float kSpan = 1824.0f, kLeftEnd = 4.0f, kRightStart = 1020.0f;
    const float leftX = kLeftEnd - 512.0f, rightX = kRightStart - 512.0f, uLeft = (kLeftEnd + 400.0f) / kSpan,
                uRight = (kRightStart + 400.0f) / kSpan;
    wide.AddMesh("widescreen_blacklines", {0, 0, 0},
                 {{-912, 0, 384},
                  {leftX, 0, 384},
                  {-912, 0, -384},
                  {leftX, 0, -384},
                  {rightX, 0, 384},
                  {912, 0, 384},
                  {rightX, 0, -384},
                  {912, 0, -384}},
                 {0, 0, uLeft, 0, 0, 1, uLeft, 1, uRight, 0, 1, 0, uRight, 1, 1, 1},
                 {0, 1, 2, 1, 3, 2, 4, 5, 6, 5, 7, 6}, Textured("Loading/widescreen_blacklines.png"));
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
