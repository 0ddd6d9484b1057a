// The chainsaw region: the stage clock (a finished stage hands its frame on), the chain's wrap, the
// keyframes of the saw, the cart and the logs, what a missing object changes, and the render state the
// drawing leaves.
#include "../Levels/SceneRenderFixture.h"
#include "../Levels/ScriptedSceneFixture.h"
#include "Regions/Level40Region1.h"
#include "SpyModel.h"

#include <dvkcore/d3dtypes.h>

#include <cmath>

namespace
{

using regiontest::CSpyModel;
using scripted::CRecorded;

const wchar_t* const kObjects[] = {L"S_RegBenzopila", L"S_AlfaBack",  L"S_Benzopila", L"A_Cep",
                                   L"S_Vagonetka",    L"S_Brevno_02", L"S_Brevno_01"};
const dvkmath::Vec3f kAt{100.0f, 0.0f, 50.0f};

class CParent : public CBaseBack
{
  public:
    CParent() { SetName(L"Back_040.xml"); }
};

class CSaw : public CRecorded<CLevel40Region1>
{
  public:
    CSaw(CBaseBack* parent, bool withChain = true) : CRecorded<CLevel40Region1>(L"Back_040_reg_01.xml")
    {
        SetParent(parent);
        for (const wchar_t* name : kObjects)
        {
            if (!withChain && std::wstring(name) == L"A_Cep")
                continue;
            AddObject(name, {}, false);
            auto* spy = new CSpyModel();
            spy->SetPosition3D(kAt);
            Object(name).mVisual = spy;
        }
        Event(L"a_back_start");
    }
    CSpyModel& Spy(const wchar_t* name) { return static_cast<CSpyModel&>(Model(name)); }
    // The last drawing of the object in a fresh frame.
    CSpyModel::SDrawn Drawn(const wchar_t* name)
    {
        Spy(name).mDrawn.clear();
        DrawObjects(0);
        EXPECT_EQ(Spy(name).mDrawn.size(), 1u);
        return Spy(name).mDrawn.empty() ? CSpyModel::SDrawn{} : Spy(name).mDrawn.back();
    }
    // Frames of dt up to the stage and its time.
    void RunTo(int stage, float time)
    {
        for (int frame = 0; frame < 200 && (GetStage() != stage || GetStageTime() < time - 1e-4f); ++frame)
            Update(0.125f, nullptr);
        ASSERT_EQ(GetStage(), stage);
        ASSERT_NEAR(GetStageTime(), time, 1e-4f);
    }
};

dvkmath::Vec3f Heading(float a)
{
    return {std::sin(a), 0.0f, std::cos(a)};
}

void ExpectNear(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

class Chainsaw : public scripted::ScriptedSceneFixture
{
  protected:
    CParent mLevel;
};

TEST_F(Chainsaw, TheStagesRunFiveSecondsAndAFinishedStageHandsItsFrameOn)
{
    CSaw saw(&mLevel);
    EXPECT_EQ(saw.Object(L"A_Cep").mCustomDraw, 1);
    saw.Update(0.5f, nullptr); // at rest nothing runs
    EXPECT_EQ(saw.GetStage(), 0);
    saw.Event(L"start_pila");
    struct SStep
    {
        float dt;
        int stage;
        float time;
    };
    const SStep steps[] = {
        {0.75f, 1, 0.75f}, {0.5f, 2, 0.25f},  // stage 1 ends; stage 2 runs at half speed in the same frame
        {1.5f, 2, 1.0f},   {0.25f, 3, 0.25f}, // two seconds of lowering
        {0.75f, 3, 1.0f},  {0.5f, 4, 0.5f},    {0.5f, 4, 1.0f},
        {0.25f, 5, 0.25f}, {10.0f, 5, 10.25f}, // the last stage runs on
    };
    for (const SStep& s : steps)
    {
        saw.Update(s.dt, nullptr);
        EXPECT_EQ(saw.GetStage(), s.stage);
        EXPECT_FLOAT_EQ(saw.GetStageTime(), s.time);
    }
    // A new visit is at rest again.
    saw.Event(L"a_back_start");
    EXPECT_EQ(saw.GetStage(), 0);
    EXPECT_EQ(saw.OnLogicEvent(L"start_pila", ELogicPhase::Test), 1);
    EXPECT_EQ(saw.GetStage(), 0);
}

TEST_F(Chainsaw, TheChainTurnsTwelveTimesASecond)
{
    CSaw saw(&mLevel);
    saw.Update(0.05f, nullptr);
    EXPECT_NEAR(saw.GetChainPhase(), 0.6f, 1e-6f);
    saw.Update(0.05f, nullptr);
    EXPECT_NEAR(saw.GetChainPhase(), 0.2f, 1e-5f);
}

TEST_F(Chainsaw, TheSawSwingsInLowersCutsAndRises)
{
    CSaw saw(&mLevel);
    // At rest the saw is the scene's picture, and the chain is not drawn.
    ExpectNear(saw.Drawn(L"S_Benzopila").position, kAt);
    EXPECT_TRUE(saw.Spy(L"A_Cep").mDrawn.empty());

    saw.Event(L"start_pila");
    struct SKey
    {
        int stage;
        float time;
        dvkmath::Vec3f at; // y is the saw's drawing height
        dvkmath::Vec3f direction;
    };
    const SKey keys[] = {
        {1, 0.0f, {315.0f, 5.0f, 215.0f}, Heading(0.64f)},    // swung out, right and above
        {1, 1.0f, {100.0f, 5.0f, 50.0f}, {0.0f, 0.0f, 1.0f}}, // in its place
        {2, 0.5f, {100.0f, 5.0f, 15.0f}, {0.0f, 0.0f, 1.0f}},
        {3, 0.5f, {-50.0f, 5.0f, -20.0f}, Heading(-0.45f)},
        {4, 0.25f, {-200.0f, 5.0f, 50.0f}, Heading(-0.9f)}, // the cut done, lifted out by the lowering
    };
    for (const SKey& k : keys)
    {
        SCOPED_TRACE(k.stage);
        if (k.time > 0.0f)
            saw.RunTo(k.stage, k.time);
        const CSpyModel::SDrawn d = saw.Drawn(L"S_Benzopila");
        ExpectNear(d.position, k.at);
        ExpectNear(d.direction, k.direction);
        // The chain follows, one unit higher; both are put back.
        ExpectNear(saw.Spy(L"A_Cep").mDrawn.back().position, {k.at.x, 6.0f, k.at.z});
        ExpectNear(saw.Model(L"S_Benzopila").GetPosition3D(), kAt);
        ExpectNear(saw.Model(L"A_Cep").GetDirection3D(), {0.0f, 0.0f, 1.0f});
    }
}

TEST_F(Chainsaw, TheCartRollsAwayAndTheLogsFallAside)
{
    CSaw saw(&mLevel);
    saw.Event(L"start_pila");
    ExpectNear(saw.Drawn(L"S_Vagonetka").position, {100.0f, 1.0f, 50.0f});
    ExpectNear(saw.Drawn(L"S_Brevno_01").position, {100.0f, 7.0f, 50.0f});

    const float len = std::sqrt(160.0f * 160.0f + 110.0f * 110.0f);
    const dvkmath::Vec3f v{-160.0f / len * 300.0f, 0.0f, -110.0f / len * 300.0f};
    saw.RunTo(4, 0.5f);
    ExpectNear(saw.Drawn(L"S_Vagonetka").position, {100.0f + 0.5f * v.x, 1.0f, 50.0f + 0.5f * v.z});
    const CSpyModel::SDrawn log2 = saw.Drawn(L"S_Brevno_02");
    ExpectNear(log2.position, {-100.0f, 2.0f, 100.0f});
    dvkmath::Vec3f half{0.5f * std::sin(0.4f), 0.0f, 0.5f * std::cos(0.4f) + 0.5f};
    const float h = std::sqrt(half.x * half.x + half.z * half.z);
    ExpectNear(log2.direction, {half.x / h, 0.0f, half.z / h});

    saw.RunTo(5, 2.0f); // the cart keeps rolling, off the screen; its place is kept
    ExpectNear(saw.Drawn(L"S_Vagonetka").position, {100.0f + 3.0f * v.x, 1.0f, 50.0f + 3.0f * v.z});
    ExpectNear(saw.Model(L"S_Vagonetka").GetPosition3D(), kAt);
    const CSpyModel::SDrawn log1 = saw.Drawn(L"S_Brevno_01");
    ExpectNear(log1.position, {200.0f, 7.0f, -50.0f});
    ExpectNear(log1.direction, Heading(-0.9f));
}

TEST_F(Chainsaw, WithoutItsChainTheSawStillMoves)
{
    CSaw saw(&mLevel, false);
    saw.Event(L"start_pila");
    saw.RunTo(2, 1.0f);
    ExpectNear(saw.Drawn(L"S_Benzopila").position, {100.0f, 5.0f, -20.0f});
    // The mask is drawn as a mask only, and put back.
    EXPECT_TRUE(saw.Spy(L"S_AlfaBack").mDrawn.empty());
    ExpectNear(saw.Model(L"S_AlfaBack").GetPosition3D(), kAt);
    EXPECT_EQ(saw.Spy(L"S_RegBenzopila").mDrawn.size(), 1u);
}

class ChainsawDraw : public scenetest::SceneRenderFixture
{
};

TEST_F(ChainsawDraw, TheChainIsDrawnScrolledAndEverythingEndsWithoutDepthTestOrScroll)
{
    CParent level;
    CSaw saw(&level);
    saw.Event(L"start_pila");
    saw.Update(0.05f, nullptr); // chain phase 0.6
    mRender->Begin();
    saw.DrawObjects(0);
    mRender->End();
    const CSpyModel::SDrawn chain = saw.Spy(L"A_Cep").mDrawn.at(0);
    EXPECT_NEAR(chain.texture.m[2][0], -0.6f, 1e-6f);
    EXPECT_EQ(chain.zEnable, 1);
    EXPECT_EQ(saw.Spy(L"S_Brevno_02").mDrawn.at(0).texture.m[2][0], 0.0f);
    EXPECT_EQ(saw.Spy(L"S_RegBenzopila").mDrawn.at(0).zEnable, 0);
    EXPECT_EQ(mRender->GetRenderState(D3DRS_ZENABLE), 0u);
    const dvkmath::Mat4f after = mRender->GetTransform(16);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(after.m[r][c], r == c ? 1.0f : 0.0f);
}

} // namespace
