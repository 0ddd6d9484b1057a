// The credits dialog over the main menu.
#pragma once

#include "Interface/MenuForm.h"

class CCreditsMenu : public CMenuForm
{
  public:
    // Places the dialog and starts its opening animation.
    virtual void Open() {}
};

extern CCreditsMenu* gCreditsMenu;
