// The depth-test switch of cut-scene shots.
#include "Objects/RZSwitch.h"

#include "EngineGlobals.h"

#include <dvkcore/RenderSystem.h>

// Changes render state and draws nothing; the depth test then stays as set until other code
// changes it, since nothing here restores it.
CRZSwitch::CRZSwitch(dvkgame::CGameCore* core) : CBaseGeometryObject(nullptr, nullptr)
{
    mCore = core;
}

CRZSwitch::~CRZSwitch()
{
    CBaseGeometryObject::Release(0);
}

void CRZSwitch::Render()
{
    if (gRenderSystem)
        gRenderSystem->SetZEnable(mOn);
}

int CRZSwitch::Update(float, dvkgame::CMouseCursor*)
{
    return 0;
}
