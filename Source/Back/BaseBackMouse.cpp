// Mouse dispatch of a scene: the hover and click event chains of the object under the cursor, the cursor
// shape of its kind, and the taking of objects and pieces with the episode's consent; the hint tests.
#include "Back/BaseBack.h"
#include "Back/BaseBackLog.h"
#include "Common/StoryServices.h"
#include "Interface/GamePanel.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/BaseParamInitEmiter.h>
#include <dvkgame/ParticleSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

namespace
{
// The two group names also serve as event suffixes: passed as groupType, they form events such as
// "mc_simple" and choose between PickSimpleObject and PickComplexPiece. An empty groupType stands
// for an object of neither group.
const std::wstring kSimple = L"simple";
const std::wstring kComplex = L"complex";

// Looks at the second and third characters and accepts any first one: "aS_wall" matches, "S_wall"
// does not. The length test comes first because it guards both index reads.
bool IsEmptyClickName(const std::wstring& triangle)
{
    return triangle.size() >= 3 && triangle[1] == L'S' && triangle[2] == L'_';
}

// Differs from NothingHeld when there is no panel: this one answers false, so the pick methods
// take nothing without a panel to receive it.
bool PanelCursorEmpty()
{
    return gGamePanel && gGamePanel->IsCursorEmpty();
}

// "not held" as the cursor tests count it: no panel holds nothing either.
bool NothingHeld()
{
    return !gGamePanel || gGamePanel->IsCursorEmpty();
}
} // namespace

// Plays once at full volume; PlaySound does nothing without the sound manager.
void CBaseBack::PlayInterfaceSound(const wchar_t* name)
{
    PlaySound(name, 1.0f, 0.0f, 1);
}

// Asks the episode directly. The result 0 is a refusal; without an episode the answer is 1, so
// callers carry on as if consent had been given.
int CBaseBack::RunEpisodeLogic(const std::wstring& event)
{
    return mEpisode ? Story().RunLogic(event, ELogicPhase::Run) : 1;
}

// The static empty string gives the reference something to point at when the index has no object.
// Otherwise the reference leads into the object itself, so use it at once, as the callers do when
// they build an event name.
const std::wstring& CBaseBack::TriangleNameAt(int index)
{
    static const std::wstring none;
    const SBackObject* object = ObjectAt(index);
    return object ? object->mTriangleModel : none;
}

// Tries the object as a simple object, then as a complex piece, then as a plain scene object. Bit
// 0 of the result says that one of the two groups claimed it, and a set bit stops the later
// attempts. Returns 0 when input is blocked or nothing lies under the cursor.
int CBaseBack::OnObjectMouse(int index, int clicked, dvkgame::CMouseCursor* cursor)
{
    if (IsInputBlocked(cursor))
        return 0;
    if (gGamePanel && gGamePanel->HasActiveCursorItem())
        ResetHighlights();
    if (index < 0 || !ObjectAt(index))
    {
        if (clicked)
        {
            RunLogic(L"mc_empty", ELogicPhase::Run);
            if (gGamePanel)
                gGamePanel->OnEmptyClick(cursor);
        }
        return 0;
    }
    int result = OnMouseSimpleObject(index, clicked);
    if ((result & 1) == 0)
        result |= OnMouseComplexPiece(index, clicked);
    if ((result & 1) == 0)
        result |= OnMouseSceneObject(index, clicked);
    // Runs in addition to the object's own events. The name is read again here; if those events
    // removed the object, the name is empty and the length test rejects it.
    if (clicked && IsEmptyClickName(TriangleNameAt(index)))
        RunLogic(L"mc_empty", ELogicPhase::Run);
    // A result of 0 means neither group claimed the object, so the panel sees an empty click
    // although a scene object was hit.
    if (clicked && result == 0 && gGamePanel)
        gGamePanel->OnEmptyClick(cursor);
    // A click on a grouped object during phase 2 of a hint zoom ends the zoom. The empty() test
    // has to precede front(), and the phase leaves 2 before the zoom out starts, so this condition
    // no longer holds while that runs.
    if (clicked && (result & 1) && !mActivityQueue.empty() &&
        mActivityQueue.front() == EBackState::HintZoom && mHintPhase == 2)
    {
        mHintPhase = -1;
        StartZoomOut();
    }
    return result;
}

