// Level 6: every event goes on.
#include "Levels/Level6.h"

CLevel6::CLevel6() = default;
CLevel6::~CLevel6() = default;

int CLevel6::OnLogicEvent(const std::wstring&, ELogicPhase)
{
    return 1;
}
