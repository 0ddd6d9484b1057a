// The particle burst over a taken object: one burst at once from the lent particle system, spread over
// three times the object's box at height 100, and nothing without a visual or a particle system.
#include "SceneFixture.h"

#include <dvkgame/ParticleSystem.h>
#include <dvkgame/StaticObject3D.h>

using namespace scenetest;

namespace
{

class CBurstBack : public CBaseBack
{
  public:
    void SetParticles(dvkgame::CParticleSystem* particles) { mGlintParticles = particles; }
    dvkgame::CStaticObject3D* Visual(int index)
    {
        return dynamic_cast<dvkgame::CStaticObject3D*>(ObjectAt(index)->mVisual);
    }
};

class TakeBurst : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        WriteModels({{"Vase", {100, 100, 200, 200}, 10}}, {{"T_Vase", {100, 100, 200, 200}, 10}});
        ASSERT_EQ(mBack.LoadScene(WriteScene(SceneXml({{"Vase", "T_Vase"}, {"", "T_Vase"}}))), 1);
        mBack.SetParticles(&mParticles);
    }

    dvkgame::CParticleSystem mParticles;
    CBurstBack mBack;
};

TEST_F(TakeBurst, OneBurstOverThreeTimesTheBoxAtHeight100)
{
    dvkgame::CStaticObject3D* visual = mBack.Visual(0);
    ASSERT_NE(visual, nullptr);
    mBack.StartTakeBurst(0);
    EXPECT_EQ(mParticles.GetEmiterCount(), 1);
    ASSERT_GT(mParticles.GetParticleCount(), 0); // burst inside AddEmiter, before any update

    const dvkmath::AABBox3f box = visual->GetAABBox(0);
    const dvkmath::Vec3f at = visual->GetPosition3D();
    const float slack = 0.01f;
    for (const dvkmath::Vec3f& p : mParticles.GetParticlePositions(0))
    {
        EXPECT_FLOAT_EQ(p.y, 100.0f);
        EXPECT_GE(p.x, at.x + 3.0f * box.min.x - slack);
        EXPECT_LE(p.x, at.x + 3.0f * box.max.x + slack);
        EXPECT_GE(p.z, at.z + 3.0f * box.min.z - slack);
        EXPECT_LE(p.z, at.z + 3.0f * box.max.z + slack);
    }
}

TEST_F(TakeBurst, NothingWithoutAVisualOrAParticleSystem)
{
    mBack.StartTakeBurst(1); // a pick mesh only
    mBack.StartTakeBurst(9); // no such object
    EXPECT_EQ(mParticles.GetEmiterCount(), 0);
    mBack.SetParticles(nullptr);
    mBack.StartTakeBurst(0);
    EXPECT_EQ(mParticles.GetEmiterCount(), 0);
}

} // namespace
