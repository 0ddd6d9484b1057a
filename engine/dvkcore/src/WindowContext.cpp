// GL context acquisition for the renderer.
#include "internal/WindowContext.h"

#include "internal/WindowRecord.h"

#include <dvkcore/DebugLog.h>
#include <plat/wstr.h>

#include <SDL.h>

namespace dvkcore::internal
{

namespace
{
const wchar_t* kSource = L".\\engine\\dvkcore\\WindowContext";

void RequestCoreProfile()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// SDL video (and with it the GL driver) stays loaded for the rest of the process once the renderer
// made a window of its own: unloading the driver would hide its allocations from the leak checker's
// suppressions, and re-loading it for each renderer costs time.
bool KeepVideoLoaded()
{
    static const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
    return ok;
}

bool CreateOwnWindow(SWindowContext& out)
{
    if (!KeepVideoLoaded())
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"SDL video: %S", SDL_GetError());
        return false;
    }
    RequestCoreProfile();
    SDL_Window* window = SDL_CreateWindow("dvk render", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64,
                                          64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"Render window: %S", SDL_GetError());
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"OpenGL 3.3 core context: %S", SDL_GetError());
        SDL_DestroyWindow(window);
        return false;
    }
    out = {window, context, true};
    return true;
}
} // namespace

bool AcquireWindowContext(HWND hwnd, SWindowContext& out)
{
    if (!hwnd)
        return CreateOwnWindow(out);
    const SWindowRecord* record = RecordOf(hwnd);
    if (!record->window || !record->glContext)
    {
        Report(ELogLevel::Error, kSource, __LINE__, L"The window has no GL context for the renderer.");
        return false;
    }
    out = {record->window, record->glContext, false, hwnd};
    return true;
}

bool IsWindowContextAlive(const SWindowContext& wc)
{
    if (wc.own)
        return wc.context != nullptr;
    const SWindowRecord* record = wc.hwnd ? RecordOf(wc.hwnd) : nullptr;
    return record && wc.context && record->glContext == wc.context && record->window == wc.window;
}

void ReleaseWindowContext(SWindowContext& wc)
{
    if (wc.own)
    {
        if (wc.context)
            SDL_GL_DeleteContext(static_cast<SDL_GLContext>(wc.context));
        if (wc.window)
            SDL_DestroyWindow(wc.window);
    }
    wc = {};
}

} // namespace dvkcore::internal
