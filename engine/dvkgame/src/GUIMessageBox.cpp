// Message box: content, layout around its anchor, closing by its buttons or Escape.
#include "internal/GuiSpace.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GUIMessageBox.h>
#include <plat/win32types.h>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace dvkgame
{

namespace
{
// Shows a message box laid out around an anchor point and reports how it was closed. Loading reads
// the spacing and button names and adds a title, text or check control the form lacks. The setters
// only store content, so it has to be set before VisibleBox, which measures it, sizes the box and
// opens it. After that UpdateBox polls the buttons and Escape, returns the result bits once and
// closes the box.
constexpr int kVkEscape = 27;
}

CGUIMessageBox::CGUIMessageBox(CGameCore* core, CBaseObject* parent) : CGUIForm(core, parent)
{
    mVisible = 0;
}

CGUIMessageBox::CGUIMessageBox(const SGuiSystems& systems, CBaseObject* parent) : CGUIForm(systems, parent)
{
    mVisible = 0;
}

int CGUIMessageBox::Load(TiXmlElement* element, int)
{
    return LoadProperty(element);
}

int CGUIMessageBox::LoadProperty(TiXmlElement* element)
{
    if (CGUIForm::LoadProperty(element) < 0)
        return E_FAIL;
    ReadAttributeUpper(element, "Margin", mMargin);
    ReadAttributeUpper(element, "Gap", mGap);
    ReadAttributeUpper(element, "MinWidth", mMinWidth);
    std::wstring ok, cancel, close;
    ReadAttributeUpper(element, "ButtonOk", ok);
    ReadAttributeUpper(element, "ButtonCancel", cancel);
    ReadAttributeUpper(element, "ButtonClose", close);
    SetButtonProperty(ok.c_str(), cancel.c_str(), close.c_str());
    // A form file may leave these three controls out; VisibleBox finds them by the names given
    // here.
    if (!dynamic_cast<CGUILabel*>(GetChild(L"Title")))
        AddChild(std::make_unique<CGUILabel>(mSystems, this))->SetName(L"Title");
    if (!dynamic_cast<CGUILabel*>(GetChild(L"Text")))
        AddChild(std::make_unique<CGUILabel>(mSystems, this))->SetName(L"Text");
    if (!dynamic_cast<CGUICheckBox*>(GetChild(L"Check")))
        AddChild(std::make_unique<CGUICheckBox>(mSystems, this))->SetName(L"Check");
    // Whatever the form's properties set, the box stays hidden until VisibleBox opens it.
    mVisible = false;
    mOpen = false;
    return 0;
}

// Margin, gap and minimum width come from the form and are kept. An open box closes without a
// result, so the next UpdateBox returns 0.
void CGUIMessageBox::Clear()
{
    mTitle = {};
    mText = {};
    SetButtonProperty(nullptr, nullptr, nullptr);
    SetCheckProperty(0, nullptr);
    CloseBox();
}

// A null title becomes an empty one, which measures as zero and takes no gap in the layout.
// maxWidth is in 2D units and matters only when wrap is set.
void CGUIMessageBox::SetTitle(const wchar_t* title, int wrap, float maxWidth, int)
{
    mTitle = {title ? title : L"", wrap != 0, maxWidth};
}

void CGUIMessageBox::SetText(const wchar_t* text, int wrap, float maxWidth, int)
{
    mText = {text ? text : L"", wrap != 0, maxWidth};
}

// These are names of child controls, not captions. The position in mButtons is also the bit number
// in UpdateBox's result, so the order must stay.
void CGUIMessageBox::SetButtonProperty(const wchar_t* ok, const wchar_t* cancel, const wchar_t* close)
{
    mButtons[0] = ok ? ok : L"";
    mButtons[1] = cancel ? cancel : L"";
    mButtons[2] = close ? close : L"";
}

void CGUIMessageBox::SetCheckProperty(int hasCheck, const wchar_t* text)
{
    mHasCheck = hasCheck != 0;
    mCheckText = text ? text : L"";
}

// An empty name means that button is not used; null makes both the layout and the click test skip
// it.
CGUIBaseObject* CGUIMessageBox::Button(const std::wstring& name)
{
    return name.empty() ? nullptr : GetChild(name.c_str());
}

void CGUIMessageBox::MeasurePart(CGUILabel* label, const SPart& part, float& width, float& height)
{
    width = height = 0;
    dvkcore::CFont* font = label && !part.text.empty() ? label->GetFont() : nullptr;
    if (!font || !mSystems.render)
        return;
    // Text is measured in back buffer pixels and converted back to 2D units. With a back buffer
    // 1440 high and a 2D height of 720, kh is 2: a maxWidth of 300 wraps at 600 pixels, and a
    // measured width of 401 pixels becomes 200.5, rounded up to 201.
    const float kh = mSystems.render->GetBackBufferHeight() / mSystems.render->GetHeight2D();
    font->MeasureText(part.text, part.wrap ? part.maxWidth * kh : 0.0f, width, height);
    width = std::ceil(width / kh);
    height = std::ceil(height / kh);
}

void CGUIMessageBox::PlacePart(CGUILabel* label, const SPart& part, float left, float right, float top,
                               float height)
{
    if (!label)
        return;
    // The label draws what MeasurePart measured: wrapped at no more than the measured width, so that a
    // box wider than that (a longer title, the minimum width) does not join the lines.
    label->SetText(part.text);
    label->SetWrap(part.wrap);
    if (part.wrap && part.maxWidth > 0 && right - left > part.maxWidth)
    {
        // The label's alignment decides which part of the span stays put. For a span of 0 to 400
        // and a maxWidth of 300, centred text gets 50 to 350, right-aligned 100 to 400 and
        // left-aligned 0 to 300.
        const uint32_t format = label->GetFormat();
        if (format & dvkcore::DT_CENTER)
        {
            const float middle = (left + right) * 0.5f;
            left = middle - part.maxWidth * 0.5f;
            right = middle + part.maxWidth * 0.5f;
        }
        else if (format & dvkcore::DT_RIGHT)
            left = right - part.maxWidth;
        else
            right = left + part.maxWidth;
    }
    label->SetRect(dvkmath::Rect2f(left, top, right, top + height));
}

// h picks the side: 2 puts the right edge on the anchor, 1 centres the box on it, other values put
// the left edge there. v does the same vertically: 8 for the bottom edge, 4 for the centre,
// otherwise the top edge.
void CGUIMessageBox::VisibleBox(int h, int v)
{
    auto* title = dynamic_cast<CGUILabel*>(GetChild(L"Title"));
    auto* text = dynamic_cast<CGUILabel*>(GetChild(L"Text"));
    auto* check = dynamic_cast<CGUICheckBox*>(GetChild(L"Check"));
    float titleW = 0, titleH = 0, textW = 0, textH = 0;
    MeasurePart(title, mTitle, titleW, titleH);
    MeasurePart(text, mText, textW, textH);

    // Only the named buttons show; they stand in one row, centred, in file order of OK, Cancel, Close.
    for (const auto& child : mChildren)
        if (dynamic_cast<CGUIButton*>(child.get()))
            child->SetVisible(0);
    std::vector<CGUIBaseObject*> buttons;
    for (const auto& name : mButtons)
        if (CGUIBaseObject* button = Button(name))
            buttons.push_back(button);
    float rowW = 0, rowH = 0;
    for (CGUIBaseObject* button : buttons)
    {
        // The gap is added only from the second button on: two buttons 100 wide with a gap of 10
        // give 210.
        rowW += button->GetRect().width + (rowW > 0 ? mGap : 0);
        rowH = std::max(rowH, button->GetRect().height);
    }
    float checkW = 0, checkH = 0;
    if (mHasCheck && check)
    {
        check->SetText(mCheckText);
        checkH = check->GetRect().height > 0 ? check->GetRect().height : 24.0f;
        float cw = 0, ch = 0;
        // The caption is measured with the Text label's font and without wrapping.
        MeasurePart(text, SPart{mCheckText, false, 0}, cw, ch);
        checkW = checkH + 6 + cw;
    }
    const float contentW = std::max({titleW, textW, rowW, checkW});
    const float width = std::max(mMinWidth, contentW + 2 * mMargin);
    // height runs down the box as a cursor. With margin 20, gap 10, title 30, text 60, no check
    // and a row of 40, the tops are 20 for the title, 60 for the text and 130 for the row, and the
    // box ends up 190 high.
    float height = mMargin;
    const float titleTop = height;
    height += titleH + (titleH > 0 ? mGap : 0);
    const float textTop = height;
    height += textH + (textH > 0 ? mGap : 0);
    const float checkTop = height;
    height += checkH + (checkH > 0 ? mGap : 0);
    const float rowTop = height;
    height += rowH;
    if (rowH <= 0 && height > mMargin)
        height -= mGap; // no trailing gap without a button row
    height += mMargin;

    // Local units: the anchor point is the origin.
    const float left = h == 2 ? -width : (h == 1 ? -width * 0.5f : 0.0f);
    const float top = v == 8 ? -height : (v == 4 ? -height * 0.5f : 0.0f);
    mPivotX = mPivotY = 0;
    mRect = dvkmath::Rect2f(left, top, left + width, top + height);
    PlacePart(title, mTitle, left + mMargin, left + width - mMargin, top + titleTop, titleH);
    PlacePart(text, mText, left + mMargin, left + width - mMargin, top + textTop, textH);
    if (check)
    {
        check->SetVisible(mHasCheck ? 1 : 0);
        // The tick is cleared at every opening, so an earlier answer does not carry over.
        check->SetCheck(0);
        check->SetRect(dvkmath::Rect2f(left + mMargin, top + checkTop, left + mMargin + checkW,
                                       top + checkTop + checkH));
    }
    float x = left + (width - rowW) * 0.5f;
    for (CGUIBaseObject* button : buttons)
    {
        const float bw = button->GetRect().width, bh = button->GetRect().height;
        button->SetRect(dvkmath::Rect2f(x, top + rowTop, x + bw, top + rowTop + bh));
        button->SetVisible(1);
        x += bw + mGap;
    }
    ClearState();
    mVisible = true;
    mOpen = true;
}

// Returns 0 while the box stays open or is already closed. Otherwise kBoxClosed is set, with bit
// 0, 1 or 2 for OK, Cancel or Close; Escape sets no button bit.
int CGUIMessageBox::UpdateBox(float dt, CMouseCursor* cursor)
{
    if (!mOpen)
        return 0;
    Update(dt, cursor);
    int result = 0;
    // The first clicked button in the order OK, Cancel, Close wins, and a click takes precedence
    // over Escape.
    for (int i = 0; i < 3; ++i)
        if (CGUIBaseObject* button = Button(mButtons[i]); button && (button->GetEvent() & kGuiClicked))
        {
            result = kBoxClosed | (1 << i);
            break;
        }
    if (!result && mSystems.input && mSystems.input->IsVKey(kVkEscape, dvkcore::CInputSystem::kPressed))
        result = kBoxClosed;
    if (!result)
        return 0;
    // The tick is reported however the box was closed, Escape included.
    if (GetCheck())
        result |= kBoxChecked;
    CloseBox();
    return result;
}

void CGUIMessageBox::CloseBox()
{
    mOpen = false;
    mVisible = false;
    ClearState();
}

// A tick counts only if the check was asked for through SetCheckProperty.
int CGUIMessageBox::GetCheck() const
{
    const auto* check = dynamic_cast<const CGUICheckBox*>(FindChild(L"Check"));
    return mHasCheck && check && check->GetCheck() ? 1 : 0;
}

// Only scaling is applied, so the result is still relative to the anchor point.
dvkmath::Rect2f CGUIMessageBox::GetRectRender() const
{
    const auto map = internal::ScreenMapOf(mSystems.render);
    const float sx = map.scaleX * mScale.x, sy = map.scaleY * mScale.y;
    return dvkmath::Rect2f(mRect.left * sx, mRect.top * sy, mRect.right * sx, mRect.bottom * sy);
}

void CGUIMessageBox::Render()
{
    if (mOpen)
        RenderAlways();
}

} // namespace dvkgame
