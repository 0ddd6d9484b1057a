// A GUI form: read from a form file (Data\Interface\*.xml), owns its child controls in file order,
// updates them (their commands run inside Update) and draws them; its pivot, position, scale and
// alpha move, scale and fade the whole form.
#pragma once

#include <dvkgame/GUIBaseObject.h>

#include <memory>
#include <string>
#include <vector>

namespace dvkgame
{

class CGUIForm : public CGUIBaseObject
{
  public:
    CGUIForm(CGameCore* core, CBaseObject* parent);
    CGUIForm(const SGuiSystems& systems, CBaseObject* parent);
    ~CGUIForm() override;

    // Opens the form file and reads its root element through LoadProperty; 0, or a negative value when
    // the file is missing or malformed (logged). `flags` is accepted for the game's calls.
    virtual int Load(const wchar_t* path, int flags);
    using CGUIBaseObject::Load;
    // The form's attributes (FileModel, FileTriangle, KeyText, Font, Rect, ...) and its controls; other
    // elements are left to derived forms.
    int LoadProperty(TiXmlElement* element) override;
    void UpdateControl(float dt, const SGuiPointer& pointer) override;
    void Render() override;
    void RenderAlways() override;
    int Release(int flags = 0) override;
    int ReInit() override;
    void ClearState() override;
    CGUIBaseObject* GetChild(const wchar_t* name) override;
    const CGUIBaseObject* FindChild(const std::wstring& name) const;

    int GetCountChild() const { return static_cast<int>(mChildren.size()); }
    CGUIBaseObject* GetChildAt(int index) const;
    CGUIBaseObject* AddChild(std::unique_ptr<CGUIBaseObject> child);

    // The form scales about its pivot with SetScaleX / SetScaleY and moves with SetPosition2D.
    float GetScaleX() const { return mScale.x; }
    float GetScaleY() const { return mScale.y; }

    const std::wstring& GetDefaultFileModel() const { return mFileModel; }
    const std::wstring& GetDefaultKeyText() const { return mKeyText; }
    const std::wstring& GetFileTriangle() const { return mFileTriangle; }
    const std::wstring& GetDefaultFont() const { return mFont; }
    // The folder of the form file (with a trailing separator), where its pictures are looked up first.
    const std::wstring& GetFolder() const;
    // A text of the form's text section (empty without a text manager or key).
    std::wstring GetFormText(const std::wstring& key) const;

    // Gives the keyboard focus to one edit box of the form (null: none).
    void SetFocusedChild(CGUIBaseObject* child);
    CGUIBaseObject* GetFocusedChild() const { return mFocused; }

  protected:
    // Makes the control of a child element ("Button", "Label", ...), null for elements that are not
    // controls.
    virtual std::unique_ptr<CGUIBaseObject> CreateControl(const std::string& kindUpper);
    void LoadBackModels(TiXmlElement* element);

    std::vector<std::unique_ptr<CGUIBaseObject>> mChildren;
    std::vector<std::unique_ptr<CStaticObject3D>> mBackModels; // `Back`: drawn before the controls
    CGUIBaseObject* mFocused = nullptr;
    unsigned mGeneration = 0; // counts Release calls (a command may release the form in Update)
    std::wstring mFileModel;
    std::wstring mFileTriangle;
    std::wstring mKeyText;
    std::wstring mFont;
    std::wstring mFolder;
};

// The form a control belongs to (its nearest form parent), or null.
CGUIForm* OwnerForm(const CGUIBaseObject* control);

} // namespace dvkgame
