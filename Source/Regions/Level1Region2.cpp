// The sharpener region.
#include "Regions/Level1Region2.h"

#include "Regions/MaskDrawing.h"

#include <plat/wstr.h>

namespace
{

// Layers a steam mask and a sharpener over the region's picture, using fixed heights and the depth
// test. The mask has no case of its own in DrawObject; it is added in the picture's turn.
constexpr const wchar_t* kPicture = L"S_Regkamera";
constexpr const wchar_t* kSharpener = L"S_Zatochka";
constexpr const wchar_t* kSteamMask = L"S_AlfaPar";

} // namespace

int CLevel1Region2::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase != ELogicPhase::Test && plat::IEqualsAscii(event, L"a_back_start"))
    {
        SetCustomDraw(kPicture, 1);
        SetCustomDraw(kSharpener, 1);
    }
    return 1;
}

void CLevel1Region2::DrawObject(SBackObject& object)
{
    if (object.mNameModel == kPicture)
    {
        CBaseRegion::DrawObject(object);
        SetDepthTest(true);
        DrawMaskAt(GetObjectModel(kSteamMask), 10.0f);
        SetDepthTest(false);
    }
    else if (object.mNameModel == kSharpener)
    {
        // The depth test is switched on just for this model and off again, so later objects are
        // not affected by it.
        SetDepthTest(true);
        DrawAtHeight(object.mVisual, 2.0f);
        SetDepthTest(false);
    }
    else
        CBaseRegion::DrawObject(object);
}
