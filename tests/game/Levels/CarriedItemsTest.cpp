// Items carried into a scene: the match of level 40 (unlit and burning at the cursor, the switch test and
// its saved state, the glow's flight) and the brazier of level 44 (the fuse's smoke events, the wall's
// burst, the fuse pick mesh loaded once and its absence failing the level).
#include "Levels/Level40.h"
#include "Levels/Level44.h"
#include "ScriptedSceneFixture.h"

#include <dvkgame/MouseCursor.h>
#include <plat/crt.h>

#include <memory>

namespace
{

using scripted::CRecorded;
using scripted::Names;

dvkmath::Vec3f At(const dvkgame::CBaseGeometryObject& model)
{
    return model.GetPosition3D();
}

void ExpectAt(const dvkmath::Vec3f& got, const dvkmath::Vec3f& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.z, want.z, 1e-3f);
}

class Match : public scripted::ScriptedSceneFixture
{
  protected:
    void SetUp() override
    {
        ScriptedSceneFixture::SetUp();
        Make();
    }
    void Make()
    {
        mLevel = std::make_unique<CRecorded<CLevel40>>(L"Back_040.xml");
        for (const wchar_t* name : {L"A_SpichkaOverlay", L"S_SpichkaNaKursor", L"O_ogon_01"})
            mLevel->AddObject(name, {-300, 0, -300});
        mLevel->Event(L"a_back_start");
    }
    std::unique_ptr<CRecorded<CLevel40>> mLevel;
};

TEST_F(Match, TheMatchIsDrawnUnlitUntilStruckThenBurningAndOtherItemsAreThePanels)
{
    EXPECT_EQ(mLevel->GetMatchState(), 0);
    EXPECT_FALSE(mLevel->OnItemDrag(L"Lom", {0, 249, 0}));
    EXPECT_TRUE(mLevel->OnItemDrag(L"KorobokSpichki", {100, 249, 100}));
    ExpectAt(At(mLevel->Model(L"S_SpichkaNaKursor")), {55, 0, 135});
    EXPECT_EQ(mLevel->GetMatchState(), 0);

    mLevel->Event(L"gpanel_mc_KorobokSpichki");
    EXPECT_TRUE(mLevel->OnItemDrag(L"KorobokSpichki", {100, 249, 100}));
    ExpectAt(At(mLevel->Model(L"S_SpichkaNaKursor")), {80, 0, 120});
    ExpectAt(At(mLevel->Model(L"O_ogon_01")), {80, 0, 120});
    ExpectAt(At(mLevel->Model(L"A_SpichkaOverlay")), {80, 0, 120});
    EXPECT_EQ(mLevel->GetMatchState(), 2);
    EXPECT_TRUE(mLevel->mJournal.empty());
    mLevel->OnItemDragEnd(L"KorobokSpichki"); // the match goes out
    EXPECT_EQ(mLevel->GetMatchState(), 0);
}

TEST_F(Match, TheFlameLightsTheSwitchWithinFiftyOfItsPoint)
{
    // The flame burns 20 left of and 20 above the cursor point; the switch is tested at (443, 233).
    struct SCase
    {
        dvkmath::Vec3f cursor;
        bool lights;
    };
    const SCase cases[] = {
        {{463, 249, 213}, true},  // the flame on the switch point
        {{463, 249, 262}, true},  // 49 above it
        {{463, 249, 264}, false}, // 51 above it
        {{463, 249, 203}, true},  // on the glow's end point (443, 223), 10 below the switch point
        {{533, 249, 213}, false}, // 70 to the right
    };
    for (const SCase& c : cases)
    {
        gCurrentUser = SUserInfo{};
        Make();
        mLevel->Event(L"gpanel_mc_KorobokSpichki");
        mLevel->OnItemDrag(L"KorobokSpichki", c.cursor);
        EXPECT_EQ(mLevel->Count(L"a_vikluchatel"), c.lights ? 1 : 0) << c.cursor.z;
        EXPECT_EQ(mLevel->GetMatchState(), c.lights ? 3 : 2);
    }
}

TEST_F(Match, TheReachedSwitchIsSavedAndTheGlowFliesThereInOneSecond)
{
    mLevel->Event(L"gpanel_mc_KorobokSpichki");
    mLevel->OnItemDrag(L"KorobokSpichki", {463, 249, 213}); // flame at (443, 233)
    mLevel->OnItemDrag(L"KorobokSpichki", {463, 249, 213});
    EXPECT_EQ(mLevel->Count(L"a_vikluchatel"), 2); // raised again in every frame in reach
    mLevel->UpdateLevelEffects(0.5f, nullptr);
    ExpectAt(At(mLevel->Model(L"A_SpichkaOverlay")), {443, 0, 228});
    mLevel->UpdateLevelEffects(0.6f, nullptr);
    EXPECT_FLOAT_EQ(mLevel->GetGlowTime(), 1.0f);
    ExpectAt(At(mLevel->Model(L"A_SpichkaOverlay")), {443, 0, 223});

    // Letting go puts the match out; the next visit finds the switch lit and the glow at its end.
    mLevel->OnItemDragEnd(L"KorobokSpichki");
    Make();
    EXPECT_EQ(mLevel->GetMatchState(), 3);
    ExpectAt(At(mLevel->Model(L"A_SpichkaOverlay")), {443, 0, 223});
}

