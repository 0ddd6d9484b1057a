// The mini-game base.
#include "MiniGame/BaseMiniGame.h"

CBaseMiniGame::CBaseMiniGame(dvkgame::CGameCore* core, const std::wstring& name) : dvkgame::CBaseObject(core)
{
    mName = name;
}

int CBaseMiniGame::Init(int /*flags*/) { return 0; }
int CBaseMiniGame::Load(unsigned long /*flags*/) { return 1; }
int CBaseMiniGame::UnLoad(unsigned long /*flags*/) { return 1; }

int CBaseMiniGame::Start()
{
    // Nothing to solve: the game ends won at once.
    mFinished = true;
    mWon = true;
    return 0;
}

int CBaseMiniGame::Update(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) { return 0; }
void CBaseMiniGame::Render() {}
bool CBaseMiniGame::IsFinished() const { return mFinished; }
bool CBaseMiniGame::IsWon() const { return mWon; }

int CBaseMiniGame::Cancel()
{
    mFinished = true;
    mWon = false;
    return 0;
}

bool CBaseMiniGame::IsCustomMenu() const { return false; }
bool CBaseMiniGame::IsMuteAmbient() const { return false; }
void CBaseMiniGame::ReInit() {}
