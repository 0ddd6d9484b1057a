// The saved form of an action table: per entry its key, its name and its run counter.
#pragma once

#include "Common/Actions.h"

class BinaryWriter;
class BinaryReader;

using RegionActionTables = std::map<std::wstring, ActionTable, plat::Utf16LessFn>;

// Count, then per entry in key order: key (50 units), entry name (50 units), run counter.
bool WriteActionTable(BinaryWriter& out, const ActionTable& table);
// Entries read back hold their name and run counter, Ret 1 and nothing else; the first of a key wins.
bool ReadActionTable(BinaryReader& in, ActionTable& table);

// Count, then per region in name order: its name (50 units) and its action table.
bool WriteRegionActionTables(BinaryWriter& out, const RegionActionTables& regions);
bool ReadRegionActionTables(BinaryReader& in, RegionActionTables& regions);
