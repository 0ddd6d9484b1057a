// The confirmation of a profile deletion.
#pragma once

#include "Interface/MenuForm.h"

class CUserDeleteMenu : public CMenuForm
{
  public:
    // Places the dialog and starts its opening animation.
    virtual void Open() {}
};

extern CUserDeleteMenu* gUserDeleteMenu;
