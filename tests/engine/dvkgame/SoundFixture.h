// A small sound list written into a temporary folder: tones of known lengths in three groups, and a
// sound whose file is missing. Tests run the silent back end on a clock they move by hand, or the
// mixer on the dummy audio driver.
#pragma once

#include <dvkgame/GameSoundSystem.h>
#include <dvksound/SoundFile.h>

#include <TempDir.h>
#include <gtest/gtest.h>

#include <string>

namespace dvktest
{

inline const char* kSoundList = R"(<Sounds>
  <Group Id="0">
    <Sound Name="I_Click" File="click.wav" Volume="0.8"/>
    <Sound Name="Half" File="half.wav"/>
  </Group>
  <Group Id="1"> <Sound Name="Music_Menu" File="Music\menu.wav" Volume="0.5"/> </Group>
  <Group Id="2">
    <Sound Name="AS_Wind" File="wind.wav"/>
    <Sound Name="Lost" File="lost.wav"/>
  </Group>
</Sounds>
)";

inline void WriteSoundData(const TempDir& dir)
{
    const std::pair<const char*, float> tones[] = {{"Sounds/click.wav", 0.1f},
                                                   {"Sounds/half.wav", 0.5f},
                                                   {"Sounds/music/menu.wav", 2.0f},
                                                   {"Sounds/wind.wav", 1.0f}};
    for (const auto& [file, seconds] : tones)
    {
        dvksound::SToneDesc tone;
        tone.seconds = seconds;
        std::filesystem::create_directories((dir.Path() / file).parent_path());
        ASSERT_TRUE(dvksound::WriteToneWav(dir.Path() / file, tone));
    }
    dir.Write("Data/Sounds.xml", kSoundList);
}

// A sound system on the silent back end whose clock is `now`.
class SilentSoundTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        WriteSoundData(dir);
        Prepare(sound);
    }

    // Starts a sound system on the silent back end and the test's clock, with the list loaded.
    void Prepare(dvkgame::CGameSoundSystem& system)
    {
        system.SetClock([this] { return now; });
        ASSERT_EQ(system.Init(4), 1);
        ASSERT_STREQ(system.GetBackendName(), "null");
        system.AddPath((dir.Path() / "Sounds").wstring());
        ASSERT_EQ(system.LoadSounds((dir.Path() / "Data" / "Sounds.xml").wstring(), nullptr), 1);
    }

    // Moves the clock in frames of `dt`, calling `frame` after each step.
    template <typename Frame> void RunFrames(int frames, double dt, Frame frame)
    {
        for (int i = 0; i < frames; ++i)
        {
            now += dt;
            frame();
        }
    }

    TempDir dir;
    ScopedEnv nullAudio{"DVK_AUDIO", "null"};
    double now = 100.0;
    dvkgame::CGameSoundSystem sound;
};

} // namespace dvktest
