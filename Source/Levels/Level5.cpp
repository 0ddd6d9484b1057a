// Level 5: the bush's fragment burst and the seagull.
#include "Levels/Level5.h"

#include <plat/wstr.h>

// Plays a burst of the bush's fragments on "a_serp" and a seagull animation on "a_chaika". Those
// two events return 0 once handled, while a Test call and other events return 1. The fragment list
// is refilled before each burst.
CLevel5::CLevel5() = default;
CLevel5::~CLevel5() = default;

void CLevel5::BuildFragments()
{
    BuildFragmentList(*this, NumberedNames(L"S_ChasticyKusta_0", 1, 33), mFragments);
}

int CLevel5::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
        BuildFragments();
    else if (plat::IEqualsAscii(event, L"a_serp"))
    {
        BuildFragments();
        StartFragmentBurst(mEffectParticles, mFragments, L"Back5_kust");
        return 0;
    }
    else if (plat::IEqualsAscii(event, L"a_chaika"))
    {
        PlayClickAnimation(*this, L"A_chaika");
        return 0;
    }
    return 1;
}
