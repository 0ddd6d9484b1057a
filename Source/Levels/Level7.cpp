// Level 7: the sparrow's click animation.
#include "Levels/Level7.h"

#include "Levels/LevelEffects.h"

#include <plat/wstr.h>

CLevel7::CLevel7() = default;
CLevel7::~CLevel7() = default;

int CLevel7::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (!plat::IEqualsAscii(event, L"a_Vorobey"))
        return 1;
    // Handled in every phase; the animation plays only when the event runs.
    if (phase != ELogicPhase::Test)
        PlayClickAnimation(*this, L"O_Vorobeystat");
    return 0;
}
