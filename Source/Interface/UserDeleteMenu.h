// The confirmation of a profile deletion: OK deletes the named profile, Cancel (or Escape) keeps it; both
// return to the profile list.
#pragma once

#include "Interface/MenuForm.h"

#include <string>

namespace dvkgame
{
class CGUILabel;
}

class CUserDeleteMenu : public CMenuForm
{
  public:
    // The button commands are registered only when the form has script functions (a core).
    explicit CUserDeleteMenu(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    CUserDeleteMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~CUserDeleteMenu() override;

    // The frame's part, then the label "Name".
    int LoadProperty(TiXmlElement* element) override;

    // Clears the form state and starts the opening.
    virtual void Open();

    // The profile to delete, shown in "Name" (nothing without the label).
    void SetProfileName(const std::wstring& name);
    std::wstring GetProfileName() const;

    // The button commands, as the form's script functions run them.
    void Ok();
    void Cancel();

  private:
    void Setup();

    dvkgame::CGUILabel* mName = nullptr;
};

extern CUserDeleteMenu* gUserDeleteMenu;
