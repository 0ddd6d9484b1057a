// The registries and factories: the class tables, the list files of levels, regions, mini-games and
// cut-scenes, the loading-screen progress, the dialog players and the look-ups by name.
#include "LoadProgress.h"
#include "Logic/Factories.h"
#include "LogicFixture.h"

#include <dvkgame/DialogManager.h>
#include <dvkgame/GUIForm.h>
#include <plat/win32types.h>

#include <memory>

namespace
{

using logictest::FakeLevel;
using logictest::LogicTest;

// Checks how names from the list files become objects: first the tables that pick a class for a
// file or game name, then the loaders that create the objects, put them in global registries and
// advance the loading screen. The list loaders return 1 on success and 0 with an error message on
// failure, keeping what was registered before a bad entry. The fixture supplies a fresh progress
// counter through a global, so each test can compare the exact sum its loads produced. The object
// factories are replaceable, which lets tests inject an overlay or dialog player that fails.
TEST(FactoryTables, FileNamesIgnoreCaseAndUnknownNamesGiveTheBase)
{
    // The whole file name is compared, extension included: Back_001 without .xml falls back to the
    // base class, as does a number that has no class of its own.
    const std::pair<const wchar_t*, const wchar_t*> levels[] = {
        {L"Back_000.xml", L"CLevel0"},
        {L"back_001.XML", L"CLevel1"},
        {L"BACK_029_PODVODOJ.xml", L"CLevel29PodVodoj"},
        {L"Back_047.xml", L"CLevel47"},
        {L"Back_008.xml", L"CBaseLevel"},
        {L"Back_001", L"CBaseLevel"},
    };
    for (const auto& [file, cls] : levels)
        EXPECT_STREQ(LevelClassName(file), cls) << plat::WideToUtf8(file);

    // Two different files may share a class: Back_006_reg_04 and Back_003_reg_03 both give
    // CLevel3Region3.
    const std::pair<const wchar_t*, const wchar_t*> regions[] = {
        {L"Back_006_reg_04.xml", L"CLevel3Region3"},
        {L"back_003_REG_03.xml", L"CLevel3Region3"},
        {L"Back_047_reg_02.xml", L"CLevel47Region2"},
        {L"Back_047_reg_03.xml", L"CBaseRegion"},
    };
    for (const auto& [file, cls] : regions)
        EXPECT_STREQ(RegionClassName(file), cls) << plat::WideToUtf8(file);

    // An unlisted file still yields an object, and the caller owns it.
    std::unique_ptr<CBaseLevel> level(CreateLevel(L"Back_999.xml"));
    EXPECT_NE(level, nullptr);
    std::unique_ptr<CBaseRegion> region(CreateRegion(L"Back_999_reg_01.xml"));
    EXPECT_NE(region, nullptr);
}

TEST(FactoryTables, MiniGameNamesAreExactAndOnlyTheListedNumbersExist)
{
    int existing = 0;
    for (int n = 0; n <= 50; ++n)
    {
        // The number is padded to two digits, so 5 gives MiniGame05 and the class CMiniGame05.
        const std::wstring name = plat::WFormat(L"MiniGame%02d", n);
        const wchar_t* cls = MiniGameClassName(name);
        if (cls == nullptr)
            continue;
        ++existing;
        EXPECT_EQ(std::wstring(cls), L"C" + name);
    }
    // Of the 51 numbers tried, 40 have a class. The list below names nine of the gaps, then three
    // misspellings of number 5: lower case, no padding and a trailing space.
    EXPECT_EQ(existing, 40);
    for (const wchar_t* missing :
         {L"MiniGame16", L"MiniGame23", L"MiniGame27", L"MiniGame28", L"MiniGame29", L"MiniGame31",
          L"MiniGame32", L"MiniGame46", L"MiniGame48", L"minigame05", L"MiniGame5", L"MiniGame05 "})
        EXPECT_EQ(CreateMiniGame(missing), nullptr) << plat::WideToUtf8(missing);

    std::unique_ptr<CBaseMiniGame> game(CreateMiniGame(L"MiniGame05"));
    ASSERT_NE(game, nullptr);
    // The factory itself names a mini-game, unlike a cut-scene, which gets its name from the
    // loader.
    EXPECT_EQ(game->GetName(), L"MiniGame05");
}

class RegistriesTest : public LogicTest
{
  protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        // The loaders report to this global. The counter belongs to the fixture, so it starts
        // afresh for each test and the pointer is reset in TearDown.
        gLoadProgress = &mProgress;
    }
    void TearDown() override
    {
        gLoadProgress = nullptr;
        LogicTest::TearDown();
    }
    CLoadProgress mProgress;
};

