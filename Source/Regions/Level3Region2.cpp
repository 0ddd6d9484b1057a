// The tutorial's crowbar region: its four hints, their chain driven by the episode's events, and the
// events held back while a hint waits for its object.
#include "Regions/Level3Region2.h"

#include "Interface/GamePanel.h"
#include "Interface/HintMenu.h"
#include "Profiles/UserInfo.h"

#include <plat/wstr.h>

#include <iterator>

namespace
{
// A tutorial hint: its box's target point and placement (clear queue 1, arrow 1, distance 0, fade 2).
struct STutorialHint
{
    const wchar_t* name;
    dvkmath::Vec3f target;
    int autoPlace;
    int hAnchor;
    int vAnchor;
};

constexpr STutorialHint kHints[] = {
    {L"HintVkladki", {1.0f, 0.0f, -276.0f}, 1, 1, 4},
    {L"HintLomPanel", {-289.0f, 0.0f, -268.0f}, 1, 1, 4},
    {L"HintLomZamok", {12.0f, 0.0f, 16.0f}, 0, 1, 0},
    {L"HintLomMouse", {-58.0f, 0.0f, 250.0f}, 0, 0, 4},
};

bool Is(const std::wstring& event, const wchar_t* name)
{
    return plat::IEqualsAscii(event, name);
}
} // namespace

// With tips switched off nothing happens here, not even the base's message. A text id outside
// kHints gets no box and goes straight to the base.
int CLevel3Region2::ShowMessage(const std::wstring& textId)
{
    if (gCurrentUser.mTips == 0)
        return 0;
    for (const STutorialHint& hint : kHints)
        if (textId == hint.name && mHintBox)
        {
            mHintBox->SelectHint(textId);
            mHintBox->ShowHint(hint.target, 1, 1, hint.autoPlace, 0.0f, 2.0f, hint.hAnchor, hint.vAnchor);
            // The name is made a wstring because comparing two wchar_t pointers would compare
            // addresses, not text.
            if (hint.name == std::wstring(L"HintVkladki") && gGamePanel)
                gGamePanel->SelectSide(0);
        }
    return CBaseRegion::ShowMessage(textId);
}

// Any event IsObjectEvent does not accept for this object is refused. The completing event is let
// through as well, after its hint has been ended with ShowSceneHint.
bool CLevel3Region2::PassGuarded(const std::wstring& event, const wchar_t* message, const wchar_t* kind,
                                 const wchar_t* name, const wchar_t* object, const wchar_t* doneEvent)
{
    if (!IsObjectEvent(event, L"simple", kind, name, object))
        return false;
    if (Is(event, doneEvent))
        ShowSceneHint(message);
    return true;
}

int CLevel3Region2::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    // The Test phase always answers 1, so the hint chain moves and events are held back only when
    // an event really runs.
    if (phase == ELogicPhase::Test || Is(event, L"a_back_start"))
        return 1;
    // The panel's use click is held back as long as the panel hint is the current message.
    if (Is(event, L"a_gp_click_use") && mMessageText == L"HintLomPanel")
        return 0;
    if (Is(event, L"a_hint_Vkladki_0"))
    {
        if (gCurrentUser.mTips != 0)
            RunLogicEvent(L"a_hint_Vkladki_1", ELogicPhase::Run);
        return 1;
    }
    if (Is(event, L"a_hint_Vkladki"))
        return ShowMessage(L"HintVkladki"), 1;
    if (Is(event, L"a_hint_LomPanel"))
    {
        // The chain moves on only from the tabs hint, so a repeated event, or one that comes at
        // another point, changes nothing.
        if (mMessageText == L"HintVkladki")
        {
            ShowSceneHint(L"HintVkladki");
            ShowMessage(L"HintLomPanel");
        }
        return 1;
    }
    if (Is(event, L"a_hint_LomZamok"))
        return ShowSceneHint(L"HintLomPanel"), ShowMessage(L"HintLomZamok"), 1;
    if (Is(event, L"a_hint_LomMouse"))
        return ShowMessage(L"HintLomMouse"), 1;
    if (Is(event, L"a_rehint_panel"))
        return ShowSceneHint(L"HintLomZamok"), ShowMessage(L"HintLomPanel"), 1;
    // The hint events above are handled before this check, so the chain can advance even while a
    // message is in front. Without a message in front, all other events pass.
    if (FrontState() != EBackState::Message)
        return 1;
    // For example, while the lock hint is shown, a push event of "Lom" on "TFP_Lom" gives 1 and an
    // event of some other object gives 0.
    if (mMessageText == L"HintLomZamok")
        return PassGuarded(event, L"HintLomZamok", L"push", L"Lom", L"TFP_Lom", L"del_push_Lom") ? 1 : 0;
    if (mMessageText == L"HintLomMouse")
        return PassGuarded(event, L"HintLomMouse", L"mouse", L"Lom01", L"TM_Lom01", L"del_mouse_Lom01") ? 1
                                                                                                        : 0;
    return 1;
}

void CLevel3Region2::OnItemDragEnd(const std::wstring& item)
{
    // Item and hint names are compared exactly, unlike the event names, which ignore ASCII case.
    if (item == L"Lom" && mMessageText == L"HintLomZamok" && mHintBox)
        RunLogicEvent(L"a_del_lom", ELogicPhase::Run);
}
