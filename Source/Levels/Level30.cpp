// Level 30, the obelisk stand: placing and lifting the valuables, the obelisks' sinking and the stand's
// report, the saved stand, and the Garum light show with its flash.
#include "Levels/Level30.h"

#include "EngineGlobals.h"
#include "Interface/GamePanel.h"
#include "Interface/GamePanelRecords.h"
#include "Levels/LevelEffects.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>

namespace
{

constexpr const wchar_t* kPickFile = L"Back_030.DVKT";
constexpr const wchar_t* kHeldItem = L"OBELISK";
constexpr const wchar_t* kStandSave = L"A_Neft_korito";
constexpr const wchar_t* kPitClosed = L"S_Yama_zakrita";
constexpr const wchar_t* kDoor = L"S_Dver_01";
// Index 0 is blank so that the valuables count from 1, like the obelisk numbers in the object
// names.
constexpr const wchar_t* kNames[] = {L"",     L"Korona",  L"Podsvechnik", L"Kubok",
                                     L"Vaza", L"Tarelka", L"Derjava"};
constexpr float kSinkSpeed = 100.0f; // units per second

bool Is(const std::wstring& event, const wchar_t* name)
{
    return plat::IEqualsAscii(event, name);
}

// The name serves both as the model's name and as the key under which the obelisk's sink is saved.
std::wstring Obelisk(int k)
{
    return plat::WFormat(L"A_Obelisk_0%i", k);
}

std::wstring OnObelisk(const std::wstring& name, int k)
{
    return L"S_" + name + plat::WFormat(L"_0%i", k);
}

std::wstring OnCursor(const std::wstring& name)
{
    return L"S_" + name + L"Kursor";
}

// A null mesh, as LoadPick returns after a failed load, counts as not hit, so its object cannot be
// clicked.
bool Holds(const dvkgame::CTriangleObject3D* pick, const dvkmath::Vec3f& point)
{
    float height = 0.0f;
    return pick && pick->PickOrthoPointY(point, height) != 0;
}

std::unique_ptr<dvkgame::CTriangleObject3D> LoadPick(const std::wstring& name)
{
    auto pick = std::make_unique<dvkgame::CTriangleObject3D>(gGameCore);
    if (pick->LoadModel(kPickFile, name, 9, 0) != 0)
        return nullptr;
    return pick;
}

} // namespace

CLevel30::CLevel30()
{
    for (int k = 1; k <= kObelisks; ++k)
        mValuables[size_t(k)].mName = kNames[k];
}

CLevel30::~CLevel30() = default;

void CLevel30::FreePicks()
{
    for (auto& pick : mObeliskPicks)
        pick.reset();
    for (auto& pick : mValuablePicks)
        pick.reset();
}

void CLevel30::LoadPicks()
{
    FreePicks(); // InitBack runs at every episode start and resume
    for (int k = 1; k <= kObelisks; ++k)
    {
        // Obelisk k's pick mesh is named after valuable k: for k 2, TFP_Podsvechnik belongs to the
        // obelisk and TFP_Posuda02 to the valuable.
        mObeliskPicks[size_t(k)] = LoadPick(L"TFP_" + mValuables[size_t(k)].mName);
        mValuablePicks[size_t(k)] = LoadPick(plat::WFormat(L"TFP_Posuda0%i", k));
    }
}

int CLevel30::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    LoadPicks();
    return CBaseLevel::InitBack(episode, parent);
}

int CLevel30::Release(int flags)
{
    FreePicks();
    return CBaseLevel::Release(flags);
}

void CLevel30::SaveStand()
{
    SetSavedInt(kStandSave, mStandState);
    for (int k = 1; k <= kObelisks; ++k)
    {
        SetSavedFloat(Obelisk(k), mSink[size_t(k)]);
        SetSavedInt(OnCursor(mValuables[size_t(k)].mName), mValuables[size_t(k)].mPlace);
    }
}

bool CLevel30::IsLeftPressed()
{
    return gInputSystem && gInputSystem->IsButton(0, 1);
}

// A place of -1 means on the cursor, 0 not on the stand, and 1 upwards the obelisk the valuable
// stands on. The result is 0 when none is on the cursor.
int CLevel30::Carried() const
{
    int carried = 0;
    for (int k = 1; k <= kObelisks; ++k)
        if (mValuables[size_t(k)].mPlace == -1)
            carried = k;
    return carried;
}

