// Level 36: the fragment burst.
#include "Levels/Level36.h"

#include <plat/wstr.h>

// Rebuilds the list of stone fragments on the start event and on the burst event, and on the
// latter hands the fresh list to the particle effects.
CLevel36::CLevel36() = default;
CLevel36::~CLevel36() = default;

int CLevel36::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    // A test call must change nothing.
    if (phase == ELogicPhase::Test)
        return 1;
    const bool burst = plat::IEqualsAscii(event, L"a_babax");
    if (burst || plat::IEqualsAscii(event, L"a_back_start"))
        BuildFragmentList(*this, NumberedNames(L"S_ChasticyKamnya_0", 1, 20), mFragments);
    if (burst)
        StartFragmentBurst(mEffectParticles, mFragments, L"Back36_kamni");
    return 1;
}
