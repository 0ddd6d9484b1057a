// WAV and Ogg Vorbis header reading (lengths for the silent back end) and the PCM WAV tone writer.
#include <dvksound/SoundFile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace dvksound
{
namespace
{

// Reads and edits sound files held whole in memory. ReadSoundLength picks WavLength or OggLength
// by the leading marker, FitWavChunks walks the same chunk list to lower sizes in place, and
// WriteToneWav builds samples first and then puts a 44-byte header before them. Numbers are put
// together byte by byte, so the host's byte order does not matter. The helpers check no bounds: a
// caller of Le32 must have four bytes at the pointer.
uint32_t Le32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}

bool ReadAll(const std::filesystem::path& file, std::string& bytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::optional<double> WavLength(const unsigned char* data, size_t size)
{
    uint32_t byteRate = 0;
    // The chunks follow the 12 bytes of "RIFF", size and "WAVE". The format chunk must come before
    // the data chunk, as its byte rate is needed there.
    size_t pos = 12;
    while (pos + 8 <= size)
    {
        const uint32_t chunkSize = Le32(data + pos + 4);
        const unsigned char* body = data + pos + 8;
        if (std::memcmp(data + pos, "fmt ", 4) == 0 && chunkSize >= 16 && pos + 8 + 16 <= size)
            byteRate = Le32(body + 8);
        else if (std::memcmp(data + pos, "data", 4) == 0)
        {
            if (byteRate == 0)
                return std::nullopt;
            // Counts only bytes that are there: a chunk claiming 88200 with 44100 present, at
            // 44100 bytes per second, lasts 1 s.
            const size_t available = std::min<size_t>(chunkSize, size - (pos + 8));
            return double(available) / byteRate;
        }
        // Chunks are padded to an even size: one of 5 bytes takes 8 + 5 + 1 = 14.
        pos += 8 + size_t(chunkSize) + (chunkSize & 1);
    }
    return std::nullopt;
}

// Sample rate from the identification header of the first page, samples from the granule position
// of the last page.
std::optional<double> OggLength(const unsigned char* data, size_t size)
{
    const unsigned char* ident = nullptr;
    // Looks for packet type 1 followed by "vorbis" near the start. The 16-byte bound also covers
    // the rate read below.
    for (size_t i = 0; i + 16 <= size && i < 4096; ++i)
        if (data[i] == 1 && std::memcmp(data + i + 1, "vorbis", 6) == 0)
        {
            ident = data + i;
            break;
        }
    if (!ident)
        return std::nullopt;
    // The rate follows 7 bytes of marker, 4 of version and 1 of channel count.
    const uint32_t rate = Le32(ident + 12);
    if (rate == 0)
        return std::nullopt;
    // Searches backwards for the last page. A page header has at least 27 bytes, so starting there
    // keeps the granule read inside the data. The loop ends by the break at 0, as an unsigned
    // index would wrap.
    for (size_t i = size >= 27 ? size - 27 : 0;; --i)
    {
        if (std::memcmp(data + i, "OggS", 4) == 0)
        {
            uint64_t granule = 0;
            // The position is 8 little-endian bytes at offset 6, taken from the highest down.
            // 88200 samples at 44100 Hz are 2 s.
            for (int b = 7; b >= 0; --b)
                granule = (granule << 8) | data[i + 6 + b];
            return double(granule) / rate;
        }
        if (i == 0)
            break;
    }
    return std::nullopt;
}

void Put32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

// Writes `v` little-endian at `at`; true when it differs from what was there.
bool Set32(std::string& bytes, size_t at, uint32_t v)
{
    auto* p = reinterpret_cast<unsigned char*>(bytes.data()) + at;
    if (Le32(p) == v)
        return false;
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
    return true;
}

void Put16(std::string& out, uint16_t v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char(v >> 8));
}

} // namespace

