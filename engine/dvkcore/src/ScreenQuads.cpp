// Pixel-space quads through the renderer's states: the one way text, GUI pictures and cursors are drawn.
#include "internal/RenderBackend.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/ScreenQuads.h>
#include <dvkcore/Texture.h>
#include <plat/win32types.h>

#include <iterator>

namespace dvkcore
{

// Maps a virtual 2D screen onto the back buffer, turns rectangles into triangle lists and draws
// such lists with depth and lighting off. The map and the quad builder touch no render state, so
// corners can be mapped and quads gathered in one vector before a single draw. The draw borrows
// the renderer: it saves seven render states, the world matrix and the 2D setup, and puts them
// back at the end. Texture stages, declaration and texture binding stay as the draw left them.
SScreenMap GetScreenMap(const CRenderSystem* render)
{
    SScreenMap map;
    if (!render || render->GetBackBufferWidth() <= 0 || render->GetBackBufferHeight() <= 0)
        return map;
    const float w2d = render->GetWidth2D() > 0 ? render->GetWidth2D() : 1024.0f;
    const float h2d = render->GetHeight2D() > 0 ? render->GetHeight2D() : 768.0f;
    const float wp = static_cast<float>(render->GetBackBufferWidth());
    const float hp = static_cast<float>(render->GetBackBufferHeight());
    // Height sets the scale in both modes: a 1920 x 1080 back buffer over a 1024 x 768 screen
    // gives 1080 / 768 = 1.40625.
    map.scaleY = hp / h2d;
    if (render->IsWideMode())
    {
        // One scale for both axes keeps the proportions: 1024 * 1.40625 = 1440 pixels, and half of
        // the 480 left over makes offsetX 240. Outside wide mode the same picture is stretched by
        // 1920 / 1024 = 1.875.
        map.scaleX = map.scaleY;
        map.offsetX = (wp - w2d * map.scaleX) * 0.5f;
    }
    else
        map.scaleX = wp / w2d;
    return map;
}

void AddScreenQuad(std::vector<SScreenVertex>& out, const dvkmath::Rect2f& p, uint32_t argb, float u0,
                   float v0, float u1, float v1)
{
    const SScreenVertex a{p.left, p.top, 0, argb, u0, v0}, b{p.right, p.top, 0, argb, u1, v0},
        c{p.left, p.bottom, 0, argb, u0, v1}, d{p.right, p.bottom, 0, argb, u1, v1};
    // Six vertices a quad, without indices; both triangles run in the same winding.
    out.insert(out.end(), {a, b, c, b, d, c});
}

int DrawScreenQuads(CRenderSystem& render, const std::vector<SScreenVertex>& vertices,
                    const CTexture* texture, int renderSeting)
{
    // An empty list counts as a failure, not as nothing to do.
    if (vertices.size() < 3 || !render.IsInit())
        return E_FAIL;
    const bool textured = texture && !texture->IsEmpty();
    const int saved[] = {D3DRS_ALPHABLENDENABLE, D3DRS_SRCBLEND, D3DRS_DESTBLEND,      D3DRS_ZENABLE,
                         D3DRS_ZWRITEENABLE,     D3DRS_LIGHTING, D3DRS_ALPHATESTENABLE};
    uint32_t values[std::size(saved)];
    for (size_t i = 0; i < std::size(saved); ++i)
        values[i] = render.GetRenderState(saved[i]);
    const dvkmath::Mat4f world = render.GetTransform(D3DTS_WORLD);
    const bool setup2D = internal::IsSetup2D(render);

    if (renderSeting >= 0)
        render.BindRenderSeting(renderSeting, 1, 0);
    else
    {
        render.SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        render.SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        render.SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        render.SetRenderState(D3DRS_ALPHATESTENABLE, 0);
        // SELECTARG2 takes the vertex colour alone, so a quad without a texture never samples one;
        // MODULATE tints the texel with it.
        const uint32_t op = textured ? D3DTOP_MODULATE : D3DTOP_SELECTARG2;
        render.SetTextureStageState(0, D3DTSS_COLOROP, op);
        render.SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        render.SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        render.SetTextureStageState(0, D3DTSS_ALPHAOP, op);
        render.SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        render.SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        render.SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        render.SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    }
    // Set after the branch, so these three hold whatever the bound seting chose.
    render.SetRenderState(D3DRS_ZENABLE, 0);
    render.SetRenderState(D3DRS_ZWRITEENABLE, 0);
    render.SetRenderState(D3DRS_LIGHTING, 0);
    render.SetTransformIdentity();
    render.Begin2DDraw(0);
    render.BindDeclaration(render.GetDeclarationID(L"XYZDiffuseTex1"));
    if (textured)
        render.BindTexture(0, *texture);
    else
        render.UnbindTexture(0);
    // The division drops an unfinished triangle: 8 vertices draw 2 triangles.
    const int result = render.DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<int>(vertices.size() / 3),
                                              vertices.data(), sizeof(SScreenVertex));
    render.End2DDraw(0);

    for (size_t i = 0; i < std::size(saved); ++i)
        render.SetRenderState(saved[i], values[i]);
    render.SetTransform(D3DTS_WORLD, world);
    internal::UseSetup2D(render, setup2D);
    return result < 0 ? result : 0;
}

} // namespace dvkcore
