// Named text dialogs (character speech): each a list of lines shown one after another in speech bubbles,
// advanced by a click or by each line's time, with events to the pushed listeners.
#pragma once

#include <dvkcore/Font.h>
#include <dvkcore/Texture.h>
#include <dvkgame/GUIBaseObject.h>

#include <string>
#include <vector>

namespace dvkgame
{

class CBaseObject;
class CGameCore;
class CMouseCursor;

// Event codes sent to the listeners with OnEvent (the data points at the line index, an int).
constexpr int kDialogLineStart = 1;
constexpr int kDialogLineEnd = 2;
constexpr int kDialogEnd = 3;

class CDialogManager
{
  public:
    explicit CDialogManager(CGameCore* core);
    explicit CDialogManager(const SGuiSystems& systems);
    ~CDialogManager();
    CDialogManager(const CDialogManager&) = delete;
    CDialogManager& operator=(const CDialogManager&) = delete;

    // Reads a dialog file (bubbles and dialogs); 0, or E_FAIL when it is missing or malformed (what was
    // loaded before stays).
    int Load(const wchar_t* file, int flags);
    // Device resources: accepted, fonts and pictures come back on their own; 1.
    int Load(int flags);
    int UnLoad(int flags);
    // Starts a dialog; with a text, every line shows that text instead of its own. An unknown name
    // logs a warning and starts nothing. 0, or E_FAIL.
    int StartDialog(const wchar_t* name, const wchar_t* text);
    // Nonzero from StartDialog until the dialog ends.
    int GetActive() const { return mActive >= 0 ? 1 : 0; }
    // Ends the dialog at once, without events.
    void Stop();
    void ClearListEvent() { mListeners.clear(); }
    void PushListEvent(CBaseObject* listener);
    // A line shows until its time runs out or, after the shortest showing time, the left button goes
    // down; then the next line; after the last the dialog ends.
    void Update(float dt, CMouseCursor* cursor);
    void Render();
    void ReInit();
    void Release();

    // The line being shown (-1 when none) and its text.
    int GetLine() const { return mActive >= 0 ? mLine : -1; }
    std::wstring GetLineText() const;
    static constexpr float kMinShowTime = 0.25f;

  private:
    struct SBubble
    {
        std::wstring name;
        dvkmath::Rect2f rect{0, 0, 300, 120};
        dvkmath::Rect2f textRect{10, 10, 290, 110};
        uint32_t color = 0xE0FFFFF0;
        uint32_t textColor = 0xFF000000;
        dvkcore::CTexture picture;
    };
    struct SLine
    {
        std::wstring bubble;
        std::wstring key;
        std::wstring text;
        float time = 0; // 0: until clicked
    };
    struct SDialog
    {
        std::wstring name;
        std::vector<SLine> lines;
    };
    void Send(int code, int line);
    void BeginLine(int line);
    const SBubble* FindBubble(const std::wstring& name) const;

    SGuiSystems mSystems;
    std::vector<SBubble> mBubbles;
    std::vector<SDialog> mDialogs;
    std::vector<CBaseObject*> mListeners;
    std::wstring mKeyText;
    std::wstring mFontName;
    int mFontHeight = 18;
    dvkcore::CFont mFont;
    int mActive = -1; // dialog index
    int mLine = 0;
    float mLineTime = 0;
    std::wstring mOverride;
    bool mHasOverride = false;
};

} // namespace dvkgame
