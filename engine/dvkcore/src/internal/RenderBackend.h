// Drawing services of the renderer for the engine's own drawing code (meshes, text): vertex layouts
// by Direct3D vertex format, draws of a vertex buffer through the current states, the 2D set-up.
// The draw uses what is bound on the render system: render setting, textures, material, transforms.
#pragma once

#include <dvkcore/RenderSystem.h>
#include <dvkcore/VertexBuffer.h>
#include <dvkmath/dvkmath.h>

#include <cstdint>

namespace dvkcore::internal
{

// Byte offsets of each part of a vertex (-1 when absent), in Direct3D order: position, normal,
// diffuse (ARGB), specular, texture coordinate sets of two floats.
struct SVertexLayout
{
    uint32_t fvf = 0;
    int stride = 0;
    int position = -1;
    int normal = -1;
    int diffuse = -1;
    int specular = -1;
    int tex0 = -1;
    int tex1 = -1;
};
SVertexLayout LayoutFromFvf(uint32_t fvf);

// Vertex counts of Direct3D primitive types (0 for an unknown type).
int VertexCountFor(int primitiveType, int primitiveCount);

// Draws `primitiveCount` primitives of `buffer` starting at `firstVertex`, the vertices read with the
// layout of `fvf` (0: the buffer's own format). Negative when nothing could be drawn.
int DrawVertexBuffer(CRenderSystem& render, CVertexBuffer& buffer, uint32_t fvf, int primitiveType,
                     int firstVertex, int primitiveCount);
// The same with an index list (`indexCount` indices).
int DrawVertexBufferIndexed(CRenderSystem& render, CVertexBuffer& buffer, uint32_t fvf, int primitiveType,
                            const uint32_t* indices, int indexCount);

// The 2D set-up: the fixed orthographic view of the virtual screen (Set2DOrthoInfo and the wide factor)
// from (0, 1000, 0) looking down -y with +z up. On, the next draws use it instead of the view and
// projection last given with SetTransform; SetTransform of the world, view or projection turns it off.
void UseSetup2D(CRenderSystem& render, bool on);
bool IsSetup2D(CRenderSystem& render);
dvkmath::Mat4f GetView2D(const CRenderSystem& render);
dvkmath::Mat4f GetProjection2D(const CRenderSystem& render);

// A factor on the alpha of everything drawn (mesh alpha x object alpha); 1 by default. Negative
// values draw as 0.
void SetAlphaFactor(CRenderSystem& render, float alpha);
float GetAlphaFactor(CRenderSystem& render);

} // namespace dvkcore::internal
