// The logic tables of an episode: its own named actions and those of each level and region.
#pragma once

#include "Profiles/BackLogic.h"

struct SEpisodActions
{
    using BackMap = std::map<std::wstring, SBackLogic, plat::Utf16LessFn>;

    ActionTable mActions; // the episode's own actions
    BackMap mBacks;       // level name -> the level's logic

    void Clear();
    // Copies the run counter of every entry that both sides hold (same level, region and key); nothing
    // is added or removed and no other member changes.
    void TakeRunCounters(const SEpisodActions& other);

    // Exact look-ups; the out pointer lets the caller change the entry in place.
    bool FindEpisodAction(const wchar_t* name, SActionEntry*& out);
    bool FindBackAction(const wchar_t* level, const wchar_t* name, SActionEntry*& out);
    bool FindRegionAction(const wchar_t* level, const wchar_t* region, const wchar_t* name,
                          SActionEntry*& out);

    // Searches the episode's table, then each level's own table and its regions' tables, all in name
    // order, for an entry named prefix (any case) + "_" ... "_" + token [+ "_" ...]; only the first
    // occurrence of the token after the prefix counts. A null token takes any entry with the prefix.
    bool HasActionWithToken(const wchar_t* prefix, const wchar_t* token) const;
    // The first entry named prefix + "_" + A + "_" + B with A or B equal to the token gives the other.
    bool FindPairedName(const wchar_t* prefix, const wchar_t* token, std::wstring& outName) const;

    // The episode's table, the level count, then per level its name and SBackLogic form.
    bool Write(BinaryWriter& out) const;
    bool Read(BinaryReader& in);

  private:
    template <class Visit> bool AnyEntry(Visit visit) const;
};
