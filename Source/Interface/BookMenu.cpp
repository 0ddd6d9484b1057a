// The diary: reading its tasks and tabs, building rows and pages for the current episode, the page
// cross-fade, tab picking and the Back / Next / Close buttons.
#include "Interface/BookMenu.h"

#include "EngineGlobals.h"
#include "Profiles/UserInfo.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/wstr.h>

#include <tinyxml.h>

namespace
{

// Turns the tasks and tabs of the form's XML into a book that BuildTaskPages refills for the
// current profile and episode. mTabPages owns the page pictures by tab name, while mPages lists
// raw pointers to those of the opened tabs, so a page number is an index into mPages. In each
// Update the cross-fade advances first, then the tabs and the buttons are tested. TurnPage sets
// just mTargetPage, and mCurrentPage follows when the fade ends. Render draws from the indices and
// alphas left by these steps, so the page list must not change without resetting both indices.
constexpr const wchar_t* kSource = L".\\Source\\Interface\\BookMenu";
constexpr int kLoadLine = 22;
constexpr int kPropertyLine = 63;
constexpr unsigned long kPictureFlags = 11;
constexpr unsigned long kPickFlags = 9;
constexpr float kFadeSpeed = 2.0f; // a page turn takes half a second
constexpr float kNoPick = -10000.0f;

// Takes labels and buttons alike. A null control or one of another type fails both casts and is
// left alone, so callers need not test for it.
void SetLabelText(dvkgame::CGUIBaseObject* control, const std::wstring& text)
{
    if (auto* label = dynamic_cast<dvkgame::CGUILabel*>(control))
        label->SetText(text);
    else if (auto* button = dynamic_cast<dvkgame::CGUIButton*>(control))
        button->SetText(text);
}

void SetShown(dvkgame::CGUIBaseObject* control, int visible)
{
    if (control)
        control->SetVisible(visible);
}

void SetEnabled(dvkgame::CGUIBaseObject* control, bool enable)
{
    if (control)
        control->SetEnable(enable ? 1 : 0);
}

bool Clicked(const dvkgame::CGUIBaseObject* control)
{
    // Events are a bit mask, so other bits may be set along with the click; a null control counts
    // as not clicked.
    return control && (control->GetEvent() & dvkgame::kGuiClicked) != 0;
}

// The pick-mesh file beside a model file: its last character replaced by "T" (.DVKM gives .DVKT).
std::wstring PickFileOf(std::wstring file)
{
    // back() on an empty string is undefined, so an empty name is returned unchanged.
    if (!file.empty())
        file.back() = L'T';
    return file;
}

} // namespace

CBookMenu::CBookMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent) : CGUIForm(core, parent) {}

CBookMenu::CBookMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CGUIForm(systems, parent)
{
}

CBookMenu::~CBookMenu()
{
    CBookMenu::Release(0);
}

int CBookMenu::Load(const wchar_t* path, int flags)
{
    const int result = CGUIForm::Load(path, flags);
    if (result < 0)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, kLoadLine, L"Load form book menu.");
        return result;
    }
    // The form has to be loaded first, because the rows are its children found by name: n = 0
    // gives L_Sadanie1, B_Sadanie1 and B_Oval1, and the last row ends in 5.
    for (int n = 0; n < kRows; ++n)
    {
        const std::wstring number = std::to_wstring(n + 1);
        mRows[n].label = GetChild((L"L_Sadanie" + number).c_str());
        mRows[n].bullet = GetChild((L"B_Sadanie" + number).c_str());
        mRows[n].mark = GetChild((L"B_Oval" + number).c_str());
    }
    mClose = GetChild(L"B_Close");
    mBack = GetChild(L"B_Back");
    mNext = GetChild(L"B_Next");
    mPageLabel = GetChild(L"L_Page");
    return result;
}

int CBookMenu::LoadProperty(TiXmlElement* element)
{
    const int result = CGUIForm::LoadProperty(element);
    if (result < 0)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, kPropertyLine, L"Load property form for Book");
        return result;
    }
    ReadSadanies(element);
    ReadTabs(element);
    return result;
}

