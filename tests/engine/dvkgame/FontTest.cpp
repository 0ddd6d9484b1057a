// Fonts: resources, measures of a known string in the test font, drawing into a rectangle read back
// from the back buffer, and the failures that must be reported.
#include "GuiFixture.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/Font.h>

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

using dvkcore::CFont;

namespace
{

// Starts rendering and registers the test font as "menu", then makes one dynamic font of height 16
// from it. The back buffer stays open for drawing, so a test can draw at once and read the pixels
// back with LitBox or Pixel.
class FontTest : public guitest::GuiTest
{
  protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        StartRender();
        ASSERT_EQ(render.AddResourceFont(L"menu", guitest::kTestFont, nullptr), 0);
        ASSERT_TRUE(render.CreateFontW(font, L"menu", 16, 0, 1, 0, 256));
    }

    CFont font;
};

// DejaVu Sans advances at 16 pixels per em: H 12, e 10, l 4, o 10; line height 19.
TEST_F(FontTest, AKnownStringMeasuresToAKnownSize)
{
    EXPECT_EQ(font.GetMaxHChar(), 19);
    // The "l" counts twice: 12 + 10 + 4 + 4 + 10 = 40.
    EXPECT_FLOAT_EQ(font.GetTextWidth(L"Hello"), 40.0f);
    float w = 0, h = 0;
    // The doubled backslash puts a backslash and an "n" into the string, not a newline, and
    // MeasureText still breaks the line there. The width is that of the wider line, 40, and the
    // height is two lines of 19.
    font.MeasureText(L"Hello\\nHe", 0, w, h);
    EXPECT_FLOAT_EQ(w, 40.0f);
    EXPECT_FLOAT_EQ(h, 38.0f);

    // Spacing goes between characters and is added to the line height: 40 + 4 x 2 = 48 and 19 + 3
    // = 22.
    font.SetIntervalX(2);
    font.SetIntervalY(3);
    EXPECT_FLOAT_EQ(font.GetTextWidth(L"Hello"), 48.0f); // four gaps between five characters
    EXPECT_EQ(font.GetMaxHChar(), 22);
}

TEST_F(FontTest, WordWrapKeepsLinesWithinTheWidth)
{
    // With a space of 5, "Hello Hello" is 40 + 5 + 40 = 85 wide: too wide for 50, but within 100.
    // The space at a wrap is dropped from both lines. A width of 0 turns wrapping off, so only the
    // newlines split the text, and an empty line between two of them is kept.
    struct SCase
    {
        const wchar_t* text;
        float width;
        std::vector<std::wstring> lines;
    } cases[] = {
        {L"Hello Hello", 50, {L"Hello", L"Hello"}},
        {L"Hello Hello", 100, {L"Hello Hello"}},
        {L"Hello\n\nHe", 0, {L"Hello", L"", L"He"}},
        {L"HelloHello", 45, {L"Hello", L"Hello"}}, // a word wider than the line is broken
    };
    for (const auto& c : cases)
        EXPECT_EQ(font.SplitLines(c.text, c.width), c.lines) << c.width;
}

TEST_F(FontTest, DrawTextDrawsInsideItsRectangle)
{
    const dvkmath::Rect2f rect(100, 100, 300, 140);
    ASSERT_EQ(render.DrawTextW(font, rect, L"Hello", 0, 0xFFFFFFFF, 2, 0xFFFFFFFF, 5), 0);
    int l = 0, t = 0, r = 0, b = 0;
    // LitBox gives the bounds of the lit pixels and is false when nothing is lit, so an empty
    // drawing fails here and cannot pass the bounds checks on zeros.
    ASSERT_TRUE(LitBox(l, t, r, b));
    EXPECT_GE(l, 100);
    EXPECT_LE(r, 300);
    EXPECT_GE(t, 100);
    EXPECT_LE(b, 140);
    // Centred (format 5): the ink sits about the rectangle's centre.
    EXPECT_NEAR((l + r) / 2.0, 200.0, 3.0);
    // The vertical tolerance is wider because "Hello" has no descender, so its ink does not fill
    // the line evenly above and below the middle.
    EXPECT_NEAR((t + b) / 2.0, 120.0, 4.0);
}

