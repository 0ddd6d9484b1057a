// Level 1: the creature's appearance.
#include "Levels/Level1.h"

#include <plat/wstr.h>

// Lets script events and the level's update and drawing drive one CGarumShow. The start event
// resets it and marks two objects for custom drawing, a second event starts it, and DrawObject
// draws the show's parts when those objects' turn comes.
CLevel1::CLevel1() = default;
CLevel1::~CLevel1() = default;

int CLevel1::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        mShow.Reset();
        SetCustomDraw(L"S_Garum_01", 1);
        SetCustomDraw(L"S_DiskSveta", 1);
    }
    else if (plat::IEqualsAscii(event, L"a_start_garum"))
        mShow.Start();
    return 1;
}

void CLevel1::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    // The result is not needed here: Step switches the show off itself.
    mShow.Step(dt, *this, mSceneMatrix);
    CBaseLevel::UpdateLevelEffects(dt, cursor);
}

void CLevel1::DrawObject(SBackObject& object)
{
    if (object.mNameModel == L"S_Garum_01")
        mShow.DrawCreature(*this);
    else if (object.mNameModel == L"S_DiskSveta")
        mShow.DrawDisc(*this);
    else
        CBaseLevel::DrawObject(object);
}
