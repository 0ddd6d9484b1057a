// The credits: the pages and lines read from the form, the fonts' descriptions, the vertical centring
// in "TextRect", the page buttons and their wraps, the pictures shown per page, OK and Escape.
#include "Interface/CreditsMenu.h"

#include "DialogFixture.h"
#include "Utilities.h"

#include <dvkgame/GUIControls.h>
#include <dvkgame/InitInfoFont.h>
#include <dvkgame/InterfaceKoef.h>
#include <dvkgame/TextManager.h>

#include <memory>

namespace
{

// Load puts a font name in place of %TITLE%. The pages mix good lines with ones that must be
// dropped: a Text and a Logo without attributes, and the unknown element Bogus. The last page
// holds nothing but such a Text, so the whole page goes.
const char* kCreditsForm = R"(<Form Name="CreditsMenu" KeyText="Credits">
  <Picture Name="TextRect" Rect="200 200 800 500"/>
  <Button Name="BMinus" Rect="200 600 300 640"/>
  <Button Name="BOk" Rect="450 600 550 640" Command="CreditsBCOk"/>
  <Button Name="BPlus" Rect="700 600 800 640"/>
  <Picture Name="Logo1" Rect="400 250 600 350" Color="FFFFFFFF"/>
  <Label Name="LogoText" Rect="400 360 600 380"/>
  <Pages dy_text="15" dy_empty_line="20">
    <FontTitle Name="%TITLE%" Height="30"/>
    <FontText Name="test" Height="20" ScaleX="2"/>
    <Page><Text NameText="a"/><Text NameText="b"/><Text NameText="c"/></Page>
    <Page><Title NameText="t"/><EmptyLine/><Text NameText="a"/><Text/><Bogus NameText="a"/></Page>
    <Page><Logo Name="Logo1"/><TextLogo Name="LogoText" NameText="b"/><Text NameText="c"/><Logo/></Page>
    <Page><Text/></Page>
  </Pages>
</Form>)";

const char* kTexts = R"(<Texts><Section Name="Credits">
  <Text Key="a" Value="Story and code"/><Text Key="b" Value="The Cindermoth team"/>
  <Text Key="c" Value="Thanks for playing"/><Text Key="t" Value="Credits"/>
</Section></Texts>)";

// Prepares the renderer, the font and the texts, but leaves loading the form to each test, because
// one of them needs a title font without a name.
class CreditsMenuTest : public menutest::DialogTest<CCreditsMenu>
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        StartRender();
        dvkgame::CalculateInterfaceKoef(&render);
        // The font is registered under the name the form uses, "test", and this must happen before
        // Load creates the dialog's fonts from it.
        ASSERT_EQ(render.AddResourceFont(L"test", guitest::kTestFont, nullptr), 0);
        tmp.Write("Texts.xml", kTexts);
        ASSERT_EQ(texts.Load((tmp.Path() / "Texts.xml").wstring().c_str()), 1);
        systems.text = &texts;
    }
    void TearDown() override
    {
        // The global points at the menu this fixture owns, so it is cleared before the base class
        // tears down and cannot be left dangling.
        gCreditsMenu = nullptr;
        DialogTest::TearDown();
    }
    // The 7 is the length of %TITLE%. An empty titleFont leaves the Name attribute there but
    // empty.
    void Load(const std::string& titleFont = "test")
    {
        std::string form = kCreditsForm;
        form.replace(form.find("%TITLE%"), 7, titleFont);
        menu = std::make_unique<CCreditsMenu>(systems, nullptr);
        gCreditsMenu = menu.get();
        const auto path = tmp.Write("CreditsMenu.xml", form);
        ASSERT_GE(menu->Load(path.wstring().c_str(), 3), 0);
    }
    // Opens the dialog and plays its opening animation to the end, so that the clicks that follow
    // meet a dialog at rest.
    void OpenAtRest()
    {
        menu->Open();
        RunAnimation();
    }
    int Visible(const wchar_t* name) { return menu->GetChild(name)->GetVisible(); }

    dvkgame::CTextManager texts;
};

TEST_F(CreditsMenuTest, PagesKeepTheirKnownLinesWithTexts)
{
    Load();
    const auto& pages = menu->GetPages();
    ASSERT_EQ(pages.size(), 3u); // the last page has no line
    std::vector<int> kinds;
    for (const SCreditsLine& line : pages[1])
        kinds.push_back(line.kind);
    // The Text without a NameText and the Bogus element leave no trace, not even a blank line; a
    // gap comes only from EmptyLine.
    EXPECT_EQ(kinds, (std::vector<int>{SCreditsLine::kTitle, SCreditsLine::kEmpty, SCreditsLine::kText}));
    EXPECT_EQ(pages[1][0].text, L"Credits");
    ASSERT_EQ(pages[2].size(), 3u);
    // A picture line points at the form's own control, which is how the page can show and hide it.
    // A TextLogo line also writes its text into the label, checked below.
    EXPECT_EQ(pages[2][0].control, menu->GetChild(L"Logo1"));
    EXPECT_EQ(pages[2][1].kind, SCreditsLine::kPictureText);
    EXPECT_EQ(dynamic_cast<dvkgame::CGUILabel*>(menu->GetChild(L"LogoText"))->GetText(),
              L"The Cindermoth team");
    // Pictures stay hidden after loading, until a page that has them is shown.
    EXPECT_EQ(Visible(L"Logo1"), 0);
    EXPECT_EQ(Visible(L"LogoText"), 0);
}

