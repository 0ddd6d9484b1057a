// The credits: reading the pages and their fonts, the vertical centring of the text pages, the page
// buttons and the text drawing through the dialog's placement.
#include "Interface/CreditsMenu.h"

#include "GameState.h"
#include "Utilities.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/InitInfoFont.h>
#include <dvkgame/InterfaceKoef.h>
#include <dvkgame/ScriptFunctions.h>
#include <plat/wstr.h>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

// Turns the form's XML into pages of lines and draws the title and text lines itself, while
// pictures are child controls of the form that are shown or hidden. LoadProperty reads the fonts,
// spacings and pages and then places the text in pixels, a step that ReInit repeats. mCurrentPage
// selects the page that Render draws. A page change also has to go through SwitchPage, or the old
// page's pictures would stay visible. The OK command is a plain function, so it reaches the dialog
// through gCreditsMenu.
CCreditsMenu* gCreditsMenu = nullptr;

namespace
{

constexpr const wchar_t* kOk = L"CreditsBCOk";
// The text of every line: centred both ways, white, no effect.
constexpr uint32_t kTextColour = 0xFFFFFFFF;
constexpr uint32_t kTextFormat = dvkcore::DT_CENTER | dvkcore::DT_VCENTER;

void CommandOk(int)
{
    if (gCreditsMenu)
        gCreditsMenu->Ok();
}

bool WentDown(const dvkgame::CGUIBaseObject* button)
{
    return button && (button->GetEvent() & dvkgame::kGuiDown) != 0;
}

// A rectangle of the form's units in back-buffer pixels (before the form's own placement).
dvkmath::Rect2f ToPixels(const dvkmath::Rect2f& r)
{
    const float kw = dvkgame::GetKW(), kh = dvkgame::GetKH(), dx = dvkgame::GetInterfaceOffsetX();
    // The offset is in pixels and is added after scaling, horizontally only: with kw 1.5 and dx
    // 240 a left edge of 100 becomes 390.
    return {r.left * kw + dx, r.top * kh, r.right * kw + dx, r.bottom * kh};
}

} // namespace

CCreditsMenu::CCreditsMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent) : CMenuForm(core, parent)
{
    Setup();
}

CCreditsMenu::CCreditsMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CMenuForm(systems, parent)
{
    Setup();
}

CCreditsMenu::~CCreditsMenu()
{
    CCreditsMenu::Release(0);
}

// The cancel key and the script table share one command name, so Escape and the OK button both end
// in Ok().
void CCreditsMenu::Setup()
{
    SetCancelCommand(kOk);
    if (dvkgame::CScriptFunctions* script = GetSystems().script)
        script->AddCommand(kOk, &CommandOk);
}

void CCreditsMenu::ReadFont(const TiXmlElement* element, dvkcore::CFont& font)
{
    // Missing attributes take the default font's values, except the name and the two sizes.
    dvkgame::SInitInfoFont info = dvkgame::GetDefInitFont();
    info.name.clear();
    info.width = 0;
    info.height = 0;
    dvkgame::ReadInitInfoFont(element, info);
    // The old font goes first, so without a render system the font is left released.
    font.Release();
    if (dvkcore::CRenderSystem* render = GetSystems().render)
        dvkgame::CreateFontFromInfo(*render, font, info);
}

