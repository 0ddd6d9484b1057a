// Drawing a mesh under a world transform in one of the variants the scene objects use
// (docs/scene-objects.md); the states the variant changes are put back afterwards.
#pragma once

#include <dvkcore/Mesh.h>
#include <dvkcore/d3dtypes.h>
#include <dvkmath/dvkmath.h>

namespace dvkcore
{

class CRenderSystem;

enum class EMeshDraw
{
    Normal,         // the sub-meshes' own settings
    Overlay,        // additive (source alpha, one), alpha x strength, no depth test, no depth writes
    OverlayZ,       // the same with the depth test on
    Shadow,         // the texture's silhouette filled with a colour, alpha x strength, alpha-blended
    TruncateTexture // texture coordinates scaled by (scaleU, scaleV) from (0, 0); alpha test, depth writes
};

struct SMeshDrawOptions
{
    EMeshDraw variant = EMeshDraw::Normal;
    // 1: the fixed 2D set-up of the virtual screen; 0: the camera's view and projection.
    bool setup2D = true;
    // 0 keeps what the caller has bound.
    bool applySeting = true;
    bool bindTextures = true;
    bool applyMaterial = true;
    // Multiplies the alpha of everything drawn (the object's alpha); the mesh alpha comes on top.
    float alpha = 1.0f;
    float strength = 1.0f;
    D3DXCOLOR colour{0.0f, 0.0f, 0.0f, 1.0f};
    float scaleU = 1.0f;
    float scaleV = 1.0f;
};

// Negative when nothing could be drawn (no device, empty mesh).
int DrawMesh(CRenderSystem& render, CMesh& mesh, const dvkmath::Mat4f& world,
             const SMeshDrawOptions& options);

// Outlines every triangle of a list (three corners each) with lines of an ARGB colour, under the 2D
// set-up; used to show pick meshes.
int DrawTriangleOutlines(CRenderSystem& render, const std::vector<dvkmath::Vec3f>& triangles, uint32_t argb);

// The world matrix the next text draws are placed with (CRenderSystem::SetTransform2DWorld2D; identity
// until set).
const dvkmath::Mat4f& GetTextWorld2D(CRenderSystem& render);

} // namespace dvkcore
