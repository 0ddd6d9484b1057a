// A cut-scene: an ordered list of shots read from its file on first use, played one after the other
// under the shared overlay, with the cut-scene's own sound. A cut-scene without shots is over as soon as
// it starts.
#pragma once

#include <dvkgame/BaseObject.h>

#include <memory>
#include <string>
#include <vector>

class CBaseRolik;

struct SRolikSound
{
    std::wstring name;
    float volume = 1.0f;
    float fadeIn = 0.5f;
    float fadeOut = 0.5f;
    bool disabled = false;
    bool autoStart = true;
    bool loop = false;
    bool stopped = false;
    int shot = 0;
};

class CRolik : public dvkgame::CBaseObject
{
  public:
    CRolik(dvkgame::CGameCore* core, const std::wstring& file);
    ~CRolik() override;

    // Device resources of every shot; 1.
    int Load(unsigned long flags) override;
    using dvkgame::CBaseObject::Load;
    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    int UnLoad(unsigned long flags) override;

    // Opens Data\Interface\Roliki\RSounds.xml (its content has no effect).
    virtual int LoadSounds();
    // Starts the first shot and the sounds; 0.
    virtual int Start();
    virtual void ReInit();
    virtual bool IsFinished() const;
    // Aborts the current shot: the overlay's 0.5 s fade-out, the current shot's sounds fade in 0.1 s.
    virtual void Skip();
    // The cut-scene's file has been read before.
    virtual bool IsLoaded() const;
    // Reads Data\Roliki\<file> and builds the shots; 1, or negative when the file cannot be read or has
    // no Rolik root.
    virtual int LoadFromXML(const std::wstring& file, unsigned long flags);
    virtual int LoadFromOwnXML(int flags);

    const std::wstring& GetFile() const { return mFile; }
    size_t GetCountShots() const { return mShots.size(); }
    CBaseRolik* GetShot(size_t i) const { return mShots[i].get(); }
    int GetCurrentShot() const { return mCurrent; }
    const std::vector<SRolikSound>& GetSounds() const { return mSounds; }

  protected:
    std::wstring mFile;
    bool mLoaded = false;
    bool mStarted = false;
    bool mSkipped = false;
    bool mFinished = false;
    std::vector<SRolikSound> mSounds;
    std::vector<std::unique_ptr<CBaseRolik>> mShots;
    int mCurrent = 0;

  private:
    std::unique_ptr<CBaseRolik> CreateShot(const TiXmlElement* cadr) const;
    void StopSounds(bool onlyCurrentShot, float fade);
};
