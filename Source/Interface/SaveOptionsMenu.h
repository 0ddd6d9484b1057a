// The confirmation of a new display mode, with its countdown.
#pragma once

#include "Interface/MenuForm.h"

class CSaveOptionsMenu : public CMenuForm
{
  public:
    // Places the dialog and starts its opening animation.
    virtual void Open() {}
};

extern CSaveOptionsMenu* gSaveOptionsMenu;
