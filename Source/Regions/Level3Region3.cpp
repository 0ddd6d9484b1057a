// The sheet-of-paper region.
#include "Regions/Level3Region3.h"

#include "Objects/AnimObject3D.h"
#include "Regions/MaskDrawing.h"

#include <plat/wstr.h>

namespace
{

// Plays the sheet's blend at the region's start and again at each "a_list", and switches the depth
// test and face culling on just around the sheet's own drawing.
constexpr const wchar_t* kSheet = L"A_List";

} // namespace

int CLevel3Region3::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        SetCustomDraw(kSheet, 1);
        PlaySheet();
    }
    else if (plat::IEqualsAscii(event, L"a_list"))
        PlaySheet();
    return 1;
}

void CLevel3Region3::PlaySheet()
{
    // The cast gives null for a missing model or one of another type, and then nothing plays.
    if (auto* sheet = dynamic_cast<CAnimObject3D*>(GetObjectModel(kSheet)))
        sheet->PlayBlend();
}

void CLevel3Region3::DrawObject(SBackObject& object)
{
    if (object.mNameModel != kSheet)
    {
        CBaseRegion::DrawObject(object);
        return;
    }
    SetDepthTest(true);
    SetFaceCulling(true);
    CBaseRegion::DrawObject(object);
    SetFaceCulling(false);
    SetDepthTest(false);
}