// The hover chain runs on a click too, ahead of the click chain. The "| 1" claims the object
// whatever the events answer, so a refused event does not let OnObjectMouse try the next group.
int CBaseBack::OnMouseGroupObject(int index, int clicked, const std::wstring& groupType,
                                  const std::wstring& kind, const std::wstring& name)
{
    int result = OnMouseMoveObject(index, groupType, kind, name) | 1;
    if (kind == L"push")
        StartHighlight(index);
    // A simple object gets a cursor shape by its kind, while a complex piece changes the cursor
    // just for "push".
    if (groupType == kSimple)
        SetCursorForKind(kind);
    else
        SetCursorForPush(kind);
    if (clicked)
        result |= OnMouseClickObject(index, groupType, kind, name);
    return result;
}

int CBaseBack::OnMouseSimpleObject(int index, int clicked)
{
    std::wstring kind;
    SLogicObject* object = nullptr;
    if (!FindSimpleByIndex(index, kind, object))
        return 0;
    // The name goes on as a separate string, so the event chains below do not depend on the object
    // pointer staying valid while events run.
    return OnMouseGroupObject(index, clicked, kSimple, kind, std::wstring(object->mName));
}

// A piece is addressed by the name of its complex, so the pieces of one complex share their kind
// and name events. Its own number is read later, in PickComplexPiece.
int CBaseBack::OnMouseComplexPiece(int index, int clicked)
{
    std::wstring kind;
    SLogicComplex* complex = nullptr;
    SLogicPiece* piece = nullptr;
    if (!FindPieceByIndex(index, kind, complex, piece))
        return 0;
    return OnMouseGroupObject(index, clicked, kComplex, kind, std::wstring(complex->mName));
}

// The empty strings end both chains after the event of the triangle name.
int CBaseBack::OnMouseSceneObject(int index, int clicked)
{
    int result = OnMouseMoveObject(index, {}, {}, {});
    if (clicked)
        result |= OnMouseClickObject(index, {}, {}, {});
    return result;
}

// Runs events from the specific to the general until one answers 0. For triangle "door", kind
// "find", name "key" in the simple group the order is mm_door, mm_find_key, mm_find, mm_simple.
// The return value is 0 on each path, so hovering adds no bits to the caller's result.
int CBaseBack::OnMouseMoveObject(int index, const std::wstring& groupType, const std::wstring& kind,
                                 const std::wstring& name)
{
    if (RunLogic(L"mm_" + TriangleNameAt(index), ELogicPhase::Run) == 0 || groupType.empty())
        return 0;
    if (!kind.empty() && !name.empty())
    {
        if (RunLogic(L"mm_" + kind + L"_" + name, ELogicPhase::Run) == 0)
            return 0;
        if (RunLogic(L"mm_" + kind, ELogicPhase::Run) == 0)
            return 0;
    }
    RunLogic(L"mm_" + groupType, ELogicPhase::Run);
    return 0;
}

