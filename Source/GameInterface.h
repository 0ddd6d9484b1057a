// The menus, the panel and the hint boxes the game object makes while loading, and the engine forms it
// keeps for those that do not load a form file of their own.
#pragma once

#include "Interface/BookMenu.h"
#include "Interface/CreditsMenu.h"
#include "Interface/EscMenu.h"
#include "Interface/ExitMenu.h"
#include "Interface/GamePanel.h"
#include "Interface/HintMenu.h"
#include "Interface/MainMenu.h"
#include "Interface/OptionsMenu.h"
#include "Interface/SaveOptionsMenu.h"
#include "Interface/UserDeleteMenu.h"
#include "Interface/UserExistMenu.h"
#include "Interface/UserMenu.h"
#include "Interface/UserNameMenu.h"
#include "Interface/VideoMenu.h"

#include <dvkgame/GUIForm.h>

#include <map>
#include <memory>

struct SGameInterface
{
    std::unique_ptr<CMainMenu> mainMenu;
    std::unique_ptr<CUserMenu> userMenu;
    std::unique_ptr<CUserNameMenu> userNameMenu;
    std::unique_ptr<CUserDeleteMenu> userDeleteMenu;
    std::unique_ptr<CUserExistMenu> userExistMenu;
    std::unique_ptr<COptionsMenu> optionsMenu;
    std::unique_ptr<CSaveOptionsMenu> saveOptionsMenu;
    std::unique_ptr<CEscMenu> escMenu;
    std::unique_ptr<CCreditsMenu> creditsMenu;
    std::unique_ptr<CExitMenu> exitMenu;
    std::unique_ptr<CVideoMenu> videoMenu;
    std::unique_ptr<CGamePanel> gamePanel;
    std::unique_ptr<CHintMenu> levelHint;
    std::unique_ptr<CHintMenu> regionHint;
    std::unique_ptr<CHintMenu> miniGameHint;
    std::unique_ptr<CBookMenu> bookMenu;
    // The form file of an object without a Load of its own, keyed by the object.
    std::map<const void*, std::unique_ptr<dvkgame::CGUIForm>> heldForms;
};