// Builds one page from the element's children in their order. Unknown tags are skipped, as are
// titles and texts without NameText, pictures without Name and picture texts lacking either. A
// page left with no lines is not added, so it takes no place in the page order.
void CCreditsMenu::ReadPage(const TiXmlElement* element)
{
    std::vector<SCreditsLine> page;
    for (const TiXmlElement* e = IterateChildrenElement(element, nullptr); e;
         e = IterateChildrenElement(element, e))
    {
        // A string_view must not be built from a null pointer, hence the empty fallback.
        const std::string tag = plat::AsciiUpper(std::string_view(e->Value() ? e->Value() : ""));
        SCreditsLine line;
        std::wstring key, name;
        const bool hasKey = ReadAttributeUpper(e, "NameText", key);
        const bool hasName = ReadAttributeUpper(e, "Name", name);
        if (tag == "TITLE" || tag == "TEXT")
        {
            if (!hasKey)
                continue;
            line.kind = tag == "TITLE" ? SCreditsLine::kTitle : SCreditsLine::kText;
            line.text = GetFormText(key);
        }
        else if (tag == "LOGO" || tag == "TEXTLOGO")
        {
            const bool withText = tag == "TEXTLOGO";
            if (!hasName || (withText && !hasKey))
                continue;
            line.kind = withText ? SCreditsLine::kPictureText : SCreditsLine::kPicture;
            line.control = GetChild(name.c_str());
            if (withText)
            {
                line.text = GetFormText(key);
                // A picture's text is handed to its label, since Render draws just the title and
                // text kinds.
                if (auto* label = dynamic_cast<dvkgame::CGUILabel*>(line.control))
                    label->SetText(line.text);
            }
            // Pictures start hidden; SwitchPage shows them when their page comes up.
            if (line.control)
                line.control->SetVisible(0);
        }
        else if (tag == "EMPTYLINE")
            line.kind = SCreditsLine::kEmpty;
        else
            continue;
        line.rect = dvkmath::Rect2f();
        page.push_back(std::move(line));
    }
    if (!page.empty())
        mPages.push_back(std::move(page));
}

int CCreditsMenu::LoadProperty(TiXmlElement* element)
{
    const int result = CMenuForm::LoadProperty(element);
    // Pages are appended by ReadPage, so loading again without this would double them.
    mPages.clear();
    if (const TiXmlElement* pages = FirstChildElementUpper(element, "Pages"))
    {
        ReadAttributeUpper(pages, "dy_text", mTextSpacing);
        ReadAttributeUpper(pages, "dy_empty_line", mEmptyLineHeight);
        if (const TiXmlElement* font = FirstChildElementUpper(pages, "FontTitle"))
            ReadFont(font, mTitleFont);
        if (const TiXmlElement* font = FirstChildElementUpper(pages, "FontText"))
            ReadFont(font, mTextFont);
        for (const TiXmlElement* page = IterateChildrenElementUpper(pages, "Page", nullptr); page;
             page = IterateChildrenElementUpper(pages, "Page", page))
            ReadPage(page);
    }
    // Has to follow the reading above, because the layout uses the font heights, the spacings and
    // the finished pages.
    LayoutPage();
    mCurrentPage = 0;
    mPlus = GetChild(L"BPlus");
    mMinus = GetChild(L"BMinus");
    return result;
}

int CCreditsMenu::Release(int flags)
{
    mTitleFont.Release();
    mTextFont.Release();
    // The lines hold pointers to child controls they do not own, so they are dropped before the
    // form's own release.
    mPages.clear();
    mPlus = mMinus = nullptr;
    return CMenuForm::Release(flags);
}

int CCreditsMenu::ReInit()
{
    const int result = CMenuForm::ReInit();
    LayoutPage();
    return result;
}

const dvkcore::CFont& CCreditsMenu::FontOf(const SCreditsLine& line) const
{
    return line.kind == SCreditsLine::kTitle ? mTitleFont : mTextFont;
}

// Two passes: the first adds up the heights and leaves at once on a picture, before a rectangle
// has been changed; the second places the lines. Font heights are used as pixels, so only the
// spacings are scaled by k.
void CCreditsMenu::LayOut(std::vector<SCreditsLine>& page, const dvkmath::Rect2f& area)
{
    const float k = dvkgame::GetKH();
    float total = 0.0f;
    for (const SCreditsLine& line : page)
    {
        if (line.kind == SCreditsLine::kPicture || line.kind == SCreditsLine::kPictureText)
            return; // a page with pictures keeps the places its lines were read with
        total += line.kind == SCreditsLine::kEmpty ? k * mEmptyLineHeight
                                                   : float(FontOf(line).GetMaxHChar()) + k * mTextSpacing;
    }
    // With k 1, a title 30 high, an empty line of 20, a text 20 high and spacing 15, the total is
    // 45 + 20 + 35 = 100. In an area from 100 with height 400, y starts at 100 + 200 - 50 = 250,
    // and the text line lands at 315 to 335. The spacing after the last line counts too. Text
    // taller than the area starts above its top.
    float y = area.top + area.height * 0.5f - total * 0.5f;
    for (SCreditsLine& line : page)
    {
        if (line.kind == SCreditsLine::kEmpty)
        {
            y += k * mEmptyLineHeight;
            continue;
        }
        const float height = float(FontOf(line).GetMaxHChar());
        // Only the stored rectangle is rounded; y keeps its fraction, so rounding errors do not
        // add up down the page.
        line.rect =
            dvkmath::Rect2f(float(RoundHalfTowardZero(area.left)), float(RoundHalfTowardZero(y)),
                            float(RoundHalfTowardZero(area.right)), float(RoundHalfTowardZero(y + height)));
        y += height + k * mTextSpacing;
    }
}

