// Level 45: only "a_GarumStart" takes over the anchor.
#include "Levels/Level45.h"

#include <plat/wstr.h>

CLevel45::CLevel45() = default;
CLevel45::~CLevel45() = default;

int CLevel45::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_GarumStart"))
        StartShow(1);
    return 1;
}
