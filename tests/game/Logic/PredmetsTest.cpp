// The item registry: find items counted or made of pieces, push, free and replace entries, defaults,
// first names winning, the missing-model paths and the level-hint texts.
#include "EngineGlobals.h"
#include "LogicFixture.h"
#include "ModelFileText.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/TextManager.h>

namespace
{

using logictest::LogicTest;
using logictest::ModelFile;

// Drives the item list loader with small XML and model files written for each test, then reads
// back the maps it fills for find, push, free and replace entries. Load wraps a test's entries in
// the panel XML, drops older error reports and runs the loader, so the next Errors() call shows
// what that load reported. A bad entry is reported or skipped while the load still returns 1; a
// missing list file gives 0. The render system is a fixture member that a global points to while a
// test runs.
class PredmetsTest : public LogicTest
{
  protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        gRenderSystem = &mRender;
    }
    void TearDown() override
    {
        // The global points into this fixture, so it is reset before the member it refers to is
        // destroyed.
        gRenderSystem = nullptr;
        LogicTest::TearDown();
    }

    int Load(const std::string& entries)
    {
        Write("Data/Logic/predmets.xml", "<Panel><Predmets Def_Key_Text='Panel' Def_Key_Text_Hint='Hints'>" +
                                             entries + "</Predmets></Panel>");
        // Called only to discard what was reported before this load.
        Errors();
        return mLogic->LoadPredmets(L"Data\\Logic\\predmets.xml");
    }

    void Model(const std::string& file, const std::vector<std::string>& names)
    {
        Write(file, ModelFile(names));
    }

    dvkcore::CRenderSystem mRender;
};

TEST_F(PredmetsTest, FindItemsAreCountedOrMadeOfPieces)
{
    // The whole item comes first, so index i holds piece i and vase[5] is K_vase_05. The prefix
    // already ends in 0, so the later names are K_vase_010 and K_vase_011, not K_vase_10.
    std::vector<std::string> vase = {"F_vase"};
    for (int i = 1; i <= 11; ++i)
        vase.push_back("K_vase_0" + std::to_string(i));
    vase[5] = "unrelated"; // piece 5 is missing from the file
    Model("coin.gltf", {"F_coin"});
    Model("vase.gltf", vase);
    Model("ring.gltf", {"F_ring"});
    Write("empty.gltf", ModelFile({}));
    // A find item needs a model called F_ plus its Name. That is why badf, pointed at the coin
    // file, is an error and is not stored, leaving four of the five entries.
    ASSERT_EQ(Load("<find Name='coin' Model='coin.gltf' count='5'/>"
                   "<find Name='vase' Model='vase.gltf' count='9'/>"
                   "<find Name='ring' Model='ring.gltf'/>"
                   "<find Name='none' Model='empty.gltf'/>"
                   "<find Name='badf' Model='coin.gltf'/>"),
              1);
    const auto& find = mLogic->GetFindPredmets();
    ASSERT_EQ(find.size(), 4u);
    EXPECT_EQ(find.at(L"coin").count, 5);
    EXPECT_TRUE(find.at(L"coin").pieces.empty());
    EXPECT_FALSE(find.at(L"coin").model.IsEmpty());
    // Pieces 1..11 except the missing 5th; the count is ignored.
    EXPECT_EQ(find.at(L"vase").count, 0);
    EXPECT_EQ(find.at(L"vase").pieces.size(), 10u);
    EXPECT_EQ(find.at(L"ring").count, 0);
    // A file with no models is stored silently, empty.
    EXPECT_EQ(find.at(L"none").count, 0);
    EXPECT_TRUE(find.at(L"none").model.IsEmpty());
    EXPECT_EQ(find.count(L"badf"), 0u);
    EXPECT_EQ(Errors(), (std::vector<std::wstring>{L"No load model for find predmet vase kusok = K_vase_05",
                                                   L"Invalid count object for predmet ring",
                                                   L"No load model for find predmet badf"}));
}

TEST_F(PredmetsTest, PushFreeAndReplaceEntries)
{
    Model("key.gltf", {"key_model", "other"});
    // Element names match in any case (PUSH), while unknown elements and a push without a Name are
    // passed over silently. Push models need no F_ name: key and rope share one file.
    ASSERT_EQ(Load("<push Name='key' Model='key.gltf' KeyTextTips='tip_key' Count='3'/>"
                   "<PUSH Name='rope' Model='key.gltf'/>"
                   "<push Name='key' Model='key.gltf' Count='9'/>"
                   "<push Name='lost' Model='absent.gltf'/>"
                   "<free Name='key' Model='key.gltf'/>"
                   "<replace Name='swap'><push Name='key'/><push Name=''/><push Name='rope'/></replace>"
                   "<replace Name='empty'><push/></replace>"
                   "<find Name='key' Model='absent.gltf'/>"
                   "<other Name='x' Model='key.gltf'/><push Model='key.gltf'/>"),
              1);
    const auto& push = mLogic->GetPushPredmets();
    ASSERT_EQ(push.size(), 2u);
    EXPECT_EQ(push.at(L"key").Count, 3); // the first entry of a name wins
    EXPECT_EQ(push.at(L"key").KeyTextTips, L"tip_key");
    EXPECT_EQ(push.at(L"rope").Count, 0);
    EXPECT_FALSE(push.at(L"key").model.IsEmpty());
    EXPECT_EQ(mLogic->GetFreePredmets().count(L"key"), 1u); // same name, another map
    // The entry called empty lists no usable name and is not stored; swap loses only its blank
    // one.
    ASSERT_EQ(mLogic->GetReplacePredmets().size(), 1u);
    EXPECT_EQ(mLogic->GetReplacePredmets().at(L"swap"), (std::vector<std::wstring>{L"key", L"rope"}));
    EXPECT_EQ(mLogic->GetFindPredmets().count(L"key"), 1u); // no models to count: stored empty
    EXPECT_EQ(Errors(), std::vector<std::wstring>{L"No load model for push predmet lost"});
    EXPECT_TRUE(mLogic->GetPredmetLevelHint(L"missing").empty());
}

