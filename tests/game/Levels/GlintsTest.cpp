// Zone glints: creation over a pick mesh, the waits and glint times of both modes with a fixed seed,
// the glint held lit by a hover, and removal.
#include "SceneFixture.h"

#include <dvkgame/ParticleSystem.h>
#include <plat/crt.h>

using namespace scenetest;

namespace
{

// Opens the glint list to the tests and lends the particle system that the glints create their
// emitters in.
class CGlintBack : public CBaseBack
{
  public:
    void SetParticles(dvkgame::CParticleSystem* particles) { mGlintParticles = particles; }
    const std::vector<SGlintRecord>& Glints() const { return mGlints; }
};

// The waits the glint update draws from the run-time generator after crt::srand (seed).
float Draw(float base, float span)
{
    // Each call takes one number from the generator, so a test must call this in the same order in
    // which the update draws its times.
    return base + span * float(crt::rand()) / 32767.0f;
}

class Glints : public SceneFixture
{
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // The scene order gives the indices used below: 0 is the vase, 1 the cup and 2 the plain
        // object, which has no pick mesh.
        WriteModels({{"Vase", {100, 100, 200, 200}, 10}, {"Cup", {300, 300, 400, 400}, 10}},
                    {{"T_Vase", {100, 100, 200, 200}, 10}, {"T_Cup", {300, 300, 400, 400}, 10}});
        ASSERT_EQ(
            mBack.LoadScene(WriteScene(SceneXml({{"Vase", "T_Vase"}, {"Cup", "T_Cup"}, {"Plain", ""}}))), 1);
        mBack.SetParticles(&mParticles);
    }

    // Takes the position in the glint list, not an emitter number; the position shifts when an
    // earlier record is removed.
    int EmitterState(int record) const
    {
        return mParticles.GetEmiterState(mBack.Glints()[size_t(record)].mEmitter);
    }

    // Declared before mBack so that it is destroyed after it, because mBack keeps a pointer to it.
    dvkgame::CParticleSystem mParticles;
    CGlintBack mBack;
};

TEST_F(Glints, OneRecordPerObjectAndModeAndOnlyOverAPickMesh)
{
    mBack.StartZoneGlint(0, 1);
    // A repeated request for the same object and mode adds neither a record nor an emitter.
    mBack.StartZoneGlint(0, 1);
    mBack.StartZoneGlint(0, 0);
    mBack.StartZoneGlint(0, 2); // no such mode
    mBack.StartZoneGlint(2, 1); // no pick mesh
    mBack.StartZoneGlint(7, 1); // no such object
    ASSERT_EQ(mBack.Glints().size(), 2u);
    EXPECT_EQ(mParticles.GetEmiterCount(), 2);
    EXPECT_EQ(EmitterState(0), dvkgame::CParticleSystem::kStateOff);
    EXPECT_EQ(mBack.Glints()[0].mState, 0);

    CGlintBack bare; // without a lent particle system nothing glints
    bare.StartZoneGlint(0, 1);
    EXPECT_TRUE(bare.Glints().empty());
}

TEST_F(Glints, RegularGlintWaitsTwoToFourSecondsAndGlintsFive)
{
    mBack.StartZoneGlint(1, 1);
    crt::srand(7);
    const float wait = Draw(2.0f, 2.0f);
    // Seeding again with the same number makes the update draw the very value that was computed
    // above.
    crt::srand(7);
    mBack.UpdateGlints(0.1f);
    EXPECT_EQ(mBack.Glints()[0].mState, 1);
    // The step that draws the wait does not use up its own 0.1 s: the timer still holds the full
    // wait.
    EXPECT_FLOAT_EQ(mBack.Glints()[0].mTimer, wait);
    mBack.UpdateGlints(wait - 0.01f);
    EXPECT_EQ(EmitterState(0), dvkgame::CParticleSystem::kStateOff);
    // The step overshoots the wait by 0.01 s, yet the lit time starts at a full 5 s, so the rest
    // is not carried over.
    mBack.UpdateGlints(0.02f);
    EXPECT_EQ(mBack.Glints()[0].mState, 2);
    EXPECT_FLOAT_EQ(mBack.Glints()[0].mTimer, 5.0f);
    EXPECT_EQ(EmitterState(0), dvkgame::CParticleSystem::kStateOn);
    mBack.UpdateGlints(5.0f);
    EXPECT_EQ(mBack.Glints()[0].mState, 0);
    EXPECT_EQ(EmitterState(0), dvkgame::CParticleSystem::kStateOff);
}

