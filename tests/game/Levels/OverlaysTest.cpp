// The dim and fade overlays, the alpha fades of single objects and the scene's developer keys.
#include "AppConfig.h"
#include "SceneFixture.h"

#include <dvkcore/InputSystem.h>

using namespace scenetest;

namespace
{

// Opens the overlay and fade state of the scene base to the tests. FinishState only records its
// argument here, so a test can count how often a fade ended and with what value.
class COverlayBack : public CBaseBack
{
  public:
    void FinishState(int argument) override { mFinished.push_back(argument); }
    void SetDim(dvkgame::CStaticObject3D* model) { mDimModel = model; }
    void SetFade(dvkgame::CStaticObject3D* model) { mFadeModel = model; }
    int DimState() const { return mDimState; }
    float DimFactor() const { return mDimFactor; }
    int FadeState() const { return mFadeState; }
    float FadeFactor() const { return mFadeFactor; }
    int FindFlag() const { return mFindFlag; }
    const std::vector<SAlphaFade>& Fades() const { return mAlphaFades; }
    std::vector<SBackObject>& Objects() { return mObjects; }
    std::vector<int> mFinished;
};

class Overlays : public ::testing::Test
{
  protected:
    // Both overlays advance together, the dim one first. One that was never started takes the same
    // steps, so a test can drive either of them with this helper.
    void Step(float dt, int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            mBack.UpdateDimOverlay(dt);
            mBack.UpdateFadeOverlay(dt);
        }
    }

    COverlayBack mBack;
    dvkgame::CStaticObject3D mDim;
    dvkgame::CStaticObject3D mFade;
    void SetUp() override
    {
        mBack.SetDim(&mDim);
        mBack.SetFade(&mFade);
    }
};

// The alpha is the factor times the target. The factor gains 4 x 0.125 = 0.5 per step, so the
// alpha goes 0, 0.5 x 0.8 = 0.4, then 1.0 x 0.8 = 0.8, where the state becomes 2.
TEST_F(Overlays, DimRisesAtFourUnitsPerSecondToItsTargetAlpha)
{
    mBack.DimOverlayIn(0.8f);
    EXPECT_EQ(mBack.DimState(), 1);
    EXPECT_FLOAT_EQ(mDim.GetAlpha(), 0.0f);
    Step(0.125f, 1);
    EXPECT_FLOAT_EQ(mDim.GetAlpha(), 0.4f);
    Step(0.125f, 1);
    EXPECT_EQ(mBack.DimState(), 2);
    EXPECT_FLOAT_EQ(mDim.GetAlpha(), 0.8f);
    mBack.DimOverlayIn(0.3f); // shown: nothing
    EXPECT_EQ(mBack.DimState(), 2);
}

// The delay is stored in the factor itself: 1 + 4 x 0.5 = 3. It falls at 4 per second, and as long
// as it is above 1 the alpha stays at the full target, which makes the hold.
TEST_F(Overlays, DimOutHoldsForTheDelayThenFallsInAQuarterSecond)
{
    mBack.DimOverlayIn(1.0f);
    Step(0.25f, 1);
    mBack.DimOverlayOut(0.5f);
    EXPECT_FLOAT_EQ(mBack.DimFactor(), 3.0f);
    // Five steps take 5 x 0.1 x 4 = 2 off the factor and leave about 1, the point where the
    // visible fall begins. The sum of float steps is not exact, hence the tolerances below.
    Step(0.1f, 5); // 0.5 s held at full alpha
    EXPECT_EQ(mBack.DimState(), -1);
    EXPECT_NEAR(mDim.GetAlpha(), 1.0f, 1e-5f);
    Step(0.125f, 1);
    EXPECT_NEAR(mDim.GetAlpha(), 0.5f, 1e-4f);
    Step(0.125f, 1);
    EXPECT_EQ(mBack.DimState(), 0);
    EXPECT_FLOAT_EQ(mDim.GetAlpha(), 0.0f);
}

