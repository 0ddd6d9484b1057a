// The factory tables of levels, regions and mini-games.
#include "Logic/Factories.h"

#include "EngineGlobals.h"
#include "Levels/BaseLevel.h"
#include "Levels/Level0.h"
#include "Levels/Level1.h"
#include "Levels/Level11.h"
#include "Levels/Level13.h"
#include "Levels/Level14.h"
#include "Levels/Level15.h"
#include "Levels/Level17.h"
#include "Levels/Level19.h"
#include "Levels/Level2.h"
#include "Levels/Level21.h"
#include "Levels/Level24.h"
#include "Levels/Level25.h"
#include "Levels/Level26.h"
#include "Levels/Level27.h"
#include "Levels/Level28.h"
#include "Levels/Level29.h"
#include "Levels/Level29PodVodoj.h"
#include "Levels/Level3.h"
#include "Levels/Level30.h"
#include "Levels/Level35.h"
#include "Levels/Level36.h"
#include "Levels/Level37.h"
#include "Levels/Level38.h"
#include "Levels/Level39.h"
#include "Levels/Level4.h"
#include "Levels/Level40.h"
#include "Levels/Level44.h"
#include "Levels/Level45.h"
#include "Levels/Level47.h"
#include "Levels/Level5.h"
#include "Levels/Level6.h"
#include "Levels/Level7.h"
#include "Levels/Level9.h"
#include "Logic/BaseEpisod.h"
#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/MiniGame01.h"
#include "MiniGame/MiniGame02.h"
#include "MiniGame/MiniGame03.h"
#include "MiniGame/MiniGame04.h"
#include "MiniGame/MiniGame05.h"
#include "MiniGame/MiniGame06.h"
#include "MiniGame/MiniGame07.h"
#include "MiniGame/MiniGame08.h"
#include "MiniGame/MiniGame09.h"
#include "MiniGame/MiniGame10.h"
#include "MiniGame/MiniGame11.h"
#include "MiniGame/MiniGame12.h"
#include "MiniGame/MiniGame13.h"
#include "MiniGame/MiniGame14.h"
#include "MiniGame/MiniGame15.h"
#include "MiniGame/MiniGame17.h"
#include "MiniGame/MiniGame18.h"
#include "MiniGame/MiniGame19.h"
#include "MiniGame/MiniGame20.h"
#include "MiniGame/MiniGame21.h"
#include "MiniGame/MiniGame22.h"
#include "MiniGame/MiniGame24.h"
#include "MiniGame/MiniGame25.h"
#include "MiniGame/MiniGame26.h"
#include "MiniGame/MiniGame30.h"
#include "MiniGame/MiniGame33.h"
#include "MiniGame/MiniGame34.h"
#include "MiniGame/MiniGame35.h"
#include "MiniGame/MiniGame36.h"
#include "MiniGame/MiniGame37.h"
#include "MiniGame/MiniGame38.h"
#include "MiniGame/MiniGame39.h"
#include "MiniGame/MiniGame40.h"
#include "MiniGame/MiniGame41.h"
#include "MiniGame/MiniGame42.h"
#include "MiniGame/MiniGame43.h"
#include "MiniGame/MiniGame44.h"
#include "MiniGame/MiniGame45.h"
#include "MiniGame/MiniGame47.h"
#include "MiniGame/MiniGame49.h"
#include "Regions/BaseRegion.h"
#include "Regions/Level12Region1.h"
#include "Regions/Level12Region2.h"
#include "Regions/Level16Region2.h"
#include "Regions/Level16Region3.h"
#include "Regions/Level17Region2.h"
#include "Regions/Level17Region5.h"
#include "Regions/Level18Region3.h"
#include "Regions/Level1Region2.h"
#include "Regions/Level22Region2.h"
#include "Regions/Level24Region5.h"
#include "Regions/Level26Region3.h"
#include "Regions/Level2Region1.h"
#include "Regions/Level30Region2.h"
#include "Regions/Level34Region2.h"
#include "Regions/Level37Region2.h"
#include "Regions/Level39Region1.h"
#include "Regions/Level3Region2.h"
#include "Regions/Level3Region3.h"
#include "Regions/Level40Region1.h"
#include "Regions/Level44Region3.h"
#include "Regions/Level44Region4.h"
#include "Regions/Level47Region1.h"
#include "Regions/Level47Region2.h"
#include "Regions/Level5Region2.h"
#include "Regions/Level7Region4.h"
#include "Regions/Level8Region2.h"
#include "Regions/Level8Region3.h"
#include "Roliki/Rolik.h"

