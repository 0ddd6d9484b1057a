// Edit boxes: typed text from SDL text events, the editing keys, the length limit and the focus.
#include "GuiFixture.h"

#include <dvkgame/GUIEditBox.h>
#include <dvkgame/GUIForm.h>

#include <tinyxml.h>

using namespace dvkgame;

namespace
{

// Each test gets a new form with two edit boxes, of which only EditName has a MaxChar. A failed
// assertion in SetUp keeps the test body from running, so the tests use both pointers without
// checking them.
class EditBoxTest : public guitest::GuiTest
{
  protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        const auto path = tmp.Write("form.xml", R"(<Form>
          <EditBox Name="EditName" Rect="100 100 400 140" MaxChar="5"/>
          <EditBox Name="EditOther" Rect="100 200 400 240"/>
        </Form>)");
        form = std::make_unique<CGUIForm>(systems, nullptr);
        ASSERT_GE(form->Load(path.wstring().c_str(), 3), 0);
        name = dynamic_cast<CGUIEditBox*>(form->GetChild(L"EditName"));
        other = dynamic_cast<CGUIEditBox*>(form->GetChild(L"EditOther"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(other, nullptr);
    }

    // Fed events reach the form's boxes through a frame followed by an update, so each check of
    // typed or clicked input comes after a Step.
    void Step()
    {
        Frame();
        form->Update(0.02f, nullptr);
    }

    std::unique_ptr<CGUIForm> form;
    // Borrowed from the form, which must outlive both pointers.
    CGUIEditBox* name = nullptr;
    CGUIEditBox* other = nullptr;
};

TEST_F(EditBoxTest, TypedTextAndTheEditingKeysChangeTheFocusedBox)
{
    name->SetFocus(1);
    feed.Text("Ann");
    Step();
    EXPECT_EQ(name->GetText(), L"Ann");
    EXPECT_EQ(other->GetText(), L"");

    feed.Tap("Backspace");
    Step();
    EXPECT_EQ(name->GetText(), L"An");

    feed.Tap("Home");
    // Home is stepped before the letter is fed, so the caret is already at 0 and the letter lands
    // in front of "An".
    Step();
    feed.Text("\xD0\xAF"); // a Cyrillic capital ya, typed at the caret
    Step();
    EXPECT_EQ(name->GetText(), L"\u042FAn");
    // The caret now stands after the typed letter, so Delete takes the "A" behind it and leaves
    // the "n".
    feed.Tap("Delete");
    Step();
    EXPECT_EQ(name->GetText(), L"\u042Fn");
    feed.Tap("End");
    Step();
    // The caret counts characters, not the two UTF-8 bytes that the Cyrillic letter was fed as.
    EXPECT_EQ(name->GetCaret(), 2);
}

TEST_F(EditBoxTest, TheTextStopsAtMaxChar)
{
    name->SetFocus(1);
    feed.Text("Annabel");
    Step();
    EXPECT_EQ(name->GetText(), L"Annab");
    name->SetText(L"Boris Godunov");
    EXPECT_EQ(name->GetText(), L"Boris");
}

TEST_F(EditBoxTest, FocusMovesWithSetFocusAndWithAClick)
{
    name->SetFocus(1);
    other->SetFocus(1);
    EXPECT_EQ(name->GetFocus(), 0);
    EXPECT_EQ(other->GetFocus(), 1);
    feed.Text("Anna");
    Step();
    EXPECT_EQ(other->GetText(), L"Anna");
    EXPECT_EQ(name->GetText(), L"");

    // The point (150, 120) lies within EditName's Rect and above EditOther's, which starts at y
    // 200.
    feed.Move(150, 120);
    feed.Button(true, 150, 120);
    feed.Button(false, 150, 120);
    Step();
    EXPECT_EQ(name->GetFocus(), 1);
    EXPECT_EQ(other->GetFocus(), 0);

    // Dropping the focus does not hand it to the other box: the "x" lands in neither.
    name->SetFocus(0);
    feed.Text("x");
    Step();
    EXPECT_EQ(name->GetText(), L"");
    EXPECT_EQ(other->GetText(), L"Anna");
}

TEST_F(EditBoxTest, AnEditBoxReadFromItsOwnElementTakesText)
{
    TiXmlDocument doc;
    doc.Parse(R"(<EditBox Name="Console" Rect="0 700 1024 730" Text="go"/>)");
    // This box belongs to no form, so the test runs the frame and the box's own Update instead of
    // Step.
    CGUIEditBox console(systems, nullptr);
    ASSERT_EQ(console.Load(doc.RootElement(), 3), 0);
    EXPECT_EQ(console.GetText(), L"go");
    console.SetFocus(1);
    feed.Text(" on");
    Frame();
    console.Update(0.02f, nullptr);
    EXPECT_EQ(console.GetText(), L"go on");
}

} // namespace