int CLevel30::TargetObelisk(bool sixOnlyWhenShown)
{
    int target = 0;
    for (int k = 1; k <= kObelisks; ++k)
    {
        if (k == kObelisks && sixOnlyWhenShown && !Shown(L"A_Obelisk_06"))
            continue;
        if (Holds(mObeliskPicks[size_t(k)].get(), mCursorPos))
            target = k;
    }
    return target;
}

// The panel carries the same item name for every valuable; which one is meant can be told only
// from the place of -1.
void CLevel30::LiftOnto(int valuable)
{
    mValuables[size_t(valuable)].mPlace = -1;
    if (gGamePanel)
        gGamePanel->TakeItemOnCursor(kHeldItem);
}

void CLevel30::PushObelisk()
{
    const int carried = Carried();
    if (carried == 0)
    {
        // Sent before LiftTest, which reads mCursorFree: an a_CursorEmptyTRUE or
        // a_CursorEmptyFALSE in answer sets that flag through OnLogicEvent.
        RunLogicEvent(L"a_CursorEmpty", ELogicPhase::Run);
        LiftTest(false);
        return SaveStand();
    }
    const int target = TargetObelisk(true);
    if (target != 0 && IsLeftPressed() && !mClickUsed)
    {
        // Makes the next update that finds the cursor empty skip its lift test once, so the press
        // that put the valuable down does not pick it up again.
        mJustPlaced = 1;
        // Must come before the cursor item is released: Carried then gives 0, and an OnItemDragEnd
        // following from the release would not move the valuable to another obelisk.
        mValuables[size_t(carried)].mPlace = target;
        if (!Shown(kPitClosed))
            PlayLevelSound(L"RO_Down");
        RunLogicEvent(L"a_CloseAllPush", ELogicPhase::Run);
        if (gGamePanel)
            gGamePanel->ReleaseCursorItem(int(ECursorRelease::Restore));
        // What stood there before comes onto the cursor: the two swap.
        for (int k = 1; k <= kObelisks; ++k)
            if (k != carried && mValuables[size_t(k)].mPlace == target)
            {
                // If valuable 2 is put on obelisk 4 where 5 stands, valuable 2 has place 4 and 5
                // goes to -1. The carried one is excluded above because it already has the
                // target's number and would be lifted too.
                RunLogicEvent(L"a_OpenAllPush", ELogicPhase::Run);
                LiftOnto(k);
            }
    }
    SaveStand();
}

void CLevel30::PushObject(int valuable)
{
    const int target = TargetObelisk(false);
    if (target != 0)
    {
        // Marks the press as spent for PushObelisk and LiftTest until an update clears it. The
        // occupant is lifted before the new valuable gets its place; the other way round the new
        // one would be lifted as well.
        mClickUsed = 1;
        for (int k = 1; k <= kObelisks; ++k)
            if (mValuables[size_t(k)].mPlace == target)
                LiftOnto(k);
        mValuables[size_t(valuable)].mPlace = target;
    }
    SaveStand();
    RunLogicEvent(L"a_CloseAllPush", ELogicPhase::Run);
}

void CLevel30::CloseAllPush()
{
    // The break gives one a_Delete event per occupied obelisk, and empty ones send none.
    for (int k = 1; k <= kObelisks; ++k)
        for (const SValuableSlot& valuable : mValuables)
            if (valuable.mPlace == k)
            {
                RunLogicEvent(plat::WFormat(L"a_Delete%i", k), ELogicPhase::Run);
                break;
            }
}

void CLevel30::StartVisit()
{
    for (int k = 1; k <= kObelisks; ++k)
        SetCustomDraw(Obelisk(k), 1);
    mRise = -1.0f;
    mStandState = 0;
    GetSavedInt(kStandSave, mStandState);
    // A saved 1 waits through the pause again. A saved 2 was already reported, so the rise starts
    // at its end and ReportAndRise goes on to state 3 as soon as the door is not shown.
    if (mStandState == 1)
        mRise = -1.0f;
    else if (mStandState == 2)
        mRise = 1.0f;
    for (int k = 1; k <= kObelisks; ++k)
    {
        // The obelisk's own full depth is the starting value for when no sink was saved.
        float sink = mDepth[size_t(k)];
        GetSavedFloat(Obelisk(k), sink);
        mSink[size_t(k)] = sink;
        SValuableSlot& valuable = mValuables[size_t(k)];
        valuable.mPlace = 0;
        GetSavedInt(OnCursor(valuable.mName), valuable.mPlace);
    }
    for (int k = 1; k <= kObelisks; ++k)
    {
        const std::wstring& name = mValuables[size_t(k)].mName;
        for (int on = 1; on <= kObelisks; ++on)
            SetCustomDraw(OnObelisk(name, on), 1);
        SetCustomDraw(OnCursor(name), 1);
    }
    mGarum.Reset();
    SetCustomDraw(L"S_Garum_01", 1);
    SetCustomDraw(L"S_DiskSveta", 1);
}

