// Small sound-file helpers: the length of a WAV or Ogg Vorbis file from its headers, the fitting of a
// WAV's chunk sizes to its bytes, and a writer of PCM WAV tones (for the demo data generator and tests).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dvksound
{

// Seconds of audio in the file; nullopt when it is missing or neither a PCM WAV nor an Ogg Vorbis file.
std::optional<double> ReadSoundLength(const std::filesystem::path& file);

// A RIFF WAVE file held in `bytes` whose RIFF size or a chunk's size claims more bytes than follow is
// given the sizes of what is there (a decoder makes room for what a header claims before it reads);
// true when a size was changed. Other files are left as they are.
bool FitWavChunks(std::string& bytes);

struct SToneDesc
{
    float frequency = 440.0f; // Hz; 0 gives silence
    float seconds = 0.25f;
    float amplitude = 0.5f; // 0..1 of full scale
    int sampleRate = 22050;
    int channels = 1;
    float attack = 0.005f; // seconds of linear fade in and out at the ends (no clicks)
    float release = 0.02f;
    float sweep = 0.0f;   // Hz per second added to the frequency (chirps)
    float tremolo = 0.0f; // Hz of amplitude modulation, 0 for none
};

// Writes a 16-bit PCM WAV file; false when it cannot be written.
bool WriteToneWav(const std::filesystem::path& file, const SToneDesc& tone);

} // namespace dvksound
