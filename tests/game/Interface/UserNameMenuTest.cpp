// The name entry: a new profile is made, saved and remembered as the last player, and the screen after it
// depends on where the entry was opened from; a taken name (any case) creates nothing; blank names can not
// be confirmed, nor names no profile file can hold; Cancel and Escape only from the profile list.
#include "Interface/UserNameMenu.h"

#include "UserMenusFixture.h"

#include <dvkgame/GUIControls.h>
#include <dvkgame/GUIEditBox.h>
#include <dvkgame/TextManager.h>

#include <RepoPaths.h>

namespace
{

// The entry takes 40 characters, more than the 30 units a profile can store, so names that are too
// long can be entered and must be refused by the dialog. The form has no label for the reason of a
// refusal; the demo's form is loaded where that is tested.
const char* kNameForm = R"(<Form Name="UserNameMenu">
  <EditBox Name="EditName" Rect="100 100 500 140" MaxChar="40"/>
  <Button Name="BCancel" Rect="100 200 300 240" Command="UserNBCCancel"/>
  <Button Name="BOk" Rect="400 200 600 240" Command="UserNBCOk"/>
</Form>)";

class UserNameMenuTest : public usertest::UserDialogTest<CUserNameMenu>
{
  protected:
    void SetUp() override
    {
        UserDialogTest::SetUp();
        menu = std::make_unique<CUserNameMenu>(systems, nullptr);
        gUserNameMenu = menu.get();
        LoadForm("UserNameMenu.xml", kNameForm);
    }
    void TearDown() override
    {
        gUserNameMenu = nullptr;
        UserDialogTest::TearDown();
    }

    // Types the text into the entry and lets the dialog see it.
    void Type(const char* utf8)
    {
        // Text is added to what the entry already holds, so a test that needs a clean entry
        // reopens the dialog or empties the box first.
        feed.Text(utf8);
        Step();
    }
    void ClickOk()
    {
        // The middle of BOk, x 400..600 and y 200..240. The click is sent whether or not the
        // button is enabled, so it also serves to test a disabled OK.
        Click(500, 220);
        Step();
    }
    void ClickCancel()
    {
        Click(200, 220);
        Step();
    }
};

// Runs the same creation from the three states that open the entry. The state set before opening
// decides the next screen: back to the list, on to the main menu, or into the game.
TEST_F(UserNameMenuTest, ANewNameBecomesTheCurrentSavedProfileAndTheNextScreenDependsOnTheEntry)
{
    struct Case
    {
        int state;
        int next;
    };
    const Case cases[] = {
        {EGameState::UserName, EGameState::UserMenu},
        {EGameState::UserNameFirstStart, EGameState::MainMenu},
        {EGameState::UserNameOnPlay, EGameState::Game},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        // The profiles stay in the manager from pass to pass, so each needs a name of its own
        // (Anna0, Anna1, Anna2); a repeated one would count as taken.
        const std::string name = "Anna" + std::to_string(n++);
        const std::wstring wide = plat::Utf8ToWide(name);
        // A value other than the default 0.5 shows that the new player starts from a fresh profile
        // and does not inherit the previous player's settings.
        gCurrentUser.mSoundVolume = 0.9f;
        OpenIn(c.state);
        EXPECT_TRUE(menu->GetEditName()->GetText().empty());
        Type(name.c_str());
        // The counter is never reset between passes, so each compares with its own starting value
        // and expects exactly one more.
        const int greetings = mainMenu.greetings;
        ClickOk();
        EXPECT_EQ(gCurrentUser.mName, wide);
        EXPECT_FLOAT_EQ(gCurrentUser.mSoundVolume, 0.5f); // a fresh profile
        EXPECT_EQ(users->HasUser(wide), 1);
        EXPECT_TRUE(ProfileFileExists(wide));
        EXPECT_EQ(LastPlayer(), wide);
        EXPECT_EQ(mainMenu.greetings, greetings + 1);
        EXPECT_EQ(ClosedRequest(), c.next);
    }
}

TEST_F(UserNameMenuTest, ATakenNameInAnyLetterCaseShowsTheMessageAndCreatesNothing)
{
    AddProfile(L"Anna");
    gCurrentUser.mName = L"Anna";
    // A fresh profile has 1 here, so a 0 that survives shows that the current profile was not
    // replaced.
    gCurrentUser.mTips = 0;
    OpenIn(EGameState::UserName);
    Type("aNNA");
    ClickOk();
    EXPECT_EQ(ClosedRequest(), EGameState::UserExist);
    // The stored entry keeps its own spelling, and no second one appears that differs only in
    // letter case.
    EXPECT_EQ(users->mUsers.size(), 1u);
    EXPECT_EQ(users->mUsers[0].mName, L"Anna");
    EXPECT_EQ(gCurrentUser.mTips, 0);
    EXPECT_EQ(mainMenu.greetings, 0);
}

