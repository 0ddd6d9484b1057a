// The per-owner ambient and music player: loops, random repeats, StopAll with and without a fade,
// Restart, Stop and pause.
#include "SoundFixture.h"

#include <dvkgame/GManagerAmbientSound.h>
#include <dvkgame/GameCore.h>
#include <plat/crt.h>

#include <vector>

using dvkgame::CGManagerAmbientSound;

// Drives CGManagerAmbientSound over the fixture's silent sound system, with `now` as a clock the
// tests move by hand. Voices and fades end by that clock, while the pauses between repeats run on
// the seconds handed to Update, so a test that skips time often moves both. What can be heard is
// read from the sound system with IsSoundStopped; what the manager still holds is read from
// GetActiveCount and GetSavedCount. The two can differ, since a fading sound has already left the
// active set.
class GManagerAmbientSoundTest : public dvktest::SilentSoundTest
{
};

TEST_F(GManagerAmbientSoundTest, LoopPlaysUntilStopAllAndFadesOverOneSecond)
{
    CGManagerAmbientSound ambient(&sound);
    ambient.Start();
    ambient.Play(L"AS_Wind", 0.7f, 1.0f, 0, 0.0f, 0.0f);
    RunFrames(500, 0.02, [&] { ambient.Update(0.02f); });
    EXPECT_FALSE(sound.IsSoundStopped(L"AS_Wind")) << "10 s of a 1 s file: it loops";
    EXPECT_FLOAT_EQ(sound.GetEffectiveVolume(L"AS_Wind"), 0.7f);

    // The manager lets go of the loop at once, so the count is 0 while the voice is still fading.
    // The fade takes 1 s: at 0.95 s it still sounds, at 1.05 s it is gone.
    ambient.StopAll(1);
    EXPECT_EQ(ambient.GetActiveCount(), 0);
    now += 0.95;
    EXPECT_FALSE(sound.IsSoundStopped(L"AS_Wind"));
    now += 0.1;
    EXPECT_TRUE(sound.IsSoundStopped(L"AS_Wind"));
}

TEST_F(GManagerAmbientSoundTest, StopAllZeroStopsAtOnce)
{
    CGManagerAmbientSound music(&sound);
    music.Play(L"Music_Menu", 1.0f, 2.0f, 0, 0.0f, 0.0f);
    music.StopAll(0);
    EXPECT_TRUE(sound.IsSoundStopped(L"Music_Menu"));
}

TEST_F(GManagerAmbientSoundTest, RestartBringsBackWhatStopAllStopped)
{
    CGManagerAmbientSound ambient(&sound);
    ambient.Play(L"AS_Wind", 1.0f, 0.5f, 0, 0.0f, 0.0f);
    ambient.Play(L"Music_Menu", 1.0f, 0.5f, 0, 0.0f, 0.0f);
    // Stopped by name before StopAll, so only AS_Wind is left to be remembered and the saved count
    // is 1, not 2.
    ambient.Stop(L"Music_Menu", 0.0f);
    ambient.StopAll(1);
    ambient.StopAll(1); // a second StopAll with nothing playing keeps what the first remembered
    EXPECT_EQ(ambient.GetSavedCount(), 1);
    now += 2.0;
    EXPECT_TRUE(sound.IsSoundStopped(L"AS_Wind"));

    ambient.Restart();
    EXPECT_FALSE(sound.IsSoundStopped(L"AS_Wind"));
    EXPECT_TRUE(sound.IsSoundStopped(L"Music_Menu")) << "stopped by name: not brought back";
    EXPECT_TRUE(ambient.IsActive(L"as_wind"));
    ambient.Restart(); // nothing left to restart
    EXPECT_EQ(ambient.GetActiveCount(), 1);
}

