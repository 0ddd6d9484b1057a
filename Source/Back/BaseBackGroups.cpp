// The scene's logic groups as tasks: hiding and showing them at the start in line with the episode's task
// state, opening, deleting and showing tasks, the look-ups by name and render index, and the hint counts.
#include "Back/BaseBack.h"
#include "Common/StoryServices.h"
#include "Interface/GamePanel.h"
#include "Profiles/EpisodState.h"
#include "Profiles/UserInfo.h"

#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/wstr.h>

#include <algorithm>

namespace
{
// Connects the scene's logic groups with the render list and the task states in gEpisodState. A
// simple object has one render index; a complex one has pieces, and mOpenPieces holds copies of
// those now open. At the start the Hide methods make group objects invisible and unpickable, while
// the Show methods start effects for tasks in state 1 and close what is still marked open. Later,
// opening and deleting change the live flags and the saved ones together. mKind is 1 for an open
// object and 3 for a deleted one, and the counters and hints rely on that.
bool IsCameraMode(const std::wstring& mode)
{
    return plat::IEqualsAscii(mode, L"camera");
}

// A fade mode is any mode but "camera"; fade modes are held to 99 characters.
std::wstring FadeModeOf(const std::wstring& mode)
{
    // An empty result means that no fade is wanted; it comes from "camera" and from an empty mode
    // alike, and callers test for it.
    return IsCameraMode(mode) ? std::wstring() : mode.substr(0, 99);
}

bool Contains(const std::vector<int32_t>& numbers, int number)
{
    return std::find(numbers.begin(), numbers.end(), number) != numbers.end();
}
} // namespace

// With save off only the live object changes, which lets callers write or clear the saved values
// themselves. For an index without an object the saved values are not touched either.
void CBaseBack::SetObjectFlags(int index, int visible, int pickable, int kind, bool save)
{
    SBackObject* object = ObjectAt(index);
    if (!object)
        return;
    object->mVisible = visible;
    object->mPickable = pickable;
    object->mKind = kind;
    if (!save)
        return;
    SetSavedVisible(index, visible);
    SetSavedPickable(index, pickable);
    SetSavedKind(index, kind);
}

void CBaseBack::ReloadObjectTransform(int index, bool visual)
{
    SBackObject* object = ObjectAt(index);
    if (!object)
        return;
    if (object->mVisual)
    {
        // The flag spares the visual's current transform; the pick below is reloaded in both
        // cases. The scene matrix is set after the load, so the object ends up in the scene's
        // present placement.
        if (visual)
            object->mVisual->LoadTransformForMesh();
        object->mVisual->SetWorldMatrix3D(mSceneMatrix);
    }
    if (object->mPick)
    {
        object->mPick->LoadTransformForMesh();
        object->mPick->SetWorldMatrix3D(mSceneMatrix);
    }
}

void CBaseBack::PreparePickRegion(int index)
{
    SBackObject* object = ObjectAt(index);
    // A region is built only when there is none, so repeated calls cost little. It has to exist
    // before StartZoneGlint, which copies it into the emitter record.
    if (object && object->mPick && object->mPick->GetRegion().IsEmpty())
        object->mPick->CreateRegion();
}

void CBaseBack::SetVisualAlpha(int index, float alpha)
{
    SBackObject* object = ObjectAt(index);
    if (object && object->mVisual)
        object->mVisual->SetAlpha(alpha);
}

// --- start of a scene ---

void CBaseBack::HideSimpleObject(const std::wstring& /*kind*/, SLogicObject& object)
{
    // A selection index of -1 means that the object has no highlight mesh.
    SBackObject* highlight = object.mSelIndex != -1 ? ObjectAt(object.mSelIndex) : nullptr;
    if (!highlight)
        return;
    // These are the fields AddHighlight and UpdateHighlights change; resetting all three keeps a
    // mesh from an earlier run from being drawn.
    highlight->mVisible = 0;
    highlight->mDrawMode = 0;
    highlight->mCustomDraw = 0;
}

