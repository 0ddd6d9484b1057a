// The cut-scene gallery.
#pragma once

#include "GameState.h"
#include "Interface/MenuForm.h"

class CVideoMenu : public CMenuForm
{
  public:
    // Places the dialog and starts its opening animation. Until the gallery is built, the screen goes
    // straight back to the main menu, so that stays usable.
    virtual void Open() { gNextGameState = EGameState::MainMenu; }
    // False while a cut-scene chosen in the gallery plays.
    virtual bool IsGalleryShown() { return true; }
};

extern CVideoMenu* gVideoMenu;
