// Level 25: the rat's paths.
#include "Levels/Level25.h"

#include "Objects/ROMoveSpline.h"

#include <plat/wstr.h>

// Switches the rat's models on two logic events: leaving plays one path from its start and stops
// the turning model, coming plays another path. Every event passes on.
CLevel25::CLevel25() = default;
CLevel25::~CLevel25() = default;

int CLevel25::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_krisa_uhodit"))
    {
        // The cast gives null both for a missing model and for one of another type, so either is
        // skipped.
        if (auto* leaving = dynamic_cast<CROMoveSpline*>(GetObjectModel(L"O_Krisa_yhodit_01")))
            leaving->PlayOnceFromStart();
        if (dvkgame::CBaseGeometryObject* turning = GetObjectModel(L"O_Krisa_razvorachivaetsya_01"))
            turning->Stop(0);
    }
    else if (plat::IEqualsAscii(event, L"a_krisa_prihodit"))
    {
        if (auto* coming = dynamic_cast<CROMoveSpline*>(GetObjectModel(L"O_Krisa_prixodit_01")))
            coming->PlayOnceFromStart();
    }
    return 1;
}
