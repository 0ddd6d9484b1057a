// A message box (the hint box): a title, a text, up to three named buttons and a check box, laid out
// to fit its texts and opened anchored at its position; UpdateBox reports how it was closed.
#pragma once

#include <dvkgame/GUIForm.h>

#include <string>

namespace dvkgame
{

class CGUILabel;
class CGUICheckBox;

// Result bits of UpdateBox.
constexpr int kBoxOk = 0x1;
constexpr int kBoxCancel = 0x2;
constexpr int kBoxClose = 0x4;
constexpr int kBoxChecked = 0x20; // with kBoxClosed: the check box was ticked
constexpr int kBoxClosed = 0x80;  // closed in this update (a button or Escape)

class CGUIMessageBox : public CGUIForm
{
  public:
    CGUIMessageBox(CGameCore* core, CBaseObject* parent);
    CGUIMessageBox(const SGuiSystems& systems, CBaseObject* parent);

    using CGUIForm::Load;
    // Reads a MessageBox element; 0, or E_FAIL for a null element.
    int Load(TiXmlElement* element, int flags);
    // The form's attributes and controls, Margin, Gap, MinWidth; labels "Title" and "Text" and the check
    // box "Check" are made when the element has none.
    int LoadProperty(TiXmlElement* element) override;

    // Empties the texts, hides the buttons and the check box, closes the box.
    void Clear();
    // wrap 1: word wrap within maxWidth virtual units; 0: lines only at line breaks.
    void SetTitle(const wchar_t* title, int wrap, float maxWidth, int flags = 1);
    void SetText(const wchar_t* text, int wrap, float maxWidth, int flags = 1);
    // Names of the buttons shown as OK, Cancel and Close (empty or null: none).
    void SetButtonProperty(const wchar_t* ok, const wchar_t* cancel, const wchar_t* close);
    void SetCheckProperty(int hasCheck, const wchar_t* text);
    // Lays the box out and opens it with its left / centre / right (h 0, 1, 2) and top / middle / bottom
    // (v 0, 4, 8) at its position (SetPosition2D).
    void VisibleBox(int h, int v);
    // Updates the open box: kBoxClosed with kBoxOk, kBoxCancel or kBoxClose (and kBoxChecked when the
    // check box is ticked) in the update in which it was closed; 0 otherwise.
    int UpdateBox(float dt, CMouseCursor* cursor);
    void CloseBox();
    int GetCheck() const;
    bool IsOpen() const { return mOpen; }
    // The laid-out box on the virtual screen.
    dvkmath::Rect2f GetBoxRect() const { return GetRectScreen(); }
    // The box in back-buffer pixels relative to its anchor (the hint box adds the anchor's pixel
    // position from GetTempMatrix2D).
    dvkmath::Rect2f GetRectRender() const override;

    void Render() override;

  private:
    struct SPart
    {
        std::wstring text;
        bool wrap = false;
        float maxWidth = 0;
    };
    // Size of a text in a label's font, in virtual units.
    void MeasurePart(CGUILabel* label, const SPart& part, float& width, float& height);
    // Gives a label its text, wrap mode and rectangle between left and right, `height` high.
    static void PlacePart(CGUILabel* label, const SPart& part, float left, float right, float top,
                          float height);
    CGUIBaseObject* Button(const std::wstring& name);

    SPart mTitle;
    SPart mText;
    std::wstring mButtons[3];
    bool mHasCheck = false;
    std::wstring mCheckText;
    float mMargin = 12;
    float mGap = 8;
    float mMinWidth = 120;
    bool mOpen = false;
};

} // namespace dvkgame