int CLevel30::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (Is(event, L"a_PushObelisk"))
        PushObelisk();
    else if (Is(event, L"a_CloseAllPush"))
        CloseAllPush();
    else if (Is(event, L"a_CursorEmptyTRUE"))
        mCursorFree = 1;
    else if (Is(event, L"a_CursorEmptyFALSE"))
        mCursorFree = 0;
    else if (Is(event, L"a_start_garum"))
        mGarum.Start();
    else if (Is(event, L"a_back_start"))
        StartVisit();
    else
        for (int i = 1; i <= kObelisks; ++i)
            if (Is(event, plat::WFormat(L"a_push_object%i", i).c_str()))
                PushObject(i);
    return 1;
}

void CLevel30::Settle(float dt)
{
    if (mStandState != 0 || Shown(kPitClosed))
        return;
    // Assumed settled until an obelisk below proves otherwise. State 1 therefore means that every
    // obelisk is within 0.01 of its target and no valuable is on the cursor.
    mStandState = 1;
    for (int k = 1; k <= kObelisks; ++k)
    {
        float target = 0.0f;
        for (int i = 1; i <= kObelisks; ++i)
            if (mValuables[size_t(i)].mPlace == k)
                target = mDepth[size_t(i)];
        // An empty obelisk aims at 0, a loaded one at its valuable's depth, capped by its own. If
        // its own depth were 30, a valuable of depth 50 would give 30 and one of 20 would give 20.
        target = std::min(target, mDepth[size_t(k)]);
        float& sink = mSink[size_t(k)];
        const float step = kSinkSpeed * dt;
        // Moves by one step at most, 1.6 units at dt 0.016; min and max stop it exactly on the
        // target instead of swinging around it.
        sink = sink < target ? std::min(sink + step, target) : std::max(sink - step, target);
        if (std::fabs(sink - target) > 0.01f || mValuables[size_t(k)].mPlace == -1)
            mStandState = 0;
    }
}

void CLevel30::ReportAndRise(float dt)
{
    if (mStandState == 1 && !Shown(kDoor))
    {
        // The state changes before the event runs, so the report is sent once.
        mStandState = 2;
        RunLogicEvent(L"a_postoment", ELogicPhase::Run);
    }
    if (mStandState == 2 && !Shown(kDoor))
    {
        // A second's pause from -1, then a tenth of a second to the end.
        mRise += dt;
        if (mRise > 0.0f)
            mRise += 10.0f * dt;
        if (mRise > 1.0f)
        {
            mRise = 1.0f;
            mStandState = 3;
        }
    }
    // From here on the sink is the obelisk's own depth plus up to 5, so 0.5 adds 2.5. DrawLowered
    // subtracts the sink from Z, so the obelisks move further down. Settle no longer interferes,
    // as the state has left 0.
    if (mRise > 0.0f)
        for (int k = 1; k <= kObelisks; ++k)
            mSink[size_t(k)] = mDepth[size_t(k)] + 5.0f * mRise;
}

void CLevel30::LiftTest(bool withCursor)
{
    if (!mCursorFree || mStandState != 0)
        return;
    for (int k = 1; k <= kObelisks; ++k)
    {
        // The valuable's mesh stands where DrawLowered last put it, so the test follows the
        // sinking obelisk.
        if (mValuables[size_t(k)].mPlace <= 0 || !Holds(mValuablePicks[size_t(k)].get(), mCursorPos))
            continue;
        if (withCursor && gMouseCursor)
            gMouseCursor->SetCursor(3, 0);
        if (!IsLeftPressed() || mClickUsed)
            continue;
        mValuables[size_t(k)].mPlace = -1;
        RunLogicEvent(L"a_OpenAllPush", ELogicPhase::Run);
        if (gGamePanel)
            gGamePanel->TakeItemOnCursor(kHeldItem);
        if (!withCursor)
            continue;
        PlayLevelSound(L"NE_Put_1");
        if (!Shown(kPitClosed))
            PlayLevelSound(L"RO_Up");
    }
}

