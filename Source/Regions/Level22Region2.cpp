// The region of the smoke behind a mask.
#include "Regions/Level22Region2.h"

#include "Regions/MaskDrawing.h"

#include <plat/wstr.h>

namespace
{

constexpr const wchar_t* kMask = L"S_Alfa";
constexpr const wchar_t* kSmoke[] = {L"A_Dym_01", L"A_Dym_02", L"A_Dym_03"};

} // namespace

int CLevel22Region2::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase != ELogicPhase::Test && plat::IEqualsAscii(event, L"a_back_start"))
        for (const wchar_t* name : {kMask, kSmoke[0], kSmoke[1], kSmoke[2]})
        {
            SetCustomDraw(name, 1);
            SetObjectZTest(name, 1);
        }
    return 1;
}

void CLevel22Region2::DrawObject(SBackObject& object)
{
    if (object.mNameModel != kSmoke[0])
    {
        CBaseRegion::DrawObject(object);
        return;
    }
    // The scene base has turned the depth test on for this object.
    DrawMaskAt(GetObjectModel(kMask), 100.0f);
    for (const wchar_t* name : kSmoke)
        DrawAtHeight(GetObjectModel(name), -250.0f);
    SetDepthTest(false);
}
