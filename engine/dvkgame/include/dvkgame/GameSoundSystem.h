// The game's sound system: named sounds from the sound list, in volume groups (0 sounds, 1 music,
// 2 effects, 3 spare), played once or looped with fades. A name has at most one playing instance.
// When the device does not open, Init fails and a silent back end with the same timing takes over,
// so every call stays harmless.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace dvksound
{
class CSoundBackend;
}

namespace dvkgame
{

class CGameSoundSystem
{
  public:
    // Called once per sound of the list while LoadSounds runs (on the caller's thread).
    using ProgressCallback = std::function<void()>;
    // A playing instance started through Play; 0 is "none". Stale handles read as stopped.
    using Voice = uint64_t;

    struct SPlayParams
    {
        bool loop = false;
        float fadeIn = 0.0f; // seconds
        bool restart = true; // a sound already playing starts again; else it keeps playing
        float gain = 1.0f;   // the owner's volume for this play
    };

    CGameSoundSystem();
    virtual ~CGameSoundSystem();
    CGameSoundSystem(const CGameSoundSystem&) = delete;
    CGameSoundSystem& operator=(const CGameSoundSystem&) = delete;

    // Opens the device with `groups` volume groups (at least 1): 1 on success, 0 when no device opens
    // (the silent back end then runs). DVK_AUDIO=null chooses the silent back end and succeeds.
    virtual int Init(int groups);
    // A folder in which the sound list's files are looked up (in the order added).
    virtual void AddPath(const std::wstring& folder);
    virtual void Pause();
    virtual void Resume();
    // The volume of one named sound (default 1; values above 1 amplify, with clipping).
    virtual void SetSoundVolume(const std::wstring& name, float volume);
    // The volume of a group, clamped to 0..1; applies at once to its playing sounds.
    virtual void SetVolume(int group, float volume);
    // Reads the sound list; 0 when it cannot be read. A sound whose file is missing is reported and
    // left silent; the rest load.
    virtual int LoadSounds(const std::wstring& file, const ProgressCallback& progress);
    // Stops everything, forgets the sounds and closes the device.
    virtual void Release();
    // Plays a sound once; `restart` 0 keeps a sound that plays already. 1 on success, 0 otherwise.
    virtual int PlaySound(const std::wstring& name, float fadeIn, int restart);
    virtual int PlaySoundLoop(const std::wstring& name, float fadeIn, int restart);
    // Stops at once (fade <= 0) or fades out over `fade` seconds.
    virtual void StopSound(const std::wstring& name, float fade);
    // True when the sound does not play (also for a name never played or unknown).
    virtual bool IsSoundStopped(const std::wstring& name);

    // Engine extensions used by the per-owner managers.
    Voice Play(const std::wstring& name, const SPlayParams& params);
    void StopVoice(Voice voice, float fade);
    bool IsVoicePlaying(Voice voice) const;
    bool IsVoiceFadingOut(Voice voice) const;
    void PauseVoice(Voice voice);
    void ResumeVoice(Voice voice);
    void SetVoiceGain(Voice voice, float gain);
    bool HasSound(const std::wstring& name) const;
    double GetSoundLength(const std::wstring& name) const;

    // State queries (tools and tests).
    bool IsInit() const { return mBackend != nullptr; }
    bool IsPaused() const { return mPaused; }
    const char* GetBackendName() const;
    float GetVolume(int group) const;
    float GetSoundVolume(const std::wstring& name) const;
    // base volume x sound volume x owner gain x group volume of the sound's current play.
    float GetEffectiveVolume(const std::wstring& name) const;
    int GetSoundCount() const { return int(mSounds.size()); }

    // The clock of the silent back end and of the managers' delays: the engine clock by default.
    void SetClock(std::function<double()> clock);
    double GetTime() const;

  private:
    struct SSound
    {
        std::wstring name;
        int group = 0;
        float baseVolume = 1.0f;
        float soundVolume = 1.0f;
        int sample = -1;     // back-end sample, negative when the file could not be loaded
        int voice = 0;       // back-end voice of the current play
        uint32_t serial = 0; // counts the plays, for stale handles
        float gain = 1.0f;
        bool voicePaused = false;
    };

    int OpenBackend();
    SSound* Find(const std::wstring& name);
    const SSound* Find(const std::wstring& name) const;
    SSound* FromVoice(Voice voice);
    const SSound* FromVoice(Voice voice) const;
    bool IsPlaying(const SSound& sound) const;
    float ChannelGain(const SSound& sound) const;
    void ApplyGain(const SSound& sound);
    void ApplyPause(const SSound& sound);
    int StartNamed(const std::wstring& name, bool loop, float fadeIn, int restart);
    std::wstring ResolveFile(const std::wstring& file, const std::wstring& listFolder) const;
    void ReportUnknown(const std::wstring& name);

    std::unique_ptr<dvksound::CSoundBackend> mBackend;
    std::vector<SSound> mSounds;
    std::map<std::wstring, size_t> mIndex; // upper-case name -> mSounds index
    std::vector<float> mGroupVolumes;
    std::vector<std::wstring> mPaths;
    std::set<std::wstring> mReportedUnknown;
    std::function<double()> mClock;
    bool mPaused = false;
};

} // namespace dvkgame
