// Every scripted scene class that draws objects itself leaves the renderer as the scene's drawing
// expects it: stage 0's texture transform identity and off (stage 1's off), clamped addressing back to
// wrap, the scene light on and no light of the class's own, ambient white, depth test and culling off.
// Each class runs into its effect on a headless renderer with real models, then draws every object it
// took over.
#include "EngineGlobals.h"
#include "Levels/Level27.h"
#include "Levels/Level28.h"
#include "Levels/Level29.h"
#include "Levels/Level29PodVodoj.h"
#include "Levels/Level3.h"
#include "Levels/Level30.h"
#include "Levels/Level35.h"
#include "Levels/Level37.h"
#include "Levels/Level38.h"
#include "Levels/Level40.h"
#include "Levels/Level45.h"
#include "Levels/Level47.h"
#include "Levels/Level9.h"
#include "Regions/Level12Region2.h"
#include "ScriptedSceneFixture.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameLight.h>

#include <RepoPaths.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <type_traits>

namespace
{

using scripted::CRecorded;
using scripted::Names;

// Runs each level or region class through its start events and updates, then draws its objects one
// by one and compares the renderer's states with a known starting set after each draw. Case builds
// a table row whose closure remembers the class type, so one loop can drive unrelated classes. The
// test first writes one model file covering the object names of the whole table, and then each row
// loads its visuals from it. Two callbacks link a row to the fixture: one opens the frame and sets
// the states, the other checks them. The states must be set after the effect has run, so that a
// difference points to a draw.
constexpr const char* kSceneModels = "Scene.DVKM";
// Slots 0 to 15 are scanned when the lit lights are counted.
constexpr int kLightSlots = 16;

using DrawCheck = std::function<void(const std::wstring& object)>;

// One class run into its effect: the objects it draws, the events that start the effect, how long;
// `run` draws each object and hands it to the check.
struct SCase
{
    const char* name;
    // Each name is used twice: as the scene object to draw and as the mesh name looked up in the
    // shared model file.
    Names objects;
    // Raised in this order after InitBack and before the first update.
    Names events;
    float seconds;
    // The case is passed in rather than captured, so the stored function holds no pointer to an
    // SCase that could move while the table is built.
    std::function<void(const SCase&, const std::function<void()>& begin, const DrawCheck& check)> run;
};

// Hides the class type T behind a plain SCase. The template is needed because the scene object has
// to be constructed as T, while the table needs a single element type.
template <class T> SCase Case(const char* name, Names objects, Names events, float seconds = 1.0f)
{
    auto run = [](const SCase& c, const std::function<void()>& begin, const DrawCheck& check)
    {
        CRecorded<T> scene(L"Scene.xml");
        for (const std::wstring& object : c.objects)
        {
            // The object gets its visual by hand here, in place of a scene file load. Objects and
            // visuals are set up before InitBack and the events, so the class meets a populated
            // scene.
            scene.AddObject(object, {}, false);
            auto* model = new dvkgame::CStaticObject3D(gGameCore); // the scene base frees it
            model->LoadModel(L"Scene.DVKM", object, 8);
            scene.Object(object).mVisual = model;
        }
        scene.InitBack(nullptr, nullptr);
        for (const std::wstring& event : c.events)
            scene.Event(event);
        // Adding 0.5 rounds to the nearest step count, so a quotient that lands just under a whole
        // number does not lose a step: 1 second gives 20 steps, 3 seconds 60 and 6 seconds 120.
        // The constexpr branch compiles just the update method that T's base offers, so a region
        // needs no level method and the reverse.
        for (int i = 0; i < int(c.seconds / 0.05f + 0.5f); ++i)
            if constexpr (std::is_base_of_v<CBaseLevel, T>)
                scene.UpdateLevelEffects(0.05f, nullptr);
            else
                scene.UpdateRegionEffects(0.05f, nullptr);
        // Called after the last update, so whatever the events and updates did to the renderer is
        // overwritten before the first draw.
        begin();
        for (const std::wstring& object : c.objects)
        {
            // The check follows each draw at once, which ties a failure to the object that caused
            // it. States are not set again between objects, so a state left behind by one draw can
            // also fail the checks of the later ones.
            scene.DrawObject(scene.Object(object));
            check(object);
        }
        // The frame opened by begin is still open here; the test ends it after this function
        // returns.
        scene.Release();
    };
    return {name, std::move(objects), std::move(events), seconds, run};
}

class RenderStateAfterDraw : public scripted::ScriptedFilesFixture
{
  protected:
    // The renderer has to be initialised before the settings are loaded and the light is created
    // on it. The two globals are set before a scene is built, as the level code reads the renderer
    // and the scene light through them.
    void SetUp() override
    {
        ScriptedFilesFixture::SetUp();
        mRender = mCore.GetRender();
        dvkcore::SDevInitParams params;
        // A small target is enough, since no pixels are compared.
        params.Width = 64;
        params.Height = 48;
        params.FullScreen = 0;
        ASSERT_EQ(mRender->Init(nullptr, params), 0);
        // The models below place their quads in this 1024 by 768 space, independent of the 64 by
        // 48 target.
        mRender->Set2DOrthoInfo(1024, 768);
        // Reads the settings file from the repository, so the draws run with the game's own render
        // settings. A negative result stops the setup.
        ASSERT_GE(mRender->GetRenderSetingsManager()->LoadSetingsFromXml(
                      (dvktest::RepoRoot() / "Data/BaseSetings.xml").wstring().c_str(), 1),
                  0);
        gRenderSystem = mRender;
        mSceneLight = std::make_unique<dvkgame::CGameLight>(mRender);
        mSceneLight->Init(L"Scene");
        mSceneLight->Enable(true);
        gLight = mSceneLight.get();
        WriteModels();
    }
    // Undoes SetUp in reverse: the global pointer is cleared before its light is destroyed, the
    // light goes before the renderer it was created on, and the renderer is released before the
    // base fixture is torn down.
    void TearDown() override
    {
        gLight = nullptr;
        mSceneLight.reset();
        gRenderSystem = nullptr;
        mRender->Release();
        ScriptedFilesFixture::TearDown();
    }

