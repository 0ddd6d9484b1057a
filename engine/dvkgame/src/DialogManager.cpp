// Dialog files, the line sequence of a running dialog, bubbles and their text.
#include "internal/GuiSpace.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/Font.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/ScreenQuads.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseObject.h>
#include <dvkgame/DialogManager.h>
#include <dvkgame/InitInfoFont.h>
#include <dvkgame/TextManager.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <tinyxml.h>

#include <algorithm>
#include <limits>

namespace dvkgame
{

namespace
{
const wchar_t* kSource = L".\\engine\\dvkgame\\DialogManager";
}

CDialogManager::CDialogManager(CGameCore* core) : mSystems(GuiSystemsOf(core)) {}

CDialogManager::CDialogManager(const SGuiSystems& systems) : mSystems(systems) {}

CDialogManager::~CDialogManager()
{
    Release();
}

// The file is parsed before anything is dropped, so a failed load leaves the present dialogs, and
// even a running one, as they were. A null name is treated as an empty path.
int CDialogManager::Load(const wchar_t* file, int)
{
    const std::wstring path = file ? file : L"";
    TiXmlDocument doc;
    if (!LoadXmlFile(doc, path) || !doc.RootElement())
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, __LINE__, L"Dialogs %s can not be loaded.",
                        path.c_str());
        return E_FAIL;
    }
    Stop();
    // Emptying the lists first makes a second load replace the dialogs rather than add to them.
    Release();
    TiXmlElement* root = doc.RootElement();
    ReadAttributeUpper(root, "KeyText", mKeyText);
    ReadAttributeUpper(root, "Font", mFontName);
    dvkcore::ReadLimited(root, "FontHeight", mFontHeight, std::numeric_limits<int>::min(),
                         dvkcore::kMaxFontHeight, kSource, __LINE__);
    const std::wstring folder = internal::FolderOf(path);
    for (TiXmlElement* e = IterateChildrenElement(root, nullptr); e; e = IterateChildrenElement(root, e))
    {
        // Tags match in any ASCII letter case; elements of other kinds are skipped without a
        // report.
        const std::string kind = plat::AsciiUpper(std::string_view(e->Value() ? e->Value() : ""));
        if (kind == "BUBBLE")
        {
            SBubble bubble;
            ReadAttributeUpper(e, "Name", bubble.name);
            internal::ReadRect(e, "Rect", bubble.rect);
            internal::ReadRect(e, "TextRect", bubble.textRect);
            internal::ReadColor(e, "Color", bubble.color);
            internal::ReadColor(e, "TextColor", bubble.textColor);
            std::wstring picture;
            // The result of the load is not checked: a bubble without a picture is kept and Render
            // fills it with its colour.
            if (ReadAttributeUpper(e, "Texture", picture))
                internal::LoadPicture(mSystems.render, folder, picture, bubble.picture);
            mBubbles.push_back(std::move(bubble));
        }
        else if (kind == "DIALOG")
        {
            SDialog dialog;
            ReadAttributeUpper(e, "Name", dialog.name);
            for (TiXmlElement* l = FirstChildElementUpper(e, "Line"); l;
                 l = IterateChildrenElementUpper(e, "Line", l))
            {
                SLine line;
                ReadAttributeUpper(l, "Bubble", line.bubble);
                ReadAttributeUpper(l, "Key", line.key);
                ReadAttributeUpper(l, "Text", line.text);
                ReadAttributeUpper(l, "Time", line.time);
                dialog.lines.push_back(std::move(line));
            }
            mDialogs.push_back(std::move(dialog));
        }
    }
    return 0;
}

int CDialogManager::Load(int)
{
    return 1;
}

// Only the font goes; dialogs and bubbles stay, and Render creates the font again when it next
// draws.
int CDialogManager::UnLoad(int)
{
    mFont.Release();
    return 1;
}

int CDialogManager::StartDialog(const wchar_t* name, const wchar_t* text)
{
    const std::wstring wanted = name ? name : L"";
    for (size_t i = 0; i < mDialogs.size(); ++i)
        if (plat::IEqualsAscii(mDialogs[i].name, wanted) && !mDialogs[i].lines.empty())
        {
            mActive = static_cast<int>(i);
            // A non-null text replaces the text of every line of this dialog. An empty string
            // counts as well and shows no text, whereas null keeps the lines' own.
            mHasOverride = text != nullptr;
            mOverride = text ? text : L"";
            BeginLine(0);
            return 0;
        }
    dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__, L"No find dialog %s.", wanted.c_str());
    return E_FAIL;
}

// Line and clock are set before the event goes out, because a listener may ask for the current
// text or start another dialog from inside it.
void CDialogManager::BeginLine(int line)
{
    mLine = line;
    mLineTime = 0;
    Send(kDialogLineStart, line);
}

// Listeners are not told; the end events come only from Update.
void CDialogManager::Stop()
{
    mActive = -1;
    mLine = 0;
}

// Null and repeated listeners are ignored, so each one hears an event once. The pointers are not
// owned, so a listener must outlive the events sent to it.
void CDialogManager::PushListEvent(CBaseObject* listener)
{
    if (listener && std::find(mListeners.begin(), mListeners.end(), listener) == mListeners.end())
        mListeners.push_back(listener);
}

