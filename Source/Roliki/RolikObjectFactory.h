// The creators of the effect classes that only cut-scene shots use (ShineZ, Tree, Z); the effect classes
// register them here. Kinds without a registered creator are skipped when a shot file names them.
#pragma once

#include <functional>
#include <memory>

namespace dvkgame
{
class CGameCore;
class CBaseGeometryObject;
} // namespace dvkgame

struct SRolikObjectCreators
{
    using Creator = std::function<std::unique_ptr<dvkgame::CBaseGeometryObject>(dvkgame::CGameCore*)>;
    Creator shineZ;
    Creator tree;
    // The depth-test switch, on when `on` (the element's Value is 1).
    std::function<std::unique_ptr<dvkgame::CBaseGeometryObject>(dvkgame::CGameCore*, bool on)> zSwitch;
};

// The process's creators.
SRolikObjectCreators& RolikObjectCreators();