std::optional<double> ReadSoundLength(const std::filesystem::path& file)
{
    std::string bytes;
    // 16 bytes cover the marker tests below.
    if (!ReadAll(file, bytes) || bytes.size() < 16)
        return std::nullopt;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0)
        return WavLength(data, bytes.size());
    if (std::memcmp(data, "OggS", 4) == 0)
        return OggLength(data, bytes.size());
    return std::nullopt;
}

bool FitWavChunks(std::string& bytes)
{
    const size_t size = bytes.size();
    // Set32 writes in place and does not resize the string, so this pointer stays valid and sees
    // the new sizes.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    bool changed = false;
    // The RIFF size leaves out its own first 8 bytes. Only a size that is too large is changed.
    if (Le32(data + 4) > size - 8)
        changed = Set32(bytes, 4, uint32_t(std::min<size_t>(size - 8, UINT32_MAX)));
    for (size_t pos = 12; pos + 8 <= size;)
    {
        const size_t room = size - (pos + 8);
        // Set32 stands before the "or" so that it runs even when something has changed already.
        if (Le32(data + pos + 4) > room)
            changed = Set32(bytes, pos + 4, uint32_t(std::min<size_t>(room, UINT32_MAX))) || changed;
        // Read again after the fit, so the step uses the new size. In a 100-byte file, a chunk at
        // 36 claiming 1000 gets 56, and the walk ends at 100.
        const uint32_t chunkSize = Le32(data + pos + 4);
        pos += 8 + size_t(chunkSize) + (chunkSize & 1);
    }
    return changed;
}

bool WriteToneWav(const std::filesystem::path& file, const SToneDesc& tone)
{
    // Values out of range are pulled into range, not refused; more than two channels become
    // stereo.
    const int channels = std::clamp(tone.channels, 1, 2);
    const int rate = std::max(tone.sampleRate, 1000);
    // Part frames are dropped: 0.25 s at 22050 Hz is 5512.5, so 5512 frames.
    const size_t frames = size_t(std::max(tone.seconds, 0.0f) * rate);
    std::string pcm;
    pcm.reserve(frames * channels * 2);
    // Summed step by step, so the wave stays continuous while the sweep changes the frequency.
    double phase = 0.0;
    for (size_t i = 0; i < frames; ++i)
    {
        const double t = double(i) / rate;
        const double left = double(frames - i) / rate;
        double envelope = 1.0;
        if (tone.attack > 0.0f && t < tone.attack)
            envelope = t / tone.attack;
        // The smaller of the two ramps wins, so they may overlap in a short tone.
        if (tone.release > 0.0f && left < tone.release)
            envelope = std::min(envelope, left / tone.release);
        // Swings between 0.5 and 1.0 of the envelope.
        if (tone.tremolo > 0.0f)
            envelope *= 0.75 + 0.25 * std::sin(2.0 * std::numbers::pi * tone.tremolo * t);
        phase += 2.0 * std::numbers::pi * (tone.frequency + tone.sweep * t) / rate;
        // Decided by the base frequency alone, so a sweep from 0 is silent too.
        const double value = tone.frequency > 0.0f ? std::sin(phase) * tone.amplitude * envelope : 0.0;
        const auto sample = int16_t(std::lround(std::clamp(value, -1.0, 1.0) * 32767.0));
        for (int c = 0; c < channels; ++c)
            Put16(pcm, uint16_t(sample));
    }

    std::string out;
    out.reserve(44 + pcm.size());
    out += "RIFF";
    // 36 is 4 for "WAVE", 24 for the format chunk and 8 for the data chunk's header.
    Put32(out, uint32_t(36 + pcm.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, uint16_t(channels));
    Put32(out, uint32_t(rate));
    // Bytes per second, the value WavLength divides by: 44100 for 22050 Hz mono.
    Put32(out, uint32_t(rate * channels * 2));
    Put16(out, uint16_t(channels * 2));
    Put16(out, 16);
    out += "data";
    Put32(out, uint32_t(pcm.size()));
    out += pcm;

    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream)
        return false;
    stream.write(out.data(), std::streamsize(out.size()));
    return bool(stream);
}

} // namespace dvksound
