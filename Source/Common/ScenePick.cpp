// Picking shared by the scenes: the cursor through the game camera, the highest pick mesh.
#include "Common/ScenePick.h"

#include "EngineGlobals.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/Camera.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/TriangleObject3D.h>

SScenePointer ReadScenePointer(dvkgame::CMouseCursor* cursor)
{
    SScenePointer pointer;
    if (cursor && gCamera)
        pointer.point = gCamera->OrthoScreenToWorld(1024.0f, 768.0f, cursor->GetPosition());
    pointer.clicked = gInputSystem && gInputSystem->IsButton(0, dvkcore::CInputSystem::kPressed) ? 1 : 0;
    return pointer;
}

void CHighestPick::Offer(dvkgame::CTriangleObject3D& pick, int index)
{
    float height = 0.0f;
    if (pick.PickOrthoPointY(mPoint, height) && height > mBest)
    {
        mBest = height;
        mIndex = index;
    }
}
