// A one-line text entry: typed text (SDL text events through the input system) while it has the focus,
// Backspace, Delete, Left, Right, Home and End move and edit at a caret; at most MaxChar characters.
#pragma once

#include <dvkgame/GUIControls.h>

#include <string>

namespace dvkgame
{

class CGUIEditBox : public CGUIBaseObject
{
  public:
    using CGUIBaseObject::CGUIBaseObject;

    // Reads an EditBox element on its own (outside a form file); 0, or E_FAIL for a null element.
    int Load(TiXmlElement* element, int flags);
    using CGUIBaseObject::Load;
    // Rect, Font, FontHeight, Color (text), BackColor, MaxChar, Text.
    int LoadProperty(TiXmlElement* element) override;
    // A click in the box gives it the focus; while focused it takes the frame's typed text and keys.
    void UpdateControl(float dt, const SGuiPointer& pointer) override;
    void RenderAlways() override;
    int Release(int flags = 0) override;

    // The text (cut to MaxChar); the caret goes to its end.
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return mText; }
    void SetMaxChar(int maxChar) { mMaxChar = maxChar; }
    int GetMaxChar() const { return mMaxChar; }
    int GetCaret() const { return static_cast<int>(mCaret); }
    // 1 takes the focus from the form's other edit boxes; 0 gives it up.
    void SetFocus(int focus) override;
    int GetFocus() const override { return mFocus ? 1 : 0; }

  private:
    void TakeTypedText();

    SGuiText mTextLook;
    std::wstring mText;
    size_t mCaret = 0;
    int mMaxChar = 256;
    uint32_t mBackColor = 0x80000000;
    bool mFocus = false;
    float mBlink = 0;
};

} // namespace dvkgame
