// Shared set-up of the GUI tests: a detached input system fed in the engine's terms, script functions
// with recording commands, and an optional 1024 x 768 renderer on its own hidden window.
#pragma once

#include <dvkcore/DebugLog.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/ScriptFunctions.h>

#include <InputFeed.h>
#include <TempDir.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace guitest
{

// Commands called, in order, by name ("A:0").
inline std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}
inline void CommandA(int arg)
{
    Calls().push_back("A:" + std::to_string(arg));
}
inline void CommandB(int arg)
{
    Calls().push_back("B:" + std::to_string(arg));
}
inline void CommandC(int arg)
{
    Calls().push_back("C:" + std::to_string(arg));
}

// The log reports holding `text`.
inline int LogCount(const std::wstring& text)
{
    int count = 0;
    for (const auto& report : dvkcore::GetLogReports())
        count += report.message.find(text) != std::wstring::npos;
    return count;
}

// The test font: DejaVu Sans of fonts-dejavu-core.
constexpr const wchar_t* kTestFont = L"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using InputFeed = dvktest::InputFeed;

class GuiTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Calls().clear();
        ASSERT_GE(input.Init(nullptr), 0);
        input.Acquire();
        script.AddCommand(L"CmdA", &CommandA);
        script.AddCommand(L"CmdB", &CommandB);
        script.AddCommand(L"CmdC", &CommandC);
        systems.input = &input;
        systems.script = &script;
    }

    // A renderer at 1024 x 768, so that pixels and virtual units coincide.
    void StartRender(int width = 1024, int height = 768)
    {
        params.Width = width;
        params.Height = height;
        params.FullScreen = 0;
        ASSERT_EQ(render.Init(nullptr, params), 0);
        render.Set2DOrthoInfo(1024, 768);
        ASSERT_EQ(render.Clear(), 0);
        ASSERT_EQ(render.Begin(), 0);
        systems.render = &render;
    }

    // The box around every pixel brighter than `threshold` in one channel, inside a region; false when
    // there is none.
    bool LitBox(int& left, int& top, int& right, int& bottom, int threshold = 40)
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        if (!render.ReadPixels(rgba, w, h))
            return false;
        left = w, top = h, right = -1, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                if (p[0] > threshold || p[1] > threshold || p[2] > threshold)
                {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        return right >= 0;
    }

    // One frame: events already fed become this frame's state.
    void Frame() { input.Update(); }

    // The colour at a back-buffer pixel (r, g, b).
    std::array<int, 3> Pixel(int x, int y)
    {
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(render.ReadPixels(rgba, w, h));
        if (x < 0 || y < 0 || x >= w || y >= h)
            return {-1, -1, -1};
        const size_t i = (static_cast<size_t>(y) * w + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }

    dvktest::TempDir tmp;
    dvkcore::CInputSystem input;
    dvkgame::CScriptFunctions script;
    dvkcore::SDevInitParams params;
    dvkcore::CRenderSystem render;
    dvkgame::SGuiSystems systems;
    InputFeed feed{input};
};

} // namespace guitest