// A reversal must not jump. The factor goes 0.5 after the rise, 0.25 after the short fall, then
// 0.5 again, and the new target 0.8 scales that last value to an alpha of 0.4.
TEST_F(Overlays, ReversalsContinueFromTheCurrentFactor)
{
    mBack.DimOverlayIn(1.0f);
    Step(0.125f, 1);
    mBack.DimOverlayOut(0.0f); // rising: falls from 0.5
    EXPECT_FLOAT_EQ(mBack.DimFactor(), 0.5f);
    Step(0.0625f, 1);
    mBack.DimOverlayIn(0.8f); // falling: rises from 0.25 towards 0.8
    EXPECT_EQ(mBack.DimState(), 1);
    Step(0.0625f, 1);
    EXPECT_FLOAT_EQ(mDim.GetAlpha(), 0.8f * 0.5f);

    // The fade overlay follows the same rule at the same rate: 0.125 s gives 0.5, and the fall
    // starts from there.
    mBack.FadeOverlayIn();
    Step(0.125f, 1);
    mBack.FadeOverlayOut();
    EXPECT_EQ(mBack.FadeState(), -1);
    EXPECT_FLOAT_EQ(mBack.FadeFactor(), 0.5f);
}

// FinishState(0) is due once at each end of the fade. Two steps bring the factor to 0.8 and finish
// nothing; the third passes 1, is cut to 1 and finishes. The fall likewise passes 0 on its third
// step and adds the second entry.
TEST_F(Overlays, FadeFinishesTheStateAtFullAndAtNothing)
{
    mBack.FadeOverlayIn();
    Step(0.1f, 2);
    EXPECT_TRUE(mBack.mFinished.empty());
    Step(0.1f, 1);
    EXPECT_EQ(mBack.FadeState(), 2);
    EXPECT_FLOAT_EQ(mFade.GetAlpha(), 1.0f);
    EXPECT_EQ(mBack.mFinished, std::vector<int>{0});
    Step(1.0f, 3); // stays at full until the fall
    EXPECT_EQ(mBack.mFinished.size(), 1u);
    mBack.FadeOverlayOut();
    Step(0.1f, 3);
    EXPECT_EQ(mBack.FadeState(), 0);
    EXPECT_FLOAT_EQ(mFade.GetAlpha(), 0.0f);
    EXPECT_EQ(mBack.mFinished, (std::vector<int>{0, 0}));
}

// Runs the fades on a loaded scene, because StartAlphaFade takes an object index and writes to
// that object's model. Index 0 is the vase and index 1 the cup.
class AlphaFades : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        WriteModels({{"Vase", {100, 100, 200, 200}, 10}, {"Cup", {300, 300, 400, 400}, 10}},
                    {{"T_Vase", {100, 100, 200, 200}, 10}});
        ASSERT_EQ(mBack.LoadScene(WriteScene(SceneXml({{"Vase", ""}, {"Cup", ""}}))), 1);
    }
    SBackObject& Vase() { return mBack.Objects()[0]; }

    COverlayBack mBack;
};

// Direction 1 fades out from alpha 1, direction 0 fades in from alpha 0. The duration is the
// number after the underscore. Without one, with 0 or with two numbers the mode's default holds:
// 0.7 s for "alpha1-", 1 s for the other modes listed.
TEST_F(AlphaFades, ModesGiveTheirDurations)
{
    struct SCase
    {
        const wchar_t* mode;
        int direction;
        float duration;
    };
    const SCase cases[] = {{L"alpha1-", 1, 0.7f},     {L"alpha-", 1, 1.0f},     {L"alpha2-", 1, 1.0f},
                           {L"alpha+_2.5", 0, 2.5f},  {L"alpha+_0", 0, 1.0f},   {L"alpha1+", 0, 1.0f},
                           {L"alpha2+_3_4", 0, 1.0f}, {L"alpha1-_0.3", 1, 0.3f}};
    // Each case starts on object 0 while the fade of the case before is still listed. The size of
    // 1 therefore also shows that a new fade replaces the object's old one.
    for (const SCase& c : cases)
    {
        mBack.StartAlphaFade(0, c.mode);
        ASSERT_EQ(mBack.Fades().size(), 1u) << c.mode;
        EXPECT_EQ(mBack.Fades()[0].mDirection, c.direction) << c.mode;
        EXPECT_FLOAT_EQ(mBack.Fades()[0].mDuration, c.duration) << c.mode;
        EXPECT_FLOAT_EQ(Vase().mVisual->GetAlpha(), c.direction == 0 ? 0.0f : 1.0f) << c.mode;
    }
}