void CBaseBack::HidePiece(const std::wstring& /*kind*/, SLogicPiece& piece)
{
    SBackObject* highlight = piece.mSelIndex != -1 ? ObjectAt(piece.mSelIndex) : nullptr;
    if (!highlight)
        return;
    highlight->mVisible = 0;
    highlight->mDrawMode = 0;
    highlight->mCustomDraw = 0;
}

void CBaseBack::HideSimpleGroup(const std::wstring& kind, std::vector<SLogicObject>& group)
{
    const bool glintKind = kind == L"find" || kind == L"click" || kind == L"mouse" || kind == L"push";
    for (SLogicObject& object : group)
    {
        if (SBackObject* render = ObjectAt(object.mIndex))
        {
            // mKind stays as it was, since ShowSimpleGroup uses it to tell which objects are still
            // marked open.
            render->mVisible = 0;
            render->mPickable = 0;
        }
        if (glintKind)
            PreparePickRegion(object.mIndex);
        HideSimpleObject(kind, object);
    }
}

void CBaseBack::HideComplexGroup(const std::wstring& kind, std::vector<SLogicComplex>& group)
{
    for (SLogicComplex& complex : group)
    {
        // The open list is emptied here, and ShowComplexGroup fills it again from the task state.
        complex.mOpenPieces.clear();
        for (SLogicPiece& piece : complex.mPieces)
        {
            if (kind == L"push")
                PreparePickRegion(piece.mIndex);
            if (SBackObject* object = ObjectAt(piece.mIndex))
            {
                object->mVisible = 0;
                object->mPickable = 0;
            }
            HidePiece(kind, piece);
        }
    }
}

void CBaseBack::StartObjectEffects(const std::wstring& kind, SLogicObject& object)
{
    // Push objects get a highlight and a glint, find and mouse objects only a glint, and other
    // kinds nothing.
    if (kind == L"push")
    {
        AddHighlight(object.mIndex, object.mSelIndex);
        StartZoneGlint(object.mIndex, 1);
    }
    else if (kind == L"find" || kind == L"mouse")
        StartZoneGlint(object.mIndex, 1);
}

void CBaseBack::StartPieceEffects(const std::wstring& kind, SLogicPiece& piece)
{
    // Only push pieces have effects; a find piece gets no glint, unlike a simple find object.
    if (kind != L"push")
        return;
    AddHighlight(piece.mIndex, piece.mSelIndex);
    StartZoneGlint(piece.mIndex, 1);
}

void CBaseBack::ShowSimpleGroup(const std::wstring& kind, std::vector<SLogicObject>& group)
{
    for (SLogicObject& object : group)
    {
        SSimpleTaskState* task = nullptr;
        // State 1 is an open task. For another state or an unknown task, an object still marked
        // kind 1 is closed and saved as closed; one of kind 3 is left alone, so a deleted task
        // stays deleted.
        if (gEpisodState.FindSimple(kind.c_str(), object.mName.c_str(), task) && task && task->mState == 1)
        {
            SetVisualAlpha(object.mIndex, 1.0f);
            StartObjectEffects(kind, object);
        }
        else if (SBackObject* render = ObjectAt(object.mIndex); render && render->mKind == 1)
            SetObjectFlags(object.mIndex, 0, 0, 0, true);
    }
}

// Adds to mOpenPieces without clearing it, so callers must empty the list first or pieces would
// appear twice.
void CBaseBack::FillOpenPieces(SLogicComplex& complex, const STaskState& task,
                               const std::wstring* effectsKind)
{
    // The order follows the task, not the scene: numbers 3, 1 over pieces 1, 2, 3 give the open
    // list 3, 1. A number with no matching piece adds nothing.
    for (int32_t number : task.mPieces)
        for (SLogicPiece& piece : complex.mPieces)
            if (piece.mNum == number)
            {
                complex.mOpenPieces.push_back(piece);
                // A null kind fills the list only; OpenComplexTask uses this because it starts the
                // effects itself.
                if (effectsKind)
                {
                    SetVisualAlpha(piece.mIndex, 1.0f);
                    StartPieceEffects(*effectsKind, piece);
                }
            }
}

