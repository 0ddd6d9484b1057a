// The profile list, the deletion confirmation and the name-taken message: choosing, keeping and deleting
// profiles, the screens they lead to, and the list left empty.
#include "Interface/UserDeleteMenu.h"
#include "Interface/UserExistMenu.h"
#include "Interface/UserMenu.h"
#include "UserMenusFixture.h"

#include <dvkgame/GUIControls.h>

#include <RepoPaths.h>

namespace
{

// Rows of 40 units from y 100; a row's delete cell is its last 40 units (x 460..500).
const char* kListForm = R"(<Form Name="UserMenu">
  <ListBox Name="ListName" Rect="100 100 500 300" RowHeight="40" CommandDelete="UserLBDelete"/>
  <Button Name="BOk" Rect="100 400 200 440" Command="UserBCOk"/>
  <Button Name="BCancel" Rect="220 400 320 440" Command="UserBCCancel"/>
  <Button Name="BCreate" Rect="340 400 440 440" Command="UserBCCreate"/>
  <Button Name="BDelete" Rect="460 400 560 440" Command="UserBCDelete"/>
</Form>)";
const char* kDeleteForm = R"(<Form Name="UserDeleteMenu">
  <Label Name="Name" Rect="100 100 500 140"/>
  <Button Name="BOk" Rect="100 400 200 440" Command="UserDBCOk"/>
  <Button Name="BCancel" Rect="220 400 320 440" Command="UserDBCCancel"/>
</Form>)";
const char* kExistForm = R"(<Form Name="UserExistMenu">
  <Button Name="BOk" Rect="100 400 200 440" Command="UserEBCOk"/>
</Form>)";

// Button centres in kListForm: OK spans x 100..200, so 150, and every button spans y 400..440, so
// 420. kDeleteForm and kExistForm place their buttons in the same row, which is why the later
// tests click 150 or 270 at y 420.
constexpr int kOkX = 150, kCancelX = 270, kCreateX = 390, kDeleteX = 510, kButtonY = 420;

// Keeps two dialogs alive: the list under test and the deletion dialog, because the list hands the
// chosen name to gUserDeleteMenu and the tests read it back from there.
class UserMenuTest : public usertest::UserDialogTest<CUserMenu>
{
  protected:
    void SetUp() override
    {
        // The base comes first: it sets up the profile manager and the main menu behind the
        // globals before a dialog exists.
        UserDialogTest::SetUp();
        menu = std::make_unique<CUserMenu>(systems, nullptr);
        gUserMenu = menu.get();
        LoadForm("UserMenu.xml", kListForm);
        deleteMenu = std::make_unique<CUserDeleteMenu>(systems, nullptr);
        gUserDeleteMenu = deleteMenu.get();
        // LoadForm loads only into the fixture's own menu, so the second dialog's form is written
        // and loaded by hand.
        const auto path = tmp.Write("Interface/UserDeleteMenu.xml", kDeleteForm);
        ASSERT_GE(deleteMenu->Load(path.wstring().c_str(), 3), 0);
    }
    void TearDown() override
    {
        // The globals are plain pointers to dialogs the fixture owns, so they are cleared here and
        // do not outlive them.
        gUserMenu = nullptr;
        gUserDeleteMenu = nullptr;
        UserDialogTest::TearDown();
    }

    void ClickAt(int x, int y)
    {
        Click(x, y);
        Step();
    }
    // The profiles Anna, Bob, Cleo on disk, Bob current.
    void ThreeProfiles()
    {
        for (const wchar_t* name : {L"Anna", L"Bob", L"Cleo"})
            AddProfile(name);
        // The manager fills gCurrentUser from the stored profile, so opening the list afterwards
        // selects Bob's row.
        users->FindUser(L"Bob", gCurrentUser);
    }
    // Gives the y of a row's middle in kListForm, for example 100 + 40 * 2 + 20 = 200 for row 2.
    // It holds only while the list is not scrolled.
    int Row(int row) const { return 100 + 40 * row + 20; }
    std::wstring Selected() const { return menu->GetList()->GetRowText(menu->GetList()->GetSelect()); }

    std::unique_ptr<CUserDeleteMenu> deleteMenu;
};

