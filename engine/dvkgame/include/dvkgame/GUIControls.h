// The controls of the form files: button, label, picture, check box, slider and list box.
// Each is drawn from its pictures (or flat colours) in its states and hit-tested on its rectangle.
#pragma once

#include <dvkcore/Font.h>
#include <dvkcore/Texture.h>
#include <dvkgame/GUIBaseObject.h>

#include <array>
#include <string>
#include <vector>

namespace dvkgame
{

// Pictures and fills of a control in its states.
struct SGuiLook
{
    enum EState
    {
        kNormal,
        kOver,
        kDown,
        kDisabled,
        kStateCount
    };
    std::array<dvkcore::CTexture, kStateCount> pictures;
    std::array<uint32_t, kStateCount> colors{0, 0, 0, 0};

    // Reads `<prefix>`, `<prefix>Sel`, `<prefix>Down`, `<prefix>Dis` pictures and `<colorPrefix>`,
    // `<colorPrefix>Sel`, `<colorPrefix>Down`, `<colorPrefix>Dis` fills of the element.
    void Load(const CGUIBaseObject& owner, const TiXmlElement* element, const char* prefix,
              const char* colorPrefix = "Color");
    void Release();
    // Whether anything is drawn in the normal state.
    bool HasNormal() const { return !pictures[kNormal].IsEmpty() || colors[kNormal] != 0; }
    // Draws the state's look into a rectangle of the owner's units. A state without a look of its own
    // falls back to the normal one; the disabled state then draws it greyed, so that it can be told.
    void Draw(const CGUIBaseObject& owner, const dvkmath::Rect2f& rect, EState state) const;
};

// The greyed form of a colour (its alpha kept): what a disabled control without a look of its own shows.
uint32_t GreyedColor(uint32_t argb);

// Text drawing of a control: a font created on first use from the control's font name and height.
struct SGuiText
{
    std::wstring fontName;
    int fontHeight = 0; // 0: the default font description's height
    uint32_t color = 0xFFFFFFFF;
    uint32_t format = dvkcore::DT_LEFT | dvkcore::DT_VCENTER;
    bool aligned = false; // the element gave Align
    dvkcore::CFont font;
    bool tried = false;

    void Load(const CGUIBaseObject& owner, const TiXmlElement* element);
    // The font, created when needed; null without a renderer or when it can not be made.
    dvkcore::CFont* Font(const CGUIBaseObject& owner);
    // Draws `text` into a rectangle of the owner's units; greyed while the owner is disabled (itself or
    // through a form it belongs to).
    void Draw(const CGUIBaseObject& owner, const dvkmath::Rect2f& rect, const std::wstring& text);
    void Release();
};

class CGUIButton : public CGUIBaseObject
{
  public:
    using CGUIBaseObject::CGUIBaseObject;
    int LoadProperty(TiXmlElement* element) override;
    void RenderAlways() override;
    int Release(int flags = 0) override;
    void SetText(const std::wstring& text) { mText = text; }
    const std::wstring& GetText() const { return mText; }

  protected:
    SGuiLook mLook;
    SGuiText mTextLook;
    std::wstring mText;
};

class CGUILabel : public CGUIBaseObject
{
  public:
    using CGUIBaseObject::CGUIBaseObject;
    // Color is the text colour; KeyText resolves a key of the form's text section, Text a literal.
    int LoadProperty(TiXmlElement* element) override;
    void RenderAlways() override;
    int Release(int flags = 0) override;
    void SetText(const std::wstring& text) { mText = text; }
    const std::wstring& GetText() const { return mText; }
    // Shows the number as its text.
    void SetNumber(int number);
    int GetNumber() const { return mNumber; }
    dvkcore::CFont* GetFont() { return mTextLook.Font(*this); }
    // Word wrap within the rectangle (the element's Wrap), or lines only at line breaks.
    void SetWrap(bool wrap);
    // The text's DT_* layout flags.
    uint32_t GetFormat() const { return mTextLook.format; }

  protected:
    SGuiText mTextLook;
    std::wstring mText;
    int mNumber = 0;
};

class CGUIPicture : public CGUIBaseObject
{
  public:
    using CGUIBaseObject::CGUIBaseObject;
    int LoadProperty(TiXmlElement* element) override;
    void RenderAlways() override;
    int Release(int flags = 0) override;

  protected:
    SGuiLook mLook;
};

class CGUICheckBox : public CGUIBaseObject
{
  public:
    using CGUIBaseObject::CGUIBaseObject;
    int LoadProperty(TiXmlElement* element) override;
    // Toggles on a click (before the command runs).
    void UpdateControl(float dt, const SGuiPointer& pointer) override;
    void RenderAlways() override;
    int Release(int flags = 0) override;
    void SetCheck(int check) { mCheck = check != 0; }
    int GetCheck() const { return mCheck ? 1 : 0; }
    void SetText(const std::wstring& text) { mText = text; }
    const std::wstring& GetText() const { return mText; }

  protected:
    SGuiLook mLook;
    SGuiLook mLookChecked;
    SGuiText mTextLook;
    std::wstring mText;
    bool mCheck = false;
};

// A horizontal slider: its rectangle is the track; the position runs 0..1 from left to right in steps.
class CGUISlider : public CGUIBaseObject
{
  public:
    using CGUIBaseObject::CGUIBaseObject;
    int LoadProperty(TiXmlElement* element) override;
    // A press on the track moves the thumb there; dragging moves it while the button is held.
    void UpdateControl(float dt, const SGuiPointer& pointer) override;
    void RenderAlways() override;
    int Release(int flags = 0) override;
    void SetStep(float step) { mStep = step; }
    // Clamped to 0..1 and snapped to the step.
    void SetPosition(float position);
    float GetPosition() const { return mPosition; }

  protected:
    SGuiLook mLook;
    SGuiLook mThumb;
    float mStep = 0.0f;
    float mPosition = 0.0f;
    float mThumbWidth = 16.0f;
    bool mDragging = false;
};

// Rows of text; a click on a drawn row selects it, the wheel over the list scrolls it a row a step; a
// click on a row's delete cell (the square at its right end) selects the row, then runs CommandDelete
// with the row index.
class CGUIListBox : public CGUIBaseObject
{
  public:
    using CGUIBaseObject::CGUIBaseObject;
    int LoadProperty(TiXmlElement* element) override;
    void UpdateControl(float dt, const SGuiPointer& pointer) override;
    void RenderAlways() override;
    int Release(int flags = 0) override;
    int GetCountRow() const { return static_cast<int>(mRows.size()); }
    void ClearRows();
    void AddRow(const std::wstring& text);
    // The row's text, empty for an index out of range.
    const std::wstring& GetRowText(int index) const;
    // The selected row, or -1.
    int GetSelect() const { return mSelect; }
    // Selects a row (-1 or an index out of range: none) and scrolls it into view.
    void SetSelect(int index);
    // The first row shown; rows scroll so that the selected one stays in view.
    int GetFirstRow() const { return mFirstRow; }
    void SetFirstRow(int row);
    int GetVisibleRows() const;

  protected:
    // The row under a virtual-screen point, or -1; `onDelete` tells whether it is the delete cell.
    int RowAt(float x, float y, bool& onDelete) const;

    SGuiText mTextLook;
    SGuiLook mRowSel;
    SGuiLook mDelete;
    std::wstring mCommandDelete;
    std::vector<std::wstring> mRows;
    float mRowHeight = 32.0f;
    int mSelect = -1;
    int mFirstRow = 0;
    bool mHasDelete = false;
};

} // namespace dvkgame
