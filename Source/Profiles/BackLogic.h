// The named actions of one level of an episode: the level's own table and one table per region.
#pragma once

#include "Profiles/ActionTableForm.h"

struct SBackLogic
{
    ActionTable mActions;        // the level's own actions
    RegionActionTables mRegions; // region name -> the region's actions

    void Clear();
    // The own table, the region count, then per region its name and table.
    bool Write(BinaryWriter& out) const;
    bool Read(BinaryReader& in);
};
