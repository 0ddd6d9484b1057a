// The per-owner one-shot player: delays, owner-wide stop with and without a fade, pause and resume.
#include "SoundFixture.h"

#include <dvkgame/GManagerSound.h>
#include <dvkgame/GameCore.h>

using dvkgame::CGManagerSound;

// Tests CGManagerSound, which plays one-shots for one owner on a sound system shared with others.
// Delays, lengths and fades run on the fixture's clock `now`, so Update takes no time argument and
// a delayed request starts in the first Update after its moment. Several managers over one `sound`
// show which voices belong to whom. The fourth argument of Play decides whether a sound that is
// already playing starts again.
class GManagerSoundTest : public dvktest::SilentSoundTest
{
};

TEST_F(GManagerSoundTest, DelayedSoundStartsWhenItsTimeHasCome)
{
    CGManagerSound owner(&sound);
    owner.Start();
    owner.Play(L"Half", 1.0f, 0.5f, 1);
    EXPECT_EQ(owner.GetPendingCount(), 1);
    int framesBefore = 0;
    RunFrames(30, 0.02,
              [&]
              {
                  owner.Update();
                  if (sound.IsSoundStopped(L"Half") && owner.GetPendingCount() == 1)
                      ++framesBefore;
              });
    // Frames 1 to 24 end at 0.02 to 0.48 s and still find the request waiting; frame 25 reaches
    // 0.5 s and starts it.
    EXPECT_EQ(framesBefore, 24) << "waits 0.5 s on the sound system's clock";
    EXPECT_FALSE(sound.IsSoundStopped(L"Half"));
    EXPECT_EQ(owner.GetPlayingCount(), 1);
}

TEST_F(GManagerSoundTest, VolumeIsTheOwnersShare)
{
    CGManagerSound owner(&sound);
    owner.Play(L"I_Click", 0.5f, 0.0f, 1);
    EXPECT_FLOAT_EQ(sound.GetEffectiveVolume(L"I_Click"), 0.4f) << "list volume 0.8 x 0.5";
}

TEST_F(GManagerSoundTest, StopAllStopsOnlyThisOwnersSounds)
{
    CGManagerSound scene(&sound), panel(&sound);
    scene.Play(L"Half", 1.0f, 0.0f, 1);
    scene.Play(L"I_Click", 1.0f, 2.0f, 1);
    panel.Play(L"AS_Wind", 1.0f, 0.0f, 1);
    scene.StopAll(0.0f);
    EXPECT_TRUE(sound.IsSoundStopped(L"Half"));
    EXPECT_FALSE(sound.IsSoundStopped(L"AS_Wind"));
    EXPECT_EQ(scene.GetPendingCount(), 0) << "delayed requests are dropped";
    // These 3 s reach past the 2 s delay of I_Click, so a request that had survived StopAll would
    // have started by now.
    RunFrames(150, 0.02, [&] { scene.Update(); });
    EXPECT_TRUE(sound.IsSoundStopped(L"I_Click"));
}

TEST_F(GManagerSoundTest, StopAllWithAFadeEndsAfterTheFade)
{
    CGManagerSound owner(&sound);
    sound.PlaySoundLoop(L"AS_Wind", 0.0f, 1); // a loop another part of the game plays
    sound.StopSound(L"AS_Wind", 0.0f);
    owner.Play(L"Music_Menu", 1.0f, 0.0f, 1);
    now += 0.1;
    owner.StopAll(0.5f);
    // The fade lasts 0.5 s: at 0.45 s the sound is still heard, at 0.55 s it has ended.
    now += 0.45;
    EXPECT_FALSE(sound.IsSoundStopped(L"Music_Menu"));
    now += 0.1;
    EXPECT_TRUE(sound.IsSoundStopped(L"Music_Menu"));
}

TEST_F(GManagerSoundTest, ASecondOwnerTakingTheSoundOverIsNotStoppedByTheFirst)
{
    CGManagerSound scene(&sound), panel(&sound);
    scene.Play(L"I_Click", 1.0f, 0.0f, 1);
    panel.Play(L"I_Click", 1.0f, 0.0f, 1); // starts the one instance again, now the panel's
    // The scene did play I_Click, but its voice was replaced by the panel's. StopAll has to go by
    // the voice and not by the name, or one owner would silence another.
    scene.StopAll(0.0f);
    EXPECT_FALSE(sound.IsSoundStopped(L"I_Click"));
    panel.StopAll(0.0f);
    EXPECT_TRUE(sound.IsSoundStopped(L"I_Click"));
}

