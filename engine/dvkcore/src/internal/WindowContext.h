// Where the renderer's GL context comes from: the game window's record, or a hidden window of the
// renderer's own when it is started without a window (tools, tests, benchmarks).
#pragma once

#include <plat/win32types.h>

struct SDL_Window;

namespace dvkcore::internal
{

struct SWindowContext
{
    SDL_Window* window = nullptr;
    void* context = nullptr; // SDL_GLContext
    bool own = false;        // made here, destroyed here
    HWND hwnd = nullptr;     // the game window's record, whose context this is (not own)
};

// False once the game window destroyed the context (the record outlives its window).
bool IsWindowContextAlive(const SWindowContext& wc);

bool AcquireWindowContext(HWND hwnd, SWindowContext& out);
void ReleaseWindowContext(SWindowContext& wc);

} // namespace dvkcore::internal
