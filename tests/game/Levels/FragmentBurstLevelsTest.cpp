// The levels that burst scene objects into fragments: each burst event rebuilds its own list from the
// table's names (missing objects kept as nulls) and hands it to the level's effect particles under the
// table's emitter name; the scene start rebuilds the lists without a burst.
#include "ScriptedSceneFixture.h"

#include "Levels/Level17.h"
#include "Levels/Level21.h"
#include "Levels/Level28.h"
#include "Levels/Level36.h"
#include "Levels/Level39.h"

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

} // namespace
