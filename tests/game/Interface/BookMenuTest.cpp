// The diary: its task table, the task rows of the episode, the tabs opened by the profile with their
// pages, the opening at the last page, tab picking, the cross-fade and the page buttons.
#include "Interface/BookMenu.h"

#include "EngineGlobals.h"
#include "MenuFrameFixture.h"
#include "Profiles/UserInfo.h"

#include <dvkgame/GUIControls.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TextManager.h>

#include <dvkfixture/ModelFileBuilder.h>

#include <memory>

namespace
{

// Tabs at the top: A over 100..200, B over 150..250 and nearer the viewer, C (no pages) over 300..400.
const char* kBookForm = R"(<Form Name="BookMenu" FileModel="book.dvkm" KeyText="Book">
  <Label Name="L_Sadanie1" Rect="50 300 400 330"/><Button Name="B_Sadanie1" Rect="20 300 40 330"/>
  <Button Name="B_Oval1" Rect="410 300 430 330"/>
  <Label Name="L_Sadanie2" Rect="50 340 400 370"/><Button Name="B_Sadanie2" Rect="20 340 40 370"/>
  <Button Name="B_Oval2" Rect="410 340 430 370"/>
  <Label Name="L_Sadanie3" Rect="50 380 400 410"/><Button Name="B_Sadanie3" Rect="20 380 40 410"/>
  <Button Name="B_Oval3" Rect="410 380 430 410"/>
  <Label Name="L_Sadanie4" Rect="50 420 400 450"/><Button Name="B_Sadanie4" Rect="20 420 40 450"/>
  <Button Name="B_Oval4" Rect="410 420 430 450"/>
  <Label Name="L_Sadanie5" Rect="50 460 400 490"/><Button Name="B_Sadanie5" Rect="20 460 40 490"/>
  <Button Name="B_Oval5" Rect="410 460 430 490"/>
  <Button Name="B_Close" Rect="900 20 1000 60"/>
  <Button Name="B_Back" Rect="600 700 700 740"/>
  <Button Name="B_Next" Rect="800 700 900 740"/>
  <Label Name="L_Page" Rect="700 700 800 740"/>
  <Sadanies>
    <Sadanie Name="T1" KeyText="t1" KeyTextTips="t1_tip"/>
    <Sadanie Name="T2" KeyText="t2"/>
    <Sadanie Name="T3" KeyText="t3"/>
    <Sadanie Name="T4" KeyText="t4"/>
    <Sadanie Name="T5" KeyText="t5"/>
    <Sadanie Name="T6" KeyText="t6"/>
    <Sadanie Name="T1" KeyText="t6"/>
    <Sadanie Name="NoKey"/>
  </Sadanies>
  <Pages>
    <Tab Name="Tab_A" ModelPanel="tab_a"><Page Model="page_a1"/><Page Model="missing"/><Page Model="page_a2"/></Tab>
    <Tab Name="Tab_B" ModelPanel="tab_b" File="book.dvkm"><Page Model="page_b1"/></Tab>
    <Tab Name="Tab_C" ModelPanel="tab_c"/>
    <Tab Name="Tab_D" ModelPanel="no_such_model"><Page Model="page_a1"/></Tab>
    <Tab Name="Tab_E" ModelPanel=""/>
  </Pages>
</Form>)";

// The section is called "Book" like the KeyText of the form, and its keys are the ones the Sadanie
// entries name. Just t1 has a tip text, so T2 can show what a task without a tip gives.
const char* kTexts = R"(<Texts><Section Name="Book">
  <Text Key="t1" Value="Find the vase"/><Text Key="t1_tip" Value="Look on the shelf"/>
  <Text Key="t2" Value="Open the door"/><Text Key="t3" Value="Three"/><Text Key="t4" Value="Four"/>
  <Text Key="t5" Value="Five"/><Text Key="t6" Value="Six"/>
</Section></Texts>)";

// Stands in for the game's sound system and keeps the names it is asked to play, in order. A test
// can then tell which actions make a sound and which stay silent: an action that plays nothing
// leaves the list unchanged.
class CRecordingSound : public dvkgame::CGameSoundSystem
{
  public:
    int PlaySound(const std::wstring& name, float, int) override
    {
        played.push_back(name);
        return 1;
    }
    std::vector<std::wstring> played;
};

