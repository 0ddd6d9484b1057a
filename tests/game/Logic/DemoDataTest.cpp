// The shipped demo data: every registry, item and episode file loads with the game's own classes, and
// the story walks from its first cut-scene into its first episode.
#include "EngineGlobals.h"
#include "Levels/Level17.h"
#include "Levels/Level24.h"
#include "Levels/Level26.h"
#include "Levels/Level29.h"
#include "Levels/Level29PodVodoj.h"
#include "Levels/Level3.h"
#include "Levels/Level40.h"
#include "Levels/Level9.h"
#include "LogicFixture.h"
#include "Regions/Level12Region2.h"
#include "RepoPaths.h"

#include <dvkcore/FileSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <typeinfo>

namespace
{

using logictest::LogicTest;

// The rooms the registry lists: one "<Level " entry each.
size_t ListedLevels()
{
    std::ifstream in(dvktest::DemoData() / "Level" / "Levels.xml");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    size_t count = 0;
    for (size_t at = text.find("<Level "); at != std::string::npos; at = text.find("<Level ", at + 1))
        ++count;
    return count;
}

class DemoDataTest : public LogicTest
{
  protected:
    void SetUp() override
    {
        LogicTest::SetUp();
        mLogic->mFactories = SLogicFactories();
        gGameCore = &mCore;
        gRenderSystem = mCore.GetRender();
        gLogic = mLogic.get(); // the levels find their regions through the logic object
        // The mini-games name their model files without a folder, as the game's model path finds them.
        mCore.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
    }
    void TearDown() override
    {
        gLogic = nullptr;
        mLogic.reset();
        gRenderSystem = nullptr;
        gGameCore = nullptr;
        LogicTest::TearDown();
    }

    dvkgame::CGameCore mCore;
    // The repository root, which holds the demo's Data folder.
    dvktest::ScopedCwd mRoot{dvktest::RepoRoot()};
};

TEST_F(DemoDataTest, EveryFileLoadsAndTheStoryStarts)
{
    ASSERT_EQ(mLogic->LoadStepsLogic(L"Data\\Logic\\Steps.xml"), 1);
    ASSERT_TRUE(mLogic->LoadLogicXml(L"Data\\Logic\\logic.xml"));
    ASSERT_EQ(mLogic->LoadLevels(), 1);
    ASSERT_EQ(mLogic->LoadRegions(), 1);
    ASSERT_EQ(mLogic->LoadMiniGames(), 1);
    ASSERT_EQ(mLogic->LoadRoliki(), 1);
    ASSERT_EQ(mLogic->LoadPredmets(L"Data\\Logic\\predmets.xml"), 1);
    ASSERT_EQ(mLogic->LoadDialogs(), 1);
    EXPECT_TRUE(Errors().empty());
    for (const auto& report : dvkcore::GetLogReports())
        EXPECT_NE(report.level, dvkcore::ELogLevel::Error) << plat::WideToUtf8(report.message);

    EXPECT_FALSE(mLogic->GetSteps().empty());
    EXPECT_EQ(mLogic->GetEpisodes().count(L"E01"), 1u);
    ASSERT_GE(ListedLevels(), 12u);
    ASSERT_EQ(gLevels.size(), ListedLevels());
    // The scripted rooms are made as their own classes.
    const std::pair<const wchar_t*, const std::type_info*> scripted[] = {
        {L"Back_003.xml", &typeid(CLevel3)},  {L"Back_040.xml", &typeid(CLevel40)},
        {L"Back_009.xml", &typeid(CLevel9)},  {L"Back_017.xml", &typeid(CLevel17)},
        {L"Back_024.xml", &typeid(CLevel24)}, {L"Back_026.xml", &typeid(CLevel26)},
        {L"Back_029.xml", &typeid(CLevel29)}, {L"Back_029_PodVodoj.xml", &typeid(CLevel29PodVodoj)},
    };
    for (const auto& [file, cls] : scripted)
        for (CBaseLevel* level : gLevels)
        {
            const bool made = level->GetName() != file || typeid(*level) == *cls;
            EXPECT_TRUE(made) << plat::WideToUtf8(file);
        }
    CBaseRegion* lock = mLogic->FindRegion(L"Back_012_reg_02.xml");
    ASSERT_NE(lock, nullptr);
    EXPECT_TRUE(typeid(*lock) == typeid(CLevel12Region2));
    // Every back of every episode is a registered level.
    for (const auto& [name, episode] : mLogic->GetEpisodes())
        for (const auto& [back, state] : episode.State.mBacks)
            EXPECT_NE(std::find_if(gLevels.begin(), gLevels.end(),
                                   [&wanted = back](CBaseLevel* level)
                                   { return level->GetName() == wanted; }),
                      gLevels.end())
                << plat::WideToUtf8(back);
    EXPECT_EQ(mLogic->GetFindPredmets().at(L"Cups").pieces.size(), 2u);
    EXPECT_EQ(mLogic->GetFindPredmets().at(L"Vase").count, 1);
    EXPECT_EQ(mLogic->GetPushPredmets().count(L"Wheel"), 1u);
    // A counted item, push items to combine, one of them a part (the gear marks it).
    EXPECT_EQ(mLogic->GetFindPredmets().at(L"Coins").count, 3);
    for (const wchar_t* item : {L"Candle", L"Matches", L"Candle_lit"})
        EXPECT_EQ(mLogic->GetPushPredmets().count(item), 1u) << plat::WideToUtf8(item);
    EXPECT_EQ(mLogic->GetReplacePredmets().at(L"Light"), std::vector<std::wstring>{L"Candle"});

    ASSERT_EQ(mLogic->StartGame(), 1);
    RunStartFade();
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::Rolik);
    // The opening cut-scene plays to its end.
    for (int frame = 0; frame < 400 && mLogic->GetMode() == ELogicMode::Rolik; ++frame)
        mLogic->Update(0.05f, nullptr);
    EXPECT_EQ(mLogic->GetMode(), ELogicMode::Episod);
    EXPECT_EQ(gCurrentUser.mEpisodName, L"E01");
    EXPECT_EQ(gCurrentUser.mSeenRoliki, std::vector<std::wstring>{L"Intro"});
}

} // namespace
