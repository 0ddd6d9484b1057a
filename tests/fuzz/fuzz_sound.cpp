// Fuzz target: a sound file (WAV or Ogg Vorbis), read from arbitrary bytes, loads or is refused with a
// report in both sound back ends without a crash: the silent one reads its length from the headers, the
// mixer (on SDL's dummy audio driver) decodes it; a loaded sample plays and stops.
#include "FuzzFiles.h"

#include <dvksound/SoundBackend.h>

#include <cmath>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzfiles::WorkFolder();
    fuzzfiles::WriteOrRemove("Data/Sounds/fuzz.wav", fuzzfiles::Bytes(data, size));
    const std::filesystem::path file = fuzzfiles::WorkFolder() / "Data/Sounds/fuzz.wav";

    double now = 0.0;
    const std::unique_ptr<dvksound::CSoundBackend> silent =
        dvksound::CreateNullBackend([&now] { return now; });
    if (const int sample = silent->LoadSample(file); sample > 0)
    {
        const double length = silent->GetSampleLength(sample);
        if (!(length >= 0.0) || std::isnan(length))
            __builtin_trap(); // a length the voices cannot be timed by
        const int voice = silent->Play(sample, false, 0.1, 1.0f);
        now += 0.5;
        volatile bool playing = silent->IsPlaying(voice);
        (void)playing;
        silent->StopAll();
    }

    // A back end per input: the mixer keeps every sample it decoded until it closes.
    static const bool mixer = setenv("SDL_AUDIODRIVER", "dummy", 1) == 0;
    (void)mixer;
    if (const std::unique_ptr<dvksound::CSoundBackend> mix = dvksound::CreateMixerBackend())
        if (const int sample = mix->LoadSample(file); sample > 0)
        {
            volatile double length = mix->GetSampleLength(sample);
            (void)length;
            const int voice = mix->Play(sample, true, 0.05, 0.5f);
            mix->Stop(voice, 0.0);
        }
    return 0;
}
