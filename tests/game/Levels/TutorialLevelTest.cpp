// The tutorial room: which events a pending hint lets through and which end it, the tips switch, the
// portal entered once, and the rock fall with its fixed timing, its heap, the blast and the light it
// leaves behind.
#include "EngineGlobals.h"
#include "Levels/Level3.h"
#include "ScriptedSceneFixture.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/d3dtypes.h>
#include <dvkgame/GameLight.h>
#include <plat/crt.h>

#include <memory>

namespace
{

using scripted::CRecorded;
using scripted::Names;

// The level with its hint state readable and the drawing of a single rock replaced by a counter,
// which tells how many rocks one DrawObject call picks.
class CCountedLevel3 : public CLevel3
{
  public:
    bool MessageShown() { return FrontState() == EBackState::Message; }
    const std::wstring& MessageText() const { return mMessageText; }
    int mDrawn = 0;

  protected:
    void RenderRock(dvkgame::CStaticObject3D&) override { ++mDrawn; }
};

class TutorialLevel : public scripted::ScriptedFilesFixture
{
  protected:
    // Only writes the model file and builds the level. The rocks are loaded later, by Attach, so a
    // test can first seed the random numbers or remove the file.
    void SetUp() override
    {
        ScriptedFilesFixture::SetUp();
        dvkfixture::CModelFileBuilder rocks;
        for (int k = 1; k <= 4; ++k)
            rocks.AddQuad("S_Kamnepad_0" + std::to_string(k),
                          {100.0f + 20.0f * float(k), 40, 116.0f + 20.0f * float(k), 56}, 3.0f);
        Write(rocks, "Back_003.DVKM");
        mLevel = std::make_unique<CRecorded<CCountedLevel3>>(L"Back_003.xml");
        mLevel->AddObject(L"S_Kamnepad_01");
        mLevel->AddObject(L"S_UkazatelObval", {100, 0, 100});
    }
    void TearDown() override
    {
        // The blast test points this at a light on its own stack, which is gone by now, so it is
        // cleared before the level is destroyed.
        gLight = nullptr;
        mLevel.reset();
        ScriptedFilesFixture::TearDown();
    }
    // InitBack makes the rocks and the light, then the scene start runs. The journal is emptied
    // last so that later counts hold only what the test itself causes.
    void Attach()
    {
        mLevel->InitBack(nullptr, nullptr);
        mLevel->Event(L"a_back_start");
        mLevel->mJournal.clear();
    }
    void Run(float seconds)
    {
        // The half rounds to the nearest step: 1.1 / 0.02 may come out just under 55 and would
        // otherwise be cut to 54.
        for (int i = 0; i < int(seconds / 0.02f + 0.5f); ++i)
            mLevel->UpdateLevelEffects(0.02f, nullptr);
    }

