// Form files, child controls in file order, placement of the whole form.
#include <dvkgame/GUIControls.h>
#include <dvkgame/GUIEditBox.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/GUIMessageBox.h>
#include <dvkgame/TextManager.h>

#include "internal/GuiSpace.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>

#include <plat/win32types.h>
#include <plat/wstr.h>

#include <tinyxml.h>

namespace dvkgame
{

namespace
{
const wchar_t* kSource = L".\\engine\\dvkgame\\GUIForm";
}

CGUIForm* OwnerForm(const CGUIBaseObject* control)
{
    for (CGUIBaseObject* p = control ? control->GetGuiParent() : nullptr; p; p = p->GetGuiParent())
        if (auto* form = dynamic_cast<CGUIForm*>(p))
            return form;
    return nullptr;
}

CGUIForm::CGUIForm(CGameCore* core, CBaseObject* parent) : CGUIBaseObject(core, parent) {}

CGUIForm::CGUIForm(const SGuiSystems& systems, CBaseObject* parent) : CGUIBaseObject(systems, parent) {}

CGUIForm::~CGUIForm() = default;

int CGUIForm::Load(const wchar_t* path, int)
{
    const std::wstring file = path ? path : L"";
    TiXmlDocument doc;
    if (!LoadXmlFile(doc, file) || !doc.RootElement())
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__, L"Form %s can not be loaded.", file.c_str());
        return E_FAIL;
    }
    Release(0);
    mFolder = internal::FolderOf(file);
    return LoadProperty(doc.RootElement());
}

int CGUIForm::LoadProperty(TiXmlElement* element)
{
    if (CGUIBaseObject::LoadProperty(element) < 0)
        return E_FAIL;
    ReadAttributeUpper(element, "FileModel", mFileModel);
    ReadAttributeUpper(element, "FileTriangle", mFileTriangle);
    ReadAttributeUpper(element, "KeyText", mKeyText);
    ReadAttributeUpper(element, "Font", mFont);
    float x = 0, y = 0;
    if (internal::ReadPoint(element, "Pivot", x, y))
        KorectOpornPoint2D(dvkmath::Vec3f(x, y, 0), 1, 1);
    if (internal::ReadPoint(element, "Position", x, y))
        SetPosition2D(dvkmath::Vec3f(x, y, 0), 1);
    for (TiXmlElement* e = IterateChildrenElement(element, nullptr); e; e = IterateChildrenElement(element, e))
    {
        auto control = CreateControl(plat::AsciiUpper(std::string_view(e->Value() ? e->Value() : "")));
        if (!control)
            continue; // left to derived forms
        if (control->LoadProperty(e) < 0)
        {
            dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__, L"Form %s: control %s can not be read.",
                            mName.c_str(), control->GetName().c_str());
            continue;
        }
        AddChild(std::move(control));
    }
    return 0;
}

std::unique_ptr<CGUIBaseObject> CGUIForm::CreateControl(const std::string& kind)
{
    if (kind == "BUTTON")
        return std::make_unique<CGUIButton>(mSystems, this);
    if (kind == "LABEL")
        return std::make_unique<CGUILabel>(mSystems, this);
    if (kind == "PICTURE")
        return std::make_unique<CGUIPicture>(mSystems, this);
    if (kind == "CHECKBOX")
        return std::make_unique<CGUICheckBox>(mSystems, this);
    if (kind == "SLIDER")
        return std::make_unique<CGUISlider>(mSystems, this);
    if (kind == "LISTBOX")
        return std::make_unique<CGUIListBox>(mSystems, this);
    if (kind == "EDITBOX")
        return std::make_unique<CGUIEditBox>(mSystems, this);
    if (kind == "FORM")
        return std::make_unique<CGUIForm>(mSystems, this);
    if (kind == "MESSAGEBOX")
        return std::make_unique<CGUIMessageBox>(mSystems, this);
    return nullptr;
}

CGUIBaseObject* CGUIForm::AddChild(std::unique_ptr<CGUIBaseObject> child)
{
    if (!child)
        return nullptr;
    mChildren.push_back(std::move(child));
    return mChildren.back().get();
}

CGUIBaseObject* CGUIForm::GetChildAt(int index) const
{
    return index >= 0 && index < GetCountChild() ? mChildren[index].get() : nullptr;
}

CGUIBaseObject* CGUIForm::GetChild(const wchar_t* name)
{
    if (!name)
        return nullptr;
    const std::wstring wanted = name;
    for (const auto& child : mChildren)
        if (child->GetName() == wanted)
            return child.get();
    for (const auto& child : mChildren)
        if (plat::IEqualsAscii(child->GetName(), wanted))
            return child.get();
    return nullptr;
}

void CGUIForm::UpdateControl(float dt, const SGuiPointer& pointer)
{
    ComputeEvent(pointer);
    // Children are updated by index: a command may add controls to the form while it runs.
    for (size_t i = 0; i < mChildren.size(); ++i)
    {
        CGUIBaseObject* child = mChildren[i].get();
        if (mVisible && mEnable && child->GetVisible() && child->GetEnable())
            child->UpdateControl(dt, pointer);
        else
            child->ClearState();
    }
}

void CGUIForm::Render()
{
    if (mVisible)
        RenderAlways();
}

void CGUIForm::RenderAlways()
{
    CGUIBaseObject::RenderAlways();
    for (const auto& child : mChildren)
        child->Render();
}

int CGUIForm::Release(int flags)
{
    for (const auto& child : mChildren)
        child->Release(flags);
    mChildren.clear();
    mFocused = nullptr;    return 0;
}

int CGUIForm::ReInit()
{
    for (const auto& child : mChildren)
        child->ReInit();
    return 1;
}

void CGUIForm::ClearState()
{
    CGUIBaseObject::ClearState();
    for (const auto& child : mChildren)
        child->ClearState();
}

void CGUIForm::KorectOpornPoint2D(const dvkmath::Vec3f& point, int useX, int useY)
{
    if (useX)
        mPivotX = mPositionX = point.x;
    if (useY)
        mPivotY = mPositionY = point.y;
}

void CGUIForm::SetPosition2D(const dvkmath::Vec3f& point, int flags)
{
    mPositionX = point.x;
    mPositionY = point.y;
    CGUIBaseObject::SetPosition2D(point, flags);
}

void CGUIForm::ToScreen(float& x, float& y) const
{
    x = mPositionX + (x - mPivotX) * mScale.x;
    y = mPositionY + (y - mPivotY) * mScale.y;
    CGUIBaseObject::ToScreen(x, y);
}

std::wstring CGUIForm::GetFormText(const std::wstring& key) const
{
    if (key.empty() || !mSystems.text)
        return {};
    for (const CGUIForm* form = this; form; form = OwnerForm(form))
        if (!form->mKeyText.empty())
            return mSystems.text->GetText(form->mKeyText.c_str(), key.c_str());
    return mSystems.text->GetText(key.c_str());
}

const std::wstring& CGUIForm::GetFolder() const
{
    if (mFolder.empty())
        if (const CGUIForm* owner = OwnerForm(this))
            return owner->GetFolder();
    return mFolder;
}

void CGUIForm::SetFocusedChild(CGUIBaseObject* child)
{
    if (mFocused == child)
        return;
    CGUIBaseObject* old = mFocused;
    mFocused = child;
    if (old)
        old->SetFocus(0);
}

} // namespace dvkgame
