// Common control behaviour: attributes, event bits, commands, placement through the parent forms.
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/ScriptFunctions.h>

#include "internal/GuiSpace.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/ScreenQuads.h>
#include <dvkcore/XmlAccess.h>

#include <plat/win32types.h>
#include <plat/wstr.h>

#include <tinyxml.h>

#include <algorithm>

namespace dvkgame
{

SGuiSystems GuiSystemsOf(const CGameCore* core)
{
    if (!core)
        return {};
    return SGuiSystems{core->GetRender(), core->GetInput(), core->GetTextManager(), core->GetScript()};
}

CGUIBaseObject::CGUIBaseObject(CGameCore* core, CBaseObject* parent)
    : CBaseGeometryObject(core, parent), mSystems(GuiSystemsOf(core)),
      mGuiParent(dynamic_cast<CGUIBaseObject*>(parent))
{
}

CGUIBaseObject::CGUIBaseObject(const SGuiSystems& systems, CBaseObject* parent)
    : CBaseGeometryObject(nullptr, parent), mSystems(systems), mGuiParent(dynamic_cast<CGUIBaseObject*>(parent))
{
    SetRenderSystem(systems.render);
}

CGUIBaseObject::~CGUIBaseObject() = default;

int CGUIBaseObject::LoadProperty(TiXmlElement* element)
{
    if (!element)
        return E_FAIL;
    mKind = plat::Utf8ToWide(element->Value() ? element->Value() : "");
    ::ReadAttributeUpper(element, "Name", mName);
    ::ReadAttributeUpper(element, "Command", mCommand);
    ::ReadAttributeUpper(element, "CommandMove", mCommandMove);
    ::ReadAttributeUpper(element, "Model", mModel);
    ::ReadAttributeUpper(element, "Pick", mPick);
    internal::ReadRect(element, "Rect", mRect);
    internal::ReadColor(element, "Color", mColor);
    ::ReadAttributeUpper(element, "Visible", mVisible);
    ::ReadAttributeUpper(element, "Enable", mEnable);
    ::ReadAttributeUpper(element, "Alpha", mAlpha);
    return 0;
}

SGuiPointer CGUIBaseObject::MakePointer(CMouseCursor* cursor) const
{
    SGuiPointer pointer;
    const dvkcore::CInputSystem* input = mSystems.input;
    float px = 0, py = 0;
    if (cursor)
    {
        const auto position = cursor->GetPosition();
        px = position.x;
        py = position.y;
    }
    else if (input)
    {
        int x = 0, y = 0;
        input->GetMousePosition(x, y);
        px = static_cast<float>(x);
        py = static_cast<float>(y);
    }
    else
        return pointer;
    const auto map = internal::ScreenMapOf(mSystems.render);
    pointer.x = map.ToVirtualX(px);
    pointer.y = map.ToVirtualY(py);
    if (input)
    {
        pointer.pressed = input->IsButton(0, dvkcore::CInputSystem::kPressed);
        pointer.held = input->IsButton(0, dvkcore::CInputSystem::kHeld);
        pointer.released = input->IsButton(0, dvkcore::CInputSystem::kReleased);
    }
    return pointer;
}

int CGUIBaseObject::Update(float dt, CMouseCursor* cursor)
{
    UpdateControl(dt, MakePointer(cursor));
    return 0;
}

void CGUIBaseObject::UpdateControl(float, const SGuiPointer& pointer) { ComputeEvent(pointer); }

void CGUIBaseObject::ComputeEvent(const SGuiPointer& pointer)
{
    mEvent = 0;
    if (!mVisible || !mEnable)
    {
        mPressed = false;
        mWasOver = false;
        return;
    }
    const bool over = HitTest(pointer.x, pointer.y);
    if (over)
    {
        mEvent |= kGuiOver;
        if (!mWasOver)
            mEvent |= kGuiEntered;
    }
    if (over && pointer.pressed)
    {
        mPressed = true;
        mEvent |= kGuiDown;
    }
    if (mPressed && pointer.held)
        mEvent |= kGuiHeld;
    bool clicked = false;
    if (pointer.released)
    {
        if (over)
            mEvent |= kGuiUp;
        clicked = mPressed && over;
        mPressed = false;
    }
    mWasOver = over;
    if (clicked)
    {
        mEvent |= kGuiClicked;
        RunCommand(mCommand, 0);
    }
    if (over)
        RunCommand(mCommandMove, 0);
}

void CGUIBaseObject::RunCommand(const std::wstring& command, int argument)
{
    if (!command.empty() && mSystems.script)
        mSystems.script->Run(command, argument);
}

void CGUIBaseObject::Render()
{
    if (mVisible)
        RenderAlways();
}

void CGUIBaseObject::RenderAlways()
{
    if ((mColor >> 24) != 0)
        DrawQuad(mRect, mColor);
}

void CGUIBaseObject::DrawQuad(const dvkmath::Rect2f& rect, uint32_t argb, const dvkcore::CTexture* picture) const
{
    if (!mSystems.render)
        return;
    float l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    ToScreen(l, t);
    ToScreen(r, b);
    const auto map = internal::ScreenMapOf(mSystems.render);
    const float alpha = std::clamp(((argb >> 24) / 255.0f) * GetTotalAlpha(), 0.0f, 1.0f);
    const uint32_t color = (static_cast<uint32_t>(alpha * 255.0f + 0.5f) << 24) | (argb & 0xFFFFFF);
    std::vector<dvkcore::SScreenVertex> vertices;
    dvkcore::AddScreenQuad(vertices, map.ToPixels(dvkmath::Rect2f(l, t, r, b)), color);
    dvkcore::DrawScreenQuads(*mSystems.render, vertices, picture);
}

std::wstring CGUIBaseObject::GetDataFolder() const
{
    const CGUIForm* form = dynamic_cast<const CGUIForm*>(this);
    if (!form)
        form = OwnerForm(this);
    return form ? form->GetFolder() : std::wstring();
}

int CGUIBaseObject::Release(int) { return 0; }

int CGUIBaseObject::ReInit() { return 1; }

void CGUIBaseObject::ClearState()
{
    mEvent = 0;
    mPressed = false;
    mWasOver = false;
}

CGUIBaseObject* CGUIBaseObject::GetChild(const wchar_t*) { return nullptr; }

void CGUIBaseObject::SetFocus(int) {}

void CGUIBaseObject::SetEnable(int enable)
{
    mEnable = enable != 0;
    if (!mEnable)
        ClearState();
}

float CGUIBaseObject::GetTotalAlpha() const { return mGuiParent ? mAlpha * mGuiParent->GetTotalAlpha() : mAlpha; }

void CGUIBaseObject::ToScreen(float& x, float& y) const
{
    if (mGuiParent)
        mGuiParent->ToScreen(x, y);
}

dvkmath::Rect2f CGUIBaseObject::GetRectScreen() const
{
    float l = mRect.left, t = mRect.top, r = mRect.right, b = mRect.bottom;
    ToScreen(l, t);
    ToScreen(r, b);
    return dvkmath::Rect2f(std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b));
}

dvkmath::Rect2f CGUIBaseObject::GetRectRender() const
{
    return internal::ScreenMapOf(mSystems.render).ToPixels(GetRectScreen());
}

bool CGUIBaseObject::HitTest(float x, float y) const
{
    const auto r = GetRectScreen();
    return r.width > 0 && r.height > 0 && x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

} // namespace dvkgame
