// Forms from form files: children by name, event bits per update, commands run inside Update,
// disabled and hidden controls, ClearState, placement of the whole form.
#include "GuiFixture.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TextManager.h>
#include <plat/wstr.h>

#include <cmath>

using namespace dvkgame;
using guitest::Calls;
using guitest::LogCount;

namespace
{

// Checks CGUIForm and its controls from the form file to the screen. Most tests write a small XML
// form into a temporary directory, load it, and feed mouse events that Frame latches; Update then
// turns them into event bits and runs script commands, which leave entries such as "A:0" (command
// and argument) in the shared list Calls(). The drawing tests render the form and read pixels
// back. The last group releases a form from inside its own command, where Update must stop without
// touching the children that are gone.
const char* kThreeButtons = R"(<Form Name="Test" KeyText="k_test" Font="menu">
  <Button Name="BOne"   Rect="100 100 200 140" Command="CmdA"/>
  <Button Name="BTwo"   Rect="300 100 400 140" Command="CmdB" Enable="0"/>
  <Button Name="BThree" Rect="500 100 600 140" Command="CmdC" Visible="0"/>
  <Label  Name="LCaption" Rect="100 200 600 240" KeyText="caption"/>
  <Pages Note="left to the menu"/>
</Form>)";

// Holds a loaded form with one working, one disabled and one hidden button, so a test can click on
// each of them by its x: 150, 350 and 550, at y 120.
class GUIFormTest : public guitest::GuiTest
{
  protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        tmp.Write("texts.xml",
                  R"(<Texts><Section Name="k_test"><Text Key="caption" Value="Hello"/></Section></Texts>)");
        // Here 0 means failure, while the form's Load reports failure with a negative number.
        ASSERT_NE(texts.Load((tmp.Path() / "texts.xml").wstring().c_str()), 0);
        // The form receives `systems` in its constructor, so the text manager has to be in there
        // before the form is made.
        systems.text = &texts;
        form = std::make_unique<CGUIForm>(systems, nullptr);
        const auto path = tmp.Write("Interface/Test.xml", kThreeButtons);
        ASSERT_GE(form->Load(path.wstring().c_str(), 3), 0);
    }

    // Feeds the events, latches them as a frame and updates the form; the event bits of a child.
    int Step(const wchar_t* child)
    {
        // One Frame and one Update per call, so bits that last for a single update can be seen to
        // come and go. The child must exist: GetChild gives null for an unknown name and the
        // result is used unchecked.
        Frame();
        form->Update(0.02f, nullptr);
        return form->GetChild(child)->GetEvent();
    }

    // Presses and releases in two separate updates. It clicks whatever lies at (x, y); BOne is
    // named only because Step has to read some child, and its bits are ignored here.
    void Click(int x, int y)
    {
        feed.Move(x, y);
        feed.Button(true, x, y);
        Step(L"BOne");
        feed.Button(false, x, y);
        Step(L"BOne");
    }

    // A press and a release at (x, y) in one frame, then one update of `target`.
    void ClickInOneFrame(CGUIForm& target, int x, int y)
    {
        feed.Move(x, y);
        feed.Button(true, x, y);
        feed.Button(false, x, y);
        Frame();
        target.Update(0.02f, nullptr);
    }

    // Declared before the form and so destroyed after it, because the form's systems point at it.
    CTextManager texts;
    std::unique_ptr<CGUIForm> form;
};

TEST_F(GUIFormTest, ChildrenAreFoundByNameInAnyCaseWithTheirKindsAndTexts)
{
    // Three buttons and the label; the Pages element is no control and is passed over without
    // failing the load.
    EXPECT_EQ(form->GetCountChild(), 4);
    ASSERT_NE(form->GetChild(L"BOne"), nullptr);
    EXPECT_EQ(form->GetChild(L"bone"), form->GetChild(L"BOne"));
    EXPECT_EQ(form->GetChild(L"Missing"), nullptr);
    EXPECT_NE(dynamic_cast<CGUIButton*>(form->GetChild(L"BTwo")), nullptr);
    auto* label = dynamic_cast<CGUILabel*>(form->GetChild(L"LCaption"));
    ASSERT_NE(label, nullptr);
    // The form's KeyText names the section k_test and the label's KeyText names the entry in it.
    EXPECT_EQ(label->GetText(), L"Hello");
    EXPECT_EQ(form->GetDefaultKeyText(), L"k_test");
    EXPECT_EQ(form->GetName(), L"Test");
}

TEST_F(GUIFormTest, AClickFiresTheCommandOnceAndSetsClickedForOneUpdate)
{
    feed.Move(150, 120);
    // kGuiEntered marks the update in which the cursor comes in; while it stays inside, only
    // kGuiOver is left.
    EXPECT_EQ(Step(L"BOne"), kGuiOver | kGuiEntered);
    EXPECT_EQ(Step(L"BOne"), kGuiOver);

    feed.Button(true, 150, 120);
    const int down = Step(L"BOne");
    EXPECT_TRUE(down & kGuiDown);
    EXPECT_FALSE(down & kGuiClicked);
    EXPECT_TRUE(Calls().empty());

    feed.Button(false, 150, 120);
    const int up = Step(L"BOne");
    EXPECT_TRUE(up & kGuiClicked);
    EXPECT_EQ(Calls(), std::vector<std::string>{"A:0"}); // ran inside Update

    EXPECT_FALSE(Step(L"BOne") & kGuiClicked);
    EXPECT_EQ(Calls().size(), 1u);
}

// After both events the button state is the same as before them. The click is found only if the
// input keeps the press and the release as separate edges instead of comparing the state between
// frames.
TEST_F(GUIFormTest, PressAndReleaseInOneFrameStillClick)
{
    feed.Move(150, 120);
    feed.Button(true, 150, 120);
    feed.Button(false, 150, 120);
    const int bits = Step(L"BOne");
    EXPECT_TRUE(bits & kGuiDown);
    EXPECT_TRUE(bits & kGuiClicked);
    EXPECT_EQ(Calls().size(), 1u);
}

