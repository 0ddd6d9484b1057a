// The shared record behind CVertexBuffer handles: the vertices in memory and their GL buffer.
#pragma once

#include "internal/GlObjects.h"

#include <cstdint>
#include <vector>

namespace dvkcore::internal
{

struct SVertexBufferRecord
{
    std::vector<uint8_t> bytes;
    int stride = 0;
    uint32_t fvf = 0;
    bool dirty = true;
    SGpuName gpu;

    ~SVertexBufferRecord();
    // Uploads when changed or not yet on the device; the GL buffer name, or 0 without a context.
    unsigned Ensure();
};

} // namespace dvkcore::internal
