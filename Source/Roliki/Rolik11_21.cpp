// The turning glows of 11_02 and 11_05.
#include "Roliki/Rolik11_21.h"

#include "Roliki/RolikActionsManager.h"

#include <dvkgame/BaseGeometryObject.h>

// Turns three named objects about the Y axis from one shared phase; Start finds them in the map
// that LoadShot fills, so it has to run second.
int CRolik11_21::LoadShot(unsigned long flags, const std::wstring& file)
{
    if (!file.empty())
        mManager->LoadCadrXml(file, flags);
    Init();
    return 0;
}

int CRolik11_21::Start()
{
    const wchar_t* names[3] = {L"migalka", L"zasvet", L"s_zasvet"};
    for (int i = 0; i < 3; ++i)
        mObjects[i] = mManager->Find(names[i]);
    StartShot(false);
    return 0;
}

int CRolik11_21::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    UpdateShot(dt, cursor);
    mPhase += 1.5f * dt;
    // The excess is dropped: 0.98 plus 0.03 restarts at 0, not 0.01.
    if (mPhase >= 1.0f)
        mPhase = 0.0f;
    for (dvkgame::CBaseGeometryObject* object : mObjects)
        if (object != nullptr)
            object->SetAngleAxisY(mPhase * -6.2831855f);
    return 0;
}
