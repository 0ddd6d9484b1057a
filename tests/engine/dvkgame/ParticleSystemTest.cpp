// Particle emitters: descriptions, spawning and states, stable indices, bursts and fragments, and
// repeatable drawing with a fixed seed and a fixed frame time.
#include "FxFixture.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/ViewMatrices.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/ModelAnimationManager.h>
#include <dvkgame/ParamInitEmiterStaticObj3D.h>
#include <dvkgame/ParticleStateManager.h>
#include <dvkgame/ParticleSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/crt.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <TempDir.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <memory>

using dvkgame::CBaseParamInitEmiter;
using dvkgame::CParamInitEmiterStaticObj3D;
using dvkgame::CParticleStateManager;
using dvkgame::CParticleSystem;

namespace
{

// At this step a rate of 50 per second gives one particle per update, so the counts below can be
// worked out from the number of frames.
constexpr float kDt = 0.02f;

// The spray has one fixed life, speed and direction, no spread and no gravity, which makes its
// counts and paths predictable. Its size keys stand in reverse order to test the sorting. The
// flash gives no Rate or MaxParticles and so takes the defaults, and the last entry has no name.
const char* kEmiters = R"(<Emiters>
  <Emiter Name="spray" Rate="50" Burst="10" MaxParticles="500" Life="0.5 0.5" Speed="100 100"
          Direction="0 0 1" Spread="0" Gravity="0 0 0">
    <Size T="1" V="2"/> <Size T="0" V="10"/>
    <Color T="0" V="FFFFFFFF"/> <Color T="1" V="00FFFFFF"/>
  </Emiter>
  <Emiter Name="flash" Burst="12" Life="0.3 0.6" Speed="50 120" Spread="360" Texture="dot.png"
          Render="MT_PARTICLE_TEST"/>
  <Emiter Name="shards" Type="TEmiterStaticObj3D" Life="1 1" Speed="100 200" Spread="90" Spin="-2 2"
          Gravity="0 0 -300" FadeOut="0.5"/>
  <Emiter Type="TBaseEmiter"/>
</Emiters>)";

class ParticleTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Lives, speeds and places are drawn from this generator, so the seed is fixed to make a
        // run repeatable.
        crt::srand(1);
        const auto path = tmp.Write("Data/Particles/Emiters.xml", kEmiters);
        // The description manager reports success with 1, unlike the particle system's own Load
        // below, which returns 0.
        ASSERT_EQ(states.Load(path.wstring().c_str()), 1);
        system.SetParticleStateManager(&states);
    }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
            system.Update(kDt);
    }

    // The emit count means different things in the two modes. With loop 1 it is a rate per second,
    // and 0 takes the described rate; with loop 0 it multiplies the described burst, so 2 on a
    // burst of 12 gives 24.
    static CBaseParamInitEmiter Record(const wchar_t* name, int loop, int emitCount)
    {
        CBaseParamInitEmiter r;
        r.mEmiterName = name;
        r.mLoop = loop;
        r.mEmitCount = emitCount;
        return r;
    }

    dvktest::TempDir tmp;
    CParticleStateManager states;
    CParticleSystem system;
};

} // namespace

TEST_F(ParticleTest, DescriptionsAreReadWithSortedKeysAndFoundIgnoringCase)
{
    EXPECT_EQ(states.GetCount(), 3) << "the nameless description is skipped";
    const dvkgame::SEmiterDesc* spray = states.Find(L"SPRAY");
    ASSERT_NE(spray, nullptr);
    EXPECT_FLOAT_EQ(spray->rate, 50.0f);
    EXPECT_FLOAT_EQ(spray->SizeAt(0.0f), 10.0f);
    // Halfway between size 10 at time 0 and size 2 at time 1 lies 6. This holds only when the keys
    // are sorted, as the file lists time 1 first.
    EXPECT_FLOAT_EQ(spray->SizeAt(0.5f), 6.0f);
    EXPECT_EQ(spray->ColorAt(1.0f), 0x00FFFFFFu);
    // Alpha runs from FF to 00, so its middle is 127.5, which is rounded up to 80 hexadecimal.
    EXPECT_EQ(spray->ColorAt(0.5f) >> 24, 0x80u);
    EXPECT_EQ(states.Find(L"shards")->type, L"TEmiterStaticObj3D");
    EXPECT_EQ(states.Get(1)->name, L"flash");
    EXPECT_EQ(states.Find(L"nothing"), nullptr);
}

