// The diary: the episode's current tasks with their done marks, and a book of picture pages under tabs
// the story opens. It is also the table of task texts and tip texts the panel and the levels ask.
// One instance, gBookMenu (null while the game has no diary).
#pragma once

#include <dvkgame/GUIForm.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace dvkgame
{
class CMouseCursor;
class CStaticObject3D;
class CTriangleObject3D;
} // namespace dvkgame

// One task of the form file with its resolved texts.
struct SSadanieText
{
    std::wstring name;
    std::wstring text;
    std::wstring tipsText; // empty when the task has no tip
};

// One tab of the book: its picture, its highlight, its pick mesh and where its pages start.
struct SBookTab
{
    std::unique_ptr<dvkgame::CStaticObject3D> picture;
    std::unique_ptr<dvkgame::CStaticObject3D> highlight;
    std::unique_ptr<dvkgame::CTriangleObject3D> pick;
    int hovered = 0;
    int enabled = 0;
    int firstPage = -1; // index into the page list, -1 = none
    std::wstring name;
};

class CBookMenu : public dvkgame::CGUIForm
{
  public:
    static constexpr int kRows = 5;

    explicit CBookMenu(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    CBookMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~CBookMenu() override;
    CBookMenu(const CBookMenu&) = delete;
    CBookMenu& operator=(const CBookMenu&) = delete;

    // The engine form, then the children the diary uses; negative on failure (logged).
    int Load(const wchar_t* path, int flags) override;
    using dvkgame::CGUIForm::Load;
    // The engine form's properties, then the tasks (`Sadanies`) and the tabs with their pages (`Pages`).
    int LoadProperty(TiXmlElement* element) override;
    // Cross-fade, tab picking and page turning; 0 when the player closes the diary, else 1.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    void Render() override;
    int Release(int flags = 0) override;

    // Enables the first tab of that exact name and sets its first page.
    virtual void EnableTab(const std::wstring& name, int firstPage);
    // "L_Page" shows "<page>/<pages>", or nothing without a page.
    virtual void UpdatePageLabel();
    // The diary's text of a task, and its tip text; empty when the diary has none.
    virtual std::wstring GetTaskText(const std::wstring& task);
    virtual std::wstring GetTaskTipsText(const std::wstring& task);
    // Fills the task rows from gEpisodState and the book from the current profile's opened tabs; the
    // diary then shows the last page.
    virtual void BuildTaskPages();

    int GetRowCount() const { return mRowCount; }
    int GetCurrentPage() const { return mCurrentPage; }
    int GetTargetPage() const { return mTargetPage; }
    int GetPageCount() const { return static_cast<int>(mPages.size()); }
    const std::vector<SBookTab>& GetTabs() const { return mTabs; }

  protected:
    struct SRow
    {
        dvkgame::CGUIBaseObject* label = nullptr;
        dvkgame::CGUIBaseObject* bullet = nullptr;
        dvkgame::CGUIBaseObject* mark = nullptr;
    };

    void ReadSadanies(TiXmlElement* element);
    void ReadTabs(TiXmlElement* element);
    std::unique_ptr<dvkgame::CStaticObject3D> LoadPicture(const std::wstring& file,
                                                          const std::wstring& model);
    void StepCrossFade(float dt);
    void PickTab(float dt, dvkgame::CMouseCursor* cursor);
    void TurnPage(int target);
    void SetTurnButtons(int visible);
    bool Crossfading() const { return mTargetPage != mCurrentPage; }

    SRow mRows[kRows];
    dvkgame::CGUIBaseObject* mClose = nullptr;
    dvkgame::CGUIBaseObject* mBack = nullptr;
    dvkgame::CGUIBaseObject* mNext = nullptr;
    dvkgame::CGUIBaseObject* mPageLabel = nullptr;
    int mRowCount = 0;
    std::map<std::wstring, SSadanieText> mTexts;
    std::vector<SBookTab> mTabs;
    std::map<std::wstring, std::vector<std::unique_ptr<dvkgame::CStaticObject3D>>> mTabPages;
    std::vector<dvkgame::CStaticObject3D*> mPages;
    int mCurrentPage = -1;
    int mTargetPage = -1;
    float mProgress = 0.0f;
};

inline CBookMenu* gBookMenu = nullptr;