TEST_F(FontTest, TheTextWorldTransformMovesTheText)
{
    const dvkmath::Rect2f rect(100, 100, 300, 140);
    // This first drawing is the reference that the moved text is compared with.
    render.DrawTextW(font, rect, L"Hello", 0, 0xFFFFFFFF, 0, 0, 5);
    int l0 = 0, t0 = 0, r0 = 0, b0 = 0;
    ASSERT_TRUE(LitBox(l0, t0, r0, b0));
    // Without this clear the next LitBox would span both the old and the moved text.
    ASSERT_EQ(render.Clear(), 0);
    dvkmath::Mat4f move = dvkmath::Mat4f::Identity();
    move.m[3][0] = 100; // world x right
    move.m[3][2] = -50; // world z up: 50 pixels down
    render.SetTransform2DWorld2D(move, 0);
    render.DrawTextW(font, rect, L"Hello", 0, 0xFFFFFFFF, 0, 0, 5);
    // The transform stays set on the render system until it is replaced, so it is put back right
    // after the draw.
    render.SetTransform2DWorld2D(dvkmath::Mat4f::Identity(), 0);
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(LitBox(l, t, r, b));
    EXPECT_EQ(l, l0 + 100);
    EXPECT_EQ(t, t0 + 50);
    EXPECT_EQ(r, r0 + 100);
}

TEST_F(FontTest, AFontThatIsNotDynamicHasItsCharactersReadyAndMeasuresAlike)
{
    CFont fixed;
    ASSERT_TRUE(render.CreateFontW(fixed, L"menu", 16, 0, 0, 0, 256));
    // The glyphs are counted before any text is measured or drawn, so they must come from the
    // creation itself. A dynamic flag of 0, the fifth argument, asks for that.
    EXPECT_GE(fixed.GetCountGlyphs(), 250);
    EXPECT_FLOAT_EQ(fixed.GetTextWidth(L"Hello"), 40.0f);
}

TEST_F(FontTest, SingleLineTextIgnoresLineBreaks)
{
    render.DrawTextW(font, dvkmath::Rect2f(100, 100, 400, 200), L"He\nHe", 0, 0xFFFFFFFF, 0, 0,
                     dvkcore::DT_SINGLELINE);
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(LitBox(l, t, r, b));
    EXPECT_LT(b - t, 19);     // one line high
    // If the break were kept, the ink would be no wider than one "He", about 22. On a single line
    // the advances add up to 22 + 5 + 22 = 49, so 27 tells the two cases apart.
    EXPECT_GT(r - l, 22 + 5); // two words and a space wide
}

TEST_F(FontTest, TextLongerThanItsRectangleIsCutAtTheEdge)
{
    // The rectangle is 50 wide while the text needs 4 x 40 + 3 x 5 = 175, so uncut it would run to
    // about x 185.
    const dvkmath::Rect2f rect(10, 10, 60, 30);
    render.DrawTextW(font, rect, L"Hello Hello Hello Hello", 0, 0xFFFFFFFF, 0, 0, dvkcore::DT_LEFT);
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(LitBox(l, t, r, b));
    EXPECT_LE(r, 60);
    EXPECT_LE(b, 30);
}

TEST_F(FontTest, AShadowIsDrawnOffsetInItsColour)
{
    render.DrawTextW(font, dvkmath::Rect2f(100, 100, 300, 140), L"H", dvkcore::kTextEffectShadow, 0xFF000000,
                     3, 0xFF00FF00, 5);
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(LitBox(l, t, r, b));
    // The green shadow shows to the right of the black glyph's right edge.
    const auto p = Pixel(r, (t + b) / 2);
    // Pixel gives red first and green second. Strong green with weak red means the shadow's
    // colour, not the black glyph or white.
    EXPECT_GT(p[1], 100);
    EXPECT_LT(p[0], 60);
}