TEST_F(RegistriesTest, LevelsAreLoadedNamedAndSkippedWithoutXml)
{
    // Both the element name and the Xml attribute are accepted in any case, so three of the four
    // entries load.
    Write("Data/Level/Levels.xml",
          "<Levels><Level Xml='Back_001.xml'/><Level/><level XML='Back_002.xml'/><Level Xml='Back_003.xml'/>"
          "</Levels>");
    // Older reports are cleared so that the warnings collected below come from this load alone.
    dvkcore::ClearLogReports();
    ASSERT_EQ(mLogic->LoadLevels(), 1);
    ASSERT_EQ(gLevels.size(), 3u);
    std::vector<std::wstring> warnings;
    for (const auto& r : dvkcore::GetLogReports())
        if (r.level == dvkcore::ELogLevel::Warning)
            warnings.push_back(r.message);
    EXPECT_EQ(warnings,
              std::vector<std::wstring>{L"Data\\Level\\Levels.xml: Level at line 1 has no Xml; skipped."});
    // The skipped entry leaves no gap: index 1 is Back_002. The name stays as written in the list,
    // while the path gets the level folder in front.
    EXPECT_EQ(gLevels[1]->GetName(), L"Back_002.xml");
    EXPECT_EQ(static_cast<FakeLevel*>(gLevels[1])->mPath, L"Data\\Level\\Back_002.xml");
    // Progress after every second level only.
    EXPECT_NEAR(mProgress.GetProgress(), 1.0411111f, 1e-5f);
}

TEST_F(RegistriesTest, ListFailuresAreReported)
{
    struct SCase
    {
        const char* file;
        const char* text; // null: no file
        // The loader under test, as a member pointer, so that one loop serves three loaders.
        int (CLogic::*load)();
        const wchar_t* message;
    };
    // For each list the cases go from no file to a wrong root element; levels and mini-games add a
    // good entry followed by one that fails, and that message names the failing entry.
    const SCase cases[] = {
        {"Data/Level/Levels.xml", nullptr, &CLogic::LoadLevels, L"No load file for info levels."},
        {"Data/Level/Levels.xml", "<Other/>", &CLogic::LoadLevels, L"No find teg levels."},
        {"Data/Level/Levels.xml", "<Levels><Level Xml='A.xml'/><Level Xml='Broken.xml'/></Levels>",
         &CLogic::LoadLevels, L"Load level Broken.xml"},
        {"Data/MiniGame/MiniGames.xml", nullptr, &CLogic::LoadMiniGames,
         L"No load file for info mini games."},
        {"Data/MiniGame/MiniGames.xml", "<Games/>", &CLogic::LoadMiniGames, L"No find teg MiniGame."},
        {"Data/MiniGame/MiniGames.xml",
         "<MiniGame><Game Name='MiniGame01'/><Game Name='MiniGame13'/></MiniGame>", &CLogic::LoadMiniGames,
         L"Init mini game MiniGame13"},
        {"Data/Roliki/Roliki.xml", nullptr, &CLogic::LoadRoliki, L"No load file for info roliki."},
        {"Data/Roliki/Roliki.xml", "<Rolik/>", &CLogic::LoadRoliki, L"No find teg Roliki."},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(plat::WideToUtf8(c.message));
        // The cases share one folder, so the file of the previous case is removed first; otherwise
        // a case with null text would read it.
        std::filesystem::remove(mDir.Path() / c.file);
        if (c.text != nullptr)
            Write(c.file, c.text);
        Errors();
        EXPECT_EQ((mLogic.get()->*c.load)(), 0);
        EXPECT_EQ(Errors(), std::vector<std::wstring>{c.message});
    }
    // A failing loader keeps what it registered before the failure.
    EXPECT_EQ(gMiniGames.size(), 1u);
}

TEST_F(RegistriesTest, RegionsNeedTheirFrameFormAndAdvanceEveryTenth)
{
    std::string list = "<Regions>";
    for (int i = 0; i < 21; ++i)
        list += "<Region Xml='Back_" + std::to_string(i) + "_reg_01.xml'/>";
    Write("Data/Regions/Regions.xml", list + "</Regions>");
    // The list is valid here, so the missing frame form alone makes the load fail.
    EXPECT_EQ(mLogic->LoadRegions(), 0);
    EXPECT_EQ(Errors(), std::vector<std::wstring>{L"Load form for regions"});

    Write("Data/Regions/FormRegion.xml", "<Form/>");
    ASSERT_EQ(mLogic->LoadRegions(), 1);
    ASSERT_NE(gRegionForm, nullptr);
    // Exactly 21 regions shows that the failed call above left none behind.
    EXPECT_EQ(gRegions.size(), 21u);
    // Steps fall after the 10th and the 20th region and the 21st adds nothing: 2 * 0.75454545 is
    // about 1.509.
    EXPECT_NEAR(mProgress.GetProgress(), 2 * 0.75454545f, 1e-5f);
    // Look-up ignores case, and the registry keeps list order, so the file numbered 7 is at index
    // 7.
    EXPECT_EQ(mLogic->FindRegion(L"BACK_7_REG_01.XML"), gRegions[7]);
    EXPECT_EQ(mLogic->FindRegion(L"Back_7_reg_02.xml"), nullptr);
}

