// Bare GL for the benchmarks' references: a hidden offscreen window with a 3.3 core context, and a
// program linked from two sources.
#pragma once

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace benchgl
{

// A vertex program of 2D points in the virtual 1024 x 768 screen with one texture coordinate each.
inline const char* const kTexturedVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTex;
out vec2 vTex;
void main()
{
    gl_Position = vec4(aPosition.x / 512.0 - 1.0, 1.0 - aPosition.y / 384.0, 0.0, 1.0);
    vTex = aTex;
}
)";

// 0 when either source does not compile or the program does not link.
inline GLuint LinkProgram(const char* vertex, const char* fragment)
{
    auto compile = [](GLenum kind, const char* source)
    {
        GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    };
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex), fs = compile(GL_FRAGMENT_SHADER, fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
        glDeleteProgram(program);
    return ok ? program : 0;
}

// The window's own framebuffer has no depth or stencil unless asked for.
struct SBareContext
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    bool Open(int width = 16, int height = 16, bool depth = true)
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return false;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth ? 24 : 0);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, depth ? 8 : 0);
        window = SDL_CreateWindow("bare", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        context = window ? SDL_GL_CreateContext(window) : nullptr;
        return context != nullptr;
    }
    ~SBareContext()
    {
        if (context)
            SDL_GL_DeleteContext(context);
        if (window)
            SDL_DestroyWindow(window);
    }
};

} // namespace benchgl
