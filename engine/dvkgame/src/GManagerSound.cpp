// The per-owner one-shot player: delayed requests on the sound system's clock, owner-wide pause and stop.
#include <dvkgame/GManagerSound.h>
#include <dvkgame/GameCore.h>

#include <algorithm>

namespace dvkgame
{

CGManagerSound::CGManagerSound(CGameCore* core) : mSound(core ? core->GetSound() : nullptr) {}

CGManagerSound::CGManagerSound(CGameSoundSystem* sound) : mSound(sound) {}

CGManagerSound::~CGManagerSound()
{
    StopAll(0.0f);
}

// Has to be called regularly, as delayed requests start only here. While paused nothing starts,
// even if the clock has passed a due time.
void CGManagerSound::Update()
{
    if (!mSound || mPaused)
        return;
    const double now = mSound->GetTime();
    // Due requests start in the order they fall due.
    std::stable_sort(mPending.begin(), mPending.end(),
                     [](const SPending& a, const SPending& b) { return a.due < b.due; });
    size_t started = 0;
    // The slack lets a delay of 0.5 s end after 25 frames of 0.02 s despite rounding.
    while (started < mPending.size() && mPending[started].due <= now + 1e-6)
        StartNow(mPending[started++]);
    // The sort put the due requests at the front, so those just started are exactly the first
    // ones.
    mPending.erase(mPending.begin(), mPending.begin() + std::ptrdiff_t(started));
    Prune();
}

void CGManagerSound::Play(const std::wstring& name, float volume, float time, int flags)
{
    if (!mSound || name.empty())
        return;
    SPending request{name, std::max(volume, 0.0f), flags, 0.0, std::max(double(time), 0.0)};
    // During a pause even a request without delay is queued; it starts in the first Update after
    // Resume.
    if (mPaused || request.remaining > 0.0)
    {
        // The due time is absolute on the sound system's clock. The remaining time is kept beside
        // it, because Resume works out a new due time from it.
        request.due = mSound->GetTime() + request.remaining;
        mPending.push_back(std::move(request));
        return;
    }
    StartNow(request);
}

void CGManagerSound::Pause()
{
    if (mPaused)
        return;
    mPaused = true;
    if (!mSound)
        return;
    const double now = mSound->GetTime();
    // The clock may run on during the pause, so the rest of each delay is frozen: due at 10.5 and
    // paused at 10.2 leaves 0.3, and resuming at 14.0 makes it due at 14.3.
    for (SPending& request : mPending)
        request.remaining = std::max(request.due - now, 0.0);
    for (CGameSoundSystem::Voice voice : mVoices)
        mSound->PauseVoice(voice);
}

void CGManagerSound::Resume()
{
    if (!mPaused)
        return;
    mPaused = false;
    if (!mSound)
        return;
    const double now = mSound->GetTime();
    for (SPending& request : mPending)
        request.due = now + request.remaining;
    for (CGameSoundSystem::Voice voice : mVoices)
        mSound->ResumeVoice(voice);
}

// Waiting requests are cancelled as well as voices stopped; the pause flag does not change.
void CGManagerSound::StopAll(float fade)
{
    mPending.clear();
    if (mSound)
        for (CGameSoundSystem::Voice voice : mVoices)
            mSound->StopVoice(voice, fade);
    mVoices.clear();
}

// Unlike Resume, this drops every waiting request first, so only voices that had already begun
// continue.
void CGManagerSound::Start()
{
    mPending.clear();
    Resume();
}

// Counts rather than trusts the size of mVoices, which can hold ended voices until the next Prune.
int CGManagerSound::GetPlayingCount() const
{
    if (!mSound)
        return 0;
    return int(std::count_if(mVoices.begin(), mVoices.end(),
                             [this](CGameSoundSystem::Voice voice)
                             { return mSound->IsVoicePlaying(voice); }));
}

void CGManagerSound::StartNow(const SPending& request)
{
    CGameSoundSystem::SPlayParams params;
    // Bit 0 of the flags asks for the sound to begin anew; the other bits are not used here.
    params.restart = (request.flags & 1) != 0;
    params.gain = request.volume;
    Prune();
    const CGameSoundSystem::Voice voice = mSound->Play(request.name, params);
    // Voice 0 means nothing was started. A handle already in the list is not added again, so
    // pause, resume and stop reach each voice once.
    if (voice != 0 && std::find(mVoices.begin(), mVoices.end(), voice) == mVoices.end())
        mVoices.push_back(voice);
}

// Uses mSound untested, so callers must have checked it, as Update and Play do.
void CGManagerSound::Prune()
{
    std::erase_if(mVoices, [this](CGameSoundSystem::Voice voice) { return !mSound->IsVoicePlaying(voice); });
}

} // namespace dvkgame
