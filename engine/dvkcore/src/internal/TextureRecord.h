// The shared record behind CTexture handles: where the picture comes from, its size, its GL texture.
#pragma once

#include "internal/GlObjects.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace dvkcore::internal
{

struct SDecodeJob;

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
    // Which blocks of kCoverBlock x kCoverBlock texels hold a texel with alpha above 0 (rows of
    // coverColumns, top first); empty when every block does.
    static constexpr int kCoverBlock = 8;
    std::vector<uint8_t> cover;
    int coverColumns = 0;
    SGpuName gpu;
    std::shared_ptr<SDecodeJob> ahead; // the file's decoding on a worker, until the first upload takes it
    uint64_t stamp = 0;                // of the content last uploaded (NewContentStamp)

    ~STextureRecord();
    // Decodes (when needed) and uploads; the GL texture name, or 0 when the picture cannot be read.
    unsigned Ensure();
    // Builds the smaller levels once (for settings that filter between them).
    void EnsureMipmaps();
    // Notes, from the pixels as uploaded, whether they are solid and where they are not clear.
    void Survey(const uint8_t* pixels, int w, int h);
    // The covered texels inside the inclusive box x0..x1, y0..y1, as boxes over runs of covered block
    // columns, left to right (the last one takes in any runs past kMaxRuns); the count of boxes.
    struct STexelBox
    {
        int x0, y0, x1, y1; // inclusive
    };
    static constexpr int kMaxRuns = 4;
    int CoveredRuns(int x0, int y0, int x1, int y1, std::array<STexelBox, kMaxRuns>& runs) const;
};

} // namespace dvkcore::internal