void CBaseBack::ShowComplexGroup(const std::wstring& kind, std::vector<SLogicComplex>& group)
{
    for (SLogicComplex& complex : group)
    {
        complex.mOpenPieces.clear();
        STaskState* task = nullptr;
        if (gEpisodState.FindComplex(kind.c_str(), complex.mName.c_str(), task) && task && task->mState == 1)
        {
            FillOpenPieces(complex, *task, &kind);
            // The panel hears of a complex find object only when at least one piece is open.
            if (kind == L"find" && !complex.mOpenPieces.empty() && gGamePanel)
                gGamePanel->AddFindObject(complex.mName, 1);
            continue;
        }
        // Goes through mPieces, because mOpenPieces has just been cleared and would be empty.
        for (const SLogicPiece& piece : complex.mPieces)
            if (SBackObject* render = ObjectAt(piece.mIndex); render && render->mKind == 1)
                SetObjectFlags(piece.mIndex, 0, 0, 0, true);
    }
}

// --- tasks ---

void CBaseBack::OpenSimpleTask(const std::wstring& kind, const std::wstring& name, const std::wstring& mode)
{
    if (mEpisode)
        Story().RequestCounterUpdate();
    const std::wstring fade = FadeModeOf(mode);
    std::vector<SLogicObject>* group = nullptr;
    SLogicObject* object = nullptr;
    if (!FindSimpleObject(kind, name, group, object))
        return;
    const int index = object->mIndex;
    const bool push = kind == L"push";
    if (push || kind == L"find" || kind == L"free" || kind == L"mouse" || kind == L"click" || kind == L"lupa")
    {
        // A push object stays hidden: what the player sees is its highlight mesh, while the object
        // itself only takes the clicks.
        const int visible = push ? 0 : 1;
        // Saving is off in this call; the three SetSaved calls below store the same values after
        // the transform has been reloaded.
        SetObjectFlags(index, visible, 1, 1, false);
        ReloadObjectTransform(index, true);
        SetSavedVisible(index, visible);
        SetSavedPickable(index, 1);
        SetSavedKind(index, 1);
        if (push)
            AddHighlight(index, object->mSelIndex);
        if (push || kind == L"find" || kind == L"mouse")
            StartZoneGlint(index, 1);
    }
    // A fade or a reveal starts for any kind that was found, also one outside the list above.
    if (!fade.empty())
        StartAlphaFade(index, fade);
    if (IsCameraMode(mode))
        AddCameraReveal(L"simple", kind, name);
}

// Closes the pieces that were open, builds the open list anew from the task state and opens what
// it holds. Calling it again after the task's pieces have changed therefore brings the scene in
// line.
void CBaseBack::OpenComplexTask(const std::wstring& kind, const std::wstring& name, const std::wstring& mode)
{
    const std::wstring fade = FadeModeOf(mode);
    if (mEpisode)
        Story().RequestCounterUpdate();
    std::vector<SLogicComplex>* group = nullptr;
    SLogicComplex* complex = nullptr;
    if (!FindComplexObject(kind, name, group, complex))
        return;
    for (const SLogicPiece& piece : complex->mOpenPieces)
        if (SBackObject* render = ObjectAt(piece.mIndex); render && render->mKind == 1)
        {
            // The saved values are removed, not set to 0, and the flags call runs without saving,
            // which would put them back.
            ClearSavedVisible(piece.mIndex);
            ClearSavedPickable(piece.mIndex);
            ClearSavedKind(piece.mIndex);
            SetObjectFlags(piece.mIndex, 0, 0, 0, false);
        }
    complex->mOpenPieces.clear();
    STaskState* task = nullptr;
    // Without a task the list stays empty, so nothing is opened below.
    if (gEpisodState.FindComplex(kind.c_str(), name.c_str(), task) && task)
        FillOpenPieces(*complex, *task, nullptr);

    const bool push = kind == L"push";
    if (push || kind == L"find")
        for (const SLogicPiece& piece : complex->mOpenPieces)
        {
            const int visible = push ? 0 : 1;
            SetObjectFlags(piece.mIndex, visible, 1, 1, false);
            ReloadObjectTransform(piece.mIndex, true);
            SetSavedVisible(piece.mIndex, visible);
            SetSavedPickable(piece.mIndex, 1);
            SetSavedKind(piece.mIndex, 1);
            // Push pieces get a highlight and a glint but no fade, since they are hidden; find
            // pieces get the fade and no glint.
            if (push)
            {
                AddHighlight(piece.mIndex, piece.mSelIndex);
                StartZoneGlint(piece.mIndex, 1);
            }
            else if (!fade.empty())
                StartAlphaFade(piece.mIndex, fade);
        }
    // Placed after the loop, so there is one reveal for the whole object and not one for each
    // piece.
    if (IsCameraMode(mode))
        AddCameraReveal(L"complex", kind, name);
}

