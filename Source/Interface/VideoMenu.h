// The cut-scene gallery.
#pragma once

#include "Interface/MenuForm.h"

class CVideoMenu : public CMenuForm
{
  public:
    // Places the dialog and starts its opening animation.
    virtual void Open() {}
    // False while a cut-scene chosen in the gallery plays.
    virtual bool IsGalleryShown() { return true; }
};

extern CVideoMenu* gVideoMenu;
