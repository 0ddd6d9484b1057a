// The helpers every mini-game writer of minigen shares: files, pictures, quad styles and scripts.
#include "MiniGen.h"

#include <cstdio>
#include <fstream>

namespace minigen
{

fs::path gData;
bool gOk = true;

void Check(bool ok, const fs::path& path)
{
    if (!ok)
    {
        std::fprintf(stderr, "minigen: cannot write %s\n", path.string().c_str());
        gOk = false;
    }
}

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    Check(bool(out), path);
}

void WriteModels(const CModelFileBuilder& builder, const std::string& file)
{
    const fs::path path = gData / "Models" / file;
    Check(builder.Write(path), path);
}

// A picture of the given size painted pixel by pixel (ARGB), written under Data/Models/MiniGame; the
// texture name a quad uses for it.
std::string Picture(const std::string& name, int width, int height,
                    const std::function<uint32_t(int x, int y)>& paint)
{
    std::vector<uint8_t> rgba(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const uint32_t c = paint(x, y);
            uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
            p[0] = (c >> 16) & 0xFF;
            p[1] = (c >> 8) & 0xFF;
            p[2] = c & 0xFF;
            p[3] = (c >> 24) & 0xFF;
        }
    const fs::path path = gData / "Models" / "MiniGame" / (name + ".png");
    Check(dvkfixture::WritePng(path, width, height, rgba), path);
    return "MiniGame/" + name + ".png";
}

SQuadStyle Colour(uint32_t argb)
{
    SQuadStyle style;
    style.colour = argb;
    return style;
}

SQuadStyle Textured(const std::string& texture)
{
    SQuadStyle style;
    style.texture = texture;
    return style;
}

SScreenRect Around(float x, float y, float halfW, float halfH)
{
    return {x - halfW, y - halfH, x + halfW, y + halfH};
}

void WriteScript(const std::string& game, const std::vector<SClick>& clicks, int first, int gap)
{
    std::string text = "# Written by tools/minigen: clicks that solve " + game + " from its start.\n";
    int frame = first;
    for (const SClick& c : clicks)
    {
        char line[64];
        std::snprintf(line, sizeof line, "%d click left %g %g\n", frame, double(c.x), double(c.y));
        text += line;
        frame += gap;
    }
    WriteText(gData / "MiniGame" / "Scripts" / (game + "_solve.txt"), text);
}

} // namespace minigen
