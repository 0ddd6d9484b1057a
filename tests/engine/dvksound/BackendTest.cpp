// The silent back end's timing on a clock, and the SDL2_mixer back end on the dummy audio driver.
#include <dvksound/SoundBackend.h>
#include <dvksound/SoundFile.h>
#include <dvksound/SoundLog.h>

#include <TempDir.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace
{

// Returns the path even when writing fails: the failed expectation marks the test, and the
// caller's load then shows the consequence.
std::filesystem::path WriteTone(const dvktest::TempDir& dir, const char* name, float seconds)
{
    dvksound::SToneDesc tone;
    tone.seconds = seconds;
    const auto path = dir.Path() / name;
    EXPECT_TRUE(dvksound::WriteToneWav(path, tone));
    return path;
}

// Polls until the voice has stopped or the time runs out.
bool WaitUntilStopped(const dvksound::CSoundBackend& backend, int voice, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (backend.IsPlaying(voice))
    {
        // Checked only after the voice was found playing, so a voice that ends just past the limit
        // still counts as stopped.
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

// Runs the silent back end on a clock the tests own. Time moves only when a test adds to `now`, so
// lengths, fades and pauses are checked to hundredths of a second without sleeping.
class NullBackendTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The lambda captures the fixture, so each call reads the current value of `now` and not
        // the one at creation.
        backend = dvksound::CreateNullBackend([this] { return now; });
        halfSecond = backend->LoadSample(WriteTone(dir, "half.wav", 0.5f));
        // A fatal failure in SetUp keeps the test body from running with an invalid sample.
        ASSERT_GT(halfSecond, 0);
    }

    dvktest::TempDir dir;
    double now = 10.0;
    // Declared after `now` and `dir`, so it is destroyed before the clock value its lambda reads.
    std::unique_ptr<dvksound::CSoundBackend> backend;
    int halfSecond = -1;
};

TEST_F(NullBackendTest, OneShotEndsAfterItsLength)
{
    EXPECT_NEAR(backend->GetSampleLength(halfSecond), 0.5, 1e-6);
    const int voice = backend->Play(halfSecond, false, 0.0, 1.0f);
    ASSERT_GT(voice, 0);
    // 0.49 s into a 0.5 s sample it still plays; the next step reaches 0.51 s and it is over.
    now += 0.49;
    EXPECT_TRUE(backend->IsPlaying(voice));
    now += 0.02;
    EXPECT_FALSE(backend->IsPlaying(voice));
}

TEST_F(NullBackendTest, LoopPlaysUntilStoppedAndFadesOut)
{
    const int voice = backend->Play(halfSecond, true, 0.0, 1.0f);
    // 60 s is 120 times the sample's length, so only looping can keep the voice alive.
    now += 60.0;
    EXPECT_TRUE(backend->IsPlaying(voice));
    backend->Stop(voice, 2.0);
    EXPECT_TRUE(backend->IsFadingOut(voice));
    // A fading voice still counts as playing: at 1.99 s of the 2 s fade it does, at 2.01 s it has
    // ended.
    now += 1.99;
    EXPECT_TRUE(backend->IsPlaying(voice));
    now += 0.02;
    EXPECT_FALSE(backend->IsPlaying(voice));
}

TEST_F(NullBackendTest, PauseHoldsThePosition)
{
    const int voice = backend->Play(halfSecond, false, 0.0, 1.0f);
    now += 0.3;
    backend->Pause(voice);
    // The paused 5 s must not count: 0.3 s before and 0.19 s after make 0.49 s played, and the
    // last 0.02 s passes the end at 0.51 s. A paused voice still reports as playing.
    now += 5.0;
    EXPECT_TRUE(backend->IsPlaying(voice));
    backend->Resume(voice);
    now += 0.19;
    EXPECT_TRUE(backend->IsPlaying(voice));
    now += 0.02;
    EXPECT_FALSE(backend->IsPlaying(voice));
}

TEST_F(NullBackendTest, VoicesAreNeverReusedAndMissingFilesFail)
{
    const int first = backend->Play(halfSecond, false, 0.0, 1.0f);
    backend->Stop(first, 0.0);
    const int second = backend->Play(halfSecond, false, 0.0, 1.0f);
    EXPECT_NE(first, second);
    EXPECT_FALSE(backend->IsPlaying(first));
    EXPECT_TRUE(backend->IsPlaying(second));

    // The reports are shared by the whole process, so those of earlier tests are dropped first.
    dvksound::ClearSoundLogReports();
    EXPECT_LT(backend->LoadSample(dir.Path() / "none.wav"), 0);
    EXPECT_LT(backend->Play(999, false, 0.0, 1.0f), 0);
    ASSERT_FALSE(dvksound::GetSoundLogReports().empty());
    // The newest report must still be the one on the missing file, although the refused Play came
    // after it.
    EXPECT_NE(dvksound::GetSoundLogReports().back().message.find(L"none.wav"), std::wstring::npos);
}

TEST(MixerBackend, PlaysOnTheDummyDriver)
{
    dvktest::TempDir dir;
    auto backend = dvksound::CreateMixerBackend();
    ASSERT_TRUE(backend) << "the dummy audio driver should open";
    const int shortTone = backend->LoadSample(WriteTone(dir, "short.wav", 0.1f));
    ASSERT_GT(shortTone, 0);
    EXPECT_EQ(backend->LoadSample(dir.Path() / "short.wav"), shortTone) << "one chunk per file";
    EXPECT_NEAR(backend->GetSampleLength(shortTone), 0.1, 0.01);

    const int once = backend->Play(shortTone, false, 0.0, 0.5f);
    ASSERT_GT(once, 0);
    EXPECT_TRUE(backend->IsPlaying(once));
    EXPECT_TRUE(WaitUntilStopped(*backend, once, 5.0));

    const int loop = backend->Play(shortTone, true, 0.05, 1.0f);
    // Four times the tone's length, so a voice that did not loop would have ended by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_TRUE(backend->IsPlaying(loop));
    backend->Stop(loop, 0.1);
    EXPECT_TRUE(backend->IsFadingOut(loop));
    EXPECT_TRUE(WaitUntilStopped(*backend, loop, 5.0));
}

TEST(MixerBackend, ReportsUndecodableFiles)
{
    dvktest::TempDir dir;
    auto backend = dvksound::CreateMixerBackend();
    ASSERT_TRUE(backend);
    dvksound::ClearSoundLogReports();
    EXPECT_LT(backend->LoadSample(dir.Write("bad.wav", "RIFF garbage")), 0);
    EXPECT_LT(backend->LoadSample(dir.Path() / "missing.ogg"), 0);
    EXPECT_EQ(dvksound::GetSoundLogReports().size(), 2u);
}

namespace
{

// Open file descriptors of this process.
size_t OpenFiles()
{
    size_t count = 0;
    // The iterator's own descriptor is counted too; as that happens on each call, it cancels out
    // when two counts are compared.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

} // namespace

TEST(MixerBackend, AFileThatFailsToDecodeIsClosed)
{
    dvktest::TempDir dir;
    auto backend = dvksound::CreateMixerBackend();
    ASSERT_TRUE(backend);
    // An Ogg page mark without a stream, and a RIFF head without a wave: the mixer gives up on each.
    const auto ogg = dir.Write("broken.ogg", "OggSDL");
    const auto riff = dir.Write("broken.wav", "RIFF garbage");
    // Counted once the back end is open, so that the descriptors it holds itself belong to the
    // baseline.
    const size_t before = OpenFiles();
    dvksound::ClearSoundLogReports();
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_LT(backend->LoadSample(ogg), 0);
        EXPECT_LT(backend->LoadSample(riff), 0);
    }
    EXPECT_EQ(OpenFiles(), before);
    // Two failures in each of 20 rounds: a repeated failure on the same file is reported again,
    // not swallowed.
    EXPECT_EQ(dvksound::GetSoundLogReports().size(), 40u);
}

TEST(MixerBackend, AWavThatClaimsMoreThanItHoldsPlaysWhatItHolds)
{
    dvktest::TempDir dir;
    const auto tone = WriteTone(dir, "tone.wav", 0.25f);
    std::string bytes = dir.Read("tone.wav");
    // The data chunk's size (at byte 40 of the tone writer's head) claims almost four gigabytes.
    bytes.replace(40, 4, std::string("\x07\x99\xFF\xFF", 4));
    // Saved under another name so that tone.wav stays whole for the last check.
    const auto claims = dir.Write("claims.wav", bytes);
    auto backend = dvksound::CreateMixerBackend();
    ASSERT_TRUE(backend);
    dvksound::ClearSoundLogReports();
    const int sample = backend->LoadSample(claims);
    ASSERT_GT(sample, 0);
    EXPECT_NEAR(backend->GetSampleLength(sample), 0.25, 0.01);
    // The load succeeds, yet the false size leaves exactly one report.
    ASSERT_EQ(dvksound::GetSoundLogReports().size(), 1u);
    EXPECT_NE(dvksound::GetSoundLogReports()[0].message.find(L"claims more data than it holds"),
              std::wstring::npos);
    // A whole file is taken without a word.
    dvksound::ClearSoundLogReports();
    EXPECT_GT(backend->LoadSample(tone), 0);
    EXPECT_TRUE(dvksound::GetSoundLogReports().empty());
}

namespace
{

// Plays the tone once at `gain` on the disk driver and returns the peak of what reached the file.
int PeakOfDiskOutput(const dvktest::TempDir& dir, const std::filesystem::path& tone, float gain)
{
    const auto output = dir.Path() / "out.raw";
    // Output left by an earlier call must not be measured in place of this one.
    std::filesystem::remove(output);
    {
        // Both variables have to be set before the back end is created, as SDL reads them when it
        // opens the audio device. Leaving this scope destroys the back end before the variables
        // are restored, and both before the file is read.
        dvktest::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        dvktest::ScopedEnv file("SDL_DISKAUDIOFILE", output.string().c_str());
        auto backend = dvksound::CreateMixerBackend();
        // -1 can't be mistaken for silence, whose peak is 0.
        if (!backend)
            return -1;
        const int voice = backend->Play(backend->LoadSample(tone), false, 0.0, gain);
        EXPECT_TRUE(WaitUntilStopped(*backend, voice, 5.0));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const std::string raw = dir.Read("out.raw");
    int peak = 0;
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
    {
        // Joins two bytes, low one first, into a signed sample: 0x00 0xC0 gives 0xC000, which is
        // -16384 and counts as a peak of 16384. The uint8_t casts stop a byte above 0x7F from
        // spreading its sign into the other.
        const int16_t sample = int16_t(uint8_t(raw[i]) | (uint8_t(raw[i + 1]) << 8));
        peak = std::max(peak, std::abs(int(sample)));
    }
    return peak;
}

} // namespace

TEST(MixerBackend, GainScalesWhatIsHeard)
{
    dvktest::TempDir dir;
    const auto tone = WriteTone(dir, "tone.wav", 0.2f); // amplitude 0.5 of full scale
    const int full = PeakOfDiskOutput(dir, tone, 1.0f);
    // Half of full scale is about 16384, so 12000 leaves room below it and still rules out silence
    // or a much weaker tone.
    ASSERT_GT(full, 12000) << "the tone reached the output";
    const int quarter = PeakOfDiskOutput(dir, tone, 0.25f);
    EXPECT_NEAR(double(quarter) / full, 0.25, 0.05);
    EXPECT_EQ(PeakOfDiskOutput(dir, tone, 0.0f), 0);
    // Four times half scale would be twice the 16-bit range, so the peak has to stop near 32767
    // instead of wrapping round.
    const int loud = PeakOfDiskOutput(dir, tone, 4.0f);
    EXPECT_GE(loud, 32700) << "above 1 amplifies, clipped at full scale";
}

TEST(MixerBackend, SixtyFourVoicesAndThenAReport)
{
    dvktest::TempDir dir;
    auto backend = dvksound::CreateMixerBackend();
    ASSERT_TRUE(backend);
    const int loop = backend->LoadSample(WriteTone(dir, "loop.wav", 0.2f));
    std::vector<int> voices;
    for (int i = 0; i < 64; ++i)
    {
        // Looping voices don't end by themselves, so all 64 channels are still taken when the next
        // Play asks for one.
        voices.push_back(backend->Play(loop, true, 0.0, 0.1f));
        ASSERT_GT(voices.back(), 0) << i;
    }
    dvksound::ClearSoundLogReports();
    EXPECT_LT(backend->Play(loop, true, 0.0, 0.1f), 0);
    ASSERT_EQ(dvksound::GetSoundLogReports().size(), 1u);
    EXPECT_NE(dvksound::GetSoundLogReports()[0].message.find(L"No free sound channel"), std::wstring::npos);

    // Without a fade the channel is free at once, so the next Play can succeed without waiting.
    backend->Stop(voices[10], 0.0);
    const int reused = backend->Play(loop, false, 0.0, 1.0f);
    ASSERT_GT(reused, 0) << "a stopped voice frees its channel";
    EXPECT_FALSE(backend->IsPlaying(voices[10])) << "the old id does not follow the channel";
    EXPECT_TRUE(backend->IsPlaying(reused));
    backend->StopAll();
    EXPECT_FALSE(backend->IsPlaying(reused));
}

TEST(MixerBackend, StopRightAfterAFadeInBeganStillStops)
{
    dvktest::TempDir dir;
    auto backend = dvksound::CreateMixerBackend();
    ASSERT_TRUE(backend);
    const int voice = backend->Play(backend->LoadSample(WriteTone(dir, "loop.wav", 0.2f)), true, 2.0, 1.0f);
    // The fade-out is asked for while the fade-in has hardly left silence. The voice loops and
    // would never end by itself, so a lost stop shows as the 5 s wait running out.
    backend->Stop(voice, 2.0);
    EXPECT_TRUE(WaitUntilStopped(*backend, voice, 5.0));
}
