// Context and generation stamps of GL object names.
#include "internal/GlObjects.h"

#include <epoxy/gl.h>

namespace dvkcore::internal
{

namespace
{
// One instance serves every function below and no lock guards it, so calls must not overlap
// between threads.
struct SContextState
{
    uint64_t current = 0;
    // Ids start at 1, because IsLive takes context 0 as none.
    uint64_t next = 1;
    uint64_t generation = 1;
    uint64_t textureBinding = 1;
    uint64_t content = 0;
    void (*flush)(void*) = nullptr;
    void* flushOwner = nullptr;
};
SContextState& State()
{
    static SContextState state;
    return state;
}
} // namespace

uint64_t CurrentContextId()
{
    return State().current;
}
void SetCurrentContextId(uint64_t id)
{
    State().current = id;
}
uint64_t NewContextId()
{
    return State().next++;
}
void BumpGeneration()
{
    ++State().generation;
}
uint64_t BindingEpoch()
{
    return State().textureBinding;
}
void TouchBindings()
{
    ++State().textureBinding;
}

// Counts up before it returns: the first stamp is 1, not 0.
uint64_t NewContentStamp()
{
    return ++State().content;
}

void SetPendingDraws(void (*flush)(void*), void* owner)
{
    // One device at a time holds recorded draws: another one's are drawn first.
    if (State().flushOwner && State().flushOwner != owner)
        FlushPendingDraws();
    State().flush = flush;
    State().flushOwner = owner;
}

void ClearPendingDraws(void* owner)
{
    if (State().flushOwner == owner)
    {
        State().flush = nullptr;
        State().flushOwner = nullptr;
    }
}

void FlushPendingDraws()
{
    auto* flush = State().flush;
    void* owner = State().flushOwner;
    // Cleared before the call, so a callback that comes back here finds nothing pending and does
    // not run twice.
    State().flush = nullptr;
    State().flushOwner = nullptr;
    if (flush)
        flush(owner);
}

// BumpGeneration makes every earlier stamp fail here at once, without visiting the objects.
bool IsLive(const SGpuName& gpu)
{
    return gpu.name != 0 && gpu.context != 0 && gpu.context == State().current &&
           gpu.generation == State().generation;
}

void Stamp(SGpuName& gpu, unsigned name)
{
    TouchBindings();
    gpu.name = name;
    gpu.context = State().current;
    gpu.generation = State().generation;
}

void DeleteTexture(SGpuName& gpu)
{
    // In another context the same number can name a different object, so the name is then only
    // forgotten.
    if (gpu.name != 0 && gpu.context != 0 && gpu.context == State().current)
    {
        GLuint n = gpu.name;
        glDeleteTextures(1, &n);
        // GL unbinds a deleted texture and may reuse its number, so remembered bindings are out of
        // date.
        TouchBindings();
    }
    gpu = {};
}

void DeleteBuffer(SGpuName& gpu)
{
    if (gpu.name != 0 && gpu.context != 0 && gpu.context == State().current)
    {
        GLuint n = gpu.name;
        glDeleteBuffers(1, &n);
        TouchBindings();
    }
    gpu = {};
}

} // namespace dvkcore::internal
