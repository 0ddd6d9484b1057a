// The scrolling texture, the rippling reflection, the bobbing float, the sway and the depth-test switch.
#include "EffectFixture.h"
#include "Objects/ROMoveTexture.h"
#include "Objects/ROOtragenie.h"
#include "Objects/ROPlavaet.h"
#include "Objects/ROSimpleDerevo.h"
#include "Objects/RZSwitch.h"
#include "Roliki/RolikActionsManager.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/fs.h>

#include <cmath>
#include <iterator>
#include <vector>

namespace
{

using fxtest::EffectFixture;

constexpr float kPi = 3.14159265358979f;

class WaterSway : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        mBuilder.AddQuad("Quad", {400, 300, 600, 500}, 1.0f);
        mBuilder.AddQuad("Flat", {400, 300, 600, 300}, 1.0f);
        dvkfixture::SQuadStyle hanging;
        hanging.pivot = dvkfixture::EPivot::TopEdge;
        mBuilder.AddGrid("Refl", {400, 400, 600, 500}, 1.0f, hanging, 2, 6);
        mBuilder.AddQuad("Tree_big_5", {400, 300, 600, 500}, 1.0f);
        mBuilder.AddQuad("Tree_big_oak", {400, 300, 600, 500}, 1.0f);
        WriteModelFile();
    }

    template <class T> std::unique_ptr<T> Make(const std::string& xml)
    {
        auto object = std::make_unique<T>(&mCore);
        EXPECT_EQ(object->Load(Props(xml), kModels, 0), 0);
        return object;
    }

    // The x coordinates of the reflection's vertices now.
    static std::vector<float> Xs(CROOtragenie& refl)
    {
        std::vector<float> xs;
        const dvkcore::SSubMesh* sub = refl.GetModel()->GetMesh().GetSubMeshPtr(0);
        for (int i = 0; i < sub->GetVertexCount(); ++i)
            xs.push_back(sub->GetVertices()[i].x);
        return xs;
    }
};

TEST_F(WaterSway, TheScrollsSpeedsWrapsAndRestart)
{
    auto scroll =
        Make<CROMoveTexture>("<Properties NameModel=\"Quad\" Vx=\"9\" Vu=\"0.5\" Vy=\"-0.5\" Dx=\"0.75\"/>");
    ASSERT_NE(scroll->GetModel(), nullptr);
    // Vu is read after Vx and wins.
    EXPECT_EQ(scroll->GetVx(), 0.5f);
    EXPECT_EQ(scroll->GetU(), 0.75f);
    // 0.75 + 0.5 = 1.25 continues at 0.25; -0.25 - 1 continues at -0.25.
    scroll->Update(1.0f, nullptr);
    EXPECT_FLOAT_EQ(scroll->GetU(), 0.25f);
    EXPECT_FLOAT_EQ(scroll->GetV(), -0.5f);
    scroll->Update(1.5f, nullptr);
    EXPECT_FLOAT_EQ(scroll->GetV(), -0.25f);
    // Play starts from 0, not from Dx, backwards when asked.
    scroll->Play(1);
    EXPECT_EQ(scroll->GetU(), 0.0f);
    EXPECT_EQ(scroll->GetDirection(), -1);
    scroll->Update(0.5f, nullptr);
    EXPECT_FLOAT_EQ(scroll->GetU(), -0.25f);
    // Stop (0) leaves an endless scroll running; Stop (1) stands it still with its offsets.
    scroll->Stop(0);
    EXPECT_EQ(scroll->GetPlayState(), 1);
    scroll->Stop(1);
    scroll->Update(0.5f, nullptr);
    EXPECT_FLOAT_EQ(scroll->GetU(), -0.25f);
    // A speed of many textures per second stays within the range.
    auto fast = Make<CROMoveTexture>("<Properties NameModel=\"Quad\" Vx=\"1e6\"/>");
    fast->Update(0.37f, nullptr);
    EXPECT_LE(std::fabs(fast->GetU()), 1.0f);

    auto still = Make<CROMoveTexture>("<Properties NameModel=\"Quad\" Vx=\"1\" Infinity=\"0\"/>");
    EXPECT_EQ(still->GetPlayState(), 2);
    still->Play(0);
    still->Stop(0);
    EXPECT_EQ(still->GetPlayState(), 2);

    // The texture transform is on only while the model draws.
    BeginFrame();
    scroll->Render();
    mRender->End();
    EXPECT_EQ(mRender->GetTransform(D3DTS_TEXTURE0).m[2][0], 0.0f);
}

