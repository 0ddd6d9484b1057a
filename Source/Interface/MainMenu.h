// The main menu with its animated background scene and the start-screen intro.
#pragma once

#include "Interface/MenuForm.h"

class CMainMenu : public CMenuForm
{
  public:
    // Shows the menu proper and starts its music and ambient loops.
    virtual void ShowMenu() {}
    virtual void StartIntro() {}
    // Shows the current profile's name, or hides the greeting without a profile.
    virtual void UpdateGreeting() {}
    // Updates the background scene; 1 while the intro runs, 0 once it has ended or none runs.
    virtual int UpdateIntro(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) { return 0; }
};

extern CMainMenu* gMainMenu;
