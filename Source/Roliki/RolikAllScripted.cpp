// The data-driven shot.
#include "Roliki/RolikAllScripted.h"

#include "Roliki/RolikActionsManager.h"

// Plays a shot from its data: LoadShot reads a named file into the manager before Init, Start
// begins it, and Update switches the fade to the end colour once mClock passes mTime.
int CRolikAllScripted::LoadShot(unsigned long flags, const std::wstring& file)
{
    if (!file.empty())
        mManager->LoadCadrXml(file, flags);
    Init();
    return 0;
}

int CRolikAllScripted::Start()
{
    StartShot(true);
    return 0;
}

int CRolikAllScripted::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    UpdateShot(dt, cursor);
    if (mManager->mTime < mManager->mClock)
        SetFadeColor(mManager->mEndColor);
    return 0;
}
