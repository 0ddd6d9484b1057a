// Plain PNG pictures for fixtures.
#include <dvkfixture/ModelFileBuilder.h>
#include <stb/stb_image_write.h>

namespace dvkfixture
{

// Turns pixel data into 8-bit RGBA PNG files: the solid-colour writer fills a buffer and hands it
// to the general one, which rejects non-positive sizes and short buffers, creates the parent
// folders and returns false when the write fails.
bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<uint8_t>& rgba)
{
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4)
        return false;
    std::error_code ec;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ec);
    return stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool WriteSolidPng(const std::filesystem::path& path, int width, int height, uint32_t argb)
{
    if (width <= 0 || height <= 0)
        return false;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        // Unpacks 0xAARRGGBB into R, G, B, A byte order: 0x80FF0000 is stored as FF 00 00 80.
        rgba[i] = (argb >> 16) & 0xFF;
        rgba[i + 1] = (argb >> 8) & 0xFF;
        rgba[i + 2] = argb & 0xFF;
        rgba[i + 3] = (argb >> 24) & 0xFF;
    }
    return WritePng(path, width, height, rgba);
}

} // namespace dvkfixture
