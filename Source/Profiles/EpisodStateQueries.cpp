// The progress of the episode being played: the counter and task queries and updates.
#include "Profiles/EpisodState.h"

#include <algorithm>

namespace
{

// The value of `key` in `map`, or null; a null key finds nothing.
template <class Map> auto Lookup(Map& map, const wchar_t* key) -> typename Map::mapped_type*
{
    if (!key)
        return nullptr;
    // Uses find because the index operator would add the missing key, and the queries must not
    // create levels or groups.
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// The first task of that name in the list, or null.
template <class List> auto FirstNamed(List* list, const wchar_t* name) -> typename List::value_type*
{
    // The list may be null because callers pass the result of Lookup or GroupOrCreate straight in;
    // a missing group thus ends as a task not found.
    if (!list || !name)
        return nullptr;
    const auto it =
        std::find_if(list->begin(), list->end(), [&](const auto& task) { return task.mName == name; });
    // The pointer leads into the list's own storage, so it is good only until a task is added to
    // or removed from that list.
    return it == list->end() ? nullptr : &*it;
}

// Removes one task only: a later one of the same name stays, and so does the group when its list
// becomes empty.
template <class List> bool RemoveFirstNamed(List* list, const wchar_t* name)
{
    auto* task = FirstNamed(list, name);
    if (!task)
        return false;
    // The pointer's distance from the start of the storage is the task's index: the third task
    // gives 2.
    list->erase(list->begin() + (task - list->data()));
    return true;
}

// The group's list, created empty when missing; null for a null group name.
template <class Map> typename Map::mapped_type* GroupOrCreate(Map& map, const wchar_t* group)
{
    return group ? &map[group] : nullptr;
}

template <class List, class Task> void PutTask(List* list, const Task& task)
{
    if (!list)
        return;
    // A replaced task keeps its place in the list, which matters to the queries that pick the last
    // open task by list order.
    if (Task* found = FirstNamed(list, task.mName.c_str()))
        *found = task;
    else
        list->push_back(task);
}

// Hands a found element out through `out` (left alone when nothing was found).
template <class T> bool HandOut(T* found, T*& out)
{
    if (found)
        out = found;
    return found != nullptr;
}

} // namespace

bool SEpisodState::FindBack(const wchar_t* level, SBackState*& out)
{
    return HandOut(Lookup(mBacks, level), out);
}

void SEpisodState::DecBackEnd(const wchar_t* level)
{
    // The counter has no lower stop: a further call at 0 makes it -1, which IsBackDone still takes
    // as done.
    if (SBackState* back = Lookup(mBacks, level))
        --back->mEnd;
}

bool SEpisodState::IsBackDone(const wchar_t* level)
{
    const SBackState* back = Lookup(mBacks, level);
    // An End counter of 1 is not done yet; 0 and below are.
    return !back || back->mEnd < 1;
}

void SEpisodState::DecBackBeg(const wchar_t* level)
{
    if (SBackState* back = Lookup(mBacks, level))
        --back->mBeg;
}

bool SEpisodState::IsBackBeg(const wchar_t* level)
{
    const SBackState* back = Lookup(mBacks, level);
    // With a Beg counter of 1, a single DecBackBeg brings it to 0 and this turns false.
    return !back || back->mBeg > 0;
}

void SEpisodState::SetRegionEnd(const wchar_t* level, const wchar_t* region, int32_t value)
{
    if (SBackState* back = Lookup(mBacks, level))
        if (int32_t* counter = Lookup(back->mRegionEnd, region))
            *counter = std::max(value, 0);
}

void SEpisodState::DecRegionEnd(const wchar_t* level, const wchar_t* region)
{
    if (SBackState* back = Lookup(mBacks, level))
        if (int32_t* counter = Lookup(back->mRegionEnd, region))
            --*counter;
}

bool SEpisodState::IsRegionDone(const wchar_t* level, const wchar_t* region)
{
    SBackState* back = Lookup(mBacks, level);
    // An unknown level and an unknown region both end as a null counter, which counts as done.
    const int32_t* counter = back ? Lookup(back->mRegionEnd, region) : nullptr;
    return !counter || *counter < 1;
}

void SEpisodState::DecRegionBeg(const wchar_t* level, const wchar_t* region)
{
    if (SBackState* back = Lookup(mBacks, level))
        if (int32_t* counter = Lookup(back->mRegionBeg, region))
            --*counter;
}

bool SEpisodState::IsRegionBeg(const wchar_t* level, const wchar_t* region)
{
    SBackState* back = Lookup(mBacks, level);
    // Beg and End counters are kept in separate maps, so a region listed in one need not be in the
    // other.
    const int32_t* counter = back ? Lookup(back->mRegionBeg, region) : nullptr;
    return !counter || *counter > 0;
}

bool SEpisodState::FindSimple(const wchar_t* group, const wchar_t* name, SSimpleTaskState*& out)
{
    // The task can be changed in place through the pointer, but Put, Set or Remove on the same
    // group may move the tasks and leave it dangling.
    return HandOut(FirstNamed(Lookup(mSimpleTasks, group), name), out);
}

int32_t SEpisodState::GetSimpleState(const wchar_t* group, const wchar_t* name)
{
    const SSimpleTaskState* task = FirstNamed(Lookup(mSimpleTasks, group), name);
    // A missing task reads the same as one whose state is 0; FindSimple tells the two apart.
    return task ? task->mState : 0;
}

bool SEpisodState::SetSimpleState(const wchar_t* group, const wchar_t* name, int32_t state)
{
    // The group is created before the name is checked, so a null name still leaves an empty group
    // behind.
    auto* list = GroupOrCreate(mSimpleTasks, group);
    if (!list || !name)
        return false;
    if (SSimpleTaskState* task = FirstNamed(list, name))
    {
        task->mState = state;
        return true;
    }
    // The new task has no text, so GetLastSimpleText passes over it until SetSimpleText gives it
    // one.
    list->push_back(SSimpleTaskState{name, state, {}});
    return false;
}

void SEpisodState::PutSimple(const wchar_t* group, const SSimpleTaskState& task)
{
    PutTask(GroupOrCreate(mSimpleTasks, group), task);
}

void SEpisodState::SetSimpleText(const wchar_t* group, const wchar_t* name, const wchar_t* text)
{
    if (SSimpleTaskState* task = FirstNamed(Lookup(mSimpleTasks, group), name))
        task->mText = text ? text : L"";
}

bool SEpisodState::RemoveSimple(const wchar_t* group, const wchar_t* name)
{
    return RemoveFirstNamed(Lookup(mSimpleTasks, group), name);
}

// The last open task (state 1) of the list that `accept` takes, or null.
template <class Accept>
static const SSimpleTaskState* LastOpen(const std::vector<SSimpleTaskState>* list, Accept accept)
{
    if (!list)
        return nullptr;
    // Searches from the back, so with the states 1, 1, 2 the second task is the one found.
    const auto it =
        std::find_if(list->rbegin(), list->rend(),
                     [&](const SSimpleTaskState& task) { return task.mState == 1 && accept(task); });
    return it == list->rend() ? nullptr : &*it;
}

bool SEpisodState::GetLastSimpleText(const wchar_t* group, std::wstring& outText)
{
    // Open tasks without a text are skipped, so this can settle on an earlier task than
    // GetLastSimpleName does. If the last open task has no text and the one before it has, the
    // text comes from the earlier task and the name from the later.
    const auto* task = LastOpen(Lookup(mSimpleTasks, group), [](const auto& t) { return !t.mText.empty(); });
    if (task)
        outText = task->mText;
    return task != nullptr;
}

bool SEpisodState::GetLastSimpleName(const wchar_t* group, std::wstring& outName)
{
    const auto* task = LastOpen(Lookup(mSimpleTasks, group), [](const auto&) { return true; });
    if (task)
        outName = task->mName;
    return task != nullptr;
}

bool SEpisodState::FindComplex(const wchar_t* group, const wchar_t* name, STaskState*& out)
{
    return HandOut(FirstNamed(Lookup(mComplexTasks, group), name), out);
}

int32_t SEpisodState::GetComplexState(const wchar_t* group, const wchar_t* name)
{
    const STaskState* task = FirstNamed(Lookup(mComplexTasks, group), name);
    return task ? task->mState : 0;
}

bool SEpisodState::SetComplexState(const wchar_t* group, const wchar_t* name, int32_t state)
{
    // A missing group is created here but stays empty, since unlike SetSimpleState this appends no
    // task.
    STaskState* task = FirstNamed(GroupOrCreate(mComplexTasks, group), name);
    if (task)
        task->mState = state;
    return task != nullptr;
}

void SEpisodState::PutComplex(const wchar_t* group, const STaskState& task)
{
    PutTask(GroupOrCreate(mComplexTasks, group), task);
}

void SEpisodState::SetComplexText(const wchar_t* group, const wchar_t* name, const wchar_t* text)
{
    if (STaskState* task = FirstNamed(Lookup(mComplexTasks, group), name))
        task->mText = text ? text : L"";
}

bool SEpisodState::RemoveComplex(const wchar_t* group, const wchar_t* name)
{
    return RemoveFirstNamed(Lookup(mComplexTasks, group), name);
}

bool SEpisodState::RemoveComplexPiece(const wchar_t* group, const wchar_t* name, int32_t piece)
{
    STaskState* task = FirstNamed(Lookup(mComplexTasks, group), name);
    if (!task)
        return false;
    // Only the first piece of that number goes; a duplicate would need another call. The task's
    // state is not touched, even when the last piece is removed.
    const auto it = std::find(task->mPieces.begin(), task->mPieces.end(), piece);
    if (it == task->mPieces.end())
        return false;
    task->mPieces.erase(it);
    return true;
}

bool SEpisodState::IsComplexPieceLeft(const wchar_t* group, const wchar_t* name, int32_t piece)
{
    const STaskState* task = FirstNamed(Lookup(mComplexTasks, group), name);
    if (!task)
        return false;
    // The pieces 4 and 7 give false for 4; the single piece 4 gives true for 4 and false for 7. An
    // empty list gives true for any number, but a missing task has already returned false.
    return task->mPieces.empty() || (task->mPieces.size() == 1 && task->mPieces.front() == piece);
}

bool SEpisodState::IsComplexCollected(const wchar_t* group, const wchar_t* name)
{
    const STaskState* task = FirstNamed(Lookup(mComplexTasks, group), name);
    // A missing task is not collected, which sets it apart from one whose pieces are all gone.
    return task && task->mPieces.empty();
}

int32_t SEpisodState::GetComplexPieceCount(const wchar_t* group, const wchar_t* name)
{
    const STaskState* task = FirstNamed(Lookup(mComplexTasks, group), name);
    // A result of 0 can mean a missing task or one with no pieces; IsComplexCollected tells which.
    return task ? static_cast<int32_t>(task->mPieces.size()) : 0;
}
