// The shared record behind CTexture handles: where the picture comes from, its size, its GL texture.
#pragma once

#include "internal/GlObjects.h"

#include <string>
#include <vector>

namespace dvkcore::internal
{

struct STextureRecord
{
    std::wstring name;         // as the game asked for it
    std::string path;          // the resolved file (native), empty for memory pictures
    std::vector<uint8_t> rgba; // memory pictures only (rows top to bottom)
    int width = 0;
    int height = 0;
    bool decodeFailed = false; // reported once
    bool mipmaps = false;      // the GL texture has its smaller levels
    bool opaque = false;       // every texel has alpha 255 (as uploaded)
    SGpuName gpu;

    ~STextureRecord();
    // Decodes (when needed) and uploads; the GL texture name, or 0 when the picture cannot be read.
    unsigned Ensure();
    // Builds the smaller levels once (for settings that filter between them).
    void EnsureMipmaps();
};

} // namespace dvkcore::internal