TEST_F(GManagerSoundTest, FlagZeroLeavesAPlayingSoundAlone)
{
    CGManagerSound owner(&sound);
    owner.Play(L"Half", 1.0f, 0.0f, 1);
    // Half lasts 0.5 s. With flag 0 the first run goes on and is over at 0.4 + 0.11 = 0.51 s; with
    // flag 1 the same moment is only 0.11 s into a new run.
    now += 0.4;
    owner.Play(L"Half", 1.0f, 0.0f, 0);
    now += 0.11;
    EXPECT_TRUE(sound.IsSoundStopped(L"Half")) << "not started again";
    owner.Play(L"Half", 1.0f, 0.0f, 1);
    now += 0.4;
    owner.Play(L"Half", 1.0f, 0.0f, 1);
    now += 0.11;
    EXPECT_FALSE(sound.IsSoundStopped(L"Half")) << "flag 1 starts it again";
}

// The fourth argument restarts; it does not loop: a sound played with 1 ends after its length.
TEST_F(GManagerSoundTest, FlagOneIsARestartNotALoop)
{
    CGManagerSound owner(&sound);
    owner.Play(L"Half", 1.0f, 0.0f, 1);
    now += 0.4;
    owner.Update();
    EXPECT_FALSE(sound.IsSoundStopped(L"Half"));
    now += 0.2;
    owner.Update();
    EXPECT_TRUE(sound.IsSoundStopped(L"Half")) << "a 0.5 s sound played with 1 plays once";
}

TEST_F(GManagerSoundTest, PauseHoldsSoundsAndDelays)
{
    CGManagerSound owner(&sound);
    owner.Play(L"Half", 1.0f, 0.0f, 1);
    owner.Play(L"I_Click", 1.0f, 0.3f, 1);
    // At this point Half has 0.3 s left to play and I_Click 0.1 s left to wait. Both amounts must
    // come through the 2 s of paused frames unchanged.
    now += 0.2;
    owner.Pause();
    owner.Play(L"AS_Wind", 1.0f, 0.0f, 1); // asked for while paused: waits for Resume
    RunFrames(100, 0.02, [&] { owner.Update(); });
    EXPECT_FALSE(sound.IsSoundStopped(L"Half"));
    EXPECT_TRUE(sound.IsSoundStopped(L"I_Click"));
    EXPECT_TRUE(sound.IsSoundStopped(L"AS_Wind"));
    EXPECT_TRUE(owner.IsPaused());

    owner.Resume();
    owner.Update();
    EXPECT_FALSE(sound.IsSoundStopped(L"AS_Wind"));
    EXPECT_TRUE(sound.IsSoundStopped(L"I_Click")) << "0.1 s of its delay are left";
    now += 0.11;
    owner.Update();
    EXPECT_FALSE(sound.IsSoundStopped(L"I_Click"));
    now += 0.18;
    EXPECT_FALSE(sound.IsSoundStopped(L"Half")) << "0.3 s of it were left";
    // 0.11 + 0.18 + 0.02 = 0.31 s since Resume, just past the 0.3 s that Half had left.
    now += 0.02;
    EXPECT_TRUE(sound.IsSoundStopped(L"Half"));
}

TEST_F(GManagerSoundTest, WithoutASoundSystemNothingHappens)
{
    // The cast chooses between the sound system and the core constructor, which a bare nullptr
    // could not.
    CGManagerSound owner(static_cast<dvkgame::CGameSoundSystem*>(nullptr));
    owner.Start();
    owner.Play(L"Half", 1.0f, 0.0f, 1);
    owner.Update();
    owner.Pause();
    owner.Resume();
    owner.StopAll(0.5f);
    EXPECT_EQ(owner.GetPlayingCount(), 0);
    owner.Play(L"Unknown", 1.0f, 0.0f, 1);
    CGManagerSound withSystem(&sound);
    // With a working system, a name it does not know must not leave an entry that counts as
    // playing.
    withSystem.Play(L"Unknown", 1.0f, 0.0f, 1);
    EXPECT_EQ(withSystem.GetPlayingCount(), 0);
}

TEST_F(GManagerSoundTest, PlaysThroughTheCoresSoundSystem)
{
    dvkgame::CGameCore core;
    auto* coreSound = core.GetSound();
    ASSERT_NE(coreSound, nullptr);
    // The core's system is a separate object, so it is prepared like the fixture's own.
    Prepare(*coreSound);
    CGManagerSound owner(&core);
    owner.Play(L"Half", 1.0f, 0.0f, 1);
    EXPECT_FALSE(coreSound->IsSoundStopped(L"Half"));
    EXPECT_TRUE(sound.IsSoundStopped(L"Half")) << "the fixture's own system is another one";

    CGManagerSound coreless(static_cast<dvkgame::CGameCore*>(nullptr));
    coreless.Play(L"Half", 1.0f, 0.0f, 1);
    EXPECT_EQ(coreless.GetPlayingCount(), 0);
}
