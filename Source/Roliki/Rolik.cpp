// The cut-scene player: its file, its shot sequence and its sounds.
#include "Roliki/Rolik.h"

#include "EngineGlobals.h"
#include "Roliki/AnimXmlCache.h"
#include "Roliki/BaseRolik.h"
#include "Roliki/Rolik02_01.h"
#include "Roliki/Rolik03_06.h"
#include "Roliki/Rolik11_07.h"
#include "Roliki/Rolik11_21.h"
#include "Roliki/RolikActions.h"
#include "Roliki/RolikAllScripted.h"
#include "Roliki/RolikInterface.h"
#include "Roliki/RolikMemChange.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/GameSoundSystem.h>

namespace
{
// Plays a list of shots in order, with sounds, under a shared overlay. LoadFromXML builds the
// shots and at most one sound; Start goes to the first shot and begins the sounds; Update moves on
// whenever the current shot is finished and steps the one it arrives at. mCurrent and mFinished
// steer both Update and Render, and mCurrent equals the number of shots once the list has run out.
// The XML cache is global and is emptied on each release and load.
const wchar_t* const kSource = L".\\Source\\Roliki\\Rolik";
const std::wstring kFolder = L"Data\\Roliki\\";
constexpr float kSkipSoundFade = 0.1f;
} // namespace

CRolik::CRolik(dvkgame::CGameCore* core, const std::wstring& file) : dvkgame::CBaseObject(core), mFile(file)
{
}

CRolik::~CRolik()
{
    // In a destructor the virtual call runs CRolik's own Release, so a derived class must free its
    // own things itself.
    Release(0);
}

bool CRolik::IsLoaded() const
{
    return mLoaded;
}

int CRolik::Release(int /*flags*/)
{
    mShots.clear();
    mSounds.clear();
    mLoaded = false;
    gAnimXmlCache.Clear();
    return 0;
}

int CRolik::Load(unsigned long flags)
{
    for (auto& shot : mShots)
        shot->Load(flags);
    return 1;
}

int CRolik::UnLoad(unsigned long flags)
{
    for (auto& shot : mShots)
        shot->UnLoad(flags);
    return 1;
}

int CRolik::LoadSounds()
{
    CXmlDocument doc;
    if (!doc.LoadFile(L"Data\\Interface\\Roliki\\RSounds.xml"))
        ROLIK_LOG(Warning, kSource, L"RSounds.xml - load failed");
    else
        FirstChildElementUpper(&doc, "Sounds");
    return 0;
}

// Null makes the caller drop the entry: a special shot without a name or with an unknown one.
// Special missing or other than 1 gives a plain scripted shot.
std::unique_ptr<CBaseRolik> CRolik::CreateShot(const TiXmlElement* cadr) const
{
    int special = 0;
    if (ReadAttributeUpper(cadr, "Special", special) && special == 1)
    {
        std::wstring name;
        if (!ReadAttributeUpper(cadr, "Name", name))
            return nullptr;
        if (name == L"02_01")
            return std::make_unique<CRolik02_01>(mCore);
        if (name == L"02_06")
            return std::make_unique<CRolik02_06>(mCore);
        if (name == L"03_06")
            return std::make_unique<CRolik03_06>(mCore);
        if (name == L"MEMCHANGE")
            return std::make_unique<CRolikMemChange>(mCore, true);
        if (name == L"MEMCHANGEBACK")
            return std::make_unique<CRolikMemChange>(mCore, false);
        if (name == L"11_02" || name == L"11_05")
            return std::make_unique<CRolik11_21>(mCore);
        if (name == L"11_07")
            return std::make_unique<CRolik11_07>(mCore);
        return nullptr;
    }
    return std::make_unique<CRolikAllScripted>(mCore);
}

int CRolik::LoadFromXML(const std::wstring& file, unsigned long flags)
{
    // The old shots go before the new file is read, so a failed load leaves an empty cut-scene
    // with mLoaded false.
    Release(0);
    gAnimXmlCache.Clear();
    CXmlDocument doc;
    if (!doc.LoadFile(kFolder + file))
    {
        ROLIK_LOG(Warning, kSource, L"rolik LoadFromXML %s load failed", file.c_str());
        gAnimXmlCache.Clear();
        return -1;
    }
    const TiXmlElement* root = FirstChildElementUpper(&doc, "Rolik");
    if (root == nullptr)
    {
        // A file without the root holds no cut-scene: a failed load, so the caller reports it.
        ROLIK_LOG(Warning, kSource, L"rolik LoadFromXML %s has no Rolik root", file.c_str());
        gAnimXmlCache.Clear();
        return -1;
    }
    // Only the name comes from the file; the other settings keep their defaults, such as volume 1,
    // automatic start and no loop.
    SRolikSound sound;
    if (ReadAttributeUpper(root, "Sound", sound.name))
        mSounds.push_back(sound);
    for (const TiXmlElement* cadr = IterateChildrenElementUpper(root, "Cadr", nullptr); cadr != nullptr;
         cadr = IterateChildrenElementUpper(root, "Cadr", cadr))
    {
        std::wstring shotFile;
        // Every shot entry needs its file, the hand-scripted ones too.
        if (!ReadAttributeUpper(cadr, "File", shotFile))
            continue;
        std::unique_ptr<CBaseRolik> shot = CreateShot(cadr);
        if (!shot)
            continue;
        shot->LoadShot(flags, kFolder + shotFile);
        mShots.push_back(std::move(shot));
    }
    // Emptied on success too, so nothing parsed for these shots stays in it after the load.
    gAnimXmlCache.Clear();
    mLoaded = true;
    return 1;
}