TEST_F(FontTest, AMissingFontFileFailsWithAMessage)
{
    // Emptying the log first ensures that a message found below comes from this call.
    dvkcore::ClearLogReports();
    EXPECT_LT(render.AddResourceFont(L"gone", L"Data\\Fonts\\NoSuchFont.ttf", nullptr), 0);
    bool named = false;
    // Only the file name is looked for, so the check does not depend on how the message spells the
    // folders.
    for (const auto& report : dvkcore::GetLogReports())
        named = named || report.message.find(L"NoSuchFont.ttf") != std::wstring::npos;
    EXPECT_TRUE(named);
}

TEST_F(FontTest, NamesAndSizesComeFromTheMetricsFileAndUnknownNamesFallBack)
{
    // This overload takes no name: the font is registered under the Name in the metrics file, and
    // Size serves as the height when CreateFontW is given 0.
    const auto metrics = tmp.Write("dialog.xml", R"(<FontMetrik Name="dialog" Size="32"/>)");
    ASSERT_EQ(render.AddResourceFont(guitest::kTestFont, metrics.wstring().c_str()), 0);
    CFont big;
    ASSERT_TRUE(render.CreateFontW(big, L"DIALOG", 0, 0, 1, 0, 256)); // any case; height from the metrics
    // The sum is 24 + 20 + 9 + 9 + 20 = 82, not twice the 40 measured at 16 pixels: advances are
    // whole pixels for each size, and "l" goes from 4 to 9.
    EXPECT_FLOAT_EQ(big.GetTextWidth(L"Hello"), 82.0f);               // H 24, e 20, l 9, o 20 at 32 pixels

    dvkcore::ClearLogReports();
    CFont fallback;
    // An unknown name still yields a usable font, so the return value does not show the failed
    // lookup; the log report does.
    EXPECT_TRUE(render.CreateFontW(fallback, L"no_such_font", 16, 0, 1, 0, 256));
    EXPECT_FLOAT_EQ(fallback.GetTextWidth(L"Hello"), 40.0f);
    EXPECT_FALSE(dvkcore::GetLogReports().empty());
}

TEST_F(FontTest, AnUncreatedFontDrawsNothingAndDoesNotFail)
{
    // A font that was never created has a line height of 0, and drawing with it returns a negative
    // code and leaves the back buffer dark.
    CFont none;
    EXPECT_EQ(none.GetMaxHChar(), 0);
    EXPECT_LT(render.DrawTextW(none, dvkmath::Rect2f(0, 0, 100, 100), L"Hello"), 0);
    int l = 0, t = 0, r = 0, b = 0;
    EXPECT_FALSE(LitBox(l, t, r, b));
}

TEST_F(FontTest, TheFontFollowsTheBackBufferHeight)
{
    // A second render system with its own small back buffer leaves the fixture's mode and fonts as
    // they are.
    dvkcore::CRenderSystem small;
    dvkcore::SDevInitParams p;
    p.Width = 512;
    p.Height = 384;
    p.FullScreen = 0;
    ASSERT_EQ(small.Init(nullptr, p), 0);
    // The 2D space is twice the back buffer in both directions, so heights given in 2D units are
    // halved to get pixels.
    small.Set2DOrthoInfo(1024, 768);
    ASSERT_EQ(small.AddResourceFont(L"menu", guitest::kTestFont, nullptr), 0);
    CFont half;
    ASSERT_TRUE(small.CreateFontW(half, L"menu", 32, 0, 1, 0, 256)); // 32 x 0.5 pixels
    // The width comes in back buffer pixels: 40 is the width at 16 pixels per em. In 2D units it
    // would be about twice that.
    EXPECT_FLOAT_EQ(half.GetTextWidth(L"Hello"), 40.0f);
}

} // namespace

#include <dvkgame/InitInfoFont.h>

