// Message box: layout to a known size in the test font, anchoring, closing by OK or Escape, the check box.
#include "GuiFixture.h"

#include <dvkgame/GUIControls.h>
#include <dvkgame/GUIMessageBox.h>

#include <tinyxml.h>

using namespace dvkgame;

namespace
{

const char* kBox =
    R"(<MessageBox Name="Hint" Margin="10" Gap="8" MinWidth="100" ButtonOk="BOk" Color="FF204060">
  <Label Name="Title" Font="menu"/>
  <Label Name="Text" Font="menu"/>
  <Button Name="BOk" Rect="0 0 80 30" Color="FF808080"/>
  <Button Name="BCancel" Rect="0 0 80 30"/>
  <CheckBox Name="Check" Rect="0 0 100 24" Font="menu"/>
</MessageBox>)";

class MessageBoxTest : public guitest::GuiTest
{
  protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        StartRender();
        ASSERT_EQ(render.AddResourceFont(L"menu", guitest::kTestFont, nullptr), 0);
        TiXmlDocument doc;
        doc.Parse(kBox);
        box = std::make_unique<CGUIMessageBox>(systems, nullptr);
        ASSERT_EQ(box->Load(doc.RootElement(), 3), 0);
        box->SetPosition2D(dvkmath::Vec3f(300, 200, 0), 1);
    }

    // One frame with a click at the centre of a child of the box; the box's result.
    int ClickChild(const wchar_t* name)
    {
        const auto r = box->GetChild(name)->GetRectScreen();
        const int x = static_cast<int>((r.left + r.right) / 2), y = static_cast<int>((r.top + r.bottom) / 2);
        feed.Move(x, y);
        feed.Button(true, x, y);
        feed.Button(false, x, y);
        Frame();
        return box->UpdateBox(0.02f, nullptr);
    }

    std::unique_ptr<CGUIMessageBox> box;
};

// "Hello Hello Hello" is 130 pixels wide in the test font (three words of 40, two spaces of 5); a line
// is 19 high. Height = margin + text + gap + button + margin.
TEST_F(MessageBoxTest, AKnownTextLaysOutToAKnownSizeAroundItsAnchor)
{
    struct SCase
    {
        int wrap;
        float maxWidth;
        int h, v;
        dvkmath::Rect2f expected;
    } cases[] = {
        {0, 0, 0, 0, {300, 200, 450, 277}},
        {0, 0, 2, 8, {150, 123, 300, 200}},
        {0, 0, 1, 4, {225, 161.5f, 375, 238.5f}},
        {1, 100, 0, 0, {300, 200, 405, 296}}, // "Hello Hello" (85) over "Hello"
    };
    for (const auto& c : cases)
    {
        box->Clear();
        box->SetText(L"Hello Hello Hello", c.wrap, c.maxWidth, 1);
        box->SetButtonProperty(L"BOk", L"", L"");
        box->VisibleBox(c.h, c.v);
        const auto r = box->GetBoxRect();
        EXPECT_FLOAT_EQ(r.left, c.expected.left) << c.h << "/" << c.v;
        EXPECT_FLOAT_EQ(r.top, c.expected.top) << c.h << "/" << c.v;
        EXPECT_FLOAT_EQ(r.right, c.expected.right) << c.h << "/" << c.v;
        EXPECT_FLOAT_EQ(r.bottom, c.expected.bottom) << c.h << "/" << c.v;
    }
    EXPECT_TRUE(box->IsOpen());
    EXPECT_EQ(box->GetChild(L"BCancel")->GetVisible(), 0); // not named: not shown

    // The render rectangle is relative to the anchor (the hint box adds the anchor's pixels).
    box->VisibleBox(2, 8);
    const auto r = box->GetRectRender();
    EXPECT_FLOAT_EQ(r.left, -105);
    EXPECT_FLOAT_EQ(r.top, -96);
    EXPECT_FLOAT_EQ(r.width, 105);
    EXPECT_FLOAT_EQ(r.height, 96);
}

TEST_F(MessageBoxTest, OkClosesItOnceWithTheClosedBit)
{
    box->SetText(L"Hello", 0, 0, 1);
    box->SetButtonProperty(L"BOk", nullptr, nullptr);
    box->VisibleBox(0, 0);
    Frame();
    EXPECT_EQ(box->UpdateBox(0.02f, nullptr), 0);
    EXPECT_EQ(ClickChild(L"BOk"), kBoxClosed | kBoxOk);
    EXPECT_FALSE(box->IsOpen());
    Frame();
    EXPECT_EQ(box->UpdateBox(0.02f, nullptr), 0);
}

