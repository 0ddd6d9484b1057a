// The credits over the main menu: pages of title and text lines in two fonts, blank lines and pictures,
// turned with "BPlus" and "BMinus"; OK or Escape go back to the main menu.
#pragma once

#include "Interface/MenuForm.h"

#include <dvkcore/Font.h>
#include <dvkmath/dvkmath.h>

#include <string>
#include <vector>

// One line of a credits page.
struct SCreditsLine
{
    enum EKind
    {
        kTitle = 0,
        kText = 1,
        kPicture = 2,
        kPictureText = 3,
        kEmpty = 4,
    };
    int kind = kEmpty;
    dvkgame::CGUIBaseObject* control = nullptr; // the picture's control (kinds 2 and 3), not owned
    dvkmath::Rect2f rect;                       // where the text is drawn, in back-buffer pixels
    std::wstring text;
};

class CCreditsMenu : public CMenuForm
{
  public:
    explicit CCreditsMenu(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    CCreditsMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~CCreditsMenu() override;

    // The frame's part, then the pages, their fonts and the page buttons; the pages are laid out.
    int LoadProperty(TiXmlElement* element) override;
    int Release(int flags = 0) override;
    // The form's re-initialisation, then the layout again (the text sizes may have changed).
    int ReInit() override;
    // The form, then the text of the current page through the dialog's placement.
    void Render() override;

    // Centres every text page vertically in "TextRect"; nothing without it.
    virtual void LayoutPage();
    // Hides the pictures of the old page and shows those of the new one (either may be out of range).
    virtual void SwitchPage(int oldPage, int newPage);
    virtual void NextPage();
    virtual void PreviousPage();
    // Starts the opening at page 0.
    virtual void Open();

    // The OK command: closes back to the main menu.
    void Ok();

    int GetCurrentPage() const { return mCurrentPage; }
    const std::vector<std::vector<SCreditsLine>>& GetPages() const { return mPages; }
    const dvkcore::CFont& GetTitleFont() const { return mTitleFont; }
    const dvkcore::CFont& GetTextFont() const { return mTextFont; }

  protected:
    // The page buttons act when they go down.
    void UpdateOpened(float dt, dvkgame::CMouseCursor* cursor) override;

  private:
    void Setup();
    void ReadFont(const TiXmlElement* element, dvkcore::CFont& font);
    void ReadPage(const TiXmlElement* element);
    void LayOut(std::vector<SCreditsLine>& page, const dvkmath::Rect2f& area);
    const dvkcore::CFont& FontOf(const SCreditsLine& line) const;

    dvkcore::CFont mTitleFont;
    dvkcore::CFont mTextFont;
    std::vector<std::vector<SCreditsLine>> mPages;
    int mCurrentPage = 0;
    float mTextSpacing = 15.0f;     // dy_text
    float mEmptyLineHeight = 20.0f; // dy_empty_line
    dvkgame::CGUIBaseObject* mPlus = nullptr;
    dvkgame::CGUIBaseObject* mMinus = nullptr;
};

extern CCreditsMenu* gCreditsMenu;