void CDialogManager::Send(int code, int line)
{
    // A listener may start, stop or push while it is told: a copy is walked.
    const auto listeners = mListeners;
    for (CBaseObject* listener : listeners)
    {
        // Each listener gets its own copy of the line number, so one that writes through the
        // pointer does not change what the next one reads.
        int data = line;
        listener->OnEvent(code, &data);
    }
}

void CDialogManager::Update(float dt, CMouseCursor*)
{
    if (mActive < 0)
        return;
    mLineTime += dt;
    // This reference points into mDialogs and must not be used after Send below, where a listener
    // could load other dialogs.
    const SLine& line = mDialogs[mActive].lines[mLine];
    // A little slack, so that 50 frames of 0.02 s make one second.
    const bool timeOut = line.time > 0 && mLineTime + 1e-4f >= line.time;
    // Clicks count only after kMinShowTime, so the click that ended one line does not end the next
    // as well. A line whose time is 0 or less waits for a click.
    const bool clicked = mLineTime >= kMinShowTime && mSystems.input &&
                         mSystems.input->IsButton(0, dvkcore::CInputSystem::kPressed);
    if (!timeOut && !clicked)
        return;
    if (clicked && mSystems.input)
        mSystems.input->ClearStateButton(0, dvkcore::CInputSystem::kPressed); // the click is the dialog's
    // Remembered so that a change made by a listener during Send can be noticed; going on
    // regardless would advance a dialog that was stopped or replaced.
    const int dialog = mActive;
    const int ended = mLine;
    Send(kDialogLineEnd, ended);
    if (mActive != dialog || mLine != ended)
        return; // a listener started or stopped a dialog
    if (ended + 1 < static_cast<int>(mDialogs[dialog].lines.size()))
        BeginLine(ended + 1);
    else
    {
        // Cleared before the event, so a listener that starts the next dialog from it keeps that
        // dialog running.
        mActive = -1;
        Send(kDialogEnd, ended);
    }
}

// The override comes first, then the line's own text, then the text looked up by key. Without a
// text manager a line that has only a key gives an empty string.
std::wstring CDialogManager::GetLineText() const
{
    if (mActive < 0)
        return {};
    if (mHasOverride)
        return mOverride;
    const SLine& line = mDialogs[mActive].lines[mLine];
    if (!line.text.empty() || line.key.empty() || !mSystems.text)
        return line.text;
    return mKeyText.empty() ? mSystems.text->GetText(line.key.c_str())
                            : mSystems.text->GetText(mKeyText.c_str(), line.key.c_str());
}

// An unknown name falls back to the first bubble, and null comes back only when there are none.
// The pointer holds until mBubbles changes.
const CDialogManager::SBubble* CDialogManager::FindBubble(const std::wstring& name) const
{
    for (const auto& bubble : mBubbles)
        if (plat::IEqualsAscii(bubble.name, name))
            return &bubble;
    return mBubbles.empty() ? nullptr : &mBubbles.front();
}

void CDialogManager::Render()
{
    if (mActive < 0 || !mSystems.render)
        return;
    // Stands in when the file defines no bubbles, so that the line can still be drawn.
    static const SBubble kPlain;
    const SBubble* found = FindBubble(mDialogs[mActive].lines[mLine].bubble);
    const SBubble& bubble = found ? *found : kPlain;
    const auto map = internal::ScreenMapOf(mSystems.render);
    std::vector<dvkcore::SScreenVertex> vertices;
    dvkcore::AddScreenQuad(vertices, map.ToPixels(bubble.rect),
                           bubble.picture.IsEmpty() ? bubble.color : 0xFFFFFFFF);
    dvkcore::DrawScreenQuads(*mSystems.render, vertices, &bubble.picture);
    // The font is made on the first draw that needs it, also after UnLoad. If creation fails, the
    // bubble is drawn without text and the next frame tries again.
    if (!mFont.IsCreated())
    {
        // The name in the dialog file wins over the one in the default set-up, and "default" is
        // used when both are empty.
        SInitInfoFont info = GetDefInitFont();
        if (!mFontName.empty())
            info.name = mFontName;
        if (info.name.empty())
            info.name = L"default";
        info.height = mFontHeight;
        CreateFontFromInfo(*mSystems.render, mFont, info);
    }
    const std::wstring text = GetLineText();
    if (mFont.IsCreated() && !text.empty())
        mSystems.render->DrawTextW(mFont, map.ToPixels(bubble.textRect), text.c_str(), 0, bubble.textColor, 0,
                                   0, dvkcore::DT_CENTER | dvkcore::DT_VCENTER | dvkcore::DT_WORDBREAK);
}

void CDialogManager::ReInit() {}

// mActive has to go with the lists, since it is an index into mDialogs that Update and Render use
// unchecked. The listeners stay registered.
void CDialogManager::Release()
{
    for (auto& bubble : mBubbles)
        bubble.picture.Release();
    mBubbles.clear();
    mDialogs.clear();
    mFont.Release();
    mActive = -1;
}

} // namespace dvkgame
