// Clouds, dusty rays, discharges, glint sprites and falling leaves.
#include "EffectFixture.h"
#include "Objects/LuchiPil.h"
#include "Objects/MolniiElektr.h"
#include "Objects/Oblaka.h"
#include "Objects/ROBliki.h"
#include "Objects/ROListopad.h"

#include <dvkcore/DebugLog.h>
#include <plat/crt.h>

#include <algorithm>
#include <cmath>

namespace
{

using fxtest::EffectFixture;
using fxtest::LogCount;

struct SVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};

class Scenery : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        mBuilder.AddQuad("Sky", {0, 0, 1024, 400}, 0.5f);
        mBuilder.AddQuad("Rays", {300, 100, 500, 500}, 1.0f);
        mBuilder.AddQuad("Bolt1", {100, 100, 120, 200}, 1.0f);
        mBuilder.AddQuad("Bolt2", {140, 100, 160, 200}, 1.0f);
        mBuilder.AddQuad("Glow", {80, 80, 180, 220}, 1.0f);
        mBuilder.AddQuad("Sprite", {0, 0, 16, 16}, 1.0f);
        std::vector<dvkfixture::SPoint3> points;
        for (int i = 0; i < 40; ++i)
            points.push_back({float(i * 10 - 200), float(i % 5), 0.0f});
        mBuilder.AddPoints("Pprite", points);
        WriteModelFile();
        Texture("cloud.png");
    }

    std::unique_ptr<COblaka> Clouds(const std::string& attributes, const std::string& children)
    {
        auto clouds = std::make_unique<COblaka>(&mCore);
        EXPECT_EQ(clouds->Load(Props("<Properties NameModel=\"Sky\" Texture=\"Data\\Textures\\cloud.png\" " +
                                     attributes + ">" + children + "</Properties>"),
                               kModels, 0),
                  0);
        return clouds;
    }

    static const SVertex* Vertices(const COblaka& clouds)
    {
        return reinterpret_cast<const SVertex*>(clouds.GetBuffer().GetData());
    }
};

TEST_F(Scenery, CloudsArePackedInListOrderAndARemovalRewritesTheRest)
{
    auto clouds =
        Clouds("MaxCountOblaka=\"3\" BeginCountOblaka=\"10\" CountCadr=\"2\"",
               "<Oblako W=\"200\" H=\"100\" MaxCountPart=\"4\"/><Particle W=\"40\" H=\"20\" MinAlpha=\"1\" "
               "MaxAlpha=\"1\"/>");
    std::vector<SCloud>& list = clouds->Clouds();
    ASSERT_EQ(list.size(), 3u);
    int first = 0;
    for (const SCloud& c : list)
    {
        ASSERT_GE(c.mParticles.size(), 2u);
        first += int(c.mParticles.size());
    }
    // Each particle: six vertices, 3 and 5 copies of 1 and 2, opaque white.
    const SVertex* v = Vertices(*clouds);
    for (int p = 0; p < first; ++p)
    {
        const SVertex* q = v + 6 * p;
        EXPECT_EQ(q[3].x, q[1].x);
        EXPECT_EQ(q[5].z, q[2].z);
        EXPECT_EQ(q[0].colour, 0xFFFFFFFFu);
    }
    // The second cloud drifts out to the right in this frame; the third moves up into its place.
    const size_t n1 = list[0].mParticles.size();
    const SCloudParticle third = list[2].mParticles[0];
    list[1].mVelocity = {1, 0, 0};
    list[1].mPosition.x = 1e6f;
    clouds->SetAlpha(0.5f); // runs one update with dt 0 and the new alpha
    ASSERT_EQ(list.size(), 2u);
    const SVertex* moved = Vertices(*clouds) + 6 * n1;
    const float hw = 20.0f, hh = 10.0f;
    const dvkmath::Vec3f corner0 =
        third.mOffset + third.mU * (hh * third.mScaleY) + third.mV * (-hw * third.mScaleX);
    EXPECT_FLOAT_EQ(moved[0].x, corner0.x);
    EXPECT_FLOAT_EQ(moved[0].z, corner0.z);
    EXPECT_EQ(moved[0].colour >> 24, 127u);
    // The first cloud was not rewritten: it keeps the alpha it was written with.
    EXPECT_EQ(Vertices(*clouds)[0].colour >> 24, 255u);
}

