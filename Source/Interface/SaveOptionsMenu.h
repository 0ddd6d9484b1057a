// The confirmation of a new display mode, with its countdown.
#pragma once

#include "GameState.h"
#include "Interface/MenuForm.h"

class CSaveOptionsMenu : public CMenuForm
{
  public:
    // Places the dialog and starts its opening animation. Until the dialog is built, the new mode is kept
    // at once (state 12 makes the pending settings the active ones), so the screen is not left waiting.
    virtual void Open() { gNextGameState = EGameState::ReInitWide; }
};

extern CSaveOptionsMenu* gSaveOptionsMenu;
