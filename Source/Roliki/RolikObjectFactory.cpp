// The cut-scene-only effect creators.
#include "Roliki/RolikObjectFactory.h"

SRolikObjectCreators& RolikObjectCreators()
{
    static SRolikObjectCreators creators;
    return creators;
}
