// Rays with keyframed alpha, the lightning flash and the random animation list.
#include "EffectFixture.h"
#include "InputFeed.h"
#include "Objects/ROLuchi.h"
#include "Objects/ROModelAnimatoinList.h"
#include "Objects/ROMolnia.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/ModelAnimation3D.h>
#include <dvkgame/StaticObject3D.h>

#include <filesystem>
#include <fstream>

namespace
{

using fxtest::EffectFixture;

// Checks three timed effects loaded from XML: rays whose alpha moves between keys, a lightning
// flash built from overlapping phases, and a list that plays animations between spells of a still
// model. SetUp writes the models and the animation set first, since loading looks them up by name.
// The helpers pin random ranges by giving both ends the same value, so the tests can step Update
// by known times and compare alphas, timers and playing slots exactly.
class Flashes : public EffectFixture
{
  protected:
    void SetUp() override
    {
        EffectFixture::SetUp();
        // The quads share one box, so the tests tell them apart by name. Nothing and Missing are
        // left out on purpose, for the failing loads.
        for (const char* name : {"Rays", "M0", "M1", "M2", "M3", "Still", "A1", "A2", "B1", "B2", "C1", "C2"})
            mBuilder.AddQuad(name, {400, 300, 600, 500}, 1.0f);
        WriteModelFile();
        // An ofstream does not create directories, so this has to come before the file is opened.
        std::filesystem::create_directories(mDir.Path() / "Data/Animation");
        std::ofstream set(mDir.Path() / "Data/Animation/anims.xml");
        // Each animation gets two frames, such as A1 and A2 for AnimA. The stream closes when
        // SetUp returns, so the text is on disk before a test body loads it.
        set << "<Animations>\n";
        for (const char* a : {"A", "B", "C"})
            set << "<Animation Name=\"Anim" << a
                << "\" FileModel=\"Data\\Models\\Fx.DVKM\"><Cadr NameModel=\"" << a
                << "1\" MinTime=\"0.2\"/><Cadr NameModel=\"" << a << "2\"/></Animation>\n";
        set << "</Animations>\n";
    }

    // Equal bounds fix the interval at 2 s and the base alpha at 0.5. M0 alone carries IsMoln and
    // its own alpha of 0.5. `sound` is a ready XML element, or empty for a silent flash.
    std::unique_ptr<CROMolnia> Lightning(const std::string& sound)
    {
        auto lightning = std::make_unique<CROMolnia>(&mCore);
        EXPECT_EQ(lightning->Load(Props("<Properties><BaseProperties Time1=\"2\" Time2=\"2\" Alpha1=\"0.5\" "
                                        "Alpha2=\"0.5\"/>" +
                                        sound +
                                        "<Obj Model=\"M0\" Alpha=\"0.5\" IsMoln=\"1\"/><Obj Model=\"M1\"/>"
                                        "<Obj Model=\"M2\"/><Obj Model=\"M3\"/></Properties>"),
                                  kModels, 0),
                  0);
        return lightning;
    }

    // The still model's time is fixed at 0.5 s, so an Update of 0.6 s is enough to end the idle
    // spell.
    std::unique_ptr<CROModelAnimatoinList> List(const std::string& anims)
    {
        auto list = std::make_unique<CROModelAnimatoinList>(&mCore);
        EXPECT_EQ(list->Load(Props("<Properties><Model NameModel=\"Still\" T1=\"0.5\" T2=\"0.5\"/>" + anims +
                                   "</Properties>"),
                             kModels, 0),
                  0);
        return list;
    }

