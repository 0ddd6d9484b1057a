// The shots 02_01 and 02_06.
#include "Roliki/Rolik02_01.h"

#include "Objects/ShineZ.h"
#include "Roliki/RolikActionsManager.h"

int CRolik02_01::LoadShot(unsigned long flags, const std::wstring& file)
{
    if (!file.empty())
        mManager->LoadCadrXml(file, flags);
    Init();
    return 0;
}

int CRolik02_01::Start()
{
    StartShot(false);
    return 0;
}

float CRolik02_06::FoamSize(float x)
{
    if (x < 0.3f)
        return x / 0.3f;
    if (x <= 0.7f)
        return 1.0f;
    return 1.0f - (x - 0.7f) / 0.3f;
}

int CRolik02_06::LoadShot(unsigned long flags, const std::wstring& file)
{
    const int result = CRolik02_01::LoadShot(flags, file);
    // Only sparkle objects have particle settings; the pool is built from them when the shot loads.
    if (auto* foam = dynamic_cast<CShineZ*>(mManager->Find(L"P_Pena")))
        foam->SetSizeCallback(&FoamSize);
    return result;
}
