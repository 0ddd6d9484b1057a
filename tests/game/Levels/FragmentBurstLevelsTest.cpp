// The levels that burst scene objects into fragments: each burst event rebuilds its own list from the
// table's names (missing objects kept as nulls) and hands it to the level's effect particles under the
// table's emitter name; the scene start rebuilds the lists without a burst.
#include "Levels/Level17.h"
#include "Levels/Level21.h"
#include "Levels/Level28.h"
#include "Levels/Level36.h"
#include "Levels/Level38.h"
#include "Levels/Level39.h"
#include "Levels/Level5.h"
#include "Levels/Level6.h"
#include "Levels/Level7.h"
#include "ScriptedSceneFixture.h"

#include <plat/wstr.h>

#include <functional>

namespace
{

using scripted::CRecorded;

struct SBurstCase
{
    const wchar_t* event;
    const wchar_t* emitter;
    const wchar_t* firstObject; // the only fragment object the scene has
    size_t count;
    // Makes the level with that object, runs the event on it and returns its list.
    std::function<FragmentList(const SBurstCase&, dvkgame::CParticleSystem&, std::wstring&)> run;
};

template <class Level, const FragmentList& (Level::*List)() const>
FragmentList RunBurst(const SBurstCase& c, dvkgame::CParticleSystem& particles, std::wstring& failure)
{
    CRecorded<Level> level(L"Back.xml");
    level.AddObject(c.firstObject);
    level.AddObject(L"S_Ukazatel");
    level.SetEffectParticles(&particles);
    level.Event(L"a_back_start");
    if (particles.GetEmiterCount() != 0)
        failure = L"burst at the start";
    if (level.OnLogicEvent(c.event, ELogicPhase::Test) != 1 || particles.GetEmiterCount() != 0)
        failure = L"burst in a test";
    if (level.Event(c.event) != 1)
        failure = L"handled";
    const FragmentList list = (level.*List)();
    if (list.empty() || list.front() != &level.Model(c.firstObject))
        failure = L"first fragment";
    return list;
}

int LogCount(const std::wstring& text)
{
    int count = 0;
    for (const auto& report : dvkcore::GetLogReports())
        count += report.message.find(text) != std::wstring::npos ? 1 : 0;
    return count;
}

class FragmentBurstLevels : public scripted::ScriptedSceneFixture
{
};

TEST_F(FragmentBurstLevels, EachBurstThrowsItsOwnListUnderItsEmitter)
{
    const SBurstCase cases[] = {
        {L"a_stena", L"Back17_stena", L"S_ChasticySteny_01", 6, RunBurst<CLevel17, &CLevel17::GetFragments>},
        {L"a_okno", L"Back21_steklo", L"S_Oskolki_01", 23, RunBurst<CLevel21, &CLevel21::GetFragments>},
        {L"a_oskolki", L"Back28_oskolki", L"S_ChasticyPredohraniteley_01", 57,
         RunBurst<CLevel28, &CLevel28::GetFragments>},
        {L"a_babax", L"Back36_kamni", L"S_ChasticyKamnya_01", 20,
         RunBurst<CLevel36, &CLevel36::GetFragments>},
        {L"a_vzriv", L"Back39_kamni", L"S_ChasticySteny_01", 15, RunBurst<CLevel39, &CLevel39::GetFragments>},
        {L"a_cep", L"Back39_cep", L"S_ChasticyCepi_01", 5, RunBurst<CLevel39, &CLevel39::GetFragments2>},
        // The radio uses the window glass's emitter.
        {L"a_RadioVzriv", L"Back21_steklo", L"S_ChasticyDinamika_01", 7,
         RunBurst<CLevel38, &CLevel38::GetFragments>},
        {L"a_LampVzriv", L"Back38_steklo", L"S_Chasticalampy_01", 15,
         RunBurst<CLevel38, &CLevel38::GetFragments2>},
    };
    for (const SBurstCase& c : cases)
    {
        dvkcore::ClearLogReports();
        // Without emitter descriptions the particles report the name they were asked for.
        dvkgame::CParticleSystem particles;
        std::wstring failure;
        const FragmentList list = c.run(c, particles, failure);
        EXPECT_EQ(failure, L"") << plat::WideToUtf8(c.event);
        EXPECT_EQ(list.size(), c.count) << plat::WideToUtf8(c.event);
        EXPECT_EQ(particles.GetEmiterCount(), 1) << plat::WideToUtf8(c.event);
        EXPECT_EQ(LogCount(std::wstring(L"No emiter description ") + c.emitter), 1)
            << plat::WideToUtf8(c.event);
        // Every other fragment object is missing: its place is kept as null (level 17 throws its three
        // fragments twice, so its fourth entry is the first again).
        for (size_t i = 1; i < list.size(); ++i)
        {
            const bool repeat = c.count == 6 && i == 3;
            EXPECT_EQ(list[i] == nullptr, !repeat) << i;
        }
    }
}

TEST_F(FragmentBurstLevels, TheBallShrinksOnlyWhileThePointerIsShown)
{
    for (int pointer : {1, 0})
    {
        CRecorded<CLevel39> level(L"Back_039.xml");
        level.AddObject(L"S_Ukazatel");
        level.Object(L"S_Ukazatel").mVisible = pointer;
        level.AddObject(L"S_Shar");
        level.Event(L"a_back_start");
        EXPECT_FLOAT_EQ(level.Model(L"S_Shar").GetScale().x, pointer ? 0.83f : 1.0f);
        EXPECT_FLOAT_EQ(level.Model(L"S_Shar").GetScale().y, 1.0f);
    }
}

// Level 5's bush and seagull count as handled, but not in a test run; level 7's sparrow is handled in both.
TEST_F(FragmentBurstLevels, TheBushAndTheBirdsAnswerHandled)
{
    dvkgame::CParticleSystem particles;
    CRecorded<CLevel5> bush(L"Back_005.xml");
    bush.AddObject(L"S_ChasticyKusta_01");
    bush.SetEffectParticles(&particles);
    bush.Event(L"a_back_start");
    for (const wchar_t* event : {L"a_serp", L"a_chaika"})
        EXPECT_EQ(bush.OnLogicEvent(event, ELogicPhase::Test), 1) << plat::WideToUtf8(event);
    EXPECT_EQ(particles.GetEmiterCount(), 0);
    EXPECT_EQ(bush.Event(L"A_SERP"), 0);
    EXPECT_EQ(particles.GetEmiterCount(), 1);
    EXPECT_EQ(bush.GetFragments().size(), 33u);
    EXPECT_EQ(bush.Event(L"a_chaika"), 0); // no seagull in the scene: nothing to play
    EXPECT_EQ(bush.Event(L"a_other"), 1);

    CRecorded<CLevel7> sparrow(L"Back_007.xml");
    EXPECT_EQ(sparrow.OnLogicEvent(L"a_Vorobey", ELogicPhase::Test), 0);
    EXPECT_EQ(sparrow.Event(L"a_vorobey"), 0);
    EXPECT_EQ(sparrow.Event(L"a_other"), 1);
    CRecorded<CLevel6> plain(L"Back_006.xml");
    EXPECT_EQ(plain.Event(L"a_vorobey"), 1);
}

class FruitAndView : public scripted::ScriptedSceneFixture
{
  protected:
    void SetUp() override
    {
        ScriptedSceneFixture::SetUp();
        mLevel.Event(L"a_back_start");
    }
    void Run(float seconds)
    {
        for (int k = 0; k < int(seconds / 0.05f + 0.5f); ++k)
            mLevel.UpdateLevelEffects(0.05f, nullptr);
    }
    CRecorded<CLevel38> mLevel{L"Back_038.xml"};
};

TEST_F(FruitAndView, TheGrapefruitHitsAfterASecondAndTheBananaFliesAfterThreeAndAHalf)
{
    mLevel.Event(L"a_fly_apelsin");
    Run(0.95f);
    EXPECT_EQ(mLevel.Count(L"a_boom"), 0);
    Run(0.1f);
    EXPECT_EQ(mLevel.Count(L"a_boom"), 1);
    EXPECT_EQ(mLevel.GetFruitState(), 2);
    // A second throw during the flight starts it again: another hit one second later.
    mLevel.Event(L"a_fly_apelsin");
    Run(1.05f);
    EXPECT_EQ(mLevel.Count(L"a_boom"), 2);
    Run(2.5f);
    EXPECT_EQ(mLevel.GetFruitState(), 0);
    EXPECT_EQ(mLevel.IsBananaFlying(), 1);
    Run(0.7f);
    EXPECT_EQ(mLevel.IsBananaFlying(), 0);

    float scale = 0.0f;
    const dvkmath::Vec3f start = CLevel38::GrapefruitAt(0.0f, scale);
    EXPECT_FLOAT_EQ(start.x, 622.0f);
    EXPECT_FLOAT_EQ(scale, 2.5f);
    const dvkmath::Vec3f top = CLevel38::GrapefruitAt(0.5f, scale);
    EXPECT_FLOAT_EQ(top.z, 0.5f * -170.0f + 0.5f * 245.0f + 280.0f);
    const dvkmath::Vec3f on = CLevel38::GrapefruitAt(2.0f, scale);
    EXPECT_FLOAT_EQ(on.x, -590.0f);
    EXPECT_FLOAT_EQ(scale, 0.3f);
    CLevel38::BananaAt(1.0f, scale);
    EXPECT_FLOAT_EQ(scale, 3.2f);
}

TEST_F(FruitAndView, TheViewWaitsASecondThenMovesToTheRadioAndOn)
{
    struct SCase
    {
        int state;
        float time;
        float x, z;
    };
    const SCase cases[] = {
        {1, -0.5f, 330.5f, 363.7f}, // the first second waits at the start
        {1, 0.5f, (330.5f + 323.0f) / 2, (363.7f - 169.0f) / 2},
        {1, 1.5f, 323.0f, -169.0f}, // holding at the radio
        {2, 1.0f, 211.0f, 67.0f},
    };
    for (const SCase& c : cases)
    {
        const dvkmath::Vec3f at = CLevel38::ViewCentre(c.state, c.time);
        EXPECT_NEAR(at.x, c.x, 0.01f) << c.time;
        EXPECT_NEAR(at.z, c.z, 0.01f) << c.time;
    }
    mLevel.Event(L"a_goto_radio");
    EXPECT_EQ(mLevel.GetViewState(), 1);
    Run(3.05f);
    EXPECT_EQ(mLevel.GetViewState(), 2);
    Run(1.0f);
    EXPECT_EQ(mLevel.GetViewState(), 0);
}

} // namespace
