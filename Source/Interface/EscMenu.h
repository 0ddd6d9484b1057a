// The pause menu over the game: continue, the options over the paused game, or back to the main menu.
#pragma once

#include "Interface/MenuForm.h"

class CEscMenu : public CMenuForm
{
  public:
    // The button commands are registered only when the form has script functions (a core).
    explicit CEscMenu(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    CEscMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~CEscMenu() override;

    // Starts the opening from the lower left; the form state is kept.
    virtual void Open();
    // Shows the menu at its rest position without animation.
    virtual void ShowOpened();

    // The button commands, as the form's script functions run them.
    void Continue();
    void Options();
    void Exit();

  private:
    void Setup();
};

extern CEscMenu* gEscMenu;
