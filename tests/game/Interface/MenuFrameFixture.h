// Shared set-up of the menu tests: the GUI tests' input feed and script functions, with the screen
// requests reset around each test.
#pragma once

#include "../../engine/dvkgame/GuiFixture.h"
#include "GameState.h"

namespace menutest
{

class MenuTest : public guitest::GuiTest
{
  protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ResetRequests();
    }
    void TearDown() override { ResetRequests(); }

    static void ResetRequests()
    {
        gGameState = 0;
        gNextGameState = 0;
        gStateAfterClose = 0;
        gReturnState = 0;
        gExitRequested = 0;
    }

    // Escape pressed and released in the coming frame.
    void TapEscape() { feed.Tap("Escape"); }
    // A press and a release at (x, y) in the coming frame.
    void Click(int x, int y)
    {
        feed.Move(x, y);
        feed.Button(true, x, y);
        feed.Button(false, x, y);
    }
};

} // namespace menutest
