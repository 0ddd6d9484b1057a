// Level 0: the portal hint.
#include "Levels/Level0.h"

#include "Interface/HintMenu.h"

#include <plat/wstr.h>

namespace
{

constexpr const wchar_t* kPortalHint = L"HintPortal";

} // namespace

CLevel0::CLevel0() = default;
CLevel0::~CLevel0() = default;

int CLevel0::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_hint_portal"))
        ShowMessage(kPortalHint);
    return 1;
}

int CLevel0::ShowMessage(const std::wstring& textId)
{
    if (textId == kPortalHint && mHintBox)
    {
        mHintBox->SelectHint(textId);
        // Right of and above the portal, with the arrow; the queue cleared.
        mHintBox->ShowHint({50.0f, 0.0f, -15.0f}, 1, 1, 0, 0.0f, 2.0f, 2, 8);
    }
    return CBaseLevel::ShowMessage(textId);
}
