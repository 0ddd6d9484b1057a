// The profile list over the main menu: choose a profile, create one or delete one.
#pragma once

#include "Interface/MenuForm.h"

namespace dvkgame
{
class CGUIListBox;
}

class CUserMenu : public CMenuForm
{
  public:
    // The button commands are registered only when the form has script functions (a core).
    explicit CUserMenu(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    CUserMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~CUserMenu() override;

    // The frame's part, then the list box "ListName".
    int LoadProperty(TiXmlElement* element) override;

    // Clears the form state, fills the list and starts the opening.
    virtual void Open();
    // Fills "ListName" with the profile names and selects the current profile's row.
    virtual void RefreshList();

    // The commands, as the form's script functions run them; Delete of a row is the list box's own.
    void Ok();
    void Cancel();
    void Create();
    void Delete();
    void DeleteRow(int row);

    dvkgame::CGUIListBox* GetList() const { return mList; }

  private:
    void Setup();
    // No profile is left: the first-start name entry, without a current profile.
    void LeaveWithoutProfile();
    // Makes the row's profile current and remembers it as the last player; false when it is not found.
    bool ChooseRow(int row);
    void LeaveToMainMenu();

    dvkgame::CGUIListBox* mList = nullptr;
};

extern CUserMenu* gUserMenu;