TEST_F(Glints, RandomGlintWaitsLessWhenItIsTheOnlyOne)
{
    mBack.StartZoneGlint(0, 0);
    crt::srand(3);
    const float single = Draw(2.0f, 3.0f);
    // The second number of the sequence, drawn when the wait ends: a lit time between 5 and 10 s.
    const float lit = Draw(5.0f, 5.0f);
    crt::srand(3);
    mBack.UpdateGlints(0.0f);
    EXPECT_FLOAT_EQ(mBack.Glints()[0].mTimer, single);
    mBack.UpdateGlints(single);
    EXPECT_EQ(mBack.Glints()[0].mState, 2);
    EXPECT_FLOAT_EQ(mBack.Glints()[0].mTimer, lit);

    mBack.StartZoneGlint(1, 0);
    crt::srand(3);
    const float several = Draw(8.0f, 10.0f);
    crt::srand(3);
    // Record 0 is still lit and draws nothing in this update, so the first number after the seed
    // goes to record 1.
    mBack.UpdateGlints(0.0f);
    EXPECT_EQ(mBack.Glints()[1].mState, 1);
    EXPECT_FLOAT_EQ(mBack.Glints()[1].mTimer, several);
    EXPECT_GE(several, 8.0f);
    EXPECT_LE(several, 18.0f);
}

TEST_F(Glints, HoverHoldsTheGlintLitForASecondThenTheCycleRestarts)
{
    mBack.StartZoneGlint(0, 0);
    mBack.StartZoneGlint(0, 1);
    mBack.UpdateGlints(0.0f);
    mBack.FlashGlints(0);
    EXPECT_EQ(mBack.Glints()[0].mState, 3);
    EXPECT_EQ(EmitterState(0), dvkgame::CParticleSystem::kStateOn);
    EXPECT_EQ(mBack.Glints()[1].mState, 1); // regular glints ignore the hover
    mBack.UpdateGlints(0.6f);
    mBack.FlashGlints(0); // still held: the timer is not renewed
    EXPECT_FLOAT_EQ(mBack.Glints()[0].mTimer, 0.4f);
    mBack.UpdateGlints(0.5f);
    // The hold had 0.4 s left and ends here, but the emitter stays on in the lit state until the
    // next update switches it off.
    EXPECT_EQ(mBack.Glints()[0].mState, 2);
    EXPECT_EQ(EmitterState(0), dvkgame::CParticleSystem::kStateOn);
    mBack.UpdateGlints(0.01f);
    EXPECT_EQ(mBack.Glints()[0].mState, 0);
    EXPECT_EQ(EmitterState(0), dvkgame::CParticleSystem::kStateOff);
}

TEST_F(Glints, RemovalEndsTheEmittersOfThatObjectOnly)
{
    mBack.StartZoneGlint(0, 0);
    mBack.StartZoneGlint(1, 1);
    mBack.StartZoneGlint(0, 1);
    // The emitter numbers are read first because the removal erases their records.
    const int first = mBack.Glints()[0].mEmitter;
    const int third = mBack.Glints()[2].mEmitter;
    // One call takes away both of the vase's records, the random one and the regular one.
    mBack.RemoveObjectGlint(0, 1);
    ASSERT_EQ(mBack.Glints().size(), 1u);
    EXPECT_EQ(mBack.Glints()[0].mObject, 1);
    // An ended emitter may be gone after the update or still be running out, so the check accepts
    // both.
    mParticles.Update(0.1f);
    for (int emitter : {first, third})
        EXPECT_TRUE(!mParticles.IsEmiter(emitter) ||
                    mParticles.GetEmiterState(emitter) == dvkgame::CParticleSystem::kStateEnd);
    EXPECT_EQ(EmitterState(0), dvkgame::CParticleSystem::kStateOff);
}

} // namespace
