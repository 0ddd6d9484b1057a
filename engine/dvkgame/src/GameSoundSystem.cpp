// The game's sound system over the dvksound back ends: the sound list, groups, named plays.
#include <dvkcore/Timer.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvksound/SoundBackend.h>
#include <dvksound/SoundLog.h>
#include <plat/fs.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace dvkgame
{
namespace
{

using dvkcore::ELogLevel;
using dvksound::SoundLog;

// Plays listed sounds by name through a back end that is either the mixer or a silent one. Init
// opens the back end, LoadSounds then fills mSounds and mIndex, and Play starts a voice and
// returns a handle to it. A sound has at most one current voice, so starting it again either keeps
// or replaces that voice. Volumes and pauses are stored here and passed on to the voices that are
// playing. Names are compared through this upper-cased key, so ASCII case does not matter.
std::wstring Key(const std::wstring& name)
{
    return plat::AsciiUpper(name);
}

// Accepts both kinds of slash. A bare file name gives an empty string, which ResolveFile leaves
// out of its search.
std::wstring ParentFolder(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool NullAudioWanted()
{
    const char* value = std::getenv("DVK_AUDIO");
    return value && std::strcmp(value, "null") == 0;
}

// DVK_SOUND_TRACE=<file>: one line per start and stop (time, what, name, fade, volume), for tests.
void Trace(double time, const char* what, const std::wstring& name, float fade, float volume)
{
    // The variable is read and the file opened once, at the first call; with no file, later calls
    // return at once.
    static FILE* const file = []
    {
        const char* path = std::getenv("DVK_SOUND_TRACE");
        return path && *path ? std::fopen(path, "w") : nullptr;
    }();
    if (!file)
        return;
    std::fprintf(file, "%.3f %s %s %.3f %.3f\n", time, what, plat::WideToUtf8(name).c_str(), double(fade),
                 double(volume));
    // Flushing each line lets a test read the trace while the game is still running.
    std::fflush(file);
}

// A sound's volume from 0 to 1; a value outside is a data error, logged and brought into that range (a value
// that is not a number keeps the default).
void ReadVolume(const TiXmlElement* element, const std::wstring& file, float& volume)
{
    // Starting from the present volume means a missing attribute changes nothing.
    float value = volume;
    if (!ReadAttributeUpper(element, "Volume", value) || (value >= 0.0f && value <= 1.0f))
    {
        volume = value;
        return;
    }
    // The test for not-a-number comes first because clamping would not turn such a value into a
    // usable one. 1.5 becomes 1 and -0.2 becomes 0.
    const float used = std::isnan(value) ? volume : std::clamp(value, 0.0f, 1.0f);
    SoundLog(ELogLevel::Warning, L"%s: Volume=\"%s\" of sound %s at line %d is outside 0 to 1; %g is used.",
             file.c_str(), ValueUtf8(FindUpper(element, "Volume")).c_str(),
             ValueUtf8(FindUpper(element, "Name")).c_str(), element->Row(), double(used));
    volume = used;
}

} // namespace

CGameSoundSystem::CGameSoundSystem() = default;

CGameSoundSystem::~CGameSoundSystem()
{
    Release();
}

// A second call while a back end is open returns 1 and ignores the new group count. At least one
// group is made, so group 0 exists for LoadSounds to fall back on.
int CGameSoundSystem::Init(int groups)
{
    if (mBackend)
        return 1;
    mGroupVolumes.assign(size_t(std::max(groups, 1)), 1.0f);
    mPaused = false;
    return OpenBackend();
}

// Returns 0 only when the mixer was wanted and could not be made. The silent back end is in place
// even then, so the other calls go on working.
int CGameSoundSystem::OpenBackend()
{
    int result = 1;
    if (!NullAudioWanted())
        mBackend = dvksound::CreateMixerBackend();
    if (!mBackend)
    {
        // Without a device the game runs silent with the same timing.
        result = NullAudioWanted() ? 1 : 0;
        // The callback holds this object and asks GetTime at each call, so a clock set later
        // through SetClock is used too.
        mBackend = dvksound::CreateNullBackend([this] { return GetTime(); });
    }
    SoundLog(ELogLevel::Info, L"Sound system on the %hs back end, %d groups.", mBackend->GetName(),
             int(mGroupVolumes.size()));
    return result;
}

// Folders are searched in the order they were added, ahead of the sound list's own folder.
void CGameSoundSystem::AddPath(const std::wstring& folder)
{
    if (!folder.empty())
        mPaths.push_back(folder);
}

// The flag also holds back sounds started later, because Play ends with ApplyPause.
void CGameSoundSystem::Pause()
{
    mPaused = true;
    for (const SSound& sound : mSounds)
        ApplyPause(sound);
}

// A voice paused by PauseVoice stays paused until ResumeVoice.
void CGameSoundSystem::Resume()
{
    mPaused = false;
    for (const SSound& sound : mSounds)
        ApplyPause(sound);
}

// There is no upper limit here, so a value above 1 raises the sound over its listed volume; a
// negative one becomes 0.
void CGameSoundSystem::SetSoundVolume(const std::wstring& name, float volume)
{
    SSound* sound = Find(name);
    if (!sound)
    {
        ReportUnknown(name);
        return;
    }
    sound->soundVolume = std::max(volume, 0.0f);
    ApplyGain(*sound);
}

void CGameSoundSystem::SetVolume(int group, float volume)
{
    if (group < 0 || size_t(group) >= mGroupVolumes.size())
        return;
    mGroupVolumes[size_t(group)] = std::clamp(volume, 0.0f, 1.0f);
    for (const SSound& sound : mSounds)
        if (sound.group == group)
            ApplyGain(sound);
}

// Returns 1 once the list itself could be read, even if some samples failed. Further lists add to
// the sounds already there. Init must come first, since the back end loads the samples and the
// group numbers are checked against its count.
int CGameSoundSystem::LoadSounds(const std::wstring& file, const ProgressCallback& progress)
{
    if (!mBackend)
    {
        SoundLog(ELogLevel::Error, L"Load sounds %s: the sound system is not initialised.", file.c_str());
        return 0;
    }
    TiXmlDocument doc;
    if (!LoadXmlFile(doc, file))
    {
        SoundLog(ELogLevel::Error, L"No find or bad xml file %s.", file.c_str());
        return 0;
    }
    const TiXmlElement* root = FirstChildElementUpper(&doc, "Sounds");
    if (!root)
    {
        SoundLog(ELogLevel::Error, L"No Sounds element in %s.", file.c_str());
        return 0;
    }
    const std::wstring listFolder = ParentFolder(file);
    int loaded = 0, failed = 0;
    for (const TiXmlElement* group = IterateChildrenElementUpper(root, "Group", nullptr); group;
         group = IterateChildrenElementUpper(root, "Group", group))
    {
        int groupId = 0;
        ReadAttributeUpper(group, "Id", groupId);
        if (groupId < 0 || size_t(groupId) >= mGroupVolumes.size())
        {
            SoundLog(ELogLevel::Warning, L"Sound group %d does not exist; its sounds go to group 0.",
                     groupId);
            groupId = 0;
        }
        for (const TiXmlElement* element = IterateChildrenElementUpper(group, "Sound", nullptr); element;
             element = IterateChildrenElementUpper(group, "Sound", element))
        {
            SSound sound;
            std::wstring soundFile;
            ReadAttributeUpper(element, "Name", sound.name);
            ReadAttributeUpper(element, "File", soundFile);
            ReadVolume(element, file, sound.baseVolume);
            sound.group = groupId;
            if (sound.name.empty() || soundFile.empty())
                SoundLog(ELogLevel::Error, L"Sound without Name or File in %s (line %d).", file.c_str(),
                         element->Row());
            else if (Find(sound.name))
                SoundLog(ELogLevel::Warning, L"Sound %s is listed twice; the first is kept.",
                         sound.name.c_str());
            else
            {
                // A sound whose file is missing or does not load is still entered. Play then finds
                // it and returns 0 quietly instead of reporting an unknown name.
                const std::wstring path = ResolveFile(soundFile, listFolder);
                if (path.empty())
                    SoundLog(ELogLevel::Error, L"No find sound file %s of sound %s.", soundFile.c_str(),
                             sound.name.c_str());
                else
                    sound.sample = mBackend->LoadSample(path);
                (sound.sample > 0 ? loaded : failed) += 1;
                // The size before push_back is the new entry's position. Positions are stored
                // rather than pointers because the vector may move its elements as it grows.
                mIndex[Key(sound.name)] = mSounds.size();
                mSounds.push_back(std::move(sound));
            }
            // Called for rejected entries too, so the number of calls matches the number of Sound
            // elements in the groups.
            if (progress)
                progress();
        }
    }
    SoundLog(ELogLevel::Info, L"Sounds of %s: %d loaded, %d failed.", file.c_str(), loaded, failed);
    return 1;
}

// Tries the added folders, then the list's folder, then the name as given. The first match that is
// not a directory wins; an empty result means none was found.
std::wstring CGameSoundSystem::ResolveFile(const std::wstring& file, const std::wstring& listFolder) const
{
    std::vector<std::wstring> candidates;
    for (const std::wstring& folder : mPaths)
        candidates.push_back(folder + L"\\" + file);
    if (!listFolder.empty())
        candidates.push_back(listFolder + L"\\" + file);
    candidates.push_back(file);
    for (const std::wstring& candidate : candidates)
        if (auto path = plat::fs::Resolve(candidate); path && !std::filesystem::is_directory(*path))
            return path->wstring();
    return {};
}

// Voices are stopped while the back end still exists. Search folders and group volumes go as well,
// so AddPath and Init are needed again before the next load; the clock stays.
void CGameSoundSystem::Release()
{
    if (mBackend)
        mBackend->StopAll();
    mSounds.clear();
    mIndex.clear();
    mReportedUnknown.clear();
    mBackend.reset();
    mPaths.clear();
    mGroupVolumes.clear();
    mPaused = false;
}

int CGameSoundSystem::PlaySound(const std::wstring& name, float fadeIn, int restart)
{
    return StartNamed(name, false, fadeIn, restart);
}

int CGameSoundSystem::PlaySoundLoop(const std::wstring& name, float fadeIn, int restart)
{
    return StartNamed(name, true, fadeIn, restart);
}

int CGameSoundSystem::StartNamed(const std::wstring& name, bool loop, float fadeIn, int restart)
{
    SPlayParams params;
    params.loop = loop;
    params.fadeIn = fadeIn;
    params.restart = restart != 0;
    return Play(name, params) != 0 ? 1 : 0;
}

// An unknown or silent sound is ignored without a warning, unlike in Play.
void CGameSoundSystem::StopSound(const std::wstring& name, float fade)
{
    if (const SSound* sound = Find(name); sound && IsPlaying(*sound))
    {
        Trace(GetTime(), "stop", sound->name, fade, 0.0f);
        mBackend->Stop(sound->voice, fade);
    }
}

// An unknown name counts as stopped, so code waiting for a sound to end does not hang on a wrong
// name.
bool CGameSoundSystem::IsSoundStopped(const std::wstring& name)
{
    const SSound* sound = Find(name);
    return !sound || !IsPlaying(*sound);
}

// Returns a handle, or 0 if nothing plays. The upper 32 bits hold the sound's position plus one
// and the lower 32 its serial: position 4 with serial 7 gives (5 << 32) | 7.
CGameSoundSystem::Voice CGameSoundSystem::Play(const std::wstring& name, const SPlayParams& params)
{
    if (!mBackend)
        return 0;
    SSound* sound = Find(name);
    if (!sound)
    {
        ReportUnknown(name);
        return 0;
    }
    if (sound->sample <= 0)
        return 0;
    const size_t index = size_t(sound - mSounds.data());
    if (IsPlaying(*sound))
    {
        // A sound fading out is on its way to silence: playing it again always starts it anew.
        if (!params.restart && !mBackend->IsFadingOut(sound->voice))
        {
            // The running voice is kept and only its gain changes; the loop and fade-in settings
            // of this call have no effect.
            sound->gain = std::max(params.gain, 0.0f);
            ApplyGain(*sound);
            return (Voice(index + 1) << 32) | sound->serial;
        }
        mBackend->Stop(sound->voice, 0.0);
    }
    sound->gain = std::max(params.gain, 0.0f);
    // A pause set on the previous voice must not carry over to the new one.
    sound->voicePaused = false;
    const int voice =
        mBackend->Play(sound->sample, params.loop, std::max(params.fadeIn, 0.0f), ChannelGain(*sound));
    if (voice <= 0)
    {
        // With no voice, IsPlaying is false, so handles given out earlier for this sound match
        // nothing.
        sound->voice = 0;
        return 0;
    }
    sound->voice = voice;
    // A new serial makes handles to the sound's earlier voices stale, so their owners cannot stop
    // or change this one.
    ++sound->serial;
    // A sound started while the whole system is paused has to be paused right after its start.
    ApplyPause(*sound);
    Trace(GetTime(), params.loop ? "loop" : "play", sound->name, params.fadeIn, ChannelGain(*sound));
    return (Voice(index + 1) << 32) | sound->serial;
}

void CGameSoundSystem::StopVoice(Voice voice, float fade)
{
    if (const SSound* sound = FromVoice(voice))
    {
        Trace(GetTime(), "stop", sound->name, fade, 0.0f);
        mBackend->Stop(sound->voice, fade);
    }
}

bool CGameSoundSystem::IsVoicePlaying(Voice voice) const
{
    return FromVoice(voice) != nullptr;
}

bool CGameSoundSystem::IsVoiceFadingOut(Voice voice) const
{
    const SSound* sound = FromVoice(voice);
    return sound && mBackend->IsFadingOut(sound->voice);
}

void CGameSoundSystem::PauseVoice(Voice voice)
{
    if (SSound* sound = FromVoice(voice))
    {
        sound->voicePaused = true;
        ApplyPause(*sound);
    }
}

void CGameSoundSystem::ResumeVoice(Voice voice)
{
    if (SSound* sound = FromVoice(voice))
    {
        sound->voicePaused = false;
        ApplyPause(*sound);
    }
}

// The gain lasts until the next Play of this sound, which sets its own.
void CGameSoundSystem::SetVoiceGain(Voice voice, float gain)
{
    if (SSound* sound = FromVoice(voice))
    {
        sound->gain = std::max(gain, 0.0f);
        ApplyGain(*sound);
    }
}

// True also for a listed sound whose sample failed to load; GetSoundLength gives 0 for such a
// sound.
bool CGameSoundSystem::HasSound(const std::wstring& name) const
{
    return Find(name) != nullptr;
}

double CGameSoundSystem::GetSoundLength(const std::wstring& name) const
{
    const SSound* sound = Find(name);
    return sound && sound->sample > 0 ? mBackend->GetSampleLength(sound->sample) : 0.0;
}

const char* CGameSoundSystem::GetBackendName() const
{
    return mBackend ? mBackend->GetName() : "none";
}

// A group that does not exist has volume 0, which makes ChannelGain 0 as well.
float CGameSoundSystem::GetVolume(int group) const
{
    return group >= 0 && size_t(group) < mGroupVolumes.size() ? mGroupVolumes[size_t(group)] : 0.0f;
}

float CGameSoundSystem::GetSoundVolume(const std::wstring& name) const
{
    const SSound* sound = Find(name);
    return sound ? sound->soundVolume : 0.0f;
}

// Worked out from the stored volumes, whether or not the sound is playing.
float CGameSoundSystem::GetEffectiveVolume(const std::wstring& name) const
{
    const SSound* sound = Find(name);
    return sound ? ChannelGain(*sound) : 0.0f;
}

void CGameSoundSystem::SetClock(std::function<double()> clock)
{
    mClock = std::move(clock);
}

double CGameSoundSystem::GetTime() const
{
    return mClock ? mClock() : dvkcore::GetEngineTime();
}

// The pointer goes into mSounds, so it holds only until LoadSounds adds an entry or Release clears
// the list.
CGameSoundSystem::SSound* CGameSoundSystem::Find(const std::wstring& name)
{
    auto it = mIndex.find(Key(name));
    return it == mIndex.end() ? nullptr : &mSounds[it->second];
}

const CGameSoundSystem::SSound* CGameSoundSystem::Find(const std::wstring& name) const
{
    auto it = mIndex.find(Key(name));
    return it == mIndex.end() ? nullptr : &mSounds[it->second];
}

CGameSoundSystem::SSound* CGameSoundSystem::FromVoice(Voice voice)
{
    return const_cast<SSound*>(std::as_const(*this).FromVoice(voice));
}

// Position 0 is left unused, so a handle of 0 matches nothing. The serial must also be the current
// one and the voice still playing; otherwise the handle is treated as finished.
const CGameSoundSystem::SSound* CGameSoundSystem::FromVoice(Voice voice) const
{
    const size_t index = size_t(voice >> 32);
    if (index == 0 || index > mSounds.size())
        return nullptr;
    const SSound& sound = mSounds[index - 1];
    return sound.serial == uint32_t(voice & 0xFFFFFFFFu) && IsPlaying(sound) ? &sound : nullptr;
}

bool CGameSoundSystem::IsPlaying(const SSound& sound) const
{
    return mBackend && sound.voice > 0 && mBackend->IsPlaying(sound.voice);
}

// The four factors multiply: a listed volume of 0.8, sound volume 0.5, play gain 1 and group
// volume 0.5 give 0.2.
float CGameSoundSystem::ChannelGain(const SSound& sound) const
{
    return sound.baseVolume * sound.soundVolume * sound.gain * GetVolume(sound.group);
}

// A sound that is not playing needs no update, as Play works out the gain afresh at the start.
void CGameSoundSystem::ApplyGain(const SSound& sound)
{
    if (IsPlaying(sound))
        mBackend->SetGain(sound.voice, ChannelGain(sound));
}

// Either flag is enough to pause; the voice resumes only when both are clear.
void CGameSoundSystem::ApplyPause(const SSound& sound)
{
    if (!IsPlaying(sound))
        return;
    if (mPaused || sound.voicePaused)
        mBackend->Pause(sound.voice);
    else
        mBackend->Resume(sound.voice);
}

// Warns once per name, ignoring ASCII case, until Release clears the set, so a sound requested
// every frame does not flood the log.
void CGameSoundSystem::ReportUnknown(const std::wstring& name)
{
    if (mReportedUnknown.insert(Key(name)).second)
        SoundLog(ELogLevel::Warning, L"No find sound %s.", name.c_str());
}

} // namespace dvkgame