TEST_F(AlphaFades, UnknownModeCancelsTheRunningFadeAndBadIndicesDoNothing)
{
    mBack.StartAlphaFade(0, L"alpha-");
    mBack.StartAlphaFade(1, L"alpha+");
    // Modes are case-sensitive, so this one is unknown. It starts nothing, yet the vase's running
    // fade is dropped and only the cup's remains.
    mBack.StartAlphaFade(0, L"Alpha-");
    ASSERT_EQ(mBack.Fades().size(), 1u);
    EXPECT_EQ(mBack.Fades()[0].mObject, 1);
    // The scene has two objects, so -1 and 2 lie just outside the valid indices. The empty mode
    // after them is unknown too and leaves the cup's fade alone.
    mBack.StartAlphaFade(-1, L"alpha-");
    mBack.StartAlphaFade(2, L"alpha-");
    mBack.StartAlphaFade(0, L"");
    EXPECT_EQ(mBack.Fades().size(), 1u);
}

TEST_F(AlphaFades, FadeInScalesTheAlphaAndFadeOutEndsInvisibleAtAlphaOne)
{
    mBack.StartAlphaFade(0, L"alpha1-");
    mBack.StartAlphaFade(1, L"alpha+_2");
    // The second argument scales the alpha of every fade. The vase is 0.35 / 0.7 = half way out,
    // which gives 0.5 x 0.5 = 0.25; the cup is 0.35 / 2 = 0.175 of the way in, which gives 0.0875.
    mBack.UpdateAlphaFades(0.35f, 0.5f);
    EXPECT_NEAR(Vase().mVisual->GetAlpha(), 0.5f * 0.5f, 1e-5f);
    EXPECT_NEAR(mBack.Objects()[1].mVisual->GetAlpha(), 0.175f * 0.5f, 1e-5f);
    // The vase's 0.7 s are now used up. A finished fade out hides the object and puts its alpha
    // back to 1, so that it is not left transparent if shown again.
    mBack.UpdateAlphaFades(0.35f, 1.0f);
    EXPECT_EQ(Vase().mVisible, 0);
    EXPECT_FLOAT_EQ(Vase().mVisual->GetAlpha(), 1.0f);
    ASSERT_EQ(mBack.Fades().size(), 1u);
    // This step takes the cup well past its 2 s. The alpha stops at 1 and the entry is removed.
    mBack.UpdateAlphaFades(2.0f, 1.0f);
    EXPECT_FLOAT_EQ(mBack.Objects()[1].mVisual->GetAlpha(), 1.0f);
    EXPECT_TRUE(mBack.Fades().empty());
}

// Feeds key edges through a detached input system.
class CKeys
{
  public:
    // The polls read the keys through gInputSystem, so the object must outlive each poll of its
    // test. No window is given; the keys come from InjectKey alone.
    CKeys()
    {
        mInput.Init(nullptr);
        mInput.Acquire();
        gInputSystem = &mInput;
    }
    // Clears the global pointer, which would otherwise go on pointing at the destroyed member.
    ~CKeys() { gInputSystem = nullptr; }
    CKeys(const CKeys&) = delete;
    CKeys& operator=(const CKeys&) = delete;

