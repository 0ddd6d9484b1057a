// Level 11: the bees' paths.
#include "Levels/Level11.h"

#include "Objects/ROMoveSpline.h"

#include <plat/wstr.h>

namespace
{

// Switches the path movers of numbered bee objects between looping and a single run on three
// script events. Mover looks each one up by name, and a number with no mover behind it is skipped,
// so the scene may hold fewer than kBees.
constexpr int kBees = 10;

std::wstring Bee(int i)
{
    return plat::WFormat(L"A_Pchela_0%i", i);
}

} // namespace

CLevel11::CLevel11() = default;
CLevel11::~CLevel11() = default;

CROMoveSpline* CLevel11::Mover(const std::wstring& name)
{
    return dynamic_cast<CROMoveSpline*>(GetObjectModel(name));
}

int CLevel11::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        for (int i = 1; i <= kBees; ++i)
            if (CROMoveSpline* bee = Mover(Bee(i)))
            {
                bee->PlayLoop();
                // Under the leaves' shadow the bees fly on unseen.
                if (IsObjectVisible(L"S_ListyaTen"))
                    SetObjectVisible(Bee(i), 0, L"", 0);
            }
    }
    else if (plat::IEqualsAscii(event, L"a_stop_pcheli"))
    {
        // Unlike the swarm below, these bees are not restarted before their single run.
        for (int i = 1; i <= kBees; ++i)
            if (CROMoveSpline* bee = Mover(Bee(i)))
                bee->PlayOnce();
    }
    else if (plat::IEqualsAscii(event, L"a_start_mnogo_pchel"))
    {
        for (int i = 1; i <= kBees; ++i)
            if (CROMoveSpline* bee = Mover(plat::WFormat(L"A_PchelyNaMostu_%.2d", i)))
            {
                // Restarted first, so the swarm can be sent off again if the event comes more than
                // once.
                bee->Restart();
                bee->PlayOnce();
            }
    }
    return 1;
}