TEST_F(UserMenuTest, TheListShowsTheProfilesInOrderWithTheCurrentOneSelected)
{
    ThreeProfiles();
    gCurrentUser.mName = L"cleo"; // any letter case
    OpenIn(EGameState::UserMenu);
    ASSERT_EQ(menu->GetList()->GetCountRow(), 3);
    EXPECT_EQ(menu->GetList()->GetRowText(0), L"Anna");
    EXPECT_EQ(menu->GetList()->GetRowText(2), L"Cleo");
    EXPECT_EQ(menu->GetList()->GetSelect(), 2);

    // An empty current name matches no row, and refreshing the open list drops the earlier
    // selection to -1 instead of keeping row 2.
    gCurrentUser.mName.clear();
    menu->RefreshList();
    EXPECT_EQ(menu->GetList()->GetSelect(), -1);
}

TEST_F(UserMenuTest, OkChoosesTheSelectedProfileOrTheFirstAndRemembersIt)
{
    ThreeProfiles();
    OpenIn(EGameState::UserMenu);
    // x 200 is left of the delete cell at 460..500, so this click only moves the selection; the
    // profile changes with the OK click that follows.
    ClickAt(200, Row(2));
    ClickAt(kOkX, kButtonY);
    EXPECT_EQ(gCurrentUser.mName, L"Cleo");
    EXPECT_EQ(LastPlayer(), L"Cleo");
    EXPECT_EQ(mainMenu.greetings, 1);
    EXPECT_EQ(ClosedRequest(), EGameState::MainMenu);

    // Without a current name the reopened list has no selection, which brings OK to its fallback.
    gCurrentUser.mName.clear();
    OpenIn(EGameState::UserMenu);
    ClickAt(kOkX, kButtonY); // nothing selected: the first row
    EXPECT_EQ(gCurrentUser.mName, L"Anna");
    EXPECT_EQ(ClosedRequest(), EGameState::MainMenu);
}

TEST_F(UserMenuTest, CancelAndEscapeKeepTheCurrentProfileWhileItIsListedElseTakeTheFirst)
{
    ThreeProfiles();
    OpenIn(EGameState::UserMenu);
    // The selection moves to Anna while gCurrentUser stays Bob, so Escape has a difference to
    // discard.
    ClickAt(200, Row(0)); // only selected, not chosen
    TapEscape();
    Step();
    EXPECT_EQ(gCurrentUser.mName, L"Bob");
    EXPECT_EQ(ClosedRequest(), EGameState::MainMenu);

    // An empty current profile is not among the rows, so Cancel can not keep it. It then acts like
    // a choice of the first row, and Anna is written to game.ini as the last player.
    gCurrentUser = SUserInfo(); // the current profile was deleted
    OpenIn(EGameState::UserMenu);
    ClickAt(kCancelX, kButtonY);
    EXPECT_EQ(gCurrentUser.mName, L"Anna");
    EXPECT_EQ(LastPlayer(), L"Anna");
    EXPECT_EQ(ClosedRequest(), EGameState::MainMenu);
    // The counter runs over both closings, the Escape that kept Bob and the Cancel that took Anna.
    EXPECT_EQ(mainMenu.greetings, 2);
}

TEST_F(UserMenuTest, WithNoProfileOkAndCancelLeadToTheFirstStartNameEntryWithoutAProfile)
{
    for (int x : {kOkX, kCancelX})
    {
        SCOPED_TRACE(x);
        // The manager has no profiles here, so this name is stale. Starting from a name that is
        // not empty shows that the dialog itself clears it before it asks for the name entry.
        gCurrentUser.mName = L"Gone";
        OpenIn(EGameState::UserMenu);
        ClickAt(x, kButtonY);
        EXPECT_TRUE(gCurrentUser.mName.empty());
        EXPECT_EQ(ClosedRequest(), EGameState::UserNameFirstStart);
    }
}

TEST_F(UserMenuTest, AProfileMissingFromTheManagerLeavesTheListOpenAndUnchanged)
{
    ThreeProfiles();
    OpenIn(EGameState::UserMenu);
    // The rows were filled when the list opened, so Anna's row is still there to click after the
    // manager has dropped her. OK then finds no profile for the row and must change nothing.
    users->DeleteUser(L"Anna");
    ClickAt(200, Row(0));
    ClickAt(kOkX, kButtonY);
    // 0 is the state of a dialog that is open and at rest; 1 means opening and -1 closing. A
    // closing started by OK would show as -1 here.
    EXPECT_EQ(menu->GetAnimState(), 0);
    EXPECT_EQ(gCurrentUser.mName, L"Bob");
}

