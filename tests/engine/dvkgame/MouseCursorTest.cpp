// The mouse cursor: the cursor set, the drawn image at the position with its hot spot, the system
// pointer instead, and failures.
#include "GuiFixture.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/MouseCursor.h>

#include <SDL2/SDL_events.h>
#include <SDL2/SDL_mouse.h>
#include <stb/stb_image_write.h>

using namespace dvkgame;

namespace
{

class MouseCursorTest : public guitest::GuiTest
{
  protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        StartRender();
        // An 8 x 8 red picture with a hot spot at (2, 3); a two-frame strip: green, then blue.
        WritePicture("Cursors/red.png", 8, 8, {0xFFFF0000});
        WritePicture("Cursors/strip.png", 16, 8, {0xFF00FF00, 0xFF0000FF});
        made = std::make_unique<CMouseCursor>(systems);
        file = tmp.Write("Cursors/Cursors.xml", R"(<Cursors>
          <Cursor Name="cur_def" Id="0" Texture="red.png" Hot="2 3"/>
          <Cursor Name="cur_anim" Id="2" Texture="strip.png" Hot="0 0" Frames="2" FrameTime="0.1"/>
          <Hint Name="hint_def" Font="menu" BackColor="FF000080"/>
        </Cursors>)");
        ASSERT_EQ(cursor().Load(file.wstring().c_str()), 0);
    }

    // A picture of vertical bands of the given ARGB colours, one band per frame.
    void WritePicture(const std::string& name, int w, int h, std::vector<uint32_t> bands)
    {
        std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const uint32_t c = bands[x * bands.size() / w];
                uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = (c >> 16) & 0xFF, p[1] = (c >> 8) & 0xFF, p[2] = c & 0xFF, p[3] = c >> 24;
            }
        const auto path = tmp.Path() / name;
        std::filesystem::create_directories(path.parent_path());
        stbi_write_png(path.string().c_str(), w, h, 4, rgba.data(), w * 4);
    }

    void Redraw()
    {
        ASSERT_EQ(render.Clear(), 0);
        cursor().Render();
    }

    std::filesystem::path file;
    std::unique_ptr<CMouseCursor> made;
    CMouseCursor& cursor() { return *made; }
};

TEST_F(MouseCursorTest, TheImageIsDrawnAtTheScriptedPositionWithItsHotSpot)
{
    feed.Move(100, 200);
    Frame();
    cursor().UpdatePosition();
    EXPECT_FLOAT_EQ(cursor().GetPosition().x, 100);
    EXPECT_FLOAT_EQ(cursor().GetPosition().y, 200);
    EXPECT_TRUE(cursor().IsDrawingOwnImage());
    Redraw();
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(LitBox(l, t, r, b));
    EXPECT_EQ(l, 98);  // x - hot x
    EXPECT_EQ(t, 197); // y - hot y
    EXPECT_EQ(r, 105);
    EXPECT_EQ(b, 204);
    EXPECT_EQ(Pixel(100, 200), (std::array<int, 3>{255, 0, 0}));
}

TEST_F(MouseCursorTest, SetWindowsCursorSwitchesToTheSystemPointer)
{
    cursor().SetPosition(dvkmath::Vec3f(50, 60, 0));
    cursor().SetWindowsCursor(1);
    EXPECT_FALSE(cursor().IsDrawingOwnImage());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    Redraw();
    int l = 0, t = 0, r = 0, b = 0;
    EXPECT_FALSE(LitBox(l, t, r, b));
    cursor().SetWindowsCursor(0);
    EXPECT_TRUE(cursor().IsDrawingOwnImage());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    Redraw();
    EXPECT_TRUE(LitBox(l, t, r, b));
    cursor().SetVisible(0);
    Redraw();
    EXPECT_FALSE(LitBox(l, t, r, b));
}

TEST_F(MouseCursorTest, CursorsAreChosenByNameOrNumberAndAnimate)
{
    EXPECT_EQ(cursor().GetCursorName(), L"cur_def");
    EXPECT_LT(cursor().SetCursor(L"cur_none", 0), 0);
    EXPECT_EQ(cursor().GetCursorName(), L"cur_def");
    EXPECT_EQ(cursor().SetCursor(2, 1), 0);
    EXPECT_EQ(cursor().GetCursorName(), L"cur_anim");
    cursor().SetPosition(dvkmath::Vec3f(20, 20, 0));
    Redraw();
    EXPECT_EQ(Pixel(23, 23), (std::array<int, 3>{0, 255, 0}));
    cursor().Update(0.15f); // the second frame
    Redraw();
    EXPECT_EQ(Pixel(23, 23), (std::array<int, 3>{0, 0, 255}));
}

