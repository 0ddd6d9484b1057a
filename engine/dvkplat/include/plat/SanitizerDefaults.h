// Sanitizer defaults for the project's executables: include in exactly one source of each program.
// Leaks inside system libraries (Mesa, LLVM, SDL's drivers, fontconfig) are not ours to free.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define DVK_ASAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DVK_ASAN_BUILD 1
#endif
#endif

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libGLX_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:libEGL_mesa\n"
           "leak:libdbus\nleak:libfontconfig\nleak:libX11\nleak:libSDL2\nleak:libpulse\nleak:libasound\n"
           "leak:libglib-2.0\nleak:add_to_global_resize\nleak:_dl_map_object_deps\nleak:_dlerror_run\n"
           "leak:_dl_exception_create\nleak:dl_open_worker\n";
}

// The leak checker does not scan thread-local storage: this toolchain's checker can read a stale
// dynamic-TLS entry of the GL driver's libraries and crash at exit. What only thread-local storage
// holds (glib's and the dynamic loader's own blocks) is suppressed above.
extern "C" const char* __lsan_default_options()
{
    return "use_tls=0";
}

#ifdef DVK_ASAN_BUILD
#include <dlfcn.h>

namespace plat::sanitizer_detail
{
// SDL unloads the GL stack when its window system shuts down; the driver's own leaks are then reported
// from an "unknown module" that no suppression can name. Keeping those libraries loaded for the whole
// run lets the suppressions above match them.
struct KeepGlDriversLoaded
{
    KeepGlDriversLoaded()
    {
        const char* libraries[] = {"libEGL.so.1", "libEGL_mesa.so.0", "libGL.so.1", "libGLX_mesa.so.0",
                                   "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
        for (const char* library : libraries)
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
};
inline KeepGlDriversLoaded gKeepGlDriversLoaded;
} // namespace plat::sanitizer_detail
#endif
