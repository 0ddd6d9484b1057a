// Full-screen textured layers through bare GL, one variant of the draw state per run: which state lets
// the software rasteriser draw a 2D layer as cheaply as it can. Each run draws kLayers screen-filling
// quads of a screen-sized picture into a 1024 x 768 framebuffer, waits for them (glFinish), and reports
// the wall time and the CPU time of the whole process (the rasteriser's threads included) per frame.
// The last frame is read back and checked to hold the picture, so every variant does the same work.
// Beside them: the present of a frame (a 1:1 copy into the window and the swap), and the same layers
// drawn through the engine, so that the engine's cost per layer compares with the bare one.
#include "BareGl.h"
#include "EngineRender.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/Texture.h>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kLayers = 8;

enum EShader
{
    kTextureOnly,
    kTextureTimesColor,
    kTextureTimesColorDiscard, // and an alpha test that cuts clear pixels
    kShaderCount
};

const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTex;
out vec4 vColor;
out vec2 vTex;
void main()
{
    gl_Position = vec4(aPosition, 0.0, 1.0);
    vColor = aColor;
    vTex = aTex;
}
)";

std::string FragmentSource(int shader)
{
    const char* body[kShaderCount] = {
        "oColor = texture(uTexture, vTex);",
        "oColor = texture(uTexture, vTex) * vColor;",
        "oColor = texture(uTexture, vTex) * vColor; if (oColor.a < 0.5 / 255.0) discard;",
    };
    return std::string("#version 330 core\nin vec4 vColor;\nin vec2 vTex;\nout vec4 oColor;\n"
                       "uniform sampler2D uTexture;\nvoid main() { ") +
           body[shader] + " }\n";
}

double ProcessCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

struct SVertex
{
    float x, y;
    uint32_t color;
    float u, v;
};

// A solid picture with a pattern that shows filtering and orientation.
std::vector<uint8_t> Picture()
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
        {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(x ^ y);
            p[3] = 255;
        }
    return pixels;
}

// Arguments: depth-stencil attached, BGRA colour buffer and picture, shader, blending (0 off, 1 alpha,
// 2 premultiplied), linear filter, drawn straight into the window (no depth) instead of a framebuffer.
void Layers(benchmark::State& state)
{
    const bool depth = state.range(0) != 0, bgra = state.range(1) != 0;
    const int shader = static_cast<int>(state.range(2)), blend = static_cast<int>(state.range(3));
    const bool linear = state.range(4) != 0, window = state.range(5) != 0;
    benchgl::SBareContext gl;
    const GLuint program =
        gl.Open(kWidth, kHeight, false) ? benchgl::LinkProgram(kVertex, FragmentSource(shader).c_str()) : 0;
    if (!program)
    {
        state.SkipWithError("no GL 3.3 context or program");
        return;
    }
    const GLenum upload = bgra ? GL_BGRA : GL_RGBA;
    GLuint fbo = 0, color = 0, depthBuffer = 0, picture = 0, vao = 0, vbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    // A texture as colour buffer: its upload format picks the driver's pixel layout.
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, upload, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (depth)
    {
        glGenRenderbuffers(1, &depthBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, kWidth, kHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    }
    if (window)
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, kWidth, kHeight);
    std::vector<uint8_t> pixels = Picture();
    if (bgra)
        for (size_t i = 0; i < pixels.size(); i += 4)
            std::swap(pixels[i], pixels[i + 2]);
    glGenTextures(1, &picture);
    glBindTexture(GL_TEXTURE_2D, picture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, upload, GL_UNSIGNED_BYTE, pixels.data());
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // Screen-filling strips, one per layer, as triangle pairs.
    std::vector<SVertex> vertices;
    for (int i = 0; i < kLayers; ++i)
        vertices.insert(vertices.end(), {{-1, 1, 0xFFFFFFFFu, 0, 1},
                                         {1, 1, 0xFFFFFFFFu, 1, 1},
                                         {-1, -1, 0xFFFFFFFFu, 0, 0},
                                         {-1, -1, 0xFFFFFFFFu, 0, 0},
                                         {1, 1, 0xFFFFFFFFu, 1, 1},
                                         {1, -1, 0xFFFFFFFFu, 1, 0}});
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SVertex),
                          reinterpret_cast<const void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<const void*>(12));
    glUseProgram(program);
    if (blend != 0)
    {
        glEnable(GL_BLEND);
        glBlendFunc(blend == 1 ? GL_SRC_ALPHA : GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | (depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
        // One draw per layer, as an engine draws its objects.
        for (int i = 0; i < kLayers; ++i)
            glDrawArrays(GL_TRIANGLES, i * 6, 6);
        glFinish();
    }
    const double cpu = ProcessCpuSeconds() - cpuBefore;
    state.counters["cpu_ms_per_frame"] =
        benchmark::Counter(cpu * 1000.0 / static_cast<double>(state.iterations()));

    std::vector<uint8_t> back(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, upload, GL_UNSIGNED_BYTE, back.data());
    // Row 0 of the read-back is the bottom row: texture row 0 (texture v=0 is drawn at the bottom).
    const size_t probe = (static_cast<size_t>(100) * kWidth + 200) * 4;
    bool same = true;
    for (int c = 0; c < 3; ++c)
        same = same && std::abs(back[probe + c] - pixels[probe + c]) <= 1;
    if (!same)
        state.SkipWithError("the frame does not hold the picture");
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &picture);
    glDeleteTextures(1, &color);
    if (depthBuffer)
        glDeleteRenderbuffers(1, &depthBuffer);
    glDeleteFramebuffers(1, &fbo);
    glDeleteProgram(program);
}

