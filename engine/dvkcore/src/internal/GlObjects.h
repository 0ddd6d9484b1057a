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

// True when the name is an object of the current context and generation.
bool IsLive(const SGpuName& gpu);
void Stamp(SGpuName& gpu, unsigned name);
// Deletes the object when its context is current (whatever its generation), then clears the name.
void DeleteTexture(SGpuName& gpu);
void DeleteBuffer(SGpuName& gpu);

} // namespace dvkcore::internal