    // The tap is fed first and then taken in by Update. It lasts for that one input frame: the
    // next input Update clears it, so the objects under test have to be updated in between.
    void ReleaseKeyL()
    {
        dvkcore::CInputSystem& input = *mCore.GetInput();
        input.Init(nullptr);
        input.Acquire();
        dvktest::InputFeed(input).Tap("L");
        input.Update();
    }
};

TEST_F(Flashes, RaysFadeInFromNothingAndTheDefaultOverlayNeverDraws)
{
    CROLuchi rays(&mCore);
    ASSERT_EQ(rays.Load(Props("<Properties NameModel=\"Rays\" Time1=\"0.5\" Alpha1=\"0.4\" Alpha2=\"0.6\"/>"),
                        kModels, 0),
              0);
    ASSERT_NE(rays.GetModel(), nullptr);
    EXPECT_EQ(rays.GetMainAlpha(), 0.0f);
    EXPECT_EQ(rays.GetOverlayAlpha(), 0.0f);
    // Time1 given without Time1Overlay: the overlay keys use it too.
    EXPECT_EQ(rays.GetTime1Overlay(), 0.5f);
    EXPECT_EQ(rays.GetTime2Overlay(), 2.0f);
    float last = 0.0f;
    bool rose = false;
    // 100 steps of 0.05 s cover 5 s, enough to pass the fade-in and go on between the two alpha
    // keys.
    for (int i = 0; i < 100; ++i)
    {
        rays.Update(0.05f, nullptr);
        BeginFrame();
        rays.Render();
        mRender->End();
        EXPECT_FALSE(rays.DrewOverlay());
        EXPECT_LE(rays.GetMainAlpha(), 0.6f);
        // Compared before `last` is overwritten, otherwise no rise could be seen.
        rose = rose || rays.GetMainAlpha() > last;
        last = rays.GetMainAlpha();
        // The lower bound of 0.4 holds only once the fade from 0 is over; the first check comes
        // after 42 updates, at 2.1 s.
        if (i > 40)
        {
            EXPECT_GE(rays.GetMainAlpha(), 0.4f);
        }
    }
    EXPECT_TRUE(rose);
    // The model is left opaque after its pass.
    EXPECT_EQ(rays.GetModel()->GetAlpha(), 1.0f);

    // An unknown model is not a load error: Load still returns 0, and Update and Render have to
    // cope with the null model.
    CROLuchi none(&mCore);
    EXPECT_EQ(none.Load(Props("<Properties NameModel=\"Nothing\"/>"), kModels, 0), 0);
    EXPECT_EQ(none.GetModel(), nullptr);
    none.Update(0.1f, nullptr);
    none.Render();
}

TEST_F(Flashes, TheLightningEnvelope)
{
    auto lightning = Lightning("");
    ASSERT_EQ(lightning->GetCount(), 4);
    auto alphas = [&](float t)
    {
        std::vector<std::pair<int, float>> out;
        for (const CROMolnia::SDraw& d : lightning->Envelope(t))
            out.push_back({d.slot, d.alpha});
        return out;
    };
    // The strike and the rise overlap: every model twice in the first 0.2 s.
    const auto strike = alphas(0.1f);
    // Entries come in pairs by slot: the strike at index 2 x slot, the rise right after it.
    ASSERT_EQ(strike.size(), 8u);
    // u = 0.233 and g = 0.714. Slot 0 rises to 0.5 x 0.714 x 0.5 = 0.178, slot 1 without its own
    // alpha to 0.357, and slot 3 reaches the cap, since 2 x 0.714 is above 1, giving 0.5.
    const float u = 0.1f / 0.43f, g = 4.0f * u * (1.0f - u);
    EXPECT_FLOAT_EQ(strike[0].second, 1.0f);
    EXPECT_FLOAT_EQ(strike[1].second, 0.5f * g * 0.5f);
    EXPECT_FLOAT_EQ(strike[3].second, g * 0.5f);
    // Slot 3 rises twice as fast (capped at 1).
    EXPECT_FLOAT_EQ(strike[7].second, std::min(1.0f, 2.0f * g) * 0.5f);
    EXPECT_EQ(alphas(0.3f).size(), 4u);
    // Exactly at 0.43 s neither the rise nor the flicker draws.
    EXPECT_TRUE(alphas(0.43f).empty());
    EXPECT_EQ(alphas(0.5f).size(), 4u);
    // The afterglow: only the IsMoln model.
    const auto glow = alphas(0.6f);
    ASSERT_EQ(glow.size(), 1u);
    EXPECT_EQ(glow[0].first, 0);
    // 0.6 s lies 0.03 s into a fade of 0.23 s, so 0.87 of it is left and the result is about
    // 0.109. The fade ends at 0.8 s, hence nothing at 0.85 s.
    EXPECT_NEAR(glow[0].second, 0.5f * 0.5f * (1.0f - 0.03f / 0.23f) * 0.5f, 1e-5f);
    EXPECT_TRUE(alphas(0.85f).empty());
    // The object alpha scales every phase.
    lightning->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(lightning->Envelope(0.1f)[0].alpha, 0.5f);

    // The used models are drawn by the flash only.
    std::vector<std::wstring> used;
    lightning->GetUsedModels(used);
    EXPECT_EQ(used, (std::vector<std::wstring>{L"M0", L"M1", L"M2", L"M3"}));
}

TEST_F(Flashes, FlashesComeAtTheirIntervalAndTheLKeyFiresOnlyWithASound)
{
    auto silent = Lightning("");
    auto loud = Lightning("<Sound File=\"Thunder\"/>");
    EXPECT_EQ(loud->GetSoundName(), L"Thunder");
    // The first wait starts anywhere within the interval, so both timers are then set to 0.5 to
    // make the sums below predictable.
    EXPECT_GE(loud->GetTimer(), 0.0f);
    EXPECT_LE(loud->GetTimer(), 2.0f);
    silent->SetTimer(0.5f);
    loud->SetTimer(0.5f);
    ReleaseKeyL();
    silent->Update(0.01f, nullptr);
    loud->Update(0.01f, nullptr);
    // The silent flash just counts on, 0.5 + 0.01, while the key makes the loud one flash and
    // restart from 0.
    EXPECT_FLOAT_EQ(silent->GetTimer(), 0.51f);
    EXPECT_EQ(loud->GetTimer(), 0.0f);
    // Without the key, the interval: a flash every 2 s of scaled time.
    mCore.GetInput()->Update();
    // 0.51 + 1.5 = 2.01 passes the interval. The timer restarts at exactly 0 and the extra 0.01 is
    // dropped.
    silent->Update(1.5f, nullptr);
    EXPECT_EQ(silent->GetTimer(), 0.0f);
    silent->Update(1.0f, nullptr);
    EXPECT_FLOAT_EQ(silent->GetTimer(), 1.0f);
}

TEST_F(Flashes, AClickOnlyAnimationIsNeverPickedAtRandomAmongSeveral)
{
    // Only the first entry gives a File; the other two load without one.
    auto list = List("<Anim Name=\"AnimA\" File=\"anims.xml\"/><Anim Name=\"AnimB\" Click=\"2\"/>"
                     "<Anim Name=\"AnimC\"/>");
    ASSERT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetClickSlot(), 1);
    EXPECT_EQ(list->GetClickMode(), 2);
    for (int slot = 0; slot < 3; ++slot)
        ASSERT_NE(list->GetAnimation(slot), nullptr) << slot;
    int picks[3] = {0, 0, 0};
    for (int i = 0; i < 400; ++i)
    {
        list->Update(0.1f, nullptr);
        // The slot is -1 while the still model shows. This counts updates spent in a slot, not
        // separate picks, over 40 s.
        if (list->GetPlayingSlot() >= 0)
            ++picks[list->GetPlayingSlot()];
    }
    EXPECT_GT(picks[0], 0);
    EXPECT_EQ(picks[1], 0);
    EXPECT_GT(picks[2], 0);

