// Form files, child controls in file order, placement of the whole form.
#include "internal/GuiSpace.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GUIEditBox.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/GUIMessageBox.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TextManager.h>
#include <plat/fs.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <tinyxml.h>

namespace dvkgame
{

namespace
{
// Builds a form from an XML file, owns its child controls in file order, and passes updates,
// drawing and release down to them. Load parses the file and hands the root to LoadProperty, which
// makes each child through CreateControl; a nested FORM element takes the same path without a file
// of its own. Controls climb back through OwnerForm for texts and focus. Commands run during an
// update may release the controls, so UpdateControl watches mAlive and mGeneration.
const wchar_t* kSource = L".\\engine\\dvkgame\\GUIForm";
}

// The search starts at the parent, so a form is never its own owner and an outermost form gets
// null. The loops in GetFormText and GetFolder end because of this.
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
    // The file is parsed before Release, so a form that fails to load keeps its present controls.
    if (!LoadXmlFile(doc, file) || !doc.RootElement())
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__, L"Form %s can not be loaded.",
                        file.c_str());
        return E_FAIL;
    }
    Release(0);
    // Set before LoadProperty, since LoadBackModels looks for the model file in this folder.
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
    // The font and KeyText must be read before the children, which ask for them through
    // GetDefaultFont and GetFormText while loading.
    ReadAttributeUpper(element, "Font", mFont);
    LoadBackModels(element);
    float x = 0, y = 0;
    if (internal::ReadPoint(element, "Pivot", x, y))
        KorectOpornPoint2D(dvkmath::Vec3f(x, y, 0), 1, 1);
    if (internal::ReadPoint(element, "Position", x, y))
        SetPosition2D(dvkmath::Vec3f(x, y, 0), 1);
    for (TiXmlElement* e = IterateChildrenElement(element, nullptr); e;
         e = IterateChildrenElement(element, e))
    {
        auto control = CreateControl(plat::AsciiUpper(std::string_view(e->Value() ? e->Value() : "")));
        if (!control)
            continue; // left to derived forms
        // A control that fails to load is reported and dropped; the rest of the form still loads.
        if (control->LoadProperty(e) < 0)
        {
            dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__,
                            L"Form %s: control %s can not be read.", mName.c_str(),
                            control->GetName().c_str());
            continue;
        }
        AddChild(std::move(control));
    }
    return 0;
}

void CGUIForm::LoadBackModels(TiXmlElement* element)
{
    // Cleared before the early return, so loading again without a Back attribute leaves no old
    // models.
    mBackModels.clear();
    std::wstring names;
    if (!mSystems.render || mFileModel.empty() || !ReadAttributeUpper(element, "Back", names))
        return;
    // A file in the form's folder wins; otherwise the path is used as written.
    const std::wstring file =
        plat::fs::Exists(GetFolder() + mFileModel) ? GetFolder() + mFileModel : mFileModel;
    size_t start = 0;
    // For "A, B" the pass that takes "B" ends at 4, the length, and sets start to 5, which stops
    // the loop.
    while (start <= names.size())
    {
        size_t end = names.find(L',', start);
        if (end == std::wstring::npos)
            end = names.size();
        std::wstring name = names.substr(start, end - start);
        // For a name of spaces only, the search gives npos and everything is erased; the next line
        // then erases from 0, which is harmless on an empty string.
        name.erase(0, name.find_first_not_of(L' '));
        name.erase(name.find_last_not_of(L' ') + 1);
        start = end + 1;
        if (name.empty())
            continue;
        auto model = std::make_unique<CStaticObject3D>(nullptr, nullptr);
        model->SetRenderSystem(mSystems.render);
        if (model->LoadModel(file, name, 8, 0))
            mBackModels.push_back(std::move(model));
    }
}

// The kind must already be in upper case. An unknown kind gives null, which LoadProperty skips
// without a report.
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

// Takes ownership. The returned pointer is good until Release clears the children.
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
    return name ? const_cast<CGUIBaseObject*>(FindChild(name)) : nullptr;
}

// An exact match anywhere wins over one that differs only in case, so "OK" is found even behind an
// earlier "ok". Only direct children are searched, and the first of equal names is returned.
const CGUIBaseObject* CGUIForm::FindChild(const std::wstring& name) const
{
    for (const auto& child : mChildren)
        if (child->GetName() == name)
            return child.get();
    for (const auto& child : mChildren)
        if (plat::IEqualsAscii(child->GetName(), name))
            return child.get();
    return nullptr;
}

void CGUIForm::UpdateControl(float dt, const SGuiPointer& pointer)
{
    ComputeEvent(pointer);
    RunEventCommands();
    // Children are updated by index: a command may add controls while it runs; one that releases the
    // form's controls, or an outer form and this one with it, ends the walk.
    const std::weak_ptr<char> alive = mAlive;
    const unsigned generation = mGeneration;
    // The alive test must come first: once the form is destroyed, its members mGeneration and
    // mChildren can't be read.
    for (size_t i = 0; !alive.expired() && generation == mGeneration && i < mChildren.size(); ++i)
    {
        CGUIBaseObject* child = mChildren[i].get();
        // In a hidden or disabled form the children are cleared instead of updated, so the pointer
        // does not reach them.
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
    // Drawn back to front: the form's own look, the back models, then the children, later ones
    // over earlier ones.
    CGUIBaseObject::RenderAlways();
    const dvkmath::Mat4f placement = GetPlacementMatrix();
    for (const auto& model : mBackModels)
    {
        // Set on every draw, so the models follow the form's current placement and alpha.
        model->SetWorldMatrix3D(placement);
        model->SetAlpha(GetTotalAlpha());
        model->Render();
    }
    for (const auto& child : mChildren)
        child->Render();
}

int CGUIForm::Release(int flags)
{
    for (const auto& child : mChildren)
        child->Release(flags);
    // Tells an UpdateControl loop that is still running that its children are gone.
    ++mGeneration;
    mChildren.clear();
    mBackModels.clear();
    // The focused child has just been destroyed, so the pointer must not outlive it.
    mFocused = nullptr;
    return 0;
}

int CGUIForm::ReInit()
{
    CGUIBaseObject::ReInit();
    for (const auto& model : mBackModels)
        model->ReInit();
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

// The nearest form outwards with a KeyText supplies the section to look in; when none has one, the
// key is looked up alone. An empty key or no text manager gives an empty string.
std::wstring CGUIForm::GetFormText(const std::wstring& key) const
{
    if (key.empty() || !mSystems.text)
        return {};
    for (const CGUIForm* form = this; form; form = OwnerForm(form))
        if (!form->mKeyText.empty())
            return mSystems.text->GetText(form->mKeyText.c_str(), key.c_str());
    return mSystems.text->GetText(key.c_str());
}

// A nested form without a folder uses that of the nearest outer form that has one. The reference
// points into that form, so it lasts no longer than it does.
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
    // Changed before the old child is told, so its SetFocus(0) sees that it is no longer the
    // focused one and does not clear the new focus.
    mFocused = child;
    if (old)
        old->SetFocus(0);
}

} // namespace dvkgame