TEST_F(CreditsMenuTest, FontsTakeTheDefaultFontsValuesForMissingAttributes)
{
    Load();
    EXPECT_TRUE(menu->GetTitleFont().IsCreated());
    EXPECT_TRUE(menu->GetTextFont().IsCreated());
    // ScaleX stands in the form; ScaleY does not and so comes from the default font.
    EXPECT_FLOAT_EQ(menu->GetTextFont().GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(menu->GetTextFont().GetScaleY(), dvkgame::GetDefInitFont().scaleY);
}

TEST_F(CreditsMenuTest, TextPagesAreCentredInTheTextRectangle)
{
    Load();
    const float k = dvkgame::GetKH();
    const float h = float(menu->GetTextFont().GetMaxHChar());
    ASSERT_GT(h, 0.0f);
    // Each of the three lines counts with its gap of 15, the last one too. With k = 1 and a line
    // height of 20 the total is 105; the middle of the rectangle is 200 + 150 = 350, so the first
    // line starts at 350 - 52.5 = 297.5 and the second at 332.5.
    const float total = 3.0f * h + 45.0f * k;
    float y = 200.0f * k + 150.0f * k - total * 0.5f;
    for (const SCreditsLine& line : menu->GetPages()[0])
    {
        // Both edges are rounded from the exact y, which itself is carried on unrounded, so
        // rounding errors do not add up from line to line.
        EXPECT_FLOAT_EQ(line.rect.top, float(RoundHalfTowardZero(y)));
        EXPECT_FLOAT_EQ(line.rect.bottom, float(RoundHalfTowardZero(y + h)));
        EXPECT_FLOAT_EQ(line.rect.left, float(RoundHalfTowardZero(200.0f * dvkgame::GetKW())));
        EXPECT_FLOAT_EQ(line.rect.width, line.rect.right - line.rect.left);
        y += h + 15.0f * k;
    }
    // Blank lines add their height; a page with a picture is not laid out.
    const auto& titled = menu->GetPages()[1];
    const float th = float(menu->GetTitleFont().GetMaxHChar());
    // The blank line adds its own 20 and no further gap of 15. Both tops were rounded on their
    // own, so their distance may be off by up to one pixel.
    EXPECT_NEAR(titled[2].rect.top - titled[0].rect.top, th + 15.0f * k + 20.0f * k, 1.0f);
    for (const SCreditsLine& line : menu->GetPages()[2])
        EXPECT_FLOAT_EQ(line.rect.bottom, 0.0f);
}

TEST_F(CreditsMenuTest, PageButtonsActWhenTheyGoDownAndWrapBothWays)
{
    Load();
    OpenAtRest();
    EXPECT_EQ(menu->GetCurrentPage(), 0);
    feed.Move(250, 612);
    feed.Button(true, 250, 612); // Minus goes down: from the first page to the last
    Step();
    EXPECT_EQ(menu->GetCurrentPage(), 2);
    EXPECT_EQ(Visible(L"Logo1"), 1);
    EXPECT_EQ(Visible(L"LogoText"), 1);
    feed.Button(false, 250, 612); // the release turns nothing
    Step();
    EXPECT_EQ(menu->GetCurrentPage(), 2);
    // A click is a press and a release, yet it moves one page only, because just the press counts.
    Click(750, 612); // Plus: from the last page to the first
    Step();
    EXPECT_EQ(menu->GetCurrentPage(), 0);
    EXPECT_EQ(Visible(L"Logo1"), 0);

    // Opening again always starts at page 0 with only its pictures.
    Click(250, 612);
    Step();
    EXPECT_EQ(Visible(L"Logo1"), 1);
    menu->Open();
    EXPECT_EQ(menu->GetCurrentPage(), 0);
    EXPECT_EQ(Visible(L"Logo1"), 0);
}

TEST_F(CreditsMenuTest, OkAndEscapeCloseBackToTheMainMenu)
{
    Load();
    for (const bool escape : {false, true})
    {
        SCOPED_TRACE(escape);
        OpenAtRest();
        // Set anew in each pass, so the MainMenu found below must come from this closing and not
        // from the pass before.
        gStateAfterClose = EGameState::Credits;
        if (escape)
            TapEscape();
        else
            Click(500, 612);
        Step();
        // -1 is the state of a dialog that is closing.
        EXPECT_EQ(menu->GetAnimState(), -1);
        EXPECT_EQ(gStateAfterClose, EGameState::MainMenu);
        // Lets the closing animation finish, so the next pass opens the dialog from rest.
        RunAnimation();
    }
}

// A title font that cannot be made (here: no name) measures nothing and draws nothing; the rest of the
// dialog works.
TEST_F(CreditsMenuTest, AFontThatCannotBeMadeLeavesTheOtherLinesDrawn)
{
    Load("");
    EXPECT_FALSE(menu->GetTitleFont().IsCreated());
    EXPECT_EQ(menu->GetTitleFont().GetMaxHChar(), 0);
    OpenAtRest();
    Click(750, 612);
    Step();
    // Page 1 is the one with a title; on any other page the drawing check below would prove
    // nothing about the broken font.
    ASSERT_EQ(menu->GetCurrentPage(), 1);
    // The frame is cleared first, so lit pixels can come only from the dialog's own drawing.
    ASSERT_EQ(render.Clear(), 0);
    menu->Render();
    int left = 0, top = 0, right = 0, bottom = 0;
    EXPECT_TRUE(LitBox(left, top, right, bottom)); // the text line under the missing title
}

} // namespace
