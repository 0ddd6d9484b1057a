// The generated effects scene headless: every effect kind of its _anim file is created through the
// scene's factory, loads without an error, animates, and draws a frame that matches its reference.
#include "EffectFixture.h"
#include "Objects/AnimObject3D.h"
#include "Objects/AnimTexture3D.h"
#include "Objects/Blesk.h"
#include "Objects/Derevo.h"
#include "Objects/Fire.h"
#include "Objects/FirePart.h"
#include "Objects/Lampa.h"
#include "Objects/LuchiPil.h"
#include "Objects/MolniiElektr.h"
#include "Objects/Oblaka.h"
#include "Objects/ROAnimModelLoop.h"
#include "Objects/ROAnimTextureLoop.h"
#include "Objects/ROBliki.h"
#include "Objects/ROListopad.h"
#include "Objects/ROLuchi.h"
#include "Objects/ROModelAnimatoinList.h"
#include "Objects/ROMolnia.h"
#include "Objects/ROMoveSpline.h"
#include "Objects/ROMoveTexture.h"
#include "Objects/ROOtragenie.h"
#include "Objects/ROPlavaet.h"
#include "Objects/RORain.h"
#include "Objects/ROSimpleDerevo.h"
#include "Objects/Struya.h"

#include <dvkcore/FileSystem.h>
#include <plat/crt.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <typeinfo>

namespace
{

class CFxBack : public CBaseBack
{
  public:
    SBackObject& Object(const std::wstring& name) { return mObjects.at(size_t(GetObjectIndex(name))); }
    int RunLogicEvent(const std::wstring&, ELogicPhase) override { return 0; }
};

class DemoFxScene : public fxtest::EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        mCwd.reset(); // back to the source tree: the shipped Data folder
        // A larger frame than the fixture's, so that every effect covers some pixels.
        mRender->Release();
        dvkcore::SDevInitParams params;
        params.Width = kShotWidth;
        params.Height = kShotWidth * 3 / 4;
        params.FullScreen = 0;
        ASSERT_EQ(mRender->Init(nullptr, params), 0);
        mRender->Set2DOrthoInfo(1024, 768);
        ASSERT_GE(mRender->GetRenderSetingsManager()->LoadSetingsFromXml(L"Data/BaseSetings.xml", 1), 0);
        mCore.GetFileSystem()->InsertPath(L"Data\\Textures", dvkcore::CFileSystem::kPathTextures);
        mCore.GetFileSystem()->InsertPath(L"Data\\Models", dvkcore::CFileSystem::kPathModels);
        gCurrentUser = SUserInfo{};
        dvkcore::ClearLogReports();
        crt::srand(77);
        CFirePart::sFlameTime = CFirePart::sGlowTime = 0.0f;
        ASSERT_EQ(mBack.LoadScene(L"Data\\Level\\Back_FX.xml"), 1);
        mBack.SetName(L"Back_FX");
        mBack.InitBack(nullptr, nullptr);
        mBack.Load(3);
        mBack.StartBack(0);
    }

    void TearDown() override
    {
        mBack.Release(0);
        EffectFixture::TearDown();
    }

    template <class T> bool Is(const wchar_t* name)
    {
        return dynamic_cast<T*>(mBack.Object(name).mVisual) != nullptr;
    }

    template <class T> T* Visual(const wchar_t* name) { return dynamic_cast<T*>(mBack.Object(name).mVisual); }

    // Draws the scene's objects and compares the frame with a reference picture (rewritten with
    // DVK_WRITE_REFERENCES=1).
    void MatchReference(const char* name)
    {
        BeginFrame();
        mBack.DrawObjects(0);
        mRender->End();

        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        ASSERT_TRUE(mRender->ReadPixels(rgba, w, h));
        const std::filesystem::path reference =
            std::filesystem::current_path() / "tests/game/Objects/reference" / name;
        if (const char* write = std::getenv("DVK_WRITE_REFERENCES"); write && *write == '1')
        {
            ASSERT_TRUE(dvkfixture::WritePng(reference, w, h, rgba));
        }
        dvkcore::CTexture picture;
        ASSERT_GE(mRender->LoadTexture(reference.wstring().c_str(), picture, true, false), 0);
        std::vector<uint8_t> expected;
        int ew = 0, eh = 0;
        ASSERT_TRUE(picture.ReadPixels(expected, ew, eh));
        ASSERT_EQ(ew, w);
        ASSERT_EQ(eh, h);
        // Small differences of rasterisation are allowed; a missing or misplaced effect is not.
        long total = 0;
        int far = 0;
        for (size_t i = 0; i < rgba.size(); i += 4)
            for (int c = 0; c < 3; ++c)
            {
                const int d = std::abs(int(rgba[i + c]) - int(expected[i + c]));
                total += d;
                far += d > 60 ? 1 : 0;
            }
        EXPECT_LT(double(total) / double(w * h * 3), 6.0) << name;
        EXPECT_LT(far, w * h / 20) << name;
    }

    static inline const int kShotWidth =
        std::getenv("DVK_FX_SHOT_WIDTH") ? std::atoi(std::getenv("DVK_FX_SHOT_WIDTH")) : 256;
    CFxBack mBack;
};

