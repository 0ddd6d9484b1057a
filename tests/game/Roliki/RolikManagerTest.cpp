// The shot's action manager, camera, keyframe cache, cut-scene objects and hand-scripted shots.
#include "KeySpline.h"
#include "KeySpline1D.h"
#include "Objects/ROSimpleDerevo.h"
#include "Objects/RZSwitch.h"
#include "Objects/ShineZ.h"
#include "RepoPaths.h"
#include "RolikFixture.h"
#include "Roliki/AnimAlpha.h"
#include "Roliki/AnimXmlCache.h"
#include "Roliki/RAAnimTransform.h"
#include "Roliki/RCullSwitch.h"
#include "Roliki/ROGroupModel.h"
#include "Roliki/Rolik02_01.h"
#include "Roliki/Rolik03_06.h"
#include "Roliki/Rolik11_07.h"
#include "Roliki/Rolik11_21.h"
#include "Roliki/RolikCamera.h"
#include "Roliki/RolikMemChange.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>

#include <dvkfixture/ModelFileBuilder.h>

#include <array>
#include <cmath>
#include <cstdio>

namespace roliktest
{
namespace
{

// A render hook that answers what it is told and records that it was asked.
class CHook : public RolikActions
{
  public:
    // The order log belongs to the test and is only pointed to here, so it has to outlive the
    // hook. The base gets null for both of its arguments, which is enough because none of the
    // overrides below touches the base class.
    CHook(int answer, std::vector<std::string>* order, std::string tag)
        : RolikActions(nullptr, nullptr), mAnswer(answer), mOrder(order), mTag(std::move(tag))
    {
    }
    int Render() override
    {
        // The tag is logged before the answer is returned, so a hook that refuses still leaves its
        // mark. That is how a test can tell a hook that was tried and declined from one that was
        // never reached.
        mOrder->push_back(mTag);
        return mAnswer;
    }
    int Update(float, dvkgame::CMouseCursor*) override { return 0; }
    int Reset() override { return 0; }
    int Load(TiXmlElement*, unsigned long) override { return 0; }
    int mAnswer;
    std::vector<std::string>* mOrder;
    std::string mTag;
};

class RolikManagerTest : public RolikFixture
{
  protected:
    // Appends an entry that owns a new probe and has no hooks. The probe writes to the same mOrder
    // as the hooks, so the two kinds of draw can be compared in one sequence. The tests use the
    // returned reference before they append again, so they do not depend on whether growth of the
    // list moves its entries.
    SRolikRenderEntry& Entry(RolikActionsManager& manager, const std::string& tag)
    {
        SRolikRenderEntry entry;
        entry.object = std::make_unique<CProbe>(&mOrder, tag);
        manager.GetRenderList().push_back(std::move(entry));
        return manager.GetRenderList().back();
    }
};

// A hook that answers -1 passes the draw on to the next one, and an answer of 0 ends the search.
// For "a" this gives "refuse", "draw" and neither "late" nor the object itself. For "b" the sole
// hook refuses, so the probe draws, and "c" has no hooks and goes straight to its probe.
TEST_F(RolikManagerTest, HooksAreTriedUntilOneDrawsAndTheObjectIsTheFallback)
{
    RolikActionsManager manager(nullptr);
    CHook refuse(-1, &mOrder, "refuse"), draw(0, &mOrder, "draw"), late(0, &mOrder, "late");
    Entry(manager, "a").attached = {&refuse, &draw, &late};
    Entry(manager, "b").attached = {&refuse};
    Entry(manager, "c");
    manager.RenderAll();
    EXPECT_EQ(mOrder, (std::vector<std::string>{"refuse", "draw", "refuse", "b", "c"}));
    mOrder.clear();
    // The bounds -1 and 2 draw entries 0 and 1 but not entry 2, so a lower bound below the first
    // index does no harm.
    manager.RenderRange(-1, 2);
    EXPECT_EQ(mOrder, (std::vector<std::string>{"refuse", "draw", "refuse", "b"}));
}

// Runs one shot file with good, repeated, nameless and unknown objects through the loader. The
// four that cannot be made (the unknown sub-type, the static model without a file, the unknown
// type and the missing type) are passed over, and the load as a whole still returns 0.
TEST_F(RolikManagerTest, ShotFileObjectsKeysAndDuplicates)
{
    Write("shot.xml",
          "<Cadr Time='2' FadeIn='0.25' FadeOut='0' InitColor='FFFFFFFF' EndColor='FF102030'><RenderObject>"
          "<Object Type='Culling' Model='c' Value='1'/>"
          "<Object Type='Culling' Model='c' Value='0'/>"
          "<Object Type='Culling'/>"
          "<Object Type='Object' Model='crowd'><Properties SubType='NABEG' File='none.DVKM'/></Object>"
          "<Object Type='Object' Model='crowd'><Properties SubType='NABEG' File='none.DVKM'/></Object>"
          "<Object Type='Object' Model='odd'><Properties SubType='UNKNOWN'/></Object>"
          "<Object Type='Static' NameModel='no_file'/>"
          "<Object Type='Nothing' NameModel='n'/>"
          "<Object NameModel='untyped'/>"
          "</RenderObject></Cadr>");
    RolikActionsManager manager(nullptr);
    ASSERT_EQ(manager.LoadCadrXml(L"shot.xml", 3), 0);
    EXPECT_FLOAT_EQ(manager.mTime, 2.0f);
    EXPECT_FLOAT_EQ(manager.mFadeIn, 0.25f);
    EXPECT_FLOAT_EQ(manager.mFadeOut, 0.0f);
    // Colours are written as eight hexadecimal digits without a prefix, so the text FF102030
    // becomes 0xFF102030.
    EXPECT_EQ(manager.mInitColor, 0xFFFFFFFFu);
    EXPECT_EQ(manager.mEndColor, 0xFF102030u);
    // Three culling switches (the later one takes the key), one crowd (the second is refused).
    ASSERT_EQ(manager.GetRenderList().size(), 4u);
    // The render list and the name map differ in size by design of the file: the keys are "c" and
    // "crowd" alone. The first switch lost its key to the second, and the switch without a Model
    // has none, yet both still stand in the list.
    EXPECT_EQ(manager.mModels.size(), 2u);
    auto* cull = dynamic_cast<CRCullSwitch*>(manager.Find(L"c"));
    ASSERT_NE(cull, nullptr);
    EXPECT_FALSE(cull->mState);
    // Index 1 is the second switch of the file, so the list keeps the file's order and the key
    // leads to the later duplicate, whose Value is 0.
    EXPECT_EQ(cull, manager.GetRenderList()[1].object.get());
    // A repeated crowd is treated the other way round from a repeated switch: the first one keeps
    // the key, and the second is reported and dropped.
    EXPECT_EQ(LogCount(L"loadObject: model crowd is already in map"), 1);
    // The list entries own the objects while the map holds plain pointers to them, so both must be
    // emptied together or the map would point at destroyed objects. The pointer in cull is dead
    // after this call too.
    manager.Clear();
    EXPECT_TRUE(manager.GetRenderList().empty());
    EXPECT_TRUE(manager.mModels.empty());
}

TEST_F(RolikManagerTest, TheCutSceneEffectKindsAreMadeFromTheShotFile)
{
    Write("effects.xml",
          "<Cadr Time='2'><RenderObject>"
          "<Object Type='ShineZ' NameModel='spark'><Properties Texture='spark.png' T='1'/></Object>"
          "<Object Type='ShineZ' NameModel='bare'/>"
          "<Object Type='Tree' NameModel='tree' File='trees.DVKM'><Properties NameModel='Quad'/></Object>"
          "<Object Type='Z' Model='z_on' Value='1'/>"
          "<Object Type='Z' Model='z_off' Value='0'/>"
          "<Object Type='Z' Model='z_odd' Value='2'/>"
          "</RenderObject></Cadr>");
    RolikActionsManager manager(nullptr);
    ASSERT_EQ(manager.LoadCadrXml(L"effects.xml", 3), 0);
    EXPECT_NE(dynamic_cast<CShineZ*>(manager.Find(L"spark")), nullptr);
    EXPECT_EQ(manager.Find(L"bare"), nullptr); // a sparkle needs its Properties
    EXPECT_NE(dynamic_cast<CROSimpleDerevo*>(manager.Find(L"tree")), nullptr);
    // Only a Value of 1 switches on; the 2 of "z_odd" counts as off just as 0 does.
    for (const auto& [name, on] : {std::pair{L"z_on", 1}, std::pair{L"z_off", 0}, std::pair{L"z_odd", 0}})
    {
        auto* z = dynamic_cast<CRZSwitch*>(manager.Find(name));
        ASSERT_NE(z, nullptr) << name;
        EXPECT_EQ(z->GetOn(), on) << name;
    }
    // Five of the six elements are listed: the sparkle without Properties leaves neither a key nor
    // an entry.
    EXPECT_EQ(manager.GetRenderList().size(), 5u);
}

// The same foam file is loaded by two shot classes, which shows that the size function is put in
// place by CRolik02_06 and does not come from the file.
TEST_F(RolikManagerTest, TheFoamOfShot02_06GrowsAndShrinksOverItsLife)
{
    Write("foam.xml", "<Cadr Time='2'><RenderObject><Object Type='ShineZ' NameModel='P_Pena'>"
                      "<Properties Texture='foam.png' T='1'/></Object></RenderObject></Cadr>");
    Write("still.xml", "<Cadr Time='2'><RenderObject><Object Type='Culling' Model='P_Pena' Value='1'/>"
                       "</RenderObject></Cadr>");
    CRolik02_06 shot(nullptr);
    shot.LoadShot(3, L"foam.xml");
    auto* foam = dynamic_cast<CShineZ*>(shot.GetManager()->Find(L"P_Pena"));
    ASSERT_NE(foam, nullptr);
    EXPECT_EQ(foam->GetDesc().mSize, &CRolik02_06::FoamSize);
    // The plain shot leaves the same foam at a constant size.
    CRolik02_01 plain(nullptr);
    plain.LoadShot(3, L"foam.xml");
    auto* plainFoam = dynamic_cast<CShineZ*>(plain.GetManager()->Find(L"P_Pena"));
    ASSERT_NE(plainFoam, nullptr);
    EXPECT_EQ(plainFoam->GetDesc().mSize, nullptr);
    // "P_Pena" of another kind has no particle settings to change.
    CRolik02_06 other(nullptr);
    other.LoadShot(3, L"still.xml");
    EXPECT_NE(dynamic_cast<CRCullSwitch*>(other.GetManager()->Find(L"P_Pena")), nullptr);
    // The size is a trapezium over a life running from 0 to 1: it climbs to full size by 0.3,
    // holds until 0.7 and falls back to 0. Halfway up the climb, 0.15 / 0.3 gives 0.5, and halfway
    // down, (1 - 0.85) / 0.3 gives 0.5 as well.
    for (const auto& [x, size] :
         {std::pair{0.0f, 0.0f}, std::pair{0.15f, 0.5f}, std::pair{0.3f, 1.0f}, std::pair{0.5f, 1.0f},
          std::pair{0.7f, 1.0f}, std::pair{0.85f, 0.5f}, std::pair{1.0f, 0.0f}})
        EXPECT_NEAR(CRolik02_06::FoamSize(x), size, 1e-5f) << x;
}

// An empty Cadr is a valid shot, whereas a different root element, an unclosed tag and an absent
// file each give a negative result.
TEST_F(RolikManagerTest, ShotFilesWithoutContainersAndBrokenFiles)
{
    Write("bare.xml", "<Cadr Time='3'/>");
    Write("other.xml", "<Shot Time='3'/>");
    Write("broken.xml", "<Cadr Time='3'");
    RolikActionsManager manager(nullptr);
    EXPECT_EQ(manager.LoadCadrXml(L"bare.xml", 3), 0);
    EXPECT_FLOAT_EQ(manager.mTime, 3.0f);
    RolikActionsManager other(nullptr);
    EXPECT_LT(other.LoadCadrXml(L"other.xml", 3), 0);
    EXPECT_LT(other.LoadCadrXml(L"broken.xml", 3), 0);
    EXPECT_LT(other.LoadCadrXml(L"none.xml", 3), 0);
    EXPECT_EQ(LogCount(L"rolik xml none.xml load failed"), 1);
    // The wrong root carried Time='3', and the time is still 1 after the three failures, so a
    // refused file does not leave its values behind.
    EXPECT_FLOAT_EQ(other.mTime, 1.0f);
}

// Text "a" lasts from 0 to 2 s and "b" from 1 to 3 s, so they overlap by one second. That earns a
// warning, but both stay in the list; "c", which has no Length, is the one left out.
TEST_F(RolikManagerTest, SubtitlesOverlapWarningAndUnscaledClock)
{
    Write("shot.xml",
          "<Cadr><Texts><Text key='a' Start='0' Length='2'/><Text key='b' Start='1' Length='2' Fade='0'/>"
          "<Text key='c' Start='5'/></Texts></Cadr>");
    RolikActionsManager manager(nullptr);
    ASSERT_EQ(manager.LoadCadrXml(L"shot.xml", 3), 0);
    ASSERT_EQ(manager.GetTexts().size(), 2u);
    // Text "a" gives no Fade, so this is the default of 0.5.
    EXPECT_FLOAT_EQ(manager.GetTexts()[0].fade, 0.5f);
    EXPECT_EQ(LogCount(L"rolik text with key b is between"), 1);
    manager.Reset();
    // At 1.5 s both texts are in their time, and the one later in the list, index 1, is the one
    // taken.
    manager.Update(1.5f, nullptr);
    EXPECT_EQ(manager.mLastText, 1);
}

// A Time action held at 0.25 from start to end makes the expected step easy to work out: 1.0 s x
// 0.25 = 0.25 s reaches the objects. The action whose model is not in the map and the one of
// unknown type are dropped without failing the load.
TEST_F(RolikManagerTest, ObjectsUpdateWithTheScaledStepAndAMissingTargetDropsItsAction)
{
    Write("shot.xml", "<Cadr><Actions><Action Type='Time' From='0.25' To='0.25' Start='0' Length='9'/>"
                      "<Action Type='AlphaMove' Model='gone'/><Action Type='Nothing'/></Actions></Cadr>");
    RolikActionsManager manager(nullptr);
    ASSERT_EQ(manager.LoadCadrXml(L"shot.xml", 3), 0);
    EXPECT_EQ(manager.GetActions().size(), 1u);
    // The probe goes in by hand after the load, since no element of a shot file creates one. The
    // reference stays in use until the end of the test, so nothing may be appended to the list in
    // between.
    SRolikRenderEntry& entry = Entry(manager, "p");
    manager.Reset();
    manager.Update(1.0f, nullptr);
    auto* probe = static_cast<CProbe*>(entry.object.get());
    ASSERT_EQ(probe->mUpdates.size(), 1u);
    EXPECT_FLOAT_EQ(probe->mUpdates[0], 0.25f);
}

TEST(RolikCameraTest, ViewMatrixOnHandComputedPoints)
{
    SRolikCameraTransform t;
    t.position = {100.0f, 0.0f, 50.0f};
    t.zoom = {2.0f, 1.0f, 2.0f};
    // A quarter turn makes the cosine 0 and the sine 1, apart from float rounding, so each world
    // axis lands on the other one. The points below are compared with a tolerance because of that
    // rounding.
    t.angle = 1.5707964f;
    const dvkmath::Mat4f m = CRolikCamera::ViewMatrix(t);
    // A world point (x, z) maps to (((x - px) cos a + (z - pz) sin a) / s, ((z - pz) cos a - (x - px) sin a)
    // / s).
    auto map = [&m](float x, float z)
    {
        // The point is multiplied as a row vector, with the translation in the fourth row of the
        // matrix. The y terms are left out because the points lie at y 0.
        return dvkmath::Vec3f{x * m.m[0][0] + z * m.m[2][0] + m.m[3][0], 0.0f,
                              x * m.m[0][2] + z * m.m[2][2] + m.m[3][2]};
    };
    // The camera's own position has to come out at the origin.
    const dvkmath::Vec3f a = map(100.0f, 50.0f);
    EXPECT_NEAR(a.x, 0.0f, 1e-4f);
    EXPECT_NEAR(a.z, 0.0f, 1e-4f);
    const dvkmath::Vec3f b = map(120.0f, 50.0f); // 20 to the right turns to -10 on z
    EXPECT_NEAR(b.x, 0.0f, 1e-4f);
    EXPECT_NEAR(b.z, -10.0f, 1e-4f);
    // With z - pz = 20 the formula gives x = 20 x 1 / 2 = 10 and z = 20 x 0 / 2 = 0.
    const dvkmath::Vec3f c = map(100.0f, 70.0f);
    EXPECT_NEAR(c.x, 10.0f, 1e-4f);
    EXPECT_NEAR(c.z, 0.0f, 1e-4f);
    // No angle, no zoom: the identity.
    EXPECT_EQ(CRolikCamera::ViewMatrix({}), dvkmath::Mat4f::Identity());
}

// Loads three keys from one Camera element, passing over the unknown child, and steps the clock to
// a moment when two of them run at once. One render entry follows the camera and the other has
// opted out, to show which objects receive the view.
TEST(RolikCameraTest, KeysTimingTheLaterKeyWinsAndFollowers)
{
    TiXmlDocument doc;
    doc.Parse("<Camera><MoveLine FromX='0' ToX='100' FromScale='1' ToScale='2' kBegin='30' kLength='60'/>"
              "<MoveLine FromX='500' ToX='500' Begin='2' Length='0.5'/><Other/>"
              "<MoveLine easing='2' FromT='5' ToT='6'/></Camera>");
    RolikActionsManager manager(nullptr);
    SRolikRenderEntry follower, fixed;
    follower.object = std::make_unique<CProbe>();
    fixed.object = std::make_unique<CProbe>();
    fixed.followsCamera = false;
    manager.GetRenderList().push_back(std::move(follower));
    manager.GetRenderList().push_back(std::move(fixed));
    CRolikCamera camera(nullptr, &manager);
    ASSERT_EQ(camera.Load(doc.RootElement(), 3), 0);
    ASSERT_EQ(camera.GetKeys().size(), 3u);
    // kBegin and kLength count frames at 30 a second: 30 frames give a begin of 1 s, and 60 more
    // give an end of 3 s.
    EXPECT_FLOAT_EQ(camera.GetKeys()[0].begin, 1.0f);
    EXPECT_FLOAT_EQ(camera.GetKeys()[0].end, 3.0f);
    camera.Reset();
    EXPECT_FLOAT_EQ(camera.GetCurrent().position.x, 0.0f);
    camera.Update(2.0f); // the first key at u 0.5 (linear), the second starts: the later key wins
    camera.Update(0.25f);
    // At 2.25 s the first key is at u = (2.25 - 1) / 2 = 0.625, which alone would give x 62.5 and
    // zoom 1.625. The second key overrides x with 500 but names no scale, so the zoom of the first
    // one remains.
    EXPECT_FLOAT_EQ(camera.GetCurrent().position.x, 500.0f);
    EXPECT_FLOAT_EQ(camera.GetCurrent().zoom.x, 1.625f); // the later key keeps the zoom it finds
    const auto& list = manager.GetRenderList();
    // A follower gets the view as its world matrix, so its scale is the inverse of the zoom. The
    // entry with followsCamera off keeps the identity.
    EXPECT_FLOAT_EQ(list[0].object->GetWorldMatrix3D().m[0][0], 1.0f / 1.625f);
    EXPECT_EQ(list[1].object->GetWorldMatrix3D(), dvkmath::Mat4f::Identity());
    camera.Update(3.0f); // the third key moves nothing and turns the angle to 0
    EXPECT_FLOAT_EQ(camera.GetCurrent().position.x, 500.0f);
}

TEST(RolikCameraTest, TransformKeysFollowTheirRecordedPath)
{
    // The animation and its models are read by relative path from the repository's own data, so
    // the working folder has to be the repository root before the load.
    dvktest::ScopedCwd cwd(dvktest::RepoRoot());
    dvkgame::CGameCore core;
    TiXmlDocument doc;
    doc.Parse(
        "<Camera Smooth='0'><MoveTransform File='Data\\Animation\\a_rolik_intro.xml' Anim='I_moon_rise' "
        "Begin='0' Length='2'/></Camera>");
    // The cache is global and finds documents by file name, so a test clears it first, lest it be
    // handed a document that an earlier test parsed under the same relative name.
    gAnimXmlCache.Clear();
    CRolikCamera camera(&core, nullptr);
    ASSERT_EQ(camera.Load(doc.RootElement(), 3), 0);
    ASSERT_EQ(camera.GetKeys().size(), 1u);
    const SRolikCameraKey& key = camera.GetKeys()[0];
    EXPECT_FLOAT_EQ(key.trackLength, 2.0f); // MinTime 1 inherited by the later keys
    EXPECT_EQ(key.positionTrack->mLinear, 1);
    EXPECT_EQ(key.positionTrack->mTangents.back(), (dvkmath::Vec3f{0.0f, 0.0f, 0.0f})); // `d` on the last key
    // The start is the first pose: the moon's first key at screen (840, 300).
    EXPECT_NEAR(camera.GetStart().position.x, 328.0f, 1e-3f);
    // Screen and world fit x = 840 - 512 = 328 and z = 384 - 300 = 84: the world origin lies at
    // screen (512, 384), and z grows upwards where screen y grows downwards.
    EXPECT_NEAR(camera.GetStart().position.z, 84.0f, 1e-3f);
    TiXmlDocument bad;
    bad.Parse("<Camera><MoveTransform Anim='x'/></Camera>");
    // A MoveTransform without a File has no path to follow, and here the whole load fails instead
    // of skipping the key.
    EXPECT_LT(camera.Load(bad.RootElement(), 3), 0);
    gAnimXmlCache.Clear();
}

// Follows the two slots by their names and by the number of files parsed: a and b make two, c the
// third, and a, read again after its eviction, the fourth.
TEST_F(RolikManagerTest, KeyframeCacheKeepsTwoFilesAndEvictsTheOlder)
{
    Write("a.xml", "<Animations/>");
    Write("b.xml", "<Animations/>");
    Write("c.xml", "<Animations/>");
    CAnimXmlCache cache;
    TiXmlDocument* a = cache.Get(L"a.xml");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(cache.Get(L"b.xml"), nullptr);
    // A hit returns the same document without parsing. It also does not renew the entry's age: a
    // was asked for last, yet c pushes it out, because the order is that of loading and not of
    // use. The pointer in a must not be used after that.
    EXPECT_EQ(cache.Get(L"a.xml"), a);
    EXPECT_EQ(cache.GetParseCount(), 2);
    cache.Get(L"c.xml"); // evicts a, the older
    EXPECT_EQ(cache.GetNewerName(), L"c.xml");
    EXPECT_EQ(cache.GetOlderName(), L"b.xml");
    cache.Get(L"a.xml");
    EXPECT_EQ(cache.GetParseCount(), 4);
    EXPECT_EQ(cache.Get(L"none.xml"), nullptr);
    EXPECT_EQ(LogCount(L"transform anim xml none.xml load failed"), 1);
    // The failed load has disturbed the slots all the same, since a.xml no longer stands as the
    // newer name.
    EXPECT_EQ(cache.GetNewerName(), L"");
}

// AddKey takes the value first and the time second. The scalar spline is checked against
// hand-worked cubics, then the vector spline on two keys.
TEST(RolikKeys, SplineRestsAndScalarTwin)
{
    CKeySpline1D s;
    EXPECT_FLOAT_EQ(s.GetValue(1.0f), 0.0f);
    s.SetNearestTangent(1.0f, 0.0f); // nothing without keys
    EXPECT_TRUE(s.AddKey(0.0f, 0.0f, true));
    EXPECT_TRUE(s.AddKey(10.0f, 1.0f, true));
    EXPECT_TRUE(s.AddKey(20.0f, 2.0f, true));
    // Keys must be added in order of time: 1.0 does not come after the last key's 2.0, so the key
    // is refused.
    EXPECT_FALSE(s.AddKey(5.0f, 1.0f, true));
    // End tangents 0.75 s0 - 0.25 s1 = 5, the inner one 10: on the last segment c3 = -5.
    EXPECT_FLOAT_EQ(s.GetValue(1.0f), 10.0f);
    // The last segment runs from 10 to 20 with tangents 10 and 5, which gives 10 + 10u + 5u² -
    // 5u³. At u 0.5 that is 10 + 5 + 1.25 - 0.625 = 15.625. At u 2, one second past the end, it is
    // 10 + 20 + 20 - 40 = 10.
    EXPECT_NEAR(s.GetValue(1.5f), 15.625f, 1e-4f);
    EXPECT_NEAR(s.GetValue(3.0f), 10.0f, 1e-3f); // the last segment goes on past its key
    // The second argument is a time: 1.4 is nearest to the key at 1.0, so the tangent with index 1
    // becomes 0 and the curve comes to rest there.
    s.SetNearestTangent(0.0f, 1.4f);
    EXPECT_FLOAT_EQ(s.mTangents[1], 0.0f);
    EXPECT_NEAR(s.GetSlope(1.0f), 0.0f, 1e-5f);
    CKeySpline v;
    v.AddKey({0, 0, 0}, 0.0f, true);
    v.AddKey({2, 0, 0}, 1.0f, true);
    v.SetNearestTangent({0, 0, 0}, 0.5f); // equally near: the first key
    EXPECT_EQ(v.mTangents[0], (dvkmath::Vec3f{0, 0, 0}));
    // With only two keys the untouched end tangent is simply the slope between them, 2 / 1 = 2.
    EXPECT_EQ(v.mTangents[1], (dvkmath::Vec3f{2, 0, 0}));
}

TEST(RolikTransform, DemoMoonRiseKeysAndAMissingAnimationLeavesTheModel)
{
    dvktest::ScopedCwd cwd(dvktest::RepoRoot());
    dvkgame::CGameCore core;
    gAnimXmlCache.Clear();
    CProbe moon;
    TRolikModelMap map{{L"moon", &moon}};
    CRAAnimTransform action(&core, &map);
    TiXmlDocument doc;
    doc.Parse(
        "<Action Model='moon' File='Data\\Animation\\a_rolik_intro.xml' AnimName='I_moon_rise' Start='0' "
        "Length='2'/>");
    ASSERT_EQ(action.Load(doc.RootElement(), 3), 0);
    EXPECT_EQ(action.GetCountKeys(), 3);
    EXPECT_FLOAT_EQ(action.GetTotalTime(), 2.0f);
    action.Reset();
    EXPECT_NEAR(moon.GetPosition3D().x, 328.0f, 1e-3f);
    action.Update(2.0f, nullptr);
    // By the same mapping as for the camera, x is 780 - 512 = 268, and the z of 214 is screen y
    // 384 - 214 = 170.
    EXPECT_NEAR(moon.GetPosition3D().x, 268.0f, 1e-3f); // the last pose, screen x 780
    EXPECT_NEAR(moon.GetPosition3D().z, 214.0f, 1e-3f);

    CProbe other;
    other.SetPosition3D({5, 6, 7});
    TRolikModelMap otherMap{{L"o", &other}};
    CRAAnimTransform missing(&core, &otherMap);
    TiXmlDocument doc2;
    doc2.Parse("<Action Model='o' File='Data\\Animation\\a_rolik_intro.xml' AnimName='none'/>");
    // An unknown animation name does not fail the load. The action stays alive without keys, and
    // neither Reset nor Update may move the model, which would otherwise jump away from (5, 6, 7).
    ASSERT_EQ(missing.Load(doc2.RootElement(), 3), 0);
    missing.Reset();
    missing.Update(0.5f, nullptr);
    EXPECT_EQ(other.GetPosition3D(), (dvkmath::Vec3f{5, 6, 7}));
    gAnimXmlCache.Clear();
}

// A pose turned about the vertical by `degrees` and moved to (10, 0, 20): its axis 0 has that azimuth.
std::array<float, 16> TurnedPose(float degrees)
{
    const float a = degrees * 3.14159265f / 180.0f, c = std::cos(a), s = std::sin(a);
    // The rows are the three axes and then the translation. Axis 0 is (cos a, sin a, 0), so its
    // azimuth can be read back from its first two numbers.
    return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 10, 0, 20, 1};
}

// An azimuth read from a matrix lies within half a turn of 0, so two poses 20 degrees apart can
// read as 170 and -170. Keyed as they stand, they would be blended through 0, facing the wrong
// way. The second key is moved by a full turn instead: -170 + 360 = 190, with 180 halfway. The
// last case needs no such shift.
TEST_F(RolikManagerTest, AnAzimuthAcrossTheHalfTurnIsKeyedTheShortWayRound)
{
    struct SCase
    {
        float from, to, keyed, middle;
    };
    dvkgame::CGameCore core;
    int n = 0;
    for (const SCase& c : {SCase{170, -170, 190, 180}, SCase{-170, 170, -190, -180}, SCase{10, -10, -10, 0}})
    {
        // Each case has a file name of its own, so the caches cannot answer with the poses of the
        // case before.
        const std::string file = "turn" + std::to_string(++n);
        dvkfixture::CModelFileBuilder poses;
        poses.AddQuad("k1", {0, 0, 10, 10}).SetMatrix(TurnedPose(c.from));
        poses.AddQuad("k2", {0, 0, 10, 10}).SetMatrix(TurnedPose(c.to));
        // The model file goes straight to the folder and not through the fixture's Write. It is
        // written before the XML so that the InvalidateCache call inside Write comes after both
        // files.
        ASSERT_TRUE(poses.Write(mDir.Path() / (file + ".DVKM")));
        Write(file + ".xml", "<Animations><Animation Name='turn' FileModel='" + file +
                                 ".DVKM'><Cadr NameModel='k1' MinTime='1'/><Cadr NameModel='k2'/>"
                                 "</Animation></Animations>");
        CProbe target;
        TRolikModelMap map{{L"t", &target}};
        CRAAnimTransform action(&core, &map);
        TiXmlDocument doc;
        doc.Parse(
            ("<Action Model='t' File='" + file + ".xml' AnimName='turn' Start='0' Length='2'/>").c_str());
        ASSERT_EQ(action.Load(doc.RootElement(), 3), 0);
        ASSERT_EQ(action.GetCountKeys(), 2);
        const float rad = 3.14159265f / 180.0f;
        // Channel 1 holds the azimuth in z, in radians, and the second key is at 1 s.
        EXPECT_NEAR(action.GetChannel(1).GetPoint(1.0f).z, c.keyed * rad, 1e-4f) << c.from;
        // Halfway the axis points at the middle azimuth, not at the one opposite it.
        const dvkmath::Mat4f half = action.MatrixAt(0.5f);
        EXPECT_NEAR(half.m[0][0], std::cos(c.middle * rad), 1e-3f) << c.from;
        EXPECT_NEAR(half.m[0][1], std::sin(c.middle * rad), 1e-3f) << c.from;
        EXPECT_NEAR(half.m[3][0], 10.0f, 1e-4f);
    }
    gAnimXmlCache.Clear();
}

TEST(RolikObjects, AnimAlphaWaveGroupAndEdges)
{
    CAnimAlpha wave(nullptr);
    // Without models it draws nothing; Length 0 and equal bounds divide nothing.
    wave.mLength = 0.0f;
    wave.mTop = wave.mBottom = 1.0f;
    wave.Render();
    EXPECT_FLOAT_EQ(wave.WavePosition(), -1.0f);
    EXPECT_FLOAT_EQ(wave.Weight(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(wave.Weight(1.5f), -1.0f);
    wave.mTop = 0.0f;
    // With the bounds at 0 and 1 the weight falls evenly from one to the other, so 0.25 gives 1 -
    // 0.25 = 0.75.
    EXPECT_FLOAT_EQ(wave.Weight(0.25f), 0.75f);
    wave.mLength = 2.0f;
    wave.Play(1);
    // A looping wave takes whole lengths off its clock: 4.5 - 2 x 2 = 0.5.
    wave.Update(4.5f, nullptr);
    EXPECT_FLOAT_EQ(wave.mClock, 0.5f);
    // A negative clock is the mark of a stopped wave, so Update must not count it up towards 0.
    wave.mClock = -1.0f;
    wave.Update(1.0f, nullptr);
    EXPECT_FLOAT_EQ(wave.mClock, -1.0f); // a stopped wave stays stopped

    TRolikModelMap map;
    CProbe a, b;
    a.SetPosition3D({10, 0, 5});
    b.SetPosition3D({20, 1, 5});
    map[L"a"] = &a;
    map[L"b"] = &b;
    TiXmlDocument doc;
    // The nameless Model and the one missing from the map are skipped, which leaves two members.
    // With setZero the members' places are measured from the world origin, so putting the group at
    // 0 leaves them where they were.
    doc.Parse("<Object setZero='1'><Model Name='a'/><Model/><Model Name='gone'/><Model Name='b'/></Object>");
    CROGroupModel group(nullptr, &map);
    group.LoadGroup(doc.RootElement(), 3);
    ASSERT_EQ(group.GetMembers().size(), 2u);
    group.SetPosition3D({0, 0, 0});
    EXPECT_EQ(a.GetPosition3D(), (dvkmath::Vec3f{10, 0, 5}));
    TiXmlDocument first;
    first.Parse("<Object><Model Name='a'/><Model Name='b'/></Object>");
    // Without setZero the first member's place, (10, 0, 5), becomes the group's origin. Moving the
    // group to (100, 0, 0) puts a exactly there and b at (100, 0, 0) + (20, 1, 5) - (10, 0, 5) =
    // (110, 1, 0). These sums need a and b still in the places where the first group left them.
    group.LoadGroup(first.RootElement(), 3);
    group.SetPosition3D({100, 0, 0});
    EXPECT_EQ(a.GetPosition3D(), (dvkmath::Vec3f{100, 0, 0}));
    EXPECT_EQ(b.GetPosition3D(), (dvkmath::Vec3f{110, 1, 0}));
    // The group answers with the origin it took at the load, not with the point it was last moved
    // to.
    EXPECT_EQ(group.GetPosition3D(), (dvkmath::Vec3f{10, 0, 5}));
    group.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(b.GetAlpha(), 0.5f);
}

// Bad wave numbers in a shot file: NaN settings are refused with a warning naming the file and the
// attribute, and no position, however large or negative, draws a model outside the sequence.
TEST_F(RolikManagerTest, AnimAlphaBadWaveNumbersNeverLeaveTheSequence)
{
    // Five named quads make a sequence with indices 0 to 4, so a stray position has something to
    // overrun at both ends.
    dvkfixture::CModelFileBuilder frames;
    std::string cadrs;
    for (int i = 0; i < 5; ++i)
    {
        frames.AddQuad("f" + std::to_string(i), {0, 0, 10, 10});
        cadrs += "<Cadr NameModel='f" + std::to_string(i) + "'/>";
    }
    ASSERT_TRUE(frames.Write(mDir.Path() / "wave.DVKM"));
    Write("wave.xml",
          "<Animations><Animation Name='w' FileModel='wave.DVKM'>" + cadrs + "</Animation></Animations>");
    struct SCase
    {
        const char* attributes;
        const wchar_t* warning; // null: none expected
        std::vector<int> drawn; // at clock 0.5 without loop
    };
    // NaN keeps the default setting. An infinity is also reported, but it still acts as a huge
    // finite number of its sign: bottom='inf' draws the same models as 3e9. Large finite values
    // pass without a warning. 2147483648 is one more than a 32-bit int can hold, so a position has
    // to be limited to the sequence before it is turned into an index.
    const SCase cases[] = {
        {"", nullptr, {2}},                                      // w 2, bottom 1: model 2 alone
        {"bottom='nan'", L"Bad bottom = nan in wave-shot", {2}}, // refused: bottom 1 kept
        {"bottom='inf'", L"Bad bottom = inf in wave-shot", {0, 1, 2, 3, 4}},
        {"bottom='-inf'", L"Bad bottom = -inf in wave-shot", {}},
        {"bottom='3e9'", nullptr, {0, 1, 2, 3, 4}},
        {"bottom='2147483648'", nullptr, {0, 1, 2, 3, 4}},
        {"bottom='-1e6'", nullptr, {}},
        {"bottom='-3e9'", nullptr, {}},
        {"Start='nan'", L"Bad Start = nan in wave-shot", {2}},
        {"kStart='nan'", L"Bad kStart = nan in wave-shot", {2}},
        {"kStart='-inf'", L"Bad kStart = -inf in wave-shot", {4}}, // the wave long past
        {"Length='nan'", L"Bad Length = nan in wave-shot", {2}},
        {"kLength='inf'", L"Bad kLength = inf in wave-shot", {0}}, // the wave not yet moved
        {"top='nan'", L"Bad top = nan in wave-shot", {2}},
        {"top='1e30' bottom='1e30'", nullptr, {0, 1, 2, 3, 4}},
    };
    dvkgame::CGameCore core;
    for (const SCase& c : cases)
    {
        for (const bool loop : {false, true})
        {
            // The log is emptied for each run, so the counts of 1 and 0 below belong to this case
            // alone.
            dvkcore::ClearLogReports();
            gAnimXmlCache.Clear();
            // The name given here loads nothing, as the text comes from Parse. It is there for the
            // warnings, which name the document.
            TiXmlDocument doc("wave-shot.xml");
            doc.Parse((std::string("<Object File='wave.xml' AnimName='w' ") + c.attributes + "/>").c_str());
            CAnimAlpha wave(&core);
            ASSERT_EQ(wave.LoadAnimAlpha(doc.RootElement(), 3), 0) << c.attributes;
            ASSERT_EQ(wave.GetCountModels(), 5u);
            if (c.warning)
                EXPECT_EQ(LogCount(c.warning), 1) << c.attributes;
            else
                EXPECT_EQ(LogCount(L"Bad "), 0) << c.attributes;
            EXPECT_TRUE(std::isfinite(wave.mStart) && std::isfinite(wave.mLength) &&
                        std::isfinite(wave.mTop) && std::isfinite(wave.mBottom))
                << c.attributes;
            wave.Play(loop ? 1 : 0);
            // Set after Play, because Play starts the wave and with it the clock.
            wave.mClock = 0.5f;
            wave.SetAlpha(0.5f); // a model drawn gets weight x 0.5; the others keep alpha 1
            wave.Render();       // the sanitizer checks every index
            EXPECT_TRUE(std::isfinite(wave.WavePosition())) << c.attributes;
            if (loop)
                continue; // the wrapped weights differ; only the indices are checked
            // A drawn model ends with an alpha of at most 0.5, as its weight is at most 1, so any
            // alpha below 1 marks it as drawn.
            std::vector<int> drawn;
            for (size_t i = 0; i < 5; ++i)
                if (wave.GetModel(i)->GetAlpha() < 1.0f)
                    drawn.push_back(int(i));
            EXPECT_EQ(drawn, c.drawn) << c.attributes;
        }
    }
    // Settings put straight into the members (no reader between) draw no model outside the sequence either.
    for (const float bad : {std::nanf(""), 3e9f, -3e9f, 2147483648.0f, -1e6f, INFINITY, -INFINITY})
    {
        gAnimXmlCache.Clear();
        TiXmlDocument doc("wave-shot.xml");
        doc.Parse("<Object File='wave.xml' AnimName='w'/>");
        CAnimAlpha wave(&core);
        ASSERT_EQ(wave.LoadAnimAlpha(doc.RootElement(), 3), 0);
        // One member at a time is spoilt and then put back, so that a failure points to a single
        // setting. There is no result to compare: the check is that Render reaches no model
        // outside the five.
        for (float* member : {&wave.mBottom, &wave.mStart, &wave.mLength, &wave.mClock})
        {
            const float kept = *member;
            *member = bad;
            wave.Render();
            *member = kept;
        }
    }
    gAnimXmlCache.Clear();
}

// The forward shot goes through the pictures from m1 to m10 and the other one from m10 to m1; the
// timing and the white are the same for both.
TEST_F(RolikManagerTest, MemChangePicturesAndWhiteByTheShotClock)
{
    for (const bool forward : {true, false})
    {
        CRolikMemChange shot(nullptr, forward);
        // The probes go into the shot's own map before LoadShot and Start, so they are there
        // whenever the shot looks up its names.
        TRolikModelMap& map = shot.GetManager()->mModels;
        std::vector<CProbe*> pictures;
        for (int i = 1; i <= 10; ++i)
            pictures.push_back(Probe(map, L"m" + std::to_wstring(i)));
        CProbe* white = Probe(map, L"S_White");
        CProbe* w = Probe(map, L"w");
        shot.LoadShot(3, L"");
        shot.Start();
        CProbe* first = forward ? pictures[0] : pictures[9];
        EXPECT_FLOAT_EQ(first->GetAlpha(), 1.0f);
        shot.Update(1.25f, nullptr);
        // 1.25 s: picture 1 (from 1.0 s for 0.5 s) at f 0.5: scale 1.1, white (1 - 0.5 / 0.9) / 2.
        CProbe* second = forward ? pictures[1] : pictures[8];
        EXPECT_FLOAT_EQ(second->GetAlpha(), 1.0f);
        EXPECT_FLOAT_EQ(second->GetScale().x, 1.1f);
        EXPECT_FLOAT_EQ(first->GetAlpha(), 0.0f);
        EXPECT_NEAR(white->GetAlpha(), 0.2222f, 1e-4f);
        EXPECT_NEAR(w->GetAlpha(), 0.2222f, 1e-4f);
        // The clock now stands at 3.25 s.
        shot.Update(2.0f, nullptr); // past the ten pictures: full white
        EXPECT_FLOAT_EQ(white->GetAlpha(), 1.0f);
    }
}

TEST(RolikPortal, FlareAndSwallowRule)
{
    // The argument is the progress of a two-second flare that starts at 5.5 s, capped at 1: 6.0 s
    // gives 0.25, 7.0 s gives 0.75 and 7.5 s gives 1.
    EXPECT_FLOAT_EQ(CRolik03_06::Flare(std::min((6.0f - 5.5f) * 0.5f, 1.0f)), 1.0f);
    EXPECT_FLOAT_EQ(CRolik03_06::Flare(std::min((7.0f - 5.5f) * 0.5f, 1.0f)), 0.5f);
    EXPECT_FLOAT_EQ(CRolik03_06::Flare(std::min((7.5f - 5.5f) * 0.5f, 1.0f)), 0.0f);
    EXPECT_FLOAT_EQ(CRolik03_06::Flare(0.1f), 0.5f);
    struct SCase
    {
        float x, vx;
        bool swallowed;
    };
    // Before 4.5 s there is no pull: a mote far out moving in stays; one inside the centre line moving
    // away from it is swallowed.
    for (const SCase& c :
         {SCase{300.0f, -20.0f, false}, SCase{150.0f, 10.0f, true}, SCase{150.0f, -10.0f, false}})
    {
        CRolik03_06::SMote mote;
        mote.position = {c.x, 1.0f, 0.0f};
        mote.velocity = {c.vx, 0.0f, 0.0f};
        CRolik03_06::StepMote(mote, 4.2f, 0.01f);
        EXPECT_EQ(mote.swallowed, c.swallowed) << c.x << " " << c.vx;
        if (c.swallowed)
        {
            EXPECT_EQ(mote.position, (dvkmath::Vec3f{0, 0, 0}));
        }
    }
    CRolik03_06::SMote near;
    near.position = {20.0f, 1.0f, 20.0f};
    // The squared distance is 20² + 1² + 20² = 801, or 800 without the height, so it is below 1000
    // either way.
    CRolik03_06::StepMote(near, 4.2f, 0.01f);
    EXPECT_TRUE(near.swallowed); // within r² 1000 of the origin
}

TEST_F(RolikManagerTest, FragmentsReleaseInWavesAndTheViewShakes)
{
    CRolik11_07 shot(nullptr);
    TRolikModelMap& map = shot.GetManager()->mModels;
    std::vector<CProbe*> fragments;
    for (int i = 1; i <= 38; ++i)
    {
        wchar_t name[16];
        // The precision in %.2d pads to two digits, so 1 gives R_osolok_01, the form of name the
        // probes must have for the shot to find them.
        std::swprintf(name, 16, L"R_osolok_%.2d", i);
        fragments.push_back(Probe(map, name));
    }
    shot.LoadShot(3, L"");
    // Set after the load, and far beyond the 9.3 s stepped through below, so the shot does not
    // reach its end during the test.
    shot.GetManager()->mTime = 100.0f;
    shot.Start();
    const float dt = 1.0f / 60.0f;
    int frames = 0;
    while (shot.mClock < 8.05f)
    {
        shot.Update(dt, nullptr);
        ++frames;
    }
    int released = 0;
    for (const auto& f : shot.GetFragments())
        released += f.released;
    EXPECT_EQ(released, 7); // 1 to 7 before 8.1 s
    // Steps until the clock first passes 9.3 s. One shake has been counted by then, and the single
    // Update further down adds the second.
    while (shot.mClock <= 9.3f)
        shot.Update(dt, nullptr);
    released = 0;
    for (const auto& f : shot.GetFragments())
        released += f.released;
    EXPECT_EQ(released, 38);
    EXPECT_EQ(shot.GetShakeCount(), 1);
    const SRolikCameraTransform& view = shot.GetManager()->mCamera->GetCurrent();
    EXPECT_FLOAT_EQ(view.position.x, 1.0f);
    EXPECT_FLOAT_EQ(view.position.z, 1.0f);
    // The zoom is 1 / √2.
    EXPECT_FLOAT_EQ(view.zoom.x, 0.70710677f);
    shot.Update(dt, nullptr);
    EXPECT_EQ(shot.GetShakeCount(), 2);
    // The push changes sign from one shake to the next, so the view jumps between 1 and -1 about
    // its place.
    EXPECT_FLOAT_EQ(shot.GetManager()->mCamera->GetCurrent().position.x, -1.0f);
    // Only the fragments below the shake count move.
    EXPECT_NE(shot.GetFragments()[1].position, shot.GetFragments()[1].start);
    EXPECT_EQ(shot.GetFragments()[2].position, shot.GetFragments()[2].start);
}

TEST_F(RolikManagerTest, BeaconTurnsOneTurnEveryTwoThirdsOfASecond)
{
    CRolik11_21 shot(nullptr);
    CProbe* light = Probe(shot.GetManager()->mModels, L"migalka");
    shot.LoadShot(3, L"");
    shot.Start();
    shot.Update(0.5f, nullptr);
    // The phase counts turns: 0.5 s x 1.5 turns a second = 0.75. The light's angle is the phase
    // times minus a full turn, which makes the expected x -1.
    EXPECT_FLOAT_EQ(shot.mPhase, 0.75f);
    EXPECT_NEAR(light->GetDirection3D().x, -std::sin(0.75f * -6.2831855f), 1e-4f);
    shot.Update(0.5f, nullptr);
    // Another 0.75 brings the sum to 1.5. On passing a full turn the phase starts again from 0 and
    // does not carry over the remaining 0.5.
    EXPECT_FLOAT_EQ(shot.mPhase, 0.0f);
}

} // namespace
} // namespace roliktest