void CLevel30::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    if (cursor)
    {
        // Taken first because the pick tests below use it; without a cursor the last position
        // stays in force.
        mCursorPos = cursor->GetPosition3D();
        mCursorPos.y = 0.0f;
    }
    if (mGarum.Step(dt, *this, mSceneMatrix))
        RunLogicEvent(L"a_close_dver", ELogicPhase::Run);
    Settle(dt);
    ReportAndRise(dt);
    if (Carried() == 0)
    {
        if (!mJustPlaced)
        {
            RunLogicEvent(L"a_CursorEmpty", ELogicPhase::Run);
            LiftTest(true);
        }
        mJustPlaced = 0;
        SaveStand();
    }
    // Cleared after the lift test but before the base update, so a press that PushObject uses
    // during the base update stays marked until the next frame's lift test.
    mClickUsed = 0;
    CBaseLevel::UpdateLevelEffects(dt, cursor);
}

bool CLevel30::OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point)
{
    if (item != kHeldItem)
        return CBaseLevel::OnItemDrag(item, point);
    for (int k = 1; k <= kObelisks; ++k)
    {
        if (mValuables[size_t(k)].mPlace != -1)
            continue;
        dvkgame::CBaseGeometryObject* model = GetObjectModel(OnCursor(mValuables[size_t(k)].mName));
        if (!model)
            continue;
        // The model is borrowed for one draw at the cursor and then returned to its own position.
        const dvkmath::Vec3f was = model->GetPosition3D();
        model->SetPosition3D(mCursorPos);
        model->Render();
        model->SetPosition3D(was);
    }
    return true;
}

void CLevel30::OnItemDragEnd(const std::wstring& item)
{
    const int carried = item == kHeldItem ? Carried() : 0;
    if (carried != 0)
    {
        for (int k = 1; k <= kObelisks; ++k)
        {
            // The lowest free obelisk is taken: with 1 and 2 occupied the valuable goes to 3. One
            // is free, since with one valuable on the cursor at most five others can stand on the
            // six.
            const bool taken = std::any_of(mValuables.begin(), mValuables.end(),
                                           [k](const SValuableSlot& v) { return v.mPlace == k; });
            if (taken)
                continue;
            mValuables[size_t(carried)].mPlace = k;
            break;
        }
        RunLogicEvent(L"a_CloseAllPush", ELogicPhase::Run);
    }
    CBaseLevel::OnItemDragEnd(item);
}

void CLevel30::OnReset(int value)
{
    SaveStand();
    CBaseLevel::OnReset(value);
}

void CLevel30::DrawLowered(SBackObject& object, float sink, dvkgame::CTriangleObject3D* pick)
{
    if (!object.mVisual)
        return;
    // The sink is taken off the original height at each draw, so that height must be restored
    // afterwards or the model would creep down frame by frame. The pick mesh is left lowered for
    // LiftTest.
    const dvkmath::Vec3f was = object.mVisual->GetPosition3D();
    const dvkmath::Vec3f lowered{was.x, was.y, was.z - sink};
    object.mVisual->SetPosition3D(lowered);
    if (pick)
        pick->SetPosition3D(lowered);
    CBaseLevel::DrawObject(object);
    object.mVisual->SetPosition3D(was);
}

void CLevel30::DrawObject(SBackObject& object)
{
    const std::wstring& name = object.mNameModel;
    // No mesh is passed for an obelisk, so its pick mesh is not moved here and TargetObelisk does
    // not follow the sinking.
    for (int k = 1; k <= kObelisks; ++k)
        if (name == Obelisk(k))
            return DrawLowered(object, mSink[size_t(k)], nullptr);
    for (int i = 1; i <= kObelisks; ++i)
    {
        const SValuableSlot& valuable = mValuables[size_t(i)];
        if (name == OnCursor(valuable.mName))
            return; // drawn at the cursor while carried
        for (int k = 1; k <= kObelisks; ++k)
            if (name == OnObelisk(valuable.mName, k))
            {
                // Of a valuable's six stand models, the one matching its place is drawn; the
                // others return without drawing.
                if (valuable.mPlace == k)
                    DrawLowered(object, mSink[size_t(k)], mValuablePicks[size_t(i)].get());
                return;
            }
    }
    if (name == L"S_Garum_01")
        mGarum.DrawCreature(*this);
    else if (name == L"S_DiskSveta")
        mGarum.DrawDisc(*this);
    else
        CBaseLevel::DrawObject(object);
}
