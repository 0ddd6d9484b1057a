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
};

bool AcquireWindowContext(HWND hwnd, SWindowContext& out);
void ReleaseWindowContext(SWindowContext& wc);

} // namespace dvkcore::internal