TEST_F(RegistriesTest, RegionListFailuresAreReported)
{
    // The form is in place from the start, so each failure below comes from the list or from a
    // region.
    Write("Data/Regions/FormRegion.xml", "<Form/>");
    const std::pair<const char*, const wchar_t*> cases[] = {
        {nullptr, L"No load file for info regions."},
        {"<Other/>", L"No find teg Regions."},
        {"<Regions><Region Xml='A_reg.xml'/><Region Xml='Broken_reg.xml'/></Regions>",
         L"Load region Broken_reg.xml"},
    };
    for (const auto& [text, message] : cases)
    {
        SCOPED_TRACE(plat::WideToUtf8(message));
        std::filesystem::remove(mDir.Path() / "Data/Regions/Regions.xml");
        if (text != nullptr)
            Write("Data/Regions/Regions.xml", text);
        Errors();
        EXPECT_EQ(mLogic->LoadRegions(), 0);
        EXPECT_EQ(Errors(), std::vector<std::wstring>{message});
    }
    // The region before the failing one stays registered.
    ASSERT_EQ(gRegions.size(), 1u);
    EXPECT_EQ(gRegions[0]->GetName(), L"A_reg.xml");
}

TEST_F(RegistriesTest, MiniGamesSkipUnknownNamesAndAreFoundWithoutCase)
{
    // Three entries are passed over: minigame02 because creation needs the exact case, one without
    // a Name, and MiniGame16 because it has no class. That puts MiniGame05 at index 2.
    Write("Data/MiniGame/MiniGames.xml",
          "<MiniGame><Game Name='MiniGame01'/><Game Name='minigame02'/><Game/><Game Name='MiniGame16'/>"
          "<Game Name='MiniGame03'/><Game Name='MiniGame05'/></MiniGame>");
    ASSERT_EQ(mLogic->LoadMiniGames(), 1);
    ASSERT_EQ(gMiniGames.size(), 3u);
    EXPECT_NEAR(mProgress.GetProgress(), 0.7653061f, 1e-5f);
    // Finding ignores case although creating does not. MiniGame02 is not found because its entry
    // was never created.
    EXPECT_EQ(mLogic->FindMiniGame(L"minigame05"), gMiniGames[2]);
    EXPECT_EQ(mLogic->FindMiniGame(L"MiniGame02"), nullptr);
}

TEST_F(RegistriesTest, FirstCutSceneOfANameWinsAndEntriesNeedBothAttributes)
{
    // The registry key is case-sensitive, so r1 is a separate cut-scene and not a repeat of R1.
    // The entries lacking File or Name are dropped, which leaves two.
    LoadRoliki("<Rolik Name='R1' File='first.xml'/><Rolik Name='R1' File='second.xml'/>"
               "<Rolik Name='R2'/><Rolik File='x.xml'/><Rolik Name='r1' File='lower.xml'/>");
    ASSERT_EQ(gRoliki.size(), 2u);
    EXPECT_EQ(gRoliki[L"R1"]->GetFile(), L"first.xml");
    EXPECT_EQ(gRoliki[L"r1"]->GetFile(), L"lower.xml");
    // The standard factory leaves the name empty. Loading through that same factory below gives a
    // named object, so it is the loader that sets the name.
    std::unique_ptr<CRolik> plain(CreateRolik(L"Plain", L"p.xml"));
    EXPECT_TRUE(plain->GetName().empty());
    mLogic->mFactories.rolik = CreateRolik;
    LoadRoliki("<Rolik Name='Plain' File='p.xml'/>");
    EXPECT_EQ(gRoliki[L"Plain"]->GetName(), L"Plain");
    EXPECT_NE(gRolikInterface, nullptr);
    // Loading cut-scenes does not move the loading screen.
    EXPECT_NEAR(mProgress.GetProgress(), 0.0f, 1e-6f);
}