// The demo's list shows six rows of 32 in 208 units: the strip under them takes no click, and the wheel
// brings the seventh to ninth players into view.
TEST_F(UserMenuTest, NinePlayersAreEachReachableInTheDemoList)
{
    // Loads the demo's form over the small one from SetUp, so the clicks below use that form's
    // coordinates and not the button constants.
    ASSERT_GE(menu->Load((dvktest::DemoData() / "Interface" / "UserMenu.xml").wstring().c_str(), 3), 0);
    for (int i = 1; i <= 9; ++i)
        AddProfile(L"Player " + std::to_wstring(i));
    OpenIn(EGameState::UserMenu);
    dvkgame::CGUIListBox* list = menu->GetList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCountRow(), 9);
    // Six rows of 32 fill 192 of the 208 units, and y 470 falls into the 16 left over. A seventh
    // row partly drawn there would have been selected.
    ClickAt(500, 470);
    EXPECT_EQ(list->GetSelect(), -1);
    EXPECT_EQ(list->GetFirstRow(), 0);

    feed.Move(500, 300);
    // Three notches move the list by three rows, exactly the 9 - 6 rows that did not fit. The
    // sixth row drawn is then row 3 + 5 = 8, the ninth player.
    feed.Wheel(-3);
    Step();
    EXPECT_EQ(list->GetFirstRow(), 3);
    ClickAt(500, 450); // the last row drawn
    ASSERT_EQ(list->GetSelect(), 8);
    const std::wstring ninth = list->GetRowText(8);
    ClickAt(382, 519); // OK
    EXPECT_EQ(gCurrentUser.mName, ninth);
    EXPECT_EQ(LastPlayer(), ninth);
}

TEST_F(UserMenuTest, CreateAndDeleteLeadToTheirDialogsWithTheProfileToDeleteNamed)
{
    ThreeProfiles();
    OpenIn(EGameState::UserMenu);
    ClickAt(kCreateX, kButtonY);
    EXPECT_EQ(ClosedRequest(), EGameState::UserName);

    OpenIn(EGameState::UserMenu);
    ClickAt(kDeleteX, kButtonY); // Bob selected
    // The list passes the selected name on before it closes, so the deletion dialog already knows
    // its profile when its screen is requested.
    EXPECT_EQ(deleteMenu->GetProfileName(), L"Bob");
    EXPECT_EQ(ClosedRequest(), EGameState::UserDelete);

    OpenIn(EGameState::UserMenu);
    // x 480 lies in the delete cell and Row(2) is y 200. One click both selects Cleo and asks for
    // her deletion, although Bob was selected on opening.
    ClickAt(480, Row(2)); // the row's delete cell
    EXPECT_EQ(Selected(), L"Cleo");
    EXPECT_EQ(deleteMenu->GetProfileName(), L"Cleo");
    EXPECT_EQ(ClosedRequest(), EGameState::UserDelete);

    gCurrentUser.mName.clear();
    OpenIn(EGameState::UserMenu);
    ClickAt(kDeleteX, kButtonY); // nothing selected: nothing
    // -1 is the index the list reports for no selection, so DeleteRow has to ignore it just as the
    // button does.
    menu->DeleteRow(-1);
    EXPECT_EQ(menu->GetAnimState(), 0);
}

// The form has no children, so each call has to cope with a missing list box.
TEST_F(UserMenuTest, AListWithoutItsListBoxDoesNothing)
{
    CUserMenu bare(systems, nullptr);
    const auto path = tmp.Write("Interface/Bare.xml", "<Form Name=\"UserMenu\"/>");
    ASSERT_GE(bare.Load(path.wstring().c_str(), 3), 0);
    bare.Open();
    bare.Ok();
    bare.Cancel();
    bare.Delete();
    bare.DeleteRow(0);
    // Nothing advances the animation after Open, so the state is still 1, and none of the calls
    // turned it into a closing or left a request.
    EXPECT_EQ(bare.GetAnimState(), 1);
    EXPECT_EQ(gStateAfterClose, 0);
}

