// The brush region.
#include "Regions/Level5Region2.h"

#include "Objects/ROMoveSpline.h"
#include "Regions/MaskDrawing.h"

#include <plat/wstr.h>

namespace
{

// Runs a spline animation on request and combines it with a mask. The start event flags both
// models for custom drawing, and a later event rewinds the spline and plays it through. DrawObject
// then renders the pair in the mask's turn.
constexpr const wchar_t* kBrush = L"S_Kist";
constexpr const wchar_t* kMask = L"S_AlfaKist";

} // namespace

int CLevel5Region2::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        SetCustomDraw(kMask, 1);
        SetCustomDraw(kBrush, 1);
    }
    else if (plat::IEqualsAscii(event, L"a_kist"))
    {
        // A missing model or one of another class gives null here, and the event then does
        // nothing.
        if (auto* brush = dynamic_cast<CROMoveSpline*>(GetObjectModel(kBrush)))
        {
            brush->Restart();
            brush->PlayOnce();
        }
    }
    return 1;
}

void CLevel5Region2::DrawObject(SBackObject& object)
{
    if (object.mNameModel == kBrush)
        return; // drawn in the mask's turn
    if (object.mNameModel != kMask)
    {
        CBaseRegion::DrawObject(object);
        return;
    }
    SetDepthTest(true);
    // The mask has to come before the brush, since it hides only what is drawn after it.
    DrawMask(object.mVisual);
    if (dvkgame::CBaseGeometryObject* brush = GetObjectModel(kBrush))
        brush->Render();
    SetDepthTest(false);
}
