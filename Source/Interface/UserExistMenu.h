// The message that a profile of the entered name exists.
#pragma once

#include "Interface/MenuForm.h"

class CUserExistMenu : public CMenuForm
{
  public:
    // Places the dialog and starts its opening animation.
    virtual void Open() {}
};

extern CUserExistMenu* gUserExistMenu;
