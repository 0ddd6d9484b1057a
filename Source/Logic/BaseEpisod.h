// The controller of the running episode: the operations the logic object drives it through. The scene
// and panel services of the controller are added with its own behaviour.
#pragma once

namespace dvkgame
{
class CMouseCursor;
}

class CBaseEpisod
{
public:
    CBaseEpisod() = default;
    virtual ~CBaseEpisod() = default;
    CBaseEpisod(const CBaseEpisod&) = delete;
    CBaseEpisod& operator=(const CBaseEpisod&) = delete;

    // A new episode on the state gEpisodState holds; false when it cannot start.
    virtual bool Init();
    // The episode of a resumed game; false when it cannot start.
    virtual bool InitFromSave();
    virtual bool Start();
    // 1 the episode has ended, 2 a pause was requested, 0 otherwise.
    virtual int Update(float dt, dvkgame::CMouseCursor* cursor);
    virtual void Render();
    virtual void UpdatePaused(float dt);
    virtual bool Resume();
    // Stops what the episode runs now (developer navigation).
    virtual void AbortCurrent();
    // The current scene writes its state and the delayed actions run, before the game is saved.
    virtual void PrepareSave();
    virtual void FadeOutAllSounds();
    virtual void PauseEpisodeSounds();
    virtual void ResumeEpisodeSounds();
};
