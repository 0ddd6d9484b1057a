// The new-profile name entry.
#pragma once

#include "Interface/MenuForm.h"

class CUserNameMenu : public CMenuForm
{
  public:
    // Places the dialog and starts its opening animation.
    virtual void Open() {}
};

extern CUserNameMenu* gUserNameMenu;
