// Shared set-up of the tests of script coordinates at a display size: a scripted window whose back
// buffer is shown letterboxed in a window of another size, and a render system on that back buffer
// with the 1024 x 768 2D set-up and the wide view as asked, handed to the test aids.
#pragma once

#include "../../../engine/dvkcore/src/internal/WindowRecord.h"
#include "ScriptedWindow.h"

#include <dvkcore/RenderSystem.h>

#include <string>
#include <utility>
#include <vector>

namespace windowtest
{

struct SDisplayCase
{
    int backWidth, backHeight, windowWidth, windowHeight, wide;
};

class ScriptedDisplay : public ScriptedWindow, public ::testing::WithParamInterface<SDisplayCase>
{
  protected:
    int Width() const override { return GetParam().backWidth; }
    int Height() const override { return GetParam().backHeight; }

    void SetUp() override
    {
        ScriptedWindow::SetUp();
        const SDisplayCase c = GetParam();
        auto* record = dvkcore::internal::RecordOf(mWindow.GetHWnd());
        record->windowWidth = record->drawableWidth = c.windowWidth;
        record->windowHeight = record->drawableHeight = c.windowHeight;
        record->letterbox =
            dvkcore::internal::FitLetterbox(c.backWidth, c.backHeight, c.windowWidth, c.windowHeight);
        dvkcore::SDevInitParams params;
        params.Width = c.backWidth;
        params.Height = c.backHeight;
        params.FullScreen = 0;
        params.Wide = c.wide;
        ASSERT_EQ(mRender.Init(nullptr, params), 0);
        mRender.Set2DOrthoInfo(1024, 768);
        mAids.SetRenderSource([this] { return &mRender; });
    }
    void TearDown() override
    {
        mRender.Release();
        ScriptedWindow::TearDown();
    }

    // Starts a script moving the cursor to one point a frame, from frame 1.
    void StartMoves(const std::vector<std::pair<int, int>>& points)
    {
        std::string script;
        for (size_t i = 0; i < points.size(); ++i)
            script += std::to_string(i + 1) + " move " + std::to_string(points[i].first) + " " +
                      std::to_string(points[i].second) + "\n";
        StartScript(script);
    }

    dvkcore::CRenderSystem mRender;
};

} // namespace windowtest