void CBaseBack::DecRegionCounter()
{
    // The counter is stored under the parent's and the scene's own name, so a scene without a
    // parent has none to lower.
    if (mParent)
        gEpisodState.DecRegionEnd(mParent->GetName().c_str(), GetName().c_str());
}

void CBaseBack::DeleteSimpleTask(const std::wstring& kind, const std::wstring& name)
{
    if (mEpisode)
        Story().RequestCounterUpdate();
    std::vector<SLogicObject>* group = nullptr;
    SLogicObject* object = nullptr;
    if (!FindSimpleObject(kind, name, group, object))
        return;
    const int index = object->mIndex;
    SBackObject* render = ObjectAt(index);
    // The kind must be read before it becomes 3 below. A second delete then finds 3 and does not
    // lower the counter twice. Click and lupa objects do not count.
    if (kind != L"click" && kind != L"lupa" && render && render->mKind == 1)
        DecRegionCounter();
    SetObjectFlags(index, 0, 0, 3, true);
    RemoveObjectGlint(index, 0);
    RemoveHighlight(index);
}

void CBaseBack::DeleteComplexTask(const std::wstring& kind, const std::wstring& name)
{
    if (mEpisode)
        Story().RequestCounterUpdate();
    std::vector<SLogicComplex>* group = nullptr;
    SLogicComplex* complex = nullptr;
    if (!FindComplexObject(kind, name, group, complex))
        return;
    for (const SLogicPiece& piece : complex->mOpenPieces)
    {
        // The counter drops once for each open piece of kind 1, so an object with three such
        // pieces lowers it by three.
        if (SBackObject* render = ObjectAt(piece.mIndex); render && render->mKind == 1)
            DecRegionCounter();
        SetObjectFlags(piece.mIndex, 0, 0, 3, false);
        // Only push pieces were given a highlight and a glint, so only they have something to
        // remove.
        if (kind == L"push")
        {
            RemoveHighlight(piece.mIndex);
            RemoveObjectGlint(piece.mIndex, 0);
        }
        SetSavedVisible(piece.mIndex, 0);
        SetSavedPickable(piece.mIndex, 0);
        SetSavedKind(piece.mIndex, 3);
    }
    // Cleared after the loop has used it; from here on FindPieceByIndex no longer finds these
    // pieces.
    complex->mOpenPieces.clear();
}

// Changes and saves visibility only: whether the object can be picked and its kind stay as they
// are, so showing a task does not open it.
void CBaseBack::ShowTaskObject(int index, int visible, const std::wstring& mode, int reset,
                               const wchar_t* type, const std::wstring& kind, const std::wstring& name)
{
    SBackObject* object = ObjectAt(index);
    if (!object)
        return;
    object->mVisible = visible;
    if (object->mVisual)
    {
        // reset concerns the visual only; the pick's transform is reloaded in any case.
        if (reset)
            object->mVisual->LoadTransformForMesh();
        object->mVisual->SetWorldMatrix3D(mSceneMatrix);
    }
    if (object->mPick)
    {
        object->mPick->LoadTransformForMesh();
        object->mPick->SetWorldMatrix3D(mSceneMatrix);
    }
    if (!mode.empty())
    {
        if (IsCameraMode(mode))
            AddCameraReveal(type, kind, name);
        else
            StartAlphaFade(index, mode);
    }
    SetSavedVisible(index, visible);
}