// Counts and frames from the description file: out of range or not a number, each is limited with a
// warning naming the file and the attribute; a huge burst of a record with a huge emit count no longer
// overflows its product.
TEST_F(ParticleTest, BadDescriptionNumbersAreLimitedWithAWarning)
{
    struct SCase
    {
        const char* attributes;
        // Start of the expected warning, or null when the value is to be accepted as it stands.
        const wchar_t* warning; // "Bad <name> = "
        float rate;
        int burst, maxParticles, frames;
        float frameTime;
    };
    const int big = dvkgame::kMaxEmiterCount;
    // Each row changes one attribute and expects the defaults elsewhere: rate 20, burst 20, 256
    // particles, one frame. NaN and negative rates become 0 and too large ones the upper limit,
    // while MaxParticles and Frames never go below 1. The last row shows that a tiny positive
    // frame time is valid and kept.
    const SCase cases[] = {
        {"Rate='nan'", L"Bad Rate = nan in ", 0.0f, 20, 256, 1, 0.0f},
        {"Rate='inf'", L"Bad Rate = inf in ", float(big), 20, 256, 1, 0.0f},
        {"Rate='-5'", L"Bad Rate = -5 in ", 0.0f, 20, 256, 1, 0.0f},
        {"Rate='1e30'", L"Bad Rate = 1e+30 in ", float(big), 20, 256, 1, 0.0f},
        {"Burst='2147483647'", L"Bad Burst = 2.14748e+09 in ", 20.0f, big, 256, 1, 0.0f},
        {"Burst='-3'", L"Bad Burst = -3 in ", 20.0f, 0, 256, 1, 0.0f},
        {"MaxParticles='-1'", L"Bad MaxParticles = -1 in ", 20.0f, 20, 1, 1, 0.0f},
        {"MaxParticles='2000000000'", L"Bad MaxParticles = 2e+09 in ", 20.0f, 20, big, 1, 0.0f},
        {"Frames='0'", L"Bad Frames = 0 in ", 20.0f, 20, 256, 1, 0.0f},
        {"Frames='1000000000'", L"Bad Frames = 1e+09 in ", 20.0f, 20, 256, dvkgame::kMaxEmiterFrames, 0.0f},
        {"FrameTime='nan'", L"Bad FrameTime = nan in ", 20.0f, 20, 256, 1, 0.0f},
        {"FrameTime='-1'", L"Bad FrameTime = -1 in ", 20.0f, 20, 256, 1, 0.0f},
        {"FrameTime='1e-30' Frames='7'", nullptr, 20.0f, 20, 256, 7, 1e-30f},
    };
    for (const SCase& c : cases)
    {
        dvkcore::ClearLogReports();
        const auto path = tmp.Write("Data/Particles/Bad.xml", std::string("<Emiters><Emiter Name='bad' ") +
                                                                  c.attributes + " Life='1 1'/></Emiters>");
        CParticleStateManager bad;
        ASSERT_EQ(bad.Load(path.wstring().c_str()), 1) << c.attributes;
        const dvkgame::SEmiterDesc* d = bad.Find(L"bad");
        ASSERT_NE(d, nullptr);
        // Exact comparison is enough because the limits are stored as they are. A NaN that slipped
        // through would also fail here, since it is unequal to everything.
        EXPECT_EQ(d->rate, c.rate) << c.attributes;
        EXPECT_EQ(d->burst, c.burst) << c.attributes;
        EXPECT_EQ(d->maxParticles, c.maxParticles) << c.attributes;
        EXPECT_EQ(d->frames, c.frames) << c.attributes;
        EXPECT_EQ(d->frameTime, c.frameTime) << c.attributes;
        int warnings = 0;
        // A warning counts when its text starts with the expected words and also names the file.
        // The null test has to come before rfind, which can't take a null pointer.
        for (const auto& r : dvkcore::GetLogReports())
            warnings += r.level == dvkcore::ELogLevel::Warning && c.warning &&
                        r.message.rfind(c.warning, 0) == 0 &&
                        r.message.find(L"Bad.xml") != std::wstring::npos;
        EXPECT_EQ(warnings, c.warning ? 1 : 0) << c.attributes;

        // A one-shot burst of the most a record can ask: bounded by the system's room.
        CParticleSystem burst;
        burst.SetParticleStateManager(&bad);
        burst.Init(64);
        // The largest emit count times the described burst goes far beyond the range of int when
        // both are at the limit, while the system has room for 64. Rows whose burst is limited to
        // 0 add nothing, so the check is an upper bound.
        burst.AddEmiter(Record(L"bad", 0, big), 0.0f);
        for (int i = 0; i < 3; ++i)
            burst.Update(kDt);
        EXPECT_LE(burst.GetParticleCount(), 64) << c.attributes;
    }
}

// Size and colour keys whose times or sizes are not numbers or infinite are limited with a warning, so that
// the keys sort and every size and colour between them is a number.
TEST_F(ParticleTest, BadKeyNumbersAreLimitedWithAWarning)
{
    struct SCase
    {
        const char* keys;
        const wchar_t* warning; // "Bad <name> = "
    };
    // NaN times are the dangerous ones for sorting, because they compare false with everything and
    // so break the order a sort relies on. The last two rows cover infinite times and sizes that
    // are not numbers.
    const SCase cases[] = {
        {"<Size T='nan' V='4'/><Size T='1' V='8'/><Color T='nan' V='FF000000'/><Color T='1' V='00FFFFFF'/>",
         L"Bad T = nan in "},
        {"<Size T='-inf' V='4'/><Size T='1' V='8'/><Color T='-inf' V='FF000000'/><Color T='1' V='00FFFFFF'/>",
         L"Bad T = -inf in "},
        {"<Size T='0' V='4'/><Size T='inf' V='8'/><Size T='nan' V='1'/>", L"Bad T = inf in "},
        {"<Size T='0' V='nan'/><Size T='1' V='inf'/>", L"Bad V = nan in "},
    };
    for (const SCase& c : cases)
    {
        dvkcore::ClearLogReports();
        const auto path =
            tmp.Write("Data/Particles/Keys.xml", std::string("<Emiters><Emiter Name='keys' Life='1 1'>") +
                                                     c.keys + "</Emiter></Emiters>");
        CParticleStateManager keys;
        ASSERT_EQ(keys.Load(path.wstring().c_str()), 1) << c.keys;
        const dvkgame::SEmiterDesc* d = keys.Find(L"keys");
        ASSERT_NE(d, nullptr);
        // The times also lie before the first key and after the last, where the result must come
        // from the end keys and not from a division beyond them.
        for (const float t : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.0f})
        {
            EXPECT_TRUE(std::isfinite(d->SizeAt(t))) << c.keys << " at " << t;
            // Any 32-bit value is a valid colour, so there is nothing to compare; what counts is
            // that the call gets through.
            d->ColorAt(t); // interpolated between sorted keys
        }
        int warnings = 0;
        for (const auto& r : dvkcore::GetLogReports())
            warnings += r.level == dvkcore::ELogLevel::Warning && r.message.rfind(c.warning, 0) == 0 &&
                        r.message.find(L"Keys.xml") != std::wstring::npos;
        // A row may hold several bad numbers, such as the NaN time of both a size and a colour
        // key, so one matching warning is the least expected.
        EXPECT_GE(warnings, 1) << c.keys;
    }
}

