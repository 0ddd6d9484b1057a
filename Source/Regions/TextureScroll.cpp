// The texture scroll of stage 0, in the Direct3D 9 terms the render system keeps.
#include "Regions/TextureScroll.h"

#include "EngineGlobals.h"

#include <dvkcore/RenderSystem.h>

namespace
{

// The texture matrix of stage 0 and its transform flags (2: two coordinates, 0: off).
constexpr int kTextureMatrix0 = 16;
constexpr int kTextureTransformFlags = 24;

} // namespace

void SetTextureScroll(float u, float v)
{
    if (!gRenderSystem)
        return;
    dvkmath::Mat4f texture = dvkmath::Mat4f::Identity();
    texture.m[2][0] = u;
    texture.m[2][1] = v;
    gRenderSystem->SetTransform(kTextureMatrix0, texture);
    gRenderSystem->SetTextureStageState(0, kTextureTransformFlags, 2);
}

void ClearTextureScroll()
{
    if (!gRenderSystem)
        return;
    gRenderSystem->SetTransform(kTextureMatrix0, dvkmath::Mat4f::Identity());
    gRenderSystem->SetTextureStageState(0, kTextureTransformFlags, 0);
}