void CBaseBack::SetSimpleTaskVisible(const std::wstring& kind, const std::wstring& name, int visible,
                                     const std::wstring& mode, int reset)
{
    std::vector<SLogicObject>* group = nullptr;
    SLogicObject* object = nullptr;
    if (FindSimpleObject(kind, name, group, object))
        ShowTaskObject(object->mIndex, visible, mode, reset, L"simple", kind, name);
}

void CBaseBack::SetComplexTaskVisible(const std::wstring& kind, const std::wstring& name, int visible,
                                      const std::wstring& mode, int reset)
{
    std::vector<SLogicComplex>* group = nullptr;
    SLogicComplex* complex = nullptr;
    if (!FindComplexObject(kind, name, group, complex))
        return;
    // Covers all pieces, open or not. In camera mode the reveal is requested once for each piece
    // with the same names, unlike in OpenComplexTask.
    for (const SLogicPiece& piece : complex->mPieces)
        ShowTaskObject(piece.mIndex, visible, mode, reset, L"complex", kind, name);
}

void CBaseBack::CollectComplexPieces(const std::wstring& kind, STaskState& task)
{
    std::vector<SLogicComplex>* group = nullptr;
    SLogicComplex* complex = nullptr;
    if (!FindComplexObject(kind, task.mName, group, complex))
        return;
    for (const SLogicPiece& piece : complex->mPieces)
        task.mPieces.push_back(piece.mNum);
}

bool CBaseBack::HasClickablePieces(const std::wstring& kind, const std::wstring& name)
{
    std::vector<SLogicComplex>* group = nullptr;
    SLogicComplex* complex = nullptr;
    if (!FindComplexObject(kind, name, group, complex))
        return false;
    for (const SLogicPiece& piece : complex->mOpenPieces)
        if (const SBackObject* render = ObjectAt(piece.mIndex); render && render->mKind == 1)
            return true;
    return false;
}

// --- look-ups ---

namespace
{
// The group of that kind, then its first object of that exact name.
template <class Map, class Object>
bool FindInGroups(Map& groups, const std::wstring& kind, const std::wstring& name,
                  std::vector<Object>*& group, Object*& object)
{
    // The outputs are written only on success. They point into the group's vector, so they are
    // valid only as long as that group does not change.
    auto it = groups.find(kind);
    if (it == groups.end())
        return false;
    for (Object& candidate : it->second)
        if (candidate.mName == name)
        {
            group = &it->second;
            object = &candidate;
            return true;
        }
    return false;
}
} // namespace

bool CBaseBack::FindSimpleObject(const std::wstring& kind, const std::wstring& name,
                                 std::vector<SLogicObject>*& group, SLogicObject*& object)
{
    return FindInGroups(mSimpleGroups, kind, name, group, object);
}

bool CBaseBack::FindSimpleObject(const std::wstring& kind, const std::wstring& name)
{
    std::vector<SLogicObject>* group = nullptr;
    SLogicObject* object = nullptr;
    return FindSimpleObject(kind, name, group, object);
}

bool CBaseBack::FindComplexObject(const std::wstring& kind, const std::wstring& name,
                                  std::vector<SLogicComplex>*& group, SLogicComplex*& object)
{
    return FindInGroups(mComplexGroups, kind, name, group, object);
}

bool CBaseBack::FindComplexObject(const std::wstring& kind, const std::wstring& name)
{
    std::vector<SLogicComplex>* group = nullptr;
    SLogicComplex* object = nullptr;
    return FindComplexObject(kind, name, group, object);
}

// The first match in map order wins; kind and object are left untouched when nothing is found.
bool CBaseBack::FindSimpleByIndex(int index, std::wstring& kind, SLogicObject*& object)
{
    for (auto& [groupKind, group] : mSimpleGroups)
        for (SLogicObject& candidate : group)
            if (candidate.mIndex == index)
            {
                kind = groupKind;
                object = &candidate;
                return true;
            }
    return false;
}

bool CBaseBack::FindSimpleByIndex(int index)
{
    std::wstring kind;
    SLogicObject* object = nullptr;
    return FindSimpleByIndex(index, kind, object);
}

