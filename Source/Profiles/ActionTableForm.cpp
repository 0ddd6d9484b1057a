// The saved form of an action table: per entry its key, its name and its run counter.
#include "Profiles/ActionTableForm.h"

#include "Profiles/SaveForm.h"

// Writes action tables to a binary save and reads them back, singly or as a map of one table per
// region. Reader and writer must go through the fields in the same order and with the same name
// size, since the stream carries no field tags. The region functions wrap the single-table ones,
// and a false from any field stops the whole call.
bool WriteActionTable(BinaryWriter& out, const ActionTable& table)
{
    if (!out.Int32(static_cast<int32_t>(table.size())))
        return false;
    for (const auto& [key, entry] : table)
        if (!out.Name(key, kSaveNameUnits) || !out.Name(entry.Name, kSaveNameUnits) || !out.Int32(entry.Ref))
            return false;
    return true;
}

bool ReadActionTable(BinaryReader& in, ActionTable& table)
{
    // Old entries go first, so a failed read leaves only entries read from this stream.
    table.clear();
    return ReadCount(in,
                     [&]
                     {
                         std::wstring key;
                         SActionEntry entry;
                         if (!in.Name(key, kSaveNameUnits) || !in.Name(entry.Name, kSaveNameUnits) ||
                             !in.Int32(entry.Ref))
                             return false;
                         // A repeated key is still read in full before it is dropped, which keeps
                         // the stream aligned for the next entry.
                         table.try_emplace(std::move(key), std::move(entry));
                         return true;
                     });
}

bool WriteRegionActionTables(BinaryWriter& out, const RegionActionTables& regions)
{
    return WriteNamedMap(out, regions, kSaveNameUnits,
                         [&](const ActionTable& table) { return WriteActionTable(out, table); });
}

bool ReadRegionActionTables(BinaryReader& in, RegionActionTables& regions)
{
    return ReadNamedMap(in, regions, kSaveNameUnits,
                        [&](ActionTable& table) { return ReadActionTable(in, table); });
}
