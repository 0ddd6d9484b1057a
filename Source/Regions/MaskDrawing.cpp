// The drawing steps of the scripted regions: masks, drawing heights and the depth test around them.
#include "Regions/MaskDrawing.h"

#include "EngineGlobals.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>

// Gives draw overrides small steps that tolerate a missing render system or model. The switches
// change state that stays until it is set again, and the height helpers write the model's position
// for good, so callers restore whatever later drawing relies on.
void SetDepthTest(bool on)
{
    if (gRenderSystem)
        gRenderSystem->SetZEnable(on ? 1 : 0);
}

void SetFaceCulling(bool on)
{
    if (gRenderSystem)
        gRenderSystem->SetCullModeEnable(on ? 1 : 0);
}

void MoveToHeight(dvkgame::CBaseGeometryObject* model, float y)
{
    if (!model)
        return;
    dvkmath::Vec3f p = model->GetPosition3D();
    p.y = y;
    model->SetPosition3D(p);
}

void DrawMask(dvkgame::CBaseGeometryObject* mask)
{
    // The cast gives null both for a null mask and for another kind of model.
    if (auto* shaped = dynamic_cast<dvkgame::CStaticObject3D*>(mask))
        shaped->RenderTruncateTexture();
}

void DrawMaskAt(dvkgame::CBaseGeometryObject* mask, float y)
{
    MoveToHeight(mask, y);
    DrawMask(mask);
}

void DrawAtHeight(dvkgame::CBaseGeometryObject* model, float y)
{
    if (!model)
        return;
    MoveToHeight(model, y);
    model->Render();
}
