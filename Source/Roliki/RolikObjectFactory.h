// The creators of the effect classes that only cut-scene shots use (ShineZ, Tree, Z). Tests may put
// others in their place; a kind without a creator is skipped when a shot file names it.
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
