// The logic tables of an episode: its own named actions and those of each level and region.
#include "Profiles/EpisodActions.h"

#include "Common/SplitString.h"
#include "Profiles/SaveForm.h"

#include <vector>

namespace
{

// Goes through the keys of this table and looks each one up in the other, so a key found on one
// side only changes nothing.
void TakeTableCounters(ActionTable& mine, const ActionTable& theirs)
{
    for (auto& [key, entry] : mine)
    {
        const auto it = theirs.find(key);
        if (it != theirs.end())
            entry.Ref = it->second.Ref;
    }
}

// Shared last step of the three look-ups. On a null or unknown name the out pointer keeps its old
// value. On success it points into the table itself, so it must not be used after Clear or Read.
bool FindIn(ActionTable& table, const wchar_t* name, SActionEntry*& out)
{
    if (!name)
        return false;
    const auto it = table.find(name);
    if (it == table.end())
        return false;
    out = &it->second;
    return true;
}

bool HasPrefix(const std::wstring& name, std::wstring_view prefix)
{
    // A name shorter than the prefix is refused before the comparison runs.
    return name.size() >= prefix.size() && plat::IStartsWithAscii(name, prefix);
}

// Tests that the token stands as a whole part between underscores. With a prefix length of 3 and
// the token Key, Use_Key_Door matches: the token is found at 4, with underscores at 3 and 7.
// Use_Keys_Key does not: the first hit is again at 4, but an s follows at 7, and the later Key is
// not tried.
bool TokenFollowsPrefix(const std::wstring& name, size_t prefixLength, std::wstring_view token)
{
    const size_t at = name.find(token, prefixLength);
    // The test for 0 guards the index at - 1 when the prefix is empty and the token opens the
    // name.
    if (at == std::wstring::npos || at == 0 || name[at - 1] != L'_')
        return false;
    const size_t after = at + token.size();
    // The end of the name closes the token as well as an underscore does, and it is tested first
    // so that the index stays in range.
    return after == name.size() || name[after] == L'_';
}

} // namespace

void SEpisodActions::Clear()
{
    mActions.clear();
    mBacks.clear();
}

void SEpisodActions::TakeRunCounters(const SEpisodActions& other)
{
    TakeTableCounters(mActions, other.mActions);
    for (auto& [levelName, level] : mBacks)
    {
        const auto theirLevel = other.mBacks.find(levelName);
        // A level the other side does not know keeps its counters, those of its regions included.
        if (theirLevel == other.mBacks.end())
            continue;
        TakeTableCounters(level.mActions, theirLevel->second.mActions);
        for (auto& [regionName, table] : level.mRegions)
        {
            const auto theirRegion = theirLevel->second.mRegions.find(regionName);
            if (theirRegion != theirLevel->second.mRegions.end())
                TakeTableCounters(table, theirRegion->second);
        }
    }
}

bool SEpisodActions::FindEpisodAction(const wchar_t* name, SActionEntry*& out)
{
    return FindIn(mActions, name, out);
}

bool SEpisodActions::FindBackAction(const wchar_t* level, const wchar_t* name, SActionEntry*& out)
{
    if (!level)
        return false;
    const auto it = mBacks.find(level);
    // The order of the two operands matters: the iterator may be dereferenced only once the level
    // is known to exist.
    return it != mBacks.end() && FindIn(it->second.mActions, name, out);
}

bool SEpisodActions::FindRegionAction(const wchar_t* level, const wchar_t* region, const wchar_t* name,
                                      SActionEntry*& out)
{
    if (!level || !region)
        return false;
    const auto it = mBacks.find(level);
    if (it == mBacks.end())
        return false;
    const auto reg = it->second.mRegions.find(region);
    return reg != it->second.mRegions.end() && FindIn(reg->second, name, out);
}

// Hands the visitor one entry name after another and stops at the first true. A visitor that also
// stores a result, as in FindPairedName, therefore keeps the first match in search order.
template <class Visit> bool SEpisodActions::AnyEntry(Visit visit) const
{
    const auto anyIn = [&](const ActionTable& table)
    {
        for (const auto& entry : table)
            if (visit(entry.first))
                return true;
        return false;
    };
    if (anyIn(mActions))
        return true;
    for (const auto& level : mBacks)
    {
        if (anyIn(level.second.mActions))
            return true;
        for (const auto& region : level.second.mRegions)
            if (anyIn(region.second))
                return true;
    }
    return false;
}

bool SEpisodActions::HasActionWithToken(const wchar_t* prefix, const wchar_t* token) const
{
    // A string view must not be built from a null pointer, hence the literal in its place.
    const std::wstring_view prefixView = prefix ? prefix : L"";
    return AnyEntry(
        [&](const std::wstring& name)
        {
            if (!HasPrefix(name, prefixView))
                return false;
            return !token || TokenFollowsPrefix(name, prefixView.size(), token);
        });
}

bool SEpisodActions::FindPairedName(const wchar_t* prefix, const wchar_t* token, std::wstring& outName) const
{
    // Cleared before anything can fail, so a false result comes with an empty name, also for a
    // null token.
    outName.clear();
    if (!token)
        return false;
    const std::wstring_view prefixView = prefix ? prefix : L"";
    return AnyEntry(
        [&](const std::wstring& name)
        {
            if (!HasPrefix(name, prefixView))
                return false;
            // The search starts behind the prefix, so underscores inside the prefix do not count.
            // For the prefix Use, the name Use_Key_Door leaves Key_Door to be split.
            const size_t underscore = name.find(L'_', prefixView.size());
            if (underscore == std::wstring::npos)
                return false;
            std::vector<std::wstring> parts;
            SplitString(std::wstring_view(name).substr(underscore + 1), L"_", parts);
            // Names with more or fewer than two parts are passed over and the search goes on.
            if (parts.size() != 2)
                return false;
            // With the parts Key and Door, the token Key gives Door and the token Door gives Key.
            // This comparison is exact, unlike the one for the prefix.
            if (parts[0] == token)
                outName = parts[1];
            else if (parts[1] == token)
                outName = parts[0];
            else
                return false;
            return true;
        });
}

bool SEpisodActions::Write(BinaryWriter& out) const
{
    // The chain stops at the first failure, and what was written before it stays in the output.
    // Read must take the parts in this same order.
    return WriteActionTable(out, mActions) &&
           WriteNamedMap(out, mBacks, kSaveNameUnits,
                         [&](const SBackLogic& level) { return level.Write(out); });
}

bool SEpisodActions::Read(BinaryReader& in)
{
    Clear();
    // If the levels fail to read, the episode's own table stays filled, so after a false result
    // the contents are incomplete.
    return ReadActionTable(in, mActions) &&
           ReadNamedMap(in, mBacks, kSaveNameUnits, [&](SBackLogic& level) { return level.Read(in); });
}