namespace
{

TEST_F(FontTest, AFontDescriptionMakesAFontWithItsSettings)
{
    // The settings are loaded first because the description holds them by name, and the font gets
    // their ids when it is made.
    ASSERT_GE(render.GetRenderSetingsManager()->LoadSetingsFromXml(L"Data/BaseSetings.xml", 1), 0);
    dvkgame::SInitInfoFont info;
    info.name = L"menu";
    info.height = 16;
    info.renderName = L"MT_TEXTURE_ALPHA";
    info.renderNameShadow = L"no_such_setting";
    info.scaleX = 2.0f;
    info.intervalY = 1;
    CFont made;
    ASSERT_TRUE(dvkgame::CreateFontFromInfo(render, made, info));
    EXPECT_EQ(made.GetRenderSetingID(), render.GetRenderSetingID(L"MT_TEXTURE_ALPHA"));
    EXPECT_GE(made.GetRenderSetingID(), 0);
    // A setting name that is not found gives id -1, and the font is still created.
    EXPECT_EQ(made.GetShadowRenderSetingID(), -1);
    // The horizontal scale doubles the width, 40 x 2 = 80. The line height is not scaled by it and
    // only gains the spacing, 19 + 1 = 20.
    EXPECT_FLOAT_EQ(made.GetTextWidth(L"Hello"), 80.0f);
    EXPECT_EQ(made.GetMaxHChar(), 20);

    info.name.clear(); // no name: no font
    CFont none;
    EXPECT_FALSE(dvkgame::CreateFontFromInfo(render, none, info));
    EXPECT_FALSE(none.IsCreated());
}

// Bad numbers in font descriptions, metrics and effect files: heights, spacing and scales are clamped with
// a warning naming the file and the attribute, before any becomes an int or a face's pixel size.
TEST_F(FontTest, BadFontNumbersAreClampedWithAWarning)
{
    // One font description with a value to test and the full warning it must cause. A row may hold
    // two bad numbers; its warning then names just one of them.
    struct SCase
    {
        const char* attributes;
        const wchar_t* warning; // null: none expected
    };
    // A number too large in size is brought to the nearest limit: 512 for the height, 1000 for
    // spacing, -64 for a negative scale and 4 for the raster scale. A nan has no nearest limit and
    // becomes a neutral value instead, 0 for spacing and 1 for scales.
    const SCase cases[] = {
        {R"(Height="16")", nullptr},
        {R"(Height="2147483647")", L"Bad Height = 2.14748e+09 in font.xml, used 512"},
        {R"(Height="-2147483648")", nullptr}, // not above 0: the metrics' size
        {R"(Height="16" IntervalX="nan" IntervalY="nan")", L"Bad IntervalY = nan in font.xml, used 0"},
        {R"(IntervalX="3e9" IntervalY="-inf")", L"Bad IntervalX = 3e+09 in font.xml, used 1000"},
        {R"(ScaleX="inf" ScaleY="nan")", L"Bad ScaleY = nan in font.xml, used 1"},
        {R"(ScaleX="-1e30" ScaleY="1e30")", L"Bad ScaleX = -1e+30 in font.xml, used -64"},
        {R"(ScaleRaster="nan")", L"Bad ScaleRaster = nan in font.xml, used 1"},
        {R"(ScaleRaster="1e9")", L"Bad ScaleRaster = 1e+09 in font.xml, used 4"},
        {R"(ScaleRaster="-inf")", L"Bad ScaleRaster = -inf in font.xml, used 1"},
    };
    for (const SCase& c : cases)
    {
        dvkcore::ClearLogReports();
        // The text is parsed from memory, so this name is where the "in font.xml" of the warnings
        // comes from.
        TiXmlDocument doc("font.xml");
        doc.Parse((std::string(R"(<Font Name="menu" )") + c.attributes + "/>").c_str());
        dvkgame::SInitInfoFont info;
        dvkgame::ReadInitInfoFont(doc.RootElement(), info);
        // The full message must appear exactly once. Rows without a warning must log nothing that
        // contains "Bad ".
        if (c.warning)
            EXPECT_EQ(guitest::LogCount(c.warning), 1) << c.attributes;
        else
            EXPECT_EQ(guitest::LogCount(L"Bad "), 0) << c.attributes;
        CFont made;
        ASSERT_TRUE(dvkgame::CreateFontFromInfo(render, made, info)) << c.attributes;
        EXPECT_GE(made.GetScaleRaster(), 1) << c.attributes;
        EXPECT_LE(made.GetScaleRaster(), 4) << c.attributes;
        // The bound joins the limits: a scale of up to 64 times a line under 700 pixels, which is
        // enough for a face of 512, plus spacing of up to 1000. The absolute value is taken
        // because a negative scale can make the height negative.
        EXPECT_LE(std::abs(made.GetMaxHChar()), 64 * 700 + 1000) << c.attributes;
        // A nan or infinity left in the spacing or scale would carry through into the width.
        EXPECT_TRUE(std::isfinite(made.GetTextWidth(L"Hi"))) << c.attributes;
    }

    // The metrics' size and the effect's shadow offset, from their own files.
    dvkcore::ClearLogReports();
    const auto metrics = tmp.Write("huge.xml", R"(<FontMetrik Name="huge" Size="2147483647"/>)");
    const auto effect = tmp.Write("shadow.xml", R"(<FontEffect Shadow="1e30 nan"/>)");
    ASSERT_EQ(
        render.AddResourceFontEffect(guitest::kTestFont, effect.wstring().c_str(), metrics.wstring().c_str()),
        0);
    // The search text stops before the file name, because the file is written to the test's
    // temporary folder.
    EXPECT_EQ(guitest::LogCount(L"Bad Size = 2.14748e+09 in "), 1);
    EXPECT_EQ(guitest::LogCount(L"Bad Shadow = 1e+30 in "), 1);
    CFont huge;
    ASSERT_TRUE(render.CreateFontW(huge, L"huge", 0, 0, 1, 0, 256)); // the face opens at 512 pixels
    // A line is 19 pixels at 16 per em, so at 512 it is about 19 x 32 = 608.
    EXPECT_GT(huge.GetMaxHChar(), 400);
    EXPECT_LT(huge.GetMaxHChar(), 700);
}

} // namespace

