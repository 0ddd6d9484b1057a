// The engine's renderer for the benchmarks: an offscreen window of the given size with the demo's
// render settings (Data/BaseSetings.xml in the working folder).
#pragma once

#include <dvkcore/RenderSystem.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace benchgl
{

// False, with the benchmark skipped, when the renderer or its settings do not come up.
inline bool StartEngine(dvkcore::CRenderSystem& render, int width, int height, benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    dvkcore::SDevInitParams params;
    params.Width = width;
    params.Height = height;
    if (render.Init(nullptr, params) < 0 ||
        render.GetRenderSetingsManager()->LoadSetingsFromXml(L"BaseSetings.xml", 1) < 0)
    {
        state.SkipWithError("no renderer or no Data/BaseSetings.xml in the working folder");
        return false;
    }
    // The benchmarks draw the same frame again and again to measure its drawing: each is drawn whole.
    render.SetFrameReuse(false);
    return true;
}

} // namespace benchgl
