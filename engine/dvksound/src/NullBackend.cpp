// The silent back end: voices are timed on a clock with the lengths read from the files' headers.
#include <dvksound/SoundBackend.h>
#include <dvksound/SoundFile.h>
#include <dvksound/SoundLog.h>

#include <limits>
#include <map>
#include <vector>

namespace dvksound
{
namespace
{

// Keeps account of voices without making sound. Play notes the start time and the sample's length,
// and IsPlaying works out from the clock, when asked, whether the voice has ended. Nothing runs in
// between: an ended voice stays in the table until the next Play prunes it. Pause and Resume move
// a voice's end by the time spent paused.
constexpr double kNever = std::numeric_limits<double>::infinity();
// Clocks are sums of frame times: a sound of 0.5 s has ended after 25 frames of 0.02 s.
constexpr double kTimeSlack = 1e-6;

class CNullBackend final : public CSoundBackend
{
  public:
    explicit CNullBackend(std::function<double()> clock) : mClock(std::move(clock)) {}

    const char* GetName() const override { return "null"; }

    int LoadSample(const std::filesystem::path& file) override
    {
        // Ids are the index plus one, and a file already loaded is not read again.
        for (size_t i = 0; i < mSamples.size(); ++i)
            if (mSamples[i].file == file)
                return int(i) + 1;
        const std::optional<double> length = ReadSoundLength(file);
        if (!length)
        {
            SoundLog(dvkcore::ELogLevel::Error, L"Cannot read sound file %s.", file.wstring().c_str());
            return -1;
        }
        mSamples.push_back({file, *length});
        return int(mSamples.size());
    }

    double GetSampleLength(int sample) const override
    {
        return sample >= 1 && size_t(sample) <= mSamples.size() ? mSamples[sample - 1].length : 0.0;
    }

    // The fade-in is ignored because it changes only loudness, not when the voice ends.
    int Play(int sample, bool loop, double fadeIn, float gain) override
    {
        (void)fadeIn;
        if (sample < 1 || size_t(sample) > mSamples.size())
            return -1;
        // No channel limit applies here, so pruning is what keeps the table small.
        Prune();
        SVoice voice;
        voice.start = Now();
        voice.length = mSamples[sample - 1].length;
        voice.loop = loop;
        voice.gain = gain;
        mVoices[++mLastVoice] = voice;
        return mLastVoice;
    }

    void Stop(int voice, double fade) override
    {
        auto it = mVoices.find(voice);
        if (it == mVoices.end())
            return;
        if (fade <= 0.0)
        {
            mVoices.erase(it);
            return;
        }
        // Only the first fade sets an end time; a second Stop with a fade does not move it.
        SVoice& v = it->second;
        // A paused voice cannot fade: it stops at once.
        if (v.pausedAt >= 0.0)
            mVoices.erase(it);
        else if (v.fadeEnd == kNever)
            v.fadeEnd = Now() + fade;
    }

    void StopAll() override { mVoices.clear(); }

    bool IsPlaying(int voice) const override
    {
        auto it = mVoices.find(voice);
        if (it == mVoices.end())
            return false;
        const SVoice& v = it->second;
        // A paused voice is judged at the moment it was paused, so it can neither run out nor
        // finish a fade.
        const double now = v.pausedAt >= 0.0 ? v.pausedAt : Now();
        if (now >= v.fadeEnd - kTimeSlack)
            return false;
        // Time spent paused does not count. A 2 s voice started at 10 and paused for 3 s has
        // played 14 - 10 - 3 = 1 s at clock 14, and ends at 15.
        return v.loop || now - v.start - v.pausedTotal < v.length - kTimeSlack;
    }

    bool IsFadingOut(int voice) const override
    {
        auto it = mVoices.find(voice);
        // The IsPlaying test is needed because a voice whose fade is over can still be in the
        // table.
        return it != mVoices.end() && it->second.fadeEnd != kNever && IsPlaying(voice);
    }

    void SetGain(int voice, float gain) override
    {
        if (auto it = mVoices.find(voice); it != mVoices.end())
            it->second.gain = gain;
    }

    void Pause(int voice) override
    {
        // A second Pause is ignored; a new time would lose the pause so far.
        if (auto it = mVoices.find(voice); it != mVoices.end() && it->second.pausedAt < 0.0)
            it->second.pausedAt = Now();
    }

    void Resume(int voice) override
    {
        auto it = mVoices.find(voice);
        if (it == mVoices.end() || it->second.pausedAt < 0.0)
            return;
        SVoice& v = it->second;
        // The fade end moves along with the pause: paused at 12 with a fade ending at 12.5 and
        // resumed at 15, the fade ends at 15.5.
        const double paused = Now() - v.pausedAt;
        v.pausedTotal += paused;
        if (v.fadeEnd != kNever)
            v.fadeEnd += paused;
        v.pausedAt = -1.0;
    }

  private:
    struct SSample
    {
        std::filesystem::path file;
        double length = 0.0;
    };
    struct SVoice
    {
        double start = 0.0;
        double length = 0.0;
        // Clock time of the pause; negative while not paused.
        double pausedAt = -1.0;
        double pausedTotal = 0.0;
        // Infinity stands for no fade-out, so the comparison in IsPlaying needs no special case.
        double fadeEnd = kNever;
        bool loop = false;
        float gain = 1.0f;
    };

    // Without a clock, time stands still at 0.
    double Now() const { return mClock ? mClock() : 0.0; }

    // Forgets voices that have ended, so the table stays as small as what plays.
    void Prune()
    {
        // Erasing returns the next entry, which keeps the iterator valid.
        for (auto it = mVoices.begin(); it != mVoices.end();)
            it = IsPlaying(it->first) ? std::next(it) : mVoices.erase(it);
    }

    std::function<double()> mClock;
    std::vector<SSample> mSamples;
    std::map<int, SVoice> mVoices;
    int mLastVoice = 0;
};

} // namespace

std::unique_ptr<CSoundBackend> CreateNullBackend(std::function<double()> clock)
{
    return std::make_unique<CNullBackend>(std::move(clock));
}

} // namespace dvksound
