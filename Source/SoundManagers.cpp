// The music, ambient and effect sound managers a scene or an episode owns, and the calls on them.
#include "SoundManagers.h"

#include <dvkgame/GManagerAmbientSound.h>
#include <dvkgame/GManagerSound.h>

// Hands each call on to the manager it concerns, after checking that the manager exists. Music and
// ambient sound go through two objects of one class, so their calls have the same form, with a
// fade and a range of pauses. Effects go through another class, which is updated without a time
// step. The three are updated by separate calls, so the owner decides which of them advance in a
// frame.
CSoundManagers::CSoundManagers() = default;
CSoundManagers::~CSoundManagers() = default;

void CSoundManagers::UpdateAmbientSound(float dt)
{
    if (mAmbientSound)
        mAmbientSound->Update(dt);
}

void CSoundManagers::UpdateMusic(float dt)
{
    if (mMusic)
        mMusic->Update(dt);
}

void CSoundManagers::UpdateSound()
{
    if (mSounds)
        mSounds->Update();
}

void CSoundManagers::PlaySound(const std::wstring& name, float volume, float time, int flags)
{
    if (mSounds)
        mSounds->Play(name, volume, time, flags);
}

void CSoundManagers::PlayAmbientSound(const std::wstring& name, float volume, float fade, int flags,
                                      float minPause, float maxPause)
{
    if (mAmbientSound)
        mAmbientSound->Play(name, volume, fade, flags, minPause, maxPause);
}

void CSoundManagers::PlayMusic(const std::wstring& name, float volume, float fade, int flags, float minPause,
                               float maxPause)
{
    if (mMusic)
        mMusic->Play(name, volume, fade, flags, minPause, maxPause);
}

void CSoundManagers::RestartAmbientSound()
{
    if (mAmbientSound)
        mAmbientSound->Restart();
}

void CSoundManagers::RestartMusic()
{
    if (mMusic)
        mMusic->Restart();
}

void CSoundManagers::StopAmbientSound(const std::wstring& name, float fade)
{
    if (mAmbientSound)
        mAmbientSound->Stop(name, fade);
}

void CSoundManagers::StopMusic(const std::wstring& name, float fade)
{
    if (mMusic)
        mMusic->Stop(name, fade);
}

// Holds the effects only; ambient sounds have their own pair, PauseAmbientSound and
// ResumeAmbientSound, and music has no pause call here, so a caller that pauses both others leaves
// the music as it was.
void CSoundManagers::PauseSound()
{
    if (mSounds)
        mSounds->Pause();
}

void CSoundManagers::ResumeSound()
{
    if (mSounds)
        mSounds->Resume();
}

// Effects are stopped with a fade argument of zero and, unlike music and ambient sounds, have no
// fading counterpart in this class.
void CSoundManagers::StopAllSounds()
{
    if (mSounds)
        mSounds->StopAll(0.0f);
}

void CSoundManagers::PauseAmbientSound()
{
    if (mAmbientSound)
        mAmbientSound->Pause();
}

void CSoundManagers::ResumeAmbientSound()
{
    if (mAmbientSound)
        mAmbientSound->Resume();
}

void CSoundManagers::StopAllAmbientSounds()
{
    if (mAmbientSound)
        mAmbientSound->StopAll(0);
}

void CSoundManagers::StopAllMusic()
{
    if (mMusic)
        mMusic->StopAll(0);
}

// Differs from StopAllAmbientSounds only in the argument given to StopAll, 1 instead of 0.
void CSoundManagers::FadeOutAmbientSounds()
{
    if (mAmbientSound)
        mAmbientSound->StopAll(1);
}

// The same StopAll as in StopAllMusic, with 1 in place of 0.
void CSoundManagers::FadeOutMusic()
{
    if (mMusic)
        mMusic->StopAll(1);
}
