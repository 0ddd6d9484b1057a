// The game window's record behind an HWND: the SDL window, its GL context, the back buffer and the letterbox.
#pragma once

#include <plat/win32types.h>

struct SDL_Window;

namespace dvkcore
{
class CWindowSystem;
class CInputSystem;
} // namespace dvkcore

namespace dvkcore::internal
{

// Where the back buffer's picture lands in the window's drawable, in drawable pixels.
struct SLetterbox
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct SWindowRecord
{
    SDL_Window* window = nullptr;
    void* glContext = nullptr; // SDL_GLContext (OpenGL 3.3 core), made with the window
    int backBufferWidth = 0;   // the picture the game draws, in pixels
    int backBufferHeight = 0;
    int drawableWidth = 0; // the window's drawable size, in pixels
    int drawableHeight = 0;
    SLetterbox letterbox;    // back buffer scaled to fit, centred, aspect kept
    bool fullScreen = false; // desktop-sized borderless window
    bool headless = false;   // counts as active, cursor counts as inside
    int windowWidth = 0;     // the window's size in window coordinates (mouse events use these)
    int windowHeight = 0;
    CWindowSystem* owner = nullptr; // the window system that made the window
    CInputSystem* input = nullptr;  // receives the input events the window pumps
    WNDPROC proc = nullptr;         // the game's window procedure
};

// An HWND is the address of the window record; the handle is opaque everywhere else.
inline SWindowRecord* RecordOf(HWND hwnd)
{
    return reinterpret_cast<SWindowRecord*>(hwnd);
}
inline HWND HandleOf(SWindowRecord* record)
{
    return reinterpret_cast<HWND>(record);
}

// The letterbox of a back buffer inside a drawable: the largest centred rectangle of the same aspect.
inline SLetterbox FitLetterbox(int backWidth, int backHeight, int drawWidth, int drawHeight)
{
    SLetterbox box;
    if (backWidth <= 0 || backHeight <= 0 || drawWidth <= 0 || drawHeight <= 0)
        return box;
    // Compare drawWidth/drawHeight with backWidth/backHeight without rounding.
    if (static_cast<long long>(drawWidth) * backHeight >= static_cast<long long>(drawHeight) * backWidth)
    {
        box.height = drawHeight;
        box.width = static_cast<int>(static_cast<long long>(drawHeight) * backWidth / backHeight);
    }
    else
    {
        box.width = drawWidth;
        box.height = static_cast<int>(static_cast<long long>(drawWidth) * backHeight / backWidth);
    }
    box.x = (drawWidth - box.width) / 2;
    box.y = (drawHeight - box.height) / 2;
    return box;
}

} // namespace dvkcore::internal
