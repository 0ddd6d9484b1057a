// The named actions of one level of an episode: the level's own table and one table per region.
#include "Profiles/BackLogic.h"

void SBackLogic::Clear()
{
    mActions.clear();
    mRegions.clear();
}

bool SBackLogic::Write(BinaryWriter& out) const
{
    return WriteActionTable(out, mActions) && WriteRegionActionTables(out, mRegions);
}

bool SBackLogic::Read(BinaryReader& in)
{
    Clear();
    return ReadActionTable(in, mActions) && ReadRegionActionTables(in, mRegions);
}