#include <plat/wstr.h>

#include <array>
#include <cwchar>
#include <utility>

namespace
{

using NamePair = std::pair<const wchar_t*, const wchar_t*>;

// Turns the file and mini-game names of the game data into new objects of the matching C++ class.
// The work has two steps: a first table gives the class name as text, and a second table gives the
// function that makes that class. Levels and regions without a row of their own fall back to their
// base class, while an unknown mini-game name gives null. The tables are constant and nothing made
// here is kept, so the calls share no changing state and the caller holds the only pointer
// returned.
constexpr std::array kLevelClasses{
    NamePair{L"Back_000.xml", L"CLevel0"},
    NamePair{L"Back_001.xml", L"CLevel1"},
    NamePair{L"Back_002.xml", L"CLevel2"},
    NamePair{L"Back_003.xml", L"CLevel3"},
    NamePair{L"Back_004.xml", L"CLevel4"},
    NamePair{L"Back_005.xml", L"CLevel5"},
    NamePair{L"Back_006.xml", L"CLevel6"},
    NamePair{L"Back_007.xml", L"CLevel7"},
    NamePair{L"Back_009.xml", L"CLevel9"},
    NamePair{L"Back_011.xml", L"CLevel11"},
    NamePair{L"Back_013.xml", L"CLevel13"},
    NamePair{L"Back_014.xml", L"CLevel14"},
    NamePair{L"Back_015.xml", L"CLevel15"},
    NamePair{L"Back_017.xml", L"CLevel17"},
    NamePair{L"Back_019.xml", L"CLevel19"},
    NamePair{L"Back_021.xml", L"CLevel21"},
    NamePair{L"Back_024.xml", L"CLevel24"},
    NamePair{L"Back_025.xml", L"CLevel25"},
    NamePair{L"Back_026.xml", L"CLevel26"},
    NamePair{L"Back_027.xml", L"CLevel27"},
    NamePair{L"Back_028.xml", L"CLevel28"},
    NamePair{L"Back_029.xml", L"CLevel29"},
    NamePair{L"Back_029_PodVodoj.xml", L"CLevel29PodVodoj"},
    NamePair{L"Back_030.xml", L"CLevel30"},
    NamePair{L"Back_035.xml", L"CLevel35"},
    NamePair{L"Back_036.xml", L"CLevel36"},
    NamePair{L"Back_037.xml", L"CLevel37"},
    NamePair{L"Back_038.xml", L"CLevel38"},
    NamePair{L"Back_039.xml", L"CLevel39"},
    NamePair{L"Back_040.xml", L"CLevel40"},
    NamePair{L"Back_044.xml", L"CLevel44"},
    NamePair{L"Back_045.xml", L"CLevel45"},
    NamePair{L"Back_047.xml", L"CLevel47"},
};

// A file needs a row only if its region has a class of its own. Two files may share one:
// Back_003_reg_03.xml and Back_006_reg_04.xml both lead to CLevel3Region3, and each call still
// makes a separate object. The array takes its size from its rows, so a new row needs no count
// changed.
constexpr std::array kRegionClasses{
    NamePair{L"Back_001_reg_02.xml", L"CLevel1Region2"},
    NamePair{L"Back_002_reg_01.xml", L"CLevel2Region1"},
    NamePair{L"Back_003_reg_02.xml", L"CLevel3Region2"},
    NamePair{L"Back_003_reg_03.xml", L"CLevel3Region3"},
    NamePair{L"Back_005_reg_02.xml", L"CLevel5Region2"},
    NamePair{L"Back_006_reg_04.xml", L"CLevel3Region3"},
    NamePair{L"Back_007_reg_04.xml", L"CLevel7Region4"},
    NamePair{L"Back_008_reg_02.xml", L"CLevel8Region2"},
    NamePair{L"Back_008_reg_03.xml", L"CLevel8Region3"},
    NamePair{L"Back_012_reg_01.xml", L"CLevel12Region1"},
    NamePair{L"Back_012_reg_02.xml", L"CLevel12Region2"},
    NamePair{L"Back_016_reg_02.xml", L"CLevel16Region2"},
    NamePair{L"Back_016_reg_03.xml", L"CLevel16Region3"},
    NamePair{L"Back_017_reg_02.xml", L"CLevel17Region2"},
    NamePair{L"Back_017_reg_05.xml", L"CLevel17Region5"},
    NamePair{L"Back_018_reg_03.xml", L"CLevel18Region3"},
    NamePair{L"Back_022_reg_02.xml", L"CLevel22Region2"},
    NamePair{L"Back_024_reg_05.xml", L"CLevel24Region5"},
    NamePair{L"Back_026_reg_03.xml", L"CLevel26Region3"},
    NamePair{L"Back_030_reg_02.xml", L"CLevel30Region2"},
    NamePair{L"Back_034_reg_02.xml", L"CLevel34Region2"},
    NamePair{L"Back_037_reg_02.xml", L"CLevel37Region2"},
    NamePair{L"Back_039_reg_01.xml", L"CLevel39Region1"},
    NamePair{L"Back_040_reg_01.xml", L"CLevel40Region1"},
    NamePair{L"Back_044_reg_03.xml", L"CLevel44Region3"},
    NamePair{L"Back_044_reg_04.xml", L"CLevel44Region4"},
    NamePair{L"Back_047_reg_01.xml", L"CLevel47Region1"},
    NamePair{L"Back_047_reg_02.xml", L"CLevel47Region2"},
};

// The numbers of the mini-games that exist, with their class names.
constexpr std::array kMiniGames{
    NamePair{L"MiniGame01", L"CMiniGame01"}, NamePair{L"MiniGame02", L"CMiniGame02"},
    NamePair{L"MiniGame03", L"CMiniGame03"}, NamePair{L"MiniGame04", L"CMiniGame04"},
    NamePair{L"MiniGame05", L"CMiniGame05"}, NamePair{L"MiniGame06", L"CMiniGame06"},
    NamePair{L"MiniGame07", L"CMiniGame07"}, NamePair{L"MiniGame08", L"CMiniGame08"},
    NamePair{L"MiniGame09", L"CMiniGame09"}, NamePair{L"MiniGame10", L"CMiniGame10"},
    NamePair{L"MiniGame11", L"CMiniGame11"}, NamePair{L"MiniGame12", L"CMiniGame12"},
    NamePair{L"MiniGame13", L"CMiniGame13"}, NamePair{L"MiniGame14", L"CMiniGame14"},
    NamePair{L"MiniGame15", L"CMiniGame15"}, NamePair{L"MiniGame17", L"CMiniGame17"},
    NamePair{L"MiniGame18", L"CMiniGame18"}, NamePair{L"MiniGame19", L"CMiniGame19"},
    NamePair{L"MiniGame20", L"CMiniGame20"}, NamePair{L"MiniGame21", L"CMiniGame21"},
    NamePair{L"MiniGame22", L"CMiniGame22"}, NamePair{L"MiniGame24", L"CMiniGame24"},
    NamePair{L"MiniGame25", L"CMiniGame25"}, NamePair{L"MiniGame26", L"CMiniGame26"},
    NamePair{L"MiniGame30", L"CMiniGame30"}, NamePair{L"MiniGame33", L"CMiniGame33"},
    NamePair{L"MiniGame34", L"CMiniGame34"}, NamePair{L"MiniGame35", L"CMiniGame35"},
    NamePair{L"MiniGame36", L"CMiniGame36"}, NamePair{L"MiniGame37", L"CMiniGame37"},
    NamePair{L"MiniGame38", L"CMiniGame38"}, NamePair{L"MiniGame39", L"CMiniGame39"},
    NamePair{L"MiniGame40", L"CMiniGame40"}, NamePair{L"MiniGame41", L"CMiniGame41"},
    NamePair{L"MiniGame42", L"CMiniGame42"}, NamePair{L"MiniGame43", L"CMiniGame43"},
    NamePair{L"MiniGame44", L"CMiniGame44"}, NamePair{L"MiniGame45", L"CMiniGame45"},
    NamePair{L"MiniGame47", L"CMiniGame47"}, NamePair{L"MiniGame49", L"CMiniGame49"},
};

// The mini-game classes built so far; the other names of the table get the base class.
template <class Game> CBaseMiniGame* MakeMiniGame(dvkgame::CGameCore* core)
{
    // A constructor has no address that a table could hold, so each class gets this small function
    // instead. The instances share one signature, and the new object is returned as a pointer to
    // the base class.
    return new Game(core);
}
using MiniGameMaker = CBaseMiniGame* (*)(dvkgame::CGameCore*);
// The text must match the class name in kMiniGames letter for letter, since the two are compared
// with wcscmp. The compiler does not check this: a misspelt row still builds, but its game is then
// made as the base class. The order of the rows does not matter, because no name occurs twice.
constexpr std::pair<const wchar_t*, MiniGameMaker> kBuiltMiniGames[] = {
    {L"CMiniGame01", MakeMiniGame<CMiniGame01>}, {L"CMiniGame02", MakeMiniGame<CMiniGame02>},
    {L"CMiniGame03", MakeMiniGame<CMiniGame03>}, {L"CMiniGame04", MakeMiniGame<CMiniGame04>},
    {L"CMiniGame05", MakeMiniGame<CMiniGame05>}, {L"CMiniGame07", MakeMiniGame<CMiniGame07>},
    {L"CMiniGame15", MakeMiniGame<CMiniGame15>}, {L"CMiniGame08", MakeMiniGame<CMiniGame08>},
    {L"CMiniGame09", MakeMiniGame<CMiniGame09>}, {L"CMiniGame10", MakeMiniGame<CMiniGame10>},
    {L"CMiniGame43", MakeMiniGame<CMiniGame43>}, {L"CMiniGame11", MakeMiniGame<CMiniGame11>},
    {L"CMiniGame13", MakeMiniGame<CMiniGame13>}, {L"CMiniGame14", MakeMiniGame<CMiniGame14>},
    {L"CMiniGame19", MakeMiniGame<CMiniGame19>}, {L"CMiniGame20", MakeMiniGame<CMiniGame20>},
    {L"CMiniGame21", MakeMiniGame<CMiniGame21>}, {L"CMiniGame22", MakeMiniGame<CMiniGame22>},
    {L"CMiniGame25", MakeMiniGame<CMiniGame25>}, {L"CMiniGame42", MakeMiniGame<CMiniGame42>},
    {L"CMiniGame24", MakeMiniGame<CMiniGame24>}, {L"CMiniGame41", MakeMiniGame<CMiniGame41>},
    {L"CMiniGame44", MakeMiniGame<CMiniGame44>}, {L"CMiniGame45", MakeMiniGame<CMiniGame45>},
    {L"CMiniGame49", MakeMiniGame<CMiniGame49>}, {L"CMiniGame36", MakeMiniGame<CMiniGame36>},
    {L"CMiniGame33", MakeMiniGame<CMiniGame33>}, {L"CMiniGame39", MakeMiniGame<CMiniGame39>},
    {L"CMiniGame35", MakeMiniGame<CMiniGame35>}, {L"CMiniGame34", MakeMiniGame<CMiniGame34>},
    {L"CMiniGame37", MakeMiniGame<CMiniGame37>}, {L"CMiniGame12", MakeMiniGame<CMiniGame12>},
    {L"CMiniGame18", MakeMiniGame<CMiniGame18>}, {L"CMiniGame17", MakeMiniGame<CMiniGame17>},
    {L"CMiniGame06", MakeMiniGame<CMiniGame06>}, {L"CMiniGame38", MakeMiniGame<CMiniGame38>},
    {L"CMiniGame40", MakeMiniGame<CMiniGame40>}, {L"CMiniGame30", MakeMiniGame<CMiniGame30>},
    {L"CMiniGame26", MakeMiniGame<CMiniGame26>}, {L"CMiniGame47", MakeMiniGame<CMiniGame47>},
};

// The level and region classes built so far; the other names of the tables get the base class.
template <class Level> CBaseLevel* MakeLevel()
{
    // Unlike the mini-game makers this passes no core, so a class listed in kBuiltLevels must have
    // a constructor that works without arguments.
    return new Level();
}
using LevelMaker = CBaseLevel* (*)();
// clang-format off
constexpr std::pair<const wchar_t*, LevelMaker> kBuiltLevels[] = {
    {L"CLevel0", MakeLevel<CLevel0>},
    {L"CLevel1", MakeLevel<CLevel1>},
    {L"CLevel2", MakeLevel<CLevel2>},
    {L"CLevel3", MakeLevel<CLevel3>},
    {L"CLevel4", MakeLevel<CLevel4>},
    {L"CLevel5", MakeLevel<CLevel5>},
    {L"CLevel6", MakeLevel<CLevel6>},
    {L"CLevel7", MakeLevel<CLevel7>},
    {L"CLevel9", MakeLevel<CLevel9>},
    {L"CLevel11", MakeLevel<CLevel11>},
    {L"CLevel13", MakeLevel<CLevel13>},
    {L"CLevel14", MakeLevel<CLevel14>},
    {L"CLevel15", MakeLevel<CLevel15>},
    {L"CLevel17", MakeLevel<CLevel17>},
    {L"CLevel19", MakeLevel<CLevel19>},
    {L"CLevel21", MakeLevel<CLevel21>},
    {L"CLevel24", MakeLevel<CLevel24>},
    {L"CLevel25", MakeLevel<CLevel25>},
    {L"CLevel26", MakeLevel<CLevel26>},
    {L"CLevel27", MakeLevel<CLevel27>},
    {L"CLevel28", MakeLevel<CLevel28>},
    {L"CLevel29", MakeLevel<CLevel29>},
    {L"CLevel30", MakeLevel<CLevel30>},
    {L"CLevel29PodVodoj", MakeLevel<CLevel29PodVodoj>},
    {L"CLevel35", MakeLevel<CLevel35>},
    {L"CLevel36", MakeLevel<CLevel36>},
    {L"CLevel37", MakeLevel<CLevel37>},
    {L"CLevel38", MakeLevel<CLevel38>},
    {L"CLevel39", MakeLevel<CLevel39>},
    {L"CLevel40", MakeLevel<CLevel40>},
    {L"CLevel44", MakeLevel<CLevel44>},
    {L"CLevel45", MakeLevel<CLevel45>},
    {L"CLevel47", MakeLevel<CLevel47>},
};
// clang-format on

template <class Region> CBaseRegion* MakeRegion()
{
    // Works like MakeLevel, with CBaseRegion as the common type; a class that does not derive from
    // it fails to compile when its row is added.
    return new Region();
}
using RegionMaker = CBaseRegion* (*)();
// clang-format off
constexpr std::pair<const wchar_t*, RegionMaker> kBuiltRegions[] = {
    {L"CLevel12Region2", MakeRegion<CLevel12Region2>},
    {L"CLevel3Region2", MakeRegion<CLevel3Region2>},
    {L"CLevel7Region4", MakeRegion<CLevel7Region4>},
    {L"CLevel8Region3", MakeRegion<CLevel8Region3>},
    {L"CLevel16Region3", MakeRegion<CLevel16Region3>},
    {L"CLevel24Region5", MakeRegion<CLevel24Region5>},
    {L"CLevel44Region4", MakeRegion<CLevel44Region4>},
    {L"CLevel16Region2", MakeRegion<CLevel16Region2>},
    {L"CLevel18Region3", MakeRegion<CLevel18Region3>},
    {L"CLevel26Region3", MakeRegion<CLevel26Region3>},
    {L"CLevel30Region2", MakeRegion<CLevel30Region2>},
    {L"CLevel34Region2", MakeRegion<CLevel34Region2>},
    {L"CLevel37Region2", MakeRegion<CLevel37Region2>},
    {L"CLevel39Region1", MakeRegion<CLevel39Region1>},
    {L"CLevel44Region3", MakeRegion<CLevel44Region3>},
    {L"CLevel47Region1", MakeRegion<CLevel47Region1>},
    {L"CLevel47Region2", MakeRegion<CLevel47Region2>},
    {L"CLevel1Region2", MakeRegion<CLevel1Region2>},
    {L"CLevel2Region1", MakeRegion<CLevel2Region1>},
    {L"CLevel3Region3", MakeRegion<CLevel3Region3>},
    {L"CLevel5Region2", MakeRegion<CLevel5Region2>},
    {L"CLevel8Region2", MakeRegion<CLevel8Region2>},
    {L"CLevel12Region1", MakeRegion<CLevel12Region1>},
    {L"CLevel17Region2", MakeRegion<CLevel17Region2>},
    {L"CLevel17Region5", MakeRegion<CLevel17Region5>},
    {L"CLevel22Region2", MakeRegion<CLevel22Region2>},
    {L"CLevel40Region1", MakeRegion<CLevel40Region1>},
};
// clang-format on

// The built class of that name made, or the base class.
template <class Base, class Table> Base* MakeBuilt(const Table& table, const wchar_t* cls)
{
    // The rows are searched in turn and the first equal name wins. Case counts here, as both texts
    // come from the tables of this program and not from data files. cls must not be null, because
    // wcscmp would read through it; LevelClassName and RegionClassName keep to that.
    for (const auto& [built, make] : table)
        if (std::wcscmp(built, cls) == 0)
            return make();
    // Also the normal way to the base class: the text CBaseLevel or CBaseRegion has no row in its
    // table, so the search runs to the end and arrives here.
    return new Base();
}

// Returns the class name from the first row whose key equals the name, or null if there is none.
// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
template <class Table> const wchar_t* FindClass(const Table& table, const std::wstring& name, bool ignoreCase)
{
    // Both forms compare the whole text, so a folder in front or a missing extension prevents a
    // match. With ignoreCase, back_006.XML finds the row of Back_006.xml; without it, minigame01
    // does not find MiniGame01.
    for (const auto& [key, cls] : table)
        if (ignoreCase ? plat::IEqualsAscii(key, name) : name == key)
            return cls;
    return nullptr;
}

} // namespace

