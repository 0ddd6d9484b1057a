// Sound output back ends: SDL2_mixer channels, or a silent back end that keeps the same timing on a
// clock (used when no device opens, with DVK_AUDIO=null, and in deterministic tests).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

namespace dvksound
{

// Samples are decoded files; voices are playing instances of a sample. Ids are positive; a voice id is
// never reused, so a stale id simply reads as "not playing".
class CSoundBackend
{
  public:
    virtual ~CSoundBackend() = default;

    virtual const char* GetName() const = 0;

    // Loads (once per file) and returns the sample id; negative when the file cannot be read or decoded.
    virtual int LoadSample(const std::filesystem::path& file) = 0;
    // Length in seconds of one pass of the sample.
    virtual double GetSampleLength(int sample) const = 0;

    // Starts a voice at `gain` (0..1 and above: samples are scaled and clipped), fading in over
    // `fadeIn` seconds when positive; negative when no voice is free or the sample is unknown.
    virtual int Play(int sample, bool loop, double fadeIn, float gain) = 0;
    // Stops at once (fade <= 0) or fades out over `fade` seconds.
    virtual void Stop(int voice, double fade) = 0;
    virtual void StopAll() = 0;
    // True while the voice sounds (also while paused or fading out).
    virtual bool IsPlaying(int voice) const = 0;
    virtual bool IsFadingOut(int voice) const = 0;
    virtual void SetGain(int voice, float gain) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
};

// Opens the default audio device (44100 Hz stereo, 64 channels); null, with a report in the sound
// log, when it cannot.
std::unique_ptr<CSoundBackend> CreateMixerBackend();
// A back end without output: a voice ends when `clock` (seconds) has moved by the sample's length, as
// read from the file's header (WAV or Ogg Vorbis).
std::unique_ptr<CSoundBackend> CreateNullBackend(std::function<double()> clock);

} // namespace dvksound
