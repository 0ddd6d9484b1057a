// Sanitizer defaults for the project's executables: include in exactly one source of each program.
// Leaks inside system libraries (Mesa, LLVM, SDL's drivers, fontconfig) are not ours to free.
#pragma once

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libGLX_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:libEGL_mesa\n"
           "leak:libdbus\nleak:libfontconfig\nleak:libX11\nleak:libSDL2\nleak:libpulse\nleak:libasound\n";
}
