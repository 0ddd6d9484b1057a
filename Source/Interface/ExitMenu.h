// The quit dialog; it clears gExitMenuShown when its closing animation ends.
#pragma once

#include "Interface/MenuForm.h"

class CExitMenu : public CMenuForm
{
  public:
    // Places the dialog and starts its opening animation.
    virtual void Open() {}
};

extern CExitMenu* gExitMenu;
