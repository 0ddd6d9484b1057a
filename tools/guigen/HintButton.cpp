// The hint button's lantern, painted with the fixture painting library.
#include "HintButton.h"

#include <dvkfixture/Canvas.h>
#include <dvkfixture/Materials.h>

#include <algorithm>
#include <cmath>

namespace guigen
{

using dvkfixture::CCanvas;
using dvkfixture::CShape;
using dvkfixture::FromArgb;
using dvkfixture::Mix;
using dvkfixture::SColour;

// Paints the hint button and its recharge bar in code, as raw pixels. Each function makes a canvas
// of the asked size, lays shapes on it from back to front and returns the pixels; nothing is kept
// between calls. In the lantern, the look decides the light, the colours and where the moth sits.
// Later paint covers earlier paint, so the order of the steps is part of the picture.
std::vector<uint8_t> HintLantern(int w, int h, EHintLook look)
{
    const bool lit = look != EHintLook::Recharging;
    // Matters only when lit, mostly as a divisor of distance: the backdrop is fully dark from d =
    // 1 / 1.8 = 0.56 when ready, 0.69 under the cursor and 0.44 when pressed.
    const float light = look == EHintLook::Hover ? 1.25f : look == EHintLook::Down ? 0.8f : 1.0f;
    // Sizes in units of the picture's height, so the lantern keeps its proportions at any size.
    const float u = float(h) / 88.0f, cx = float(w) / 2, press = look == EHintLook::Down ? 1.5f * u : 0.0f;
    CCanvas canvas(w, h);
    // The wooden frame with its brass rim.
    const CShape frame = CShape::RoundedRect(1, 1, float(w) - 1, float(h) - 1, 8 * u);
    canvas.Fill(frame, [&](float x, float y)
                { return dvkfixture::WoodGrain(x, y, FromArgb(0xFF4A3222), 4 * u, false, 7); });
    canvas.Bevel(frame, 4 * u, 0.5f);
    const CShape inner = CShape::RoundedRect(7 * u, 7 * u, float(w) - 7 * u, float(h) - 7 * u, 5 * u);
    canvas.Fill(inner,
                [&](float x, float y)
                {
                    const float d = std::hypot((x - cx) / float(w), (y - float(h) * 0.5f) / float(h));
                    const SColour dark = FromArgb(0xFF141820);
                    return lit ? Mix(FromArgb(0xFF6A4018), dark, std::min(1.0f, d * 1.8f / light)) : dark;
                });
    canvas.Outline(inner, 2 * u, FromArgb(0xFFC8A050));
    // Goes down before the lantern so that brass and glass cover it. Capping light keeps the hover
    // alpha at 0.55; pressed gives 0.44.
    if (lit)
        canvas.Glow(CShape::Ellipse(cx, 46 * u + press, 14 * u, 18 * u), 26 * u,
                    SColour{1.0f, 0.8f, 0.4f, 0.55f * std::min(light, 1.0f)});

    // The lantern: a ring and a cap above, the glass between four posts, a base below.
    const SColour brass = FromArgb(0xFFC89A48);
    // The inner lambda must copy: top and height are parameters, gone once metal returns.
    // Subtracting top starts the shading afresh at each part.
    const auto metal = [&](float top, float height)
    { return [=](float x, float y) { return dvkfixture::Metal(x, y - top, brass, height, 11); }; };
    // Everything hung from top moves with press while the frame stays put. At h = 176, u is 2 and
    // top goes from 28 to 31.
    const float top = 14 * u + press;
    canvas.Outline(CShape::Ellipse(cx, top, 4 * u, 4 * u), 2 * u, brass);
    const CShape cap =
        CShape::Polygon({{cx - 15 * u, top + 16 * u}, {cx + 15 * u, top + 16 * u}, {cx, top + 3 * u}});
    canvas.Fill(cap, metal(top, 16 * u));
    const CShape glass = CShape::RoundedRect(cx - 12 * u, top + 16 * u, cx + 12 * u, top + 50 * u, 2 * u);
    canvas.Fill(glass,
                [&](float x, float y)
                {
                    if (!lit)
                        return Mix(FromArgb(0xFF3A4254), FromArgb(0xFF1E222C), (y - top) / (50 * u));
                    // Measured from the flame's centre. The glass's upper corners lie about 23u
                    // away, a ratio of 1.3, hence the clamp below.
                    const float d = std::hypot(x - cx, y - top - 36 * u) / (18 * u);
                    return Mix(FromArgb(0xFFFFF6C8), FromArgb(0xFFE88A28), std::min(1.0f, d / light));
                });
    // Lit, a flame burns in the glass and the moth flies up to it; dark, the moth rests on the glass.
    if (lit)
    {
        const float fx = cx, fy = top + 36 * u;
        canvas.Glow(CShape::Ellipse(fx, fy, 4 * u, 7 * u), 8 * u, SColour{1.0f, 1.0f, 0.85f, 0.8f});
        canvas.Fill(CShape::Ellipse(fx, fy, 3.5f * u, 6.5f * u), FromArgb(0xFFFFFFF0));
    }
    const SColour moth = lit ? FromArgb(0xFFF0D8A0) : FromArgb(0xFF9A98A4);
    const float mx = lit ? cx + 24 * u : cx, my = lit ? top + 12 * u : top + 32 * u, m = lit ? 0.8f : 1.0f;
    for (float side : {-1.0f, 1.0f})
    {
        canvas.Fill(CShape::Polygon({{mx, my - u},
                                     {mx + side * 9 * u * m, my - 6 * u * m},
                                     {mx + side * 8 * u * m, my + 3 * u * m}}),
                    moth);
        canvas.Fill(CShape::Ellipse(mx + side * 4 * u * m, my + 5 * u * m, 3.5f * u * m, 3 * u * m), moth);
    }
    canvas.Fill(CShape::Ellipse(mx, my + 2 * u * m, 1.3f * u, 5 * u * m), moth);
    if (!lit)
        dvkfixture::GlassHighlight(canvas, cx - 6 * u, top + 24 * u, 2.5f * u, 6 * u, 0.5f);
    // Centred on the glass's side edges and 1u longer at both ends, so the posts cover those edges
    // and overlap cap and base.
    for (float dx : {-12.0f, 12.0f})
        canvas.Fill(
            CShape::RoundedRect(cx + (dx - 1.5f) * u, top + 15 * u, cx + (dx + 1.5f) * u, top + 51 * u, u),
            metal(top, 50 * u));
    canvas.Fill(CShape::RoundedRect(cx - 15 * u, top + 50 * u, cx + 15 * u, top + 56 * u, 2 * u),
                metal(top + 50 * u, 6 * u));
    canvas.Fill(CShape::RoundedRect(cx - 10 * u, top + 56 * u, cx + 10 * u, top + 60 * u, u),
                metal(top + 56 * u, 4 * u));
    // Comes last so that it dims the lantern as well as the backdrop.
    if (look == EHintLook::Down)
        canvas.Fill(inner, SColour{0, 0, 0, 0.15f});
    return canvas.Rgba();
}

std::vector<uint8_t> HintBarFrame(int w, int h)
{
    CCanvas canvas(w, h);
    const CShape tube = CShape::RoundedRect(1, 1, float(w) - 1, float(h) - 1, float(w) / 2 - 1);
    // Inset by a quarter of the width on every side: 24 x 176 gives an opening from 6 to 18 across
    // and 6 to 170 down.
    const CShape inside = CShape::RoundedRect(float(w) * 0.25f, float(w) * 0.25f, float(w) * 0.75f,
                                              float(h) - float(w) * 0.25f, float(w) * 0.2f);
    // x and y are swapped to turn the metal's shading across the tube.
    canvas.Fill(tube.Minus(inside), [&](float x, float y)
                { return dvkfixture::Metal(y, x, FromArgb(0xFFC89A48), float(w), 13); });
    canvas.Outline(tube, 1.0f, SColour{0, 0, 0, 0.6f});
    return canvas.Rgba();
}

std::vector<uint8_t> HintBarFill(int w, int h)
{
    CCanvas canvas(w, h);
    canvas.FillAll(
        [&](float x, float)
        {
            // Runs from 0 at the sides to 1 in the middle. Squaring narrows the bright core: a
            // quarter of the way in gives 0.5 instead of 0.71.
            const float across = std::sin(x / float(w) * 3.14159f);
            return Mix(FromArgb(0xFFB05A10), FromArgb(0xFFFFE8A0), across * across);
        });
    return canvas.Rgba();
}

} // namespace guigen
