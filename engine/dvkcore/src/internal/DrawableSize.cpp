// The window's drawable size from the display server (X11) or from SDL.
#include "internal/DrawableSize.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace dvkcore::internal
{

bool GetDrawableSize(SDL_Window* window, int& width, int& height)
{
    width = height = 0;
    if (!window)
        return false;
    // SDL's answer comes first and stays as the fallback wherever the X11 query below is compiled
    // out, does not apply or fails.
    SDL_GL_GetDrawableSize(window, &width, &height);
#if defined(DVK_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL reads this version to know the struct's layout, so it must be set before the call.
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
    {
        ::Window root = 0;
        int x = 0, y = 0;
        unsigned int w = 0, h = 0, border = 0, depth = 0;
        // A round trip to the server; zero means failure, and root, position, border and depth are
        // only required outputs.
        if (XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &w, &h, &border,
                         &depth) != 0 &&
            w > 0 && h > 0)
        {
            width = static_cast<int>(w);
            height = static_cast<int>(h);
        }
    }
#endif
    return width > 0 && height > 0;
}

} // namespace dvkcore::internal
