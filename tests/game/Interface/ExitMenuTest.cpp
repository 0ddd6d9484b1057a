// The quit dialog: Yes requests the end, No and Escape keep the screen under it, gExitMenuShown is cleared
// only when the closing ends, the darkening follows the dialog and a missing darkening is logged and
// leaves a working dialog.
#include "Interface/ExitMenu.h"

#include "DialogFixture.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/StaticObject3D.h>

#include <algorithm>
#include <memory>

namespace
{

const char* kExitForm = R"(<Form Name="ExitMenu">
  <Button Name="BYes" Rect="100 100 300 140" Command="ExitBCYes"/>
  <Button Name="BNo" Rect="100 200 300 240" Command="ExitBCNo"/>
</Form>)";

// The darkening is a plain picture object here (there is no renderer to load the model file into).
class CTestExitMenu : public CExitMenu
{
  public:
    using CExitMenu::CExitMenu;
    bool dimLoads = true;

  protected:
    std::unique_ptr<dvkgame::CStaticObject3D> LoadDimModel() override
    {
        return dimLoads ? std::make_unique<dvkgame::CStaticObject3D>() : nullptr;
    }
};

class ExitMenuTest : public menutest::DialogTest<CTestExitMenu>
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        gExitMenuShown = 0;
        menu = std::make_unique<CTestExitMenu>(systems, nullptr);
        gExitMenu = menu.get();
        path = tmp.Write("Interface/ExitMenu.xml", kExitForm);
        ASSERT_GE(menu->Load(path.wstring().c_str(), 3), 0);
    }
    void TearDown() override
    {
        gExitMenu = nullptr;
        gExitMenuShown = 0;
        DialogTest::TearDown();
    }

    // The dialog opened as the game object opens it, run until it is idle.
    void OpenFully()
    {
        gExitMenuShown = 1;
        menu->Open();
        RunAnimation();
    }
    float DimAlpha() const { return menu->GetDimModel()->GetAlpha(); }

    std::filesystem::path path;
};

TEST_F(ExitMenuTest, YesRequestsTheEndAndNoTheScreenUnderTheDialogOnceTheClosingEnds)
{
    struct Case
    {
        int y;
        int screenUnder;
        int requested;
    };
    const Case cases[] = {
        {112, EGameState::MainMenu, EGameState::Exit},
        {212, EGameState::MainMenu, EGameState::MainMenu},
        {112, EGameState::Options, EGameState::Exit},
        {212, EGameState::Options, EGameState::Options}, // the options dialog under it stays
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.y + 1000 * c.screenUnder);
        ResetRequests();
        gGameState = c.screenUnder;
        gNextGameState = -1;
        OpenFully();
        Click(200, c.y);
        Step();
        EXPECT_EQ(menu->GetAnimState(), -1);
        EXPECT_EQ(gStateAfterClose, c.requested);
        EXPECT_EQ(gExitMenuShown, 1);
        EXPECT_EQ(gNextGameState, -1);
        RunAnimation();
        EXPECT_EQ(gExitMenuShown, 0);
        EXPECT_EQ(gNextGameState, c.requested);
    }
}

// The profile list was closing towards the main menu when the quit dialog opened over it: after No the
// list's own request is there again for the end of its closing.
TEST_F(ExitMenuTest, NoGivesBackTheRequestOfADialogClosingUnderIt)
{
    gGameState = EGameState::UserMenu;
    gStateAfterClose = EGameState::MainMenu;
    OpenFully();
    Click(200, 212);
    Step();
    EXPECT_EQ(gStateAfterClose, EGameState::UserMenu);
    RunAnimation();
    EXPECT_EQ(gNextGameState, EGameState::UserMenu);
    EXPECT_EQ(gStateAfterClose, EGameState::MainMenu);
}