// Frame times and counts from the cursor file that are tiny, huge or not numbers end every update (a tiny
// frame time no longer changed the clock it was taken from) and show a frame of the strip.
TEST_F(MouseCursorTest, BadFrameTimesAndCountsEndEveryUpdate)
{
    struct SCase
    {
        const char* frames;
        const char* frameTime;
        bool shows; // a frame of the strip at the hot spot (not when frames are narrower than a pixel)
    };
    const SCase cases[] = {
        {"2", "1e-30", true}, {"2", "1e-45", true}, {"2", "nan", true},    {"2", "inf", true},
        {"2", "-1", true},    {"2", "0", true},     {"-5", "1e-30", true}, {"2147483647", "1e-30", false}};
    for (const SCase& c : cases)
    {
        const auto path =
            tmp.Write("Cursors/Bad.xml", std::string(R"(<Cursors><Cursor Name="cur_anim" Id="2" )"
                                                     R"(Texture="strip.png" Hot="0 0" Frames=")") +
                                             c.frames + "\" FrameTime=\"" + c.frameTime + "\"/></Cursors>");
        ASSERT_EQ(cursor().Load(path.wstring().c_str()), 0) << c.frameTime;
        ASSERT_EQ(cursor().SetCursor(2, 1), 0);
        cursor().SetPosition(dvkmath::Vec3f(20, 20, 0));
        for (int frame = 0; frame < 3; ++frame)
            cursor().Update(0.02f);
        Redraw();
        const std::array<int, 3> shown = Pixel(20, 20);
        EXPECT_TRUE(!c.shows || (shown[0] == 0 && shown[2] + shown[1] >= 255))
            << c.frames << " " << c.frameTime;
    }
}

TEST_F(MouseCursorTest, AHintShowsForItsFramesNearItsPoint)
{
    ASSERT_EQ(render.AddResourceFont(L"menu", guitest::kTestFont, nullptr), 0);
    cursor().SetWindowsCursor(1);
    // World (0, 0, 0) is the screen centre (512, 384); anchor 8 puts the hint above it.
    cursor().SetHint(dvkmath::Vec3f(0, 0, 0), L"hint_def", L"Hello", 1, 8);
    Redraw();
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(LitBox(l, t, r, b, 10));
    EXPECT_NEAR((l + r) / 2.0, 512.0, 2.0);
    EXPECT_EQ(b, 383);
    Redraw(); // shown for one frame only
    EXPECT_FALSE(LitBox(l, t, r, b, 10));
}

TEST_F(MouseCursorTest, RenderHintDrawsTheHintWithoutTheImage)
{
    ASSERT_EQ(render.AddResourceFont(L"menu", guitest::kTestFont, nullptr), 0);
    cursor().SetPosition(dvkmath::Vec3f(100, 200, 0));
    ASSERT_TRUE(cursor().IsDrawingOwnImage());
    cursor().SetHint(dvkmath::Vec3f(0, 0, 0), L"hint_def", L"Hello", 1, 8);
    cursor().RenderHint();
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(LitBox(l, t, r, b, 10));
    EXPECT_EQ(b, 383);                                         // the hint above the screen centre
    EXPECT_EQ(Pixel(100, 200), (std::array<int, 3>{0, 0, 0})); // no cursor image
}

TEST_F(MouseCursorTest, TheWorldPointUnderTheCursor)
{
    struct SCase
    {
        float x, y;
        dvkmath::Vec3f world;
    } cases[] = {{512, 384, {0, 0, 0}}, {768, 192, {256, 0, 192}}, {0, 768, {-512, 0, -384}}};
    for (const auto& c : cases)
    {
        cursor().SetPosition(dvkmath::Vec3f(c.x, c.y, 0));
        const auto p = cursor().GetPosition3D();
        EXPECT_FLOAT_EQ(p.x, c.world.x) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.world.y) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.z, c.world.z) << c.x << "," << c.y;
    }
}

TEST_F(MouseCursorTest, AMissingCursorFileFailsAndKeepsTheSet)
{
    dvkcore::ClearLogReports();
    EXPECT_LT(cursor().Load(L"Data\\Cursors\\NoSuchCursors.xml"), 0);
    EXPECT_FALSE(dvkcore::GetLogReports().empty());
    EXPECT_EQ(cursor().GetCursorName(), L"cur_def");
    EXPECT_EQ(cursor().IsWindow(), 1);
}

} // namespace

namespace
{

TEST(DemoCursorsTest, TheDemoCursorSetNamesTheGamesCursors)
{
    dvkgame::CMouseCursor cursor(dvkgame::SGuiSystems{});
    ASSERT_EQ(cursor.Load(L"Data\\Cursors\\Cursors.xml"), 0);
    for (const wchar_t* name : {L"cur_def", L"cur_shesternya", L"cur_take"})
        EXPECT_EQ(cursor.SetCursor(name, 1), 0) << name;
}

} // namespace
