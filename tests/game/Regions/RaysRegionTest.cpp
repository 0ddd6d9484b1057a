// The rays close-ups: each region turns its two rays at its own speed and floats its tile with its own
// drift, the drawing puts back what it moved, the stripes leave no texture scroll behind, and a missing
// object stops nothing else.
#include "../Levels/SceneRenderFixture.h"
#include "../Levels/ScriptedSceneFixture.h"
#include "Regions/Level16Region2.h"
#include "Regions/Level18Region3.h"
#include "Regions/Level26Region3.h"
#include "Regions/Level30Region2.h"
#include "Regions/Level34Region2.h"
#include "Regions/Level37Region2.h"
#include "Regions/Level39Region1.h"
#include "Regions/Level44Region3.h"
#include "Regions/Level47Region2.h"
#include "SpyModel.h"

#include <cmath>
#include <memory>

namespace
{

using regiontest::CSpyModel;
using scripted::CRecorded;

// The order matters to the stripes test: objects are added in this order, so the tile comes before
// the two stripes, and S_Fon, appended by MakeRegion, comes after them.
const wchar_t* const kAnimated[] = {L"A_LuchKrutitsya_01", L"A_LuchKrutitsya_02", L"S_PlitkuVzyali",
                                    L"A_OverlayMordy",     L"A_Polosa03",         L"A_Polosa04"};

// One parent name serves all the region classes, as does the one scene name in MakeRegion, so
// differences between the cases come from the class alone.
class CParent : public CBaseBack
{
  public:
    CParent() { SetName(L"Back_016.xml"); }
};

// The region with a spy model for each named object (at (100, 0, 200)), then a plain picture "S_Fon".
template <class T> std::unique_ptr<CRaysRegion> MakeRegion(CBaseBack* parent, std::vector<std::wstring> names)
{
    // T must derive from CRaysRegion, since the recorded region is handed out through that base;
    // the tests then reach the models only through the Spy helper.
    auto region = std::make_unique<CRecorded<T>>(L"Back_016_reg_02.xml");
    region->SetParent(parent);
    names.push_back(L"S_Fon");
    for (const std::wstring& name : names)
    {
        region->AddObject(name, {}, false);
        auto* spy = new CSpyModel();
        spy->SetPosition3D({100.0f, 0.0f, 200.0f});
        region->Object(name).mVisual = spy;
    }
    return region;
}

using Maker = std::unique_ptr<CRaysRegion> (*)(CBaseBack*, std::vector<std::wstring>);

class RaysRegion : public scripted::ScriptedSceneFixture
{
  protected:
    // The cast is unchecked, so the name must be one given to MakeRegion, where each model is a
    // CSpyModel.
    static CSpyModel& Spy(CBaseBack& region, const wchar_t* name)
    {
        return *static_cast<CSpyModel*>(region.GetObjectModel(name));
    }
    // A negative index would turn into a huge size_t, and at() would throw instead of reading
    // outside the list.
    static const SBackObject& Object(CBaseBack& region, const wchar_t* name)
    {
        return region.GetObjects().at(size_t(region.GetObjectIndex(name)));
    }
    std::unique_ptr<CRaysRegion> All()
    {
        return MakeRegion<CLevel16Region2>(&mLevel, {std::begin(kAnimated), std::end(kAnimated)});
    }

