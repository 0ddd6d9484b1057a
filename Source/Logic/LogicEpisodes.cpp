// The episode files: logic.xml's episode list, one description per episode file, and the two ways a
// description becomes the player's episode state (a new episode, or merged with a saved game).
#include "EngineGlobals.h"
#include "LoadProgress.h"
#include "Logic/BaseEpisod.h"
#include "Logic/Logic.h"
#include "Profiles/BackSaveInfo.h"
#include "Profiles/SaveForm.h"
#include "Profiles/UserInfo.h"
#include "Profiles/UserManager.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>

#include <algorithm>

namespace
{
// Passed to Report as the source name; the line number beside it comes from __LINE__ at the call.
constexpr const wchar_t* kLogSource = L".\\Source\\Logic\\Logic";

void LogError(int line, const wchar_t* message, const std::wstring& arg)
{
    dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, line, message, arg.c_str());
}

// The "Value" of the child element `name`; 0 without the element or the attribute.
int ChildValue(const TiXmlElement* parent, const char* name)
{
    // The 0 stays both when the child is missing and when it has no "Value", so callers cannot
    // tell an absent element from an explicit zero.
    int value = 0;
    if (const TiXmlElement* child = FirstChildElementUpper(parent, name))
        ReadAttributeUpper(child, "Value", value);
    return value;
}

int EndValue(const TiXmlElement* parent)
{
    // Negative counts are raised to zero: a "Value" of -3 gives 0, and so does a missing "End"
    // element.
    return std::max(ChildValue(parent, "End"), 0);
}
int BegValue(const TiXmlElement* parent)
{
    // Folds the number to a flag: 5 and -1 both give 1, while 0 or a missing "Beg" gives 0.
    return ChildValue(parent, "Beg") != 0 ? 1 : 0;
}

// A saved game keeps a level's and a region's state under their names cut to the field's width (as it
// does the episode's name): two names alike in that width share one state, and a cut one is not found
// again on resume.
void WarnIfCutWhenSaved(const wchar_t* what, const std::wstring& name, size_t units, const std::wstring& file)
{
    if (IsCutWhenSaved(name, units))
        dvkcore::Report(dvkcore::ELogLevel::Warning, kLogSource, __LINE__,
                        L"%s name longer than %d characters, cut in a saved game: %s (%s)", what, int(units),
                        name.c_str(), file.c_str());
}

void LoadRegion(const TiXmlElement* region, const std::wstring& name, SBackState& state, SBackLogic& logic,
                const std::wstring& file)
{
    // The check only warns; the full name is still the key used below.
    WarnIfCutWhenSaved(L"Region", name, SBackSaveInfo::kRegionNameUnits, file);
    // emplace keeps the first entry, so a second region of the same name in this level does not
    // change the stored End and Beg values.
    state.mRegionEnd.emplace(name, EndValue(region));
    state.mRegionBeg.emplace(name, BegValue(region));
    ActionTable table;
    // The table is filled apart from `logic` so that a region without actions adds no entry to
    // mRegions. Its End and Beg values are stored all the same.
    CLogic::LoadSadanieActions(region, table, file);
    if (!table.empty())
        logic.mRegions.emplace(name, std::move(table));
}

void LoadBack(const TiXmlElement* back, const std::wstring& name, SEpisodState& state,
              const std::wstring& file)
{
    WarnIfCutWhenSaved(L"Level", name, SUserInfo::kLevelNameUnits, file);
    // Everything is gathered in two local objects first: the counters in backState, the action
    // tables in `logic`. Neither reaches the episode until the whole level has been read.
    SBackState backState;
    backState.mEnd = EndValue(back);
    backState.mBeg = BegValue(back);
    SBackLogic logic;
    CLogic::LoadSadanieActions(back, logic.mActions, file);
    // The iterator is given the previous element and returns the next sibling of that name; null
    // asks for the first one.
    for (const TiXmlElement* r = IterateChildrenElementUpper(back, "Region", nullptr); r != nullptr;
         r = IterateChildrenElementUpper(back, "Region", r))
    {
        std::wstring regionName;
        if (ReadAttributeUpper(r, "Name", regionName) && !regionName.empty())
            LoadRegion(r, regionName, backState, logic, file);
    }
    // The first level of a name wins as a whole; a later one is dropped with its regions, not
    // merged. Both maps are tested so that each level added here has its actions and its counters
    // under the same key.
    if (state.mActions.mBacks.count(name) != 0 || state.mBacks.count(name) != 0)
        return;
    state.mActions.mBacks.emplace(name, std::move(logic));
    state.mBacks.emplace(name, std::move(backState));
}
} // namespace

// logic.xml: the console box (when asked for) and the episode list; false when the file does not load.
bool CLogic::ReadLogicFile(const std::wstring& path, bool withEditBox)
{
    // Emptied before the file is opened, so a failed load leaves no episodes rather than the old
    // list.
    mEpisodes.clear();
    CXmlDocument doc;
    if (!doc.LoadFile(path))
    {
        LogError(__LINE__, L"Load file xml %s info sadanies.", path);
        return false;
    }
    // A document without a "Logic" element still counts as loaded: the result is true and the
    // episode list is empty.
    if (const TiXmlElement* logic = FirstChildElementUpper(&doc, "Logic"))
    {
        if (withEditBox)
            LoadEditBox(FirstChildElementUpper(logic, "EditBox"));
        LoadEpisodes(logic);
    }
    return true;
}