TEST_F(UserNameMenuTest, OkIsEnabledOnlyForANameThatIsNotBlankAndBlanksAroundAreKept)
{
    OpenIn(EGameState::UserNameFirstStart);
    Step();
    EXPECT_EQ(menu->GetOkButton()->GetEnable(), 0);
    ClickOk(); // disabled: nothing
    EXPECT_NE(menu->GetAnimState(), -1);
    Type("   ");
    EXPECT_EQ(menu->GetOkButton()->GetEnable(), 0);
    // This is added to the three blanks already typed, so the entry holds four blanks, Bo and one
    // blank. The name is stored exactly so: blanks matter for enabling OK but are not trimmed.
    Type(" Bo ");
    EXPECT_EQ(menu->GetOkButton()->GetEnable(), 1);
    ClickOk();
    EXPECT_EQ(gCurrentUser.mName, L"    Bo ");
    EXPECT_EQ(users->HasUser(L"    Bo "), 1);
}

// OK is enabled only for a name the users manager can write a profile file for: the form takes 40
// characters, the file's name field 30 UTF-16 units.
TEST_F(UserNameMenuTest, OkIsEnabledOnlyForANameAProfileFileCanHold)
{
    // Makes the last case below a taken name. It still enables OK, because that only asks whether
    // a file can hold the name; the clash is reported when OK is pressed.
    AddProfile(L"Anna");
    const std::wstring units30(30, L'x');
    struct Case
    {
        const char* what;
        std::wstring name;
        bool enabled;
    };
    // The limit counts UTF-16 units, not characters: U+1F600 needs two, so 15 of them give 30 and
    // pass, while 16 give 32 and fail. Some literals are split because a hex escape takes in every
    // hex digit after it, so the b of "a\x01b" would become part of the escape.
    const Case cases[] = {
        {"empty", L"", false},
        {"blanks only", L"   ", false},
        {"30 units", units30, true},
        {"31 units", units30 + L"y", false},
        {"15 characters outside the BMP: 30 units", std::wstring(15, L'\U0001F600'), true},
        {"16 characters outside the BMP: 32 units", std::wstring(16, L'\U0001F600'), false},
        {"a C0 control",
         L"a\x01"
         L"b",
         false},
        {"DEL",
         L"a\x7F"
         L"b",
         false},
        {"a C1 control (next line)",
         L"a\x85"
         L"b",
         false},
        {"right-to-left override", L"abc\x202E", false},
        {"zero-width space",
         L"a\x200B"
         L"b",
         false},
        {"byte order mark",
         L"\xFEFF"
         L"ab",
         false},
        {"a slash", L"a/b", false},
        {"AC/DC", L"AC/DC", false},
        {"a backslash", L"back\\slash", false},
        {"a colon", L"c:olon", false},
        {"accented letters", L"Zoë Ångström", true},
        {"a stored name in other letter case", L"aNNA", true},
    };
    OpenIn(EGameState::UserNameFirstStart);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        menu->GetEditName()->SetText(c.name);
        Step();
        // Makes sure the edit box kept the name as given; otherwise the checks below would judge a
        // different name.
        ASSERT_EQ(menu->GetEditName()->GetText(), c.name);
        EXPECT_EQ(menu->GetOkButton()->GetEnable(), c.enabled ? 1 : 0);
        // The button and the manager have to agree on every name, so that OK is never offered for
        // a profile that can not be saved.
        EXPECT_EQ(CUserManager::CanStoreName(c.name), c.enabled);
    }
}

// The demo's entry says under the name, in a text of its section, why OK stays disabled.
TEST_F(UserNameMenuTest, TheDemoEntrySaysWhyANameIsRefused)
{
    dvkgame::CTextManager texts;
    ASSERT_NE(texts.Load((dvktest::DemoData() / "Text" / "Menus.xml").wstring().c_str()), 0);
    // The texts are put in place before the dialog is built and loaded, so the dialog made here
    // works with the demo's texts.
    systems.text = &texts;
    menu = std::make_unique<CUserNameMenu>(systems, nullptr);
    // The assignment above destroyed the dialog made in SetUp, so the global has to be pointed at
    // the new one.
    gUserNameMenu = menu.get();
    ASSERT_GE(menu->Load((dvktest::DemoData() / "Interface" / "UserNameMenu.xml").wstring().c_str(), 3), 0);
    ASSERT_NE(menu->GetRefusedLabel(), nullptr);
    struct Case
    {
        std::wstring name;
        const wchar_t* key; // null: no word
    };
    // An empty entry is refused without a word, while blanks, a forbidden character and too many
    // units (16 * 2 = 32) each have a text of their own.
    const Case cases[] = {
        {L"", nullptr},
        {L"   ", L"name_blank"},
        {L"AC/DC", L"name_chars"},
        {std::wstring(16, L'\U0001F600'), L"name_long"},
        {L"Anna", nullptr},
    };
    OpenIn(EGameState::UserNameFirstStart);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(plat::WideToUtf8(c.name));
        menu->GetEditName()->SetText(c.name);
        Step();
        const std::wstring expected = c.key ? texts.GetText(L"UserNameMenu", c.key) : L"";
        // Guards the next comparison: if the lookup gave an empty text, an empty label would match
        // it and the missing reason would go unnoticed.
        EXPECT_TRUE(!c.key || !expected.empty());
        EXPECT_EQ(menu->GetRefusedLabel()->GetText(), expected);
        EXPECT_EQ(menu->GetOkButton()->GetEnable(), c.name == L"Anna" ? 1 : 0);
    }
}