// A scene's Rate that is not a number, huge or negative gives a bounded emit count with a warning.
TEST_F(ParticleTest, ASceneRateIsLimitedWithAWarning)
{
    // The scene file is named by a relative path, so the test has to run inside the temporary
    // folder.
    dvktest::ScopedCwd cwd(tmp.Path());
    fxtest::WriteModelFile(tmp, "scene.dvkm", {{"A_Iskry", 40, 5, -60}});
    struct SCase
    {
        const char* rate;
        bool warned;
        bool emits;
    };
    // The last value is one more than the largest int, so converting it without a limit would
    // overflow. The limited rates still emit, the NaN and the negative one included: a bad number
    // doesn't silence the emitter.
    const SCase cases[] = {{"25", false, true},  {"nan", true, true},   {"inf", true, true},
                           {"1e30", true, true}, {"-1e30", true, true}, {"2147483648", true, true}};
    for (const SCase& c : cases)
    {
        dvkcore::ClearLogReports();
        dvkcore::CRenderSystem render;
        CParticleSystem scene;
        scene.SetRenderSystem(&render);
        scene.SetParticleStateManager(&states);
        scene.Init(100);
        // The name given here is only a label, as the text is parsed from memory. It is the name
        // the warning must show for the file.
        TiXmlDocument doc("scene_anim.xml");
        doc.Parse((std::string(R"(<Properties Emiter="spray" NameModel="A_Iskry" Play="1" Rate=")") + c.rate +
                   "\"/>")
                      .c_str());
        ASSERT_EQ(scene.Load(doc.RootElement(), L"scene.dvkm", 0), 0) << c.rate;
        int warnings = 0;
        for (const auto& r : dvkcore::GetLogReports())
            warnings += r.level == dvkcore::ELogLevel::Warning && r.message.rfind(L"Bad Rate = ", 0) == 0 &&
                        r.message.find(L"scene_anim.xml") != std::wstring::npos;
        EXPECT_EQ(warnings, c.warned ? 1 : 0) << c.rate;
        // Five frames are 0.1 s, in which the plain Rate of 25 gives two whole particles, enough
        // to tell an emitting system from a silent one.
        for (int i = 0; i < 5; ++i)
            scene.Update(kDt);
        EXPECT_LE(scene.GetParticleCount(), 100) << c.rate;
        EXPECT_EQ(scene.GetParticleCount() > 0, c.emits) << c.rate;
    }
}

// Three ways to fail: no file, broken XML, and sound XML with the wrong root element. Each leaves
// the three loaded descriptions in place and logs at least one report.
TEST_F(ParticleTest, MissingOrMalformedFileFailsAndKeepsTheDescriptions)
{
    dvkcore::ClearLogReports();
    EXPECT_LT(states.Load(L"Data\\Particles\\none.xml"), 0);
    const auto bad = tmp.Write("bad.xml", "<Emiters><Emiter Name=\"x\"");
    EXPECT_LT(states.Load(bad.wstring().c_str()), 0);
    const auto other = tmp.Write("other.xml", "<Sounds/>");
    EXPECT_LT(states.Load(other.wstring().c_str()), 0);
    EXPECT_EQ(states.GetCount(), 3);
    EXPECT_GE(dvkcore::GetLogReports().size(), 3u);
}

TEST_F(ParticleTest, EmiterOnEmitsAndEndedEmiterIsRemovedWhenItsParticlesDie)
{
    const int index = system.AddEmiter(Record(L"spray", 1, 0), 0.0f);
    ASSERT_EQ(index, 0);
    Run(10);
    EXPECT_EQ(system.GetParticleCount(index), 10) << "50 per second over 0.2 s";

    // Ending with flag 0 stops the spawning but lets the living particles finish, and the emitter
    // stays until the last of them is gone.
    ASSERT_EQ(system.SetEmiterState(index, CParticleSystem::kStateEnd, 0), 0);
    const int before = system.GetParticleCount(index);
    Run(1);
    EXPECT_LE(system.GetParticleCount(index), before) << "no new particles after the end";
    EXPECT_TRUE(system.IsEmiter(index)) << "kept while particles live";
    // The newest particle appeared at about 0.2 s and lives 0.5 s, so it is gone by 0.7 s. The 10
    // + 1 + 25 frames reach 0.72 s.
    Run(25);
    EXPECT_FALSE(system.IsEmiter(index)) << "removed once the last 0.5 s life is over";
    EXPECT_EQ(system.GetParticleCount(), 0);
}

TEST_F(ParticleTest, SwitchedOffEmiterKeepsItsParticlesAndSpawnsNoMore)
{
    const int index = system.AddEmiter(Record(L"spray", 1, 0), 0.0f);
    system.SetEmiterState(index, CParticleSystem::kStateOff, 0);
    Run(5);
    EXPECT_EQ(system.GetParticleCount(index), 0) << "switched off before its first frame";
    system.SetEmiterState(index, CParticleSystem::kStateOn, 0);
    Run(5);
    EXPECT_EQ(system.GetParticleCount(index), 5);
    // The five particles are at most 0.1 s old here and 0.2 s after the next five frames, so none
    // may be missing. Thirty more frames, 0.6 s, outlast their 0.5 s life.
    system.SetEmiterState(index, CParticleSystem::kStateOff, 0);
    Run(5);
    EXPECT_EQ(system.GetParticleCount(index), 5) << "life 0.5 s: all still alive";
    Run(30);
    EXPECT_EQ(system.GetParticleCount(index), 0);
    EXPECT_TRUE(system.IsEmiter(index)) << "an emiter that is only off stays";

    system.SetEmiterState(index, CParticleSystem::kStateOn, 0);
    Run(5);
    // No update follows this call, so the removal has to happen inside it.
    system.SetEmiterState(index, CParticleSystem::kStateEnd, 1);
    EXPECT_FALSE(system.IsEmiter(index)) << "flag 1 drops the particles, so it goes at once";
}

