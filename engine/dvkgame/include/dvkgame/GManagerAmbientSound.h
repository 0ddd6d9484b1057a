// A per-owner player of ambient sounds and music (a scene's or an episode's AmbientSound and Musik
// actions): loops faded in, or one-shots repeated at random intervals; stopped at once or faded out,
// and brought back by Restart after a StopAll.
#pragma once

#include <dvkgame/GameSoundSystem.h>

#include <string>
#include <vector>

namespace dvkgame
{

class CGameCore;

class CGManagerAmbientSound
{
  public:
    // Bit 0 of Play's flags: clear, a loop; set, a one-shot repeated after a random pause.
    enum : int
    {
        kFlagRepeatOnce = 1,
    };
    // Fade of StopAll (1).
    static constexpr float kStopAllFade = 1.0f;

    // Plays through the core's sound system (none: every call does nothing).
    explicit CGManagerAmbientSound(CGameCore* core);
    explicit CGManagerAmbientSound(CGameSoundSystem* sound);
    virtual ~CGManagerAmbientSound();
    CGManagerAmbientSound(const CGManagerAmbientSound&) = delete;
    CGManagerAmbientSound& operator=(const CGManagerAmbientSound&) = delete;

    // Runs the pauses between the repeats of the one-shots (seconds).
    virtual void Update(float dt);
    // Plays `name` at `volume`, fading in over `fade` seconds. With bit 0 of `flags` set the sound plays
    // once and then again after a pause drawn between `minPause` and `maxPause` seconds, and so on;
    // otherwise it loops. A name this owner plays already keeps playing and takes the new volume.
    virtual void Play(const std::wstring& name, float volume, float fade, int flags, float minPause,
                      float maxPause);
    virtual void Pause();
    virtual void Resume();
    // Stops every sound of this owner: 0 at once, 1 fading out over a second. What was playing is
    // remembered for Restart.
    virtual void StopAll(int mode);
    // Begins a run: leaves the paused state.
    virtual void Start();
    // Plays again what the last StopAll stopped (names played since are left as they are).
    virtual void Restart();
    // Stops one sound (at once or fading out over `fade` seconds); Restart will not bring it back.
    virtual void Stop(const std::wstring& name, float fade);

    bool IsPaused() const { return mPaused; }
    bool IsActive(const std::wstring& name) const;
    int GetActiveCount() const { return int(mEntries.size()); }
    int GetSavedCount() const { return int(mSaved.size()); }

  private:
    struct SEntry
    {
        std::wstring name;
        float volume = 1.0f;
        float fade = 0.0f;
        int flags = 0;
        float minPause = 0.0f;
        float maxPause = 0.0f;
        CGameSoundSystem::Voice voice = 0;
        float wait = -1.0f;      // seconds left of the pause before a repeat; negative while not waiting
        bool needsStart = false; // asked for while paused
    };

    bool Repeats(const SEntry& entry) const { return (entry.flags & kFlagRepeatOnce) != 0; }
    void StartEntry(SEntry& entry);
    float DrawPause(const SEntry& entry) const;
    SEntry* Find(const std::wstring& name);

    CGameSoundSystem* mSound = nullptr;
    std::vector<SEntry> mEntries;
    std::vector<SEntry> mSaved;
    bool mPaused = false;
};

} // namespace dvkgame
