// The pause menu over the game.
#pragma once

#include "Interface/MenuForm.h"

class CEscMenu : public CMenuForm
{
  public:
    // Places the dialog and starts its opening animation.
    virtual void Open() {}
    // Shows the menu at its rest position without animation.
    virtual void ShowOpened() {}
};

extern CEscMenu* gEscMenu;