namespace
{

TEST_F(FontTest, ASubFontFillsInTheGlyphsTheFirstFileLacks)
{
    // This file must be installed on the machine: the test needs a real font that lacks Cyrillic.
    const wchar_t* math = L"/usr/share/fonts/truetype/dejavu/DejaVuMathTeXGyre.ttf";
    ASSERT_EQ(render.AddResourceFont(L"math", math, nullptr), 0);
    CFont alone;
    ASSERT_TRUE(render.CreateFontW(alone, L"math", 16, 0, 1, 0, 256));
    const float question = alone.GetTextWidth(L"?");
    // This is the premise of the test. If the first file had the letter, the checks below would
    // not show that a second file supplied it.
    ASSERT_FLOAT_EQ(alone.GetTextWidth(L"\u042F"), question); // no Cyrillic: drawn as '?'

    // Adding a file under a name already in use does not replace the first one; it becomes a
    // source for the glyphs the first lacks.
    ASSERT_EQ(render.AddResourceFont(L"math", guitest::kTestFont, nullptr), 0);
    CFont withSub;
    ASSERT_TRUE(render.CreateFontW(withSub, L"math", 16, 0, 1, 0, 256));
    EXPECT_FLOAT_EQ(withSub.GetTextWidth(L"\u042F"), font.GetTextWidth(L"\u042F")); // from DejaVu Sans
    EXPECT_FLOAT_EQ(withSub.GetTextWidth(L"?"), question); // the first file's glyphs stay
}

} // namespace

namespace
{

TEST_F(FontTest, TheDemoFontsRegisterUnderTheirMetricsNames)
{
    ASSERT_EQ(render.AddResourceFontEffect(guitest::kTestFont, L"Data\\Fonts\\menu_effect.xml",
                                           L"Data\\Fonts\\menu.xml"),
              0);
    ASSERT_EQ(render.AddResourceFont(guitest::kTestFont, L"Data\\Fonts\\dialog.xml"), 0);
    ASSERT_EQ(render.AddResourceFont(guitest::kTestFont, L"Data\\Fonts\\hint.xml"), 0);
    // The log is emptied after the registrations, so the final check sees only what the lookups
    // report.
    dvkcore::ClearLogReports();
    for (const wchar_t* name : {L"menu", L"dialog", L"hint"})
    {
        CFont f;
        // A lookup that fails also returns true, since it falls back to another font. The proof
        // that each name was found is the empty log after the loop.
        EXPECT_TRUE(render.CreateFontW(f, name, 0, 0, 1, 0, 256)) << name;
    }
    EXPECT_TRUE(dvkcore::GetLogReports().empty()); // every name was found
}

} // namespace