    // Held by the fixture, so it outlives the regions that the test bodies create with it as
    // parent.
    CParent mLevel;
};

TEST_F(RaysRegion, EachRegionTurnsItsRaysAndFloatsItsTileByItsOwnConstants)
{
    struct SCase
    {
        const char* name;
        Maker make;
        float k;     // turn of the first ray per second
        float drift; // amplitude of the tile's drift
    };
    // Speed and drift go in pairs, 0.3 with 3 and 0.2 with 2. The second ray turns the other way
    // at 1.2 times the speed, so after 10 s the rays stand at 3.0 and -3.6, or at 2.0 and -2.4.
    const SCase cases[] = {
        {"16/2", MakeRegion<CLevel16Region2>, 0.3f, 3.0f}, {"18/3", MakeRegion<CLevel18Region3>, 0.3f, 3.0f},
        {"26/3", MakeRegion<CLevel26Region3>, 0.3f, 3.0f}, {"44/3", MakeRegion<CLevel44Region3>, 0.3f, 3.0f},
        {"47/2", MakeRegion<CLevel47Region2>, 0.3f, 3.0f}, {"30/2", MakeRegion<CLevel30Region2>, 0.2f, 2.0f},
        {"34/2", MakeRegion<CLevel34Region2>, 0.2f, 2.0f}, {"37/2", MakeRegion<CLevel37Region2>, 0.2f, 2.0f},
        {"39/1", MakeRegion<CLevel39Region1>, 0.2f, 2.0f},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CRaysRegion> region = c.make(&mLevel, {std::begin(kAnimated), std::end(kAnimated)});
        region->OnLogicEvent(L"a_back_start", ELogicPhase::Run);
        for (int frame = 0; frame < 100; ++frame)
            region->Update(0.1f, nullptr);
        // A float cannot hold 0.1 exactly and a hundred of them are summed, hence the tolerance.
        EXPECT_NEAR(region->GetTime(), 10.0f, 1e-3f);
        EXPECT_NEAR(Spy(*region, L"A_LuchKrutitsya_01").mTurned, 10.0f * c.k, 1e-3f);
        EXPECT_NEAR(Spy(*region, L"A_LuchKrutitsya_02").mTurned, -12.0f * c.k, 1e-3f);

        // The expected drift uses the region's own clock, not a flat 10, so the summed rounding
        // error does not count against the drawing.
        const float t = region->GetTime();
        region->DrawObjects(0);
        const CSpyModel& tile = Spy(*region, L"S_PlitkuVzyali");
        ASSERT_EQ(tile.mDrawn.size(), 1u);
        // x and z swing at different rates around the spy's starting place. At t = 10 with a drift
        // of 3, x is about 100 + 3 * 0.650 = 101.95 and z about 200 - 3 * 0.664 = 198.01.
        EXPECT_NEAR(tile.mDrawn[0].position.x, 100.0f + c.drift * std::sin(1.5f * t), 1e-3f);
        EXPECT_NEAR(tile.mDrawn[0].position.z, 200.0f + c.drift * std::sin(2.5f * t + 4.0f), 1e-3f);
        // The sway angle is a hundredth of the drift, so it peaks at 0.03 or 0.02 radians; the
        // direction is its sine and cosine.
        const float sway = c.drift / 100.0f * std::sin(2.0f * t);
        EXPECT_NEAR(tile.mDrawn[0].direction.x, std::sin(sway), 1e-5f);
        EXPECT_NEAR(tile.mDrawn[0].direction.z, std::cos(sway), 1e-5f);
        // Put back in place; the sway stays until the next frame sets it anew.
        EXPECT_FLOAT_EQ(tile.GetPosition3D().x, 100.0f);
        EXPECT_FLOAT_EQ(tile.GetPosition3D().z, 200.0f);
        EXPECT_NEAR(tile.GetDirection3D().x, std::sin(sway), 1e-5f);
    }
}

TEST_F(RaysRegion, BackStartMarksTheAnimatedObjectsAndRestartsTheClock)
{
    std::unique_ptr<CRaysRegion> region = All();
    // A probe changes nothing; every event is left to the episode.
    EXPECT_EQ(region->OnLogicEvent(L"a_back_start", ELogicPhase::Test), 1);
    EXPECT_EQ(Object(*region, L"A_Polosa03").mCustomDraw, 0);
    // Moves the clock off 0, so that the zero expected below can only come from the restart.
    region->Update(0.5f, nullptr);
    EXPECT_EQ(region->OnLogicEvent(L"a_back_start", ELogicPhase::Run), 1);
    EXPECT_EQ(region->OnLogicEvent(L"a_other", ELogicPhase::Run), 1);
    EXPECT_EQ(region->GetTime(), 0.0f);
    for (const wchar_t* name : kAnimated)
        EXPECT_EQ(Object(*region, name).mCustomDraw, 1) << plat::WideToUtf8(name);
    EXPECT_EQ(Object(*region, L"S_Fon").mCustomDraw, 0);
}

TEST_F(RaysRegion, ARayIsDrawnFaintAtItsPulseAndKeepsItsAlpha)
{
    std::unique_ptr<CRaysRegion> region = All();
    region->OnLogicEvent(L"a_back_start", ELogicPhase::Run);
    region->Update(0.7f, nullptr);
    for (const wchar_t* name : {L"A_LuchKrutitsya_01", L"A_LuchKrutitsya_02"})
    {
        CSpyModel& ray = Spy(*region, name);
        // Neither value is a default, which separates the two outcomes below: the alpha comes back
        // to 0.8, whereas the scale is not restored to 2 but set to 1.
        ray.SetAlpha(0.8f);
        ray.SetScaleX(2.0f);
    }
    region->DrawObjects(0);
    for (const auto& [name, pulse] : {std::pair{L"A_LuchKrutitsya_01", 3.0f}, {L"A_LuchKrutitsya_02", 5.0f}})
    {
        const CSpyModel& ray = Spy(*region, name);
        // q swings between 0.3 and 0.7. At 0.7 s the first ray has sin(2.1) = 0.863, so q is about
        // 0.673 and the drawn alpha 0.8 * 0.1 * 0.673 = 0.054; the second has q of about 0.430 and
        // an alpha of 0.034.
        const float q = 0.2f * std::sin(pulse * 0.7f) + 0.5f;
        ASSERT_EQ(ray.mDrawn.size(), 1u);
        EXPECT_NEAR(ray.mDrawn[0].alpha, 0.8f * 0.1f * q, 1e-6f);
        EXPECT_FLOAT_EQ(ray.GetAlpha(), 0.8f);
        EXPECT_FLOAT_EQ(ray.GetScale().x, 1.0f);
        EXPECT_EQ(ray.GetRender2D(), 0);
    }
}

TEST_F(RaysRegion, AMissingRayStopsNothingElse)
{
    auto region = MakeRegion<CLevel30Region2>(&mLevel, {L"A_LuchKrutitsya_02", L"S_PlitkuVzyali"});
    region->OnLogicEvent(L"a_back_start", ELogicPhase::Run);
    region->Update(1.0f, nullptr);
    // The second ray turns at -1.2 * 0.2 per second, with or without the first one in the scene.
    EXPECT_NEAR(Spy(*region, L"A_LuchKrutitsya_02").mTurned, -0.24f, 1e-6f);
    region->DrawObjects(0);
    EXPECT_EQ(Spy(*region, L"S_PlitkuVzyali").mDrawn.size(), 1u);
    EXPECT_EQ(Spy(*region, L"S_Fon").mDrawn.size(), 1u);

    // A marked object whose model is missing is skipped.
    SBackObject bare;
    // The name is one that the region animates, so the call takes the special drawing path with no
    // model to draw. There is nothing to compare: the test passes if the call returns.
    bare.mNameModel = L"A_LuchKrutitsya_01";
    region->DrawObject(bare);
}

// Needs the render fixture because the texture transform is read back from mRender.
class RaysRegionDraw : public scenetest::SceneRenderFixture
{
};

TEST_F(RaysRegionDraw, TheStripesLeaveTheTextureCoordinatesUntransformed)
{
    CParent level;
    auto region = MakeRegion<CLevel44Region3>(&level, {std::begin(kAnimated), std::end(kAnimated)});
    region->OnLogicEvent(L"a_back_start", ELogicPhase::Run);
    // At time 0 a scroll that grows with the clock would still be zero, and one left behind would
    // go unnoticed.
    region->Update(2.0f, nullptr);
    mRender->Begin();
    region->DrawObjects(0); // the stripes come last but for the picture
    // The tile is drawn before the stripes, so only a second pass can show it a scroll left over
    // from the first.
    region->DrawObjects(0);
    mRender->End();
    // The objects drawn after the stripes, and before them in the next frame, see no scroll.
    std::vector<CSpyModel::SDrawn> drawn = static_cast<CSpyModel*>(region->GetObjectModel(L"S_Fon"))->mDrawn;
    for (const auto& d : static_cast<CSpyModel*>(region->GetObjectModel(L"S_PlitkuVzyali"))->mDrawn)
        drawn.push_back(d);
    // Two passes with two plain objects each. Without this check, a missing draw would let the
    // loop below pass on fewer matrices.
    ASSERT_EQ(drawn.size(), 4u);
    for (const auto& d : drawn)
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(d.texture.m[r][c], r == c ? 1.0f : 0.0f);
    // A two-dimensional texture matrix keeps its offset in row 2, so zeros there mean that nothing
    // is left shifted once the scene has ended.
    const dvkmath::Mat4f after = mRender->GetTransform(16);
    EXPECT_EQ(after.m[2][0], 0.0f);
    EXPECT_EQ(after.m[2][1], 0.0f);
}

} // namespace