TEST_F(WaterSway, TheReflectionIsRewrittenAtMostEveryStepFromItsLoadedXs)
{
    auto refl = Make<CROOtragenie>("<Properties NameModel=\"Refl\" Amplituda=\"4\" Skorost=\"3\"/>");
    ASSERT_NE(refl->GetModel(), nullptr);
    const std::vector<float> base = refl->GetBaseX();
    ASSERT_EQ(base.size(), 21u);
    EXPECT_EQ(refl->GetModel()->GetMesh().GetAlphaAll(), 0.85f);
    // Sixty frames of a 240-frames-per-second run: the phase moves every frame, the vertices about 7 times.
    for (int i = 0; i < 60; ++i)
        refl->Update(1.0f / 240.0f, nullptr);
    EXPECT_NEAR(refl->GetPhase(), 3.0f * 60.0f / 240.0f, 1e-5f);
    EXPECT_GE(refl->GetRewrites(), 7);
    EXPECT_LE(refl->GetRewrites(), 8);
    // A long frame rewrites once.
    const int before = refl->GetRewrites();
    refl->Update(1.0f, nullptr);
    EXPECT_EQ(refl->GetRewrites(), before + 1);
    // Every rewrite starts from the loaded xs: a shift never exceeds the amplitude, however long it runs.
    for (int i = 0; i < 200; ++i)
        refl->Update(0.05f, nullptr);
    const std::vector<float> now = Xs(*refl);
    bool moved = false;
    for (size_t i = 0; i < now.size(); ++i)
    {
        EXPECT_LE(std::fabs(now[i] - base[i]), 4.0f + 1e-4f);
        moved = moved || now[i] != base[i];
    }
    EXPECT_TRUE(moved);
    // The scene's start alpha replaces the file's.
    refl->SetAlpha(1.0f);
    EXPECT_EQ(refl->GetModel()->GetMesh().GetAlphaAll(), 1.0f);

    // A model without depth is left as it is.
    auto flat = Make<CROOtragenie>("<Properties NameModel=\"Flat\"/>");
    ASSERT_NE(flat->GetModel(), nullptr);
    const std::vector<float> flatBase = flat->GetBaseX();
    flat->Update(0.5f, nullptr);
    EXPECT_EQ(flat->GetRewrites(), 0);
    EXPECT_EQ(Xs(*flat), flatBase);
}

TEST_F(WaterSway, FloatsStartAtDifferentPhasesAndKeepAGivenOne)
{
    auto a = Make<CROPlavaet>("<Properties NameModel=\"Quad\"/>");
    auto b = Make<CROPlavaet>("<Properties NameModel=\"Quad\"/>");
    EXPECT_NE(a->GetStartPhaseX(), b->GetStartPhaseX());
    auto given = Make<CROPlavaet>("<Properties NameModel=\"Quad\"><PropertiesX Amplituda=\"10\" "
                                  "Chastota=\"2\" dAlpha=\"0.5\"/></Properties>");
    EXPECT_EQ(given->GetStartPhaseX(), 0.5f);
    given->Update(0.25f, nullptr);
    EXPECT_FLOAT_EQ(given->GetOffset().x, 10.0f * std::sin(0.5f + 0.5f));
    // The model bobs about its own place (world x -12): the object holds the file transform, the model
    // the offset, also after the scene's start.
    EXPECT_FLOAT_EQ(given->GetModel()->GetTempMatrix3D().m[3][0], -12.0f + given->GetOffset().x);
    given->LoadTransformForMesh();
    EXPECT_EQ(given->GetLocationMatrix3D().m[3][0], -12.0f);
    EXPECT_EQ(given->GetModel()->GetLocationMatrix3D().m[3][0], 0.0f);
    given->Render();
    EXPECT_FLOAT_EQ(given->GetModel()->GetTempMatrix3D().m[3][0], -12.0f + given->GetOffset().x);
    // No speed: no phase of infinite length.
    auto calm = Make<CROPlavaet>("<Properties NameModel=\"Quad\"><PropertiesZ Chastota=\"0\"/></Properties>");
    calm->Update(0.1f, nullptr);
    EXPECT_TRUE(std::isfinite(calm->GetOffset().z));
}