void CCreditsMenu::LayoutPage()
{
    const dvkgame::CGUIBaseObject* area = GetChild(L"TextRect");
    if (!area)
        return;
    const dvkmath::Rect2f pixels = ToPixels(area->GetRect());
    for (std::vector<SCreditsLine>& page : mPages)
        LayOut(page, pixels);
}

void CCreditsMenu::SwitchPage(int oldPage, int newPage)
{
    const auto show = [this](int page, int visible)
    {
        if (page < 0 || size_t(page) >= mPages.size())
            return;
        for (const SCreditsLine& line : mPages[size_t(page)])
            if (line.control)
                line.control->SetVisible(visible);
    };
    // Hiding comes first, so when both numbers are the same page its pictures end up visible. Open
    // and a book of one page rely on this.
    show(oldPage, 0);
    show(newPage, 1);
}

void CCreditsMenu::NextPage()
{
    if (mPages.empty())
        return;
    const int old = mCurrentPage;
    // Wraps around: with 3 pages, page 2 is followed by page 0.
    mCurrentPage = size_t(mCurrentPage + 1) >= mPages.size() ? 0 : mCurrentPage + 1;
    SwitchPage(old, mCurrentPage);
}

void CCreditsMenu::PreviousPage()
{
    if (mPages.empty())
        return;
    const int old = mCurrentPage;
    // Wraps the other way: with 3 pages, page 0 goes back to page 2.
    mCurrentPage = mCurrentPage <= 0 ? int(mPages.size()) - 1 : mCurrentPage - 1;
    SwitchPage(old, mCurrentPage);
}

void CCreditsMenu::Open()
{
    StartOpen(1);
    // mCurrentPage still holds the page last shown, whose pictures must be hidden before it is
    // reset.
    SwitchPage(mCurrentPage, 0);
    mCurrentPage = 0;
}

void CCreditsMenu::Ok()
{
    CloseRequesting(EGameState::MainMenu);
}

void CCreditsMenu::UpdateOpened(float, dvkgame::CMouseCursor*)
{
    // The page buttons are ignored while mAnimState is nonzero. If both go down in one frame,
    // BPlus wins.
    if (mAnimState != 0)
        return;
    if (WentDown(mPlus))
        NextPage();
    else if (WentDown(mMinus))
        PreviousPage();
}

void CCreditsMenu::Render()
{
    CMenuForm::Render();
    dvkcore::CRenderSystem* render = GetSystems().render;
    if (!render || mCurrentPage < 0 || size_t(mCurrentPage) >= mPages.size())
        return;
    // The text follows the dialog's placement; other text is drawn without it again.
    render->SetTransform2DWorld2D(GetPlacementMatrix(), 0);
    // The clamp keeps the value within the 8 bits of the alpha channel. A total alpha of 0.5 gives
    // 127.5, rounded to 128, so the white text is drawn with 0x80FFFFFF.
    const uint32_t alpha = uint32_t(std::lround(std::clamp(GetTotalAlpha(), 0.0f, 1.0f) * 255.0f));
    const uint32_t colour = (alpha << 24) | (kTextColour & 0x00FFFFFF);
    for (const SCreditsLine& line : mPages[size_t(mCurrentPage)])
        if (line.kind == SCreditsLine::kTitle || line.kind == SCreditsLine::kText)
            render->DrawTextW(line.kind == SCreditsLine::kTitle ? mTitleFont : mTextFont, line.rect,
                              line.text.c_str(), dvkcore::kTextEffectNone, colour, 2, colour, kTextFormat);
    // The transform belongs to the render system, so leaving it set would also move what is drawn
    // later.
    render->SetTransform2DWorld2D(dvkmath::Mat4f::Identity(), 0);
}