// Runs the mc_ events in the same order as the hover chain and reaches a pick method when none of
// them answered 0. An object without a group stops after its triangle event.
int CBaseBack::OnMouseClickObject(int index, const std::wstring& groupType, const std::wstring& kind,
                                  const std::wstring& name)
{
    if (!mEpisode)
        return 0;
    const SBackObject* object = ObjectAt(index);
    if (!object)
        return 0;
    // Sounds before the events, so it is heard even if one of them refuses the click.
    if (object->mKind == 1 && kind == L"lupa" && mSounds && NothingHeld())
        PlayInterfaceSound(L"I_Info");
    if (RunLogic(L"mc_" + object->mTriangleModel, ELogicPhase::Run) == 0)
        return 0;
    // The events may have changed the object.
    object = ObjectAt(index);
    // Finished objects have kind 3. If the triangle event has just finished this one, the chain
    // ends here and it is not taken a second time.
    if (!object || object->mKind != 1 || groupType.empty())
        return 0;
    if (!kind.empty() && !name.empty())
    {
        if (RunLogic(L"mc_" + kind + L"_" + name, ELogicPhase::Run) == 0)
            return 0;
        if (RunLogic(L"mc_" + kind, ELogicPhase::Run) == 0)
            return 0;
    }
    if (RunLogic(L"mc_" + groupType, ELogicPhase::Run) == 0)
        return 0;
    if (kind.empty() || name.empty())
        return 0;
    if (groupType == kSimple)
        return PickSimpleObject(index, kind, name);
    if (groupType == kComplex)
        return PickComplexPiece(index, kind, name);
    return 0;
}

// Hides the object for good: the live fields and the saved state change together. Kind 3 fails the
// "mKind == 1" tests of the click chain and of IsHintTarget.
void CBaseBack::MarkObjectDone(int index)
{
    ClearSavedVisible(index);
    ClearSavedPickable(index);
    ClearSavedKind(index);
    if (SBackObject* object = ObjectAt(index))
    {
        object->mVisible = 0;
        object->mPickable = 0;
        object->mKind = 3;
    }
    SetSavedKind(index, 3);
}

// Unlike MarkObjectDone, leaves the object visible: it can no longer be picked, but the scene
// keeps showing it.
void CBaseBack::MarkPushDone(int index)
{
    SetSavedVisible(index, 1);
    SetSavedPickable(index, 0);
    if (SBackObject* object = ObjectAt(index))
    {
        object->mVisible = 1;
        object->mPickable = 0;
        object->mKind = 3;
    }
    SetSavedKind(index, 3);
}

// With a wrong item in hand the player gets the error highlight, tip and sound. With an empty hand
// or no panel, the tip about the needed item is shown instead.
void CBaseBack::RefusePush(int index, const std::wstring& name)
{
    if (gGamePanel && !gGamePanel->IsCursorEmpty())
    {
        ShowWrongHighlight(index);
        ShowCharacterTip({});
        PlayInterfaceSound(L"I_Error");
    }
    else
        ShowItemHintTip(name);
}

// Carries out the click once the mc_ events have agreed. The del_ event has the last say and is
// asked before anything changes, so a refusal leaves the object, the story and the held item as
// they were.
int CBaseBack::PickSimpleObject(int index, const std::wstring& kind, const std::wstring& name)
{
    if (kind == L"push")
    {
        const std::wstring held = gGamePanel ? gGamePanel->GetCursorItemName() : std::wstring();
        // The second test keeps an empty name from matching an empty hand.
        if (held != name || held.empty())
        {
            RefusePush(index, name);
            return 0;
        }
        if (RunEpisodeLogic(L"del_push_" + name) == 0)
            return 0;
        Story().SetObjectTaken(kind, name);
        if (gGamePanel)
            gGamePanel->ReleaseCursorItem(2);
        MarkPushDone(index);
        RemoveHighlight(index);
        RemoveObjectGlint(index, 0);
        DecRegionCounter();
        return 0;
    }
    // Other kinds, such as "portal", have no taking step and end with their mc_ events.
    const bool find = kind == L"find", free = kind == L"free", mouse = kind == L"mouse";
    const bool plain = kind == L"click" || kind == L"lupa";
    if (!find && !free && !mouse && !plain)
        return 0;
    if (!PanelCursorEmpty())
        return 0;
    if (RunEpisodeLogic(L"del_" + kind + L"_" + name) == 0)
        return 0;
    Story().SetObjectTaken(kind, name);
    // Of these kinds, "find" is the one that gives an item and starts the burst. StartTakeBurst
    // can follow MarkObjectDone because hiding clears flags and leaves mVisual in place. A "click"
    // or "lupa" object is marked done without touching the region counter.
    if (find)
    {
        Story().GivePredmet(name);
        QueueGiveItem(name);
        MarkObjectDone(index);
        RemoveObjectGlint(index, 0);
        StartTakeBurst(index);
        DecRegionCounter();
        PlayInterfaceSound(L"I_Click");
    }
    else if (free)
    {
        DecRegionCounter();
        MarkObjectDone(index);
        PlayInterfaceSound(L"I_Click");
    }
    else if (mouse)
    {
        MarkObjectDone(index);
        RemoveObjectGlint(index, 0);
        DecRegionCounter();
    }
    else
        MarkObjectDone(index);
    return 0;
}

