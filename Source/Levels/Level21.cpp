// Level 21: the fragment burst.
#include "Levels/Level21.h"

#include <plat/wstr.h>

// Rebuilds the splinter list at the start of a visit and on "a_okno", which also starts the burst.
// Every event passes on.
CLevel21::CLevel21() = default;
CLevel21::~CLevel21() = default;

int CLevel21::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    const bool burst = plat::IEqualsAscii(event, L"a_okno");
    if (burst || plat::IEqualsAscii(event, L"a_back_start"))
        BuildFragmentList(*this, NumberedNames(L"S_Oskolki_0", 1, 23), mFragments);
    // Comes after the build, since the burst takes its pieces from that list.
    if (burst)
        StartFragmentBurst(mEffectParticles, mFragments, L"Back21_steklo");
    return 1;
}
