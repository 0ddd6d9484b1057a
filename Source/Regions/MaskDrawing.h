// Drawing steps of the small scripted regions: masks whose solid texture hides
// what is drawn after them further down, objects lifted or lowered to a drawing
// height, and the depth test around them.
#pragma once

namespace dvkgame
{
class CBaseGeometryObject;
}

// The depth test of the render system on or off; nothing without one.
void SetDepthTest(bool on);
// The face culling of the render system on or off; nothing without one.
void SetFaceCulling(bool on);
// Moves the model to world height y; it keeps that height.
void MoveToHeight(dvkgame::CBaseGeometryObject* model, float y);
// Draws the mask so that its solid texture hides later objects below it;
// nothing when it is missing or not a static model.
void DrawMask(dvkgame::CBaseGeometryObject* mask);
// The mask moved to height y (kept), then drawn as above.
void DrawMaskAt(dvkgame::CBaseGeometryObject* mask, float y);
// The model moved to height y (kept) and drawn; nothing when it is missing.
void DrawAtHeight(dvkgame::CBaseGeometryObject* model, float y);
