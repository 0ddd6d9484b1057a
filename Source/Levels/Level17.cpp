// Level 17: the wall's fragment burst.
#include "Levels/Level17.h"

#include <plat/wstr.h>

// Builds the list of fragments at the start of a visit and again on "a_stena", which then starts
// the burst from the fresh list. Every event passes on.
CLevel17::CLevel17() = default;
CLevel17::~CLevel17() = default;

void CLevel17::BuildFragments()
{
    // Three fragment models, each thrown twice.
    std::vector<std::wstring> names;
    // The name endings come out as 01, 02, 03, 01, 02, 03.
    for (int i = 1; i <= 6; ++i)
        names.push_back(L"S_ChasticySteny_0" + std::to_wstring((i - 1) % 3 + 1));
    BuildFragmentList(*this, names, mFragments);
}

int CLevel17::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
        BuildFragments();
    else if (plat::IEqualsAscii(event, L"a_stena"))
    {
        BuildFragments();
        StartFragmentBurst(mEffectParticles, mFragments, L"Back17_stena");
    }
    return 1;
}
