// Level 13: no reactions of its own.
#include "Levels/Level13.h"

CLevel13::CLevel13() = default;
CLevel13::~CLevel13() = default;

int CLevel13::OnLogicEvent(const std::wstring& /*event*/, ELogicPhase /*phase*/)
{
    return 1;
}
