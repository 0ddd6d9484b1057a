// The size of a window's drawable as the display server has it, not as SDL last heard of it.
#pragma once

struct SDL_Window;

namespace dvkcore::internal
{

// The drawable size in pixels. On X11 the window's geometry comes from the server: without a window
// manager a full-screen request leaves the window at its size while SDL takes it for the desktop's.
// Elsewhere SDL's drawable size. False (sizes 0) when neither is known.
bool GetDrawableSize(SDL_Window* window, int& width, int& height);

} // namespace dvkcore::internal