// The erase invalidates the iterator, so the method must return right after it. An index that is
// not in the list changes nothing.
void CBaseBack::RemoveOpenPiece(SLogicComplex& complex, int index)
{
    for (auto it = complex.mOpenPieces.begin(); it != complex.mOpenPieces.end(); ++it)
        if (it->mIndex == index)
        {
            complex.mOpenPieces.erase(it);
            return;
        }
}

// Taking a piece asks up to three del_ events of growing scope. For kind "find" and name "vase"
// these are del_ with the triangle name, del_find_vase_kus and, for the last piece, del_find_vase.
// Each 0 stops the taking before the story is told.
int CBaseBack::PickComplexPiece(int index, const std::wstring& kind, const std::wstring& name)
{
    std::wstring pieceKind;
    SLogicComplex* complex = nullptr;
    SLogicPiece* piece = nullptr;
    if (kind == L"find")
    {
        if (!PanelCursorEmpty() || !mEpisode)
            return 0;
        if (!FindPieceByIndex(index, pieceKind, complex, piece))
        {
            dvkcore::Report(dvkcore::ELogLevel::Error, kBaseBackSource, 3728,
                            L"No find comlex kusok pref = %s name = %s ind_obj = %i", kind.c_str(),
                            name.c_str(), index);
            return 0;
        }
        // Copied out because the events below may rebuild the open list, after which the piece
        // pointer can no longer be used.
        const int num = piece->mNum;
        if (!Story().CanTakeKusok(kind, name, num))
            return 0;
        if (RunLogic(L"del_" + TriangleNameAt(index), ELogicPhase::Run) == 0)
            return 0;
        if (RunEpisodeLogic(L"del_find_" + name + L"_kus") == 0)
            return 0;
        // The short circuit matters: the event of the whole complex has to run for the last piece
        // and not for earlier ones.
        if (IsLastPieceLeft(kind, name, index) && RunEpisodeLogic(L"del_find_" + name) == 0)
            return 0;
        // Looked up after the events, since they may have changed the object; if it is gone,
        // TakeKusok gets a null visual.
        SBackObject* object = ObjectAt(index);
        Story().TakeKusok(kind, name, num, object ? object->mVisual : nullptr);
        // The events may have rebuilt the open list.
        if (FindPieceByIndex(index, pieceKind, complex, piece))
            RemoveOpenPiece(*complex, index);
        MarkObjectDone(index);
        StartTakeBurst(index);
        DecRegionCounter();
        PlayInterfaceSound(L"I_Click");
        return 0;
    }
    if (kind != L"push")
        return 0;
    const std::wstring held = gGamePanel ? gGamePanel->GetCursorItemName() : std::wstring();
    if (held.empty() || held != name)
    {
        RefusePush(index, name);
        return 0;
    }
    if (!mEpisode || !FindPieceByIndex(index, pieceKind, complex, piece))
        return 0;
    const int num = piece->mNum;
    if (RunLogic(L"del_" + TriangleNameAt(index), ELogicPhase::Run) == 0)
        return 0;
    if (RunEpisodeLogic(L"del_push_" + name + L"_kus") == 0)
        return 0;
    // The held item serves the whole complex. With three pieces to fill, the first two pushes
    // leave it on the cursor and the third releases it.
    if (IsLastPieceLeft(kind, name, index))
    {
        if (RunEpisodeLogic(L"del_push_" + name) == 0)
            return 0;
        if (gGamePanel)
            gGamePanel->ReleaseCursorItem(2);
    }
    Story().TakeKusok(kind, name, num, nullptr);
    if (FindPieceByIndex(index, pieceKind, complex, piece))
        RemoveOpenPiece(*complex, index);
    // Unlike a simple push object, which stays visible, a pushed piece is hidden.
    MarkObjectDone(index);
    RemoveObjectGlint(index, 0);
    RemoveHighlight(index);
    DecRegionCounter();
    return 0;
}