TEST_F(DemoFxScene, EveryKindIsCreatedThroughTheFactoryAndLoadsCleanly)
{
    for (const auto& report : dvkcore::GetLogReports())
        EXPECT_NE(report.level, dvkcore::ELogLevel::Error) << report.message;
    EXPECT_TRUE(Is<COblaka>(L"Sky"));
    EXPECT_TRUE(Is<CLuchiPil>(L"Rays"));
    EXPECT_TRUE(Is<CLampa>(L"Window_glow"));
    EXPECT_TRUE(Is<CMolniiElektr>(L"Elektr"));
    EXPECT_TRUE(Is<CDerevo>(L"Tree_trunk"));
    EXPECT_TRUE(Is<CFire>(L"Fire_box"));
    EXPECT_TRUE(Is<CFirePart>(L"Campfire"));
    EXPECT_TRUE(Is<CAnimTexture3D>(L"Water"));
    EXPECT_TRUE(Is<CBlesk>(L"Water_glints"));
    EXPECT_TRUE(Is<CAnimObject3D>(L"pend_01"));
    EXPECT_TRUE(Is<CROAnimModelLoop>(L"Flag"));
    EXPECT_TRUE(Is<CROAnimTextureLoop>(L"Screen"));
    EXPECT_TRUE(Is<CROBliki>(L"Bliki"));
    EXPECT_TRUE(Is<CROListopad>(L"Listopad"));
    // The tree's branches and the discharges' models are drawn by their effects only.
    EXPECT_EQ(mBack.Object(L"Tree_crown").mVisual, nullptr);
    EXPECT_EQ(mBack.Object(L"Bolt_glow").mVisual, nullptr);
    auto* fire = static_cast<CFirePart*>(mBack.Object(L"Campfire").mVisual);
    EXPECT_NE(fire->GetFire(), nullptr);
    EXPECT_NE(fire->GetFlames(), nullptr);
    EXPECT_NE(fire->GetGlow(), nullptr);
    EXPECT_EQ(static_cast<CAnimTexture3D*>(mBack.Object(L"Water").mVisual)->GetFrameCount(), 8);
    // Every scene start stops the discharges: they wait for an activation.
    EXPECT_EQ(static_cast<CMolniiElektr*>(mBack.Object(L"Elektr").mVisual)->GetState(), 0);

    EXPECT_TRUE(Is<CROLuchi>(L"Luchi_window"));
    EXPECT_TRUE(Is<CROMolnia>(L"Molnia_sky"));
    EXPECT_TRUE(Is<CROModelAnimatoinList>(L"Cat"));
    EXPECT_TRUE(Is<CROSimpleDerevo>(L"Sign_chain_6"));
    EXPECT_TRUE(Is<CROMoveTexture>(L"Pond"));
    EXPECT_TRUE(Is<CROOtragenie>(L"Campfire_refl"));
    EXPECT_TRUE(Is<CROPlavaet>(L"Duck"));
    EXPECT_TRUE(Is<CStruya>(L"Jet"));
    EXPECT_TRUE(Is<CROMoveSpline>(L"Bird01"));
    EXPECT_TRUE(Is<CRORain>(L"Rain"));
    // The flash's models are drawn by the flash only.
    EXPECT_EQ(mBack.Object(L"Molnia_bolt").mVisual, nullptr);
    auto* lightning = Visual<CROMolnia>(L"Molnia_sky");
    EXPECT_EQ(lightning->GetCount(), 2);
    EXPECT_EQ(lightning->GetSoundName(), L"FX_Grom");
    auto* cat = Visual<CROModelAnimatoinList>(L"Cat");
    EXPECT_NE(cat->GetAnimation(0), nullptr);
    EXPECT_NE(cat->GetAnimation(1), nullptr);
    EXPECT_EQ(cat->GetClickSlot(), 1);
    EXPECT_NEAR(Visual<CROSimpleDerevo>(L"Sign_chain_6")->GetAmplituda(), 6.0f * 3.14159265f / 180.0f, 1e-5f);
    EXPECT_GT(Visual<CROOtragenie>(L"Campfire_refl")->GetBaseX().size(), 4u);
    auto* bird = Visual<CROMoveSpline>(L"Bird01");
    EXPECT_EQ(bird->GetPointCount(), 12);
    EXPECT_NE(bird->GetFrame(3), nullptr);
    // The scene's Load built the rain's pool.
    EXPECT_NE(Visual<CRORain>(L"Rain")->GetPool(), nullptr);
    // A jet started by its file is switched off by every scene start.
    EXPECT_TRUE(Visual<CStruya>(L"Jet")->IsOff());
}

