// The factories that map level, region and mini-game names to their classes, and those of cut-scenes
// and episode controllers. Names outside the tables give the base class (levels, regions) or nothing
// (mini-games).
#pragma once

#include <string>

class CBaseLevel;
class CBaseRegion;
class CBaseMiniGame;
class CRolik;
class CBaseEpisod;

CBaseLevel* CreateLevel(const std::wstring& file);
CBaseRegion* CreateRegion(const std::wstring& file);
// Null for any name that is not exactly "MiniGameNN" with a number of the table.
CBaseMiniGame* CreateMiniGame(const std::wstring& name);
// The name is not used.
CRolik* CreateRolik(const std::wstring& name, const std::wstring& file);
// The name is not used: the logic binds the controller to its episode.
CBaseEpisod* CreateEpisod(const std::wstring& name);

// The class each table gives for a name ("CBaseLevel", "CBaseRegion" outside the tables; null for a
// mini-game name outside its table). A class not built yet is made as its base class.
const wchar_t* LevelClassName(const std::wstring& file);
const wchar_t* RegionClassName(const std::wstring& file);
const wchar_t* MiniGameClassName(const std::wstring& name);
