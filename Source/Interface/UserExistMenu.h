// The message that a profile of the entered name exists; OK (or Escape) returns to the profile list.
#pragma once

#include "Interface/MenuForm.h"

class CUserExistMenu : public CMenuForm
{
  public:
    // The button command is registered only when the form has script functions (a core).
    explicit CUserExistMenu(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    CUserExistMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~CUserExistMenu() override;

    // Clears the form state and starts the opening.
    virtual void Open();

    // The button command, as the form's script functions run it.
    void Ok();

  private:
    void Setup();
};

extern CUserExistMenu* gUserExistMenu;
