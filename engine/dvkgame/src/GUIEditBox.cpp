// Edit box: focus, typed text, caret keys.
#include "internal/GuiSpace.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/GUIEditBox.h>
#include <dvkgame/GUIForm.h>
#include <plat/win32types.h>

#include <cmath>

namespace dvkgame
{

namespace
{
// Windows virtual-key codes of the editing keys.
constexpr int kVkBack = 0x08;
constexpr int kVkEnd = 0x23;
constexpr int kVkHome = 0x24;
constexpr int kVkLeft = 0x25;
constexpr int kVkRight = 0x27;
constexpr int kVkDelete = 0x2E;
} // namespace

int CGUIEditBox::Load(TiXmlElement* element, int)
{
    return LoadProperty(element);
}

int CGUIEditBox::LoadProperty(TiXmlElement* element)
{
    if (CGUIBaseObject::LoadProperty(element) < 0)
        return E_FAIL;
    mTextLook.Load(*this, element);
    // The shared colour is the text colour here, white when unset. It is cleared afterwards, and
    // the background is kept apart in mBackColor.
    mTextLook.color = mColor ? mColor : 0xFFFFFFFF;
    mColor = 0;
    internal::ReadColor(element, "BackColor", mBackColor);
    ReadAttributeUpper(element, "MaxChar", mMaxChar);
    std::wstring text;
    // MaxChar is read before this, because SetText cuts the text to it.
    if (ReadAttributeUpper(element, "Text", text))
        SetText(text);
    return 0;
}

void CGUIEditBox::SetText(const std::wstring& text)
{
    // A negative limit means none. With a limit of 3, "abcd" becomes "abc" and the caret goes to
    // 3, its end.
    mText = mMaxChar >= 0 && text.size() > static_cast<size_t>(mMaxChar) ? text.substr(0, mMaxChar) : text;
    mCaret = mText.size();
}

void CGUIEditBox::SetFocus(int focus)
{
    const bool wanted = focus != 0;
    // Ends the mutual calls with the form: on losing focus, SetFocusedChild(nullptr) calls
    // SetFocus(0) again, which returns here because mFocus is already false.
    if (wanted == mFocus)
        return;
    mFocus = wanted;
    if (CGUIForm* form = OwnerForm(this))
    {
        if (mFocus)
            form->SetFocusedChild(this);
        else if (form->GetFocusedChild() == this)
            form->SetFocusedChild(nullptr);
    }
}

void CGUIEditBox::UpdateControl(float dt, const SGuiPointer& pointer)
{
    ComputeEvent(pointer);
    // Wraps at 1; RenderAlways shows the caret during the first half.
    mBlink = std::fmod(mBlink + dt, 1.0f);
    if (mEvent & kGuiDown)
        SetFocus(1);
    if (mFocus && mVisible && mEnable)
        TakeTypedText();
    RunEventCommands();
}

// Inserts the frame's characters first, then applies the editing keys. Each step keeps mCaret
// between 0 and the text length, which insert and erase rely on.
void CGUIEditBox::TakeTypedText()
{
    const dvkcore::CInputSystem* input = mSystems.input;
    if (!input)
        return;
    for (const wchar_t ch : input->GetFrameText())
    {
        // Control characters are dropped; Backspace, for one, is handled as a key below.
        if (ch < 32 || ch == 127)
            continue;
        if (mMaxChar >= 0 && mText.size() >= static_cast<size_t>(mMaxChar))
            break;
        mText.insert(mCaret++, 1, ch);
    }
    const int pressed = dvkcore::CInputSystem::kPressed;
    if (input->IsVKey(kVkBack, pressed) && mCaret > 0)
        mText.erase(--mCaret, 1);
    if (input->IsVKey(kVkDelete, pressed) && mCaret < mText.size())
        mText.erase(mCaret, 1);
    if (input->IsVKey(kVkLeft, pressed) && mCaret > 0)
        --mCaret;
    if (input->IsVKey(kVkRight, pressed) && mCaret < mText.size())
        ++mCaret;
    if (input->IsVKey(kVkHome, pressed))
        mCaret = 0;
    if (input->IsVKey(kVkEnd, pressed))
        mCaret = mText.size();
}

void CGUIEditBox::RenderAlways()
{
    if ((mBackColor >> 24) != 0)
        DrawQuad(mRect, mBackColor);
    // The text and the caret stand a little in from the left edge.
    constexpr float kPadding = 4.0f;
    const dvkmath::Rect2f inner(mRect.left + kPadding, mRect.top, mRect.right, mRect.bottom);
    mTextLook.Draw(*this, inner, mText);
    // Asked for here as well because Draw skips the font when the text is empty, and an empty
    // focused box still needs a caret.
    dvkcore::CFont* font = mTextLook.Font(*this);
    if (mFocus && font && mBlink < 0.5f && mSystems.render)
    {
        // The caret: a thin bar after the text before it (font pixels back to virtual units).
        const float kh = mSystems.render->GetBackBufferHeight() / mSystems.render->GetHeight2D();
        // With a back buffer 1440 high and a 2D height of 720, kh is 2, so 50 font pixels become
        // 25 units.
        const float x = inner.left + font->GetTextWidth(std::wstring_view(mText).substr(0, mCaret)) / kh;
        const float h = font->GetMaxHChar() / kh;
        const float top = (mRect.top + mRect.bottom - h) * 0.5f;
        DrawQuad(dvkmath::Rect2f(x, top, x + 2.0f, top + h), mTextLook.color);
    }
}

int CGUIEditBox::Release(int)
{
    mTextLook.Release();
    return 0;
}

} // namespace dvkgame