// Gives each test a loaded diary with an empty profile and an empty episode. A test fills
// gCurrentUser and gEpisodState and then calls BuildTaskPages, which turns them into rows, tabs
// and pages; changing the globals alone is not expected to show in the diary.
class BookMenuTest : public menutest::MenuTest
{
  protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        StartRender();
        // The form names its model file by the bare name "book.dvkm", so the working folder has to
        // be the temporary one before the form is loaded.
        cwd = std::make_unique<dvktest::ScopedCwd>(tmp.Path());
        dvkfixture::CModelFileBuilder models;
        // A tab needs three models: its panel name, the same name with _S here, and the name with
        // _T in the pick file below. Tab_D and Tab_E of the form get none of them, which is what
        // leaves them out.
        models.AddQuad("tab_a", {100, 100, 200, 150})
            .AddQuad("tab_a_S", {100, 100, 200, 150})
            .AddQuad("tab_b", {150, 100, 250, 150})
            .AddQuad("tab_b_S", {150, 100, 250, 150})
            .AddQuad("tab_c", {300, 100, 400, 150})
            .AddQuad("tab_c_S", {300, 100, 400, 150});
        // The form also asks for a page model called "missing". It is deliberately not written
        // here, so Tab_A ends up with two pages rather than three.
        for (const char* page : {"page_a1", "page_a2", "page_b1"})
            models.AddQuad(page, {500, 200, 1000, 680});
        ASSERT_TRUE(models.Write(tmp.Path() / "book.dvkm"));
        dvkfixture::CModelFileBuilder picks;
        // The last argument is the height of the pick rectangle. A and B overlap for x from 150 to
        // 200, and there B at 10 lies nearer the viewer than A at 5.
        picks.AddPickRect("tab_a_T", {100, 100, 200, 150}, 5.0f)
            .AddPickRect("tab_b_T", {150, 100, 250, 150}, 10.0f)
            .AddPickRect("tab_c_T", {300, 100, 400, 150}, 5.0f);
        ASSERT_TRUE(picks.Write(tmp.Path() / "book.dvkT"));
        tmp.Write("Texts.xml", kTexts);
        ASSERT_EQ(texts.Load((tmp.Path() / "Texts.xml").wstring().c_str()), 1);
        systems.text = &texts;
        gSoundSystem = &sound;
        // The profile and the episode are globals shared by the whole test program, so they are
        // reset before the diary is made and again in TearDown; otherwise tabs or tasks of one
        // test would appear in the next.
        gCurrentUser = SUserInfo();
        gEpisodState = SEpisodState();
        book = std::make_unique<CBookMenu>(systems, nullptr);
        const auto path = tmp.Write("BookMenu.xml", kBookForm);
        ASSERT_GE(book->Load(path.wstring().c_str(), 3), 0);
    }
    void TearDown() override
    {
        // The diary goes first, while the sound and the texts it was given still exist. The global
        // sound pointer is cleared next because it points at a member of this fixture, which is
        // about to be destroyed.
        book.reset();
        gSoundSystem = nullptr;
        gCurrentUser = SUserInfo();
        gEpisodState = SEpisodState();
        MenuTest::TearDown();
    }

    // Adds to the list "text", the one the diary's rows are read from. State 3 is the one that
    // shows the done mark; the tests use 1 for a task still open.
    void AddTextTask(const std::wstring& name, int state)
    {
        SSimpleTaskState task;
        task.mName = name;
        task.mState = state;
        gEpisodState.mSimpleTasks[L"text"].push_back(task);
    }
    // The book of the profile's tabs B, A, C (and an unknown one): pages B1, A1, A2.
    void OpenTabs()
    {
        // The order B, A differs from the form's A, B on purpose: only then do the page numbers
        // show that pages follow the profile and not the form.
        gCurrentUser.mBookTabs = {L"Tab_B", L"Tab_A", L"Tab_C", L"Tab_Unknown"};
        book->BuildTaskPages();
    }
    // Runs one frame of input and then one update of dt seconds, and returns what the update says:
    // 1 while the diary stays open, 0 once it is to close. The default step is short against the
    // cross-fade, so a single call never finishes one.
    int Step(float dt = 0.01f)
    {
        Frame();
        return book->Update(dt, nullptr);
    }
    dvkgame::CGUIBaseObject* Child(const wchar_t* name) { return book->GetChild(name); }
    std::wstring Text(const wchar_t* name)
    {
        auto* label = dynamic_cast<dvkgame::CGUILabel*>(Child(name));
        return label ? label->GetText() : L"<none>";
    }
    // Finds a tab by exact name. An unknown name fails the test but still has to return a
    // reference, so the first tab is given; this needs at least one loaded tab.
    const SBookTab& Tab(const wchar_t* name)
    {
        for (const SBookTab& tab : book->GetTabs())
            if (tab.name == name)
                return tab;
        ADD_FAILURE() << "no tab";
        return book->GetTabs().front();
    }
    // Runs the running cross-fade to its end.
    void FinishFade()
    {
        // The fade is over when the current page has become the target. The limit of 100 steps, 2
        // seconds in all, keeps a fade that never ends from hanging the test; the checks after the
        // call then fail instead.
        for (int i = 0; i < 100 && book->GetCurrentPage() != book->GetTargetPage(); ++i)
            Step(0.02f);
    }

    std::unique_ptr<dvktest::ScopedCwd> cwd;
    dvkgame::CTextManager texts;
    CRecordingSound sound;
    std::unique_ptr<CBookMenu> book;
};