// Gives a usable name for every file and never null, which MakeBuilt depends on.
const wchar_t* LevelClassName(const std::wstring& file)
{
    const wchar_t* cls = FindClass(kLevelClasses, file, true);
    // Back_008.xml, for example, has no row and gives CBaseLevel, although two of its regions have
    // classes of their own.
    return cls != nullptr ? cls : L"CBaseLevel";
}

// Follows the same rule as LevelClassName, with the region table and its own base class.
// Back_008_reg_02.xml gives CLevel8Region2, while Back_008_reg_01.xml has no row and gives
// CBaseRegion.
const wchar_t* RegionClassName(const std::wstring& file)
{
    const wchar_t* cls = FindClass(kRegionClasses, file, true);
    return cls != nullptr ? cls : L"CBaseRegion";
}

// Returns null for a name outside the table, unlike the level and region versions, so the caller
// has to check. Here the table also decides which mini-games exist, and a base-class name would
// hide that a game is unknown.
const wchar_t* MiniGameClassName(const std::wstring& name)
{
    // The case must match exactly. RunMiniGame is more lenient: it ignores case when it looks for
    // a game among those already made.
    return FindClass(kMiniGames, name, false);
}

// Makes a new level on each call, even for the same file, and the caller takes over the pointer.
// The file name only selects the class and is not handed to the object, so the level does not
// learn from here which file it belongs to.
CBaseLevel* CreateLevel(const std::wstring& file)
{
    // Back_029_PodVodoj.xml first becomes the text CLevel29PodVodoj, and the row of that name then
    // makes the object. A new level class therefore needs a row in both tables; with only one of
    // them the file gets a CBaseLevel.
    return MakeBuilt<CBaseLevel>(kBuiltLevels, LevelClassName(file));
}