TEST_F(RegistriesTest, OverlayFailureStopsTheCutSceneLoader)
{
    struct SBadOverlay : CRolikInterface
    {
        SBadOverlay() : CRolikInterface(nullptr) {}
        // A negative result is what the loader treats as a failed overlay.
        int LoadInterface(const std::wstring&) override { return -1; }
    };
    // The factory both stores the overlay in the global and returns it.
    mLogic->mFactories.rolikInterface = [] { return gRolikInterface = new SBadOverlay(); };
    Write("Data/Roliki/Roliki.xml", "<Roliki><Rolik Name='R1' File='r.xml'/></Roliki>");
    // The list holds a valid entry, yet none is registered, because a failed overlay ends the
    // load.
    EXPECT_EQ(mLogic->LoadRoliki(), 0);
    EXPECT_EQ(Errors(), std::vector<std::wstring>{L"No init interface rolik."});
    EXPECT_TRUE(gRoliki.empty());
}

TEST_F(RegistriesTest, DialogPlayers)
{
    // Dialog logic fails: 0.
    mLogic->mFactories.dialogPersonag = [] { return new logictest::FakeDialogPersonag(-1); };
    EXPECT_EQ(mLogic->LoadDialogs(), 0);
    EXPECT_EQ(Errors(), std::vector<std::wstring>{L"Load dialog personages."});

    // Only the panel's dialogs fail: E_FAIL and no manager left behind.
    mLogic->mFactories.dialogPersonag = [] { return new logictest::FakeDialogPersonag(0); };
    // E_FAIL is a negative HRESULT, so this partial failure differs from both 0 and 1. The dialog
    // logic stays available; only the panel's manager is missing.
    EXPECT_EQ(mLogic->LoadDialogs(), E_FAIL);
    EXPECT_EQ(gPanelDialogManager, nullptr);
    EXPECT_NE(gDialogPersonag, nullptr);
    EXPECT_EQ(Errors(), std::vector<std::wstring>{L"No load dialog for gamepanel personages."});

    // With the panel's file present, the same call succeeds.
    Write("Data/Dialogi/GPDialogs.xml", "<Dialogs/>");
    EXPECT_EQ(mLogic->LoadDialogs(), 1);
    EXPECT_NE(gPanelDialogManager, nullptr);
    EXPECT_EQ(mLogic->ReInit(), 1);
}

TEST_F(RegistriesTest, EpisodesAndItemsAdvanceTheLoadingScreen)
{
    std::string list;
    for (int i = 0; i < 9; ++i)
    {
        const std::string name = "E" + std::to_string(i);
        Write("Data/Episodes/" + name + ".xml", "<Episode Name='" + name + "'><Back Name='B'/></Episode>");
        list += "<Episode XML='" + name + ".xml'/>";
    }
    Write("Data/Logic/logic.xml", "<Logic><Episodes>" + list + "</Episodes></Logic>");
    ASSERT_TRUE(mLogic->LoadLogicXml(L"Data\\Logic\\logic.xml"));
    EXPECT_EQ(mLogic->GetEpisodes().size(), 9u);
    EXPECT_NEAR(mProgress.GetProgress(), 2 * 2.4285714f, 1e-4f); // after the 4th and the 8th

    std::string items;
    // Replace entries need no model files, which keeps a list of 120 cheap. The names differ
    // because a repeated one would not add to the map.
    for (int i = 0; i < 120; ++i)
        items += "<replace Name='r" + std::to_string(i) + "'><push Name='p'/></replace>";
    Write("Data/Logic/predmets.xml", "<Panel><Predmets>" + items + "</Predmets></Panel>");
    ASSERT_EQ(mLogic->LoadPredmets(L"Data\\Logic\\predmets.xml"), 1);
    EXPECT_EQ(mLogic->GetReplacePredmets().size(), 120u);
    // Progress adds up across loaders: about 4.857 from the episodes plus 1.899 from the items
    // gives 6.756.
    EXPECT_NEAR(mProgress.GetProgress(), 2 * 2.4285714f + 2 * 0.9493671f, 1e-4f); // after the 50th and 100th
}

TEST_F(RegistriesTest, ClearDeletesEveryRegistry)
{
    // The registries are filled first, so finding them empty afterwards is the work of Clear.
    Write("Data/Level/Levels.xml", "<Levels><Level Xml='Back_001.xml'/></Levels>");
    Write("Data/MiniGame/MiniGames.xml", "<MiniGame><Game Name='MiniGame01'/></MiniGame>");
    ASSERT_EQ(mLogic->LoadLevels(), 1);
    ASSERT_EQ(mLogic->LoadMiniGames(), 1);
    LoadRoliki("<Rolik Name='R1' File='r.xml'/>");
    mLogic->Clear();
    EXPECT_TRUE(gLevels.empty());
    EXPECT_TRUE(gMiniGames.empty());
    EXPECT_TRUE(gRoliki.empty());
    // Loading the cut-scenes also created the overlay, so Clear has to release it and reset the
    // global.
    EXPECT_EQ(gRolikInterface, nullptr);
    EXPECT_EQ(gDialogPersonag, nullptr);
}

} // namespace