TEST_F(BookMenuTest, TaskTableGivesTextsAndTipsByExactName)
{
    EXPECT_EQ(book->GetTaskText(L"T1"), L"Find the vase"); // the repeated T1 keeps its first entry
    EXPECT_EQ(book->GetTaskTipsText(L"T1"), L"Look on the shelf");
    EXPECT_EQ(book->GetTaskTipsText(L"T2"), L"");
    // These miss for different reasons: "t1" is a text key and differs from T1 in case, "Nothing"
    // is not in the table, NoKey stands in the form without a KeyText, and the last name is empty.
    for (const wchar_t* unknown : {L"t1", L"Nothing", L"NoKey", L""})
    {
        EXPECT_EQ(book->GetTaskText(unknown), L"");
        EXPECT_EQ(book->GetTaskTipsText(unknown), L"");
    }
}

TEST_F(BookMenuTest, TabsWithoutTheirThreeModelsAreLeftOut)
{
    std::vector<std::wstring> names;
    for (const SBookTab& tab : book->GetTabs())
        names.push_back(tab.name);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Tab_A", L"Tab_B", L"Tab_C"}));
}

TEST_F(BookMenuTest, RowsShowTheFirstFiveKnownTextTasksWithTheirDoneMarks)
{
    // The unknown task takes no row, so T2 moves up to row 2 and T3, T4 and T5 fill rows 3 to 5.
    // T6 would be the sixth row and is dropped.
    AddTextTask(L"T1", 1);
    AddTextTask(L"Unknown", 1);
    AddTextTask(L"T2", 3);
    for (const wchar_t* name : {L"T3", L"T4", L"T5", L"T6"})
        AddTextTask(name, 1);
    gEpisodState.mSimpleTasks[L"find"].push_back({L"T6", 1, L""});
    book->BuildTaskPages();

    EXPECT_EQ(book->GetRowCount(), 5);
    const std::vector<std::wstring> expected = {L"Find the vase", L"Open the door", L"Three", L"Four",
                                                L"Five"};
    for (int n = 1; n <= 5; ++n)
    {
        SCOPED_TRACE(n);
        const std::wstring number = std::to_wstring(n);
        EXPECT_EQ(Text((L"L_Sadanie" + number).c_str()), expected[size_t(n - 1)]);
        EXPECT_EQ(Child((L"L_Sadanie" + number).c_str())->GetVisible(), 1);
        EXPECT_EQ(Child((L"B_Sadanie" + number).c_str())->GetVisible(), 1);
        // Row 2 holds T2, the one task added with state 3.
        EXPECT_EQ(Child((L"B_Oval" + number).c_str())->GetVisible(), n == 2 ? 1 : 0);
    }

    // Rebuilt for fewer tasks, the rows left over are hidden.
    gEpisodState = SEpisodState();
    // The unknown task comes first again, so T4 must land in row 1, and its done mark with it.
    AddTextTask(L"Unknown", 1);
    AddTextTask(L"T4", 3);
    book->BuildTaskPages();
    EXPECT_EQ(book->GetRowCount(), 1);
    EXPECT_EQ(Text(L"L_Sadanie1"), L"Four");
    EXPECT_EQ(Child(L"B_Oval1")->GetVisible(), 1);
    EXPECT_EQ(Child(L"L_Sadanie2")->GetVisible(), 0);
    EXPECT_EQ(Child(L"B_Oval2")->GetVisible(), 0);
}

TEST_F(BookMenuTest, WithoutOpenedTabsThereIsNoPageAndNoTurning)
{
    book->BuildTaskPages();
    EXPECT_EQ(book->GetPageCount(), 0);
    EXPECT_EQ(book->GetCurrentPage(), -1);
    EXPECT_EQ(Text(L"L_Page"), L"");
    EXPECT_EQ(Child(L"B_Back")->GetEnable(), 0);
    EXPECT_EQ(Child(L"B_Next")->GetEnable(), 0);
    // The click lands on B_Next, which is disabled: the diary stays open and the page stays at -1,
    // the value for no page.
    Click(850, 720);
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(book->GetCurrentPage(), -1);
}