// A dry run of OnMouseClickObject: the same mc_ events in the same order, but in the Test phase,
// followed by the matching CanTake method. It also demands mPickable, which the click chain does
// not check itself. Keep the two chains in step, or hints will point at objects whose click is
// refused.
bool CBaseBack::IsHintTarget(int index, const std::wstring& groupType, const std::wstring& kind,
                             const std::wstring& name)
{
    if (!mEpisode)
        return false;
    const SBackObject* object = ObjectAt(index);
    if (!object || RunLogic(L"mc_" + object->mTriangleModel, ELogicPhase::Test) == 0)
        return false;
    object = ObjectAt(index);
    if (!object || object->mKind != 1 || !object->mPickable)
        return false;
    if (groupType.empty())
        return true;
    if (!kind.empty() && !name.empty())
    {
        if (RunLogic(L"mc_" + kind + L"_" + name, ELogicPhase::Test) == 0)
            return false;
        if (RunLogic(L"mc_" + kind, ELogicPhase::Test) == 0)
            return false;
    }
    if (RunLogic(L"mc_" + groupType, ELogicPhase::Test) == 0)
        return false;
    if (kind.empty() || name.empty())
        return true;
    if (groupType == kSimple)
        return CanTakeObject(index, kind, name);
    if (groupType == kComplex)
        return CanTakePiece(index, kind, name);
    return true;
}

// Tests the del_ event that PickSimpleObject would run. A "push" object passes without a test, and
// what the cursor holds is not considered.
bool CBaseBack::CanTakeObject(int /*index*/, const std::wstring& kind, const std::wstring& name)
{
    if (kind != L"find" && kind != L"free" && kind != L"mouse" && kind != L"click" && kind != L"lupa")
        return true;
    return !mEpisode || Story().RunLogic(L"del_" + kind + L"_" + name, ELogicPhase::Test) != 0;
}

// Asks the del_ events in the order used by PickComplexPiece, in the Test phase, including the
// event of the whole complex when this is the last piece.
bool CBaseBack::CanTakePiece(int index, const std::wstring& kind, const std::wstring& name)
{
    if (kind != L"find" && kind != L"push")
        return true;
    std::wstring pieceKind;
    SLogicComplex* complex = nullptr;
    SLogicPiece* piece = nullptr;
    if (!FindPieceByIndex(index, pieceKind, complex, piece) || !mEpisode)
        return true;
    if (kind == L"find" && !Story().CanTakeKusok(kind, name, piece->mNum))
        return true;
    if (RunLogic(L"del_" + TriangleNameAt(index), ELogicPhase::Test) == 0)
        return false;
    if (Story().RunLogic(L"del_" + kind + L"_" + name + L"_kus", ELogicPhase::Test) == 0)
        return false;
    if (IsLastPieceLeft(kind, name, index) &&
        Story().RunLogic(L"del_" + kind + L"_" + name, ELogicPhase::Test) == 0)
        return false;
    return true;
}

