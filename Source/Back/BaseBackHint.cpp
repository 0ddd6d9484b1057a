// The hint search stages shared by levels and regions: the open tasks of a scene that the player can do
// now, collected by kind, and the random pick among them.
#include "Back/BaseBack.h"
#include "Common/PredmetInfo.h"
#include "Common/StoryServices.h"
#include "Profiles/UserInfo.h"
#include "Utilities.h"

namespace
{
// Both ShowZoomHint and ShowPushTip hand this section name to ShowTextTip along with the chosen
// text.
constexpr const wchar_t* kTipSection = L"k_gp_tips_predmets";
// kSimple and kComplex tell IsHintTarget which kind of logic record the index came from:
// mSimpleGroups or mComplexGroups.
constexpr const wchar_t* kSimple = L"simple";
constexpr const wchar_t* kComplex = L"complex";
} // namespace

// A failed lookup, a null task and a task whose mState is not 1 all give null, so callers need a
// single test. The result is the pointer FindSimple supplied, not a copy.
const SSimpleTaskState* CBaseBack::FindOpenSimpleTask(const wchar_t* kind, const std::wstring& name)
{
    SSimpleTaskState* task = nullptr;
    if (!gEpisodState.FindSimple(kind, name.c_str(), task) || !task || task->mState != 1)
        return nullptr;
    return task;
}

const STaskState* CBaseBack::FindOpenComplexTask(const wchar_t* kind, const std::wstring& name)
{
    STaskState* task = nullptr;
    if (!gEpisodState.FindComplex(kind, name.c_str(), task) || !task || task->mState != 1)
        return nullptr;
    return task;
}

// Null means either that no story is present or that the table has no entry for the item.
// Otherwise the pointer leads into the story's own table, so it must not outlive that entry.
const SPredmetInfo* CBaseBack::FindPushItem(const std::wstring& item) const
{
    if (!Story().IsPresent())
        return nullptr;
    const PredmetTable& items = Story().GetPushPredmets();
    auto it = items.find(item);
    return it == items.end() ? nullptr : &it->second;
}

// Scales a random fraction by count and truncates: with count 5, 0.5 gives 2. A fraction of
// exactly 1.0 would give 5, so the result is cut back to 4. For count 0 the subtraction would wrap
// round to the largest size_t, so callers must rule out an empty list first.
size_t CBaseBack::RandomPick(size_t count)
{
    const size_t index = size_t(RandomFloat() * float(count));
    return index >= count ? count - 1 : index;
}

// Appends to `out` without clearing it, and does not remove duplicates: an index that qualifies
// twice is twice as likely in a later random pick.
void CBaseBack::CollectFindHints(std::vector<int>& out)
{
    auto complexGroup = mComplexGroups.find(L"find");
    if (complexGroup != mComplexGroups.end())
        for (const SLogicComplex& complex : complexGroup->second)
        {
            const STaskState* task = FindOpenComplexTask(L"find", complex.mName);
            if (!task)
                continue;
            // Copies: the hint test runs the logic, which may change the task and the groups.
            const std::vector<int32_t> numbers = task->mPieces;
            const std::vector<SLogicPiece> pieces = complex.mPieces;
            const std::wstring name = complex.mName;
            // The task's numbers select pieces by mNum, not by position. With numbers {2, 3} and
            // pieces numbered 1, 2, 3, only the last two are tested. Pieces that share a number
            // each become a candidate.
            for (int32_t number : numbers)
                for (const SLogicPiece& piece : pieces)
                    if (piece.mNum == number && IsHintTarget(piece.mIndex, kComplex, L"find", name))
                        out.push_back(piece.mIndex);
        }
    for (const wchar_t* kind : {L"find", L"free"})
    {
        auto group = mSimpleGroups.find(kind);
        if (group == mSimpleGroups.end())
            continue;
        // Walking a copy keeps the loop valid if a hint test alters mSimpleGroups.
        const std::vector<SLogicObject> objects = group->second;
        for (const SLogicObject& object : objects)
            if (FindOpenSimpleTask(kind, object.mName) &&
                IsHintTarget(object.mIndex, kSimple, kind, object.mName))
                out.push_back(object.mIndex);
    }
}