TEST_F(ExitMenuTest, EscapeAnswersNoOnlyOnceTheDialogHasOpened)
{
    gGameState = EGameState::Game;
    gExitMenuShown = 1;
    menu->Open();
    TapEscape();
    Step();
    EXPECT_EQ(gStateAfterClose, 0);
    EXPECT_NE(menu->GetAnimState(), -1);
    RunAnimation();

    TapEscape();
    Step();
    EXPECT_EQ(menu->GetAnimState(), -1);
    EXPECT_EQ(gStateAfterClose, EGameState::Game);
    RunAnimation();
    EXPECT_EQ(gExitMenuShown, 0);
    EXPECT_EQ(gNextGameState, EGameState::Game);
}

TEST_F(ExitMenuTest, DropsFromAboveAndShrinksAwayToTheLeft)
{
    menu->Open();
    EXPECT_EQ(menu->GetAnimState(), 1);
    menu->UpdateOpenClose(0.0f);
    EXPECT_NEAR(menu->GetPosition2D().x, 516.0f, 1e-3f);
    EXPECT_NEAR(menu->GetPosition2D().y, -200.0f, 1e-3f);
    RunAnimation();
    menu->No();
    RunAnimation();
    EXPECT_NEAR(menu->GetPosition2D().x, 0.0f, 1e-3f);
    EXPECT_NEAR(menu->GetPosition2D().y, 380.0f, 1e-3f);
    EXPECT_NEAR(menu->GetScaleX(), 0.2f, 1e-5f);
}

TEST_F(ExitMenuTest, TheDarkeningFadesInAndOutWithTheDialog)
{
    ASSERT_NE(menu->GetDimModel(), nullptr);
    menu->GetDimModel()->SetAlpha(0.5f);
    menu->Open();
    EXPECT_FLOAT_EQ(DimAlpha(), 0.0f);
    menu->UpdateOpenClose(3.1415927f / 10.0f); // half the opening
    EXPECT_NEAR(DimAlpha(), 0.35f, 1e-4f);
    RunAnimation();
    EXPECT_NEAR(DimAlpha(), 0.7f, 1e-5f);

    menu->No();
    menu->UpdateOpenClose(3.1415927f / 14.0f); // half the closing
    EXPECT_NEAR(DimAlpha(), 0.35f, 1e-4f);
    RunAnimation();
    EXPECT_FLOAT_EQ(DimAlpha(), 0.0f);
    menu->Render(); // no renderer: nothing drawn, nothing broken
}

TEST_F(ExitMenuTest, AMissingDarkeningIsLoggedAndTheDialogStillWorks)
{
    dvkcore::ClearLogReports();
    CTestExitMenu bare(systems, nullptr);
    bare.dimLoads = false;
    EXPECT_GE(bare.Load(path.wstring().c_str(), 3), 0);
    EXPECT_EQ(bare.GetDimModel(), nullptr);
    const auto reports = dvkcore::GetLogReports();
    EXPECT_TRUE(std::any_of(reports.begin(), reports.end(),
                            [](const dvkcore::SLogReport& r)
                            {
                                return r.message == L"Load game panel Alpha_ekran" &&
                                       r.level == dvkcore::ELogLevel::Error &&
                                       r.source == L".\\Source\\Interface\\ExitMenu" && r.line == 35;
                            }));

    gExitMenu = &bare;
    gExitMenuShown = 1;
    bare.Open();
    for (int i = 0; i < 1000 && bare.GetAnimState() != 0; ++i)
        bare.UpdateOpenClose(0.02f);
    bare.Render();
    bare.Yes();
    for (int i = 0; i < 1000 && bare.GetAnimState() != 0; ++i)
        bare.UpdateOpenClose(0.02f);
    EXPECT_EQ(gExitMenuShown, 0);
    EXPECT_EQ(gNextGameState, EGameState::Exit);
    gExitMenu = menu.get();
}

TEST_F(ExitMenuTest, ReleaseDeletesTheDarkening)
{
    ASSERT_NE(menu->GetDimModel(), nullptr);
    menu->Release(0);
    EXPECT_EQ(menu->GetDimModel(), nullptr);
    menu->Open(); // without the darkening: still opens
    EXPECT_EQ(menu->GetAnimState(), 1);
}

} // namespace
