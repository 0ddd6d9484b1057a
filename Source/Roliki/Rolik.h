// A cut-scene: remembers its file, reads it on first use and plays its shots. A cut-scene without shots
// is over as soon as it starts.
#pragma once

#include <dvkgame/BaseObject.h>

#include <string>

class CRolik : public dvkgame::CBaseObject
{
public:
    CRolik(dvkgame::CGameCore* core, const std::wstring& file);
    ~CRolik() override = default;

    // The cut-scene's file has been read before.
    virtual bool IsLoaded() const;
    // Reads the cut-scene from its file and loads its shots; negative on failure.
    virtual int LoadFromOwnXML(int flags);
    // Device resources of every shot.
    int Load(unsigned long flags) override;
    using dvkgame::CBaseObject::Load;
    int UnLoad(unsigned long flags) override;
    // Starts the first shot, the overlay and the sounds; negative on failure.
    virtual int Start();
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    virtual bool IsFinished() const;
    virtual void Skip();
    void Render() override;
    virtual void ReInit();

    const std::wstring& GetFile() const { return mFile; }

protected:
    std::wstring mFile;
    bool mLoaded = false;
    bool mStarted = false;
    bool mSkipped = false;
};
