// The mini-game base: the operations the logic and the scenes drive a mini-game through. A game without
// a puzzle of its own is solved as soon as it starts.
#pragma once

#include <dvkgame/BaseObject.h>

#include <string>

class CBaseMiniGame : public dvkgame::CBaseObject
{
public:
    // The game names itself ("MiniGame" and its two-digit number).
    CBaseMiniGame(dvkgame::CGameCore* core, const std::wstring& name);
    ~CBaseMiniGame() override = default;

    // One-time creation of models, particles and form; negative on failure.
    virtual int Init(int flags);
    // Resources around one use.
    int Load(unsigned long flags) override;
    using dvkgame::CBaseObject::Load;
    int UnLoad(unsigned long flags) override;
    // Resets and opens the game; negative on failure.
    virtual int Start();
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    void Render() override;
    // Ended (solved, skipped or left) and closed.
    virtual bool IsFinished() const;
    // Solved or skipped.
    virtual bool IsWon() const;
    // Leaves the game unsolved.
    virtual int Cancel();
    virtual bool IsCustomMenu() const;
    virtual bool IsMuteAmbient() const;
    virtual void ReInit();

protected:
    bool mFinished = false;
    bool mWon = false;
};