namespace
{

TEST_F(FontTest, AfterAModeChangeTheFontMeasuresAtTheNewSizeBeforeItDraws)
{
    dvkcore::SDevInitParams half = params;
    half.Width = 512;
    half.Height = 384;
    // The mode is changed in two steps, ReleaseAndSave and then ReInit. The font object is kept
    // throughout and not created again.
    ASSERT_EQ(render.ReleaseAndSave(), 0);
    ASSERT_EQ(render.ReInit(nullptr, half), 0);
    // No text is drawn between ReInit and this measure, so the new size must not wait for a draw.
    // The sum is 6 + 5 + 2 + 2 + 5 = 20.
    EXPECT_FLOAT_EQ(font.GetTextWidth(L"Hello"), 20.0f); // 8 pixels per em: H 6, e 5, l 2, o 5
    ASSERT_EQ(render.ReleaseAndSave(), 0);
    ASSERT_EQ(render.ReInit(nullptr, params), 0);
    EXPECT_FLOAT_EQ(font.GetTextWidth(L"Hello"), 40.0f);
}

TEST_F(FontTest, TextIsDrawnTheSameAfterASimulatedDeviceLoss)
{
    // The variable is set for the length of this test only, as the object restores it at the end
    // of the scope.
    dvktest::ScopedEnv loss("DVK_SIMULATE_DEVICE_LOSS", "1");
    const dvkmath::Rect2f rect(100, 100, 300, 140);
    render.DrawTextW(font, rect, L"Hello", 0, 0xFFFFFFFF, 0, 0, 5);
    int l0 = 0, t0 = 0, r0 = 0, b0 = 0;
    ASSERT_TRUE(LitBox(l0, t0, r0, b0));
    ASSERT_EQ(render.ReleaseAndSave(), 0);
    ASSERT_EQ(render.ReInit(nullptr, params), 0);
    // The simulated device reports itself lost for two calls and is back on the third. Each call
    // counts, so adding or removing one here shifts the results.
    EXPECT_LT(render.TestCooperativeLevel(), 0);
    EXPECT_LT(render.TestCooperativeLevel(), 0);
    ASSERT_EQ(render.TestCooperativeLevel(), 0);
    ASSERT_EQ(render.Clear(), 0);
    // A new frame is cleared and begun on the recovered device before the text is drawn again, at
    // the same place as before the loss.
    ASSERT_EQ(render.Begin(), 0);
    render.DrawTextW(font, rect, L"Hello", 0, 0xFFFFFFFF, 0, 0, 5);
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_TRUE(LitBox(l, t, r, b));
    EXPECT_EQ(l, l0);
    EXPECT_EQ(t, t0);
    EXPECT_EQ(r, r0);
    EXPECT_EQ(b, b0);
}

// DrawTextW (font, rect, text, effect, colour, effectSize, effectColour, format) and the font's three
// render settings: each row varies one of them from a red "H" centred without an effect.
TEST_F(FontTest, EveryParameterOfDrawTextChangesTheTextAsSaid)
{
    ASSERT_GE(render.GetRenderSetingsManager()->LoadSetingsFromXml(L"Data/BaseSetings.xml", 1), 0);
    const int solid = render.GetRenderSetingID(L"MT_DIFFUSE_ALPHA"); // whole quads, no texture
    ASSERT_GE(solid, 0);
    // What one drawing left in the back buffer: the bounds of its ink and the number of clearly
    // red, green and blue pixels.
    struct SMeasure
    {
        bool lit = false;
        int l = 0, t = 0, r = 0, b = 0;
        int red = 0, green = 0, blue = 0; // pixels of one strong channel
    };
    // The lambda returns a value, so it has to use EXPECT: a gtest ASSERT returns without one and
    // would not compile here.
    auto measure = [&]
    {
        SMeasure m;
        m.lit = LitBox(m.l, m.t, m.r, m.b);
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(render.ReadPixels(rgba, w, h));
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        {
            // The pixels are four bytes each, with red first. A pixel counts only if one channel
            // is above 100 and the others below 60, so faint edges and mixes of text and effect
            // colour are left out.
            const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
            m.red += r > 100 && g < 60 && b < 60;
            m.green += g > 100 && r < 60 && b < 60;
            m.blue += b > 100 && r < 60 && g < 60;
        }
        return m;
    };
    // The defaults describe the plain row, so a row needs to state only what it changes. The three
    // settings default to -1, which stands for no setting of its own.
    struct SRow
    {
        const char* what;
        const wchar_t* text = L"H";
        dvkmath::Rect2f rect{100, 100, 300, 140};
        int effect = 0;
        uint32_t colour = 0xFFFF0000;
        int effectSize = 3;
        uint32_t effectColour = 0xFF00FF00;
        uint32_t format = dvkcore::DT_CENTER | dvkcore::DT_VCENTER;
        int textSeting = -1, shadowSeting = -1, effectSeting = -1;
        std::function<void(const SMeasure&, const SMeasure&)> check; // (this row, the plain row)
    };
    using M = const SMeasure&;
    std::vector<SRow> rows;
    // Starts from the defaults, lets the caller change them and appends the row. Rows run in the
    // order they are added here.
    auto row = [&rows](const char* what, std::function<void(SRow&)> set, std::function<void(M, M)> check)
    {
        SRow r;
        r.what = what;
        set(r);
        r.check = std::move(check);
        rows.push_back(std::move(r));
    };
    // This row must stay first, because its measure is what the later checks receive as the plain
    // row.
    row(
        "no effect: red text alone", [](SRow&) {},
        [](M m, M) { EXPECT_TRUE(m.lit && m.red > 20 && m.green == 0); });
    // The box grows by the effect size, 3, to the right and downwards. Its left edge does not
    // move, as the glyph itself stays where it was.
    row(
        "shadow: the effect colour down and right", [](SRow& r) { r.effect = 1; },
        [](M m, M p)
        {
            EXPECT_GT(m.green, 10);
            EXPECT_EQ(m.r, p.r + 3);
            EXPECT_EQ(m.b, p.b + 3);
            EXPECT_EQ(m.l, p.l);
        });
    row(
        "shadow of size 1", [](SRow& r) { r.effect = 1, r.effectSize = 1; },
        [](M m, M p) { EXPECT_EQ(m.r, p.r + 1); });
    // An outline widens the box on all four sides by the effect size, here 2.
    row(
        "outline: the effect colour all round", [](SRow& r) { r.effect = 2, r.effectSize = 2; },
        [](M m, M p)
        {
            EXPECT_GT(m.green, 10);
            EXPECT_EQ(m.l, p.l - 2);
            EXPECT_EQ(m.r, p.r + 2);
            EXPECT_EQ(m.t, p.t - 2);
            EXPECT_EQ(m.b, p.b + 2);
        });
    // The top byte of a colour is its alpha. With 0 there the shadow leaves no green, and the box
    // does not grow.
    row(
        "a clear effect colour shows nothing", [](SRow& r) { r.effect = 1, r.effectColour = 0x0000FF00; },
        [](M m, M p)
        {
            EXPECT_EQ(m.green, 0);
            EXPECT_EQ(m.r, p.r);
        });
    // The same glyph covers the same pixels in another colour, so the blue count should match the
    // red count of the plain row.
    row(
        "blue text", [](SRow& r) { r.colour = 0xFF0000FF; },
        [](M m, M p)
        {
            EXPECT_EQ(m.red, 0);
            EXPECT_NEAR(m.blue, p.red, 2);
        });
    row(
        "clear text draws nothing", [](SRow& r) { r.colour = 0x00FF0000; },
        [](M m, M) { EXPECT_FALSE(m.lit); });
    // The few pixels of slack allow for the blank margins of the glyph's cell to the left of and
    // above the "H".
    row(
        "top left", [](SRow& r) { r.format = dvkcore::DT_LEFT | dvkcore::DT_TOP; },
        [](M m, M)
        {
            EXPECT_GE(m.l, 100);
            EXPECT_LE(m.l, 104);
            EXPECT_GE(m.t, 100);
            EXPECT_LE(m.t, 106);
        });
    // More slack is given at the bottom than at the right, since the line keeps room below the
    // baseline that an "H" does not use.
    row(
        "bottom right", [](SRow& r) { r.format = dvkcore::DT_RIGHT | dvkcore::DT_BOTTOM; },
        [](M m, M)
        {
            EXPECT_LE(m.r, 300);
            EXPECT_GE(m.r, 295);
            EXPECT_LE(m.b, 140);
            EXPECT_GE(m.b, 130);
        });
    // The text is 85 wide and the rectangle 60, so it must wrap. Ink higher than one line of 19
    // shows that it did.
    row(
        "word break makes two lines",
        [](SRow& r) {
            r.text = L"Hello Hello", r.rect = {100, 100, 160, 200}, r.format = dvkcore::DT_WORDBREAK;
        },
        [](M m, M) { EXPECT_GT(m.b - m.t, 19); });
    row(
        "without word break the line is cut at the edge",
        [](SRow& r) {
            r.text = L"Hello Hello", r.rect = {100, 100, 160, 200}, r.format = dvkcore::DT_LEFT;
        },
        [](M m, M)
        {
            EXPECT_LT(m.b - m.t, 19);
            EXPECT_LE(m.r, 160);
        });
    // Starting at 100, the whole text ends near 185. Cut at the edge it would end at 160, so 170
    // lies between the two.
    row(
        "no clip lets the line run past the edge",
        [](SRow& r) {
            r.text = L"Hello Hello", r.rect = {100, 100, 160, 200}, r.format = dvkcore::DT_NOCLIP;
        },
        [](M m, M) { EXPECT_GT(m.r, 170); });
    row(
        "the font's render setting draws the text", [solid](SRow& r) { r.textSeting = solid; },
        [](M m, M p) { EXPECT_GT(m.red, p.red * 3 / 2); }); // whole glyph cells
    // A shadow far off the glyph: the glyph's ink in its own setting, the glyph's whole cell in a solid one.
    row(
        "the font's shadow setting draws the shadow",
        [solid](SRow& r)
        { r.effect = 1, r.effectSize = 20, r.shadowSeting = solid, r.format |= dvkcore::DT_NOCLIP; },
        [](M m, M p) { EXPECT_GT(m.green, p.red * 3 / 2); });
    // At a distance of 20 the shadow is clear of the glyph, which is 12 wide, so none of its ink
    // is covered and its count can be compared with the plain red. Clipping is off because the
    // shadow would otherwise reach below the rectangle's bottom at 140.
    row(
        "without it the shadow is the glyph's ink",
        [](SRow& r) { r.effect = 1, r.effectSize = 20, r.format |= dvkcore::DT_NOCLIP; },
        [](M m, M p) { EXPECT_NEAR(m.green, p.red, p.red / 5); });
    // An outline in the text's own setting gives about 180 green pixels, while a solid one gives
    // over 300. Staying under 200 shows that the shadow setting was not used for it.
    row(
        "the shadow setting leaves the outline", [solid](SRow& r) { r.effect = 2, r.shadowSeting = solid; },
        [](M m, M) { EXPECT_LT(m.green, 200); });
    row(
        "the font's effect setting draws the outline",
        [solid](SRow& r) { r.effect = 2, r.effectSeting = solid; },
        [](M m, M) { EXPECT_GT(m.green, 300); }); // about 180 in the text's own setting

    SMeasure plain;
    for (const SRow& r : rows)
    {
        SCOPED_TRACE(r.what);
        ASSERT_EQ(render.Clear(), 0);
        // The rows share one font, which keeps its settings between draws. All three are set each
        // time, so that -1 undoes what the row before chose.
        font.SetRenderSetingID(r.textSeting);
        font.SetShadowRenderSetingID(r.shadowSeting);
        font.SetEffectRenderSetingID(r.effectSeting);
        ASSERT_GE(render.DrawTextW(font, r.rect, r.text, r.effect, r.colour, r.effectSize, r.effectColour,
                                   r.format),
                  0);
        const SMeasure m = measure();
        // The plain measure is stored before the check runs, so the first row is compared with
        // itself and later rows with it.
        if (&r == &rows.front())
            plain = m;
        r.check(m, plain);
    }
}

} // namespace