// Rebuilds the table from scratch. A task needs both Name and KeyText to be kept, while a missing
// KeyTextTips just leaves its tip text empty.
void CBookMenu::ReadSadanies(TiXmlElement* element)
{
    mTexts.clear();
    const TiXmlElement* list = FirstChildElementUpper(element, "Sadanies");
    for (const TiXmlElement* task = IterateChildrenElementUpper(list, "Sadanie", nullptr); task;
         task = IterateChildrenElementUpper(list, "Sadanie", task))
    {
        SSadanieText entry;
        std::wstring key, tipsKey;
        if (!ReadAttributeUpper(task, "Name", entry.name) || !ReadAttributeUpper(task, "KeyText", key))
            continue;
        entry.text = GetFormText(key);
        if (ReadAttributeUpper(task, "KeyTextTips", tipsKey))
            entry.tipsText = GetFormText(tipsKey);
        mTexts.emplace(entry.name, std::move(entry)); // a repeated name keeps its first entry
    }
}

// Returns null when LoadModel gives 0, and the unique_ptr destroys the unused object; callers test
// the pointer to drop the tab or the page.
std::unique_ptr<dvkgame::CStaticObject3D> CBookMenu::LoadPicture(const std::wstring& file,
                                                                 const std::wstring& model)
{
    auto picture = std::make_unique<dvkgame::CStaticObject3D>(GetCore());
    if (GetSystems().render)
        picture->SetRenderSystem(GetSystems().render);
    if (picture->LoadModel(file, model, kPictureFlags, 0) == 0)
        return nullptr;
    return picture;
}

// Keeps a tab only when its picture, highlight and pick mesh have all loaded. For a panel P the
// highlight is P_S from the same file, and the mesh is P_T from the file that PickFileOf names. A
// page that fails to load is left out without dropping its tab.
void CBookMenu::ReadTabs(TiXmlElement* element)
{
    const TiXmlElement* pages = FirstChildElementUpper(element, "Pages");
    for (const TiXmlElement* tabElement = IterateChildrenElementUpper(pages, "Tab", nullptr); tabElement;
         tabElement = IterateChildrenElementUpper(pages, "Tab", tabElement))
    {
        SBookTab tab;
        std::wstring file, panel;
        ReadAttributeUpper(tabElement, "File", file);
        if (file.empty())
            file = GetDefaultFileModel();
        if (!ReadAttributeUpper(tabElement, "Name", tab.name) ||
            !ReadAttributeUpper(tabElement, "ModelPanel", panel) || panel.empty())
            continue;
        tab.picture = LoadPicture(file, panel);
        // A failed picture leaves the highlight null too, so the one test below covers both.
        tab.highlight = tab.picture ? LoadPicture(file, panel + L"_S") : nullptr;
        if (!tab.highlight)
            continue;
        tab.pick = std::make_unique<dvkgame::CTriangleObject3D>(GetCore());
        if (GetSystems().render)
            tab.pick->SetRenderSystem(GetSystems().render);
        // The result is tested in the opposite sense to LoadPicture: here a nonzero value drops
        // the tab.
        if (tab.pick->LoadModel(PickFileOf(file), panel + L"_T", kPickFlags, 0) != 0)
            continue;
        std::vector<std::unique_ptr<dvkgame::CStaticObject3D>> tabPages;
        for (const TiXmlElement* page = IterateChildrenElementUpper(tabElement, "Page", nullptr); page;
             page = IterateChildrenElementUpper(tabElement, "Page", page))
        {
            std::wstring pageFile, model;
            ReadAttributeUpper(page, "File", pageFile);
            if (pageFile.empty())
                pageFile = GetDefaultFileModel();
            if (!ReadAttributeUpper(page, "Model", model))
                continue;
            if (auto picture = LoadPicture(pageFile, model))
                tabPages.push_back(std::move(picture));
        }
        // A tab without pages gets no entry, and BuildTaskPages then enables it with first page
        // -1.
        if (!tabPages.empty())
            mTabPages[tab.name] = std::move(tabPages);
        mTabs.push_back(std::move(tab));
    }
}

int CBookMenu::Release(int flags)
{
    mTexts.clear();
    // mPages points into the pictures owned here, so the two must be emptied together.
    mTabPages.clear();
    mPages.clear();
    mTabs.clear();
    mCurrentPage = mTargetPage = -1;
    mRowCount = 0;
    for (SRow& row : mRows)
        row = SRow();
    mClose = mBack = mNext = mPageLabel = nullptr;
    return CGUIForm::Release(flags);
}