TEST_F(BookMenuTest, OpenedTabsTakePagesInProfileOrderAndTheDiaryOpensAtTheLast)
{
    OpenTabs();
    // One page from Tab_B and two from Tab_A; the page whose model is missing is not counted.
    EXPECT_EQ(book->GetPageCount(), 3);
    EXPECT_EQ(Tab(L"Tab_B").firstPage, 0);
    EXPECT_EQ(Tab(L"Tab_A").firstPage, 1);
    EXPECT_EQ(Tab(L"Tab_C").enabled, 1); // shown, though without pages
    EXPECT_EQ(Tab(L"Tab_C").firstPage, -1);
    EXPECT_EQ(book->GetCurrentPage(), 2);
    EXPECT_EQ(book->GetTargetPage(), 2);
    EXPECT_EQ(Text(L"L_Page"), L"3/3");
    EXPECT_EQ(Child(L"B_Back")->GetEnable(), 1);
    EXPECT_EQ(Child(L"B_Next")->GetEnable(), 0);
    EXPECT_EQ(Child(L"B_Back")->GetVisible(), 0); // drawn by the diary, above the pages

    // Building again starts from nothing: B loses its enabled mark, A's first page moves from 1 to
    // 0, and the diary opens at the last of the two pages left.
    gCurrentUser.mBookTabs = {L"Tab_A"};
    book->BuildTaskPages();
    EXPECT_EQ(Tab(L"Tab_B").enabled, 0);
    EXPECT_EQ(Tab(L"Tab_A").firstPage, 0);
    EXPECT_EQ(Text(L"L_Page"), L"2/2");
}

TEST_F(BookMenuTest, ATabActsOnLeftReleaseAndTheNearestPickWins)
{
    OpenTabs();
    // x = 120 lies on A alone, since B begins at 150.
    feed.Move(120, 125);
    feed.Button(true, 120, 125);
    Step();
    EXPECT_EQ(Tab(L"Tab_A").hovered, 1);
    EXPECT_EQ(book->GetTargetPage(), 2); // a press alone turns nothing
    // The release turns to the first page of A, index 1, which the label shows counted from one as
    // 2/3.
    feed.Button(false, 120, 125);
    Step();
    EXPECT_EQ(book->GetTargetPage(), 1);
    EXPECT_EQ(sound.played, (std::vector<std::wstring>{L"I_Dnevnik_perelistyvaetsya"}));
    FinishFade();
    EXPECT_EQ(book->GetCurrentPage(), 1);
    EXPECT_EQ(Text(L"L_Page"), L"2/3");

    // Where A and B overlap, B is nearer the viewer.
    Click(175, 125);
    Step();
    EXPECT_EQ(Tab(L"Tab_B").hovered, 1);
    EXPECT_EQ(Tab(L"Tab_A").hovered, 0);
    EXPECT_EQ(book->GetTargetPage(), 0);

    // The tab without pages lights up but turns nothing.
    FinishFade();
    Click(350, 125);
    Step();
    EXPECT_EQ(Tab(L"Tab_C").hovered, 1);
    EXPECT_EQ(book->GetTargetPage(), 0);
}

TEST_F(BookMenuTest, PageButtonsWaitForTheCrossFadeWhichATabClickRestarts)
{
    OpenTabs();
    Click(650, 720); // Back: 3 -> 2
    Step();
    EXPECT_EQ(book->GetTargetPage(), 1);
    // About 0.2 seconds of the fade pass around the second click. Had it counted, the target would
    // have gone on to page 0.
    Step(0.1f);
    Click(650, 720); // ignored during the fade
    Step(0.1f);
    EXPECT_EQ(book->GetTargetPage(), 1);
    EXPECT_EQ(book->GetCurrentPage(), 2);

    // A tab click turns towards its page from the page being faded out.
    Click(200, 125);
    Step(0.1f);
    EXPECT_EQ(book->GetTargetPage(), 0);
    EXPECT_EQ(book->GetCurrentPage(), 2);
    // Since the Back click 0.71 seconds have passed, longer than a whole fade. Page 2 is still
    // current only because the tab click started the fade anew; 0.1 seconds more complete it,
    // straight from page 2 to page 0.
    Step(0.4f);
    EXPECT_EQ(book->GetCurrentPage(), 2); // 0.4 s after the restart
    Step(0.1f);
    EXPECT_EQ(book->GetCurrentPage(), 0);
    // The one sound belongs to the tab click; the Back click before it added none.
    EXPECT_EQ(sound.played.size(), 1u);

    Click(850, 720); // Next: 1 -> 2, silently
    Step();
    EXPECT_EQ(book->GetTargetPage(), 1);
    FinishFade();
    EXPECT_EQ(Text(L"L_Page"), L"2/3");
    EXPECT_EQ(sound.played.size(), 1u);
}

TEST_F(BookMenuTest, TheCloseButtonClosesAtAnyTime)
{
    OpenTabs();
    EXPECT_EQ(Step(), 1);
    // Back starts a fade, so the click on Close arrives while the page buttons are locked.
    Click(650, 720);
    Step();
    Click(950, 40);
    EXPECT_EQ(Step(), 0); // during the cross-fade too
}

} // namespace
