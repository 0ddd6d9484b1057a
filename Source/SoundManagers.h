// The three sound managers of a scene or an episode (music, ambient sounds, effects) and the calls on
// them; each call does nothing while its manager is missing.
#pragma once

#include <memory>
#include <string>

namespace dvkgame
{
// Gives a scene or an episode one set of virtual calls over the managers it owns, so a derived
// class can replace single calls. The pointers start null and no call here fills them: that is
// left to a derived class, which can reach the protected members.
class CGManagerSound;
class CGManagerAmbientSound;
} // namespace dvkgame

class CSoundManagers
{
  public:
    CSoundManagers();
    // Defined in the source file because the managers are only forward-declared here, and
    // unique_ptr needs the complete class to delete one. It is virtual so that deleting through a
    // base pointer also destroys the derived part.
    virtual ~CSoundManagers();
    CSoundManagers(const CSoundManagers&) = delete;
    CSoundManagers& operator=(const CSoundManagers&) = delete;

    virtual void UpdateAmbientSound(float dt);
    virtual void UpdateMusic(float dt);
    virtual void UpdateSound();
    virtual void PlaySound(const std::wstring& name, float volume, float time, int flags);
    virtual void PlayAmbientSound(const std::wstring& name, float volume, float fade, int flags,
                                  float minPause, float maxPause);
    virtual void PlayMusic(const std::wstring& name, float volume, float fade, int flags, float minPause,
                           float maxPause);
    virtual void RestartAmbientSound();
    virtual void RestartMusic();
    virtual void StopAmbientSound(const std::wstring& name, float fade);
    virtual void StopMusic(const std::wstring& name, float fade);
    virtual void PauseSound();
    virtual void ResumeSound();
    virtual void StopAllSounds();
    virtual void PauseAmbientSound();
    virtual void ResumeAmbientSound();
    virtual void StopAllAmbientSounds();
    virtual void StopAllMusic();
    virtual void FadeOutAmbientSounds();
    virtual void FadeOutMusic();

  protected:
    // Has the same class as mAmbientSound but is a separate object, so stopping or restarting one
    // leaves the other's list alone.
    std::unique_ptr<dvkgame::CGManagerAmbientSound> mMusic;
    std::unique_ptr<dvkgame::CGManagerAmbientSound> mAmbientSound;
    std::unique_ptr<dvkgame::CGManagerSound> mSounds;
};