bool CLogic::LoadLogicXml(const std::wstring& path)
{
    return ReadLogicFile(path, true);
}

bool CLogic::ReloadEpisodes(const std::wstring& path)
{
    // Passing false keeps the present console box, which LoadEditBox would delete and build anew.
    return ReadLogicFile(path, false);
}

void CLogic::LoadEpisodes(const TiXmlElement* logic)
{
    mEpisodes.clear();
    const TiXmlElement* list = FirstChildElementUpper(logic, "Episodes");
    if (list == nullptr)
        return;
    // One object serves the whole loop. LoadEpisodFile clears its State for each file it manages
    // to open, and emplace stores a copy, so reusing it does not alter episodes already listed.
    SEpisodInfo info;
    size_t counted = 0;
    for (const TiXmlElement* e = IterateChildrenElementUpper(list, "Episode", nullptr); e != nullptr;
         e = IterateChildrenElementUpper(list, "Episode", e))
    {
        std::wstring xml;
        if (!ReadAttributeUpper(e, "XML", xml))
            continue;
        // A file that fails is logged and the loop goes on, so one bad episode does not stop the
        // others. A file that loads but has no levels is left out without a message.
        if (!LoadEpisodFile(xml, info))
            LogError(__LINE__, L"Load episodes from file xml %s", xml);
        else if (!info.State.mBacks.empty())
            mEpisodes.emplace(info.Name, info);
        // Counts the entries that name a file, including those that failed to load. The bar moves
        // on at every fourth: ten such entries give two steps, about 4.86 in all.
        ++counted;
        if (counted % 4 == 0 && gLoadProgress != nullptr)
        {
            gLoadProgress->AddProgress(2.4285714f);
            gLoadProgress->Render(0, gMouseCursor);
        }
    }
}

bool CLogic::LoadEpisodFile(const std::wstring& file, SEpisodInfo& info)
{
    const std::wstring path = L"Data\\Episodes\\" + file;
    CXmlDocument doc;
    if (!doc.LoadFile(path))
    {
        LogError(__LINE__, L"Load episodes file %s", path);
        return false;
    }
    const TiXmlElement* root = doc.RootElement();
    if (root == nullptr)
        return false;
    // Needed because the caller passes the same `info` for file after file; without it the levels
    // of the last episode would mix with this one's. On the earlier returns `info` still holds the
    // previous episode, so it may be used only when the result is true.
    info.State.Clear();
    std::wstring name;
    if (!ReadAttributeUpper(root, "Name", name))
        return false;
    WarnIfCutWhenSaved(L"Episode", name, kSaveNameKeptUnits, file);
    info.Name = name;
    // The name is kept twice: info.Name becomes the key in mEpisodes, and the copy in State
    // travels with the state into gEpisodState.
    info.State.mName = name;
    info.State.mEnd = EndValue(root);
    LoadSadanieActions(root, info.State.mActions.mActions, file);
    for (const TiXmlElement* b = IterateChildrenElementUpper(root, "Back", nullptr); b != nullptr;
         b = IterateChildrenElementUpper(root, "Back", b))
    {
        std::wstring backName;
        if (ReadAttributeUpper(b, "Name", backName))
            LoadBack(b, backName, info.State, file);
    }
    return true;
}

bool CLogic::BindEpisod(const std::wstring& name, const SEpisodInfo*& info)
{
    if (mEpisod == nullptr)
        return false;
    // Cleared before the look-up, so after an unknown name the profile points to no episode, while
    // mEpisodName already holds the requested one. `name` must not refer to
    // gCurrentUser.mEpisodName itself, as it is read after this line.
    gCurrentUser.mEpisodName.clear();
    mEpisodName = name;
    auto found = mEpisodes.find(name);
    if (found == mEpisodes.end())
        return false;
    // Points into mEpisodes, not to a copy; it must not be used after the list is cleared or
    // reloaded. On failure `info` is left untouched.
    info = &found->second;
    gCurrentUser.mEpisodName = name;
    return true;
}

bool CLogic::InitEpisod(const std::wstring& name)
{
    const SEpisodInfo* info = nullptr;
    if (!BindEpisod(name, info))
        return false;
    // A copy, so play changes gEpisodState and the description in mEpisodes stays fresh for the
    // next start.
    gEpisodState = info->State;
    gCurrentUser.mItems.clear();
    // Saved after BindEpisod has set the episode name and the items are emptied, but before Init,
    // so the profile records the new episode even if Init then fails.
    if (gUserManager != nullptr)
        gUserManager->SaveUser(gCurrentUser);
    if (mEpisod->Init())
        return true;
    LogError(__LINE__, L"Init Episod %s", name);
    return false;
}

bool CLogic::InitEpisodFromSave(const std::wstring& name)
{
    const SEpisodInfo* info = nullptr;
    if (!BindEpisod(name, info))
        return false;
    // On entry gEpisodState must already hold the saved game. The merge starts from the episode
    // file's description and takes the saved state over it. It needs this local copy, because
    // writing the description straight to gEpisodState would wipe the saved values before
    // CopyState reads them.
    SEpisodState resumed = info->State;
    resumed.CopyState(gEpisodState);
    gEpisodState = resumed;
    // Unlike InitEpisod, this path neither empties the player's items nor saves the profile.
    return mEpisod->InitFromSave();
}
