// Level 2: the depth-tested rope and backpack.
#include "Levels/Level2.h"

#include "EngineGlobals.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

namespace
{

constexpr const wchar_t* kBackpack = L"S_AlfaRyukzak";
constexpr float kBackpackLift = 20.0f;

} // namespace

CLevel2::CLevel2() = default;
CLevel2::~CLevel2() = default;

int CLevel2::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test || !plat::IEqualsAscii(event, L"a_back_start"))
        return 1;
    SetObjectZTest(L"S_Verevka1_01", 1);
    SetObjectZTest(kBackpack, 1);
    dvkgame::CBaseGeometryObject* backpack = GetObjectModel(kBackpack);
    if (!backpack)
        return 1;
    auto* shaped = dynamic_cast<dvkgame::CStaticObject3D*>(backpack);
    if (shaped && gRenderSystem)
        shaped->GetMesh().SetRenderSeting(0, gRenderSystem->GetRenderSetingID(L"MT_TRUNCATE_ALPHA2"));
    // The start steps have put it back at its file place, so the lift does not add up over visits.
    backpack->AddPositionY3D(kBackpackLift);
    return 1;
}