// As with CreateLevel, the caller owns the new region, and the file name is used for nothing but
// the choice of class.
CBaseRegion* CreateRegion(const std::wstring& file)
{
    return MakeBuilt<CBaseRegion>(kBuiltRegions, RegionClassName(file));
}

// The result can be null, in contrast to CreateLevel and CreateRegion, which always return an
// object.
CBaseMiniGame* CreateMiniGame(const std::wstring& name)
{
    const wchar_t* cls = MiniGameClassName(name);
    // MiniGame16, for example, is not in kMiniGames and ends here. The check must come before the
    // loop, since wcscmp cannot take a null class name.
    if (cls == nullptr)
        return nullptr;
    // MakeBuilt does not fit here: these makers take the game core, and the base class below needs
    // the name as well.
    for (const auto& [built, make] : kBuiltMiniGames)
        if (std::wcscmp(built, cls) == 0)
            return make(gGameCore);
    // The base class serves every game through one type, so it is given the name; a class of its
    // own gets only the core.
    return new CBaseMiniGame(gGameCore, name);
}

// Cut-scenes have a single class, so there is no table to search and no name that could be
// unknown. The object is told its file, and the name parameter is ignored.
CRolik* CreateRolik(const std::wstring& /*name*/, const std::wstring& file)
{
    // gGameCore is read at the moment of the call, here and for the mini-games, so it has to be
    // set before these objects are made.
    return new CRolik(gGameCore, file);
}

// All episodes use the same controller class, whatever the name. What tells them apart has to be
// given to the object afterwards, as the constructor receives nothing.
CBaseEpisod* CreateEpisod(const std::wstring& /*name*/)
{
    return new CBaseEpisod();
}
