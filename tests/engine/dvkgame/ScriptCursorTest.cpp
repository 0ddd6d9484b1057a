// Input-script coordinates against the scene's cursor mapping: a scripted point of the 1024 x 768 picture,
// read back through the game camera bound to the renderer, is the world point drawn there.
#include "../dvkcore/ScriptedDisplay.h"

#include <dvkgame/Camera.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace
{

using dvkmath::Vec3f;
using windowtest::SDisplayCase;

class ScriptCursorTest : public windowtest::ScriptedDisplay
{
};

TEST_P(ScriptCursorTest, ScriptedPointIsTheWorldPointUnderTheSceneCursor)
{
    dvkgame::CCamera camera(&mRender); // set up as the game sets up its camera
    camera.SetFovX(1024.0f * mRender.GetWideKoef());
    camera.SetFovY(768.0f);
    camera.SetPosition({0, 1000, 0});
    camera.SetDirection({0, -1, 0}, {0, 0, 1});
    camera.Update(0);
    const std::vector<std::pair<int, int>> points = {
        {512, 384}, {20, 20}, {100, 700}, {1000, 50}, {1024, 768}};
    StartMoves(points);
    const SDisplayCase c = GetParam();
    // Half a window pixel and a whole back-buffer pixel (the cursor rounds down), in picture units.
    const float tolerance = 1.5f * std::max(1.0f, 768.0f / std::min(c.backHeight, c.windowHeight)) + 1.0f;
    for (const auto& [vx, vy] : points)
    {
        SCOPED_TRACE(testing::Message() << vx << ", " << vy);
        ASSERT_EQ(BeginFrame(), 0);
        int x = -1, y = -1;
        mInput.GetMousePosition(x, y);
        const Vec3f world = camera.OrthoScreenToWorld(1024.0f, 768.0f, Vec3f{float(x), float(y), 0});
        EXPECT_NEAR(world.x, vx - 512.0f, tolerance);
        EXPECT_NEAR(world.z, 384.0f - vy, tolerance);
        EndFrame();
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, ScriptCursorTest,
                         ::testing::Values(SDisplayCase{1024, 768, 1024, 768, 0},
                                           SDisplayCase{1280, 720, 1920, 1080, 1},
                                           SDisplayCase{1280, 720, 1280, 720, 0},
                                           SDisplayCase{1280, 720, 1024, 768, 1},
                                           SDisplayCase{800, 600, 1024, 768, 0}));

} // namespace
