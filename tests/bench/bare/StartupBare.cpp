// The bare reference of the start-up benchmark: a program that opens an SDL2 window with an OpenGL 3.3
// core context as the engine asks for it, then decodes (stb_image) and uploads (glTexImage2D) each picture
// file of a list, one after the other on its one thread, and waits for the GL work. It then writes
// "ready <pictures> <pixels>" on stdout and ends.
// Usage: bench_startup_bare LIST (one file a line, from the working folder).
#include <SDL.h>
#include <epoxy/gl.h>
#include <stb_image.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

SDL_GLContext OpenContext(SDL_Window*& window)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                              SDL_WINDOW_OPENGL);
    return window ? SDL_GL_CreateContext(window) : nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s LIST\n", argv[0]);
        return 2;
    }
    std::vector<std::string> files;
    std::ifstream list(argv[1]);
    for (std::string line; std::getline(list, line);)
        if (!line.empty())
            files.push_back(line);

    SDL_Window* window = nullptr;
    SDL_GLContext context = OpenContext(window);
    if (!context)
    {
        std::fprintf(stderr, "no GL 3.3 context: %s\n", SDL_GetError());
        return 1;
    }
    std::vector<GLuint> textures(files.size());
    glGenTextures(GLsizei(textures.size()), textures.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    size_t pictures = 0;
    long long pixels = 0;
    for (size_t i = 0; i < files.size(); ++i)
    {
        int w = 0, h = 0, channels = 0;
        stbi_uc* rgba = stbi_load(files[i].c_str(), &w, &h, &channels, 4);
        if (!rgba)
            continue;
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        stbi_image_free(rgba);
        ++pictures;
        pixels += static_cast<long long>(w) * h;
    }
    glFinish();
    const bool ok = glGetError() == GL_NO_ERROR;
    std::printf("ready %zu %lld\n", pictures, pixels);
    std::fflush(stdout);

    glDeleteTextures(GLsizei(textures.size()), textures.data());
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return ok ? 0 : 1;
}