TEST_F(GManagerAmbientSoundTest, PlayingANameAgainKeepsItAndTakesTheNewVolume)
{
    CGManagerAmbientSound ambient(&sound);
    ambient.Play(L"AS_Wind", 1.0f, 0.0f, 0, 0.0f, 0.0f);
    // Takes a handle to the voice. If the next ambient.Play started the sound afresh, this handle
    // would no longer be playing.
    const auto voice = sound.Play(L"AS_Wind", {true, 0.0f, false, 1.0f});
    ambient.Play(L"AS_Wind", 0.4f, 0.0f, 0, 0.0f, 0.0f);
    EXPECT_TRUE(sound.IsVoicePlaying(voice)) << "not started again";
    EXPECT_FLOAT_EQ(sound.GetEffectiveVolume(L"AS_Wind"), 0.4f);
    EXPECT_EQ(ambient.GetActiveCount(), 1);
}

TEST_F(GManagerAmbientSoundTest, RepeatedOneShotWaitsARandomPauseWithinBounds)
{
    // A fixed seed, so that a failing run can be repeated with the same draws.
    crt::srand(7);
    CGManagerAmbientSound ambient(&sound);
    ambient.Play(L"Half", 1.0f, 0.0f, CGManagerAmbientSound::kFlagRepeatOnce, 4.0f, 2.0f);
    // Play starts the sound at once, so the first start is recorded here and `playing` begins as
    // true. From then on starts[i] follows ends[i - 1].
    std::vector<double> starts{now}, ends;
    bool playing = true;
    RunFrames(2000, 0.02,
              [&]
              {
                  ambient.Update(0.02f);
                  const bool nowPlaying = !sound.IsSoundStopped(L"Half");
                  // Changes are seen once per frame, so a recorded time can be late by up to 0.02
                  // s; the bounds below allow 0.03.
                  if (playing && !nowPlaying)
                      ends.push_back(now);
                  if (!playing && nowPlaying)
                      starts.push_back(now);
                  playing = nowPlaying;
              });
    // Even if each pause were the longest, a cycle is 0.5 + 4 = 4.5 s, and 40 s hold eight full
    // cycles.
    ASSERT_GE(starts.size(), 8u) << "40 s of 0.5 s plays with 2-4 s between them";
    std::vector<double> pauses;
    for (size_t i = 1; i < starts.size(); ++i)
    {
        const double pause = starts[i] - ends[i - 1];
        EXPECT_GE(pause, 2.0 - 0.03) << i;
        EXPECT_LE(pause, 4.0 + 0.03) << i;
        pauses.push_back(pause);
    }
    EXPECT_NE(*std::min_element(pauses.begin(), pauses.end()),
              *std::max_element(pauses.begin(), pauses.end()))
        << "the pauses are drawn, not fixed";
}

TEST_F(GManagerAmbientSoundTest, PauseHoldsLoopsAndRepeats)
{
    CGManagerAmbientSound ambient(&sound);
    ambient.Play(L"Half", 1.0f, 0.0f, CGManagerAmbientSound::kFlagRepeatOnce, 1.0f, 1.0f);
    now += 0.6;
    ambient.Update(0.6f); // ended: the pause begins
    // The Update that notices the end does not count its own 0.6 s towards the pause. This one
    // takes 0.5 of the 1 s, so 0.5 s are left when Pause comes; after Resume 0.45 is too little
    // and another 0.06 is enough.
    ambient.Update(0.5f);
    ambient.Pause();
    ambient.Play(L"AS_Wind", 1.0f, 0.0f, 0, 0.0f, 0.0f); // waits for Resume
    RunFrames(100, 0.02, [&] { ambient.Update(0.02f); });
    EXPECT_TRUE(sound.IsSoundStopped(L"Half"));
    EXPECT_TRUE(sound.IsSoundStopped(L"AS_Wind"));

    ambient.Resume();
    EXPECT_FALSE(sound.IsSoundStopped(L"AS_Wind"));
    ambient.Update(0.45f);
    EXPECT_TRUE(sound.IsSoundStopped(L"Half"));
    ambient.Update(0.06f);
    EXPECT_FALSE(sound.IsSoundStopped(L"Half")) << "the rest of the 1 s pause ran after Resume";
}

