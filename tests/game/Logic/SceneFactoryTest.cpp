// The level and region factories make each built scripted class for its scene file (any case), and the
// base class for a name whose class is not built or not listed.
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
#include "Logic/Factories.h"
#include "Regions/Level12Region1.h"
#include "Regions/Level12Region2.h"
#include "Regions/Level16Region2.h"
#include "Regions/Level17Region2.h"
#include "Regions/Level17Region5.h"
#include "Regions/Level18Region3.h"
#include "Regions/Level1Region2.h"
#include "Regions/Level22Region2.h"
#include "Regions/Level26Region3.h"
#include "Regions/Level2Region1.h"
#include "Regions/Level30Region2.h"
#include "Regions/Level34Region2.h"
#include "Regions/Level37Region2.h"
#include "Regions/Level39Region1.h"
#include "Regions/Level3Region3.h"
#include "Regions/Level40Region1.h"
#include "Regions/Level44Region3.h"
#include "Regions/Level44Region4.h"
#include "Regions/Level47Region1.h"
#include "Regions/Level47Region2.h"
#include "Regions/Level5Region2.h"
#include "Regions/Level8Region2.h"

#include <plat/wstr.h>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace
{

using LevelCheck = bool (*)(CBaseLevel*);
using RegionCheck = bool (*)(CBaseRegion*);
// Compares the exact dynamic class, where dynamic_cast would also accept a derived one. That
// matters for the fallback rows: a CLevel8-like subclass must not pass as CBaseLevel. Both
// template arguments are spelled out in the tables so that each instance has the plain signature
// LevelCheck or RegionCheck expects.
template <class T, class Base> bool Is(Base* scene)
{
    // The null test has to come first, because typeid on a dereferenced null pointer to a
    // polymorphic class throws std::bad_typeid. With it, a factory that returns null gives false
    // and a failed row instead of an exception that ends the whole test.
    return scene && typeid(*scene) == typeid(T);
}

// The rows mix the case of the stem and of the extension, as in BACK_015.xml and back_002.XML, so
// a case-sensitive look-up would drop those rows to the base class and fail them. The last row
// checks the opposite direction, that an unlisted name still yields an object and not null.
TEST(SceneFactory, ARegisteredLevelNameYieldsItsClass)
{
    // Each check is a function pointer, which lets rows for unrelated classes share one array
    // type. The rows don't depend on each other or on their order, so a new level needs one row
    // and its include.
    const std::pair<const wchar_t*, LevelCheck> levels[] = {
        {L"Back_000.xml", Is<CLevel0, CBaseLevel>},
        {L"Back_001.xml", Is<CLevel1, CBaseLevel>},
        {L"Back_014.xml", Is<CLevel14, CBaseLevel>},
        {L"BACK_015.xml", Is<CLevel15, CBaseLevel>},
        {L"Back_019.xml", Is<CLevel19, CBaseLevel>},
        {L"back_002.XML", Is<CLevel2, CBaseLevel>},
        {L"Back_011.xml", Is<CLevel11, CBaseLevel>},
        {L"Back_013.xml", Is<CLevel13, CBaseLevel>},
        {L"Back_025.xml", Is<CLevel25, CBaseLevel>},
        {L"Back_003.xml", Is<CLevel3, CBaseLevel>},
        {L"Back_004.xml", Is<CLevel4, CBaseLevel>},
        {L"Back_005.xml", Is<CLevel5, CBaseLevel>},
        {L"Back_006.xml", Is<CLevel6, CBaseLevel>},
        {L"Back_007.xml", Is<CLevel7, CBaseLevel>},
        {L"Back_038.xml", Is<CLevel38, CBaseLevel>},
        {L"Back_009.xml", Is<CLevel9, CBaseLevel>},
        {L"BACK_017.XML", Is<CLevel17, CBaseLevel>},
        {L"Back_024.xml", Is<CLevel24, CBaseLevel>},
        {L"back_026.xml", Is<CLevel26, CBaseLevel>},
        {L"Back_029.xml", Is<CLevel29, CBaseLevel>},
        {L"back_029_podvodoj.xml", Is<CLevel29PodVodoj, CBaseLevel>},
        {L"Back_021.xml", Is<CLevel21, CBaseLevel>},
        {L"Back_028.xml", Is<CLevel28, CBaseLevel>},
        {L"Back_036.xml", Is<CLevel36, CBaseLevel>},
        {L"Back_039.xml", Is<CLevel39, CBaseLevel>},
        {L"Back_030.xml", Is<CLevel30, CBaseLevel>},
        {L"back_040.xml", Is<CLevel40, CBaseLevel>},
        {L"Back_044.xml", Is<CLevel44, CBaseLevel>},
        {L"Back_027.xml", Is<CLevel27, CBaseLevel>},
        {L"BACK_035.xml", Is<CLevel35, CBaseLevel>},
        {L"Back_045.xml", Is<CLevel45, CBaseLevel>},
        {L"Back_037.xml", Is<CLevel37, CBaseLevel>},
        {L"back_047.XML", Is<CLevel47, CBaseLevel>},
        // Not listed: the base class.
        {L"Back_008.xml", Is<CBaseLevel, CBaseLevel>},
    };
    // A row that fails does not stop the loop, since the check inside is an EXPECT, so one run
    // reports every wrong name.
    for (const auto& [file, check] : levels)
    {
        // The factory hands back a raw pointer and the caller owns it. The unique_ptr deletes the
        // scene through its base type at the end of each pass, before the next one is made.
        std::unique_ptr<CBaseLevel> level(CreateLevel(file));
        // The check answers only true or false, so the file name is added to the message to tell
        // which row failed. It is converted because the message stream takes narrow text.
        EXPECT_TRUE(check(level.get())) << plat::WideToUtf8(file);
    }
}

// The class does not always follow from the file name: Back_006_reg_04.xml is served by
// CLevel3Region3, the class that Back_003_reg_03.xml also gets. The look-up therefore has to be a
// list, not a rule built from the numbers.
TEST(SceneFactory, ARegisteredRegionNameYieldsItsClass)
{
    // Back_012 shows that the whole name counts: regions 01 and 02 have classes of their own,
    // while region 03 of the same level falls back to CBaseRegion.
    const std::pair<const wchar_t*, RegionCheck> regions[] = {
        {L"Back_012_reg_02.xml", Is<CLevel12Region2, CBaseRegion>},
        {L"back_012_REG_02.xml", Is<CLevel12Region2, CBaseRegion>},
        {L"Back_044_reg_04.xml", Is<CLevel44Region4, CBaseRegion>},
        {L"Back_016_reg_02.xml", Is<CLevel16Region2, CBaseRegion>},
        {L"Back_018_reg_03.xml", Is<CLevel18Region3, CBaseRegion>},
        {L"Back_026_reg_03.xml", Is<CLevel26Region3, CBaseRegion>},
        {L"Back_030_reg_02.xml", Is<CLevel30Region2, CBaseRegion>},
        {L"Back_034_reg_02.xml", Is<CLevel34Region2, CBaseRegion>},
        {L"Back_037_reg_02.xml", Is<CLevel37Region2, CBaseRegion>},
        {L"Back_039_reg_01.xml", Is<CLevel39Region1, CBaseRegion>},
        {L"Back_044_reg_03.xml", Is<CLevel44Region3, CBaseRegion>},
        {L"Back_047_reg_01.xml", Is<CLevel47Region1, CBaseRegion>},
        {L"Back_047_reg_02.xml", Is<CLevel47Region2, CBaseRegion>},
        {L"Back_001_reg_02.xml", Is<CLevel1Region2, CBaseRegion>},
        {L"Back_002_reg_01.xml", Is<CLevel2Region1, CBaseRegion>},
        {L"Back_003_reg_03.xml", Is<CLevel3Region3, CBaseRegion>},
        {L"Back_005_reg_02.xml", Is<CLevel5Region2, CBaseRegion>},
        {L"Back_008_reg_02.xml", Is<CLevel8Region2, CBaseRegion>},
        {L"Back_012_reg_01.xml", Is<CLevel12Region1, CBaseRegion>},
        {L"Back_017_reg_02.xml", Is<CLevel17Region2, CBaseRegion>},
        {L"Back_017_reg_05.xml", Is<CLevel17Region5, CBaseRegion>},
        {L"Back_022_reg_02.xml", Is<CLevel22Region2, CBaseRegion>},
        {L"Back_006_reg_04.xml", Is<CLevel3Region3, CBaseRegion>},
        {L"Back_040_reg_01.xml", Is<CLevel40Region1, CBaseRegion>},
        {L"Back_012_reg_03.xml", Is<CBaseRegion, CBaseRegion>},
    };
    // Same scheme as for the levels, with one region created, checked and destroyed in each pass.
    for (const auto& [file, check] : regions)
    {
        // Owned here for the same reason as the level above, so a failed check leaks nothing.
        std::unique_ptr<CBaseRegion> region(CreateRegion(file));
        // Back_012_reg_02.xml is listed in two spellings, and the printed name tells which of them
        // failed.
        EXPECT_TRUE(check(region.get())) << plat::WideToUtf8(file);
    }
}

} // namespace
