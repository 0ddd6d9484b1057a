// The demo main-menu scene headless: it loads from the Data folder without a report, holds every object the
// main menu addresses, makes its torches spark from the scene's start and its bat fly, and draws the start
// screen over the cave until the start-screen parts are hidden.
#include "InterfaceFixture.h"

#include <dvkcore/FileSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/ParticleStateManager.h>
#include <dvkgame/ParticleSystem.h>

#include <cstring>

using namespace menuscenetest;

namespace
{

constexpr const wchar_t* kScene = L"Data\\Interface\\Main_menu_window.xml";
const wchar_t* const kStartScreen[] = {L"start_screen_fon", L"loader_fon", L"loader_shkala",
                                       L"loader_shkala_alpha", L"logo_start_screen"};

class DemoMenuScene : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        gGameCore = &mCore;
        mCore.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        mCore.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
        dvkcore::SDevInitParams params;
        params.Width = kWidth;
        params.Height = 48;
        params.FullScreen = 0;
        mRender = mCore.GetRender();
        ASSERT_EQ(mRender->Init(nullptr, params), 0);
        mRender->Set2DOrthoInfo(1024, 768);
        ASSERT_GE(mRender->GetRenderSetingsManager()->LoadSetingsFromXml(L"Data/BaseSetings.xml", 1), 0);
        gRenderSystem = mRender;
        ASSERT_GE(mCore.GetParticleStateManager()->Load(L"Data\\Particles\\Emiters.xml"), 0);
        dvkcore::ClearLogReports();
        ASSERT_EQ(mBack.LoadScene(kScene), 1);
    }

    void TearDown() override
    {
        mBack.Release(0);
        gRenderSystem = nullptr;
        mRender->Release();
        gGameCore = nullptr;
    }

    // A frame of the scene, RGBA rows.
    std::vector<uint8_t> DrawFrame()
    {
        EXPECT_EQ(mRender->Clear(), 0);
        EXPECT_EQ(mRender->Begin(), 0);
        mRender->SetZEnable(0);
        mBack.Render();
        EXPECT_EQ(mRender->End(), 0);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(mRender->ReadPixels(rgba, w, h));
        EXPECT_EQ(w, kWidth);
        return rgba;
    }

    // The colour at a pixel of a frame of the scene.
    std::array<int, 3> Draw(int x, int y)
    {
        const std::vector<uint8_t> rgba = DrawFrame();
        const size_t i = (size_t(y) * size_t(kWidth) + size_t(x)) * 4;
        return {rgba.at(i), rgba.at(i + 1), rgba.at(i + 2)};
    }

    static constexpr int kWidth = 64;

    dvkgame::CGameCore mCore;
    dvkcore::CRenderSystem* mRender = nullptr;
    CTestInterfaceBack mBack;
};

TEST_F(DemoMenuScene, LoadsWithoutReportsAndHoldsTheMenusObjects)
{
    for (const auto& report : dvkcore::GetLogReports())
        ADD_FAILURE() << std::string(report.message.begin(), report.message.end());
    for (const wchar_t* name : {L"logo_main_menu", L"A_portal", L"zvezdi_01", L"zvezdi_02", L"zvezdi_03",
                                L"glaza_svet_exit", L"glaza_svet_green", L"main_menu_fon"})
        EXPECT_NE(mBack.GetObjectModel(name), nullptr) << std::wstring(name);
    for (const wchar_t* name : kStartScreen)
        EXPECT_NE(mBack.GetObjectModel(name), nullptr) << std::wstring(name);
    EXPECT_NE(dynamic_cast<dvkgame::CParticleSystem*>(mBack.GetObjectModel(L"ogon_L")), nullptr);
    EXPECT_NE(dynamic_cast<dvkgame::CParticleSystem*>(mBack.GetObjectModel(L"ogon_R")), nullptr);
    EXPECT_GT(mBack.Object(L"portal_vihr").mRotateSpeed, 0.0f);
    ASSERT_EQ(mBack.GetPathObjects().size(), 1u);
    EXPECT_EQ(mBack.GetPathObjects()[0].mName, L"MyshFly");
}