TEST_F(WaterSway, TheSwayAmplitudeRidesInAThreePartName)
{
    struct SCase
    {
        const char* attributes;
        float degrees;
    };
    const SCase cases[] = {{"NameModel=\"Tree_big_5\"", 5.0f},
                           {"NameModel=\"Tree_big_oak\"", 0.0f},
                           {"NameModel=\"Tree_big_oak\" Amplituda=\"3\"", 3.0f},
                           {"NameModel=\"Tree_big_5\" Amplituda=\"2\"", 2.0f},
                           {"NameModel=\"Quad\"", 1.0f}};
    for (const SCase& c : cases)
    {
        auto tree = Make<CROSimpleDerevo>(std::string("<Properties ") + c.attributes + " dAlpha=\"0\"/>");
        EXPECT_NEAR(tree->GetAmplituda(), c.degrees * kPi / 180.0f, 1e-6f) << c.attributes;
    }
    // A quarter period turns the model by the whole amplitude about its vertical axis.
    auto tree = Make<CROSimpleDerevo>("<Properties NameModel=\"Tree_big_5\" Chastota=\"2\" dAlpha=\"0\"/>");
    tree->Update(kPi / 4.0f, nullptr);
    const dvkmath::Vec3f d = tree->GetModel()->GetDirection3D();
    EXPECT_NEAR(std::atan2(-d.x, d.z), 5.0f * kPi / 180.0f, 1e-4f);
    // The scene's start keeps the model placed once (at world x -12), under the object.
    tree->LoadTransformForMesh();
    EXPECT_EQ(tree->GetModel()->GetLocationMatrix3D().m[3][0], 0.0f);
    EXPECT_EQ(tree->GetLocationMatrix3D().m[3][0], -12.0f);
    EXPECT_EQ(tree->GetModel()->GetTempMatrix3D().m[3][0], -12.0f);

    // Two sways of the same settings start at different phases.
    auto a = Make<CROSimpleDerevo>("<Properties NameModel=\"Quad\"/>");
    auto b = Make<CROSimpleDerevo>("<Properties NameModel=\"Quad\"/>");
    EXPECT_NE(a->GetStartPhase(), b->GetStartPhase());
}

TEST_F(WaterSway, TheDepthSwitchSetsTheTestForWhatFollows)
{
    for (const auto& [value, on] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{2, 0}})
    {
        CRZSwitch z(&mCore);
        z.SetValue(value);
        BeginFrame();
        mRender->SetZEnable(1 - on);
        z.Render();
        EXPECT_EQ(mRender->GetRenderState(D3DRS_ZENABLE), uint32_t(on)) << value;
        mRender->End();
    }
}

// Records the depth test the renderer had when it was drawn.
class CDepthProbe : public dvkgame::CBaseGeometryObject
{
  public:
    CDepthProbe(dvkcore::CRenderSystem* render, std::vector<uint32_t>& seen) : mRender(render), mSeen(seen) {}
    void Render() override { mSeen.push_back(mRender->GetRenderState(D3DRS_ZENABLE)); }

  private:
    dvkcore::CRenderSystem* mRender;
    std::vector<uint32_t>& mSeen;
};

TEST_F(WaterSway, AShotsDepthSwitchesActOnTheEntriesAfterThem)
{
    mDir.Write("depth.xml", "<Cadr Time='1'><RenderObject><Object Type='Z' Model='on' Value='1'/>"
                            "<Object Type='Z' Model='off' Value='0'/></RenderObject></Cadr>");
    plat::fs::InvalidateCache();
    RolikActionsManager manager(&mCore);
    ASSERT_EQ(manager.LoadCadrXml(L"depth.xml", 3), 0);
    ASSERT_EQ(manager.GetRenderList().size(), 2u);
    // The list becomes: probe, on, probe, off, probe.
    std::vector<uint32_t> seen;
    auto& list = manager.GetRenderList();
    for (const auto at : {0, 2, 4})
    {
        SRolikRenderEntry entry;
        entry.object = std::make_unique<CDepthProbe>(mRender, seen);
        list.insert(list.begin() + at, std::move(entry));
    }
    BeginFrame();
    mRender->SetZEnable(1);
    manager.RenderAll();
    EXPECT_EQ(seen, (std::vector<uint32_t>{0, 1, 0}));
    seen.clear();
    manager.RenderRange(0, 2); // stops after the switch that turned the test on
    EXPECT_EQ(mRender->GetRenderState(D3DRS_ZENABLE), 0u);
    mRender->End();
}

} // namespace