// A name no profile file can hold never becomes the current player, not even when OK is run directly.
TEST_F(UserNameMenuTest, ANameNoFileCanHoldCreatesNoPlayer)
{
    gCurrentUser.mName.clear();
    OpenIn(EGameState::UserNameFirstStart);
    for (const char* typed : {"AC/DC", "back\\slash", "c:olon", "ab\u202E", "a\u200Bb", "a\u0085b"})
    {
        SCOPED_TRACE(typed);
        // Typing adds to the entry, so the previous name is removed first. The dialog stays open
        // through the whole loop.
        menu->GetEditName()->SetText(L"");
        Type(typed);
        EXPECT_EQ(menu->GetOkButton()->GetEnable(), 0);
        ClickOk();
        // Calling Ok directly goes past the disabled button, so the dialog has to refuse the name
        // itself and not rely on the button's state.
        menu->Ok();
        EXPECT_EQ(menu->GetAnimState(), 0);
        EXPECT_TRUE(gCurrentUser.mName.empty());
        EXPECT_TRUE(users->mUsers.empty());
        // Not even the last player in game.ini may change, as that is written apart from the
        // profile.
        EXPECT_EQ(LastPlayer(), L"");
    }
}

TEST_F(UserNameMenuTest, CancelAndEscapeLeaveOnlyTheEntryOpenedFromTheList)
{
    OpenIn(EGameState::UserName);
    EXPECT_EQ(menu->GetCancelButton()->GetEnable(), 1);
    TapEscape();
    Step();
    EXPECT_EQ(ClosedRequest(), EGameState::UserMenu);
    OpenIn(EGameState::UserName);
    ClickCancel();
    EXPECT_EQ(ClosedRequest(), EGameState::UserMenu);

    // These two entries can not be left without a name, so Cancel is disabled and Escape ignored.
    // The second pass opens the dialog while it is still open from the first.
    for (int state : {EGameState::UserNameOnPlay, EGameState::UserNameFirstStart})
    {
        SCOPED_TRACE(state);
        OpenIn(state);
        Step();
        EXPECT_EQ(menu->GetCancelButton()->GetEnable(), 0);
        TapEscape();
        Step();
        ClickCancel();
        EXPECT_EQ(menu->GetAnimState(), 0);
        EXPECT_TRUE(users->mUsers.empty());
    }
}

TEST_F(UserNameMenuTest, ReopeningEmptiesTheEntryAndNothingIsTypedWhileItAnimates)
{
    OpenIn(EGameState::UserName);
    Type("Old");
    menu->Cancel();
    RunAnimation();
    // Opens without running the animation, so the checks below see the dialog while it is still
    // opening.
    menu->Open();
    EXPECT_TRUE(menu->GetEditName()->GetText().empty());
    // The box has the focus from the start, so the typed x is not lost for want of it; the dialog
    // holds input back until it has opened.
    EXPECT_EQ(menu->GetEditName()->GetFocus(), 1);
    feed.Text("x");
    Step();
    EXPECT_TRUE(menu->GetEditName()->GetText().empty());
}

TEST_F(UserNameMenuTest, AFormWithoutChildrenDoesNothing)
{
    CUserNameMenu bare(systems, nullptr);
    const auto path = tmp.Write("Interface/Bare.xml", "<Form Name=\"UserNameMenu\"/>");
    ASSERT_GE(bare.Load(path.wstring().c_str(), 3), 0);
    // The global points at the local dialog only for this test and is set back at the end, before
    // that dialog goes out of scope.
    gUserNameMenu = &bare;
    gGameState = EGameState::UserName;
    bare.Open();
    // This dialog is not the fixture's menu, so its opening is run by hand: 100 updates of 0.05, 5
    // in all, after which the state must be 0.
    for (int i = 0; i < 100; ++i)
        bare.Update(0.05f, nullptr);
    // With no edit box there is no name to take, so Ok neither closes the dialog nor saves a
    // profile.
    bare.Ok();
    EXPECT_EQ(bare.GetAnimState(), 0);
    EXPECT_TRUE(users->mUsers.empty());
    gUserNameMenu = menu.get();
}

} // namespace
