// The credits dialog over the main menu.
#pragma once

#include "GameState.h"
#include "Interface/MenuForm.h"

class CCreditsMenu : public CMenuForm
{
  public:
    // Places the dialog and starts its opening animation. Until the dialog is built, the screen goes
    // straight back to the main menu, so that stays usable.
    virtual void Open() { gNextGameState = EGameState::MainMenu; }
};

extern CCreditsMenu* gCreditsMenu;
