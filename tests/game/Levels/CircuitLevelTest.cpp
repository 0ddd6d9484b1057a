// The circuit of level 28: ends under 10 squared apart in X-Z touch (height ignored), a fuse conducts
// while its object is visible, bulbs within 20 squared of a touch are flagged but light only once wire 51
// is reached, "a_lampa_end" when all ten are, and more than ten bulb points are cut to ten with one report.
#include "Levels/Level28.h"
#include "ScriptedSceneFixture.h"

#include <plat/wstr.h>

namespace
{

using dvkfixture::SPoint3;
using scripted::CRecorded;

int LogCount(const std::wstring& text)
{
    int count = 0;
    for (const auto& report : dvkcore::GetLogReports())
        count += report.message.find(text) != std::wstring::npos ? 1 : 0;
    return count;
}

class Circuit : public scripted::ScriptedFilesFixture
{
  protected:
    // Wire 1 feeds wire 2 (3 apart, at another height), wire 3 stays apart (4), fuse G1 joins wire 2 to
    // wire 51. Bulb 1 lies by the feed, bulbs 2.. by the far end of wire 51 unless `far` of them lie away.
    void Build(int bulbCount, int far)
    {
        dvkfixture::CModelFileBuilder points;
        points.AddPoints("P_Provod_01", {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}});
        points.AddPoints("P_Provod_02", {{103, 50, 0}, {200, 0, 0}});
        points.AddPoints("P_Provod_03", {{204, 0, 0}, {300, 0, 0}});
        points.AddPoints("P_PredohranitelG_01", {{200, 0, 1}, {400, 0, 0}});
        points.AddPoints("P_Provod_051", {{402, 0, 0}, {500, 0, 0}});
        std::vector<SPoint3> bulbs = {{0, 0, 3}};
        for (int k = 2; k <= bulbCount; ++k)
            bulbs.push_back(k > bulbCount - far ? SPoint3{1000, 0, 0} : SPoint3{500, 0, float(k % 5)});
        points.AddPoints("P_Lampochki", bulbs);
        Write(points, "Back_028.DVKP");

        mLevel.AddObject(L"S_PredohranitelG_01");
        for (int i = 1; i <= 51; ++i)
            mLevel.AddObject(plat::WFormat(L"A_ProvodaSvech_0%i", i));
        for (int k = 1; k <= 10; ++k)
        {
            mLevel.AddObject(plat::WFormat(L"A_SvetLampochki_0%i", k));
            mLevel.AddObject(plat::WFormat(L"A_Svechenie_0%i", k));
        }
        mLevel.InitBack(nullptr, nullptr); // the point sets load before the level base (no logic here)
        mLevel.Event(L"a_back_start");
    }
    void TearDown() override
    {
        mLevel.Release(0);
        ScriptedFilesFixture::TearDown();
    }
    void SetFuse(bool in) { mLevel.Object(L"S_PredohranitelG_01").mVisible = in ? 1 : 0; }
    bool Shown(const wchar_t* pattern, int n) { return mLevel.IsObjectVisible(plat::WFormat(pattern, n)); }
    int ShownBulbs()
    {
        int n = 0;
        for (int k = 1; k <= 10; ++k)
            n += Shown(L"A_SvetLampochki_0%i", k) && Shown(L"A_Svechenie_0%i", k) ? 1 : 0;
        return n;
    }

    CRecorded<CLevel28> mLevel{L"Back_028.xml"};
};

TEST_F(Circuit, WithoutTheFuseOnlyTheWiresTouchingTheFeedAreLiveAndNoBulbLights)
{
    Build(10, 0);
    SetFuse(false);
    EXPECT_EQ(mLevel.Event(L"a_lampa2"), 1);
    EXPECT_TRUE(Shown(L"A_ProvodaSvech_0%i", 1));
    EXPECT_TRUE(Shown(L"A_ProvodaSvech_0%i", 2));  // 3 apart in X-Z, whatever the height
    EXPECT_FALSE(Shown(L"A_ProvodaSvech_0%i", 3)); // 4 apart
    EXPECT_FALSE(Shown(L"A_ProvodaSvech_0%i", 51));
    EXPECT_FALSE(Shown(L"A_ProvodaSvech_0%i", 30)); // no point set: never touches
    EXPECT_EQ(ShownBulbs(), 0);                     // bulb 1 is touched, but wire 51 is not reached
    EXPECT_EQ(mLevel.Count(L"a_lampa_end"), 0);
}

TEST_F(Circuit, AllTenBulbsLitOnceWireFiftyOneIsReached)
{
    Build(10, 0);
    SetFuse(true);
    mLevel.Event(L"a_lampa2");
    EXPECT_TRUE(Shown(L"A_ProvodaSvech_0%i", 51));
    EXPECT_EQ(mLevel.GetElement(CLevel28::kWires).mState, 2); // the fuse conducted
    EXPECT_EQ(ShownBulbs(), 10);
    EXPECT_EQ(mLevel.Count(L"a_lampa_end"), 1);
    // Taking the fuse out again puts every bulb out.
    SetFuse(false);
    mLevel.Event(L"a_lampa2");
    EXPECT_EQ(ShownBulbs(), 0);
    EXPECT_EQ(mLevel.Count(L"a_lampa_end"), 1);
    EXPECT_EQ(mLevel.OnLogicEvent(L"a_lampa2", ELogicPhase::Test), 1);
}

TEST_F(Circuit, NineOfTenBulbsLightWithoutTheEnd)
{
    Build(10, 1);
    SetFuse(true);
    mLevel.Event(L"a_lampa2");
    EXPECT_EQ(ShownBulbs(), 9);
    EXPECT_FALSE(Shown(L"A_SvetLampochki_0%i", 10));
    EXPECT_EQ(mLevel.Count(L"a_lampa_end"), 0);
}

TEST_F(Circuit, MoreThanTenBulbPointsUseTheFirstTenWithOneReport)
{
    Build(13, 0);
    SetFuse(true);
    mLevel.Event(L"a_lampa2");
    mLevel.Event(L"a_lampa2");
    EXPECT_EQ(ShownBulbs(), 10);
    EXPECT_EQ(mLevel.Count(L"a_lampa_end"), 2);
    EXPECT_EQ(LogCount(L"bulb points"), 1);
}

TEST_F(Circuit, ASecondInitBackReplacesThePointSets)
{
    Build(10, 0);
    const dvkgame::CPointObject3D* before = mLevel.GetElement(0).mPoints;
    ASSERT_NE(before, nullptr);
    mLevel.InitBack(nullptr, nullptr); // the episode resumed
    SetFuse(true);
    mLevel.Event(L"a_lampa2");
    EXPECT_EQ(ShownBulbs(), 10);
}

} // namespace