bool CBaseBack::FindPieceByIndex(int index, std::wstring& kind, SLogicComplex*& object, SLogicPiece*& piece)
{
    for (auto& [groupKind, group] : mComplexGroups)
        for (SLogicComplex& complex : group)
            for (SLogicPiece& candidate : complex.mOpenPieces)
                if (candidate.mIndex == index)
                {
                    kind = groupKind;
                    object = &complex;
                    piece = &candidate;
                    return true;
                }
    return false;
}

bool CBaseBack::FindPieceByIndex(int index)
{
    std::wstring kind;
    SLogicComplex* object = nullptr;
    SLogicPiece* piece = nullptr;
    return FindPieceByIndex(index, kind, object, piece);
}

bool CBaseBack::IsLastPieceLeft(const std::wstring& kind, const std::wstring& name, int index)
{
    std::wstring pieceKind;
    SLogicComplex* complex = nullptr;
    SLogicPiece* piece = nullptr;
    if (!FindPieceByIndex(index, pieceKind, complex, piece))
        return false;
    // The index serves only to get the piece number; kind and name come from the caller and are
    // not compared with those of the piece that was found.
    return gEpisodState.IsComplexPieceLeft(kind.c_str(), name.c_str(), piece->mNum);
}

// --- hint counts ---

int CBaseBack::CountOpenSimple(const wchar_t* kind)
{
    auto it = mSimpleGroups.find(kind);
    if (it == mSimpleGroups.end())
        return 0;
    int count = 0;
    for (const SLogicObject& object : it->second)
    {
        const SBackObject* render = ObjectAt(object.mIndex);
        // Both sides must agree: the render object is marked open and the task is in state 1. A
        // task open in the episode whose object has kind 0 is not counted.
        if (render && render->mKind == 1 && gEpisodState.GetSimpleState(kind, object.mName.c_str()) == 1)
            ++count;
    }
    return count;
}

int CBaseBack::CountOpenPieces(const wchar_t* kind, bool objectsOnly)
{
    auto it = mComplexGroups.find(kind);
    if (it == mComplexGroups.end())
        return 0;
    int count = 0;
    for (const SLogicComplex& complex : it->second)
    {
        STaskState* task = nullptr;
        if (!gEpisodState.FindComplex(kind, complex.mName.c_str(), task) || !task || task->mState != 1)
            continue;
        int pieces = 0;
        for (const SLogicPiece& piece : complex.mPieces)
            if (Contains(task->mPieces, piece.mNum))
                ++pieces;
        // Two open objects with 3 and 2 matching pieces count as 5, or as 2 with objectsOnly. An
        // object with no matching piece adds 0 either way.
        count += objectsOnly ? (pieces > 0 ? 1 : 0) : pieces;
    }
    return count;
}

int CBaseBack::CountHintFindObjects()
{
    // Here each piece counts, unlike in CountHintObjects: one find object, one free object and a
    // complex one with 3 open pieces give 5 here and 3 there.
    return CountOpenSimple(L"find") + CountOpenSimple(L"free") + CountOpenPieces(L"find", false);
}

int CBaseBack::CountHintObjects()
{
    return CountOpenSimple(L"find") + CountOpenSimple(L"free") + CountOpenPieces(L"find", true);
}

int CBaseBack::CountHintPushObjects()
{
    auto it = mComplexGroups.find(L"push");
    int pieces = 0;
    if (it != mComplexGroups.end())
        for (const SLogicComplex& complex : it->second)
        {
            STaskState* task = nullptr;
            if (gEpisodState.FindComplex(L"push", complex.mName.c_str(), task) && task && task->mState == 1)
                pieces += int(task->mPieces.size());
        }
    return CountOpenSimple(L"push") + pieces;
}

int CBaseBack::CountHintMouseObjects()
{
    return CountOpenSimple(L"mouse");
}

bool CBaseBack::AddHintTarget(const std::wstring& /*kind*/, const std::wstring& /*name*/,
                              std::vector<int>& ids, int id, const std::wstring& /*taskKind*/)
{
    // Accepts each id as it comes, without looking at the kind or checking for duplicates.
    ids.push_back(id);
    return true;
}