class Brazier : public scripted::ScriptedFilesFixture
{
  protected:
    void SetUp() override
    {
        ScriptedFilesFixture::SetUp();
        dvkfixture::CModelFileBuilder picks;
        picks.AddPickRect("TFP_BikfordShnur", {400, 300, 600, 340});
        Write(picks, "Back_044.DVKT");
        mLevel = std::make_unique<CRecorded<CLevel44>>(L"Back_044.xml");
        for (const wchar_t* name : {L"S_JarovnyaNosim", L"A_UgolNosim_01", L"A_UgolNosim_02",
                                    L"A_UgolNosim_03", L"A_DimNosim", L"A_Iskra_02"})
            mLevel->AddObject(name);
        for (int i = 1; i <= CLevel44::kBricks; ++i)
            mLevel->AddObject(L"S_Kirpich_0" + std::to_wstring(i), {float(i), 0, 100});
    }
    void MoveTo(float x, float y) { mCursor.SetPosition({x, y, 0}); }
    void Frame(float dt = 0.02f) { mLevel->UpdateLevelEffects(dt, &mCursor); }

    std::unique_ptr<CRecorded<CLevel44>> mLevel;
    dvkgame::CMouseCursor mCursor{dvkgame::SGuiSystems{}};
};

TEST_F(Brazier, TheSmokeEventsFollowTheFuseWhileTheBrazierIsHeld)
{
    mLevel->InitBack(nullptr, nullptr);
    ASSERT_NE(mLevel->GetFusePick(), nullptr);
    mLevel->Event(L"a_back_start");
    mLevel->mJournal.clear();
    MoveTo(500, 320);
    Frame(); // over the fuse with nothing held: no smoke
    EXPECT_TRUE(mLevel->IsOverFuse());
    EXPECT_TRUE(mLevel->mJournal.empty());

    EXPECT_TRUE(mLevel->OnItemDrag(L"JarovnyaUgli", mCursor.GetPosition3D()));
    EXPECT_FALSE(mLevel->OnItemDrag(L"jarovnyaugli", mCursor.GetPosition3D())); // names are exact
    Frame();
    Frame();
    EXPECT_EQ(mLevel->mJournal, Names{L"a_start_dym"});
    // Dropped over the fuse, the smoke stays on until the cursor leaves the fuse.
    mLevel->OnItemDragEnd(L"JarovnyaUgli");
    Frame();
    EXPECT_TRUE(mLevel->IsSmokeOn());
    MoveTo(100, 100);
    Frame();
    EXPECT_EQ(mLevel->mJournal, (Names{L"a_start_dym", L"a_stop_dym"}));
}

TEST_F(Brazier, TheCarriedPartsAreDrawnAboutTheCursorPoint)
{
    mLevel->InitBack(nullptr, nullptr);
    mLevel->OnItemDrag(L"JarovnyaUgli", {10, 249, 20});
    ExpectAt(At(mLevel->Model(L"S_JarovnyaNosim")), {10, 0, 20});
    ExpectAt(At(mLevel->Model(L"A_UgolNosim_02")), {10, 0, 29});
    ExpectAt(At(mLevel->Model(L"A_DimNosim")), {420, 0, 239});
}

TEST_F(Brazier, TheWallBurstsForOneSecondAndItsBricksStayHidden)
{
    crt::srand(3);
    mLevel->InitBack(nullptr, nullptr);
    mLevel->Event(L"a_back_start");
    mLevel->Event(L"a_stena_vzryv");
    ASSERT_TRUE(mLevel->IsWallBursting());
    const dvkmath::Vec3f start = mLevel->GetBrick(5).mPosition;
    for (int i = 0; i < 49; ++i)
        Frame();
    EXPECT_TRUE(mLevel->IsWallBursting());
    EXPECT_NE(At(mLevel->Model(L"S_Kirpich_06")).z, start.z);
    Frame();
    Frame();
    EXPECT_FALSE(mLevel->IsWallBursting());
    for (int i = 1; i <= CLevel44::kBricks; ++i)
    {
        int saved = 1;
        EXPECT_TRUE(mLevel->GetSavedVisible(L"S_Kirpich_0" + std::to_wstring(i), saved) && saved == 0) << i;
    }
    const dvkmath::Vec3f stopped = At(mLevel->Model(L"S_Kirpich_06"));
    Frame();
    ExpectAt(At(mLevel->Model(L"S_Kirpich_06")), stopped);
}

TEST_F(Brazier, WithoutTheFusePickMeshTheLevelFailsToAttachWithItsLogLine)
{
    std::filesystem::remove(mDir.Path() / "Data/Models/Back_044.DVKT");
    EXPECT_EQ(mLevel->InitBack(nullptr, nullptr), 0);
    EXPECT_EQ(mLevel->GetFusePick(), nullptr);
    bool logged = false;
    for (const dvkcore::SLogReport& report : dvkcore::GetLogReports())
        logged = logged || (report.message == L"minigame fail load model TFP_BikfordShnur" &&
                            report.source == L".\\Source\\Levels\\Level44" && report.line == 91);
    EXPECT_TRUE(logged);
}

TEST_F(Brazier, AttachingAtEveryEpisodeStartKeepsOneFusePickMesh)
{
    // Run under LeakSanitizer: a second mesh loaded over the first must not leak it.
    mLevel->InitBack(nullptr, nullptr);
    mLevel->InitBack(nullptr, nullptr);
    EXPECT_NE(mLevel->GetFusePick(), nullptr);
    mLevel->Release(0);
    EXPECT_EQ(mLevel->GetFusePick(), nullptr);
}

} // namespace