// A frame count near INT_MAX overflowed the frame pick when the draw was exactly 1 (frame -1, outside
// the strip): the count is capped with a warning, and every frame start lies in the strip.
TEST_F(Scenery, ACloudFrameStartStaysInTheStripForAnyFrameCount)
{
    struct SCase
    {
        const char* countCadr;
        float frames; // the frame count kept
        bool warned;
    };
    const SCase cases[] = {
        {"2147483647", float(COblaka::kMaxFrames), true},
        {"2147483600", float(COblaka::kMaxFrames), true},
        {"4096", 4096.0f, false},
        {"-5", 0.0f, true},
        {"3", 3.0f, false},
    };
    for (const SCase& c : cases)
    {
        dvkcore::ClearLogReports();
        crt::srand(5);
        // About 150000 particles: some frame draws are exactly 1.
        auto clouds = Clouds(
            std::string("MaxCountOblaka=\"1\" BeginCountOblaka=\"1\" CountCadr=\"") + c.countCadr + "\"",
            "<Oblako W=\"200\" H=\"100\" MaxCountPart=\"200000\"/><Particle W=\"4\" H=\"2\"/>");
        EXPECT_EQ(LogCount(L"Bad CountCadr = "), c.warned ? 1 : 0) << c.countCadr;
        ASSERT_EQ(clouds->Clouds().size(), 1u);
        int atLastFrame = 0;
        for (const SCloudParticle& p : clouds->Clouds()[0].mParticles)
        {
            ASSERT_GE(p.mFrame, 0.0f) << c.countCadr;
            ASSERT_LT(p.mFrame, c.frames > 0.0f ? 1.0f : 1e-6f) << c.countCadr;
            atLastFrame += c.frames > 0.0f && p.mFrame * c.frames > c.frames - 1.5f;
        }
        if (c.frames > 0.0f)
        {
            EXPECT_GT(atLastFrame, 0) << c.countCadr; // a draw of 1 reaches the last frame, not past it
        }
    }
}

TEST_F(Scenery, ACloudLeavesOnlyThroughTheSideItMovesTo)
{
    auto clouds = Clouds("", "");
    struct SCase
    {
        dvkmath::Vec3f position, velocity;
        int result;
    };
    // The sky spans x -512..512 and z -16..384 around the emitter's (0, 0.5, 184); extent 10 each way.
    const SCase cases[] = {{{700, 0, 184}, {1, 0, 0}, 0},   {{700, 0, 184}, {-1, 0, 0}, 1},
                           {{-700, 0, 184}, {-1, 0, 0}, 0}, {{0, 0, 900}, {0, 0, 1}, 0},
                           {{0, 0, -900}, {0, 0, -1}, 0},   {{0, 0, -900}, {0, 0, 0}, 1}};
    for (const SCase& c : cases)
    {
        SCloud cloud;
        const float extent[6] = {-10, -10, -10, 10, 10, 10};
        std::copy(std::begin(extent), std::end(extent), cloud.mExtent);
        cloud.mPosition = c.position;
        cloud.mVelocity = c.velocity;
        EXPECT_EQ(clouds->UpdateCloud(cloud, 0.0f, 0, false), c.result)
            << c.position.x << " " << c.position.z;
    }
}

