// The pause menu: its buttons and Escape close it with the screen each requests, its motion from the
// lower left, the opening that keeps the form state and the showing at rest without animation.
#include "Interface/EscMenu.h"

#include "DialogFixture.h"

#include <memory>

namespace
{

const char* kEscForm = R"(<Form Name="EscMenu">
  <Button Name="BContinue" Rect="100 100 300 140" Command="EscBCContinue"/>
  <Button Name="BOptions" Rect="100 200 300 240" Command="EscBCOptions"/>
  <Button Name="BExit" Rect="100 300 300 340" Command="EscBCExit"/>
</Form>)";

class EscMenuTest : public menutest::DialogTest<CEscMenu>
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        menu = std::make_unique<CEscMenu>(systems, nullptr);
        gEscMenu = menu.get();
        const auto path = tmp.Write("Interface/EscMenu.xml", kEscForm);
        ASSERT_GE(menu->Load(path.wstring().c_str(), 3), 0);
    }
    void TearDown() override
    {
        gEscMenu = nullptr;
        DialogTest::TearDown();
    }

    void ExpectPlaced(float x, float y, float scale)
    {
        EXPECT_NEAR(menu->GetPosition2D().x, x, 1e-3f);
        EXPECT_NEAR(menu->GetPosition2D().y, y, 1e-3f);
        EXPECT_NEAR(menu->GetScaleX(), scale, 1e-5f);
    }
};

TEST_F(EscMenuTest, EachButtonClosesTheMenuAndRequestsItsScreenWhenTheClosingEnds)
{
    struct Case
    {
        int x, y;
        int stateAfterClose;
        int returnState;
    };
    const Case cases[] = {
        {200, 112, EGameState::EscMenuContinue, 0},
        {200, 212, EGameState::Options, EGameState::EscMenu},
        {200, 312, EGameState::EscMenuExit, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.stateAfterClose);
        ResetRequests();
        menu->ShowOpened();
        Click(c.x, c.y);
        Step();
        EXPECT_EQ(menu->GetAnimState(), -1);
        EXPECT_EQ(gStateAfterClose, c.stateAfterClose);
        EXPECT_EQ(gReturnState, c.returnState);
        EXPECT_EQ(gNextGameState, 0); // only once the closing has ended
        RunAnimation();
        EXPECT_EQ(gNextGameState, c.stateAfterClose);
        ExpectPlaced(0.0f, 380.0f, 0.5f);
    }
}

TEST_F(EscMenuTest, EscapeContinuesOnlyOnceTheMenuHasOpened)
{
    menu->Open();
    TapEscape();
    Step();
    EXPECT_EQ(gStateAfterClose, 0);
    RunAnimation();

    TapEscape();
    Step();
    EXPECT_EQ(menu->GetAnimState(), -1);
    EXPECT_EQ(gStateAfterClose, EGameState::EscMenuContinue);
    TapEscape();
    Step(); // still closing: no second answer
    RunAnimation();
    EXPECT_EQ(gNextGameState, EGameState::EscMenuContinue);
}

// Escape runs "continue" first and the form is then updated in the same frame: a button clicked in that
// frame answers last.
TEST_F(EscMenuTest, EscapeContinuesBeforeTheFormIsUpdated)
{
    menu->ShowOpened();
    TapEscape();
    Click(200, 312);
    Step();
    EXPECT_EQ(menu->GetAnimState(), -1);
    EXPECT_EQ(gStateAfterClose, EGameState::EscMenuExit);
    RunAnimation();
    EXPECT_EQ(gNextGameState, EGameState::EscMenuExit);
}

TEST_F(EscMenuTest, OpensFromTheLowerLeftToTheRestPoint)
{
    menu->Open();
    EXPECT_EQ(menu->GetAnimState(), 1);
    EXPECT_FLOAT_EQ(menu->GetAnimPhase(), 0.0f);
    menu->UpdateOpenClose(0.0f);
    ExpectPlaced(100.0f, 600.0f, 0.2f);
    RunAnimation();
    ExpectPlaced(516.0f, 380.0f, 1.0f);
    EXPECT_FLOAT_EQ(menu->GetAlpha(), 1.0f);
}

TEST_F(EscMenuTest, ShowOpenedPlacesTheMenuAtRestWithoutAnimation)
{
    menu->Open();
    menu->UpdateOpenClose(0.05f);
    menu->ShowOpened();
    EXPECT_EQ(menu->GetAnimState(), 0);
    ExpectPlaced(516.0f, 380.0f, 1.0f);
    EXPECT_FLOAT_EQ(menu->GetAlpha(), 1.0f);
    // Usable at once.
    Click(200, 312);
    Step();
    EXPECT_EQ(gStateAfterClose, EGameState::EscMenuExit);
}

} // namespace