TEST_F(ParticleTest, TimedEmiterEndsItselfAndMovesItsParticlesOrLeavesThemInWorldSpace)
{
    CBaseParamInitEmiter r = Record(L"spray", 1, 0);
    // The second argument is how long the emitter runs, and 0 sets no end. The record is changed
    // and used again afterwards, so an emitter has to keep its own copy.
    const int carried = system.AddEmiter(r, 0.1f);
    // With this flag the particles stay in the world where they were spawned; without it they move
    // along with the emitter.
    r.mPieceFlag = 1;
    const int trail = system.AddEmiter(r, 0.0f);
    Run(5);
    const auto carriedBefore = system.GetParticlePositions(carried);
    const auto trailBefore = system.GetParticlePositions(trail);
    ASSERT_FALSE(carriedBefore.empty());
    system.SetEmiterPos(carried, {100, 0, 0}, 0);
    // Moving the trail emitter leaves its particles where they are. The call below then lifts them
    // to the emitter's height, y 7, without touching x.
    system.SetEmiterPos(trail, {100, 7, 0}, 0);
    EXPECT_FLOAT_EQ(system.GetParticlePositions(carried)[0].x, carriedBefore[0].x + 100.0f);
    EXPECT_FLOAT_EQ(system.GetParticlePositions(trail)[0].x, trailBefore[0].x);
    system.SetQualYParticleEmiter(trail);
    EXPECT_FLOAT_EQ(system.GetParticlePositions(trail)[0].y, 7.0f);

    // After five frames the summed time is close to 0.1 s and rounding could fall on either side,
    // so the state is read one frame later. The following 0.6 s outlast the last particle, and the
    // ended emitter goes while the untimed one stays.
    Run(1);
    EXPECT_EQ(system.GetEmiterState(carried), CParticleSystem::kStateEnd) << "0.1 s are over";
    Run(30);
    EXPECT_FALSE(system.IsEmiter(carried));
    EXPECT_TRUE(system.IsEmiter(trail));
}

// Game code keeps the index of an emitter for a long time, so deleting one must not shift or
// reassign the others.
TEST_F(ParticleTest, IndicesStayValidAcrossFramesAndDeletions)
{
    const int a = system.AddEmiter(Record(L"spray", 1, 0), 0.0f);
    const int b = system.AddEmiter(Record(L"spray", 1, 0), 0.0f);
    const int c = system.AddEmiter(Record(L"spray", 1, 0), 0.0f);
    // The spray flies along +z from this place, so a z of 500 or more identifies this emitter's
    // particles after the deletion.
    system.SetEmiterPos(c, {0, 0, 500}, 0);
    Run(3);
    ASSERT_EQ(system.DeleteEmiter(b), 0);
    EXPECT_LT(system.DeleteEmiter(b), 0) << "a deleted index stays invalid";
    const int d = system.AddEmiter(Record(L"spray", 1, 0), 0.0f);
    EXPECT_NE(d, b) << "indices are not reused before Clear";
    Run(3);
    EXPECT_TRUE(system.IsEmiter(a));
    EXPECT_TRUE(system.IsEmiter(c));
    EXPECT_GE(system.GetParticlePositions(c)[0].z, 500.0f) << "c still answers for the moved emiter";
    // Indices outside the range, negative ones included, return an error code and don't touch an
    // emitter.
    EXPECT_LT(system.SetEmiterState(99, 1, 0), 0);
    EXPECT_LT(system.SetEmiterState(-1, 1, 0), 0);

    // Clear is the point where numbering starts again, so indices kept from before it are no
    // longer meaningful.
    system.Clear();
    EXPECT_EQ(system.GetEmiterCount(), 0);
    EXPECT_EQ(system.AddEmiter(Record(L"spray", 1, 0), 0.0f), 0);
}

TEST_F(ParticleTest, TakeBurstStartsAtOnceAndRemovesItself)
{
    CBaseParamInitEmiter r = Record(L"flash", 0, 1);
    // In this mode the burst is spawned inside AddEmiter, so the count is read before any update
    // and the places are still the starting ones.
    r.mMode = 2;
    r.mRectMinX = -30;
    r.mRectMaxX = 30;
    r.mRectMinZ = -15;
    r.mRectMaxZ = 15;
    r.mPosition = {10, 100, 20};
    const int index = system.AddEmiter(r, 1.0f);
    EXPECT_EQ(system.GetParticleCount(index), 12);
    for (const auto& p : system.GetParticlePositions(index))
    {
        // The rectangle is an offset from the emitter's position: x 10 with -30 to 30 gives -20 to
        // 40. It lies in the x-z plane, so y stays at exactly 100.
        EXPECT_GE(p.x, -20.0f);
        EXPECT_LE(p.x, 40.0f);
        EXPECT_FLOAT_EQ(p.y, 100.0f);
    }
    // 31 frames are 0.62 s, just past the longest life of 0.6 s. The burst then removes itself,
    // without a call to end it.
    Run(31);
    EXPECT_FALSE(system.IsEmiter(index)) << "every life is at most 0.6 s";
}

TEST_F(ParticleTest, OneShotBurstWaitsForTheFirstFrameAndRepeatsWhenSwitchedOnAgain)
{
    const int index = system.AddEmiter(Record(L"flash", 0, 2), 0.0f);
    EXPECT_EQ(system.GetParticleCount(index), 0);
    Run(1);
    EXPECT_EQ(system.GetParticleCount(index), 24) << "twice the described burst";
    Run(40);
    EXPECT_EQ(system.GetParticleCount(index), 0);
    // A one-shot burst without mode 2 stays in the system after its particles have died. Going off
    // and on again arms it once more, and the next update spawns the full 24.
    system.SetEmiterState(index, 0, 0);
    system.SetEmiterState(index, 1, 0);
    Run(1);
    EXPECT_EQ(system.GetParticleCount(index), 24);
}

