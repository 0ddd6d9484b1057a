// The shots 02_01 and 02_06.
#include "Roliki/Rolik02_01.h"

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
    // The envelope belongs to the particle settings of a ShineZ object; without that class in this
    // build "P_Pena" keeps its own settings.
    return CRolik02_01::LoadShot(flags, file);
}