    std::unique_ptr<CRecorded<CCountedLevel3>> mLevel;
};

TEST_F(TutorialLevel, APendingHintLetsOnlyItsObjectThroughAndItsCompletingEventEndsIt)
{
    struct SCase
    {
        const wchar_t* hintEvent; // "" shows no hint
        const wchar_t* event;
        int result;
        bool ends;
        // What the level raises by itself; the event sent by the test is not journalled.
        Names raised;
    };
    // A result of 0 means the pending hint refused the event. What gets through depends on the
    // hint: deleting Lom_03 ends a_hint_Lom, while deleting Lom_04 is refused. Names match without
    // case, as the DEL row shows.
    const SCase cases[] = {
        {L"a_hint_Shashki", L"mc_TK_Shashki_03", 0, false, {}},
        {L"a_hint_Shashki", L"mm_TK_Shashki_02", 1, false, {}},
        {L"a_hint_Shashki", L"mc_find_Shashki", 1, false, {}},
        {L"a_hint_Shashki", L"DEL_TK_SHASHKI_02", 1, true, {L"a_other_Shashki"}},
        {L"a_hint_Shashki2", L"del_TK_Shashki_05", 1, true, {}},
        {L"a_hint_Shashki2", L"mc_TR_Lom", 0, false, {}},
        {L"a_hint_Sunduk", L"mc_TK_Lom_01", 0, false, {}},
        {L"a_hint_Sunduk", L"mc_region_Lom", 1, true, {}},
        {L"a_hint_Lom", L"del_TK_Lom_03", 1, true, {}},
        {L"a_hint_Lom", L"del_TK_Lom_04", 0, false, {}},
        {L"a_hint_Lom2", L"mm_TR_Lom", 1, false, {}},
        // The portal's click has run its logic already: ending the hint does not enter it again.
        {L"a_hint_Detonator", L"mc_portal_B3Back0", 1, true, {}},
        {L"a_hint_Detonator", L"mc_TK_Shashki_01", 0, false, {}},
        {L"", L"mc_TK_Shashki_01", 1, false, {}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(plat::WideToUtf8(std::wstring(c.hintEvent) + L" / " + c.event));
        // A new level for each row, since a hint left pending by the row before would guard this
        // one too.
        mLevel = std::make_unique<CRecorded<CCountedLevel3>>(L"Back_003.xml");
        if (*c.hintEvent)
        {
            EXPECT_EQ(mLevel->Event(c.hintEvent), 1);
            EXPECT_TRUE(mLevel->MessageShown());
        }
        mLevel->mJournal.clear();
        EXPECT_EQ(mLevel->Event(c.event), c.result);
        EXPECT_EQ(mLevel->MessageShown(), *c.hintEvent && !c.ends);
        EXPECT_EQ(mLevel->mJournal, c.raised);
        // The hint search probes every event: nothing is ever refused then.
        EXPECT_EQ(mLevel->OnLogicEvent(L"mc_anything", ELogicPhase::Test), 1);
    }
}

// The hint event still returns 1 although ShowMessage returns 0. With no hint pending, the click
// on Shashki_03 that the table above expects to be refused goes through.
TEST_F(TutorialLevel, WithTipsOffNoHintIsShownAndNothingIsGuarded)
{
    gCurrentUser.mTips = 0;
    EXPECT_EQ(mLevel->Event(L"a_hint_Shashki"), 1);
    EXPECT_FALSE(mLevel->MessageShown());
    EXPECT_EQ(mLevel->ShowMessage(L"HintShashki"), 0);
    EXPECT_EQ(mLevel->Event(L"mc_TK_Shashki_03"), 1);
}

TEST_F(TutorialLevel, ClosingAHintByHandChainsOn)
{
    const std::pair<const wchar_t*, Names> cases[] = {
        {L"a_hint_Shashki", {L"a_other_Shashki"}},
        {L"a_hint_Detonator", {L"mc_portal_B3Back0"}},
        {L"a_hint_Lom", {}},
    };
    for (const auto& [hintEvent, raised] : cases)
    {
        mLevel->Event(hintEvent);
        mLevel->mJournal.clear();
        // Asking for the text that is already up closes it. Closed this way, the Detonator hint
        // raises the portal click itself; in the table above the click came first, so nothing is
        // raised.
        mLevel->ShowSceneHint(mLevel->MessageText());
        EXPECT_FALSE(mLevel->MessageShown());
        EXPECT_EQ(mLevel->mJournal, raised) << plat::WideToUtf8(hintEvent);
    }
}

TEST_F(TutorialLevel, TheRocksWaitTwoSecondsThenFallFifteenASecondAndTheFallEndsOnce)
{
    crt::srand(7);
    Attach();
    for (int i = 0; i < CLevel3::kRocks; ++i)
        ASSERT_NE(mLevel->GetRock(i), nullptr) << i;
    mLevel->Event(L"a_start_camera");
    std::vector<float> start;
    for (int i = 0; i < CLevel3::kRocks; ++i)
        start.push_back(mLevel->GetRock(i)->GetPosition3D().z);
    const auto moved = [&](int i) { return mLevel->GetRock(i)->GetPosition3D().z < start[size_t(i)] - 1.0f; };

    Run(2.0f);
    for (int i = 0; i < CLevel3::kRocks; ++i)
        EXPECT_FALSE(moved(i)) << i;
    EXPECT_EQ(mLevel->Count(L"a_start_pil_obval"), 0);
    Run(1.1f); // t = 1.1: the first 16 are on their way
    // Fifteen a second for 1.1 s makes 16.5, so indices 0 to 15 have moved.
    for (int i = 0; i < CLevel3::kRocks; ++i)
        EXPECT_EQ(moved(i), i < 16) << i;
    EXPECT_EQ(mLevel->Count(L"a_start_pil_obval"), 1);
    Run(1.0f);
    EXPECT_FALSE(mLevel->IsRockFallRunning());
    EXPECT_EQ(mLevel->Count(L"a_end_obval"), 1);
    // At t = 2.1 the same rate gives 31.5, still short of index 35.
    EXPECT_FALSE(moved(35)); // about 30 came down; the later ones never started
    Run(1.0f);
    EXPECT_EQ(mLevel->Count(L"a_start_pil_obval"), 1);
    EXPECT_EQ(mLevel->Count(L"a_end_obval"), 1);
}

TEST_F(TutorialLevel, TheBlastScattersTheRocksAboveTheFloorAndLeavesTheSceneLightAsItWas)
{
    dvkcore::CRenderSystem& render = *mCore.GetRender();
    dvkgame::CGameLight sceneLight(&render);
    sceneLight.Init(L"Scene");
    sceneLight.Enable(true);
    gLight = &sceneLight;
    gRenderSystem = &render;
    crt::srand(11);
    Attach();
    mLevel->Event(L"a_vzriv");
    Run(3.0f);
    for (int i = 0; i < CLevel3::kRocks; ++i)
        EXPECT_GE(mLevel->GetRock(i)->GetPosition3D().z, 30.0f) << i;

    // Drawing this one object draws the whole heap. Afterwards the scene's light must be on again,
    // the fall's light off, and the ambient and depth states as checked below, or the objects
    // drawn next would look different.
    mLevel->DrawObject(mLevel->Object(L"S_Kamnepad_01"));
    // Counting every third from index 0 would give 34 of the hundred.
    EXPECT_EQ(mLevel->mDrawn, 33); // only every third rock is drawn after the blast
    EXPECT_TRUE(sceneLight.IsEnabled());
    EXPECT_FALSE(mLevel->GetFallLight()->IsEnabled());
    EXPECT_EQ(render.GetRenderState(D3DRS_AMBIENT), 0xFFFFFFFFu);
    EXPECT_EQ(render.GetRenderState(D3DRS_ZENABLE), 0u);
    gRenderSystem = nullptr;

    // A new visit puts the heap back together: all hundred are drawn again.
    mLevel->Event(L"a_back_start");
    mLevel->mDrawn = 0;
    mLevel->DrawObject(mLevel->Object(L"S_Kamnepad_01"));
    EXPECT_EQ(mLevel->mDrawn, 100);
}

TEST_F(TutorialLevel, AttachingTwiceAndReleasingFreesEveryRockAndTheLight)
{
    // Run under LeakSanitizer: a second set made without freeing the first would leak.
    Attach();
    Attach();
    EXPECT_NE(mLevel->GetFallLight(), nullptr);
    // The pointers must be nulled as well as freed: the level lives on until TearDown, and its
    // getters would otherwise hand out freed objects.
    mLevel->Release(0);
    EXPECT_EQ(mLevel->GetRock(0), nullptr);
    EXPECT_EQ(mLevel->GetFallLight(), nullptr);
}

TEST_F(TutorialLevel, AMissingRockModelLeavesItsSlotEmpty)
{
    std::filesystem::remove(mDir.Path() / "Data/Models/Back_003.DVKM");
    Attach();
    EXPECT_EQ(mLevel->GetRock(0), nullptr);
    EXPECT_NE(mLevel->GetFallLight(), nullptr);
    mLevel->Event(L"a_start_camera");
    // Past the 4.1 s by which the fall has ended in the test with rocks: its clock and end event
    // need no rock to be loaded.
    Run(4.5f);
    EXPECT_EQ(mLevel->Count(L"a_end_obval"), 1);
}

} // namespace