int CRolik::LoadFromOwnXML(int flags)
{
    return LoadFromXML(mFile, static_cast<unsigned long>(flags));
}

int CRolik::Start()
{
    mCurrent = 0;
    CRolikInterface* overlay = PeekRolikInterface();
    // Opaque black is set before the first shot starts, so a shot that keeps the current fade
    // colour begins from it.
    if (overlay != nullptr)
        overlay->SetFadeColorRGBA(0.0f, 0.0f, 0.0f, 1.0f);
    if (!mShots.empty())
        mShots[0]->Start();
    // Every sound is first stopped without a fade, so a cut-scene started again does not run over
    // its earlier playback.
    for (SRolikSound& s : mSounds)
    {
        if (gSoundSystem != nullptr)
            gSoundSystem->StopSound(s.name, 0.0f);
        s.stopped = false;
    }
    if (overlay != nullptr)
    {
        // A single shot is both first and last.
        overlay->SetFirstShot(true);
        overlay->SetLastShot(mShots.size() == 1);
    }
    for (SRolikSound& s : mSounds)
    {
        if (s.disabled || !s.autoStart || gSoundSystem == nullptr)
            continue;
        gSoundSystem->SetSoundVolume(s.name, s.volume);
        if (s.loop)
            gSoundSystem->PlaySoundLoop(s.name, s.fadeIn, 1);
        else
            gSoundSystem->PlaySound(s.name, s.fadeIn, 1);
        s.stopped = false;
    }
    mStarted = true;
    mSkipped = false;
    // A cut-scene without shots has nothing to show.
    mFinished = mShots.empty();
    return 0;
}

void CRolik::StopSounds(bool onlyCurrentShot, float fade)
{
    // With onlyCurrentShot the given fade is used, for the sounds of that shot; otherwise every
    // sound stops with its own fadeOut and fade is ignored.
    for (SRolikSound& s : mSounds)
    {
        if (onlyCurrentShot && s.shot != mCurrent)
            continue;
        s.stopped = true;
        if (gSoundSystem != nullptr)
            gSoundSystem->StopSound(s.name, onlyCurrentShot ? fade : s.fadeOut);
    }
}

int CRolik::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mFinished || size_t(mCurrent) >= mShots.size())
    {
        mFinished = true;
        return 0;
    }
    // This is a loop because the shot just started may already be finished; several can pass in
    // one step, and the one that stays gets the full dt below.
    while (mShots[size_t(mCurrent)]->IsFinished() != 0)
    {
        // A skipped shot ends the whole cut-scene, not just itself.
        if (mShots[size_t(mCurrent)]->IsSkipped())
        {
            mFinished = true;
            StopSounds(false, 0.0f);
        }
        ++mCurrent;
        if (size_t(mCurrent) >= mShots.size())
        {
            mFinished = true;
            break;
        }
        if (CRolikInterface* overlay = PeekRolikInterface())
        {
            overlay->SetFirstShot(false);
            overlay->SetLastShot(size_t(mCurrent) + 1 == mShots.size());
        }
        mShots[size_t(mCurrent)]->Start();
        if (mFinished)
            break;
    }
    if (!mFinished)
        mShots[size_t(mCurrent)]->Update(dt, cursor);
    return 0;
}

void CRolik::Render()
{
    if (!mFinished && size_t(mCurrent) < mShots.size())
        mShots[size_t(mCurrent)]->Render();
}

void CRolik::ReInit()
{
    for (auto& shot : mShots)
        shot->ReInit();
}

bool CRolik::IsFinished() const
{
    return mFinished;
}

void CRolik::Skip()
{
    // mFinished is left alone: Update ends the cut-scene when the current shot reports itself
    // finished and skipped, which leaves time for the fade-out.
    mSkipped = true;
    if (CRolikInterface* overlay = PeekRolikInterface())
        overlay->Skip();
    StopSounds(true, kSkipSoundFade);
}
