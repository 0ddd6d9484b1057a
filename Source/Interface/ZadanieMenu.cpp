// The task-tip popup: shows its pending tip, closes by itself 5 seconds later, on a click over it, or
// when a newer tip is waiting.
#include "Interface/ZadanieMenu.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/MouseCursor.h>

namespace
{
constexpr float kShowSeconds = 5.0f;
}

CZadanieMenu::CZadanieMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent) : CGUIForm(core, parent) {}

bool CZadanieMenu::IsCursorOver(dvkgame::CMouseCursor* cursor)
{
    if (!mShown || !cursor)
        return false;
    const dvkmath::Vec3f at = cursor->GetPosition();
    return HitTest(at.x, at.y);
}

void CZadanieMenu::ClearState()
{
    CGUIForm::ClearState();
    mShown = false;
    mShownTime = 0.0f;
}

void CZadanieMenu::SetTip(const std::wstring& text, int kind)
{
    mPendingText = text;
    mPendingKind = kind;
}

int CZadanieMenu::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!mShown)
    {
        if (mPendingText.empty())
            return 0;
        if (auto* label = dynamic_cast<dvkgame::CGUILabel*>(GetChild(L"L_Text")))
            label->SetText(mPendingText);
        mPendingText.clear();
        mShown = true;
        mShownTime = 0.0f;
        return 0;
    }
    CGUIForm::Update(dt, cursor);
    mShownTime += dt;
    const dvkcore::CInputSystem* input = GetSystems().input;
    const bool clicked = input && input->IsButton(0, 1) && IsCursorOver(cursor);
    if (mShownTime >= kShowSeconds || clicked || !mPendingText.empty())
    {
        mShown = false;
        return 1;
    }
    return 0;
}

void CZadanieMenu::Render()
{
    if (mShown)
        CGUIForm::Render();
}
