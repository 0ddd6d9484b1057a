// The profile list over the main menu.
#pragma once

#include "Interface/MenuForm.h"

class CUserMenu : public CMenuForm
{
  public:
    // Places the dialog and starts its opening animation.
    virtual void Open() {}
};

extern CUserMenu* gUserMenu;