TEST_F(ParticleTest, UnknownDescriptionUsesDefaultsWithOneWarning)
{
    dvkcore::ClearLogReports();
    // Both emitters name the same missing description; they still emit with default values, but
    // the warning must not be repeated for each of them.
    system.AddEmiter(Record(L"missing", 1, 0), 0.0f);
    system.AddEmiter(Record(L"missing", 1, 0), 0.0f);
    Run(10);
    EXPECT_GT(system.GetParticleCount(), 0);
    int warnings = 0;
    for (const auto& report : dvkcore::GetLogReports())
        if (report.message.find(L"missing") != std::wstring::npos)
            ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(ParticleTest, CapacityBoundsTheWholeSystem)
{
    // The limit is shared by the system. Each emitter asks for 1000 per second, 100 in these five
    // frames, so together they fill the 30 places and the rest is dropped.
    system.Init(30);
    system.AddEmiter(Record(L"spray", 1, 1000), 0.0f);
    system.AddEmiter(Record(L"spray", 1, 1000), 0.0f);
    Run(5);
    EXPECT_EQ(system.GetParticleCount(), 30);
}

TEST_F(ParticleTest, RegionSpawnScalesTheRateByItsArea)
{
    CBaseParamInitEmiter r = Record(L"spray", 1, 100);
    r.mSpawnFlags = CBaseParamInitEmiter::kSpawnFromRegion;
    // The triangle has two sides of 200 at a right angle, which makes 200 x 200 / 2 = 20000.
    // Against the reference area of 40000 the rate is halved, from 100 to 50 per second.
    r.mRegion.CreateRegion({{100, 0, 100}, {300, 0, 100}, {100, 0, 300}}); // area 20000
    r.mRegion.SetEtalonPloshad(40000);
    r.mPosition = {0, 90, 0};
    const int index = system.AddEmiter(r, 0.0f);
    Run(10);
    EXPECT_EQ(system.GetParticleCount(index), 10) << "100 per second x 20000 / 40000 over 0.2 s";
    for (const auto& p : system.GetParticlePositions(index))
    {
        // The region supplies x and z, while the height comes from the emitter's position and not
        // from the corners' y of 0. The spray moves along z only, so x remains where it was
        // spawned, with one unit left for rounding.
        EXPECT_GE(p.x, 99.0f);
        EXPECT_FLOAT_EQ(p.y, 90.0f);
    }
}

TEST_F(ParticleTest, PlayAndStopSwitchEveryEmiter)
{
    const int a = system.AddEmiter(Record(L"spray", 1, 0), 0.0f);
    const int b = system.AddEmiter(Record(L"spray", 1, 0), 0.0f);
    // Stop (2) switches the emitters off and Play (1) switches them on again. Stop (0) also takes
    // away the living particles, but the emitters stay in the system.
    system.Stop(2);
    Run(5);
    EXPECT_EQ(system.GetParticleCount(), 0);
    system.Play(1);
    Run(5);
    EXPECT_EQ(system.GetParticleCount(a), 5);
    EXPECT_EQ(system.GetParticleCount(b), 5);
    system.Stop(0);
    EXPECT_EQ(system.GetParticleCount(), 0) << "a reset removes the particles";
    EXPECT_TRUE(system.IsEmiter(a));
}

TEST(EmiterRecord, ConstructorAndResetValues)
{
    CParamInitEmiterStaticObj3D r;
    EXPECT_EQ(r.mTypeName, L"TEmiterStaticObj3D");
    EXPECT_EQ(r.mStaticFlag1, 1);
    EXPECT_EQ(r.mStaticFlag2, 0);
    EXPECT_EQ(r.mIndex, -1);
    EXPECT_EQ(r.mMaxParticles, -1);
    EXPECT_EQ(r.mMode, 1);
    EXPECT_FLOAT_EQ(r.mSizeScale, 1.0f);
    EXPECT_FLOAT_EQ(r.mLifeScale, 1.0f);

    dvkgame::CStaticObject3D a, b;
    // The list keeps the null pointer as an entry, which is why it has three after the next call.
    // Nulls are passed over later, when the burst is made.
    r.SetStaticObjects({&a, nullptr});
    r.AddStaticObject(&b);
    r.AddPoint({1, 2, 3});
    r.AddPoint2({4, 5, 6});
    r.mNames[0] = L"MT_PARTICLE";
    r.mEmitCount = 5;
    // Both flags are moved away from their constructor values, so it shows which of them Reset
    // puts back: the first returns to 1, the second keeps the 1 set here.
    r.mStaticFlag1 = 0;
    r.mStaticFlag2 = 1;
    EXPECT_EQ(r.mStaticObjects.size(), 3u);
    r.Reset();
    EXPECT_TRUE(r.mStaticObjects.empty());
    EXPECT_TRUE(r.mPoints.empty());
    EXPECT_TRUE(r.mPoints2.empty());
    EXPECT_TRUE(r.mNames[0].empty());
    EXPECT_EQ(r.mEmitCount, 0);
    EXPECT_EQ(r.mStaticFlag1, 1);
    EXPECT_EQ(r.mStaticFlag2, 1) << "the second flag keeps its value";
    EXPECT_EQ(r.mTypeName, L"TEmiterStaticObj3D");

    CBaseParamInitEmiter base;
    EXPECT_EQ(base.mTypeName, L"TBaseEmiter");
}

namespace
{

// A quad of `half` units around the origin in the x-z plane, one colour, no texture.
void MakeQuad(dvkgame::CStaticObject3D& object, float half, uint32_t argb)
{
    dvkcore::SSubMesh sub;
    // Six vertices, because the quad is drawn as two separate triangles without an index buffer.
    // If this assertion fails it leaves this helper alone, and the calling code goes on.
    ASSERT_EQ(sub.vertices.Create(6 * sizeof(dvkcore::SMeshVertex), sizeof(dvkcore::SMeshVertex),
                                  dvkcore::kMeshVertexFvf),
              0);
    auto* v = static_cast<dvkcore::SMeshVertex*>(sub.vertices.Lock());
    const dvkcore::SMeshVertex tl{-half, 0, half, argb, 0, 0}, tr{half, 0, half, argb, 1, 0};
    const dvkcore::SMeshVertex br{half, 0, -half, argb, 1, 1}, bl{-half, 0, -half, argb, 0, 1};
    // The triangles share the diagonal from top left to bottom right and run the same way round,
    // so both face the same side.
    const dvkcore::SMeshVertex quad[6] = {tl, tr, br, tl, br, bl};
    std::copy(std::begin(quad), std::end(quad), v);
    sub.vertices.Unlock();
    // White material leaves the colour to the vertices, and that tells the three pieces apart.
    sub.material.Diffuse = {1, 1, 1, 1};
    sub.material.Ambient = {1, 1, 1, 1};
    // The box is filled in by hand and has no height, as the quad lies flat at y 0.
    sub.box = {{-half, 0, -half}, {half, 0, half}};
    object.GetMesh().AddSubMesh(sub);
}

// Three coloured quads at different places, to serve as the fragments of a burst. The record
// points into this object, so it must be alive when the record is given to the system.
struct SThreePieces
{
    dvkgame::CStaticObject3D pieces[3];

    SThreePieces()
    {
        const dvkmath::Vec3f at[3] = {{-200, 10, 100}, {0, 10, 150}, {200, 10, 50}};
        const uint32_t colors[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
        for (int i = 0; i < 3; ++i)
        {
            MakeQuad(pieces[i], 30.0f, colors[i]);
            pieces[i].SetPosition3D(at[i]);
        }
    }

    CParamInitEmiterStaticObj3D Record()
    {
        CParamInitEmiterStaticObj3D r;
        // A null stands between the models on purpose, and both counts say 4, so the burst has to
        // skip it and throw three pieces.
        r.SetStaticObjects({&pieces[0], nullptr, &pieces[1], &pieces[2]});
        r.mPieceCount = 4;
        r.mEmitCount = 4;
        r.mPieceFlag = 1;
        r.mStaticFlag1 = 1;
        r.mStaticFlag2 = 1;
        r.mEmiterName = L"shards";
        return r;
    }
};

} // namespace

TEST_F(ParticleTest, FragmentBurstThrowsTheListedModelsFromWhereTheyStand)
{
    auto set = std::make_unique<SThreePieces>();
    const int index = system.AddEmiter(set->Record(), 0.0f);
    // The position is copied before the models are destroyed, since it is compared at the end of
    // the test.
    const dvkmath::Vec3f source = set->pieces[0].GetPosition3D();
    set.reset(); // the scene may drop its models: the emitter copied what it needs
    // An update of no time spawns the burst without moving it, so the places can be compared
    // exactly with those of the models.
    system.Update(0.0f);
    const auto start = system.GetParticlePositions(index);
    ASSERT_EQ(start.size(), 3u) << "the null entry is skipped";
    EXPECT_EQ(start[0], (dvkmath::Vec3f{-200, 10, 100}));
    EXPECT_EQ(start[1], (dvkmath::Vec3f{0, 10, 150}));
    EXPECT_EQ(start[2], (dvkmath::Vec3f{200, 10, 50}));
    Run(10);
    const auto later = system.GetParticlePositions(index);
    ASSERT_EQ(later.size(), 3u);
    EXPECT_NE(later[0], start[0]);
    EXPECT_EQ(source, start[0]);
    // Together with the ten frames before, this makes 1.1 s, past the fixed life of one second.
    Run(45);
    EXPECT_EQ(system.GetParticleCount(index), 0) << "one-second lives";
    EXPECT_FALSE(system.IsEmiter(index)) << "a thrown burst goes with its last piece";
}

class ParticleRenderTest : public ParticleTest
{
  protected:
    void SetUp() override
    {
        // The base set-up comes first because it fixes the seed, loads the descriptions and
        // connects them to the system that is drawn here.
        ParticleTest::SetUp();
        params.Width = 128;
        params.Height = 96;
        params.FullScreen = 0;
        ASSERT_EQ(render.Init(nullptr, params), 0);
        render.Set2DOrthoInfo(1024, 768);
        // The setting multiplies texture and particle colour and adds the result to the picture,
        // without a depth test. Additive drawing makes overlapping dots come out much the same in
        // whatever order they are drawn.
        const auto setings = tmp.Write(
            "setings.xml",
            "<RenderSetings><Seting Name=\"MT_PARTICLE_TEST\" Lighting=\"0\" ZEnable=\"0\" Cull=\"NONE\""
            " AlphaBlendEnable=\"1\" SrcBlend=\"SRCALPHA\" DestBlend=\"ONE\">"
            "<Stage Index=\"0\" ColorOp=\"MODULATE\" ColorArg1=\"TEXTURE\" ColorArg2=\"DIFFUSE\""
            " AlphaOp=\"MODULATE\" AlphaArg1=\"TEXTURE\" AlphaArg2=\"DIFFUSE\"/></Seting></RenderSetings>");
        ASSERT_EQ(render.GetRenderSetingsManager()->LoadSetingsFromXml(setings.wstring().c_str(), 1), 0);
        system.SetRenderSystem(&render);
        // An opaque white texture lets the particle's own colour and alpha through unchanged, so
        // no picture file is needed.
        std::vector<uint8_t> dot(8 * 8 * 4, 255);
        texture = dvkcore::CTexture::FromPixels(8, 8, dot.data(), L"dot");
    }

    void TearDown() override { render.Release(); }

    // Both bursts from the same seed, `frames` frames on, drawn and read back.
    std::vector<uint8_t> Shoot(int frames, float cameraX = 0.0f)
    {
        // The seed has to be set before the emitters are added, because the take burst draws its
        // random values inside AddEmiter. Clear removes what an earlier shot left behind, so two
        // shots with the same arguments start from the same state.
        crt::srand(7);
        system.Clear();
        SThreePieces set;
        system.AddEmiter(TakeBurst({0, 100, 0}), 1.0f);
        system.AddEmiter(set.Record(), 0.0f);
        Run(frames);
        return Frame([this] { system.Render(); }, cameraX);
    }

    // The take burst's record: twelve dots from a 120 x 120 square at a place.
    CBaseParamInitEmiter TakeBurst(const dvkmath::Vec3f& position) const
    {
        CBaseParamInitEmiter take;
        take.mEmiterName = L"flash";
        take.mEmitCount = 1;
        take.mMode = 2;
        take.mTexture = texture;
        take.mRectMinX = take.mRectMinZ = -60;
        take.mRectMaxX = take.mRectMaxZ = 60;
        take.mPosition = position;
        // One pixel covers eight units here, so the dots are drawn four times larger to light
        // enough pixels to count.
        take.mSizeScale = 4.0f;
        return take;
    }

    // One frame drawn by `draw` under the game camera (moved by `cameraX`), read back.
    template <typename Draw> std::vector<uint8_t> Frame(Draw draw, float cameraX = 0.0f)
    {
        render.Clear();
        render.Begin();
        // The camera stands at height 1000 and looks straight down with +z upwards on the screen.
        // The parallel view of 1024 x 768 units on 128 x 96 pixels gives eight units per pixel.
        render.SetTransform(D3DTS_VIEW,
                            dvkcore::MatrixLookAtLH({cameraX, 1000, 0}, {cameraX, 0, 0}, {0, 0, 1}));
        render.SetTransform(D3DTS_PROJECTION, dvkcore::MatrixOrthoLH(1024, 768, 0.1f, 1110));
        draw();
        render.End();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(render.ReadPixels(rgba, w, h));
        return rgba;
    }

    // Lit pixels of a frame, or of its columns from `fromX` on.
    int Lit(const std::vector<uint8_t>& rgba, int fromX = 0) const
    {
        int lit = 0;
        // The column is worked out from the byte offset. A sum above 30 is required, so nearly
        // black pixels don't count as lit.
        for (size_t i = 0; i + 3 < rgba.size(); i += 4)
            if (int(i / 4 % size_t(params.Width)) >= fromX && rgba[i] + rgba[i + 1] + rgba[i + 2] > 30)
                ++lit;
        return lit;
    }

    dvkcore::SDevInitParams params;
    dvkcore::CRenderSystem render;
    dvkcore::CTexture texture;
};

TEST_F(ParticleRenderTest, TakeBurstAndFragmentBurstDrawTheSamePixelsOnEveryRun)
{
    const std::vector<uint8_t> first = Shoot(8);
    const std::vector<uint8_t> second = Shoot(8);
    // Two empty pictures would also be equal, so the comparison below means something only when
    // there are pixels.
    ASSERT_FALSE(first.empty());
    EXPECT_GT(Lit(first), 20) << "the bursts are visible";
    EXPECT_TRUE(first == second) << "fixed seed and fixed step draw identical frames";
    // After 8 frames, 0.16 s, no dot of the flash has reached its shortest life of 0.3 s. After 20
    // frames, 0.4 s, the dots have moved on and some may be gone.
    const std::vector<uint8_t> later = Shoot(20);
    EXPECT_FALSE(first == later) << "the picture moves on";
}

TEST_F(ParticleRenderTest, OneEmiterDrawsAloneAndTheSystemsAlphaAndWorldMatrixApplyToAll)
{
    crt::srand(7);
    // The bursts stand 600 units apart. In 0.16 s a dot flies less than 20 units beyond its
    // 60-unit half square, so neither crosses the centre and each half of the picture belongs to
    // one burst.
    const int left = system.AddEmiter(TakeBurst({-300, 100, 0}), 1.0f);
    system.AddEmiter(TakeBurst({300, 100, 0}), 1.0f);
    Run(8);
    const std::vector<uint8_t> all = Frame([this] { system.Render(); });
    const std::vector<uint8_t> alone = Frame([&] { EXPECT_EQ(system.RenderEmiter(left, 1), 0); });
    EXPECT_GT(Lit(alone), 20);
    EXPECT_EQ(Lit(alone, params.Width / 2), 0) << "the right-hand burst is not drawn";
    EXPECT_GT(Lit(all, params.Width / 2), 20);
    EXPECT_LT(system.RenderEmiter(99, 1), 0);

    system.SetAlpha(0.0f);
    EXPECT_EQ(Lit(Frame([this] { system.Render(); })), 0) << "alpha 0 draws nothing";
    system.SetAlpha(1.0f);
    dvkmath::Mat4f shift = dvkmath::Mat4f::Identity();
    // The left burst lands at x 300 and the right one at 900, beyond the edge at 512. 600 units
    // are exactly 75 pixels, so the shifted dots cover the same number of pixels as before and the
    // counts can be compared exactly.
    shift.m[3][0] = 600; // the left burst onto the right burst's place, the right one off the screen
    system.SetWorldMatrix3D(shift);
    const std::vector<uint8_t> shifted = Frame([this] { system.Render(); });
    EXPECT_EQ(Lit(shifted), Lit(shifted, params.Width / 2)) << "nothing left of the centre";
    EXPECT_EQ(Lit(shifted), Lit(alone));
    system.SetWorldMatrix3D(dvkmath::Mat4f::Identity());
    // With the identity matrix back the picture must equal the first one, which also shows that
    // drawing doesn't advance or change the particles.
    EXPECT_TRUE(Frame([this] { system.Render(); }) == all);
}

TEST_F(ParticleRenderTest, ParticlesFollowTheCameraUnlessDrawnIn2D)
{
    // A view 1024 units wide around x 5000 begins at 4488, far from the bursts near the origin.
    EXPECT_EQ(Lit(Shoot(8, 5000.0f)), 0) << "a camera looking elsewhere sees nothing";
    system.SetRender2D(1);
    EXPECT_TRUE(Shoot(8, 5000.0f) == Shoot(8)) << "the 2D set-up ignores the camera";
}

TEST(FxCore, ParticleSystemsAndAnimatedModelsTakeTheCoresManagers)
{
    dvkgame::CGameCore core;
    ASSERT_NE(core.GetParticleStateManager(), nullptr);
    ASSERT_NE(core.GetAnimModelManager(), nullptr);
    // Built from the core, the system takes over the core's description manager, so no separate
    // call to set one is needed.
    CParticleSystem particles(&core);
    EXPECT_EQ(particles.GetParticleStateManager(), core.GetParticleStateManager());
    EXPECT_EQ(core.GetAnimModelManager()->GetRenderSystem(), core.GetRender());
}

TEST_F(ParticleTest, PropertiesMakeOneEmiterPerNameAtTheModelsPlace)
{
    dvktest::ScopedCwd cwd(tmp.Path());
    fxtest::WriteModelFile(tmp, "scene.dvkm", {{"A_Iskry", 40, 5, -60}});
    dvkcore::CRenderSystem render;
    system.SetRenderSystem(&render);
    TiXmlDocument doc;
    // The Emiter attribute and the child element each name an effect, which makes two emitters.
    // The rectangle is an offset from the model at x 40, so the particles lie between 20 and 60,
    // checked below with one unit to spare.
    doc.Parse(R"(<Properties Emiter="spray" NameModel="A_Iskry" Rect="-20 -5 20 5" Rate="25" Play="1">)"
              R"(<Emiter Name="flash"/></Properties>)");
    ASSERT_EQ(system.Load(doc.RootElement(), L"scene.dvkm", 0), 0);
    EXPECT_EQ(system.GetEmiterCount(), 2);
    Run(10);
    const auto points = system.GetParticlePositions(0);
    EXPECT_EQ(points.size(), 5u) << "Rate 25 over 0.2 s";
    for (const auto& p : points)
    {
        EXPECT_GE(p.x, 19.0f);
        EXPECT_LE(p.x, 61.0f);
        EXPECT_FLOAT_EQ(p.y, 5.0f);
    }

    system.Clear();
    // Parse adds to what a TinyXML document already holds, so without this the root element would
    // still be the earlier one.
    doc.Clear();
    doc.Parse(R"(<Properties Emiter="spray" NameModel="A_Iskry" Play="0"/>)");
    ASSERT_EQ(system.Load(doc.RootElement(), L"scene.dvkm", 0), 0);
    Run(5);
    EXPECT_EQ(system.GetParticleCount(), 0) << "waits for Play";
    system.Play(1);
    Run(5);
    EXPECT_GT(system.GetParticleCount(), 0);

    dvkcore::ClearLogReports();
    doc.Clear();
    // Two refusals: a model that the scene file doesn't have and, further down, properties that
    // name no effect.
    doc.Parse(R"(<Properties Emiter="spray" NameModel="Nowhere"/>)");
    EXPECT_LT(system.Load(doc.RootElement(), L"scene.dvkm", 0), 0);
    doc.Clear();
    doc.Parse(R"(<Properties NameModel="A_Iskry"/>)");
    EXPECT_LT(system.Load(doc.RootElement(), L"scene.dvkm", 0), 0);
    int errors = 0;
    for (const auto& report : dvkcore::GetLogReports())
        if (report.source.find(L"ParticleSystem") != std::wstring::npos)
            ++errors;
    EXPECT_EQ(errors, 2) << "each refusal says why";
}

// A scene's start resets every effect (Stop (0)): the particles go, and what the file made playing plays
// again from its start while what it made waiting stays off; emitters added by the program stay off.
TEST_F(ParticleTest, AResetPutsEachEmiterBackAsTheFileMadeIt)
{
    dvktest::ScopedCwd cwd(tmp.Path());
    fxtest::WriteModelFile(tmp, "scene.dvkm", {{"A_Iskry", 40, 5, -60}});
    dvkcore::CRenderSystem render;
    system.SetRenderSystem(&render);
    TiXmlDocument playing, waiting;
    playing.Parse(R"(<Properties Emiter="spray" NameModel="A_Iskry" Rate="25" Play="1"/>)");
    waiting.Parse(R"(<Properties Emiter="spray" NameModel="A_Iskry" Rate="25" Play="0"/>)");
    ASSERT_EQ(system.Load(playing.RootElement(), L"scene.dvkm", 0), 0);
    ASSERT_EQ(system.Load(waiting.RootElement(), L"scene.dvkm", 0), 0);
    const int added = system.AddEmiter(Record(L"spray", 1, 0), 0.0f);
    // Play switches on the waiting and the added emitter too, so before the reset the three are
    // alike and differ only in how they were made.
    system.Play(1);
    Run(10);
    EXPECT_EQ(system.GetParticleCount(0), 5) << "Rate 25 over 0.2 s";
    EXPECT_EQ(system.GetParticleCount(1), 5);
    EXPECT_GT(system.GetParticleCount(added), 0);

    system.Stop(0);
    EXPECT_EQ(system.GetParticleCount(), 0) << "a reset removes the particles";
    // Ten frames at Rate 25 give five particles again, as in the first run: no time or fraction of
    // a particle is left over from before the reset.
    Run(10);
    EXPECT_EQ(system.GetParticleCount(0), 5) << "made playing: plays again";
    EXPECT_EQ(system.GetParticleCount(1), 0) << "made waiting: waits again";
    EXPECT_EQ(system.GetParticleCount(added), 0);
}

TEST(FxDemoData, EmiterDescriptionsNameEveryEmiterTheGameUses)
{
    // This reads the demo's own description file from the starting directory. A name missing there
    // would not stop the game, as the emitter would run with default values and a warning, so the
    // test looks for the names directly.
    CParticleStateManager demo;
    ASSERT_EQ(demo.Load(L"Data\\Particles\\Emiters.xml"), 1);
    for (const wchar_t* name : {L"pm_fv_part1", L"pm_fv_part2", L"part_sel", L"part_find_sel",
                                L"Back17_stena", L"Back21_steklo", L"Back28_oskolki", L"Back36_kamni",
                                L"Back39_kamni", L"Back39_cep", L"Back5_kust", L"Back38_steklo"})
        EXPECT_NE(demo.Find(name), nullptr) << plat::WideToUtf8(name);
    // A description for thrown models needs this type.
    EXPECT_EQ(demo.Find(L"Back17_stena")->type, L"TEmiterStaticObj3D");
}
