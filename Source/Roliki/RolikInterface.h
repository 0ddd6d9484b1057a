// The single cut-scene overlay (subtitles, skip button, fade), held in gRolikInterface.
#pragma once

#include <string>

namespace dvkgame
{
class CGameCore;
}

class CRolikInterface
{
public:
    explicit CRolikInterface(dvkgame::CGameCore* core);
    virtual ~CRolikInterface() = default;
    CRolikInterface(const CRolikInterface&) = delete;
    CRolikInterface& operator=(const CRolikInterface&) = delete;

    // Loads the overlay form and its models; negative on failure.
    virtual int LoadInterface(const std::wstring& file);
    virtual void ReInit();

protected:
    dvkgame::CGameCore* mCore = nullptr;
};

// The overlay, owned by the logic object (which deletes and clears it).
extern CRolikInterface* gRolikInterface;

// gRolikInterface, created on first use.
CRolikInterface* GetRolikInterface(dvkgame::CGameCore* core);