void CBookMenu::EnableTab(const std::wstring& name, int firstPage)
{
    for (SBookTab& tab : mTabs)
        if (tab.name == name)
        {
            tab.enabled = 1;
            tab.firstPage = firstPage;
            return;
        }
}

void CBookMenu::UpdatePageLabel()
{
    // Indices count from 0 and the label from 1: index 4 of 5 pages shows 5/5.
    if (mCurrentPage < 0)
        SetLabelText(mPageLabel, L"");
    else
        SetLabelText(mPageLabel, plat::WFormat(L"%i/%i", mCurrentPage + 1, GetPageCount()));
}

std::wstring CBookMenu::GetTaskText(const std::wstring& task)
{
    const auto entry = mTexts.find(task);
    return entry == mTexts.end() ? std::wstring() : entry->second.text;
}

std::wstring CBookMenu::GetTaskTipsText(const std::wstring& task)
{
    const auto entry = mTexts.find(task);
    return entry == mTexts.end() ? std::wstring() : entry->second.tipsText;
}

void CBookMenu::BuildTaskPages()
{
    ClearState();
    SetShown(mNext, 0);
    SetShown(mBack, 0);
    mPages.clear();
    for (SRow& row : mRows)
    {
        SetShown(row.label, 0);
        SetShown(row.bullet, 0);
        SetShown(row.mark, 0);
    }

    mRowCount = 0;
    const auto group = gEpisodState.mSimpleTasks.find(L"text");
    if (group != gEpisodState.mSimpleTasks.end())
        for (const SSimpleTaskState& task : group->second)
        {
            if (mRowCount >= kRows)
                break;
            SRow& row = mRows[mRowCount];
            SetLabelText(row.label, L"");
            const auto entry = mTexts.find(task.mName);
            // A task without a text leaves mRowCount as it is, so the next task reuses this row
            // and the list shows no gap.
            if (entry == mTexts.end())
                continue;
            SetLabelText(row.label, entry->second.text);
            SetShown(row.label, 1);
            SetShown(row.bullet, 1);
            SetShown(row.mark, task.mState == 3 ? 1 : 0);
            ++mRowCount;
        }

    // Undoes what an earlier call enabled, so that only tabs named by the current profile end up
    // enabled.
    for (SBookTab& tab : mTabs)
    {
        tab.hovered = tab.enabled = 0;
        tab.firstPage = -1;
    }
    for (const std::wstring& name : gCurrentUser.mBookTabs)
    {
        const auto pages = mTabPages.find(name);
        if (pages == mTabPages.end())
        {
            EnableTab(name, -1);
            continue;
        }
        // The page count before this tab's pages are added is the index of its first one: tabs
        // with 3 and 2 pages start at 0 and 3.
        EnableTab(name, GetPageCount());
        for (const auto& page : pages->second)
        {
            // An earlier fade may have left the page partly transparent, as the old page keeps its
            // last alpha when a fade ends.
            page->SetAlpha(1.0f);
            mPages.push_back(page.get());
        }
    }

    // Equal indices mean that no fade starts. Five pages give 4 for both, and an empty book gives
    // -1, which stands for no page.
    mCurrentPage = mTargetPage = GetPageCount() - 1;
    mProgress = 0.0f;
    SetEnabled(mBack, GetPageCount() >= 2);
    SetEnabled(mNext, mCurrentPage + 1 < GetPageCount());
    UpdatePageLabel();
}

// Progress grows by twice the elapsed seconds. With dt 0.125 the new page gets alpha 0.25, 0.5,
// 0.75 and 1, while the old one gets 0.75, 0.5 and 0.25; the fourth step makes the target current,
// which ends the fade.
void CBookMenu::StepCrossFade(float dt)
{
    if (!Crossfading())
        return;
    mProgress += dt * kFadeSpeed;
    if (mProgress >= 1.0f)
        mCurrentPage = mTargetPage;
    else if (mCurrentPage >= 0)
        mPages[size_t(mCurrentPage)]->SetAlpha(1.0f - mProgress);
    // A long frame can push the progress past 1, hence the cap.
    if (mTargetPage >= 0)
        mPages[size_t(mTargetPage)]->SetAlpha(std::min(mProgress, 1.0f));
}

