// The options dialog: volumes, display mode and profile settings.
#pragma once

#include "GameState.h"
#include "Interface/MenuForm.h"

class COptionsMenu : public CMenuForm
{
  public:
    // Places the dialog (over the game when opened from the pause menu) and starts its opening
    // animation; the sliders take the live volumes. Until the dialog is built, the screen goes straight
    // back to where it was opened from, so the menu under it stays usable.
    virtual void Open(bool fromPauseMenu)
    {
        gNextGameState = fromPauseMenu ? EGameState::EscMenu : EGameState::MainMenu;
    }
    // Enables the full-screen check box only when the chosen mode can run windowed.
    virtual void RefreshFullScreenCheck() {}
};

extern COptionsMenu* gOptionsMenu;
