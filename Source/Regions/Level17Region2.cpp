// The smoke puffs region.
#include "Regions/Level17Region2.h"

#include "Regions/MaskDrawing.h"

#include <plat/wstr.h>

namespace
{

// Draws smoke behind a mask, both in the smoke's turn; the mask's own turn draws nothing.
constexpr const wchar_t* kSmoke = L"A_Dim_01";
constexpr const wchar_t* kMask = L"S_Alfa";

} // namespace

int CLevel17Region2::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase != ELogicPhase::Test && plat::IEqualsAscii(event, L"a_back_start"))
    {
        SetCustomDraw(kSmoke, 1);
        SetCustomDraw(kMask, 1);
    }
    return 1;
}

void CLevel17Region2::DrawObject(SBackObject& object)
{
    if (object.mNameModel == kMask)
        return; // drawn in the smoke's turn
    if (object.mNameModel != kSmoke)
    {
        CBaseRegion::DrawObject(object);
        return;
    }
    SetDepthTest(true);
    // The mask at height 2 has to come first: its depth must be in place when the smoke follows at
    // -250, or nothing would hold the smoke back.
    DrawMaskAt(GetObjectModel(kMask), 2.0f);
    DrawAtHeight(object.mVisual, -250.0f);
    SetDepthTest(false);
}
