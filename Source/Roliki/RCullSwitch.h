// A cut-scene object that switches back-face culling on or off at its place in the render list.
#pragma once

#include <dvkgame/BaseGeometryObject.h>

class CRCullSwitch : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CRCullSwitch(dvkgame::CGameCore* core) : dvkgame::CBaseGeometryObject(core) {}
    void Render() override;
    int Update(float, dvkgame::CMouseCursor*) override { return 0; }

    bool mState = false;
};