TEST_F(GUIFormTest, DisabledAndHiddenButtonsHaveNoEventsAndFireNothing)
{
    // 350 lies on the disabled BTwo and 550 on the hidden BThree.
    for (const int x : {350, 550})
    {
        Click(x, 120);
        EXPECT_EQ(form->GetChild(L"BTwo")->GetEvent(), 0);
        EXPECT_EQ(form->GetChild(L"BThree")->GetEvent(), 0);
    }
    EXPECT_TRUE(Calls().empty());

    // Enabled and shown again they work.
    form->GetChild(L"BTwo")->SetEnable(1);
    form->GetChild(L"BThree")->SetVisible(1);
    Click(350, 120);
    Click(550, 120);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"B:0", "C:0"}));
}

TEST_F(GUIFormTest, ClearStateDropsAPendingClick)
{
    feed.Move(150, 120);
    feed.Button(true, 150, 120);
    Step(L"BOne");
    // Forgets that the press began on the button, so the release that follows has nothing to
    // complete.
    form->ClearState();
    EXPECT_EQ(form->GetChild(L"BOne")->GetEvent(), 0);
    feed.Button(false, 150, 120);
    EXPECT_FALSE(Step(L"BOne") & kGuiClicked);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(GUIFormTest, APressOrAReleaseOutsideTheButtonIsNoClick)
{
    // A click needs both halves on the button. 20 is left of its 100..200 range and 150 inside it,
    // so each case gets one half right.
    struct SCase
    {
        int downX, upX;
    } cases[] = {{20, 150}, {150, 20}};
    for (const auto& c : cases)
    {
        feed.Move(c.downX, 120);
        feed.Button(true, c.downX, 120);
        Step(L"BOne");
        feed.Move(c.upX, 120);
        feed.Button(false, c.upX, 120);
        EXPECT_FALSE(Step(L"BOne") & kGuiClicked) << c.downX << " -> " << c.upX;
    }
    EXPECT_TRUE(Calls().empty());
}

TEST_F(GUIFormTest, TheFormsPivotPositionAndScaleMoveItsControls)
{
    // A point maps to (p - pivot) * scale + position. In x, 100 and 200 become 0 and 200; in y,
    // where the scale stays 1, 100 and 140 become 0 and 40.
    form->KorectOpornPoint2D(dvkmath::Vec3f(100, 100, 0), 1, 1);
    form->SetPosition2D(dvkmath::Vec3f(0, 0, 0), 1);
    form->SetScaleX(2.0f);
    const auto rect = form->GetChild(L"BOne")->GetRectScreen();
    EXPECT_FLOAT_EQ(rect.left, 0);
    EXPECT_FLOAT_EQ(rect.right, 200);
    EXPECT_FLOAT_EQ(rect.top, 0);
    EXPECT_FLOAT_EQ(rect.bottom, 40);
    // Inside the moved rectangle but above the one in the file, which starts at y 100, so the hit
    // test must use the placed rectangle.
    Click(190, 30);
    EXPECT_EQ(Calls(), std::vector<std::string>{"A:0"});

    // A world matrix given by the game comes on top: 100 right, 50 up the screen.
    dvkmath::Mat4f world = dvkmath::Mat4f::Identity();
    // Row 3 holds the translation. World z points up the screen while screen y grows downwards, so
    // +50 in z takes the top from 0 to -50.
    world.m[3][0] = 100;
    world.m[3][2] = 50;
    form->SetWorldMatrix3D(world);
    const auto moved = form->GetChild(L"BOne")->GetRectScreen();
    EXPECT_FLOAT_EQ(moved.left, 100);
    EXPECT_FLOAT_EQ(moved.top, -50);
}

TEST_F(GUIFormTest, AMissingOrMalformedFormFileFailsWithAMessage)
{
    // The log is shared by the whole program; clearing it makes the count below belong to these
    // two loads.
    dvkcore::ClearLogReports();
    CGUIForm other(systems, nullptr);
    EXPECT_LT(other.Load(L"Data\\Interface\\NoSuchForm.xml", 3), 0);
    // The Button tag is never closed, so the parser rejects the file and no half-read child may
    // remain.
    const auto bad = tmp.Write("bad.xml", "<Form><Button Name=\"x\"</Form>");
    EXPECT_LT(other.Load(bad.wstring().c_str(), 3), 0);
    EXPECT_GE(dvkcore::GetLogReports().size(), 2u);
    EXPECT_EQ(other.GetCountChild(), 0);
}

// A button without Command is one its owner reads through its event bits: it loads without a word.
TEST_F(GUIFormTest, AButtonWithoutCommandLoadsQuietly)
{
    const auto path = tmp.Write("Interface/NoCommand.xml",
                                "<Form>\n<Button Name=\"BMute\" Rect=\"0 0 10 10\"/>\n"
                                "<Button Name=\"BOk\" Command=\"A\" Rect=\"0 20 10 30\"/>\n</Form>");
    dvkcore::ClearLogReports();
    CGUIForm other(systems, nullptr);
    ASSERT_GE(other.Load(path.wstring().c_str(), 3), 0);
    EXPECT_EQ(other.GetCountChild(), 2);
    // Info messages are allowed; a report of another level fails the test and prints its text.
    for (const auto& r : dvkcore::GetLogReports())
        EXPECT_EQ(r.level, dvkcore::ELogLevel::Info) << plat::WideToUtf8(r.message);
}

TEST_F(GUIFormTest, ControlsOfTheOtherKindsKeepTheirState)
{
    const auto path = tmp.Write("controls.xml", R"(<Form>
      <CheckBox Name="Check" Rect="0 0 40 40" Command="CmdA"/>
      <Slider Name="Slayder" Rect="100 0 300 20" Step="0.25"/>
      <ListBox Name="ListName" Rect="0 100 300 196" RowHeight="32" CommandDelete="CmdB"/>
    </Form>)");
    CGUIForm controls(systems, nullptr);
    ASSERT_GE(controls.Load(path.wstring().c_str(), 3), 0);
    auto step = [&]
    {
        Frame();
        controls.Update(0.02f, nullptr);
    };
    // Press and release fall into one frame, so each call is exactly one update and one click.
    auto click = [&](int x, int y)
    {
        feed.Move(x, y);
        feed.Button(true, x, y);
        feed.Button(false, x, y);
        step();
    };

    auto* check = dynamic_cast<CGUICheckBox*>(controls.GetChild(L"Check"));
    ASSERT_NE(check, nullptr);
    click(20, 20);
    EXPECT_EQ(check->GetCheck(), 1);
    EXPECT_EQ(Calls(), std::vector<std::string>{"A:1"}); // the command sees the new state
    click(20, 20);
    EXPECT_EQ(check->GetCheck(), 0);

    auto* slider = dynamic_cast<CGUISlider*>(controls.GetChild(L"Slayder"));
    ASSERT_NE(slider, nullptr);
    // (210 - 100) / 200 = 0.55, and with Step 0.25 the nearest stop is 2 * 0.25.
    click(210, 10); // 0.55 of the track, snapped to 0.5
    EXPECT_FLOAT_EQ(slider->GetPosition(), 0.5f);
    // Positions set from code are held to the end of the track at 1.
    slider->SetPosition(2.0f);
    EXPECT_FLOAT_EQ(slider->GetPosition(), 1.0f);

    auto* list = dynamic_cast<CGUIListBox*>(controls.GetChild(L"ListName"));
    ASSERT_NE(list, nullptr);
    list->AddRow(L"Anna");
    list->AddRow(L"Boris");
    // Adding rows selects nothing; -1 stands for no selection.
    EXPECT_EQ(list->GetSelect(), -1);
    // (140 - 100) / 32 = 1.25, which is row index 1.
    click(50, 140); // second row
    EXPECT_EQ(list->GetSelect(), 1);
    // The check box has left its own entries in the list, and the next comparison is for the whole
    // list.
    Calls().clear();
    click(290, 110); // delete cell of the first row: selected first, then the command with its index
    EXPECT_EQ(list->GetSelect(), 0);
    EXPECT_EQ(Calls(), std::vector<std::string>{"B:0"});
    EXPECT_EQ(list->GetRowText(1), L"Boris");
    // An index past the last row gives an empty text instead of an error.
    EXPECT_EQ(list->GetRowText(5), L"");
    // Three rows show; selecting the fifth scrolls it into view, and a click then hits the shown rows.
    for (const wchar_t* name : {L"Clara", L"Dina", L"Egor"})
        list->AddRow(name);
    // 96 / 32 = 3 rows fit, so row 4 can be the last one shown only if the list begins at row 2. A
    // click at y 110 is on the first shown row and therefore selects 2, not 0.
    list->SetSelect(4);
    EXPECT_EQ(list->GetFirstRow(), 2);
    click(50, 110);
    EXPECT_EQ(list->GetSelect(), 2);
    list->SetSelect(0);
    EXPECT_EQ(list->GetFirstRow(), 0);
    list->ClearRows();
    EXPECT_EQ(list->GetCountRow(), 0);
    EXPECT_EQ(list->GetSelect(), -1);
}

// Bad numbers in a form file: coordinates far off the screen and non-finite row heights are clamped with
// a warning naming the file and the attribute, so the rows a list shows and hits stay an int count.
TEST_F(GUIFormTest, BadRectanglesRowHeightsAndAlphasAreClampedWithAWarning)
{
    // One form file with its expected outcome; bottom and visibleRows are those after clamping.
    struct SCase
    {
        const char* attributes;
        const wchar_t* warning; // null: none expected
        float bottom;           // of the rectangle as read
        int visibleRows;
    };
    // Coordinates are held within 1e5 either way and a row height to at least 1. So 1e30 with rows
    // of 1 gives 100000 rows, and the 3e9 case spans 2e5, which two rows fill. NaN, negative and
    // minus infinite heights all end as 1, hence 100 rows in 100 units. An infinite height leaves
    // less than one whole row, yet one is still shown.
    const SCase cases[] = {
        {R"(Rect="0 0 100 100" RowHeight="20")", nullptr, 100.0f, 5},
        {R"(Rect="0 0 100 1e30" RowHeight="1")", L"Bad Rect = 1e+30 in ", 1e5f, 100000},
        {R"(Rect="0 -3e9 100 3e9" RowHeight="1e9")", L"Bad Rect = -3e+09 in ", 1e5f, 2},
        {R"(Rect="-1e38 0 1e38 100" RowHeight="20")", L"Bad Rect = 1e+38 in ", 100.0f, 5},
        {R"(Rect="0 0 100 100" RowHeight="nan")", L"Bad RowHeight = nan in ", 100.0f, 100},
        {R"(Rect="0 0 100 100" RowHeight="inf")", L"Bad RowHeight = inf in ", 100.0f, 1},
        {R"(Rect="0 0 100 100" RowHeight="-inf")", L"Bad RowHeight = -inf in ", 100.0f, 100},
        {R"(Rect="0 0 100 100" RowHeight="-5")", L"Bad RowHeight = -5 in ", 100.0f, 100},
    };
    for (const SCase& c : cases)
    {
        dvkcore::ClearLogReports();
        const auto path = tmp.Write("bad-list.xml", std::string("<Form><ListBox Name=\"List\" ") +
                                                        c.attributes + " CommandDelete=\"CmdB\"/></Form>");
        CGUIForm bad(systems, nullptr);
        ASSERT_GE(bad.Load(path.wstring().c_str(), 3), 0) << c.attributes;
        auto* list = dynamic_cast<CGUIListBox*>(bad.GetChild(L"List"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(LogCount(L"Bad "), LogCount(L"bad-list.xml, used ")) << c.attributes; // each names the file
        // With no expected warning the prefix "Bad " is searched for instead and must not occur at
        // all.
        EXPECT_EQ(LogCount(c.warning ? c.warning : L"Bad "), c.warning ? 1 : 0) << c.attributes;
        EXPECT_FLOAT_EQ(list->GetRect().bottom, c.bottom) << c.attributes;
        EXPECT_EQ(list->GetVisibleRows(), c.visibleRows) << c.attributes;
        for (const wchar_t* name : {L"Anna", L"Boris", L"Clara"})
            list->AddRow(name);
        // Starts from a valid selection, since the click need not land on a row: with a row height
        // of 20, y 50 is row 2, but with 1 it is row 50, past the three rows. The index must stay
        // within 0..2 either way.
        list->SetSelect(2);
        feed.Move(50, 50);
        feed.Button(true, 50, 50);
        feed.Button(false, 50, 50);
        Frame();
        bad.Update(0.02f, nullptr); // a click: the row under it through the row height
        EXPECT_GE(list->GetSelect(), 0) << c.attributes;
        EXPECT_LT(list->GetSelect(), 3) << c.attributes;
    }

    // A control's Alpha reaches the colour byte of its every draw: NaN is refused, infinities clamped.
    for (const char* alpha : {"nan", "inf", "-inf"})
    {
        dvkcore::ClearLogReports();
        const auto path =
            tmp.Write("bad-alpha.xml", std::string(R"(<Form><Button Name="B" Rect="0 0 10 10" Alpha=")") +
                                           alpha + "\"/></Form>");
        CGUIForm bad(systems, nullptr);
        ASSERT_GE(bad.Load(path.wstring().c_str(), 3), 0) << alpha;
        const float total = bad.GetChild(L"B")->GetTotalAlpha();
        EXPECT_TRUE(std::isfinite(total)) << alpha;
        // The warning quotes the value as it was written in the file, once for each load.
        EXPECT_EQ(LogCount(std::wstring(L"Bad Alpha = ") + plat::Utf8ToWide(alpha) + L" in "), 1) << alpha;
    }
}

// Six whole rows of 32 fit into 208 units; the strip under them (y 462..478) shows no row.
TEST_F(GUIFormTest, AListTakesClicksOnlyOnItsDrawnRowsAndScrollsByTheWheel)
{
    const auto path = tmp.Write("list.xml", R"(<Form>
      <ListBox Name="ListName" Rect="356 270 676 478" RowHeight="32"/>
    </Form>)");
    CGUIForm controls(systems, nullptr);
    ASSERT_GE(controls.Load(path.wstring().c_str(), 3), 0);
    auto* list = dynamic_cast<CGUIListBox*>(controls.GetChild(L"ListName"));
    ASSERT_NE(list, nullptr);
    for (int i = 1; i <= 9; ++i)
        list->AddRow(L"Player " + std::to_wstring(i));
    // 208 / 32 = 6.5, and only whole rows count. With nine rows the first shown row can therefore
    // be at most 9 - 6 = 3.
    ASSERT_EQ(list->GetVisibleRows(), 6);

    // The cases run in order on the same list, so each one starts from the scroll position and
    // selection the previous one left. Negative wheel steps scroll down. A click at y 450 is on
    // shown row (450 - 270) / 32 = 5, which selects 5 when the list begins at 0 and 8 when it
    // begins at 3.
    struct SCase
    {
        const char* what;
        int x, y;
        int wheel; // 0: a click
        int firstRow, select;
    } cases[] = {
        {"the blank strip takes no click", 500, 470, 0, 0, -1},
        {"the last drawn row", 500, 450, 0, 0, 5},
        {"a wheel step down", 500, 300, -1, 1, 5},
        {"the wheel stops at the last row", 500, 300, -10, 3, 5},
        {"the blank strip again", 500, 475, 0, 3, 5},
        {"the ninth player on the last drawn row", 500, 450, 0, 3, 8},
        {"the wheel beside the list does nothing", 300, 300, 5, 3, 8},
        {"two steps up", 400, 280, 2, 1, 8},
        {"the wheel stops at the first row", 400, 280, 9, 0, 8},
        {"the first row", 400, 280, 0, 0, 0},
    };
    for (const SCase& c : cases)
    {
        feed.Move(c.x, c.y);
        if (c.wheel != 0)
            feed.Wheel(c.wheel);
        else
            feed.Click(c.x, c.y);
        Frame();
        controls.Update(0.02f, nullptr);
        EXPECT_EQ(list->GetFirstRow(), c.firstRow) << c.what;
        EXPECT_EQ(list->GetSelect(), c.select) << c.what;
    }
}

TEST(ScriptFunctionsTest, UnknownCommandsAreLoggedOnce)
{
    dvkcore::ClearLogReports();
    CScriptFunctions script;
    EXPECT_FALSE(script.Run(L"Nothing", 0));
    EXPECT_FALSE(script.Run(L"Nothing", 0));
    // An empty name counts as no command: it returns false like the unknown one but adds no
    // report.
    EXPECT_FALSE(script.Run(L"", 0));
    EXPECT_EQ(dvkcore::GetLogReports().size(), 1u);
}

TEST(DemoFormTest, TheDemoFormLoads)
{
    // Made with default systems and not the fixture's, so loading the file must not depend on a
    // text manager or script being supplied by the test.
    CGUIForm form(SGuiSystems{}, nullptr);
    ASSERT_GE(form.Load(L"Data\\Interface\\DemoForm.xml", 3), 0);
    EXPECT_NE(form.GetChild(L"BOk"), nullptr);
}

} // namespace

// Forms laid out in their model file: looks are models, hits are on pick meshes.
#include <dvkfixture/ModelFileBuilder.h>

namespace
{

// Builds a button whose looks and hit area come from two model files: the drawn quads from one and
// the pick mesh from the other. It is red at rest and green under the cursor, so a single pixel
// tells which model was drawn.
class GUIModelFormTest : public guitest::GuiTest
{
  protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        StartRender();
        ASSERT_GE(render.GetRenderSetingsManager()->LoadSetingsFromXml(L"Data/BaseSetings.xml", 1), 0);
        dvkfixture::CModelFileBuilder models, picks;
        dvkfixture::SQuadStyle red, green;
        red.colour = 0xFFFF0000;
        green.colour = 0xFF00FF00;
        // Both looks cover the same rectangle; only the colour tells them apart.
        models.AddQuad("b_ok", {100, 100, 200, 140}, 0, red)
            .AddQuad("b_ok_sel", {100, 100, 200, 140}, 0, green);
        // The pick rectangle is not drawn. It gives the button its hit area and its screen
        // rectangle, as the form file sets no Rect.
        picks.AddPickRect("b_ok_T", {100, 100, 200, 140});
        ASSERT_TRUE(models.Write(tmp.Path() / "Interface" / "menu.DVKM"));
        ASSERT_TRUE(picks.Write(tmp.Path() / "Interface" / "menu.DVKT"));
        // The form names its model files without a directory, and they are written into the same
        // Interface directory as the form file.
        const auto path =
            tmp.Write("Interface/Menu.xml", R"(<Form FileModel="menu.DVKM" FileTriangle="menu.DVKT">
            <Button Name="BOk" Model="b_ok" ModelSel="b_ok_sel" Pick="b_ok_T" Command="CmdA"/>
          </Form>)");
        form = std::make_unique<CGUIForm>(systems, nullptr);
        ASSERT_GE(form->Load(path.wstring().c_str(), 3), 0);
    }

    void Step()
    {
        Frame();
        form->Update(0.02f, nullptr);
    }

    std::unique_ptr<CGUIForm> form;
};

TEST_F(GUIModelFormTest, TheButtonIsHitOnItsPickMeshAndDrawnFromItsModels)
{
    CGUIBaseObject* ok = form->GetChild(L"BOk");
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(ok->GetPickMesh(), nullptr);
    const auto rect = ok->GetRectScreen(); // the pick mesh's box
    EXPECT_NEAR(rect.left, 100, 0.01);
    EXPECT_NEAR(rect.top, 100, 0.01);
    EXPECT_NEAR(rect.right, 200, 0.01);
    EXPECT_NEAR(rect.bottom, 140, 0.01);

    form->Render();
    // The cursor has not been over the button yet, so this is the resting model.
    EXPECT_EQ(Pixel(150, 120), (std::array<int, 3>{255, 0, 0}));

    feed.Move(150, 120);
    feed.Button(true, 150, 120);
    feed.Button(false, 150, 120);
    Step();
    EXPECT_EQ(Calls(), std::vector<std::string>{"A:0"});
    // The second render must start from an empty picture, or the pixel could still come from the
    // first.
    ASSERT_EQ(render.Clear(), 0);
    form->Render(); // hovered: the hover model
    EXPECT_EQ(Pixel(150, 120), (std::array<int, 3>{0, 255, 0}));

    feed.Move(50, 50);
    Step();
    EXPECT_EQ(ok->GetEvent() & kGuiOver, 0);
}

TEST_F(GUIModelFormTest, ThePickMeshFollowsTheFormsPlacement)
{
    // The pivot is the button's upper left corner, so that corner goes to (500, 400). At scale 0.5
    // the 100 x 40 button becomes 50 x 20, which ends at 550 and 420.
    form->KorectOpornPoint2D(dvkmath::Vec3f(100, 100, 0), 1, 1);
    form->SetScaleX(0.5f);
    form->SetScaleY(0.5f);
    form->SetPosition2D(dvkmath::Vec3f(500, 400, 0), 1);
    const auto rect = form->GetChild(L"BOk")->GetRectScreen();
    EXPECT_NEAR(rect.left, 500, 0.01);
    EXPECT_NEAR(rect.right, 550, 0.01);
    EXPECT_NEAR(rect.top, 400, 0.01);
    EXPECT_NEAR(rect.bottom, 420, 0.01);
    feed.Move(540, 415);
    feed.Button(true, 540, 415);
    feed.Button(false, 540, 415);
    Step();
    EXPECT_EQ(Calls(), std::vector<std::string>{"A:0"});
    form->Render();
    // Green, because the cursor fed above still rests on the button in its new place; at the old
    // place nothing is drawn.
    EXPECT_EQ(Pixel(525, 410), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(Pixel(150, 120), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(GUIModelFormTest, AFormLiftedTowardsTheViewerDrawsOverNearerModelsWithTheDepthTest)
{
    dvkfixture::CModelFileBuilder scene;
    dvkfixture::SQuadStyle blue;
    blue.colour = 0xFF0000FF;
    // Covers the whole screen at height 100, above the form's 0, so with the depth test it hides
    // the form until that is lifted.
    scene.AddQuad("Cover", {0, 0, 1024, 768}, 100, blue);
    ASSERT_TRUE(scene.Write(tmp.Path() / "scene.DVKM"));
    dvkgame::CStaticObject3D cover;
    cover.SetRenderSystem(&render);
    ASSERT_EQ(cover.LoadModel((tmp.Path() / "scene.DVKM").wstring(), L"Cover", 11, 0), 1);
    // Draws the cover first, so that its depth is in the buffer when the form is tested against
    // it, and turns the depth test off again before reading the pixel.
    auto draw = [&]
    {
        EXPECT_EQ(render.Clear(), 0);
        render.SetZEnable(1);
        cover.RenderTruncateTexture(); // at height 100, writing depth
        form->Render();
        render.SetZEnable(0);
        return Pixel(150, 120);
    };
    EXPECT_EQ(draw(), (std::array<int, 3>{0, 0, 255})) << "the form at height 0 is behind the cover";
    // The second component is the height, kept in m[3][1] of the placement; 300 is above the
    // cover's 100.
    form->AddPosition3D(dvkmath::Vec3f(0, 300, 0));
    EXPECT_FLOAT_EQ(form->GetChild(L"BOk")->GetPlacementMatrix().m[3][1], 300.0f)
        << "the child is lifted too";
    // Red and not green, since no cursor was moved onto the button in this test.
    EXPECT_EQ(draw(), (std::array<int, 3>{255, 0, 0})) << "lifted by 300 it is in front";
    // Height changes the depth only, so the hit rectangle does not move when the form is lifted.
    EXPECT_NEAR(form->GetChild(L"BOk")->GetRectScreen().left, 100, 0.01) << "on the screen it stays";
}

} // namespace

#include <dvkgame/GameCore.h>

namespace
{

// No GuiTest fixture here: the form takes its script and input from the core, so the test must set
// up for itself what the fixture does elsewhere.
TEST(GUIFormCoreTest, AFormMadeWithTheGameCoreRunsTheCoresCommands)
{
    dvktest::TempDir tmp;
    dvkgame::CGameCore core;
    ASSERT_NE(core.GetScript(), nullptr);
    core.GetScript()->AddCommand(L"CmdA", &guitest::CommandA);
    ASSERT_GE(core.GetInput()->Init(nullptr), 0);
    core.GetInput()->Acquire();
    const auto path =
        tmp.Write("form.xml", R"(<Form><Button Name="BOne" Rect="0 0 100 100" Command="CmdA"/></Form>)");
    dvkgame::CGUIForm form(&core, nullptr);
    ASSERT_GE(form.Load(path.wstring().c_str(), 3), 0);
    // The call list is shared between tests, and what an earlier one left would spoil the
    // comparison.
    guitest::Calls().clear();
    guitest::InputFeed feed(*core.GetInput());
    feed.Move(50, 50);
    feed.Button(true, 50, 50);
    feed.Button(false, 50, 50);
    // Latches the fed events, the part that Frame plays in the fixture tests; it has to come
    // before the form's Update.
    core.GetInput()->Update();
    form.Update(0.02f, nullptr);
    EXPECT_EQ(guitest::Calls(), std::vector<std::string>{"A:0"});
}

} // namespace

namespace
{

class GUIFormDrawTest : public guitest::GuiTest
{
  protected:
    // Opens a back buffer of the given size and loads a form with a visible red button and a
    // hidden green one. The rectangles stay in 1024 x 768 units whatever the size, so a smaller
    // buffer shows up errors of conversion.
    void Load(int width, int height)
    {
        StartRender(width, height);
        const auto path = tmp.Write("form.xml", R"(<Form>
            <Button Name="BOne" Rect="416 288 616 488" Color="FFFF0000"/>
            <Button Name="BHidden" Rect="0 0 100 100" Color="FF00FF00" Visible="0"/>
          </Form>)");
        form = std::make_unique<CGUIForm>(systems, nullptr);
        ASSERT_GE(form->Load(path.wstring().c_str(), 3), 0);
    }
    std::unique_ptr<CGUIForm> form;
};

TEST_F(GUIFormDrawTest, AlphaAndScaleAboutThePivotApplyToTheWholeForm)
{
    Load(1024, 768);
    form->KorectOpornPoint2D(dvkmath::Vec3f(516, 388, 0), 1, 1);
    form->SetScaleX(0.2f);
    form->SetScaleY(0.2f);
    form->SetAlpha(0.5f);
    form->Render();
    // The 200 x 200 button shrinks to 40 x 40 about (516, 388): 496..536 x 368..408, at half strength.
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(LitBox(l, t, r, b));
    EXPECT_EQ(l, 496);
    EXPECT_EQ(t, 368);
    // LitBox gives the last lit pixel, so a right edge at 536 is read as 535; the same holds for
    // the bottom.
    EXPECT_EQ(r, 535);
    EXPECT_EQ(b, 407);
    // Full red at alpha 0.5 over black is about 128.
    EXPECT_NEAR(Pixel(516, 388)[0], 128, 3);
}

TEST_F(GUIFormDrawTest, RenderAlwaysDrawsAHiddenControl)
{
    Load(1024, 768);
    CGUIBaseObject* hidden = form->GetChild(L"BHidden");
    // Render respects Visible="0" and leaves the pixel black; RenderAlways skips that test and
    // draws the button's own colour.
    hidden->Render();
    EXPECT_EQ(Pixel(50, 50), (std::array<int, 3>{0, 0, 0}));
    hidden->RenderAlways();
    EXPECT_EQ(Pixel(50, 50), (std::array<int, 3>{0, 255, 0}));
}

TEST_F(GUIFormDrawTest, ATickedCheckBoxTakesItsCheckedColour)
{
    StartRender(1024, 768);
    const auto path = tmp.Write("checks.xml", R"(<Form>
        <CheckBox Name="Check" Rect="0 0 40 40" Color="FFFFFFFF" ColorChecked="FF00FF00"/>
      </Form>)");
    CGUIForm checks(systems, nullptr);
    ASSERT_GE(checks.Load(path.wstring().c_str(), 3), 0);
    auto* check = dynamic_cast<CGUICheckBox*>(checks.GetChild(L"Check"));
    ASSERT_NE(check, nullptr);
    checks.Render();
    EXPECT_EQ(Pixel(20, 20), (std::array<int, 3>{255, 255, 255}));
    // Set from code without a click, so the look must follow the state itself and not the event.
    check->SetCheck(1);
    ASSERT_EQ(render.Clear(), 0);
    checks.Render();
    EXPECT_EQ(Pixel(20, 20), (std::array<int, 3>{0, 255, 0}));
}

// Each look read back where it is drawn: its own attribute when given, else a default that differs from
// what stands beside it (the text on a selected row, the track under a thumb, an enabled button).
TEST_F(GUIFormDrawTest, EachLookTakesItsOwnAttributeOrADefaultThatCanBeSeen)
{
    StartRender();
    using Rgb = std::array<int, 3>;
    // One control with the colour expected at pixel (300, 116). The faint row is white over a
    // black background at about 80 / 255 = 0.31 strength.
    struct SCase
    {
        const char* what;
        const char* control;
        bool disableForm;
        Rgb expected;
    } cases[] = {
        {"a selected row without ColorRowSel: the text colour, faint",
         R"(<ListBox Name="C" Rect="100 100 500 196" RowHeight="32" Color="FFFFFFFF" BackColor="FF000000"/>)",
         false,
         {80, 80, 80}},
        {"a selected row with ColorRowSel",
         R"(<ListBox Name="C" Rect="100 100 500 196" RowHeight="32" Color="FFFFFFFF" ColorRowSel="FF00FF00"/>)",
         false,
         {0, 255, 0}},
        {"a thumb without ColorThumb on a grey track: light",
         R"(<Slider Name="C" Rect="100 100 500 132" Color="FF808080"/>)",
         false,
         {224, 224, 224}},
        {"a thumb without ColorThumb on a light track: dark",
         R"(<Slider Name="C" Rect="100 100 500 132" Color="FFF0F0F0"/>)",
         false,
         {32, 32, 32}},
        {"a thumb with ColorThumb",
         R"(<Slider Name="C" Rect="100 100 500 132" Color="FF808080" ColorThumb="FFFF0000"/>)",
         false,
         {255, 0, 0}},
        {"a button of an enabled form",
         R"(<Button Name="C" Rect="100 100 500 132" Command="CmdA" Color="FF0000FF"/>)",
         false,
         {0, 0, 255}},
        {"a button of a disabled form without ColorDis: greyed",
         R"(<Button Name="C" Rect="100 100 500 132" Command="CmdA" Color="FF0000FF"/>)",
         true,
         {78, 78, 78}},
        {"a button of a disabled form with ColorDis",
         R"(<Button Name="C" Rect="100 100 500 132" Command="CmdA" Color="FF0000FF" ColorDis="FFFF0000"/>)",
         true,
         {255, 0, 0}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto path = tmp.Write("looks.xml", std::string("<Form>") + c.control + "</Form>");
        CGUIForm looks(systems, nullptr);
        ASSERT_GE(looks.Load(path.wstring().c_str(), 3), 0);
        CGUIBaseObject* control = looks.GetChild(L"C");
        ASSERT_NE(control, nullptr);
        if (auto* list = dynamic_cast<CGUIListBox*>(control))
        {
            // The text is empty so that no letter can cover the pixel that is read.
            list->AddRow(L"");
            list->SetSelect(0);
        }
        // Puts the thumb at the middle of the 100..500 track, which is x 300, right under the
        // pixel.
        if (auto* slider = dynamic_cast<CGUISlider*>(control))
            slider->SetPosition(0.5f);
        // Disables the form and not the control, so the greyed look also shows that the state
        // reaches the children.
        looks.SetEnable(c.disableForm ? 0 : 1);
        ASSERT_EQ(render.Clear(), 0);
        looks.Render();
        const Rgb seen = Pixel(300, 116); // the first row, the thumb, the button
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(seen[i], c.expected[i], 3) << "channel " << i;
    }
}

// A button's text stands where its Align puts it, centred without one; greyed while it is disabled.
TEST_F(GUIFormDrawTest, AButtonsTextTakesItsAlignAndGreysWhenDisabled)
{
    StartRender();
    // Registers the font under the name that the Font attribute of the forms below refers to.
    ASSERT_EQ(render.AddResourceFont(L"menu", guitest::kTestFont, nullptr), 0);
    // The button spans 100..924, so its centre is 512 and the centred range is 132 to either side
    // of it. The case without Align must give the same place as "center".
    struct SCase
    {
        const char* align;
        int left, right; // where the lit box of the text must lie
    } cases[] = {{"", 380, 644},
                 {R"(Align="left")", 100, 200},
                 {R"(Align="right")", 824, 924},
                 {R"(Align="center")", 380, 644}};
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.align);
        const auto path = tmp.Write("align.xml", std::string(R"(<Form Font="menu">
            <Button Name="B" Rect="100 100 924 160" Command="CmdA" FontHeight="32" Text="OK" )") +
                                                     c.align + "/></Form>");
        CGUIForm aligned(systems, nullptr);
        ASSERT_GE(aligned.Load(path.wstring().c_str(), 3), 0);
        ASSERT_EQ(render.Clear(), 0);
        aligned.Render();
        int l = 0, t = 0, r = 0, b = 0;
        // The button has no Color and lights nothing itself, so the box is that of the text alone.
        ASSERT_TRUE(LitBox(l, t, r, b));
        EXPECT_GE(l, c.left);
        EXPECT_LE(r, c.right);
    }
    // White text greys when its button is disabled: no pixel stays white.
    {
        const auto path = tmp.Write("grey.xml", R"(<Form Font="menu">
            <Button Name="B" Rect="100 100 924 160" Command="CmdA" FontHeight="32" Text="OK"/></Form>)");
        CGUIForm grey(systems, nullptr);
        ASSERT_GE(grey.Load(path.wstring().c_str(), 3), 0);
        grey.GetChild(L"B")->SetEnable(0);
        ASSERT_EQ(render.Clear(), 0);
        grey.Render();
        int l = 0, t = 0, r = 0, b = 0;
        // The text must still be drawn, or the next check would pass on an empty picture; that one
        // looks only for pixels brighter than 200 and must find none.
        ASSERT_TRUE(LitBox(l, t, r, b));
        EXPECT_FALSE(LitBox(l, t, r, b, 200));
    }
}

TEST_F(GUIFormDrawTest, TheRenderRectangleIsInBackBufferPixels)
{
    Load(800, 600);
    // Form units are scaled to the buffer for each axis: 416 * 800 / 1024 = 325 and 288 * 600 /
    // 768 = 225, with both sides 156.25.
    const auto r = form->GetChild(L"BOne")->GetRectRender();
    EXPECT_FLOAT_EQ(r.left, 416 * 800.0f / 1024);
    EXPECT_FLOAT_EQ(r.top, 288 * 600.0f / 768);
    EXPECT_FLOAT_EQ(r.width, 200 * 800.0f / 1024);
    EXPECT_FLOAT_EQ(r.height, 200 * 600.0f / 768);
    // A click at the pixel of the button's centre hits it.
    feed.Move(400, 300);
    // In form units this pixel is (512, 384), inside the button. Taken as form units without
    // conversion, x 400 would be left of the edge at 416 and miss.
    feed.Button(true, 400, 300);
    feed.Button(false, 400, 300);
    Frame();
    form->Update(0.02f, nullptr);
    EXPECT_TRUE(form->GetChild(L"BOne")->GetEvent() & kGuiClicked);
}

} // namespace

namespace
{

// Script commands are plain functions that receive only an int, so the form to release is handed
// over here. A test has to set it before the update that runs the command.
CGUIForm* gReleasedForm = nullptr;
// Records its call before it releases the form, so the tests can tell that it ran and that nothing
// ran after it.
void ReleaseTheForm(int)
{
    guitest::Calls().push_back("release");
    gReleasedForm->Release(0);
}

TEST_F(GUIFormTest, ACommandThatReleasesItsFormEndsTheUpdate)
{
    script.AddCommand(L"CmdRelease", &ReleaseTheForm);
    // Both buttons lie under the same click. If Update went on after the release, it would walk
    // over destroyed children or run CmdA of the second button.
    const auto path = tmp.Write("release.xml", R"(<Form>
        <Button Name="BFirst" Rect="0 0 100 100" Command="CmdRelease"/>
        <Button Name="BSecond" Rect="0 0 100 100" Command="CmdA"/>
      </Form>)");
    CGUIForm releasing(systems, nullptr);
    ASSERT_GE(releasing.Load(path.wstring().c_str(), 3), 0);
    gReleasedForm = &releasing;
    feed.Move(50, 50);
    feed.Button(true, 50, 50);
    feed.Button(false, 50, 50);
    Frame();
    releasing.Update(0.02f, nullptr);
    EXPECT_EQ(Calls(), std::vector<std::string>{"release"});
    EXPECT_EQ(releasing.GetCountChild(), 0);
}

} // namespace

namespace
{

// Controls of every kind whose command releases their form: each control finishes its own work before
// its commands run, and a hover command that released it keeps its click command from running.
TEST_F(GUIFormTest, ACommandOfAnyControlThatReleasesItsFormEndsTheUpdate)
{
    script.AddCommand(L"CmdRelease", &ReleaseTheForm);
    const auto path = tmp.Write("release-controls.xml", R"(<Form>
        <ListBox Name="List" Rect="0 0 100 100" RowHeight="20" Command="CmdRelease"/>
        <Slider Name="Slider" Rect="200 0 300 20" CommandMove="CmdRelease"/>
        <EditBox Name="Edit" Rect="400 0 500 20" Command="CmdRelease"/>
        <CheckBox Name="Check" Rect="600 0 640 20" CommandMove="CmdRelease" Command="CmdA"/>
        <Button Name="Hover" Rect="700 0 800 20" CommandMove="CmdRelease" Command="CmdA"/>
      </Form>)");
    // One x for each control in the order of the file; y 10 lies inside all of them.
    for (const int x : {50, 250, 450, 610, 750})
    {
        // A new form for each control, because the command empties it.
        CGUIForm releasing(systems, nullptr);
        ASSERT_GE(releasing.Load(path.wstring().c_str(), 3), 0);
        // The list needs a row under the click at y 10, or there would be nothing to select and
        // its Command would not run.
        dynamic_cast<CGUIListBox*>(releasing.GetChild(L"List"))->AddRow(L"Anna");
        gReleasedForm = &releasing;
        Calls().clear();
        ClickInOneFrame(releasing, x, 10);
        // Check and Hover get the cursor and the click in the same update, so CommandMove releases
        // the form before Command is due. An "A" entry would mean that the click command still
        // ran.
        EXPECT_EQ(Calls(), std::vector<std::string>{"release"}) << x;
        EXPECT_EQ(releasing.GetCountChild(), 0) << x;
    }
}

} // namespace

namespace
{

// A label's text is placed with its form: scaled about the pivot, it shrinks with the form instead of
// keeping its size inside a smaller rectangle.
TEST_F(GUIFormDrawTest, TextScalesAndMovesWithItsForm)
{
    StartRender();
    ASSERT_EQ(render.AddResourceFont(L"menu", guitest::kTestFont, nullptr), 0);
    const auto path = tmp.Write("label.xml", R"(<Form Font="menu">
        <Label Name="LText" Rect="100 100 300 140" Align="center" FontHeight="32" Text="Hello"/>
      </Form>)");
    form = std::make_unique<CGUIForm>(systems, nullptr);
    ASSERT_GE(form->Load(path.wstring().c_str(), 3), 0);
    // The first picture serves as the measure, so the test needs no numbers about the font's
    // letters.
    form->Render();
    int l0 = 0, t0 = 0, r0 = 0, b0 = 0;
    ASSERT_TRUE(LitBox(l0, t0, r0, b0));

    ASSERT_EQ(render.Clear(), 0);
    // The pivot is the centre of the label, (200, 120), which then goes to (600, 400).
    form->KorectOpornPoint2D(dvkmath::Vec3f(200, 120, 0), 1, 1);
    form->SetScaleX(0.5f);
    form->SetScaleY(0.5f);
    form->SetPosition2D(dvkmath::Vec3f(600, 400, 0), 1);
    form->Render();
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(LitBox(l, t, r, b));
    EXPECT_NEAR(r - l, (r0 - l0) * 0.5, 2.0);
    EXPECT_NEAR(b - t, (b0 - t0) * 0.5, 2.0);
    // The centre of the text follows the form's rule: its distance from the pivot is halved and
    // added to the new position. The 2 pixels allow for letters being drawn anew at the smaller
    // size.
    EXPECT_NEAR((l + r) * 0.5, 600 + ((l0 + r0) * 0.5 - 200) * 0.5, 2.0);
    EXPECT_NEAR((t + b) * 0.5, 400 + ((t0 + b0) * 0.5 - 120) * 0.5, 2.0);
}

} // namespace

namespace
{

TEST_F(GUIFormTest, ACommandInANestedFormThatReleasesTheOuterFormEndsBothUpdates)
{
    script.AddCommand(L"CmdRelease", &ReleaseTheForm);
    // All three buttons lie under the click, and each tells of another loop. "A:0" would mean that
    // the inner form went on after the release, "B:0" that the outer one did. The inner form is
    // itself destroyed while its Update is still running, so the end has to be noticed at both
    // levels.
    const auto path = tmp.Write("nested.xml", R"(<Form>
        <Form Name="Inner">
          <Button Name="BRelease" Rect="0 0 100 100" Command="CmdRelease"/>
          <Button Name="BAfter" Rect="0 0 100 100" Command="CmdA"/>
        </Form>
        <Button Name="BOuter" Rect="0 0 100 100" Command="CmdB"/>
      </Form>)");
    CGUIForm outer(systems, nullptr);
    ASSERT_GE(outer.Load(path.wstring().c_str(), 3), 0);
    gReleasedForm = &outer;
    ClickInOneFrame(outer, 50, 50);
    EXPECT_EQ(Calls(), std::vector<std::string>{"release"});
    EXPECT_EQ(outer.GetCountChild(), 0);
}

} // namespace