TEST_F(DemoFxScene, ALevelScriptDrivesTheMoverAndTheCatByName)
{
    // What a level script does: finds the objects by name and calls their operations.
    auto* bird = dynamic_cast<CROMoveSpline*>(mBack.GetObjectModel(L"Bird01"));
    ASSERT_NE(bird, nullptr);
    bird->PlayOnceFromStart();
    mBack.UpdateObjects(0.1f);
    EXPECT_EQ(bird->GetRunState(), 1);
    EXPECT_GT(bird->GetCurrentPosition().x, -440.0f);
    bird->Stop(1);
    const dvkmath::Vec3f stopped = bird->GetCurrentPosition();
    mBack.UpdateObjects(0.5f);
    EXPECT_EQ(bird->GetCurrentPosition(), stopped);
    bird->PlayLoop();
    bird->Restart();
    EXPECT_EQ(bird->GetCurrentPosition().x, -440.0f);
    mBack.UpdateObjects(0.1f);
    EXPECT_GT(bird->GetCurrentPosition().x, -440.0f);
    // The scene's start stops a mover only when it is not endless.
    mBack.StartBack(0);
    EXPECT_EQ(bird->GetRunState(), 2);

    auto* cat = dynamic_cast<CROModelAnimatoinList*>(mBack.GetObjectModel(L"Cat"));
    ASSERT_NE(cat, nullptr);
    cat->PlayClickAnim();
    EXPECT_EQ(cat->GetPlayingSlot(), cat->GetClickSlot());

    // The scene's Run command scrolls the pond backwards from offset 0.
    auto* pond = dynamic_cast<CROMoveTexture*>(mBack.GetObjectModel(L"Pond"));
    ASSERT_NE(pond, nullptr);
    mBack.UpdateObjects(0.5f);
    SAction run;
    run.verb = EActionName::Run;
    run.type = EActionType::MoveTexture;
    run.par1 = L"Pond";
    run.par_i1 = 1;
    mBack.ExecuteCommand(run, ELogicPhase::RunNow);
    EXPECT_EQ(pond->GetDirection(), -1);
    EXPECT_EQ(pond->GetU(), 0.0f);
}

TEST_F(DemoFxScene, AnimatedFramesMatchTheirReference)
{
    for (int frame = 0; frame < 60; ++frame)
        mBack.UpdateObjects(1.0f / 30.0f);
    MatchReference("Back_FX_60.png");
    // The picture is not flat: the background, the fire and the water differ.
    EXPECT_NE(At(120, 160).r, At(120, 30).r);
}

TEST_F(DemoFxScene, AFlashTheJetAndTheRainMatchTheirReference)
{
    // Nothing in the scene's data starts the jet: here it starts as its file asks.
    Visual<CStruya>(L"Jet")->SetState(1, CStruya::kRunning, 1);
    for (int frame = 0; frame < 90; ++frame)
    {
        if (frame == 85)
            Visual<CROMolnia>(L"Molnia_sky")->SetTimer(0.0f);
        mBack.UpdateObjects(1.0f / 30.0f);
    }
    MatchReference("Back_FX_90.png");
}

TEST_F(DemoFxScene, TheRaysAndTheirDustAsOneSumGiveThePictureOfTheirPasses)
{
    for (int frame = 0; frame < 30; ++frame)
        mBack.UpdateObjects(1.0f / 30.0f);
    const auto shot = [this](bool summing)
    {
        mRender->SetPassSumming(summing);
        mRender->SetFrameReuse(true); // forgets the frame before: this one is drawn whole
        BeginFrame();
        mBack.DrawObjects(0);
        mRender->End();
        std::vector<uint8_t> rgba;
        int w = 0, h = 0;
        EXPECT_TRUE(mRender->ReadPixels(rgba, w, h));
        return rgba;
    };
    shot(false); // the states the frame leaves, which the frames after it start from
    const std::vector<uint8_t> apart = shot(false);
    const uint64_t before = mRender->GetSummedDrawCount();
    const std::vector<uint8_t> summed = shot(true);
    mRender->SetPassSumming(true);
    EXPECT_EQ(mRender->GetSummedDrawCount(), before + 1); // the rays with their two dust layers
    ASSERT_EQ(summed.size(), apart.size());
    int most = 0;
    for (size_t i = 0; i < summed.size(); ++i)
        most = std::max(most, std::abs(int(summed[i]) - int(apart[i])));
    EXPECT_LE(most, 2); // each pass alone is rounded to the 8-bit target, the sum once
}

} // namespace
