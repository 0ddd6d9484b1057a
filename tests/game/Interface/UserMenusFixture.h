// Set-up of the profile dialog tests: a profile manager saving below a temporary folder, game.ini there
// too, and a main menu whose greeting updates are counted.
#pragma once

#include "AppGlobals.h"
#include "DialogFixture.h"
#include "IniFile.h"
#include "Interface/MainMenu.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"

#include <plat/fs.h>
#include <plat/wstr.h>

#include <filesystem>
#include <memory>
#include <string>

namespace usertest
{

class CCountingMainMenu : public CMainMenu
{
  public:
    void UpdateGreeting() override { ++greetings; }
    int greetings = 0;
};

template <class Dialog> class UserDialogTest : public menutest::DialogTest<Dialog>
{
  protected:
    void SetUp() override
    {
        menutest::DialogTest<Dialog>::SetUp();
        mOldRoot = gSaveRoot;
        mOldIni = gIniFileName;
        gIniFileName = L"game.ini";
        std::filesystem::create_directories(this->tmp.Path() / "save");
        gSaveRoot = plat::Utf8ToWide((this->tmp.Path() / "save").string());
        plat::fs::InvalidateCache();
        users = std::make_unique<CUserManager>();
        gUserManager = users.get();
        gCurrentUser = SUserInfo();
        gMainMenu = &mainMenu;
    }
    void TearDown() override
    {
        gMainMenu = nullptr;
        gUserManager = nullptr;
        users.reset();
        gCurrentUser = SUserInfo();
        gSaveRoot = mOldRoot;
        gIniFileName = mOldIni;
        menutest::DialogTest<Dialog>::TearDown();
    }

    // Loads the dialog from a form text written into the temporary folder.
    void LoadForm(const char* name, const char* text)
    {
        const auto path = this->tmp.Write(std::string("Interface/") + name, text);
        ASSERT_GE(this->menu->Load(path.wstring().c_str(), 3), 0);
    }
    // Adds a saved profile of that name.
    void AddProfile(const std::wstring& name)
    {
        SUserInfo user;
        user.mName = name;
        users->SaveUser(user);
    }
    std::wstring LastPlayer() const
    {
        std::wstring name;
        CIniFile().ReadString(L"Game", L"PlayerName", L"", name);
        return name;
    }
    bool ProfileFileExists(const std::wstring& name) const
    {
        return std::filesystem::exists(this->tmp.Path() / "save" / "Users" /
                                       (plat::WideToUtf8(name) + ".dat"));
    }
    // Opens the dialog in a screen state and runs the opening to its end.
    void OpenIn(int state)
    {
        gGameState = state;
        this->menu->Open();
        this->RunAnimation();
    }
    // Runs the closing and tells the request it handed over.
    int ClosedRequest()
    {
        EXPECT_EQ(this->menu->GetAnimState(), -1);
        this->RunAnimation();
        return gNextGameState;
    }

    std::unique_ptr<CUserManager> users;
    CCountingMainMenu mainMenu;

  private:
    std::wstring mOldRoot;
    std::wstring mOldIni;
};

} // namespace usertest
