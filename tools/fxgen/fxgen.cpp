// Writes the demo data of the particle effects and of the panel gear: soft particle sprites, eight
// frames of a turning gear (pictures and a model file) and the gear's animation set.
// Usage: fxgen [data folder]   (default Data)
#include <dvkfixture/ModelFileBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

constexpr float kPi = 3.14159265358979f;
constexpr int kGearFrames = 8;
constexpr int kGearTeeth = 8;

// Coverage in [0, 1] of a shape at a point of the unit square centred on 0 (x, y in -1..1).
using Shape = std::function<float(float x, float y)>;

// A picture of one colour whose alpha is the shape's coverage, supersampled 4 x 4 per pixel.
std::vector<uint8_t> Paint(int size, uint32_t rgb, const Shape& shape)
{
    std::vector<uint8_t> rgba(size_t(size) * size * 4);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px)
        {
            float sum = 0.0f;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                {
                    const float x = ((px + (sx + 0.5f) / 4.0f) / size) * 2.0f - 1.0f;
                    const float y = ((py + (sy + 0.5f) / 4.0f) / size) * 2.0f - 1.0f;
                    sum += std::clamp(shape(x, y), 0.0f, 1.0f);
                }
            uint8_t* p = &rgba[(size_t(py) * size + px) * 4];
            p[0] = uint8_t(rgb >> 16);
            p[1] = uint8_t(rgb >> 8);
            p[2] = uint8_t(rgb);
            p[3] = uint8_t(std::lround(sum / 16.0f * 255.0f));
        }
    return rgba;
}

float SoftDot(float x, float y)
{
    const float r = std::sqrt(x * x + y * y);
    return std::pow(std::max(0.0f, 1.0f - r), 1.5f);
}

// A four-pointed sparkle with a bright core.
float Sparkle(float x, float y)
{
    const float core = std::max(0.0f, 1.0f - std::sqrt(x * x + y * y) * 3.0f);
    const float rayX = std::max(0.0f, 1.0f - std::fabs(x)) * std::max(0.0f, 1.0f - std::fabs(y) * 12.0f);
    const float rayY = std::max(0.0f, 1.0f - std::fabs(y)) * std::max(0.0f, 1.0f - std::fabs(x) * 12.0f);
    return core + rayX + rayY;
}

// A gear turned by `angle`: a ring with teeth and a hub hole.
float Gear(float x, float y, float angle)
{
    const float r = std::sqrt(x * x + y * y);
    const float a = std::atan2(y, x) - angle;
    const float tooth = std::cos(a * kGearTeeth) > 0.2f ? 0.95f : 0.78f;
    if (r > tooth || r < 0.28f)
        return 0.0f;
    return 1.0f;
}

bool WritePicture(const std::filesystem::path& path, int size, uint32_t rgb, const Shape& shape)
{
    if (!dvkfixture::WritePng(path, size, size, Paint(size, rgb, shape)))
    {
        std::fprintf(stderr, "fxgen: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}

std::string FrameName(int i)
{
    char name[32];
    std::snprintf(name, sizeof(name), "gear_%02d", i + 1);
    return name;
}

bool WriteGear(const std::filesystem::path& data)
{
    dvkfixture::CModelFileBuilder gear;
    for (int i = 0; i < kGearFrames; ++i)
    {
        const float angle = (2.0f * kPi / kGearTeeth) * float(i) / kGearFrames;
        const std::string texture = "fx_" + FrameName(i) + ".png";
        if (!WritePicture(data / "Textures" / texture, 64, 0xD8B060,
                          [angle](float x, float y) { return Gear(x, y, angle); }))
            return false;
        dvkfixture::SQuadStyle style;
        style.texture = texture;
        style.renderSeting = "MT_TEXTURE_ALPHA_SMOOTH";
        // Centred on the virtual screen, so the model's origin is the gear's centre.
        gear.AddQuad(FrameName(i), {488, 360, 536, 408}, 0.0f, style);
    }
    if (!gear.Write(data / "Models" / "panel_gear.dvkm"))
        return false;

    std::ofstream set(data / "Animation" / "a_panel_shesternya.xml");
    set << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<!-- Written by tools/fxgen: the gear drawn over marked push items. -->\n"
           "<Animations>\n"
           "  <Animation Name=\"Panel_Shesternya\" FileModel=\"Data\\Models\\panel_gear.dvkm\" Loop=\"1\">\n";
    for (int i = 0; i < kGearFrames; ++i)
        set << "    <Cadr NameModel=\"" << FrameName(i) << "\"" << (i == 0 ? " MinTime=\"0.06\"" : "") << "/>\n";
    set << "  </Animation>\n</Animations>\n";
    return bool(set);
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path data = argc > 1 ? argv[1] : "Data";
    std::error_code ec;
    for (const char* folder : {"Textures", "Models", "Animation"})
        std::filesystem::create_directories(data / folder, ec);
    const bool ok = WritePicture(data / "Textures" / "E_part_01.png", 32, 0xFFE0A0, SoftDot) &&
                    WritePicture(data / "Textures" / "E_part_08.png", 32, 0xC0D8FF, SoftDot) &&
                    WritePicture(data / "Textures" / "A_ZonaBlesk.png", 32, 0xFFFFF0, Sparkle) && WriteGear(data);
    if (!ok)
        return 1;
    std::printf("fxgen: particle textures, panel gear and its animation set written to %s\n",
                data.string().c_str());
    return 0;
}