// Works in two passes: the first gathers held items with an open task that passes the hint test,
// the second keeps those with a description. Each record gives at most one entry.
void CBaseBack::CollectPushHints(std::vector<SPushHint>& out)
{
    std::vector<SPushHint> pairs;
    auto simpleGroup = mSimpleGroups.find(L"push");
    if (simpleGroup != mSimpleGroups.end())
    {
        const std::vector<SLogicObject> objects = simpleGroup->second;
        for (const SLogicObject& object : objects)
        {
            // In the push groups the record's name doubles as the item's name, so it serves both
            // this lookup and the task lookup.
            if (!gCurrentUser.HasItem(object.mName.c_str()))
                continue;
            const SSimpleTaskState* task = FindOpenSimpleTask(L"push", object.mName);
            if (!task)
                continue;
            // Taken before the hint test, because the logic run there may change the task that the
            // pointer leads to.
            const std::wstring tip = task->mText;
            if (IsHintTarget(object.mIndex, kSimple, L"push", object.mName))
                pairs.push_back({object.mName, tip});
        }
    }
    auto complexGroup = mComplexGroups.find(L"push");
    if (complexGroup != mComplexGroups.end())
    {
        const std::vector<SLogicComplex> objects = complexGroup->second;
        for (const SLogicComplex& complex : objects)
        {
            if (!gCurrentUser.HasItem(complex.mName.c_str()))
                continue;
            const STaskState* task = FindOpenComplexTask(L"push", complex.mName);
            if (!task)
                continue;
            const std::vector<int32_t> numbers = task->mPieces;
            const std::wstring tip = task->mText;
            // Ends both loops at the first piece that passes. With numbers {1, 4}, once a piece
            // numbered 1 qualifies, 4 is not tried; otherwise one item could be listed several
            // times.
            bool found = false;
            for (size_t n = 0; n < numbers.size() && !found; ++n)
                for (const SLogicPiece& piece : complex.mPieces)
                    if (piece.mNum == numbers[n] &&
                        IsHintTarget(piece.mIndex, kComplex, L"push", complex.mName))
                    {
                        found = true;
                        break;
                    }
            if (found)
                pairs.push_back({complex.mName, tip});
        }
    }
    // Only items the logic can describe are hinted.
    for (SPushHint& pair : pairs)
    {
        const SPredmetInfo* item = FindPushItem(pair.item);
        if (item && !item->KeyTextTips.empty())
            out.push_back(std::move(pair));
    }
}

// Needs a task text but no hint test. As no logic runs here, the group can be walked by reference.
void CBaseBack::CollectMouseTipHints(std::vector<SMouseHint>& out)
{
    auto group = mSimpleGroups.find(L"mouse");
    if (group == mSimpleGroups.end())
        return;
    for (const SLogicObject& object : group->second)
    {
        const SSimpleTaskState* task = FindOpenSimpleTask(L"mouse", object.mName);
        if (task && !task->mText.empty())
            out.push_back({object.mIndex, task->mText});
    }
}

// Unlike CollectMouseTipHints, this ignores the task text and requires the hint test to pass.
void CBaseBack::CollectMouseHints(std::vector<int>& out)
{
    auto group = mSimpleGroups.find(L"mouse");
    if (group == mSimpleGroups.end())
        return;
    const std::vector<SLogicObject> objects = group->second;
    for (const SLogicObject& object : objects)
        if (FindOpenSimpleTask(L"mouse", object.mName) &&
            IsHintTarget(object.mIndex, kSimple, L"mouse", object.mName))
            out.push_back(object.mIndex);
}

// False means the list was empty and nothing was shown, so a caller can try another kind of hint.
bool CBaseBack::ShowRandomZoom(const std::vector<int>& candidates)
{
    if (candidates.empty())
        return false;
    ShowHintObject(candidates[RandomPick(candidates.size())]);
    return true;
}

bool CBaseBack::ShowZoomHint(const std::vector<SMouseHint>& candidates)
{
    if (candidates.empty())
        return false;
    const SMouseHint& pick = candidates[RandomPick(candidates.size())];
    ShowHintObject(pick.index);
    if (!pick.tip.empty())
        ShowTextTip(pick.tip, kTipSection);
    return true;
}

bool CBaseBack::ShowPushTip(const std::vector<SPushHint>& candidates)
{
    if (candidates.empty())
        return false;
    const SPushHint pick = candidates[RandomPick(candidates.size())];
    // The task's own text wins, and the item's KeyTextTips fills in when it is empty.
    // CollectPushHints passes on only items whose KeyTextTips is not empty.
    if (const SPredmetInfo* item = FindPushItem(pick.item))
        ShowTextTip(pick.tip.empty() ? item->KeyTextTips : pick.tip, kTipSection);
    return true;
}
