// Fuzz target: a font's metrics and effect files (Data/Fonts), read from arbitrary bytes, are taken or
// refused without a crash; the font they describe (the system's DejaVu Sans, as the demo's configuration
// names) is made by its name and by another, measures, wraps and draws a text.
#include "FuzzFiles.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/Font.h>
#include <dvkcore/RenderSystem.h>

#include <string>

namespace
{
const wchar_t* const kFontFile = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfiles::WorkFolder();
    const auto parts = fuzzfiles::SplitInput(data, size, {"\n@@effect@@\n"});
    fuzzfiles::WriteOrRemove("Data/Fonts/metrics.xml", parts[0]);
    fuzzfiles::WriteOrRemove("Data/Fonts/effect.xml", parts[1]);
    const fuzzfiles::SShowLog showLog;

    // A fresh renderer (no device: glyphs and measures only) holds this input's font resources alone.
    dvkcore::CRenderSystem render;
    if (render.AddResourceFontEffect(kFontFile, L"Data\\Fonts\\effect.xml", L"Data\\Fonts\\metrics.xml") < 0)
        return 0;
    for (const wchar_t* name : {L"menu", L"no_such_font"})
    {
        dvkcore::CFont font;
        if (!render.CreateFontW(font, name, 0, 0, 1, 0, 256))
            continue;
        volatile float sink =
            font.GetTextWidth(L"Hello, \u0416\u0438\u0437\u043d\u044c") + font.GetMaxHChar();
        sink = sink + static_cast<float>(font.SplitLines(L"A line that wraps\\nand a break", 120.0f).size());
        (void)sink;
        render.DrawTextW(font, dvkmath::Rect2f(10, 10, 300, 100), L"Hello", dvkcore::kTextEffectOutline,
                         0xFFFFFFFF, 1, 0xFF000000, dvkcore::DT_CENTER | dvkcore::DT_WORDBREAK);
    }
    return 0;
}