TEST_F(PredmetsTest, ANegativeCountIsReportedAndTheItemKeepsItsDefault)
{
    Model("key.gltf", {"key_model"});
    ASSERT_EQ(
        Load(
            "<push Name='key' Model='key.gltf' Count='-1'/>\n<push Name='rope' Model='key.gltf' Count='2'/>"),
        1);
    const auto& push = mLogic->GetPushPredmets();
    ASSERT_EQ(push.size(), 2u);
    EXPECT_EQ(push.at(L"key").Count, 0);
    EXPECT_EQ(push.at(L"rope").Count, 2);
    std::vector<std::wstring> warnings;
    for (const auto& r : dvkcore::GetLogReports())
        if (r.level == dvkcore::ELogLevel::Warning)
            warnings.push_back(r.message);
    EXPECT_EQ(warnings,
              std::vector<std::wstring>{
                  L"Data\\Logic\\predmets.xml: Count=\"-1\" of key at line 1 is negative; 0 is used."});
}

// A find item's count becomes its task's pieces one by one: a huge count is capped with a warning naming
// the file and the attribute (a non-positive one stays an error).
TEST_F(PredmetsTest, AHugeFindCountIsCappedWithAWarning)
{
    struct SCase
    {
        const char* count;
        int expected;
        const wchar_t* warning; // null: none expected
    };
    // The cases sit on both sides of the cap: 1000 passes unchanged, 1001 becomes 1000. The
    // largest int is printed with six significant digits, hence 2.14748e+09 in the message.
    const SCase cases[] = {
        {"1000", 1000, nullptr},
        {"1001", 1000, L"Bad count = 1001 in Data\\Logic\\predmets.xml, used 1000"},
        {"2147483647", 1000, L"Bad count = 2.14748e+09 in Data\\Logic\\predmets.xml, used 1000"},
        {"-2147483648", 0, nullptr}, // an error, as any count not above 0
    };
    std::string entries;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Each case gets its own item name and its own file, because a repeated name would be
        // dropped and the model must be called F_ plus that name.
        const std::string name = "coin" + std::to_string(i);
        Model(name + ".gltf", {"F_" + name});
        entries += "<find Name='" + name + "' Model='" + name + ".gltf' count='" + cases[i].count + "'/>";
    }
    ASSERT_EQ(Load(entries), 1);
    std::vector<std::wstring> warnings, expected;
    for (const auto& r : dvkcore::GetLogReports())
        if (r.level == dvkcore::ELogLevel::Warning)
            warnings.push_back(r.message);
    // Expected warnings are collected in entry order, so the comparison also checks the order of
    // the reports.
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(mLogic->GetFindPredmets().at(L"coin" + std::to_wstring(i)).count, cases[i].expected)
            << cases[i].count;
        if (cases[i].warning)
            expected.push_back(cases[i].warning);
    }
    EXPECT_EQ(warnings, expected);
}

TEST_F(PredmetsTest, TextsAreResolvedInTheirSections)
{
    dvkgame::CGameCore core;
    Write("texts.xml",
          "<Texts><Section Name='Panel'><Text Key='key' Value='A key'/><Text Key='vase' Value='A vase'/>"
          "</Section><Section Name='Hints'><Text Key='key' Value='Use the key'/></Section></Texts>");
    ASSERT_EQ(core.GetTextManager()->Load(L"texts.xml"), 1);
    gGameCore = &core;
    // The key "key" exists in both sections with different values, so a look-up in the wrong
    // section would show in the result.
    Model("key.gltf", {"key_model"});
    Model("vase.gltf", {"F_vase"});
    const int loaded = Load("<push Name='key' Model='key.gltf' TextPanel='key' TextLevelHint='key'/>"
                            "<find Name='vase' Model='vase.gltf' TextPanel='vase' count='1'/>");
    // The core is a local, so the global is cleared before any assertion can leave the test early.
    // The checks below still find their texts, which shows they were resolved during the load.
    gGameCore = nullptr;
    ASSERT_EQ(loaded, 1);
    EXPECT_EQ(mLogic->GetPushPredmets().at(L"key").TextPanel, L"A key");
    EXPECT_EQ(mLogic->GetPredmetLevelHint(L"key"), L"Use the key");
    EXPECT_EQ(mLogic->GetFindPredmets().at(L"vase").TextPanel, L"A vase");
    EXPECT_TRUE(mLogic->GetPredmetLevelHint(L"vase").empty()); // a find item has no level hint
}

TEST_F(PredmetsTest, FileWithoutPanelIsEmptyAndMissingFileFails)
{
    Write("Data/Logic/predmets.xml", "<Panel/>");
    EXPECT_EQ(mLogic->LoadPredmets(L"Data\\Logic\\predmets.xml"), 1);
    EXPECT_EQ(mLogic->LoadPredmets(L"Data\\Logic\\absent.xml"), 0);
    // One message for two loads: a file without a Predmets element is accepted without an error.
    EXPECT_EQ(Errors(), std::vector<std::wstring>{L"Load file xml Data\\Logic\\absent.xml info predmet."});
}

} // namespace
