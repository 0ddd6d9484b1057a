// Button, label, picture, check box, slider and list box, with their looks and text.
#include "internal/GuiSpace.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/Font.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/InitInfoFont.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace dvkgame
{

namespace
{
// Loads, updates and draws the simple form controls. LoadProperty lets the base class read the
// shared attributes first, then fills SGuiLook sets (a picture and a colour for each state) and,
// for controls with a caption, an SGuiText holding font, colour and format. A control that keeps
// state of its own has ComputeEvent set the event bits from the pointer, changes its state, and
// only then runs the commands, so they see the result. Drawing picks the look state from the event
// bits through StateOf. Release drops pictures and fonts; a font is made again by the next draw
// that needs it.
const wchar_t* const kSource = L".\\engine\\dvkgame\\GUIControls";
}

// --- looks and text ---

uint32_t GreyedColor(uint32_t argb)
{
    const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    // The weights add up to 1000, so dividing by 2000 gives half the brightness, and adding 64
    // keeps the result between 64 and 191. Pure red gives 255 * 299 / 2000 = 38, so grey 102.
    const uint32_t grey = 64 + (r * 299 + g * 587 + b * 114) / 2000;
    // Alpha is kept: a colour of 0 becomes 0x00404040, which SGuiLook::Draw still takes as no
    // fill.
    return (argb & 0xFF000000) | (grey << 16) | (grey << 8) | grey;
}

// Attribute names are built as prefix plus state suffix, so the prefix Texture reads Texture,
// TextureSel, TextureDown and TextureDis. A state without a picture attribute loads none, and Draw
// falls back to the normal one.
void SGuiLook::Load(const CGUIBaseObject& owner, const TiXmlElement* element, const char* prefix,
                    const char* colorPrefix)
{
    // Indexed like pictures and colors, which Draw reads by EState, so this order must match the
    // enum.
    static const char* const kSuffix[kStateCount] = {"", "Sel", "Down", "Dis"};
    const std::wstring folder = owner.GetDataFolder();
    for (int i = 0; i < kStateCount; ++i)
    {
        std::wstring name;
        if (ReadAttributeUpper(element, (std::string(prefix) + kSuffix[i]).c_str(), name))
            internal::LoadPicture(owner.GetSystems().render, folder, name, pictures[i]);
        internal::ReadColor(element, (std::string(colorPrefix) + kSuffix[i]).c_str(), colors[i]);
    }
}

// Drops the pictures but leaves the colours as they are.
void SGuiLook::Release()
{
    for (auto& picture : pictures)
        picture.Release();
    pictures = {};
}

void SGuiLook::Draw(const CGUIBaseObject& owner, const dvkmath::Rect2f& rect, EState state) const
{
    // Must be worked out before the fallbacks below, which hide whether the state had a look of
    // its own.
    const bool own = !pictures[state].IsEmpty() || colors[state] != 0;
    const dvkcore::CTexture* picture = !pictures[state].IsEmpty() ? &pictures[state] : &pictures[kNormal];
    uint32_t color = colors[state] ? colors[state] : colors[kNormal];
    // A picture without a colour is drawn in opaque white. This has to precede the greying, so
    // that a disabled picture with no colours gets 0xFFBFBFBF and not a transparent grey.
    if (!picture->IsEmpty() && !color)
        color = 0xFFFFFFFF;
    // Only a borrowed normal look is greyed; a disabled picture or colour given in the file is
    // drawn as it stands.
    if (state == kDisabled && !own)
        color = GreyedColor(color);
    if (!picture->IsEmpty())
        owner.DrawQuad(rect, color, picture);
    else if ((color >> 24) != 0)
        owner.DrawQuad(rect, color);
}

void SGuiText::Load(const CGUIBaseObject& owner, const TiXmlElement* element)
{
    // Only the direct parent is asked for a default font; the cast gives null when it is not a
    // form.
    const CGUIForm* form = dynamic_cast<const CGUIForm*>(owner.GetGuiParent());
    if (!ReadAttributeUpper(element, "Font", fontName) && form)
        fontName = form->GetDefaultFont();
    // There is no lower bound here because Font ignores a height of zero or less and keeps the
    // default.
    dvkcore::ReadLimited(element, "FontHeight", fontHeight, std::numeric_limits<int>::min(),
                         dvkcore::kMaxFontHeight, kSource, __LINE__);
    std::wstring align;
    // The flags are rebuilt from scratch, so loading again discards a wrap set through SetWrap.
    format = dvkcore::DT_VCENTER;
    // Remembers that Align was present, even with a value that matches neither test below and so
    // stays left; CGUIButton centres its text only when this is false.
    aligned = ReadAttributeUpper(element, "Align", align);
    if (aligned)
    {
        if (plat::IEqualsAscii(align, L"center"))
            format |= dvkcore::DT_CENTER;
        else if (plat::IEqualsAscii(align, L"right"))
            format |= dvkcore::DT_RIGHT;
    }
    bool wrap = false;
    if (ReadAttributeUpper(element, "Wrap", wrap) && wrap)
        format |= dvkcore::DT_WORDBREAK;
}

// Creates the font on first use and returns null when there is none to draw with.
dvkcore::CFont* SGuiText::Font(const CGUIBaseObject& owner)
{
    dvkcore::CRenderSystem* render = owner.GetSystems().render;
    if (font.IsCreated())
        return &font;
    // A call without a render system returns before tried is set, so it does not use up the single
    // attempt. After a failed creation, tried stops a new attempt on each draw.
    if (tried || !render)
        return nullptr;
    tried = true;
    SInitInfoFont info = GetDefInitFont();
    if (!fontName.empty())
        info.name = fontName;
    if (fontHeight > 0)
        info.height = fontHeight;
    if (info.name.empty())
        info.name = L"default";
    return CreateFontFromInfo(*render, font, info) ? &font : nullptr;
}

void SGuiText::Draw(const CGUIBaseObject& owner, const dvkmath::Rect2f& rect, const std::wstring& text)
{
    // Empty text returns before Font is called, so a control that shows no text creates no font.
    dvkcore::CFont* f = text.empty() ? nullptr : Font(owner);
    if (!f)
        return;
    dvkcore::CRenderSystem& render = *owner.GetSystems().render;
    const auto map = internal::ScreenMapOf(&render);
    const uint32_t shown = owner.IsEnabledInForm() ? color : GreyedColor(color);
    // Compared before the conversion, so that a NaN alpha set by the game draws nothing.
    const float share = ((shown >> 24) / 255.0f) * owner.GetTotalAlpha();
    const float alpha = share > 0.0f ? std::min(share, 1.0f) : 0.0f;
    // The colour's own alpha is multiplied by the control's and rounded: alpha 0x80 at a total
    // alpha of 0.5 gives 64, or 0x40.
    const uint32_t argb = (static_cast<uint32_t>(alpha * 255.0f + 0.5f) << 24) | (shown & 0xFFFFFF);
    // Laid out in the control's own units, then placed with it: the glyphs move and scale with the form.
    render.SetTransform2DWorld2D(owner.GetPlacementMatrix(), 0);
    render.DrawTextW(*f, map.ToPixels(rect), text.c_str(), 0, argb, 0, 0, format);
    // The world matrix belongs to the renderer, so it is left at identity; otherwise this
    // placement would carry over into later 2D drawing.
    render.SetTransform2DWorld2D(dvkmath::Mat4f::Identity(), 0);
}

void SGuiText::Release()
{
    font.Release();
    // Lets Font try again after a release, also when the earlier attempt failed.
    tried = false;
}

namespace
{
// The tests run in order of priority: disabled beats pressed, and pressed beats hover. The down
// look needs both the caller's flag and the held bit.
SGuiLook::EState StateOf(const CGUIBaseObject& control, bool pressed)
{
    if (!control.IsEnabledInForm())
        return SGuiLook::kDisabled;
    if (pressed && (control.GetEvent() & kGuiHeld))
        return SGuiLook::kDown;
    if (control.GetEvent() & kGuiOver)
        return SGuiLook::kOver;
    return SGuiLook::kNormal;
}

// Dark on a light fill, light on a dark one (or on none).
uint32_t ContrastColor(uint32_t fill)
{
    const uint32_t r = (fill >> 16) & 0xFF, g = (fill >> 8) & 0xFF, b = fill & 0xFF;
    // Brightness runs from 0 to 255 here. A fill of 0xFF808080 gives 128 and gets the light
    // colour; 0xFFC0C0C0 gives 192 and gets the dark one.
    const bool light = (fill >> 24) != 0 && (r * 299 + g * 587 + b * 114) / 1000 > 140;
    return light ? 0xFF202020 : 0xFFE0E0E0;
}

// The label colour attribute is the text colour, not a fill.
uint32_t TakeTextColor(uint32_t& fill)
{
    const uint32_t color = fill ? fill : 0xFFFFFFFF;
    // Clearing the fill keeps the text colour from staying behind as the background when no
    // BackColor is given.
    fill = 0;
    return color;
}
} // namespace

// --- button ---

int CGUIButton::LoadProperty(TiXmlElement* element)
{
    if (CGUIBaseObject::LoadProperty(element) < 0)
        return E_FAIL;
    mLook.Load(*this, element, "Texture");
    // The look now holds the fill, so the base colour is cleared.
    mColor = 0;
    mTextLook.Load(*this, element);
    if (!mTextLook.aligned)
        mTextLook.format |= dvkcore::DT_CENTER; // a button's text is centred unless Align says otherwise
    internal::ReadColor(element, "TextColor", mTextLook.color);
    std::wstring key;
    // Text is read after this, so a literal Text replaces the looked-up one when both are given.
    if (ReadAttributeUpper(element, "KeyText", key))
        if (const CGUIForm* form = OwnerForm(this))
            mText = form->GetFormText(key);
    // No Command is no fault: most buttons are read by their owner through their event bits.
    ReadAttributeUpper(element, "Text", mText);
    return 0;
}

void CGUIButton::RenderAlways()
{
    const SGuiLook::EState state = StateOf(*this, mPressed);
    // A model look, when there is one to draw, takes the place of the flat look; the text goes on
    // top of either.
    if (!DrawModelLook(state))
        mLook.Draw(*this, mRect, state);
    mTextLook.Draw(*this, mRect, mText);
}

int CGUIButton::Release(int)
{
    mLook.Release();
    mTextLook.Release();
    return 0;
}

// --- label ---

int CGUILabel::LoadProperty(TiXmlElement* element)
{
    if (CGUIBaseObject::LoadProperty(element) < 0)
        return E_FAIL;
    mTextLook.Load(*this, element);
    mTextLook.color = TakeTextColor(mColor);
    // Must follow TakeTextColor, which takes mColor as the text colour and clears it.
    internal::ReadColor(element, "BackColor", mColor);
    std::wstring key;
    // An empty key is skipped here, because GetFormText would return an empty string and wipe the
    // text.
    if (ReadAttributeUpper(element, "KeyText", key) && !key.empty())
        if (const CGUIForm* form = OwnerForm(this))
            mText = form->GetFormText(key);
    ReadAttributeUpper(element, "Text", mText);
    return 0;
}

void CGUILabel::SetWrap(bool wrap)
{
    if (wrap)
        mTextLook.format |= dvkcore::DT_WORDBREAK;
    else
        mTextLook.format &= ~static_cast<uint32_t>(dvkcore::DT_WORDBREAK);
}

void CGUILabel::SetNumber(int number)
{
    mNumber = number;
    mText = std::to_wstring(number);
}

void CGUILabel::RenderAlways()
{
    CGUIBaseObject::RenderAlways();
    mTextLook.Draw(*this, mRect, mText);
}

int CGUILabel::Release(int)
{
    mTextLook.Release();
    return 0;
}

// --- picture ---

int CGUIPicture::LoadProperty(TiXmlElement* element)
{
    if (CGUIBaseObject::LoadProperty(element) < 0)
        return E_FAIL;
    mLook.Load(*this, element, "Texture");
    mColor = 0;
    return 0;
}

// The normal state is used whatever the pointer does or whether the picture is enabled.
void CGUIPicture::RenderAlways()
{
    if (!DrawModelLook(SGuiLook::kNormal))
        mLook.Draw(*this, mRect, SGuiLook::kNormal);
}

int CGUIPicture::Release(int)
{
    mLook.Release();
    return 0;
}

// --- check box ---

int CGUICheckBox::LoadProperty(TiXmlElement* element)
{
    if (CGUIBaseObject::LoadProperty(element) < 0)
        return E_FAIL;
    mLook.Load(*this, element, "Texture");
    // The suffixes follow the longer prefix, so the ticked hover picture is TextureCheckedSel.
    mLookChecked.Load(*this, element, "TextureChecked");
    // The ticked fill replaces the shared Color the checked look has just read, or ticked and unticked
    // boxes would look alike.
    internal::ReadColor(element, "ColorChecked", mLookChecked.colors[SGuiLook::kNormal]);
    mColor = 0;
    mTextLook.Load(*this, element);
    internal::ReadColor(element, "TextColor", mTextLook.color);
    ReadAttributeUpper(element, "Check", mCheck);
    ReadAttributeUpper(element, "Text", mText);
    return 0;
}

void CGUICheckBox::UpdateControl(float, const SGuiPointer& pointer)
{
    // The toggle comes before the command, so the command sees the new state.
    ComputeEvent(pointer);
    if (mEvent & kGuiClicked)
        mCheck = !mCheck;
    RunEventCommands(GetCheck());
}

void CGUICheckBox::RenderAlways()
{
    // The box is a square as wide as the control is high. A control 200 by 20 at left 0 has its
    // box from 0 to 20 and its text from 26 to 200.
    const float side = mRect.height;
    const dvkmath::Rect2f box(mRect.left, mRect.top, mRect.left + side, mRect.bottom);
    // A ticked box without a normal ticked picture or colour is drawn with the plain look.
    const SGuiLook& look =
        mCheck && (!mLookChecked.pictures[0].IsEmpty() || mLookChecked.colors[0]) ? mLookChecked : mLook;
    look.Draw(*this, box, StateOf(*this, mPressed));
    mTextLook.Draw(*this, dvkmath::Rect2f(box.right + 6, mRect.top, mRect.right, mRect.bottom), mText);
}

int CGUICheckBox::Release(int)
{
    mLook.Release();
    mLookChecked.Release();
    mTextLook.Release();
    return 0;
}

// --- slider ---

int CGUISlider::LoadProperty(TiXmlElement* element)
{
    if (CGUIBaseObject::LoadProperty(element) < 0)
        return E_FAIL;
    mLook.Load(*this, element, "Texture");
    mThumb.Load(*this, element, "TextureThumb", "ColorThumb");
    // A thumb without a look of its own stands out from its track.
    if (!mThumb.HasNormal())
        mThumb.colors[SGuiLook::kNormal] = ContrastColor(mLook.colors[SGuiLook::kNormal]);
    mColor = 0;
    ReadAttributeUpper(element, "Step", mStep);
    ReadAttributeUpper(element, "ThumbWidth", mThumbWidth);
    float position = 0;
    // Read after Step, because SetPosition snaps to mStep.
    if (ReadAttributeUpper(element, "Position", position))
        SetPosition(position);
    return 0;
}

void CGUISlider::SetPosition(float position)
{
    position = std::clamp(position, 0.0f, 1.0f);
    if (mStep > 0)
        position = std::clamp(std::round(position / mStep) * mStep, 0.0f, 1.0f);
    mPosition = position;
}

void CGUISlider::UpdateControl(float, const SGuiPointer& pointer)
{
    ComputeEvent(pointer);
    // A drag starts only with a press on the slider, but then goes on while the button is held,
    // even when the pointer leaves it.
    if (mEvent & kGuiDown)
        mDragging = true;
    if (!pointer.held && !pointer.pressed)
        mDragging = false;
    if (mDragging)
    {
        const auto screen = GetRectScreen();
        // Guards the division. With the track at 100 and 200 wide, a pointer at 150 gives 0.25,
        // and one at 400 gives 1.5, which SetPosition clamps to 1.
        if (screen.width > 0)
            SetPosition((pointer.x - screen.left) / screen.width);
    }
    RunEventCommands();
}

void CGUISlider::RenderAlways()
{
    // The track shows only normal or disabled; hover and dragging show on the thumb.
    mLook.Draw(*this, mRect, IsEnabledInForm() ? SGuiLook::kNormal : SGuiLook::kDisabled);
    const float x = mRect.left + mPosition * mRect.width;
    // The thumb is centred on the position, so at either end half of it reaches past the track.
    mThumb.Draw(*this,
                dvkmath::Rect2f(x - mThumbWidth * 0.5f, mRect.top, x + mThumbWidth * 0.5f, mRect.bottom),
                StateOf(*this, mDragging));
}

int CGUISlider::Release(int)
{
    mLook.Release();
    mThumb.Release();
    return 0;
}

// --- list box ---

int CGUIListBox::LoadProperty(TiXmlElement* element)
{
    if (CGUIBaseObject::LoadProperty(element) < 0)
        return E_FAIL;
    mTextLook.Load(*this, element);
    mTextLook.color = TakeTextColor(mColor);
    internal::ReadColor(element, "BackColor", mColor);
    dvkcore::ReadLimited(element, "RowHeight", mRowHeight, 1.0f, 100000.0f, 1.0f, kSource, __LINE__);
    // GetVisibleRows divides by the row height, so it must stay at least 1. With the arguments in
    // this order a NaN also becomes 1.
    mRowHeight = std::max(1.0f, mRowHeight);
    // The selected row and the delete cells have fills of their own (Color is the text colour); without
    // one they are tinted with the text colour, faint enough for the text to read over them.
    mRowSel.Load(*this, element, "TextureRowSel", "ColorRowSel");
    // White text gives 0x50FFFFFF, about 31 percent opaque; the delete cell below uses 0x30, about
    // 19 percent.
    if (!mRowSel.HasNormal())
        mRowSel.colors[SGuiLook::kNormal] = (mTextLook.color & 0xFFFFFF) | 0x50000000;
    mDelete.Load(*this, element, "TextureDelete", "ColorDelete");
    if (!mDelete.HasNormal())
        mDelete.colors[SGuiLook::kNormal] = (mTextLook.color & 0xFFFFFF) | 0x30000000;
    ReadAttributeUpper(element, "CommandDelete", mCommandDelete);
    // The delete column exists only when the file names a command for it.
    mHasDelete = !mCommandDelete.empty();
    return 0;
}

void CGUIListBox::ClearRows()
{
    mRows.clear();
    mSelect = -1;
    mFirstRow = 0;
}

void CGUIListBox::AddRow(const std::wstring& text)
{
    mRows.push_back(text);
}

// Out of range gives a shared empty string. The reference to a real row holds only until the rows
// change.
const std::wstring& CGUIListBox::GetRowText(int index) const
{
    static const std::wstring none;
    return index >= 0 && index < GetCountRow() ? mRows[index] : none;
}

void CGUIListBox::SetSelect(int index)
{
    mSelect = index >= 0 && index < GetCountRow() ? index : -1;
    // Scrolls just far enough to show the selection: with 5 rows visible from row 0, selecting row
    // 7 makes row 3 the first. A cleared selection of -1 passes neither test and leaves the scroll
    // alone.
    if (mSelect >= 0 && mSelect < mFirstRow)
        SetFirstRow(mSelect);
    else if (mSelect >= mFirstRow + GetVisibleRows())
        SetFirstRow(mSelect - GetVisibleRows() + 1);
}

int CGUIListBox::GetVisibleRows() const
{
    // Counts whole rows only: height 110 with rows of 20 gives 5. It is at least 1, even for a
    // control lower than one row.
    return std::max(1, static_cast<int>(std::fabs(mRect.height) / mRowHeight));
}

void CGUIListBox::SetFirstRow(int row)
{
    // The last allowed start still fills the view: 12 rows with 5 visible stop at 7. A list that
    // fits entirely stays at 0.
    mFirstRow = std::clamp(row, 0, std::max(0, GetCountRow() - GetVisibleRows()));
}

int CGUIListBox::RowAt(float x, float y, bool& onDelete) const
{
    onDelete = false;
    if (!HitTest(x, y))
        return -1;
    const auto screen = GetRectScreen();
    // Scales the row height to the screen: height 110 shown as 220 turns rows of 20 into 40, so a
    // point 90 below the top is in the third visible row.
    const float rowHeight = screen.height * (mRowHeight / std::max(1.0f, std::fabs(mRect.height)));
    // Only the rows drawn take clicks: the strip below the last whole row shows none.
    const int shown = static_cast<int>((y - screen.top) / rowHeight);
    const int row = mFirstRow + shown;
    if (shown < 0 || shown >= GetVisibleRows() || row >= GetCountRow())
        return -1;
    // The delete cell is as wide as a row is high, at the right edge, matching what RenderAlways
    // draws.
    onDelete = mHasDelete && x >= screen.right - rowHeight;
    return row;
}

void CGUIListBox::UpdateControl(float, const SGuiPointer& pointer)
{
    ComputeEvent(pointer);
    // The wheel scrolls the list under the cursor, a step a row; up shows the rows before.
    if ((mEvent & kGuiOver) && pointer.wheel != 0)
        SetFirstRow(mFirstRow - pointer.wheel);
    bool onDelete = false;
    const int row = mEvent & kGuiClicked ? RowAt(pointer.x, pointer.y, onDelete) : -1;
    // The row is selected before the command runs, also when the click fell on its delete cell.
    if (row >= 0)
        SetSelect(row);
    RunEventCommands(0, onDelete ? mCommandDelete : std::wstring(), row);
}

void CGUIListBox::RenderAlways()
{
    CGUIBaseObject::RenderAlways();
    const int visibleRows = GetVisibleRows();
    for (int i = 0; i < visibleRows && mFirstRow + i < GetCountRow(); ++i)
    {
        const int row = mFirstRow + i;
        const float top = mRect.top + i * mRowHeight;
        const dvkmath::Rect2f rowRect(mRect.left, top, mRect.right, top + mRowHeight);
        if (row == mSelect)
            mRowSel.Draw(*this, rowRect, SGuiLook::kNormal);
        // With a delete column the text stops where the cell starts: in a list 100 wide with rows
        // of 20, text runs from 4 to 80 and the cell from 80 to 100.
        float textRight = mRect.right;
        if (mHasDelete)
        {
            textRight -= mRowHeight;
            mDelete.Draw(*this, dvkmath::Rect2f(textRight, top, mRect.right, top + mRowHeight),
                         SGuiLook::kNormal);
        }
        mTextLook.Draw(*this, dvkmath::Rect2f(mRect.left + 4, top, textRight, top + mRowHeight), mRows[row]);
    }
}

int CGUIListBox::Release(int)
{
    mTextLook.Release();
    mRowSel.Release();
    mDelete.Release();
    return 0;
}

} // namespace dvkgame
