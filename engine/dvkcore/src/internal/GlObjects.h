// GL object names that know which context (and which device generation) made them, so that textures
// and buffers outliving a context, or a simulated device loss, are re-created instead of misused.
#pragma once

#include <cstdint>

namespace dvkcore::internal
{

struct SGpuName
{
    unsigned name = 0;
    uint64_t context = 0;
    uint64_t generation = 0;
};

// 0 when no renderer context is current.
uint64_t CurrentContextId();
void SetCurrentContextId(uint64_t id);
uint64_t NewContextId();
// A simulated device loss: every name made before counts as gone.
void BumpGeneration();

// Counts the changes made outside a draw to what the texture units and the vertex array hold
// (uploads, deletions, new names), so that a draw knows when its remembered bindings are stale.
uint64_t BindingEpoch();
void TouchBindings();

// A new stamp for the content of a texture as uploaded (never 0, never given twice), so that a draw
// recorded with one content is told from a draw of another.
uint64_t NewContentStamp();

// The device that holds recorded draws not yet given to GL registers `flush`, which draws them; content
// that such draws read (a texture's texels) is changed only after FlushPendingDraws().
void SetPendingDraws(void (*flush)(void*), void* owner);
void ClearPendingDraws(void* owner);
void FlushPendingDraws();

// True when the name is an object of the current context and generation.
bool IsLive(const SGpuName& gpu);
void Stamp(SGpuName& gpu, unsigned name);
// Deletes the object when its context is current (whatever its generation), then clears the name.
void DeleteTexture(SGpuName& gpu);
void DeleteBuffer(SGpuName& gpu);

} // namespace dvkcore::internal
