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

namespace
{

uint32_t Get32(const std::string& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | uint8_t(bytes[at + i]);
    return v;
}

// A WAV head: RIFF size, a 16-byte fmt chunk and a data chunk of `dataSize` claimed with `held` bytes.
std::string Wav(uint32_t riffSize, uint32_t dataSize, size_t held)
{
    std::string out = "RIFF";
    Put32(out, riffSize);
    out += "WAVEfmt ";
    Put32(out, 16);
    out += std::string("\x01\x00\x01\x00\x22\x56\x00\x00\x44\xAC\x00\x00\x02\x00\x10\x00", 16);
    out += "data";
    Put32(out, dataSize);
    return out + std::string(held, '\x10');
}

} // namespace

TEST(SoundFile, WavChunkSizesAreFittedToTheBytesThere)
{
    struct SCase
    {
        uint32_t riff, data;
        size_t held;
        bool changed;
        uint32_t riffAfter, dataAfter;
    } cases[] = {
        {36 + 100, 100, 100, false, 136, 100},        // a whole file
        {36 + 100, 0xFFFF9907u, 100, true, 136, 100}, // the data claims four gigabytes
        {0xFFFFFFFFu, 100, 100, true, 136, 100},      // the RIFF size claims more than the file
        {36 + 100, 100, 60, true, 96, 60},            // a file cut short
        {36 + 100, 98, 100, false, 136, 98},          // bytes after the chunk are left alone
    };
    for (const SCase& c : cases)
    {
        std::string bytes = Wav(c.riff, c.data, c.held);
        const size_t size = bytes.size();
        EXPECT_EQ(dvksound::FitWavChunks(bytes), c.changed) << c.data << " " << c.held;
        EXPECT_EQ(bytes.size(), size);
        EXPECT_EQ(Get32(bytes, 4), c.riffAfter) << c.data << " " << c.held;
        EXPECT_EQ(Get32(bytes, 40), c.dataAfter) << c.data << " " << c.held;
    }
    for (std::string other : {std::string("OggS and more"),
                              std::string("RIFF\xFF\xFF\xFF\xFF"
                                          "AVI "),
                              std::string("RIFF")})
    {
        const std::string before = other;
        EXPECT_FALSE(dvksound::FitWavChunks(other));
        EXPECT_EQ(other, before);
    }
}
