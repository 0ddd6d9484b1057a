// Path groups: objects moved along keyed tracks, the running indicator, the end, loops and copies.
#include "ModelFixture.h"

#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/GroupPathObject.h>

#include <tinyxml.h>

namespace
{

using modeltest::Near;
using modeltest::Str;

// Parses one GroupPath element into the group.
int LoadGroup(dvkgame::CGroupPathObject& group, const char* xml)
{
    // The document lives only for this call, so the group must not keep pointers into it. Text
    // without a root element reaches Load as null, which gives 0, the same failure value as a
    // malformed group.
    TiXmlDocument doc;
    doc.Parse(xml);
    return group.Load(doc.RootElement());
}

// Bird's keys are absolute positions, while Shadow's are offsets added to where its object stands.
// Bird's first key has no Alpha on purpose, to show what is used before the first alpha key.
constexpr const char* kBirds = R"(
<GroupPath Name="Birds_fly" Loop="0" Time="2.0">
  <Bird Relative="0">
    <Key T="0" Pos="-600 40 200"/>
    <Key T="1" Pos="0 40 260" Alpha="0.5"/>
    <Key T="2" Pos="600 40 200" Alpha="1"/>
  </Bird>
  <Shadow Relative="1">
    <Key T="0" Pos="0 0 0" Scale="1 1 1"/>
    <Key T="2" Pos="100 0 -50" Scale="3 1 1"/>
  </Shadow>
</GroupPath>)";

TEST(GroupPathTest, TwoObjectsMoveAlongTheGroupAndItStopsAtTheEnd)
{
    dvkgame::CGroupPathObject group;
    ASSERT_NE(LoadGroup(group, kBirds), 0);
    EXPECT_EQ(group.GetName(), L"Birds_fly");
    EXPECT_FALSE(group.IsInfinity());
    dvkgame::CBaseGeometryObject bird, shadow;
    // Set before the group starts, as this is the base that the relative track adds to.
    shadow.SetPosition3D({10, 1, 10});
    group.AddObject(L"Bird", &bird);
    group.AddObject(L"Shadow", &shadow);
    EXPECT_EQ(group.IsPlaying(), 0);
    group.Start();
    EXPECT_NE(group.IsPlaying(), 0);
    EXPECT_TRUE(Near(bird.GetPosition3D(), {-600, 40, 200}));
    // A quarter of the way through: Bird is halfway between its first two keys, at x = -300 and z
    // = 230. Shadow has done a quarter of its single stretch, so x = 10 + 25 = 35, z = 10 - 12.5 =
    // -2.5 and its x scale is 1 + 0.5.
    group.Update(0.5f);
    EXPECT_TRUE(Near(bird.GetPosition3D(), {-300, 40, 230})) << Str(bird.GetPosition3D());
    EXPECT_NEAR(bird.GetAlpha(), 0.5f, 1e-5f); // before its first alpha key: that key's value
    EXPECT_TRUE(Near(shadow.GetPosition3D(), {35, 1, -2.5f})) << Str(shadow.GetPosition3D()); // relative
    EXPECT_TRUE(Near(shadow.GetScale(), {1.5f, 1, 1}));
    group.Update(1.0f);
    EXPECT_NE(group.IsPlaying(), 0);
    EXPECT_NEAR(bird.GetAlpha(), 0.75f, 1e-5f);
    // The clock would reach 2.5 of 2 seconds; the objects land on the last keys instead of running
    // beyond them.
    group.Update(1.0f); // past the end
    EXPECT_EQ(group.IsPlaying(), 0);
    EXPECT_TRUE(Near(bird.GetPosition3D(), {600, 40, 200}));
    EXPECT_TRUE(Near(shadow.GetPosition3D(), {110, 1, -40}));
    group.Update(1.0f); // a stopped group moves nothing
    EXPECT_TRUE(Near(bird.GetPosition3D(), {600, 40, 200}));
}

TEST(GroupPathTest, GoToEndLandsOnTheLastKeysAndStop)
{
    dvkgame::CGroupPathObject group;
    ASSERT_NE(LoadGroup(group, kBirds), 0);
    dvkgame::CBaseGeometryObject bird;
    // Shadow's slot stays without an object here, and the group still plays.
    group.AddObject(L"Bird", &bird);
    group.Start();
    group.Update(0.3f);
    group.GoToEnd();
    EXPECT_EQ(group.IsPlaying(), 0);
    EXPECT_TRUE(Near(bird.GetPosition3D(), {600, 40, 200}));
    // Starting again rewinds: half a second later the bird is back on its first stretch, at x =
    // -300. Stop then leaves it there, unlike GoToEnd, which jumps to the last keys.
    group.Start();
    group.Update(0.5f);
    group.Stop();
    EXPECT_EQ(group.IsPlaying(), 0);
    EXPECT_TRUE(Near(bird.GetPosition3D(), {-300, 40, 230}));
}

TEST(GroupPathTest, LoopingGroupsRunForEverAndCopiesKeepTheirBindings)
{
    dvkgame::CGroupPathObject group;
    ASSERT_NE(LoadGroup(group, R"(<GroupPath Name="Swing" Loop="1">
        <Leaf Smooth="1"><Key T="0" Pos="0 0 0"/><Key T="1" Pos="10 0 0"/><Key T="2" Pos="0 0 0"/></Leaf>
        </GroupPath>)"),
              0);
    EXPECT_TRUE(group.IsInfinity());
    EXPECT_FLOAT_EQ(group.GetDuration(), 2.0f); // the last key's time without a Time attribute
    dvkgame::CBaseGeometryObject leaf;
    group.AddObject(L"Leaf", &leaf);
    dvkgame::CGroupPathObject copy = group; // the scene keeps copies of its groups
    // Emptying the original must not unbind the copy, which goes on moving the same leaf.
    group.ClearObjects();
    copy.Start();
    // 50 steps of 0.1 add up to 5 seconds, and 5 modulo the length of 2 is 1, the middle key. Both
    // checks fall on key times, and the wider tolerance absorbs the rounding of the summed steps.
    for (int i = 0; i < 50; ++i)
        copy.Update(0.1f);
    EXPECT_NE(copy.IsPlaying(), 0);
    EXPECT_TRUE(Near(leaf.GetPosition3D(), {10, 0, 0}, 1e-2f)) << Str(leaf.GetPosition3D()); // 5 s: phase 1
    copy.Update(1.0f);
    EXPECT_TRUE(Near(leaf.GetPosition3D(), {0, 0, 0}, 1e-2f)) << Str(leaf.GetPosition3D());
}

TEST(GroupPathTest, MalformedGroupsFailToLoad)
{
    const char* bad[] = {
        R"(<GroupPath Name="A"/>)",                                               // no slots
        R"(<GroupPath Name="A"><Bird/></GroupPath>)",                             // a slot without keys
        R"(<GroupPath Name="A"><Bird><Key T="0"/></Bird></GroupPath>)",           // a key without Pos
        R"(<GroupPath Name="A"><Bird><Key T="0" Pos="1 2"/></Bird></GroupPath>)", // two numbers
    };
    for (const char* xml : bad)
    {
        dvkgame::CGroupPathObject group;
        EXPECT_EQ(LoadGroup(group, xml), 0) << xml;
        // Starting a group whose load failed is allowed and leaves it not playing.
        group.Start();
        EXPECT_EQ(group.IsPlaying(), 0);
    }
    dvkgame::CGroupPathObject group;
    EXPECT_EQ(group.Load(nullptr), 0);
}

} // namespace