TEST_F(GManagerAmbientSoundTest, PauseKeepsThePositionsOfThePlayingSounds)
{
    CGManagerAmbientSound ambient(&sound);
    // The 5 s repeat pause keeps Half from starting again within the test, so a stopped Half at
    // the end means that its first run is over.
    ambient.Play(L"Half", 1.0f, 0.0f, CGManagerAmbientSound::kFlagRepeatOnce, 5.0f, 5.0f);
    ambient.Play(L"AS_Wind", 1.0f, 0.0f, 0, 0.0f, 0.0f);
    now += 0.2;
    ambient.Pause();
    RunFrames(150, 0.02, [&] { ambient.Update(0.02f); });
    EXPECT_FALSE(sound.IsSoundStopped(L"Half")) << "held, not ended";
    ambient.Resume();
    now += 0.28;
    ambient.Update(0.28f);
    EXPECT_FALSE(sound.IsSoundStopped(L"Half")) << "0.3 s of it were left";
    EXPECT_FALSE(sound.IsSoundStopped(L"AS_Wind"));
    now += 0.04;
    ambient.Update(0.04f);
    EXPECT_TRUE(sound.IsSoundStopped(L"Half"));
    EXPECT_FALSE(sound.IsSoundStopped(L"AS_Wind"));
}

TEST_F(GManagerAmbientSoundTest, DeletingTheOwnerStopsItsSounds)
{
    {
        CGManagerAmbientSound ambient(&sound);
        ambient.Play(L"AS_Wind", 1.0f, 0.0f, 0, 0.0f, 0.0f);
    }
    EXPECT_TRUE(sound.IsSoundStopped(L"AS_Wind"));
    // The cast picks the constructor: a bare nullptr would fit both the sound system and the core
    // overload.
    CGManagerAmbientSound none(static_cast<dvkgame::CGameSoundSystem*>(nullptr));
    none.Play(L"AS_Wind", 1.0f, 0.0f, 0, 0.0f, 0.0f);
    none.Update(0.1f);
    none.StopAll(1);
    none.Restart();
    EXPECT_EQ(none.GetActiveCount(), 0);
}

TEST_F(GManagerAmbientSoundTest, WhatTheLogicDoesBetweenStopAllAndRestartHolds)
{
    // A mini-game mutes the scene's ambience; its end event stops one loop by name and starts another.
    CGManagerAmbientSound ambient(&sound);
    ambient.Play(L"AS_Wind", 1.0f, 0.0f, 0, 0.0f, 0.0f);
    ambient.Play(L"Music_Menu", 1.0f, 0.0f, 0, 0.0f, 0.0f);
    ambient.StopAll(1);
    // The music is already fading and no longer active, so this has to take it out of the
    // remembered set, or Restart would bring it back.
    ambient.Stop(L"Music_Menu", 0.0f);
    ambient.Play(L"Half", 0.5f, 0.0f, 0, 0.0f, 0.0f);
    // Longer than the 1 s fade, so AS_Wind is silent and Restart really has to start it.
    now += 1.5;
    ambient.Restart();
    EXPECT_FALSE(sound.IsSoundStopped(L"AS_Wind"));
    EXPECT_TRUE(sound.IsSoundStopped(L"Music_Menu"));
    EXPECT_FALSE(sound.IsSoundStopped(L"Half"));
    EXPECT_EQ(ambient.GetActiveCount(), 2);
}

TEST_F(GManagerAmbientSoundTest, PlaysThroughTheCoresSoundSystem)
{
    dvkgame::CGameCore core;
    auto* coreSound = core.GetSound();
    ASSERT_NE(coreSound, nullptr);
    // The core owns a sound system apart from the fixture's, so it needs the same preparation
    // before it can play the test sounds.
    Prepare(*coreSound);
    CGManagerAmbientSound music(&core);
    music.Play(L"Music_Menu", 1.0f, 1.0f, 0, 0.0f, 0.0f);
    EXPECT_FALSE(coreSound->IsSoundStopped(L"Music_Menu"));
    CGManagerAmbientSound coreless(static_cast<dvkgame::CGameCore*>(nullptr));
    coreless.Play(L"Music_Menu", 1.0f, 1.0f, 0, 0.0f, 0.0f);
    coreless.Update(0.1f);
}