void Variants(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"depth", "bgra", "shader", "blend", "linear", "window"});
    for (int depth : {0, 1})
        for (int bgra : {0, 1})
            for (int shader = 0; shader < kShaderCount; ++shader)
                for (int blend : {0, 1, 2})
                    for (int linear : {0, 1})
                        b->Args({depth, bgra, shader, blend, linear, 0});
    for (int shader = 0; shader < kShaderCount; ++shader)
        for (int blend : {0, 1, 2})
            for (int linear : {0, 1})
                b->Args({0, 1, shader, blend, linear, 1});
}
BENCHMARK(Layers)->Apply(Variants)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.3);

} // namespace

namespace
{

// The present of a frame: the framebuffer copied 1:1 into the window, then the swap. Arguments: BGRA
// colour buffer, the window has depth and stencil, swap.
void Present(benchmark::State& state)
{
    const bool bgra = state.range(0) != 0, windowDepth = state.range(1) != 0, swap = state.range(2) != 0;
    benchgl::SBareContext gl;
    if (!gl.Open(kWidth, kHeight, windowDepth))
    {
        state.SkipWithError("no GL 3.3 context");
        return;
    }
    GLuint fbo = 0, color = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, bgra ? GL_BGRA : GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state)
    {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glClearColor(0.2f, 0.4f, 0.6f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
        glBlitFramebuffer(0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (swap)
            SDL_GL_SwapWindow(gl.window);
        glFinish();
    }
    state.counters["cpu_ms_per_frame"] = benchmark::Counter((ProcessCpuSeconds() - cpuBefore) * 1000.0 /
                                                            static_cast<double>(state.iterations()));
    glDeleteTextures(1, &color);
    glDeleteFramebuffers(1, &fbo);
}
BENCHMARK(Present)
    ->ArgNames({"bgra", "window_depth", "swap"})
    ->ArgsProduct({{0, 1}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.3);

} // namespace

namespace
{

// A vertex of the meshes' default declaration (XYZDiffuseTex1).
struct SQuadVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};

// The layers' picture as a texture: solid, or with every texel's alpha 200.
dvkcore::CTexture LayerPicture(std::vector<uint8_t> pixels, bool solid)
{
    if (!solid)
        for (size_t i = 3; i < pixels.size(); i += 4)
            pixels[i] = 200;
    return dvkcore::CTexture::FromPixels(kWidth, kHeight, pixels.data());
}

// The same layers through the engine, as a scene draws its pictures (the meshes' default setting, in
// pixels, texel for pixel). Arguments: the picture is solid, linear filtering forced by a half-pixel
// offset.
void EngineLayers(benchmark::State& state)
{
    const bool solid = state.range(0) != 0, offset = state.range(1) != 0;
    dvkcore::CRenderSystem render;
    if (!benchgl::StartEngine(render, kWidth, kHeight, state))
        return;
    const std::vector<uint8_t> pixels = Picture();
    const dvkcore::CTexture texture = LayerPicture(pixels, solid);
    const int seting = render.GetRenderSetingID(L"MT_TEXTURE_ALPHA_SMOOTH");
    const int declaration = render.GetDeclarationID(L"XYZDiffuseTex1");
    const float o = offset ? 0.5f : 0.0f, w = float(kWidth), h = float(kHeight);
    const SQuadVertex quad[4] = {{o, o, 0, 0xFFFFFFFFu, 0, 0},
                                 {w + o, o, 0, 0xFFFFFFFFu, 1, 0},
                                 {o, h + o, 0, 0xFFFFFFFFu, 0, 1},
                                 {w + o, h + o, 0, 0xFFFFFFFFu, 1, 1}};
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state)
    {
        render.Clear();
        render.Begin();
        render.SetTransformIdentity();
        render.Begin2DDraw(0);
        render.BindDeclaration(declaration);
        render.BindRenderSeting(seting, 1, 0);
        render.SetZEnable(0);
        render.BindTexture(0, texture);
        for (int i = 0; i < kLayers; ++i)
            render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SQuadVertex));
        render.End2DDraw(0);
        render.End();
        glFinish();
    }
    state.counters["cpu_ms_per_frame"] = benchmark::Counter((ProcessCpuSeconds() - cpuBefore) * 1000.0 /
                                                            static_cast<double>(state.iterations()));
    // The picture over black: itself where solid, darker where not.
    std::vector<uint8_t> rgba;
    int rw = 0, rh = 0;
    const size_t probe = (static_cast<size_t>(100) * kWidth + 200) * 4;
    if (!render.ReadPixels(rgba, rw, rh) || rgba.size() != pixels.size() || rgba[probe] == 0 ||
        (solid && !offset && (rgba[probe] != pixels[probe] || rgba[probe + 1] != pixels[probe + 1])))
        state.SkipWithError("the frame does not hold the picture");
}
BENCHMARK(EngineLayers)
    ->ArgNames({"solid", "offset"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.3);

// Seven static layers under one that changes every frame, through the engine: drawn whole every frame
// (the old way, frame reuse off), or with the static layers kept in a picture of their own that each
// frame starts from. The last frame is checked against the same frame drawn whole.
void EngineStaticLayersUnderAChangingOne(benchmark::State& state)
{
    const bool composed = state.range(0) != 0;
    dvkcore::CRenderSystem render;
    if (!benchgl::StartEngine(render, kWidth, kHeight, state))
        return;
    const dvkcore::CTexture texture = LayerPicture(Picture(), false);
    const int seting = render.GetRenderSetingID(L"MT_TEXTURE_ALPHA_SMOOTH");
    const int declaration = render.GetDeclarationID(L"XYZDiffuseTex1");
    const float w = float(kWidth), h = float(kHeight);
    const auto frame = [&](uint32_t top)
    {
        render.Clear();
        render.Begin();
        render.SetTransformIdentity();
        render.Begin2DDraw(0);
        render.BindDeclaration(declaration);
        render.BindRenderSeting(seting, 1, 0);
        render.SetZEnable(0);
        render.BindTexture(0, texture);
        for (int i = 0; i < kLayers; ++i)
        {
            const uint32_t c = i + 1 < kLayers ? 0xFFFFFFFFu : top;
            const SQuadVertex quad[4] = {
                {0, 0, 0, c, 0, 0}, {w, 0, 0, c, 1, 0}, {0, h, 0, c, 0, 1}, {w, h, 0, c, 1, 1}};
            render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SQuadVertex));
        }
        render.End2DDraw(0);
        render.End();
    };
    render.SetFrameReuse(composed);
    uint32_t top = 0xFFFFFFFFu;
    const uint64_t composedBefore = render.GetComposedFrameCount();
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state)
    {
        top ^= 0x60204000u; // the top layer's colour changes every frame
        frame(top);
        glFinish();
    }
    state.counters["cpu_ms_per_frame"] = benchmark::Counter((ProcessCpuSeconds() - cpuBefore) * 1000.0 /
                                                            static_cast<double>(state.iterations()));
    const uint64_t started = render.GetComposedFrameCount() - composedBefore;
    std::vector<uint8_t> last, whole;
    int rw = 0, rh = 0;
    render.ReadPixels(last, rw, rh);
    render.SetFrameReuse(false);
    frame(top);
    render.ReadPixels(whole, rw, rh);
    int most = last.size() == whole.size() ? 0 : 256;
    for (size_t i = 0; most < 256 && i < last.size(); ++i)
        most = std::max(most, std::abs(int(last[i]) - int(whole[i])));
    if (most > 2)
        state.SkipWithError("the frame differs from the same frame drawn whole");
    else if (composed && started + 2 < static_cast<uint64_t>(state.iterations()))
        state.SkipWithError("the frames did not start from the picture of the static layers");
}
BENCHMARK(EngineStaticLayersUnderAChangingOne)
    ->ArgNames({"composed"})
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(0.3);

} // namespace
