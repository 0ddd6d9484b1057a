// Fuzz target: a picture file (PNG or TGA, as the demo's textures and the games' own), read from arbitrary
// bytes, loads, decodes and uploads on a headless renderer or is refused with a report, without a crash
// or a read out of bounds; its pixels read back at the size it reports.
#include "FuzzFiles.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/Texture.h>

#include <string>
#include <vector>

namespace
{

// One small hidden window for the whole run: decoding waits for a current context.
dvkcore::CRenderSystem& Render()
{
    static dvkcore::CRenderSystem render;
    static const bool ready = []
    {
        dvkcore::SDevInitParams params;
        params.Width = 64;
        params.Height = 48;
        params.FullScreen = 0;
        return render.Init(nullptr, params) == 0;
    }();
    if (!ready)
        __builtin_trap(); // no renderer: nothing would be decoded
    return render;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfiles::WorkFolder();
    dvkcore::CRenderSystem& render = Render();
    fuzzfiles::WriteOrRemove("Data/Textures/Fuzz.png", fuzzfiles::Bytes(data, size));
    const fuzzfiles::SShowLog showLog;

    dvkcore::CTexture texture;
    if (render.LoadTexture(L"Data\\Textures\\Fuzz.png", texture, true) < 0)
        return 0;
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (texture.ReadPixels(rgba, width, height) &&
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        __builtin_trap();
    texture.Release();
    return 0;
}
