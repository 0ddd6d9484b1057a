// The options dialog: volumes, display mode and profile settings.
#pragma once

#include "Interface/MenuForm.h"

class COptionsMenu : public CMenuForm
{
  public:
    // Places the dialog (over the game when opened from the pause menu) and starts its opening
    // animation; the sliders take the live volumes.
    virtual void Open(bool /*fromPauseMenu*/) {}
    // Enables the full-screen check box only when the chosen mode can run windowed.
    virtual void RefreshFullScreenCheck() {}
};

extern COptionsMenu* gOptionsMenu;
