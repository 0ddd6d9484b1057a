// Mini-game 11 on the generated brook: the network's merged nodes, the water's fill and drain, the
// settled-frame win test, the drying after a stone is laid, and a stone that finds no spot.
#include "MiniGame/MiniGame11.h"

#include "MiniGameFixture.h"

#include <dvkgame/StaticObject3D.h>

#include <cmath>

using namespace minitest;

namespace
{

class MiniGame11Test : public MiniGameFixture
{
  protected:
    void SetUp() override
    {
        MiniGameFixture::SetUp();
        ASSERT_EQ(mGame.Init(8), 0);
        mGame.Start();
    }
    CMiniGame11::SStage& Stage() { return mGame.Stage(0); }
    CMiniGame11::SNode& Node(int i) { return Stage().nodes[size_t(i)]; }
    CMiniGame11::SNode& Outlet(int o) { return Node(Stage().outlets[size_t(o)]); }
    void Click(const dvkmath::Vec3f& world) { PressAt(mGame, world.x + 512.0f, 384.0f - world.z); }
    const dvkmath::Vec3f& Spot(int k) { return Node(Stage().spots[size_t(k)]).position; }
    // Lets the water run until nothing changes any more.
    void Settle() { Frames(mGame, 200); }

    CMiniGame11 mGame{&mCore};
};

TEST_F(MiniGame11Test, PolylinesThatMeetShareTheirNodesAndEveryStageIsWhole)
{
    for (int s = 0; s < CMiniGame11::kStages; ++s)
    {
        CMiniGame11::SStage& stage = mGame.Stage(s);
        ASSERT_GE(stage.spring, 0) << s;
        for (int outlet : stage.outlets)
            EXPECT_GE(outlet, 0) << s;
        EXPECT_LT(stage.nodes.size(), 1512u);
        int junctions = 0;
        for (size_t i = 0; i < stage.nodes.size(); ++i)
        {
            junctions += stage.nodes[i].count > 2;
            for (size_t j = i + 1; j < stage.nodes.size(); ++j)
                EXPECT_GE(std::hypot(stage.nodes[i].position.x - stage.nodes[j].position.x,
                                     stage.nodes[i].position.z - stage.nodes[j].position.z),
                          4.0f);
        }
        EXPECT_GT(junctions, 3) << s; // the channels branch where their polylines meet
    }
    EXPECT_EQ(Stage().spots.size(), 13u);
    EXPECT_EQ(LogCount(L"too many neighbours"), 0);
}

TEST_F(MiniGame11Test, WaterFillsAtTwentyAndDrainsAtOnePerSecond)
{
    CMiniGame11::SNode& spring = Node(Stage().spring);
    EXPECT_TRUE(spring.wet);
    mGame.FlowStep(0.025f);
    EXPECT_FLOAT_EQ(spring.fill, 0.5f);
    EXPECT_FALSE(Node(spring.neighbours[0]).wet);
    mGame.FlowStep(0.025f);
    EXPECT_FLOAT_EQ(spring.fill, 1.0f);
    EXPECT_TRUE(Node(spring.neighbours[0]).wet);
    CMiniGame11::SNode& far = Outlet(0);
    far.fill = 1.0f;       // dry but full: drains
    mGame.FlowStep(0.01f); // short: the water spreads no further in this step
    EXPECT_FALSE(far.wet);
    EXPECT_FLOAT_EQ(far.fill, 0.99f);
    EXPECT_FLOAT_EQ(Node(spring.neighbours[0]).fill, 0.7f); // wet in the spring's pass, it gained 0.5 there
}

TEST_F(MiniGame11Test, AStageIsSolvedOnlyInASettledFrameWithOnlyTheMiddleOutletWet)
{
    for (CMiniGame11::SNode& node : Stage().nodes)
        node.wet = 0, node.fill = 0.0f;
    Outlet(2).wet = 1;
    Outlet(2).fill = 1.0f;
    Outlet(0).fill = 0.5f; // still draining
    mGame.FlowStep(0.05f);
    EXPECT_EQ(mGame.GetStage(), 0);
    Outlet(0).fill = 0.0f;
    Outlet(4).wet = 1;
    Outlet(4).fill = 1.0f; // settled, but another outlet is wet
    mGame.FlowStep(0.05f);
    EXPECT_EQ(mGame.GetStage(), 0);
    Outlet(4).wet = 0;
    Outlet(4).fill = 0.0f;
    mGame.FlowStep(0.05f);
    EXPECT_EQ(mGame.GetStage(), 1);
    EXPECT_TRUE(mGame.IsSliding());
    EXPECT_TRUE(mGame.Stage(1).nodes[size_t(mGame.Stage(1).spring)].wet);
}

TEST_F(MiniGame11Test, LayingAStoneDriesWhatItCutsOffAndTakingItRefillsIt)
{
    Settle();
    ASSERT_TRUE(Outlet(0).wet);
    ASSERT_EQ(mGame.GetStage(), 0);
    // Spot 7 lies in the only channel to outlet 1.
    Click(Stage().stones[0].home);
    ASSERT_EQ(mGame.GetHeld(), 0);
    EXPECT_EQ(mSound.Count(L"mg11_RO_Take_1"), 1);
    Click(Spot(6));
    EXPECT_EQ(mGame.GetHeld(), -1);
    EXPECT_EQ(mSound.Count(L"mg11_RO_Put_1_water"), 1);
    EXPECT_EQ(mSound.Count(L"mg11_LI_Water_0"), 1);
    EXPECT_FALSE(Outlet(0).wet);
    EXPECT_FALSE(Node(Stage().spots[6]).open);
    EXPECT_TRUE(Node(Stage().spring).wet);
    Settle();
    EXPECT_EQ(Outlet(0).fill, 0.0f);
    // Taken off again: the water runs on to the outlet.
    Click(Spot(6));
    ASSERT_EQ(mGame.GetHeld(), 0);
    EXPECT_TRUE(Node(Stage().spots[6]).open);
    Click({300.0f, 0.0f, 300.0f}); // on no spot: back onto spot 7
    EXPECT_EQ(mSound.Count(L"mg11_Fly_1"), 1);
    EXPECT_FALSE(Node(Stage().spots[6]).open);
    EXPECT_NEAR(Stage().stones[0].model->GetPosition3D().x, Spot(6).x, 0.01f);
    EXPECT_FALSE(Outlet(0).wet);
}

TEST_F(MiniGame11Test, AStoneThatNeverLayOnASpotFliesHome)
{
    const dvkmath::Vec3f home = Stage().stones[1].home;
    Click(home);
    ASSERT_EQ(mGame.GetHeld(), 1);
    MoveTo(300, 300);
    Frames(mGame, 1);
    EXPECT_NE(Stage().stones[1].model->GetPosition3D().x, home.x);
    Click({-200.0f, 0.0f, 300.0f});
    EXPECT_EQ(mGame.GetHeld(), -1);
    EXPECT_EQ(Stage().stones[1].model->GetPosition3D(), home);
    EXPECT_EQ(Stage().stones[1].node, -1);
}

} // namespace