TEST_F(MessageBoxTest, ATickedCheckBoxAddsItsBitToTheClose)
{
    box->SetText(L"Hello", 0, 0, 1);
    box->SetButtonProperty(L"BOk", L"", L"");
    box->SetCheckProperty(1, L"Tips");
    box->VisibleBox(0, 0);
    EXPECT_EQ(ClickChild(L"Check"), 0);
    EXPECT_EQ(box->GetCheck(), 1);
    EXPECT_EQ(ClickChild(L"BOk"), kBoxClosed | kBoxChecked | kBoxOk);

    // Opened again, the check box starts unticked.
    box->VisibleBox(0, 0);
    EXPECT_EQ(box->GetCheck(), 0);
    EXPECT_EQ(ClickChild(L"BOk"), kBoxClosed | kBoxOk);
}

TEST_F(MessageBoxTest, EscapeClosesIt)
{
    box->SetText(L"Hello", 0, 0, 1);
    box->VisibleBox(0, 0);
    feed.Tap("Escape");
    Frame();
    EXPECT_EQ(box->UpdateBox(0.02f, nullptr), kBoxClosed);
    EXPECT_FALSE(box->IsOpen());
}

TEST_F(MessageBoxTest, TheOpenBoxIsDrawnOverItsRectangle)
{
    box->SetText(L"Hello", 0, 0, 1);
    box->SetButtonProperty(L"BOk", L"", L"");
    box->VisibleBox(0, 0);
    box->Render();
    const auto p = Pixel(305, 205); // inside the margin: the box colour
    EXPECT_NEAR(p[0], 0x20, 3);
    EXPECT_NEAR(p[2], 0x60, 3);
    EXPECT_EQ(Pixel(295, 205), (std::array<int, 3>{0, 0, 0}));
    box->CloseBox();
    ASSERT_EQ(render.Clear(), 0);
    box->Render();
    EXPECT_EQ(Pixel(305, 205), (std::array<int, 3>{0, 0, 0}));
}

} // namespace

namespace
{

// A wrapped text is drawn on as many lines as the layout measured for it, also when a longer title makes
// the box wider than the wrap width.
TEST_F(MessageBoxTest, AWrappedTextIsDrawnOnTheLinesItWasMeasuredFor)
{
    struct SCase
    {
        const wchar_t* title;
        float maxWidth;
        int lines;
    } cases[] = {
        {L"", 100, 2},                        // "Hello Hello" over "Hello"
        {L"", 50, 3},                         // a word a line
        {L"Hello Hello Hello Hello", 100, 2}, // the box is 175 wide, the text still wraps at 100
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.maxWidth);
        box->Clear();
        box->SetTitle(c.title, 0, 0, 1);
        box->SetText(L"Hello Hello Hello", 1, c.maxWidth, 1);
        box->SetButtonProperty(L"BOk", L"", L"");
        box->VisibleBox(0, 0);
        ASSERT_EQ(render.Clear(), 0);
        box->Render();
        const auto text = box->GetChild(L"Text")->GetRectScreen();
        const auto whole = box->GetBoxRect();
        EXPECT_NEAR(text.height, 19.0f * c.lines, 1.0f);
        // Bands of rows holding a pixel of the white text.
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(render.ReadPixels(rgba, w, h));
        int bands = 0;
        bool inBand = false;
        for (int y = static_cast<int>(text.top); y < static_cast<int>(text.bottom) + 1 && y < h; ++y)
        {
            bool lit = false;
            for (int x = static_cast<int>(whole.left); x < static_cast<int>(whole.right) && x < w; ++x)
                lit = lit || rgba[(static_cast<size_t>(y) * w + x) * 4] > 150;
            bands += lit && !inBand ? 1 : 0;
            inBand = lit;
        }
        EXPECT_EQ(bands, c.lines);
    }
}

// The text is drawn where the layout put its label: inside the box at its anchor.
TEST_F(MessageBoxTest, TheTextIsDrawnInsideTheOpenBox)
{
    box->SetText(L"Hello Hello Hello", 0, 0, 1);
    box->SetButtonProperty(L"BOk", L"", L"");
    box->VisibleBox(2, 8); // the box stands above and left of (300, 200)
    box->Render();
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(LitBox(l, t, r, b, 150)); // only the white text is this bright
    const auto text = box->GetChild(L"Text")->GetRectScreen();
    EXPECT_GE(l, text.left);
    EXPECT_LE(r, text.right);
    EXPECT_GE(t, text.top - 1);
    EXPECT_LE(b, text.bottom + 1);
    EXPECT_GT(r - l, 100); // the whole line
    EXPECT_LE(r, 300);
    EXPECT_LE(b, 200);
}

} // namespace
