// The procedural pictures of the demo data (tools/dvkfixture Canvas and Shape): shapes' signed distances,
// compositing with alpha, shadows, and the PNG they are written to (alpha kept, clear edges bled).
#include <TempDir.h>
#include <dvkfixture/Canvas.h>
#include <dvkfixture/Materials.h>
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{

using dvkfixture::CCanvas;
using dvkfixture::CShape;
using dvkfixture::SColour;

TEST(PaintedPicture, ShapesAreNegativeInsideAndPositiveOutside)
{
    struct SCase
    {
        const char* what;
        CShape shape;
        float x, y;
        bool inside;
    };
    const CShape square = CShape::RoundedRect(0, 0, 10, 10, 3);
    // An L: the notch at the top right is outside although it lies within the bounds.
    const CShape ell = CShape::Polygon({{0, 0}, {4, 0}, {4, 6}, {10, 6}, {10, 10}, {0, 10}});
    const SCase cases[] = {
        {"ellipse centre", CShape::Ellipse(5, 5, 4, 2), 5, 5, true},
        {"ellipse beyond its short axis", CShape::Ellipse(5, 5, 4, 2), 5, 7.5f, false},
        {"ellipse along its long axis", CShape::Ellipse(5, 5, 4, 2), 8.5f, 5, true},
        {"rounded rect middle", square, 5, 5, true},
        {"rounded rect's cut corner", square, 0.3f, 0.3f, false},
        {"polygon's arm", ell, 2, 2, true},
        {"polygon's notch", ell, 7, 3, false},
        {"minus takes the hole out", square.Minus(CShape::Ellipse(5, 5, 2, 2)), 5, 5, false},
        {"union adds the other", square.Union(CShape::Ellipse(20, 5, 2, 2)), 20, 5, true},
        {"moved", square.Moved(20, 0), 25, 5, true},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(c.shape(c.x, c.y) < 0.0f, c.inside) << c.what;
    // Distances are in pixels near the edge, so the antialiased edge is one pixel wide.
    EXPECT_NEAR(CShape::Ellipse(0, 0, 40, 10)(45, 0), 5.0f, 0.5f);
    EXPECT_NEAR(CShape::Ellipse(0, 0, 40, 10)(0, 12), 2.0f, 0.2f);
    EXPECT_NEAR(ell(7, 5), 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(square.Coverage(5, 5), 1.0f);
    EXPECT_FLOAT_EQ(square.Coverage(5, 10), 0.5f);
}

TEST(PaintedPicture, ColoursCompositeOverTheCanvasByTheirAlpha)
{
    CCanvas canvas(4, 1);
    canvas.Blend(0, 0, {1, 0, 0, 1});
    canvas.Blend(0, 0, {0, 0, 1, 0.25f});
    canvas.Blend(1, 0, {0, 1, 0, 0.5f});
    canvas.Blend(1, 0, {0, 1, 0, 0.5f});
    canvas.Blend(2, 0, {1, 1, 1, 1}, 0.0f);
    canvas.Blend(9, 0, {1, 1, 1, 1}); // outside: ignored

    EXPECT_NEAR(canvas.At(0, 0).r, 0.75f, 1e-5f);
    EXPECT_NEAR(canvas.At(0, 0).b, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(canvas.At(0, 0).a, 1.0f);
    // Over a clear pixel the colour stays itself; its alpha adds up.
    EXPECT_FLOAT_EQ(canvas.At(1, 0).g, 1.0f);
    EXPECT_NEAR(canvas.At(1, 0).a, 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(canvas.At(2, 0).a, 0.0f);
}

TEST(PaintedPicture, AShadowFallsOnTheSideItIsMovedTo)
{
    CCanvas canvas(40, 40, {1, 1, 1, 1});
    const CShape box = CShape::RoundedRect(10, 10, 30, 30, 0);
    canvas.Shadow(box, 6, 6, 2, 0.8f);
    canvas.Fill(box, SColour{0, 0, 1, 1});
    EXPECT_LT(canvas.At(33, 33).r, 0.4f);     // beyond the box's bottom-right corner
    EXPECT_FLOAT_EQ(canvas.At(7, 7).r, 1.0f); // the top left stays lit
    EXPECT_FLOAT_EQ(canvas.At(20, 20).b, 1.0f);
}

TEST(PaintedPicture, TheWrittenPngKeepsAlphaAndBleedsColourIntoClearEdges)
{
    dvktest::TempDir temp;
    CCanvas canvas(8, 8);
    canvas.Fill(CShape::RoundedRect(0, 0, 4, 8, 0), SColour{0.2f, 0.6f, 1.0f, 1.0f});
    ASSERT_TRUE(canvas.WritePng(temp.Path() / "p.png"));

    int w = 0, h = 0, n = 0;
    const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load((temp.Path() / "p.png").string().c_str(), &w, &h, &n, 4), stbi_image_free);
    ASSERT_TRUE(pixels);
    ASSERT_EQ(w, 8);
    const stbi_uc* inside = pixels.get() + (3 * 8 + 1) * 4;
    const stbi_uc* edge = pixels.get() + (3 * 8 + 4) * 4;
    const stbi_uc* far = pixels.get() + (3 * 8 + 7) * 4;
    EXPECT_EQ(inside[3], 255);
    EXPECT_EQ(inside[1], 153);
    // The clear pixel beside the fill carries its colour, so filtering does not darken the edge.
    EXPECT_EQ(edge[3], 0);
    EXPECT_EQ(edge[1], 153);
    EXPECT_EQ(far[3], 0);
}

TEST(PaintedPicture, NoiseIsSmoothAndInRange)
{
    float low = 1.0f, high = 0.0f;
    for (int i = 0; i < 400; ++i)
    {
        const float v = dvkfixture::Fbm(i * 1.7f, i * 0.9f, 16.0f, 4, 3);
        low = std::min(low, v);
        high = std::max(high, v);
        // Neighbouring pixels differ little: the noise is a surface, not static.
        EXPECT_LT(std::abs(v - dvkfixture::Fbm(i * 1.7f + 1, i * 0.9f, 16.0f, 4, 3)), 0.15f);
    }
    EXPECT_GE(low, 0.0f);
    EXPECT_LE(high, 1.0f);
    EXPECT_GT(high - low, 0.3f); // and it does vary
    EXPECT_EQ(dvkfixture::ValueNoise(2.5f, 3.5f, 7), dvkfixture::ValueNoise(2.5f, 3.5f, 7));
}

} // namespace