// Tests the deletion dialog alone. No list dialog is made, so the way back to the list is checked
// only through the requested state.
class UserDeleteMenuTest : public usertest::UserDialogTest<CUserDeleteMenu>
{
  protected:
    void SetUp() override
    {
        UserDialogTest::SetUp();
        menu = std::make_unique<CUserDeleteMenu>(systems, nullptr);
        gUserDeleteMenu = menu.get();
        LoadForm("UserDeleteMenu.xml", kDeleteForm);
        AddProfile(L"Anna");
        AddProfile(L"Bob");
    }
    void TearDown() override
    {
        gUserDeleteMenu = nullptr;
        UserDialogTest::TearDown();
    }
};

TEST_F(UserDeleteMenuTest, OkDeletesTheNamedProfileAndItsFileAndReturnsToTheList)
{
    users->FindUser(L"Bob", gCurrentUser);
    // The dialog deletes the profile it was given by name, not the current one. Here they differ,
    // so Bob must stay current and the greeting must not be updated.
    menu->SetProfileName(L"Anna");
    OpenIn(EGameState::UserDelete);
    Click(150, 420);
    Step();
    EXPECT_EQ(users->HasUser(L"Anna"), 0);
    EXPECT_FALSE(ProfileFileExists(L"Anna"));
    EXPECT_EQ(gCurrentUser.mName, L"Bob");
    EXPECT_EQ(mainMenu.greetings, 0);
    EXPECT_EQ(ClosedRequest(), EGameState::UserMenu);
}

TEST_F(UserDeleteMenuTest, DeletingTheCurrentProfileLeavesNoneAndUpdatesTheGreeting)
{
    users->FindUser(L"Bob", gCurrentUser);
    // A fresh profile has 1 here. Setting 0 first makes the later check show that the whole
    // profile was reset, not only its name.
    gCurrentUser.mTips = 0;
    menu->SetProfileName(L"Bob");
    OpenIn(EGameState::UserDelete);
    menu->Ok();
    EXPECT_TRUE(gCurrentUser.mName.empty());
    EXPECT_EQ(gCurrentUser.mTips, 1); // reset
    EXPECT_EQ(mainMenu.greetings, 1);
    EXPECT_EQ(users->mUsers.size(), 1u);
    EXPECT_EQ(ClosedRequest(), EGameState::UserMenu);
}

TEST_F(UserDeleteMenuTest, CancelAndEscapeKeepTheProfile)
{
    menu->SetProfileName(L"Anna");
    OpenIn(EGameState::UserDelete);
    Click(270, 420);
    Step();
    EXPECT_EQ(ClosedRequest(), EGameState::UserMenu);
    OpenIn(EGameState::UserDelete);
    TapEscape();
    Step();
    EXPECT_EQ(ClosedRequest(), EGameState::UserMenu);
    // One check covers both ways out, since a deletion by either would have removed Anna.
    EXPECT_EQ(users->HasUser(L"Anna"), 1);
}

class UserExistMenuTest : public usertest::UserDialogTest<CUserExistMenu>
{
  protected:
    void SetUp() override
    {
        UserDialogTest::SetUp();
        menu = std::make_unique<CUserExistMenu>(systems, nullptr);
        gUserExistMenu = menu.get();
        LoadForm("UserExistMenu.xml", kExistForm);
    }
    void TearDown() override
    {
        gUserExistMenu = nullptr;
        UserDialogTest::TearDown();
    }
};

// Opens the message by hand at first, because OpenIn would run the opening to its end and leave no
// moment to press Escape during it.
TEST_F(UserExistMenuTest, OkAndEscapeReturnToTheListOnlyOnceTheMessageHasOpened)
{
    gGameState = EGameState::UserExist;
    menu->Open();
    TapEscape();
    Step();
    // Escape during the opening leaves no request behind. The same key closes the dialog once the
    // animation has run out.
    EXPECT_EQ(gStateAfterClose, 0);
    RunAnimation();
    TapEscape();
    Step();
    EXPECT_EQ(ClosedRequest(), EGameState::UserMenu);
    OpenIn(EGameState::UserExist);
    Click(150, 420);
    Step();
    EXPECT_EQ(ClosedRequest(), EGameState::UserMenu);
}

} // namespace