    // Writes the extra model files, apart from the shared scene file, with mesh names and counts
    // matching the classes under test.
    void WriteModels()
    {
        dvkfixture::CModelFileBuilder show;
        // Rays are 40 wide and 100 apart: ray 1 spans x 100 to 140, ray 2 spans 200 to 240. The
        // fixed zero in the name gives two digits for numbers up to 9.
        for (int i = 1; i <= CLevel27::kRays; ++i)
            show.AddQuad("Back_027_anim_Luchi_0" + std::to_string(i),
                         {100.0f * float(i), 0, 100.0f * float(i) + 40, 500}, 5.0f);
        show.AddQuad("Back_027_anim_Piatno", {400, 600, 600, 700}, 1.0f);
        Write(show, "Set1_back_027_anim_02.DVKM");
        dvkfixture::CModelFileBuilder tile, creature, layers, rocks;
        tile.AddQuad("Plitka_01", {400, 300, 500, 360}, 7.0f);
        Write(tile, "Set1_back_035_anim_01.DVKM");
        creature.AddQuad("Back_035_anim_Garum", {300, 200, 700, 500}, 6.0f);
        Write(creature, "Set1_back_035_anim_ver_00.DVKM");
        layers.AddQuad("Loft01", {0, 0, 512, 384}, 2.0f).AddQuad("Loft02", {0, 0, 512, 384}, 3.0f);
        Write(layers, "Set1_back_037_anim.DVKM");
        // Four 16 by 16 quads with a gap of 4: the first spans x 120 to 136, the fourth 180 to
        // 196.
        for (int k = 1; k <= 4; ++k)
            rocks.AddQuad("S_Kamnepad_0" + std::to_string(k),
                          {100.0f + 20.0f * float(k), 40, 116.0f + 20.0f * float(k), 56}, 3.0f);
        Write(rocks, "Back_003.DVKM");
    }

    // A quad for every object name of every case, at the middle of the screen.
    void WriteSceneModels(const std::vector<SCase>& cases)
    {
        // Names may occur in more than one case, as A_Garum does for levels 27 and 45. The list of
        // written names keeps each mesh in the file once.
        dvkfixture::CModelFileBuilder scene;
        Names written;
        for (const SCase& c : cases)
            for (const std::wstring& object : c.objects)
                if (std::find(written.begin(), written.end(), object) == written.end())
                {
                    scene.AddQuad(plat::WideToUtf8(object), {400, 300, 600, 450}, 4.0f);
                    written.push_back(object);
                }
        Write(scene, kSceneModels);
    }

    // The states every scene draw starts from in the frame (whatever the case before left).
    void SceneStates()
    {
        for (int stage = 0; stage < 2; ++stage)
        {
            // The transform identifiers of the texture stages are consecutive, so adding the stage
            // number selects the right one.
            mRender->SetTransform(D3DTS_TEXTURE0 + stage, dvkmath::Mat4f::Identity());
            mRender->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
            mRender->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
            mRender->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        }
        mRender->SetZEnable(0);
        mRender->SetCullModeEnable(0);
        mRender->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFFu);
        // These states have no fixed expected value. They are recorded afresh for each case just
        // before its draws, and the check compares with that record.
        for (const int state : kBlendStates)
            mBlendStates[state] = mRender->GetRenderState(state);
    }

