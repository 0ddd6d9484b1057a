// The story driver's operations that the screen machine calls, behind one seam: the game's link
// forwards to gLogic, a test links a double.
#pragma once

#include <memory>

namespace dvkgame
{
class CMouseCursor;
}

class CLogicLink
{
  public:
    CLogicLink() = default;
    virtual ~CLogicLink() = default;
    CLogicLink(const CLogicLink&) = delete;
    CLogicLink& operator=(const CLogicLink&) = delete;

    // False without a logic object; every call below then does nothing (StartGame gives 0, ReInit 1).
    virtual bool IsPresent() const = 0;
    virtual void Update(float dt, dvkgame::CMouseCursor* cursor) = 0;
    virtual void Render() = 0;
    virtual void Pause() = 0;
    virtual void UpdatePaused(float dt) = 0;
    virtual void Continue() = 0;
    virtual void ResumeSounds() = 0;
    // 1 when the game starts, 0 when it cannot.
    virtual int StartGame() = 0;
    virtual void SaveProgress() = 0;
    virtual void ExitToMenu() = 0;
    // Negative on failure.
    virtual int ReInit() = 0;
};

// The link to the one logic object gLogic (each call does nothing while it is null).
std::unique_ptr<CLogicLink> MakeLogicLink();
