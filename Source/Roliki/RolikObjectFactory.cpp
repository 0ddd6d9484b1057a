// The cut-scene-only effect creators: sparkles over a path, a swaying tree and the depth-test switch.
#include "Roliki/RolikObjectFactory.h"

#include "Objects/ROSimpleDerevo.h"
#include "Objects/RZSwitch.h"
#include "Objects/ShineZ.h"

namespace
{

SRolikObjectCreators MakeCreators()
{
    SRolikObjectCreators creators;
    creators.shineZ = [](dvkgame::CGameCore* core) { return std::make_unique<CShineZ>(core); };
    creators.tree = [](dvkgame::CGameCore* core) { return std::make_unique<CROSimpleDerevo>(core); };
    creators.zSwitch = [](dvkgame::CGameCore* core, bool on)
    {
        auto z = std::make_unique<CRZSwitch>(core);
        z->SetValue(on ? 1 : 0);
        return z;
    };
    return creators;
}

} // namespace

SRolikObjectCreators& RolikObjectCreators()
{
    static SRolikObjectCreators creators = MakeCreators();
    return creators;
}