    // Presses the keys (held ones stay down), then latches the frame.
    void Frame(std::initializer_list<const char*> down, std::initializer_list<const char*> up = {})
    {
        for (const char* key : down)
            mInput.InjectKey(key, true);
        for (const char* key : up)
            mInput.InjectKey(key, false);
        mInput.Update();
    }

  private:
    dvkcore::CInputSystem mInput;
};

// Sets the developer switch for one scope and puts the old value back at its end, even when a
// failed assertion leaves the test early.
class ScopedCheat
{
  public:
    explicit ScopedCheat(int on) : mOld(gCheatOn) { gCheatOn = on; }
    ~ScopedCheat() { gCheatOn = mOld; }
    ScopedCheat(const ScopedCheat&) = delete;
    ScopedCheat& operator=(const ScopedCheat&) = delete;

  private:
    int mOld;
};

TEST(DeveloperKeys, F1WithEndHAndNumPad0GiveTheirCommands)
{
    COverlayBack back;
    CKeys keys;
    std::wstring command = L"old";
    keys.Frame({"H"});
    EXPECT_FALSE(back.PollDeveloperKeys(command)); // F1 not held
    // The command is an output on failure too: the old text is cleared, not kept.
    EXPECT_TRUE(command.empty());
    // F1 goes down here and is not released again, so the rows below need to press only their own
    // key.
    keys.Frame({"F1"}, {"H"});
    EXPECT_FALSE(back.PollDeveloperKeys(command));
    const std::pair<const char*, const wchar_t*> rows[] = {
        {"End", L"find"}, {"H", L"hide"}, {"Keypad 0", L"win"}};
    for (const auto& [key, expected] : rows)
    {
        keys.Frame({key});
        EXPECT_TRUE(back.PollDeveloperKeys(command));
        EXPECT_EQ(command, expected);
        // Lets the row's key up, so that the next row is judged on its own key alone.
        keys.Frame({}, {key});
    }
    keys.Frame({"End", "H"}); // End wins
    EXPECT_TRUE(back.PollDeveloperKeys(command));
    EXPECT_EQ(command, L"find");
}

TEST(DeveloperKeys, CommandsToggleHideAndSetFindOnlyWithTheDeveloperSwitch)
{
    COverlayBack back;
    CKeys keys;
    // The hide mode is a global that no guard restores. The test sets it to 0 here and again at
    // its end.
    gDeveloperHideMode = 0;
    {
        ScopedCheat off(0);
        keys.Frame({"F1", "H"});
        back.UpdateDeveloperMode();
        EXPECT_EQ(gDeveloperHideMode, 0);
    }
    ScopedCheat on(1);
    // H is still down from the block above. It has to be released and pressed again to give a new
    // press, while F1 stays held.
    keys.Frame({}, {"H"});
    keys.Frame({"H"});
    back.UpdateDeveloperMode();
    EXPECT_EQ(gDeveloperHideMode, 1);
    keys.Frame({}, {"H"});
    keys.Frame({"H"});
    back.UpdateDeveloperMode();
    EXPECT_EQ(gDeveloperHideMode, 0);

    // Command words ignore case. A result of 1 means the command was handled here; "win" gives 0,
    // although the key poll can produce it.
    EXPECT_EQ(back.RunDeveloperCommand(L"FIND"), 1);
    EXPECT_EQ(back.FindFlag(), 1);
    EXPECT_EQ(back.RunDeveloperCommand(L"win"), 0);
    // Only the first word of the line is used, and the extra one is ignored. The hide mode was 0,
    // so the toggle gives 1; an empty line is refused with 0.
    EXPECT_EQ(back.RunDeveloperCommandLine({L"Hide", L"extra"}), 1);
    EXPECT_EQ(gDeveloperHideMode, 1);
    EXPECT_EQ(back.RunDeveloperCommandLine({}), 0);
    gDeveloperHideMode = 0;
}

} // namespace