TEST_F(DemoMenuScene, TheStartScreenCoversTheCaveUntilItIsHidden)
{
    ASSERT_EQ(mBack.Load(3), 1);
    ASSERT_EQ(mBack.StartBack(), 1);
    const std::array<int, 3> start = Draw(2, 2);
    for (const wchar_t* name : kStartScreen)
        mBack.SetVisibleFlag(name, 0);
    const std::array<int, 3> cave = Draw(2, 2);
    EXPECT_NE(start, cave);

    // A few seconds of the scene: the bat flies its path and is hidden at its end.
    EXPECT_EQ(mBack.StartPathObject(L"MyshFly", L""), 1);
    for (int i = 0; i < 70; ++i)
        mBack.Update(0.1f, nullptr);
    EXPECT_TRUE(mBack.GetRunningPaths().empty());
    EXPECT_FALSE(mBack.IsObjectVisible(L"mysh"));
    mBack.UnLoad(3);
}

// The torches spark from the scene's start on: after the start's reset their emitters make particles, and
// the frame with them differs from the frame without them.
TEST_F(DemoMenuScene, TheTorchesSparkFromTheScenesStart)
{
    ASSERT_EQ(mBack.Load(3), 1);
    ASSERT_EQ(mBack.StartBack(), 1);
    for (const wchar_t* name : kStartScreen)
        mBack.SetVisibleFlag(name, 0);
    for (int i = 0; i < 20; ++i)
        mBack.Update(0.05f, nullptr);
    for (const wchar_t* name : {L"ogon_L", L"ogon_R"})
    {
        auto* sparks = dynamic_cast<dvkgame::CParticleSystem*>(mBack.GetObjectModel(name));
        ASSERT_NE(sparks, nullptr);
        EXPECT_GT(sparks->GetParticleCount(), 0) << std::wstring(name);
    }
    const std::vector<uint8_t> withSparks = DrawFrame();
    mBack.SetVisibleFlag(L"ogon_L", 0);
    mBack.SetVisibleFlag(L"ogon_R", 0);
    const std::vector<uint8_t> without = DrawFrame();
    ASSERT_EQ(withSparks.size(), without.size());
    size_t differing = 0;
    for (size_t i = 0; i < withSparks.size(); i += 4)
        differing += std::memcmp(&withSparks[i], &without[i], 3) != 0 ? 1 : 0;
    EXPECT_GT(differing, 0u) << "the sparks are not drawn";
    mBack.UnLoad(3);
}

// Where the intro leaves the start screen (slid 559 units to the left, the title hidden, the menu logo
// shown) the menu's view is the cave alone: the start screen's part still in view matches the cave, and
// the loading bar stays under it. Pixels are sampled at 16 screen units each.
TEST_F(DemoMenuScene, TheStartScreenLeftByTheIntroLooksLikeTheCave)
{
    ASSERT_EQ(mBack.Load(3), 1);
    ASSERT_EQ(mBack.StartBack(), 1);
    for (const wchar_t* name : {L"start_screen_fon", L"loader_fon", L"loader_shkala", L"loader_shkala_alpha"})
        mBack.GetObjectModel(name)->SetPositionX3D(-559.0f);
    mBack.SetVisibleFlag(L"logo_start_screen", 0);
    const struct
    {
        int x, y;
        const char* what;
    } kPixels[] = {{2, 2, "sky"},
                   {20, 20, "middle"},
                   {3, 38, "loading bar"},
                   {10, 46, "rock ledge"},
                   {28, 30, "near the edge"}};
    std::vector<std::array<int, 3>> menu;
    for (const auto& pixel : kPixels)
        menu.push_back(Draw(pixel.x, pixel.y));
    for (const wchar_t* name : kStartScreen)
        mBack.SetVisibleFlag(name, 0);
    for (size_t i = 0; i < std::size(kPixels); ++i)
    {
        const std::array<int, 3> cave = Draw(kPixels[i].x, kPixels[i].y);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(menu[i][c], cave[c], 6) << kPixels[i].what << ", channel " << c;
    }
    mBack.UnLoad(3);
}

} // namespace
