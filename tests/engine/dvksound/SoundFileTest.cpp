// Sound-file lengths from headers and the WAV tone writer.
#include <dvksound/SoundFile.h>

#include <TempDir.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace
{

void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

// An Ogg page header with the given granule position followed by `payload` as one segment.
std::string OggPage(uint64_t granule, const std::string& payload)
{
    std::string page = "OggS";
    page.push_back(0);
    page.push_back(0);
    for (int i = 0; i < 8; ++i)
        page.push_back(char((granule >> (8 * i)) & 0xFF));
    Put32(page, 1); // serial
    Put32(page, 0); // sequence
    Put32(page, 0); // checksum (not checked)
    page.push_back(1);
    page.push_back(char(payload.size()));
    return page + payload;
}

} // namespace

TEST(SoundFile, ToneWavLengthRoundTrips)
{
    dvktest::TempDir dir;
    struct Case
    {
        float seconds;
        int rate;
        int channels;
    } cases[] = {{0.5f, 22050, 1}, {1.25f, 44100, 2}, {0.0f, 22050, 1}};
    for (const Case& c : cases)
    {
        const auto file = dir.Path() / "tone.wav";
        dvksound::SToneDesc tone;
        tone.seconds = c.seconds;
        tone.sampleRate = c.rate;
        tone.channels = c.channels;
        ASSERT_TRUE(dvksound::WriteToneWav(file, tone));
        const auto length = dvksound::ReadSoundLength(file);
        ASSERT_TRUE(length.has_value()) << c.seconds;
        EXPECT_NEAR(*length, c.seconds, 1e-4);
    }
}

TEST(SoundFile, OggLengthComesFromTheLastGranule)
{
    dvktest::TempDir dir;
    std::string ident = "\x01vorbis";
    Put32(ident, 0);        // version
    ident.push_back(2);     // channels
    Put32(ident, 44100);    // rate
    ident.append(16, '\0'); // bitrates, block sizes, framing
    const std::string bytes =
        OggPage(0, ident) + OggPage(1000, std::string(20, 'x')) + OggPage(66150, std::string(20, 'y'));
    const auto path = dir.Write("a.ogg", bytes);
    const auto length = dvksound::ReadSoundLength(path);
    ASSERT_TRUE(length.has_value());
    EXPECT_NEAR(*length, 1.5, 1e-9);
}

TEST(SoundFile, UnreadableFilesHaveNoLength)
{
    dvktest::TempDir dir;
    EXPECT_FALSE(dvksound::ReadSoundLength(dir.Path() / "missing.wav"));
    EXPECT_FALSE(dvksound::ReadSoundLength(dir.Write("text.wav", "this is not a sound file at all")));
    EXPECT_FALSE(dvksound::ReadSoundLength(dir.Write("cut.wav", std::string("RIFF\0\0\0\0WAVEfmt ", 16))));
}