    // With a single animation the random choice still picks it.
    auto single = List("<Anim Name=\"AnimB\" File=\"anims.xml\" Click=\"2\"/>");
    single->Update(0.6f, nullptr);
    EXPECT_EQ(single->GetPlayingSlot(), 0);
}

TEST_F(Flashes, TheClickAnimationInterruptsAtOnceAndEmptySlotsGoIdle)
{
    auto list = List("<Anim Name=\"AnimA\" File=\"anims.xml\"/><Anim Name=\"AnimC\" Click=\"1\"/>");
    // Idle: the still model.
    EXPECT_EQ(list->GetPlayingSlot(), -1);
    // Ends the 0.5 s idle spell, so an animation is already running when the click comes.
    list->Update(0.6f, nullptr);
    list->PlayClickAnim();
    EXPECT_EQ(list->GetPlayingSlot(), 1);
    EXPECT_EQ(list->GetAnimation(1)->IsState(), dvkgame::CModelAnimation3D::kPlaying);
    // Stops as soon as the list is idle again; the limit of ten steps keeps a stuck animation from
    // hanging the test.
    for (int i = 0; i < 10 && list->GetPlayingSlot() >= 0; ++i)
        list->Update(0.1f, nullptr);
    EXPECT_EQ(list->GetPlayingSlot(), -1);

    // An animation that does not load leaves its slot empty: picking it keeps the object idle.
    dvkcore::ClearLogReports();
    // Twelve entries against a limit of ten. The one that fails to load still takes slot 0, and it
    // holds the click mark.
    std::string many = "<Anim Name=\"Missing\" Click=\"1\"/>";
    for (int i = 0; i < 11; ++i)
        many += "<Anim Name=\"AnimA\" File=\"anims.xml\"/>";
    auto broken = List(many);
    EXPECT_EQ(broken->GetCount(), CROModelAnimatoinList::kMaxAnimations);
    EXPECT_TRUE(fxtest::LogContains(L"More than 10 animations"));
    EXPECT_EQ(broken->GetAnimation(0), nullptr);
    broken->PlayClickAnim();
    EXPECT_EQ(broken->GetPlayingSlot(), -1);

    // A second load of the same object: a slot whose animation fails now is empty, and the click mark
    // is the new file's.
    ASSERT_EQ(list->Load(Props("<Properties><Anim Name=\"Missing\"/><Anim Name=\"AnimA\"/></Properties>"),
                         kModels, 0),
              0);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetAnimation(0), nullptr);
    EXPECT_NE(list->GetAnimation(1), nullptr);
    EXPECT_EQ(list->GetAnimationName(0), L"Missing");
    // Mode 0 stands for no click animation, so slot 0 on the next line is just the reset value.
    EXPECT_EQ(list->GetClickMode(), 0);
    EXPECT_EQ(list->GetClickSlot(), 0);
    EXPECT_EQ(list->GetStill(), nullptr);

    // No animations: idle for ever with the still model.
    auto still = List("");
    // 3 s in all, six times the still model's 0.5 s.
    for (int i = 0; i < 10; ++i)
        still->Update(0.3f, nullptr);
    EXPECT_EQ(still->GetPlayingSlot(), -1);
    EXPECT_NE(still->GetStill(), nullptr);
}

} // namespace
