// The game's sound system: the sound list and its progress, named plays, loops, fades, group and
// sound volumes, pause, and harmless calls without a device.
#include "SoundFixture.h"

#include <dvkgame/GameSoundSystem.h>
#include <dvksound/SoundLog.h>
#include <plat/wstr.h>

#include <chrono>
#include <thread>

using dvkgame::CGameSoundSystem;
using dvktest::SilentSoundTest;

namespace
{

// Finds text as a substring, in any report held since the last ClearSoundLogReports(). A test has
// to clear the log just before the call it checks, or an earlier report could satisfy the search.
bool LogHas(const std::wstring& text)
{
    for (const auto& report : dvksound::GetSoundLogReports())
        if (report.message.find(text) != std::wstring::npos)
            return true;
    return false;
}

// Polls in real time, for tests where the device and not a test clock decides when a sound ends.
// The stop check comes before the deadline check, so a sound that has already stopped gives true
// even with zero seconds allowed.
bool WaitUntilStopped(CGameSoundSystem& sound, const std::wstring& name, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!sound.IsSoundStopped(name))
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

TEST(GameSoundSystem, LoadsTheListWithOneProgressCallPerSound)
{
    dvktest::TempDir dir;
    dvktest::WriteSoundData(dir);
    CGameSoundSystem sound;
    ASSERT_EQ(sound.Init(4), 1) << "the dummy audio driver should open";
    EXPECT_STREQ(sound.GetBackendName(), "mixer");
    sound.AddPath((dir.Path() / "Sounds").wstring());
    // Cleared after Init and AddPath, so the searches below see only what loading and playing
    // report.
    dvksound::ClearSoundLogReports();
    int calls = 0;
    ASSERT_EQ(sound.LoadSounds((dir.Path() / "Data" / "Sounds.xml").wstring(), [&] { ++calls; }), 1);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(sound.GetSoundCount(), 5);
    EXPECT_NEAR(sound.GetSoundLength(L"music_menu"), 2.0, 0.01) << "names match without regard to case";

    // The sound whose file is missing is reported by name and stays silent.
    EXPECT_TRUE(LogHas(L"lost.wav"));
    EXPECT_EQ(sound.PlaySound(L"Lost", 0.0f, 1), 0);
    EXPECT_TRUE(sound.IsSoundStopped(L"Lost"));
    EXPECT_EQ(sound.PlaySound(L"NoSuchSound", 0.0f, 1), 0);
    EXPECT_TRUE(LogHas(L"No find sound NoSuchSound."));
}

TEST_F(SilentSoundTest, VolumesOutsideZeroToOneAreReportedAndBroughtIntoRange)
{
    const auto list = dir.Write("Data/Loud.xml", R"(<Sounds><Group Id="0">
        <Sound Name="Huge" File="click.wav" Volume="4294967296"/>
        <Sound Name="Below" File="click.wav" Volume="-2"/>
        <Sound Name="NotANumber" File="click.wav" Volume="nan"/>
        <Sound Name="Fine" File="click.wav" Volume="0.25"/></Group></Sounds>)");
    // A system of its own rather than the fixture's, so the count of four covers this list alone.
    CGameSoundSystem loud;
    loud.SetClock([this] { return now; });
    ASSERT_EQ(loud.Init(4), 1);
    loud.AddPath((dir.Path() / "Sounds").wstring());
    dvksound::ClearSoundLogReports();
    ASSERT_EQ(loud.LoadSounds(list.wstring(), nullptr), 1);
    EXPECT_EQ(loud.GetSoundCount(), 4);
    const std::wstring file = list.wstring();
    EXPECT_TRUE(
        LogHas(file + L": Volume=\"4294967296\" of sound Huge at line 2 is outside 0 to 1; 1 is used."));
    EXPECT_TRUE(LogHas(file + L": Volume=\"-2\" of sound Below at line 3 is outside 0 to 1; 0 is used."));
    // NaN compares false with both bounds, so a plain range check would let it through. It has to
    // be caught explicitly and becomes full volume.
    EXPECT_TRUE(LogHas(L"Volume=\"nan\" of sound NotANumber at line 4 is outside 0 to 1; 1 is used."));
    // 0.25 is within range and must load without a report.
    EXPECT_FALSE(LogHas(L"sound Fine"));
    loud.Release();
}

TEST(GameSoundSystem, BadListsFailWithAReport)
{
    dvktest::TempDir dir;
    dir.Write("broken.xml", "<Sounds><Group Id=\"0\"><Sound Name=");
    dir.Write("other.xml", "<Music/>");
    CGameSoundSystem sound;
    sound.Init(4);
    int calls = 0;
    // Shared by all three loads. It must stay at zero even for broken.xml, whose text breaks off
    // inside a Sound tag, so progress may not be reported for a document that fails to parse.
    const auto count = [&] { ++calls; };
    dvksound::ClearSoundLogReports();
    EXPECT_EQ(sound.LoadSounds((dir.Path() / "missing.xml").wstring(), count), 0);
    EXPECT_EQ(sound.LoadSounds((dir.Path() / "broken.xml").wstring(), count), 0);
    EXPECT_EQ(sound.LoadSounds((dir.Path() / "other.xml").wstring(), count), 0);
    EXPECT_EQ(calls, 0);
    // Three failed loads leave three reports in total: a failure must be neither silent nor
    // reported twice.
    EXPECT_EQ(dvksound::GetSoundLogReports().size(), 3u);
}

// Runs on the device's own time with no SetClock, hence the real sleeps and the generous
// five-second limits.
TEST(GameSoundSystem, LoopPlaysUntilStoppedOnTheDevice)
{
    dvktest::TempDir dir;
    dvktest::WriteSoundData(dir);
    CGameSoundSystem sound;
    ASSERT_EQ(sound.Init(4), 1);
    sound.AddPath((dir.Path() / "Sounds").wstring());
    ASSERT_EQ(sound.LoadSounds((dir.Path() / "Data" / "Sounds.xml").wstring(), nullptr), 1);

    ASSERT_EQ(sound.PlaySoundLoop(L"I_Click", 0.0f, 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(350)); // several passes of the 0.1 s tone
    EXPECT_FALSE(sound.IsSoundStopped(L"I_Click"));
    // A fade of 0 stops the sound at once, so the next line can check it without waiting.
    sound.StopSound(L"I_Click", 0.0f);
    EXPECT_TRUE(sound.IsSoundStopped(L"I_Click"));

    ASSERT_EQ(sound.PlaySound(L"I_Click", 0.0f, 1), 1);
    EXPECT_FALSE(sound.IsSoundStopped(L"I_Click"));
    EXPECT_TRUE(WaitUntilStopped(sound, L"I_Click", 5.0)) << "a one-shot ends by itself";

    // Paused, a sound outlives its length; resumed, it ends.
    ASSERT_EQ(sound.PlaySound(L"I_Click", 0.0f, 1), 1);
    sound.Pause();
    // 0.3 s is three times the tone's length, so an unpaused one-shot would have ended by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(sound.IsSoundStopped(L"I_Click"));
    sound.Resume();
    EXPECT_TRUE(WaitUntilStopped(sound, L"I_Click", 5.0));
}

TEST_F(SilentSoundTest, OneShotStopsAfterItsLengthNotBefore)
{
    EXPECT_TRUE(sound.IsSoundStopped(L"Half")) << "never played";
    ASSERT_EQ(sound.PlaySound(L"Half", 0.0f, 1), 1);
    int frames = 0;
    // Time moves only when the test adds to now, so the frame count is exact: Half lasts 0.5 s,
    // and 25 steps of 0.02 s reach it. The limit of 100 keeps a sound that never ends from hanging
    // the test.
    while (!sound.IsSoundStopped(L"Half") && frames < 100)
    {
        now += 0.02;
        ++frames;
    }
    EXPECT_EQ(frames, 25);
}

TEST_F(SilentSoundTest, RestartFlagDecidesWhetherAPlayingSoundStartsAgain)
{
    CGameSoundSystem::SPlayParams keep;
    keep.loop = true;
    keep.restart = false;
    // Play returns a voice id, with 0 for failure. Comparing ids shows whether a sound was kept or
    // started anew, which IsSoundStopped by name could not tell.
    const auto first = sound.Play(L"AS_Wind", keep);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(sound.Play(L"AS_Wind", keep), first) << "restart 0 keeps the playing loop";
    CGameSoundSystem::SPlayParams again = keep;
    again.restart = true;
    const auto second = sound.Play(L"AS_Wind", again);
    EXPECT_NE(second, first);
    EXPECT_FALSE(sound.IsVoicePlaying(first));
    EXPECT_TRUE(sound.IsVoicePlaying(second));

    // A loop on its way out is started anew even with restart 0 (the main menu entered again).
    sound.StopSound(L"AS_Wind", 2.0f);
    // The clock has not moved, so the second voice is still within its 2 s fade. Keeping it would
    // let the loop die away although it was just asked for.
    const auto third = sound.Play(L"AS_Wind", keep);
    EXPECT_NE(third, second);
    EXPECT_FALSE(sound.IsVoiceFadingOut(third));
}

TEST_F(SilentSoundTest, StopSoundFadesOverTheGivenTime)
{
    ASSERT_EQ(sound.PlaySoundLoop(L"Music_Menu", 2.0f, 0), 1);
    // Moves well past the 2 s fade-in, so the fade-out starts from a fully faded-in loop.
    now += 30.0;
    sound.StopSound(L"Music_Menu", 2.0f);
    sound.StopSound(L"Music_Menu", 2.0f); // asked every frame: the fade does not start over
    now += 1.0;
    // The fade began at 30 s and must end at 32 s. This call comes at 31 s; if it restarted the
    // fade, the end would move to 33 s and the last check, at 32.1 s, would fail. The check at
    // 31.9 s shows that the fade does not end early either.
    sound.StopSound(L"Music_Menu", 2.0f);
    now += 0.9;
    EXPECT_FALSE(sound.IsSoundStopped(L"Music_Menu"));
    now += 0.2;
    EXPECT_TRUE(sound.IsSoundStopped(L"Music_Menu"));
}

TEST_F(SilentSoundTest, GroupAndSoundVolumesMultiply)
{
    ASSERT_EQ(sound.PlaySoundLoop(L"Music_Menu", 0.0f, 1), 1);
    EXPECT_FLOAT_EQ(sound.GetEffectiveVolume(L"Music_Menu"), 0.5f) << "the list's volume";
    sound.SetVolume(1, 0.5f);
    EXPECT_FLOAT_EQ(sound.GetEffectiveVolume(L"Music_Menu"), 0.25f);
    sound.SetVolume(0, 0.0f);
    EXPECT_FLOAT_EQ(sound.GetEffectiveVolume(L"Music_Menu"), 0.25f) << "other groups do not matter";
    EXPECT_FLOAT_EQ(sound.GetEffectiveVolume(L"I_Click"), 0.0f);
    // The set volume multiplies the list's volume instead of replacing it, and may exceed 1: 0.5
    // from the list times 1.8 times 0.5 for the group is 0.45. Limiting 1.8 to 1 would give 0.25.
    sound.SetSoundVolume(L"Music_Menu", 1.8f);
    EXPECT_FLOAT_EQ(sound.GetEffectiveVolume(L"Music_Menu"), 0.45f);

    // Group volumes, unlike the sound volume above, are held within 0 to 1: 1.5 becomes 1, -1
    // becomes 0 and 0.3 stays.
    struct Case
    {
        int group;
        float set;
        float expected;
    } cases[] = {{2, 1.5f, 1.0f}, {2, -1.0f, 0.0f}, {3, 0.3f, 0.3f}};
    for (const Case& c : cases)
    {
        sound.SetVolume(c.group, c.set);
        EXPECT_FLOAT_EQ(sound.GetVolume(c.group), c.expected) << c.group << " " << c.set;
    }
    sound.SetVolume(4, 0.5f); // no such group: ignored
    sound.SetVolume(-1, 0.5f);
    EXPECT_FLOAT_EQ(sound.GetVolume(4), 0.0f);
}

TEST_F(SilentSoundTest, PauseHoldsEverySoundAndResumeGoesOn)
{
    ASSERT_EQ(sound.PlaySound(L"Half", 0.0f, 1), 1);
    now += 0.2;
    sound.Pause();
    EXPECT_TRUE(sound.IsPaused());
    ASSERT_EQ(sound.PlaySound(L"I_Click", 0.0f, 1), 1) << "started while paused, it waits";
    // Time spent paused must not count. Half has played 0.2 s, and these 10 s add nothing; after
    // Resume, 0.29 s brings it to 0.49 s, still playing, and 0.02 s more to 0.51 s, past its 0.5
    // s.
    now += 10.0;
    EXPECT_FALSE(sound.IsSoundStopped(L"Half"));
    EXPECT_FALSE(sound.IsSoundStopped(L"I_Click"));
    sound.Resume();
    now += 0.29;
    EXPECT_FALSE(sound.IsSoundStopped(L"Half"));
    now += 0.02;
    EXPECT_TRUE(sound.IsSoundStopped(L"Half"));
    EXPECT_TRUE(sound.IsSoundStopped(L"I_Click"));
}

// Covers two different states. A system never initialised refuses to load or play, while one whose
// Init failed falls back to the null backend and still loads, plays and keeps time.
TEST(GameSoundSystem, WithoutADeviceEveryCallIsHarmless)
{
    dvktest::TempDir dir;
    dvktest::WriteSoundData(dir);
    {
        CGameSoundSystem idle; // never initialised
        EXPECT_EQ(idle.LoadSounds((dir.Path() / "Data" / "Sounds.xml").wstring(), nullptr), 0);
        EXPECT_EQ(idle.PlaySound(L"Half", 0.0f, 1), 0);
        idle.StopSound(L"Half", 1.0f);
        idle.SetVolume(0, 0.5f);
        idle.SetSoundVolume(L"Half", 0.5f);
        idle.Pause();
        idle.Resume();
        EXPECT_TRUE(idle.IsSoundStopped(L"Half"));
        idle.Release();
    }

    // Must be set before Init, because SDL reads this variable when it opens its audio driver.
    dvktest::ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
    CGameSoundSystem sound;
    double now = 0.0;
    sound.SetClock([&] { return now; });
    EXPECT_EQ(sound.Init(4), 0);
    EXPECT_STREQ(sound.GetBackendName(), "null");
    sound.AddPath((dir.Path() / "Sounds").wstring());
    int calls = 0;
    EXPECT_EQ(sound.LoadSounds((dir.Path() / "Data" / "Sounds.xml").wstring(), [&] { ++calls; }), 1);
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(sound.PlaySoundLoop(L"AS_Wind", 1.0f, 1), 1);
    EXPECT_FALSE(sound.IsSoundStopped(L"AS_Wind")) << "silent, but timed as if it played";
    // Release ends even a loop, and afterwards playing fails just as it does before Init.
    sound.Release();
    EXPECT_TRUE(sound.IsSoundStopped(L"AS_Wind"));
    EXPECT_EQ(sound.PlaySound(L"AS_Wind", 0.0f, 1), 0);
}

TEST(GameSoundSystem, DemoSoundListLoadsEverySound)
{
    // Choosing the null backend this way counts as success, so Init gives 1 here, where a driver
    // that fails to open gives 0.
    dvktest::ScopedEnv nullAudio("DVK_AUDIO", "null");
    CGameSoundSystem sound;
    ASSERT_EQ(sound.Init(4), 1);
    // Relative paths, so the test has to run from the directory that holds Data.
    sound.AddPath(L"Data\\Sounds");
    dvksound::ClearSoundLogReports();
    int calls = 0;
    ASSERT_EQ(sound.LoadSounds(L"Data\\Sounds\\Sounds.xml", [&] { ++calls; }), 1);
    EXPECT_GT(calls, 100);
    EXPECT_EQ(calls, sound.GetSoundCount());
    // Loading may leave only Info reports; anything more serious fails the test and prints its
    // text.
    for (const auto& report : dvksound::GetSoundLogReports())
        EXPECT_EQ(report.level, dvkcore::ELogLevel::Info) << plat::WideToUtf8(report.message);
    for (const wchar_t* name :
         {L"I_Click", L"Music_Menu", L"AS_Peshera", L"Minigame_Win", L"22_Nagrevanie_7"})
        EXPECT_GT(sound.GetSoundLength(name), 0.0) << plat::WideToUtf8(name);
}

// The list also mixes the case of its tags and attributes, which must be read all the same.
TEST_F(SilentSoundTest, FaultyListEntriesAreReportedAndSkipped)
{
    dir.Write("Data/Faulty.xml", R"(<sounds>
  <GROUP id="9"> <sound name="Far" file="click.wav"/> </GROUP>
  <Group Id="2">
    <Sound File="click.wav"/>
    <Sound Name="Half" File="wind.wav"/>
    <Sound Name="Quiet" File="click.wav" Volume="-3"/>
  </Group>
</sounds>)");
    dvksound::ClearSoundLogReports();
    int calls = 0;
    // Loads on top of the fixture's own list, which already holds Half, so a duplicate is detected
    // across lists as well.
    ASSERT_EQ(sound.LoadSounds((dir.Path() / "Data" / "Faulty.xml").wstring(), [&] { ++calls; }), 1);
    // Progress counts list entries rather than loaded sounds: the nameless entry and the second
    // Half are skipped but still counted.
    EXPECT_EQ(calls, 4);
    EXPECT_TRUE(LogHas(L"Sound group 9 does not exist"));
    EXPECT_TRUE(LogHas(L"without Name or File"));
    EXPECT_TRUE(LogHas(L"Sound Half is listed twice"));
    EXPECT_NEAR(sound.GetSoundLength(L"Half"), 0.5, 1e-6) << "the first Half stays";

    // Shows where Far went: group 9 does not exist, so it falls back to group 0 and follows that
    // group's volume, 1 times 0.5.
    sound.SetVolume(0, 0.5f);
    ASSERT_EQ(sound.PlaySound(L"Far", 0.0f, 1), 1);
    EXPECT_FLOAT_EQ(sound.GetEffectiveVolume(L"Far"), 0.5f) << "in group 0";
    EXPECT_FLOAT_EQ(sound.GetEffectiveVolume(L"Quiet"), 0.0f);
}
