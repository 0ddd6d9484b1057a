// Cost of a frame of 500 textured, alpha-blended quads at 1024 x 768 on the headless renderer.
#include <benchmark/benchmark.h>

#include <dvkcore/RenderSystem.h>
#include <dvkcore/Texture.h>

#include <cstdlib>
#include <vector>

namespace
{

struct SVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};

void FiveHundredTexturedQuads(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    dvkcore::CRenderSystem render;
    dvkcore::SDevInitParams params;
    params.Width = 1024;
    params.Height = 768;
    if (render.Init(nullptr, params) < 0 ||
        render.GetRenderSetingsManager()->LoadSetingsFromXml(L"BaseSetings.xml", 1) < 0)
    {
        state.SkipWithError("no renderer or no Data/BaseSetings.xml in the working folder");
        return;
    }
    std::vector<uint8_t> pixels(64 * 64 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7);
    const dvkcore::CTexture texture = dvkcore::CTexture::FromPixels(64, 64, pixels.data());
    const int seting = render.GetRenderSetingID(L"MT_TEXTURE_ALPHA_SMOOTH");
    const int declaration = render.GetDeclarationID(L"XYZDiffuseTex1");

    for (auto _ : state)
    {
        render.Clear();
        render.Begin();
        render.SetTransformIdentity();
        render.Begin2DDraw(0);
        render.BindDeclaration(declaration);
        render.BindRenderSeting(seting, 1, 0);
        render.BindTexture(0, texture);
        for (int i = 0; i < 500; ++i)
        {
            const float x = static_cast<float>((i * 37) % 960), y = static_cast<float>((i * 53) % 704);
            const SVertex quad[4] = {{x, y, 0, 0xC0FFFFFFu, 0, 0},
                                     {x + 64, y, 0, 0xC0FFFFFFu, 1, 0},
                                     {x, y + 64, 0, 0xC0FFFFFFu, 0, 1},
                                     {x + 64, y + 64, 0, 0xC0FFFFFFu, 1, 1}};
            render.DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex));
        }
        render.End2DDraw(0);
        render.End();
        // Wait for the frame, as a swap would.
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (state.iterations() % 16 == 0)
            render.ReadPixels(rgba, w, h);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(FiveHundredTexturedQuads)->Unit(benchmark::kMillisecond);

} // namespace
