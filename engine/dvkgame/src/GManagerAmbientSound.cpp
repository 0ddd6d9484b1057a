// The per-owner ambient and music player: loops, randomly repeated one-shots, StopAll and Restart.
#include <dvkgame/GManagerAmbientSound.h>
#include <dvkgame/GameCore.h>
#include <plat/crt.h>
#include <plat/wstr.h>

#include <algorithm>

namespace dvkgame
{

// Without a core there is no sound system; Play then stores nothing, and the other methods have
// nothing to act on.
CGManagerAmbientSound::CGManagerAmbientSound(CGameCore* core) : mSound(core ? core->GetSound() : nullptr) {}

CGManagerAmbientSound::CGManagerAmbientSound(CGameSoundSystem* sound) : mSound(sound) {}

CGManagerAmbientSound::~CGManagerAmbientSound()
{
    StopAll(0);
}

void CGManagerAmbientSound::Update(float dt)
{
    if (!mSound || mPaused)
        return;
    for (SEntry& entry : mEntries)
    {
        if (entry.needsStart)
        {
            StartEntry(entry);
            continue;
        }
        // Loops need no care once started. Only a repeated one-shot whose voice has gone silent
        // goes on to the pause.
        if (!Repeats(entry) || mSound->IsVoicePlaying(entry.voice))
            continue;
        // The one-shot has ended: wait a drawn pause, then play it again.
        // The pause is counted from the frame that saw the end.
        if (entry.wait < 0.0f)
            entry.wait = DrawPause(entry);
        else
            entry.wait -= std::max(dt, 0.0f);
        // A negative wait means that no pause is drawn yet. A drawn pause of 2 s with frames of
        // 0.5 s counts 2, 1.5, 1, 0.5, 0 and then plays; a pause of 0 plays in the frame that drew
        // it.
        if (entry.wait <= 0.0f)
            StartEntry(entry);
    }
}

void CGManagerAmbientSound::Play(const std::wstring& name, float volume, float fade, int flags,
                                 float minPause, float maxPause)
{
    if (!mSound || name.empty())
        return;
    // Limits given the wrong way round are swapped, so DrawPause can rely on their order.
    if (maxPause < minPause)
        std::swap(minPause, maxPause);
    // A name is held once, whatever its ASCII letter case: playing it again changes the existing
    // entry instead of adding a second.
    SEntry* entry = Find(name);
    if (entry)
    {
        entry->volume = std::max(volume, 0.0f);
        entry->fade = fade;
        entry->minPause = minPause;
        entry->maxPause = maxPause;
        if (Repeats(*entry) != ((flags & kFlagRepeatOnce) != 0))
        {
            // A loop becoming a repeated one-shot, or the reverse, starts anew.
            mSound->StopVoice(entry->voice, 0.0f);
            entry->flags = flags;
            StartEntry(*entry);
            return;
        }
        entry->flags = flags;
        // A sound still playing only changes its gain. A loop that fell silent is started again,
        // but a one-shot between two plays is left to the pause in Update.
        if (mSound->IsVoicePlaying(entry->voice))
            mSound->SetVoiceGain(entry->voice, entry->volume);
        else if (!Repeats(*entry))
            StartEntry(*entry);
        return;
    }
    // The new request replaces what StopAll remembered under this name, so Restart does not hold
    // outdated settings for it.
    std::erase_if(mSaved, [&](const SEntry& saved) { return plat::IEqualsAscii(saved.name, name); });
    SEntry added;
    added.name = name;
    added.volume = std::max(volume, 0.0f);
    added.fade = fade;
    added.flags = flags;
    added.minPause = minPause;
    added.maxPause = maxPause;
    // Stored first and started second, because StartEntry writes the voice into the entry. Growing
    // the vector can move the entries, so no earlier SEntry pointer may be used after this.
    mEntries.push_back(std::move(added));
    StartEntry(mEntries.back());
}

// Besides pausing the voices, the flag makes StartEntry put off new sounds, so Play can be called
// during a pause.
void CGManagerAmbientSound::Pause()
{
    if (mPaused)
        return;
    mPaused = true;
    if (mSound)
        for (const SEntry& entry : mEntries)
            mSound->PauseVoice(entry.voice);
}

void CGManagerAmbientSound::Resume()
{
    if (!mPaused)
        return;
    mPaused = false;
    if (!mSound)
        return;
    for (SEntry& entry : mEntries)
    {
        // Entries added or changed during the pause have no voice to resume and get their first
        // start here.
        if (entry.needsStart)
            StartEntry(entry);
        else
            mSound->ResumeVoice(entry.voice);
    }
}

// A non-zero mode fades the voices out over kStopAllFade, zero cuts them. The pause flag is left
// as it is.
void CGManagerAmbientSound::StopAll(int mode)
{
    const float fade = mode != 0 ? kStopAllFade : 0.0f;
    if (mSound)
        for (const SEntry& entry : mEntries)
            mSound->StopVoice(entry.voice, fade);
    // A second StopAll with nothing left playing keeps what the first one remembered.
    if (!mEntries.empty())
    {
        // The settings are kept for Restart, but voice, wait and needsStart describe the stopped
        // playback and go back to their start values.
        mSaved = std::move(mEntries);
        for (SEntry& saved : mSaved)
        {
            saved.voice = 0;
            saved.wait = -1.0f;
            saved.needsStart = false;
        }
    }
    mEntries.clear();
}

void CGManagerAmbientSound::Start()
{
    Resume();
}

// The remembered list is taken out first, so a second call starts nothing more. Names played again
// in the meantime keep their newer entry.
void CGManagerAmbientSound::Restart()
{
    std::vector<SEntry> saved = std::move(mSaved);
    mSaved.clear();
    for (SEntry& entry : saved)
    {
        if (Find(entry.name))
            continue;
        mEntries.push_back(std::move(entry));
        StartEntry(mEntries.back());
    }
}

// The name is also dropped from the remembered list, or Restart would bring back a sound that was
// stopped on purpose.
void CGManagerAmbientSound::Stop(const std::wstring& name, float fade)
{
    auto same = [&](const SEntry& entry) { return plat::IEqualsAscii(entry.name, name); };
    if (mSound)
        for (const SEntry& entry : mEntries)
            if (same(entry))
                mSound->StopVoice(entry.voice, fade);
    std::erase_if(mEntries, same);
    std::erase_if(mSaved, same);
}

// Tells whether the name is held, not whether it can be heard: a one-shot waiting out its pause or
// a paused sound counts too.
bool CGManagerAmbientSound::IsActive(const std::wstring& name) const
{
    return std::any_of(mEntries.begin(), mEntries.end(),
                       [&](const SEntry& entry) { return plat::IEqualsAscii(entry.name, name); });
}

// Needs mSound without testing it. That holds because entries are first made in Play, which
// returns early when there is no sound system.
void CGManagerAmbientSound::StartEntry(SEntry& entry)
{
    entry.wait = -1.0f;
    if (mPaused)
    {
        // The voice from before is not touched here; Resume sees this mark and starts the entry.
        entry.needsStart = true;
        return;
    }
    entry.needsStart = false;
    CGameSoundSystem::SPlayParams params;
    // A repeated one-shot is played unlooped, since Update has to see it end to count the pause.
    params.loop = !Repeats(entry);
    params.fadeIn = entry.fade;
    // A loop that another owner plays already is shared rather than started twice.
    params.restart = Repeats(entry);
    params.gain = entry.volume;
    entry.voice = mSound->Play(entry.name, params);
}

// The random share runs from 0 to 1, so limits of 2 and 6 with a share of 0.5 give 4 seconds.
float CGManagerAmbientSound::DrawPause(const SEntry& entry) const
{
    const float unit = float(crt::rand()) / float(crt::kRandMax);
    return entry.minPause + (entry.maxPause - entry.minPause) * unit;
}

// The pointer is good only until mEntries grows or shrinks; null means the name is not held.
CGManagerAmbientSound::SEntry* CGManagerAmbientSound::Find(const std::wstring& name)
{
    for (SEntry& entry : mEntries)
        if (plat::IEqualsAscii(entry.name, name))
            return &entry;
    return nullptr;
}

} // namespace dvkgame