// "push" and "portal" set their shape even with an item in hand; "find", "free", "mouse" and
// "lupa" need an empty cursor. In other cases the mode stays as it was, since nothing is reset
// here.
void CBaseBack::SetCursorForKind(const std::wstring& kind)
{
    if (!gGamePanel)
        return;
    const bool empty = gGamePanel->IsCursorEmpty();
    if (kind == L"push")
        gGamePanel->SetCursorModeId(1);
    else if ((kind == L"find" || kind == L"free") && empty)
        gGamePanel->SetCursorModeId(2);
    else if (kind == L"mouse" && empty)
        gGamePanel->SetCursorModeId(3);
    else if (kind == L"lupa" && empty)
        gGamePanel->SetCursorModeId(5);
    else if (kind == L"portal")
        gGamePanel->SetCursorModeId(6);
}

void CBaseBack::SetCursorForPush(const std::wstring& kind)
{
    if (gGamePanel && kind == L"push")
        gGamePanel->SetCursorModeId(1);
}

// Adds one emitter over the object just taken. Does nothing if the visual is not a CStaticObject3D
// or there is no particle system.
void CBaseBack::StartTakeBurst(int index)
{
    SBackObject* object = ObjectAt(index);
    auto* visual = object ? dynamic_cast<dvkgame::CStaticObject3D*>(object->mVisual) : nullptr;
    if (!visual || !mGlintParticles)
        return;
    dvkgame::CBaseParamInitEmiter record;
    record.mEmiterName = L"pm_fv_part1";
    record.mNames[dvkgame::CBaseParamInitEmiter::kNameTexture] = L"E_part_01.tga";
    record.mNames[dvkgame::CBaseParamInitEmiter::kNameRender] = L"MT_PARTICLE_OVERLAY";
    const dvkmath::AABBox3f box = visual->GetAABBox(0);
    // The bounds are scaled from the origin of the box coordinates, not from the box centre: x
    // from -10 to 20 becomes -30 to 60, a width of 90.
    record.mRectMinX = box.min.x * 3.0f;
    record.mRectMinZ = box.min.z * 3.0f;
    record.mRectMaxX = box.max.x * 3.0f;
    record.mRectMaxZ = box.max.z * 3.0f;
    record.mRectWidth = record.mRectMaxX - record.mRectMinX;
    record.mRectDepth = record.mRectMaxZ - record.mRectMinZ;
    record.mLifeScale = 1.0f;
    record.mRateScale = 1.0f;
    record.mEmitCount = 1;
    record.mMode = 2;
    record.mPosition = visual->GetPosition3D();
    // Replaces the height of the object, so its x and z alone place the burst.
    record.mPosition.y = 100.0f;
    mGlintParticles->AddEmiter(record, 1.0f);
}

// Tells whether an event name could belong to the given object, ignoring ASCII case. For kind
// "find" and name "key" it accepts mm_find, mc_find_key and del_find_key_kus, among others. A name
// without a kind is ignored.
bool CBaseBack::IsObjectEvent(const std::wstring& event, const std::wstring& groupType,
                              const std::wstring& kind, const std::wstring& name,
                              const std::wstring& objectName)
{
    static const wchar_t* const prefixes[] = {L"mm_", L"mc_", L"del_"};
    auto matches = [&event](const std::wstring& suffix)
    {
        for (const wchar_t* prefix : prefixes)
            if (plat::IEqualsAscii(event, prefix + suffix))
                return true;
        return false;
    };
    if (!objectName.empty() && matches(objectName))
        return true;
    if (!groupType.empty() && matches(groupType))
        return true;
    if (kind.empty())
        return false;
    if (matches(kind))
        return true;
    if (name.empty())
        return false;
    // The "_kus" ending is raised with del_ alone, so it is compared apart from the three
    // prefixes.
    return matches(kind + L"_" + name) || plat::IEqualsAscii(event, L"del_" + kind + L"_" + name + L"_kus");
}
