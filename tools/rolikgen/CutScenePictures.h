// Painted pictures of the cut-scenes: a canvas laid over a rectangle of the virtual screen, and the
// moth that the opening and the close share.
#pragma once

#include <dvkfixture/Canvas.h>
#include <dvkfixture/ModelFileBuilder.h>

#include <filesystem>
#include <string>

namespace rolik
{

// A canvas covering a screen rectangle at `texel` screen pixels per picture pixel; shapes and shaders
// are given in screen pixels through X, Y and L.
struct SPicture
{
    SPicture(const dvkfixture::SScreenRect& rect, float texel);

    float X(float screenX) const { return (screenX - rect.left) / texel; }
    float Y(float screenY) const { return (screenY - rect.top) / texel; }
    float L(float length) const { return length / texel; }
    // The screen point of a picture pixel's centre.
    float ScreenX(float x) const { return rect.left + x * texel; }
    float ScreenY(float y) const { return rect.top + y * texel; }

    dvkfixture::SScreenRect rect;
    float texel;
    dvkfixture::CCanvas canvas;
};

// Writes the picture to Textures/Roliki/<file> under `data`, with a clear one-pixel border unless
// `opaqueEdges` (wrapped sampling would otherwise bleed the far edge in); false on failure.
bool WritePicture(const std::filesystem::path& data, const std::string& file, const SPicture& picture,
                  bool opaqueEdges = false);

// A moth seen from above with its wings spread by `spread` (0 folded up .. 1 flat open), its body centred
// at (cx, cy) and `size` pixels from wing tip to wing tip when open: furred body, fore and hind wings with
// bands, an eye spot and a pale rim, lit from the top left.
void PaintMoth(SPicture& picture, float cx, float cy, float size, float spread);

} // namespace rolik
