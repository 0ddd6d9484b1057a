// The dialog bubbles' pictures: a parchment box with the speaker's portrait in a gilt frame at one end,
// Alex on the right, Niki on the left. Each character is a painted bust (shoulders, neck, head, hair,
// eyes, brows, nose and mouth) on a dusk-blue ground, lit from the top left like the scenes.
#include "DialogPictures.h"

#include <dvkfixture/Canvas.h>
#include <dvkfixture/Materials.h>
#include <dvkfixture/Shape.h>

#include <algorithm>
#include <cmath>

using dvkfixture::CCanvas;
using dvkfixture::CShape;
using dvkfixture::SColour;
using dvkfixture::WithAlpha;

namespace
{

struct SCharacter
{
    SColour skin;
    SColour hair;
    SColour clothes;
    SColour eyes;
    bool longHair; // Niki's bob falls to her chin; Alex's hair is short
};

const SCharacter kAlex{dvkfixture::FromArgb(0xFFE8B896), dvkfixture::FromArgb(0xFF5A3A22),
                       dvkfixture::FromArgb(0xFF2E4A7A), dvkfixture::FromArgb(0xFF3A6A9A), false};
const SCharacter kNiki{dvkfixture::FromArgb(0xFFF0C8A8), dvkfixture::FromArgb(0xFFB04A20),
                       dvkfixture::FromArgb(0xFF3A7A44), dvkfixture::FromArgb(0xFF4A8A3A), true};

float Lit(float x, float y, float cx, float cy, float r)
{
    return dvkfixture::SphereLight(std::clamp((x - cx) / r, -0.98f, 0.98f),
                                   std::clamp((y - cy) / r, -0.98f, 0.98f));
}

// The bust inside the frame's window (l, t)-(r, b).
void PaintBust(CCanvas& c, const SCharacter& who, float l, float t, float r, float b)
{
    const float w = r - l, h = b - t, cx = l + w * 0.5f;
    const CShape window = CShape::RoundedRect(l, t, r, b, 6.0f);
    c.Fill(window,
           [&](float, float y) {
               return dvkfixture::Mix(dvkfixture::FromArgb(0xFF3A4A6A), dvkfixture::FromArgb(0xFF1A2036),
                                      (y - t) / h);
           });
    const float headY = t + h * 0.42f, headRx = w * 0.24f, headRy = h * 0.27f;
    // Hair behind the head (Niki's bob reaches below the chin).
    if (who.longHair)
        c.Fill(CShape::RoundedRect(cx - headRx * 1.25f, headY - headRy * 1.05f, cx + headRx * 1.25f,
                                   headY + headRy * 1.05f, headRx * 0.8f)
                   .Intersect(window),
               [&](float x, float y)
               { return dvkfixture::Shaded(who.hair, 0.8f * Lit(x, y, cx, headY, headRx)); });
    // Shoulders and neck.
    const CShape shoulders = CShape::Ellipse(cx, b + h * 0.05f, w * 0.46f, h * 0.26f).Intersect(window);
    c.Fill(shoulders, [&](float x, float y)
           { return dvkfixture::Shaded(who.clothes, 1.1f * Lit(x, y, cx, b - h * 0.1f, w * 0.46f)); });
    const CShape neck =
        CShape::RoundedRect(cx - w * 0.08f, headY + headRy * 0.6f, cx + w * 0.08f, b - h * 0.16f, 3.0f);
    c.Fill(neck, dvkfixture::Shaded(who.skin, 0.78f));
    c.Fill(CShape::Ellipse(cx, b - h * 0.17f, w * 0.12f, h * 0.04f), dvkfixture::Shaded(who.clothes, 0.6f));
    // The head and its ears.
    for (float side : {-1.0f, 1.0f})
        c.Fill(CShape::Ellipse(cx + side * headRx * 0.98f, headY + headRy * 0.05f, headRx * 0.16f,
                               headRy * 0.2f),
               dvkfixture::Shaded(who.skin, 0.85f));
    const CShape head = CShape::Ellipse(cx, headY, headRx, headRy);
    c.Shadow(head, 2.0f, 3.0f, 4.0f, 0.35f);
    c.Fill(head,
           [&](float x, float y)
           {
               return dvkfixture::Shaded(who.skin,
                                         0.35f + 0.75f * Lit(x, y, cx - headRx * 0.2f, headY, headRx * 1.3f));
           });
    // Hair on top: a cap over the crown with a fringe.
    const CShape crown = CShape::Ellipse(cx, headY - headRy * 0.55f, headRx * 1.1f, headRy * 0.62f)
                             .Minus(CShape::Ellipse(cx + headRx * 0.1f, headY + headRy * 0.05f,
                                                    headRx * 0.95f, headRy * 0.55f));
    c.Fill(crown,
           [&](float x, float y)
           {
               return dvkfixture::Shaded(who.hair,
                                         0.5f + 0.7f * Lit(x, y, cx - headRx * 0.3f, headY - headRy, headRx));
           });
    // Eyes, brows, nose and a smile.
    const float eyeY = headY - headRy * 0.02f;
    for (float side : {-1.0f, 1.0f})
    {
        const float ex = cx + side * headRx * 0.4f;
        c.Fill(CShape::Ellipse(ex, eyeY, headRx * 0.2f, headRy * 0.1f), SColour{0.97f, 0.96f, 0.94f, 1});
        c.Fill(CShape::Ellipse(ex + headRx * 0.03f, eyeY, headRx * 0.1f, headRy * 0.09f), who.eyes);
        c.Fill(CShape::Ellipse(ex + headRx * 0.03f, eyeY, headRx * 0.045f, headRy * 0.045f),
               SColour{0.05f, 0.04f, 0.04f, 1});
        c.Fill(CShape::Ellipse(ex - headRx * 0.02f, eyeY - headRy * 0.03f, headRx * 0.03f, headRy * 0.025f),
               SColour{1, 1, 1, 0.9f});
        c.Fill(CShape::Line({ex - headRx * 0.2f, eyeY - headRy * 0.2f},
                            {ex + headRx * 0.2f, eyeY - headRy * 0.24f}, std::max(2.0f, headRy * 0.05f)),
               dvkfixture::Shaded(who.hair, 0.7f));
    }
    c.Fill(CShape::Line({cx + headRx * 0.02f, eyeY + headRy * 0.1f},
                        {cx + headRx * 0.08f, eyeY + headRy * 0.34f}, std::max(1.5f, headRx * 0.05f)),
           WithAlpha(dvkfixture::Shaded(who.skin, 0.6f), 0.8f));
    const CShape smile =
        CShape::Ellipse(cx, headY + headRy * 0.5f, headRx * 0.34f, headRy * 0.14f)
            .Minus(CShape::Ellipse(cx, headY + headRy * 0.44f, headRx * 0.36f, headRy * 0.12f));
    c.Fill(smile, dvkfixture::FromArgb(0xFF9A3A3A));
    for (float side : {-1.0f, 1.0f}) // a little colour in the cheeks
        c.Fill(CShape::Ellipse(cx + side * headRx * 0.55f, headY + headRy * 0.3f, headRx * 0.16f,
                               headRy * 0.09f),
               SColour{0.9f, 0.4f, 0.35f, 0.25f});
}

// A bubble of w x h pixels: parchment with a gilt portrait frame at the right or left end.
CCanvas PaintBubble(int w, int h, const SCharacter& who, bool portraitRight)
{
    CCanvas c(w, h);
    const float fw = float(w), fh = float(h);
    const CShape box = CShape::RoundedRect(4, 4, fw - 4, fh - 4, 16);
    c.Shadow(box, 3.0f, 4.0f, 5.0f, 0.5f);
    c.Fill(box,
           [&](float x, float y)
           {
               const float grain = dvkfixture::Fbm(x, y, 40.0f, 3, 11);
               return dvkfixture::Shaded(dvkfixture::FromArgb(0xFFF4E6C4),
                                         1.03f - 0.05f * grain - 0.06f * y / fh);
           });
    c.Outline(box, 3.0f, dvkfixture::FromArgb(0xFF8A6A3A));
    c.Outline(CShape::RoundedRect(12, 12, fw - 12, fh - 12, 10), 1.0f,
              WithAlpha(dvkfixture::FromArgb(0xFF8A6A3A), 0.5f));
    const float side = fh - 20.0f; // the frame is square-ish, as high as the box
    const float fl = portraitRight ? fw - 10.0f - side * 0.86f : 10.0f, fr = fl + side * 0.86f;
    const CShape frame = CShape::RoundedRect(fl, 10, fr, fh - 10, 8);
    c.Shadow(frame, 2.0f, 3.0f, 4.0f, 0.5f);
    c.Fill(frame, [&](float x, float y)
           { return dvkfixture::Metal(x, y - 10.0f, dvkfixture::FromArgb(0xFFC8A040), fh - 20.0f, 5); });
    c.Bevel(frame, 3.0f, 0.6f);
    PaintBust(c, who, fl + 9.0f, 19.0f, fr - 9.0f, fh - 19.0f);
    c.Outline(CShape::RoundedRect(fl + 9.0f, 19.0f, fr - 9.0f, fh - 19.0f, 6.0f), 1.5f,
              SColour{0.2f, 0.14f, 0.06f, 0.9f});
    return c;
}

} // namespace

bool WriteDialogPictures(const std::filesystem::path& folder)
{
    bool ok = PaintBubble(kBubbleWidth, kBubbleHeight, kAlex, true).WritePng(folder / "bubble_alex.png");
    ok = PaintBubble(kBubbleWidth, kBubbleHeight, kNiki, false).WritePng(folder / "bubble_niki.png") && ok;
    return ok;
}
