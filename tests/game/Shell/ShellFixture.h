// Test aids of the shell tests: small pictures written as TGA files, and the render settings they need.
#pragma once

#include <TempDir.h>

#include <cstdint>
#include <string>

namespace shelltest
{

// An uncompressed 32-bit TGA of one colour (0xRRGGBBAA), rows top to bottom.
inline std::string TgaPicture(int width, int height, uint32_t rgba)
{
    std::string data(18, '\0');
    data[2] = 2; // uncompressed true colour
    data[12] = char(width & 0xFF);
    data[13] = char(width >> 8);
    data[14] = char(height & 0xFF);
    data[15] = char(height >> 8);
    data[16] = 32;
    data[17] = 0x28; // 8 alpha bits, origin top left
    const char bgra[4] = {char((rgba >> 8) & 0xFF), char((rgba >> 16) & 0xFF), char((rgba >> 24) & 0xFF),
                          char(rgba & 0xFF)};
    data.reserve(data.size() + size_t(width) * height * 4);
    for (int i = 0; i < width * height; ++i)
        data.append(bgra, 4);
    return data;
}

// The render setting of the logo quad: texture x vertex colour, alpha-blended.
inline const char* LogoSetingsXml()
{
    return "<RenderSetings><Seting Name=\"MT_TEXTURE_ALPHA_LOGO\" Lighting=\"0\" ZEnable=\"0\" Cull=\"NONE\" "
           "AlphaBlend=\"1\" SrcBlend=\"SRCALPHA\" DestBlend=\"INVSRCALPHA\">"
           "<Stage Index=\"0\" ColorOp=\"MODULATE\" ColorArg1=\"TEXTURE\" ColorArg2=\"DIFFUSE\" "
           "AlphaOp=\"MODULATE\" AlphaArg1=\"TEXTURE\" AlphaArg2=\"DIFFUSE\"/>"
           "<Stage Index=\"1\" ColorOp=\"DISABLE\" AlphaOp=\"DISABLE\"/></Seting></RenderSetings>";
}

} // namespace shelltest
