// Textured or flat quads in back-buffer pixels, drawn over everything (text, GUI pictures, cursors).
#pragma once

#include <dvkmath/dvkmath.h>

#include <cstdint>
#include <vector>

namespace dvkcore
{

class CRenderSystem;
class CTexture;

// One vertex of the "XYZDiffuseTex1" layout (24 bytes): pixel position, ARGB colour, texture coordinate.
struct SScreenVertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};
static_assert(sizeof(SScreenVertex) == 24);

// The map between the virtual 2D screen (Set2DOrthoInfo, normally 1024 x 768) and back-buffer pixels:
// pixel = virtual x scale + offset; the wide view keeps the aspect and centres the picture.
struct SScreenMap
{
    float scaleX = 1.0f, scaleY = 1.0f;
    float offsetX = 0.0f, offsetY = 0.0f;

    float ToPixelX(float x) const { return x * scaleX + offsetX; }
    float ToPixelY(float y) const { return y * scaleY + offsetY; }
    float ToVirtualX(float px) const { return (px - offsetX) / scaleX; }
    float ToVirtualY(float py) const { return (py - offsetY) / scaleY; }
    dvkmath::Rect2f ToPixels(const dvkmath::Rect2f& r) const
    {
        return dvkmath::Rect2f(ToPixelX(r.left), ToPixelY(r.top), ToPixelX(r.right), ToPixelY(r.bottom));
    }
};
// The map of a renderer (identity for a null one or one without a back buffer).
SScreenMap GetScreenMap(const CRenderSystem* render);

// Appends the two triangles of an axis-aligned quad.
void AddScreenQuad(std::vector<SScreenVertex>& out, const dvkmath::Rect2f& pixels, uint32_t argb,
                   float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);

// Draws triangles (three vertices each) in pixel space, alpha-blended, without depth test or lighting:
// the texture times the vertex colour, or the vertex colour alone when `texture` is null or empty.
// `renderSeting` >= 0 binds that named setting instead of the built-in states. The world transform,
// the 2D set-up and the render states it changes are put back afterwards. Negative when nothing was drawn.
int DrawScreenQuads(CRenderSystem& render, const std::vector<SScreenVertex>& vertices,
                    const CTexture* texture, int renderSeting = -1);

} // namespace dvkcore
