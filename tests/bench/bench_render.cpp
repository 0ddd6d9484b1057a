// Cost of a frame of 500 textured, alpha-blended quads at 1024 x 768 on the headless renderer, beside a
// bare reference: the same quads through a minimal GL program with one draw call. Every frame is waited
// for (glFinish), and both pictures are checked to hold the quads, so the ratio compares real drawing.
#include "BareGl.h"
#include "EngineRender.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/Texture.h>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <vector>

namespace
{

constexpr int kQuads = 500;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct SVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};

std::vector<uint8_t> TexturePixels()
{
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7);
    return pixels;
}

// The corners of quad i as a strip: top left, top right, bottom left, bottom right.
void QuadCorners(int i, SVertex out[4])
{
    const float x = static_cast<float>((i * 37) % 960), y = static_cast<float>((i * 53) % 704);
    out[0] = {x, y, 0, 0xC0FFFFFFu, 0, 0};
    out[1] = {x + 64, y, 0, 0xC0FFFFFFu, 1, 0};
    out[2] = {x, y + 64, 0, 0xC0FFFFFFu, 0, 1};
    out[3] = {x + 64, y + 64, 0, 0xC0FFFFFFu, 1, 1};
}

// True when the picture (top row first) is not black where the first quad lies.
bool HoldsQuads(const std::vector<uint8_t>& rgba)
{
    if (rgba.size() < static_cast<size_t>(kWidth) * kHeight * 4)
        return false;
    const size_t at = (static_cast<size_t>(32) * kWidth + 40) * 4;
    return rgba[at] + rgba[at + 1] + rgba[at + 2] > 0;
}

void EngineQuads(benchmark::State& state, bool specialised)
{
    dvkcore::CRenderSystem render;
    if (!benchgl::StartEngine(render, kWidth, kHeight, state))
        return;
    render.SetSpecialisedShaders(specialised);
    const std::vector<uint8_t> pixels = TexturePixels();
    const dvkcore::CTexture texture = dvkcore::CTexture::FromPixels(64, 64, pixels.data());
    const int seting = render.GetRenderSetingID(L"MT_TEXTURE_ALPHA_SMOOTH");
    const int declaration = render.GetDeclarationID(L"XYZDiffuseTex1");
    const uint64_t drawsBefore = render.GetVertexBufferManager()->GetDrawCount();

    for (auto _ : state)
    {
        render.Clear();
        render.Begin();
        render.SetTransformIdentity();
        render.Begin2DDraw(0);
        render.BindDeclaration(declaration);
        render.BindRenderSeting(seting, 1, 0);
        render.BindTexture(0, texture);
        for (int i = 0; i < kQuads; ++i)
        {
            SVertex quad[4];
            QuadCorners(i, quad);
            render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex));
        }
        render.End2DDraw(0);
        render.End();
        glFinish(); // the renderer's context is current: wait for the frame, as a swap would
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    const uint64_t draws = render.GetVertexBufferManager()->GetDrawCount() - drawsBefore;
    if (!render.ReadPixels(rgba, w, h) || !HoldsQuads(rgba) ||
        draws != static_cast<uint64_t>(state.iterations()) * kQuads)
        state.SkipWithError("the frame does not hold the quads");
    state.SetItemsProcessed(state.iterations() * kQuads);
}

// Medians of five runs of each (a run on a busy machine moves by a third); with
// --benchmark_enable_random_interleaving=true the runs of engine and reference alternate.
void Medians(benchmark::internal::Benchmark* bench)
{
    bench->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void FiveHundredTexturedQuads(benchmark::State& state)
{
    EngineQuads(state, true);
}
BENCHMARK(FiveHundredTexturedQuads)->Apply(Medians);

// The same through the general program only (every state read at run time).
void FiveHundredTexturedQuadsGeneralShader(benchmark::State& state)
{
    EngineQuads(state, false);
}
BENCHMARK(FiveHundredTexturedQuadsGeneralShader)->Apply(Medians);

// ---------------------------------------------------------------- bare reference

const char* kBareVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTex;
out vec4 vColor;
out vec2 vTex;
void main()
{
    gl_Position = vec4(aPosition.x / 512.0 - 1.0, 1.0 - aPosition.y / 384.0, 0.0, 1.0);
    vColor = aColor;
    vTex = aTex;
}
)";

const char* kBareFragment = R"(#version 330 core
in vec4 vColor;
in vec2 vTex;
out vec4 oColor;
uniform sampler2D uTexture;
void main()
{
    oColor = texture(uTexture, vTex) * vColor;
}
)";

// The quads as triangles, two per quad, in one buffer.
std::vector<SVertex> BareTriangles()
{
    std::vector<SVertex> out;
    for (int i = 0; i < kQuads; ++i)
    {
        SVertex c[4];
        QuadCorners(i, c);
        out.insert(out.end(), {c[0], c[1], c[2], c[2], c[1], c[3]});
    }
    return out;
}

void BareGlFiveHundredQuads(benchmark::State& state)
{
    benchgl::SBareContext gl;
    const GLuint program = gl.Open() ? benchgl::LinkProgram(kBareVertex, kBareFragment) : 0;
    if (!program)
    {
        state.SkipWithError("no GL 3.3 context or program");
        return;
    }
    GLuint fbo = 0, color = 0, vao = 0, vbo = 0, texture = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glViewport(0, 0, kWidth, kHeight);
    const std::vector<uint8_t> pixels = TexturePixels();
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 64, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const std::vector<SVertex> triangles = BareTriangles();
    const auto bytes = static_cast<GLsizeiptr>(triangles.size() * sizeof(SVertex));
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SVertex),
                          reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<const void*>(16));
    glUseProgram(program);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    for (auto _ : state)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, bytes, triangles.data(), GL_STREAM_DRAW); // uploaded every frame too
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(triangles.size()));
        glFinish();
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Read bottom row first: the probe row flips.
    std::vector<uint8_t> topFirst(rgba.size());
    const size_t row = static_cast<size_t>(kWidth) * 4;
    for (int y = 0; y < kHeight; ++y)
        std::copy_n(rgba.data() + row * (kHeight - 1 - y), row, topFirst.data() + row * y);
    if (!HoldsQuads(topFirst))
        state.SkipWithError("the frame does not hold the quads");
    state.SetItemsProcessed(state.iterations() * kQuads);

    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &texture);
    glDeleteRenderbuffers(1, &color);
    glDeleteFramebuffers(1, &fbo);
    glDeleteProgram(program);
}
BENCHMARK(BareGlFiveHundredQuads)->Apply(Medians);

} // namespace