// The target must be an index into mPages, since the fade and Render do not check its upper bound.
// Turning to the current page starts no fade, because Crossfading() stays false.
void CBookMenu::TurnPage(int target)
{
    mTargetPage = target;
    mProgress = 0.0f;
}

// Among the enabled tabs under the pointer, the one hit highest along Y is lit, and releasing
// button 0 there turns to its first page. The comparison is strict, so on equal heights the
// earlier tab wins.
void CBookMenu::PickTab(float /*dt*/, dvkgame::CMouseCursor* cursor)
{
    const dvkgame::SGuiPointer pointer = MakePointer(cursor);
    // Moves the origin from the top left of a 1024 by 768 area to its centre and turns the
    // vertical axis upwards: pointer (0, 0) becomes x -512, z 384.
    const dvkmath::Vec3f point{pointer.x - 512.0f, 0.0f, 384.0f - pointer.y};
    SBookTab* winner = nullptr;
    float best = kNoPick;
    for (SBookTab& tab : mTabs)
    {
        if (!tab.enabled)
            continue;
        tab.hovered = 0;
        float height = 0.0f;
        if (tab.pick && tab.pick->PickOrthoPointY(point, height) && height > best)
        {
            best = height;
            winner = &tab;
        }
    }
    if (!winner)
        return;
    winner->hovered = 1;
    const dvkcore::CInputSystem* input = GetSystems().input;
    // A tab without pages still lights up, but the release does nothing, so -1 is not handed to
    // TurnPage.
    if (winner->firstPage == -1 || !input || !input->IsButton(0, dvkcore::CInputSystem::kReleased))
        return;
    TurnPage(winner->firstPage);
    if (gSoundSystem)
        gSoundSystem->PlaySound(L"I_Dnevnik_perelistyvaetsya", 0.0f, 1);
}

void CBookMenu::SetTurnButtons(int visible)
{
    SetShown(mNext, visible);
    SetShown(mBack, visible);
}

int CBookMenu::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    StepCrossFade(dt);
    // Tabs come before the buttons: if a tab has just started a fade, the Crossfading() test below
    // ignores Next and Back in this frame.
    PickTab(dt, cursor);
    if (mTargetPage == -1)
        mTargetPage = mCurrentPage;
    // The buttons are shown for the form's update and hidden again after it; Render draws them
    // separately, after the pages.
    SetTurnButtons(1);
    SetEnabled(mBack, mCurrentPage > 0);
    SetEnabled(mNext, mCurrentPage >= 0 && mCurrentPage + 1 < GetPageCount());
    CGUIForm::Update(dt, cursor);
    if (mCurrentPage != -1 && !Crossfading())
    {
        // The bounds are tested again beside the click, so the target stays inside mPages.
        if (Clicked(mNext) && mCurrentPage + 1 < GetPageCount())
            TurnPage(mCurrentPage + 1);
        else if (Clicked(mBack) && mCurrentPage > 0)
            TurnPage(mCurrentPage - 1);
    }
    SetTurnButtons(0);
    UpdatePageLabel();
    return Clicked(mClose) ? 0 : 1;
}

void CBookMenu::Render()
{
    CGUIForm::Render();
    for (SBookTab& tab : mTabs)
    {
        if (!tab.enabled)
            continue;
        // Neither picture needs a null test, because ReadTabs drops a tab that lacks one.
        tab.picture->Render();
        if (tab.hovered)
            tab.highlight->RenderAsOverlay(1.0f);
    }
    // During a fade the old page is drawn first and the new one over it; otherwise just the
    // current page is drawn.
    if (Crossfading() && mCurrentPage >= 0)
        mPages[size_t(mCurrentPage)]->Render();
    if (Crossfading() && mTargetPage >= 0)
        mPages[size_t(mTargetPage)]->Render();
    else if (!Crossfading() && mCurrentPage >= 0)
        mPages[size_t(mCurrentPage)]->Render();
    if (mNext)
        mNext->RenderAlways();
    if (mBack)
        mBack->RenderAlways();
}
