// A per-owner player of one-shot sounds (a scene's Sound actions and interface sounds, the episode's
// effects, the panel's sounds): plays after an optional delay, and pauses, resumes or stops only the
// sounds this owner started.
#pragma once

#include <dvkgame/GameSoundSystem.h>

#include <string>
#include <vector>

namespace dvkgame
{

class CGameCore;

class CGManagerSound
{
  public:
    // Plays through the core's sound system (none: every call does nothing).
    explicit CGManagerSound(CGameCore* core);
    explicit CGManagerSound(CGameSoundSystem* sound);
    virtual ~CGManagerSound();
    CGManagerSound(const CGManagerSound&) = delete;
    CGManagerSound& operator=(const CGManagerSound&) = delete;

    // Starts the sounds whose delay has run out (on the sound system's clock) and forgets ended ones.
    virtual void Update();
    // Plays `name` at `volume` after `time` seconds (0: now). `flags` 1 starts the sound again when it
    // already plays; 0 leaves a playing instance as it is. While paused the request waits for Resume.
    virtual void Play(const std::wstring& name, float volume, float time, int flags);
    // Holds this owner's sounds where they are, and its delays.
    virtual void Pause();
    virtual void Resume();
    // Stops this owner's sounds, at once (fade <= 0) or fading out over `fade` seconds, and drops
    // the delayed ones.
    virtual void StopAll(float fade);
    // Begins a run: drops delayed requests and leaves the paused state.
    virtual void Start();

    bool IsPaused() const { return mPaused; }
    int GetPlayingCount() const;
    int GetPendingCount() const { return int(mPending.size()); }

  private:
    struct SPending
    {
        std::wstring name;
        float volume = 1.0f;
        int flags = 0;
        double due = 0.0;     // on the sound system's clock, while running
        double remaining = 0; // seconds left, while paused
    };

    void StartNow(const SPending& request);
    void Prune();

    CGameSoundSystem* mSound = nullptr;
    std::vector<CGameSoundSystem::Voice> mVoices;
    std::vector<SPending> mPending;
    bool mPaused = false;
};

} // namespace dvkgame