    // Compares against what SceneStates set or recorded, so it is meaningful only after begin has
    // run for the same case. The trace text adds the case and object name to each failure.
    void ExpectSceneStates(const std::string& where)
    {
        SCOPED_TRACE(where);
        EXPECT_EQ(mRender->GetTransform(D3DTS_TEXTURE0), dvkmath::Mat4f::Identity());
        EXPECT_EQ(mRender->GetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_DISABLE));
        EXPECT_EQ(mRender->GetTextureStageState(1, D3DTSS_TEXTURETRANSFORMFLAGS), uint32_t(D3DTTFF_DISABLE));
        EXPECT_EQ(mRender->GetSamplerState(0, D3DSAMP_ADDRESSU), uint32_t(D3DTADDRESS_WRAP));
        EXPECT_EQ(mRender->GetSamplerState(0, D3DSAMP_ADDRESSV), uint32_t(D3DTADDRESS_WRAP));
        EXPECT_TRUE(mSceneLight->IsEnabled());
        int lightsOn = 0;
        // Counting the lit slots finds a light that a class left on without having to know which
        // slot it took.
        for (int slot = 0; slot < kLightSlots; ++slot)
            lightsOn += mRender->IsLightEnabled(slot) ? 1 : 0;
        EXPECT_EQ(lightsOn, 1); // the scene light alone
        EXPECT_EQ(mRender->GetRenderState(D3DRS_AMBIENT), 0xFFFFFFFFu);
        EXPECT_EQ(mRender->GetRenderState(D3DRS_ZENABLE), 0u);
        EXPECT_EQ(mRender->GetRenderState(D3DRS_CULLMODE), uint32_t(D3DCULL_NONE));
        for (const int state : kBlendStates)
            EXPECT_EQ(mRender->GetRenderState(state), mBlendStates[state]) << "render state " << state;
    }

    // States of the blended draws that the scene's own settings do not all set again.
    static constexpr int kBlendStates[] = {D3DRS_COLORVERTEX, D3DRS_DIFFUSEMATERIALSOURCE,
                                           D3DRS_ALPHATESTENABLE, D3DRS_ALPHAREF};
    std::map<int, uint32_t> mBlendStates;

    // Obtained from mCore and not owned by a smart pointer here; TearDown releases it explicitly.
    dvkcore::CRenderSystem* mRender = nullptr;
    std::unique_ptr<dvkgame::CGameLight> mSceneLight;
};

TEST_F(RenderStateAfterDraw, EveryCustomDrawPutsTheScenesStatesBack)
{
    // The durations vary because some effects need more time after their events: most rows use the
    // default second, level 3 runs for 3 and level 35 for 6.
    const std::vector<SCase> cases = {
        Case<CLevel3>("level 3", {L"S_Kamnepad_01"}, {L"a_back_start", L"a_start_camera"}, 3.0f),
        Case<CLevel9>("level 9", {L"S_Back_008"}, {L"a_back_start", L"a_move"}),
        Case<CLevel27>("level 27", {L"A_Garum"}, {L"a_back_start", L"a_GarumStart"}),
        Case<CLevel28>("level 28", {L"S_Dveri", L"S_AlfaDveri"}, {L"a_back_start"}),
        Case<CLevel29>("level 29", {L"S_Lyuk", L"A_Zvezda_01", L"A_Zvezda_03"}, {L"a_back_start"}),
        Case<CLevel29PodVodoj>("level 29 under water", {L"S_disk_01", L"S_girya_01", L"A_SvechenieKnopki_01"},
                               {L"a_back_start"}),
        Case<CLevel30>("level 30", {L"S_Garum_01", L"S_DiskSveta"}, {L"a_back_start"}),
        Case<CLevel35>("level 35", {L"D_Kust1_06_3"}, {L"a_back_start", L"a_GarumStart"}, 6.0f),
        Case<CLevel37>("level 37", {L"D_zelen_026_2", L"S_ChasticyPlity_01"},
                       {L"a_back_start", L"a_start_droj", L"a_PlitkaStart"}),
        Case<CLevel38>("level 38", {L"A_BananLetit", L"A_GrejpfrutLetit"},
                       {L"a_back_start", L"a_fly_apelsin"}),
        Case<CLevel40>("level 40", {L"A_SpichkaOverlay"}, {L"a_back_start"}),
        Case<CLevel45>("level 45", {L"A_Garum"}, {L"a_back_start", L"a_GarumStart"}),
        Case<CLevel47>("level 47",
                       {L"A_ZvezdaIzGlaz_01", L"A_ZvezdaIzGlaz_03", L"A_Zarevo_01", L"A_Zarevo_02",
                        L"oblako_01", L"oblako_mini_1_01"},
                       {L"a_back_start", L"a_garum_start"}),
        Case<CLevel12Region2>("code lock", {L"S_Kod01", L"S_Kod02"}, {L"a_back_start", L"del_mouse_Kod01"}),
    };
    // Must come before the loop, as each run loads its visuals from this file.
    WriteSceneModels(cases);
    for (const SCase& c : cases)
    {
        // The first callback opens the frame and sets the states once per case; the second runs
        // after each object.
        c.run(
            c,
            [&]
            {
                mRender->Clear();
                mRender->Begin();
                SceneStates();
            },
            [&](const std::wstring& object)
            { ExpectSceneStates(std::string(c.name) + " " + plat::WideToUtf8(object)); });
        mRender->End();
    }
}

} // namespace