TEST_F(Scenery, RaysWithEqualBoundsNeverChangeTheMaterialAndLayersScroll)
{
    CLuchiPil rays(&mCore);
    ASSERT_EQ(
        rays.Load(
            Props("<Properties NameModel=\"Rays\"><Luchi MinDTime=\"2\" MaxDTime=\"1\" MinAlpha=\"-0.5\" "
                  "MaxAlpha=\"0.3\"/><Pil su=\"2\" Speed=\"0.5\"/></Properties>"),
            kModels, 0),
        0);
    EXPECT_FLOAT_EQ(rays.GetMaxDTime(), 2.0f);
    EXPECT_FALSE(rays.GetWaitVaries());
    EXPECT_FLOAT_EQ(rays.GetMinAlpha(), 0.0f);
    const float before = rays.GetMesh().GetD3DMaterial(0).Diffuse.a;
    for (int i = 0; i < 30; ++i)
        rays.Update(0.1f, nullptr);
    EXPECT_FLOAT_EQ(rays.GetMesh().GetD3DMaterial(0).Diffuse.a, before);
    // 3 s at 0.5: the offset passed -1 after 2 s and was pulled back once.
    EXPECT_NEAR(rays.GetLayers()[0].mOffset, -0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(rays.GetLayers()[0].mMatrix.m[0][0], 2.0f);
    rays.SetAlpha(1.7f);
    EXPECT_FLOAT_EQ(rays.GetAlpha(), 1.0f);
}

TEST_F(Scenery, RaysFlickerBetweenTheirAlphaBoundsAndTakeTheObjectAlpha)
{
    // White rays over black: the drawn pixel follows the flicker's current alpha times the object's.
    CLuchiPil rays(&mCore);
    ASSERT_EQ(rays.Load(Props("<Properties NameModel=\"Rays\"><Luchi MinDTime=\"0.1\" MaxDTime=\"0.3\" "
                              "MinAlpha=\"0.1\" MaxAlpha=\"0.9\" Speed=\"4\"/></Properties>"),
                        kModels, 0),
              0);
    auto drawn = [&]
    {
        BeginFrame();
        rays.Render();
        mRender->End();
        return At(25, 19).r; // screen (400, 300), inside the rays
    };
    float low = 255.0f, high = 0.0f;
    for (int i = 0; i < 40; ++i)
    {
        rays.Update(0.05f, nullptr);
        const int r = drawn();
        EXPECT_NEAR(r, 255.0f * rays.GetCurrent(), 4) << "frame " << i;
        low = std::min(low, float(r));
        high = std::max(high, float(r));
    }
    EXPECT_GT(high - low, 40.0f) << "the rays do not flicker";
    rays.SetAlpha(0.5f);
    EXPECT_NEAR(drawn(), 255.0f * 0.5f * rays.GetCurrent(), 4);
    rays.SetAlpha(0.0f);
    EXPECT_EQ(drawn(), 0);
}

TEST_F(Scenery, DischargesStayIdleUntilActivatedAndFlashWithTheirGlow)
{
    CMolniiElektr bolts(&mCore);
    ASSERT_EQ(
        bolts.Load(
            Props("<Properties koef_rand=\"0\"><Molniya NameModel=\"Bolt1\"/><Zasvet NameModel=\"Glow\" "
                  "CountRender=\"2\"/><Molniya NameModel=\"Bolt2\"/><Molniya/></Properties>"),
            kModels, 0),
        0);
    ASSERT_EQ(bolts.GetEntries().size(), 3u);
    std::vector<std::wstring> used{L"Old"};
    bolts.GetUsedModels(used);
    EXPECT_EQ(used, (std::vector<std::wstring>{L"Old", L"Bolt1", L"Bolt2", L"Glow"}));
    bolts.Update(0.1f, nullptr);
    EXPECT_EQ(bolts.GetEntries()[0].mActive, 0);
    bolts.Render();
    EXPECT_EQ(bolts.GetLastDraws(), 0);
    bolts.Activate(false);
    bolts.Update(0.1f, nullptr); // koef_rand 0: every bolt flashes (unless rand() is 0)
    EXPECT_EQ(bolts.GetEntries()[0].mActive, 1);
    EXPECT_TRUE(bolts.GetGlowOn());
    bolts.Render();
    EXPECT_EQ(bolts.GetLastDraws(), 4);
    bolts.Stop(0);
    EXPECT_EQ(bolts.GetState(), 0);
    EXPECT_FALSE(bolts.GetGlowOn());
}

TEST_F(Scenery, GlintSpritePoolIsTheVisibleShareOfThePoints)
{
    Texture("sprite.png");
    CROBliki glints(&mCore);
    ASSERT_EQ(glints.Load(Props("<Properties NameModel=\"Sprite\" NameSpline=\"Pprite\" "
                                "FileModelP=\"Data\\Models\\Fx.DVKM\" T=\"0.3\" ProcentVisible=\"50\"/>"),
                          kModels, 0),
              0);
    EXPECT_EQ(glints.GetSize(), 20);
    glints.Update(0.2f, nullptr);
    EXPECT_NEAR(glints.GetInterval(), 0.03f, 1e-6f);
    EXPECT_EQ(glints.GetCount(), 6);

    // A negative share gives no pool and no glints.
    CROBliki none(&mCore);
    none.Load(
        Props("<Properties NameModel=\"Sprite\" NameSpline=\"Pprite\" FileModelP=\"Data\\Models\\Fx.DVKM\" "
              "ProcentVisible=\"-20\"/>"),
        kModels, 0);
    EXPECT_EQ(none.GetSize(), 0);
    none.Update(1.0f, nullptr);
    EXPECT_EQ(none.GetCount(), 0);
}

// The pool was sized from the share with no cap, and its vertex bytes wrapped 32 bits near 30 million
// glints: the share is capped with a warning and the buffer holds exactly the pool.
TEST_F(Scenery, GlintPoolIsCappedForAnyShare)
{
    Texture("sprite.png");
    struct SCase
    {
        const char* percent;
        int size;
        bool warned;
    };
    const SCase cases[] = {
        {"50", 20, false},
        {"250000", CROBliki::kMaxGlints, false}, // exactly the cap: 40 points x 2500
        {"1e6", CROBliki::kMaxGlints, true},
        {"1e8", CROBliki::kMaxGlints, true}, // 40 million glints: past the 32-bit wrap of the bytes
        {"1e30", CROBliki::kMaxGlints, true},
        {"inf", CROBliki::kMaxGlints, true},
        {"nan", 0, true},
        {"-inf", 0, true},
        {"-20", 0, true},
    };
    for (const SCase& c : cases)
    {
        dvkcore::ClearLogReports();
        CROBliki glints(&mCore);
        ASSERT_EQ(glints.Load(Props(std::string("<Properties NameModel=\"Sprite\" NameSpline=\"Pprite\" "
                                                "FileModelP=\"Data\\Models\\Fx.DVKM\" ProcentVisible=\"") +
                                    c.percent + "\"/>"),
                              kModels, 0),
                  0);
        EXPECT_EQ(glints.GetSize(), c.size) << c.percent;
        EXPECT_EQ(LogCount(L"Bad glint count of ProcentVisible = "), c.warned ? 1 : 0) << c.percent;
        EXPECT_EQ(glints.GetBuffer().GetSize(), uint32_t(c.size) * 144u) << c.percent;
        glints.Update(1.0f, nullptr);
        EXPECT_LE(glints.GetCount(), c.size) << c.percent;
    }
}

TEST_F(Scenery, ALeafFallingStraightDownLivesAndEntersAsItsPathSays)
{
    CROListopad leaves(&mCore);
    ASSERT_EQ(
        leaves.Load(Props("<Properties Num=\"5\" dAngle=\"0\" File=\"Data\\Models\\Fx.DVKM\" M1=\"Sprite\" "
                          "M2=\"Bolt1\" M4=\"Glow\"/>"),
                    kModels, 0),
        0);
    EXPECT_EQ(leaves.GetModelCount(), 2);
    SLeaf& leaf = leaves.Leaves()[0];
    leaves.Spawn(leaf, false);
    EXPECT_NEAR(leaf.mLife, 8.68f, 1e-4f);
    EXPECT_FLOAT_EQ(leaf.mStart.z, 534.0f);
    EXPECT_NEAR(leaf.mVelocity.z, -100.0f, 1e-3f);
    EXPECT_FLOAT_EQ(leaf.mTime, 0.0f);
    // Without any velocity the leaf takes the side entry and never leaves.
    CROListopad still(&mCore);
    still.Load(
        Props("<Properties Num=\"1\" vx=\"0\" vy=\"0\" File=\"Data\\Models\\Fx.DVKM\" M1=\"Sprite\"/>"),
        kModels, 0);
    SLeaf& resting = still.Leaves()[0];
    still.Spawn(resting, false);
    EXPECT_FLOAT_EQ(resting.mStart.x, 562.0f);
    EXPECT_TRUE(std::isinf(resting.mLife));
}

} // namespace
