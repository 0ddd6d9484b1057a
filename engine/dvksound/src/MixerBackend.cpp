// The SDL2_mixer back end: one decoded chunk per file, 64 channels, fades by the mixer, the gain of
// each voice applied by a channel effect (so group and sound volumes never disturb a running fade).
#include <dvksound/SoundBackend.h>
#include <dvksound/SoundFile.h>
#include <dvksound/SoundLog.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace dvksound
{
namespace
{

// Plays decoded files through SDL2_mixer. LoadSample turns a file into a chunk that is kept until
// the back end is destroyed, and Play puts that chunk on an idle channel and returns a voice id
// with the channel number folded into it. The other voice calls turn the id back into a channel
// through ChannelOf, which refuses ids whose sound has ended. The caller stores a channel's gain
// and ApplyGain reads it while the mixer mixes. Open must succeed before the rest is used.
constexpr int kChannels = 64;
constexpr int kRate = 44100;

// Written by the caller and read by the mixer's audio callback, which runs on another thread,
// hence the atomic.
struct SChannelGain
{
    std::atomic<float> gain{1.0f};
};

// Scales signed 16-bit samples by the channel's gain, clipping at full scale.
void ApplyGain(int, void* stream, int length, void* user)
{
    // Read once per block, so a new gain takes effect with the next block. Relaxed order is enough
    // because no other data is published along with the gain.
    const float gain = static_cast<SChannelGain*>(user)->gain.load(std::memory_order_relaxed);
    if (gain == 1.0f)
        return;
    auto* samples = static_cast<Sint16*>(stream);
    // The length is in bytes over all interleaved output channels: 4096 bytes are 2048 samples,
    // left and right scaled alike.
    const int count = length / int(sizeof(Sint16));
    for (int i = 0; i < count; ++i)
    {
        const float value = float(samples[i]) * gain;
        // Clamped before the cast, since converting an out-of-range float to an integer is
        // undefined: 30000 at gain 1.5 is 45000 and becomes 32767.
        samples[i] = Sint16(std::clamp(value, -32768.0f, 32767.0f));
    }
}

// The whole file; false when it cannot be opened or is too large to hand to the mixer.
bool ReadFile(const std::filesystem::path& file, std::string& bytes)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // SDL_RWFromConstMem takes its size as an int, so the cast in LoadSample relies on this limit.
    return bytes.size() <= size_t(std::numeric_limits<int>::max());
}

class CMixerBackend final : public CSoundBackend
{
  public:
    ~CMixerBackend() override
    {
        // A failed Open has already undone its own steps.
        if (!mOpen)
            return;
        // Channels stop first so that none still reads a chunk when it is freed.
        Mix_HaltChannel(-1);
        for (SSample& sample : mSamples)
            Mix_FreeChunk(sample.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool Open()
    {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        {
            SoundLog(dvkcore::ELogLevel::Error, L"Cannot start SDL audio: %hs.", SDL_GetError());
            return false;
        }
        if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0)
        {
            SoundLog(dvkcore::ELogLevel::Error, L"Cannot open the audio device: %hs.", Mix_GetError());
            // Balances the SDL_InitSubSystem above; the destructor skips its clean-up while mOpen
            // is false.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        mOpen = true;
        Mix_AllocateChannels(kChannels);
        // The device may run at another rate or channel count than asked for, so the real values
        // are read back. Chunks are converted to the device format on loading, so this rate turns
        // their byte size into seconds: 44100 Hz, 2 channels and 2 bytes give 176400.
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        mBytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        SoundLog(dvkcore::ELogLevel::Info, L"Audio device open: %hs, %d Hz, %d channels.",
                 SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?", frequency, channels);
        return true;
    }

    const char* GetName() const override { return "mixer"; }

    int LoadSample(const std::filesystem::path& file) override
    {
        // Paths are compared as written, so two spellings of one file load twice. A file that
        // failed is not remembered and is tried again on the next call.
        for (size_t i = 0; i < mSamples.size(); ++i)
            if (mSamples[i].file == file)
                return int(i) + 1;
        std::string bytes;
        if (!ReadFile(file, bytes))
        {
            SoundLog(dvkcore::ELogLevel::Error, L"Cannot load sound file %s: it cannot be read.",
                     file.wstring().c_str());
            return -1;
        }
        // The mixer makes room for what a WAV header claims before it reads: a header that claims more
        // than the file holds is fitted to the file.
        if (FitWavChunks(bytes))
            SoundLog(dvkcore::ELogLevel::Warning,
                     L"Sound file %s claims more data than it holds; what it holds is played.",
                     file.wstring().c_str());
        // The memory is ours to close: the mixer's Ogg reader leaves its source open when it gives up.
        SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        Mix_Chunk* chunk = source ? Mix_LoadWAV_RW(source, 0) : nullptr;
        if (source)
            SDL_RWclose(source);
        if (!chunk)
        {
            SoundLog(dvkcore::ELogLevel::Error, L"Cannot load sound file %s: %hs.", file.wstring().c_str(),
                     Mix_GetError());
            return -1;
        }
        mSamples.push_back({file, chunk});
        // The id is the index plus one. Samples are never removed, so ids stay valid.
        return int(mSamples.size());
    }

    double GetSampleLength(int sample) const override
    {
        const Mix_Chunk* chunk = Chunk(sample);
        return chunk && mBytesPerSecond > 0.0 ? chunk->alen / mBytesPerSecond : 0.0;
    }

    int Play(int sample, bool loop, double fadeIn, float gain) override
    {
        Mix_Chunk* chunk = Chunk(sample);
        if (!chunk)
            return -1;
        // The mixer counts repeats after the first pass: 0 plays once, -1 repeats without end.
        const int loops = loop ? -1 : 0;
        // A fade below half a millisecond rounds to 0 and the sound starts at full volume.
        const int fadeMs = int(std::lround(std::max(fadeIn, 0.0) * 1000.0));
        // The effect goes on before the chunk starts, so that no mixed block misses the gain.
        const int channel = FreeChannel();
        int result = -1;
        if (channel >= 0)
        {
            // The channel volume is left to the mixer's fades and starts from full; loudness goes
            // through the effect.
            Mix_Volume(channel, MIX_MAX_VOLUME);
            mGains[channel].gain.store(std::max(gain, 0.0f));
            // The mixer drops a channel's effects when its sound ends, so each start registers
            // again. It keeps the pointer, which holds because mGains is a fixed array.
            Mix_RegisterEffect(channel, ApplyGain, nullptr, &mGains[channel]);
            result = fadeMs > 0 ? Mix_FadeInChannel(channel, chunk, loops, fadeMs)
                                : Mix_PlayChannel(channel, chunk, loops);
            // Nothing started, so nothing will end and drop the effect; left in place, it would
            // apply the gain twice to the next sound here.
            if (result < 0)
                Mix_UnregisterAllEffects(channel);
        }
        if (channel < 0)
        {
            SoundLog(dvkcore::ELogLevel::Warning, L"No free sound channel for %s.",
                     mSamples[sample - 1].file.filename().wstring().c_str());
            return -1;
        }
        if (result < 0)
        {
            SoundLog(dvkcore::ELogLevel::Error, L"Cannot play %s: %hs.",
                     mSamples[sample - 1].file.filename().wstring().c_str(), Mix_GetError());
            return -1;
        }
        // The counter makes the id unique and the remainder gives the channel: the third voice, on
        // channel 5, is 3 * 64 + 5 = 197, and 197 % 64 is 5.
        const int voice = ++mLastVoice * kChannels + channel;
        mVoiceOnChannel[channel] = voice;
        return voice;
    }

    void Stop(int voice, double fade) override
    {
        const int channel = ChannelOf(voice);
        if (channel < 0)
            return;
        // A paused channel is not mixed, so a fade on it would not move on; it is halted instead.
        if (fade <= 0.0 || Mix_Paused(channel))
            Mix_HaltChannel(channel);
        else if (Mix_FadingChannel(channel) != MIX_FADING_OUT)
        {
            // At least 1 ms, as a tiny positive fade would round to 0. A voice already fading out
            // does not get here and keeps its first fade.
            Mix_FadeOutChannel(channel, std::max(1, int(std::lround(fade * 1000.0))));
            // The mixer does not fade a channel whose volume is still 0 (a fade-in just begun).
            if (Mix_FadingChannel(channel) != MIX_FADING_OUT)
                Mix_HaltChannel(channel);
        }
    }

    void StopAll() override { Mix_HaltChannel(-1); }

    bool IsPlaying(int voice) const override { return ChannelOf(voice) >= 0; }

    bool IsFadingOut(int voice) const override
    {
        const int channel = ChannelOf(voice);
        return channel >= 0 && Mix_FadingChannel(channel) == MIX_FADING_OUT;
    }

    void SetGain(int voice, float gain) override
    {
        // Negative gains become 0, as they would turn the wave upside down instead of silencing
        // it.
        if (const int channel = ChannelOf(voice); channel >= 0)
            mGains[channel].gain.store(std::max(gain, 0.0f));
    }

    void Pause(int voice) override
    {
        if (const int channel = ChannelOf(voice); channel >= 0)
            Mix_Pause(channel);
    }

    void Resume(int voice) override
    {
        if (const int channel = ChannelOf(voice); channel >= 0)
            Mix_Resume(channel);
    }

  private:
    struct SSample
    {
        std::filesystem::path file;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* Chunk(int sample) const
    {
        return sample >= 1 && size_t(sample) <= mSamples.size() ? mSamples[sample - 1].chunk : nullptr;
    }

    // The channel a voice still sounds on, or -1.
    int ChannelOf(int voice) const
    {
        if (voice <= 0)
            return -1;
        const int channel = voice % kChannels;
        // The table entry outlives the sound, so both tests are needed: the first refuses an old
        // id whose channel now has a newer voice, the second a voice that has ended. Paused
        // channels count as playing.
        return mVoiceOnChannel[channel] == voice && Mix_Playing(channel) ? channel : -1;
    }

    int FreeChannel() const
    {
        for (int channel = 0; channel < kChannels; ++channel)
            if (!Mix_Playing(channel))
                return channel;
        return -1;
    }

    std::vector<SSample> mSamples;
    std::array<SChannelGain, kChannels> mGains;
    // The last voice started on each channel; 0, which is no valid id, until the first one.
    std::array<int, kChannels> mVoiceOnChannel{};
    int mLastVoice = 0;
    double mBytesPerSecond = 0.0;
    bool mOpen = false;
};

} // namespace

std::unique_ptr<CSoundBackend> CreateMixerBackend()
{
    auto backend = std::make_unique<CMixerBackend>();
    // Open has reported the reason by now, so the caller only sees null.
    if (!backend->Open())
        return nullptr;
    return backend;
}

} // namespace dvksound
