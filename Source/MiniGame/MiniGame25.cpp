// Mini-game 25, sorting the cupboard's items into boxes.
#include "MiniGame/MiniGame25.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/Mesh.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{
// Runs the puzzle as a per-frame state machine. Init loads the models and picks and reads the home
// positions; ResetBoard sets the start state. Update moves the door and the items first, then
// HandleInput turns clicks into takes, drops and flights, and the win test comes last. mHolding,
// mHeld and mMoveProgress together tell whether an item is at rest, in the hand or in flight.
// Render draws in a fixed order and also moves the picks, so the next Update tests them where the
// items were last drawn.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame25";
constexpr const wchar_t* kModels = L"Set2_MG_025.DVKM";
constexpr const wchar_t* kPicks = L"Set2_MG_25.DVKT";
// A strict limit, measured from the cursor to a drop point. Neighbouring drop points lie at least
// 245 apart in x, more than twice the reach, so no two boxes are in reach at once.
constexpr float kBoxReach = 100.0f;
constexpr float kBoxRow = -160.0f; // at or below this z a refused drop stays in the hand

struct SThingInfo
{
    const wchar_t* name; // the model "K_<name>", the pick "T_<name>"
    int group, state;
};
// The row number is the item's index in mThings and in kPickOrder, so reordering rows here changes
// which items the pick order names.
constexpr SThingInfo kThingInfo[CMiniGame25::kThings] = {
    {L"Azia_01", 0, 1},   {L"Azia_02", 0, 0},   {L"Azia_03", 0, 2},   {L"Azia_04", 0, 0},
    {L"Europa_01", 1, 0}, {L"Europa_02", 1, 0}, {L"Europa_03", 1, 0}, {L"Europa_04", 1, 1},
    {L"Europa_05", 1, 0}, {L"indeic_01", 2, 0}, {L"indeic_02", 2, 1}, {L"indeic_03", 2, 2},
    {L"Viking_01", 3, 2}, {L"Viking_02", 3, 2}, {L"Viking_03", 3, 0}, {L"Viking_04", 3, 0},
};

float FlatDistance(const dvkmath::Vec3f& a, float x, float z)
{
    return std::hypot(a.x - x, a.z - z);
}
} // namespace

CMiniGame25::CMiniGame25(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    // The slots are registered while still null; Init fills them, and Render draws nothing while
    // one is empty.
    mObjects.Register(mBack);
    mObjects.Register(mDoor.mModel);
    mObjects.Register(mDoor.mModel2);
    mObjects.Register(mDoor.mPick);
    for (CThing& thing : mThings)
    {
        mObjects.Register(thing.mModel);
        mObjects.Register(thing.mPick);
    }
    for (auto*& piece : mFurniture)
        mObjects.Register(piece);
    for (CBoxModel& box : mBoxes)
        mObjects.Register(box.mModel);
    mBoxSlots = {{{-387.0f, 0.0f, -317.0f, kEmpty},
                  {-119.0f, 0.0f, -318.9f, kEmpty},
                  {126.0f, 0.0f, -320.9f, kEmpty},
                  {388.0f, 0.0f, -314.9f, kEmpty}}};
    SetName(L"MiniGame25");
}

CMiniGame25::~CMiniGame25()
{
    // The registered slots are members of this class and end with it, so the release cannot wait
    // for the base destructor.
    CMiniGame25::Release(0);
}

int CMiniGame25::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    auto model = [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    auto pick = [this](dvkgame::CTriangleObject3D*& slot, const std::wstring& name)
    { return LoadGamePick(slot, kPicks, name, kSource, __LINE__); };
    if (!model(mBack, L"S_back") || !model(mDoor.mModel, L"Dver_01") || !model(mDoor.mModel2, L"Dver_02") ||
        !pick(mDoor.mPick, L"Dver_01_T"))
        return E_FAIL;
    for (int b = 0; b < kBoxes; ++b)
        if (!model(mBoxes[static_cast<size_t>(b)].mModel, plat::WFormat(L"S_Korobka_%.2d", b + 1)))
            return E_FAIL;
    // Index f holds model number f + 1: mFurniture[1] is "mebel_02". Render picks its layers by
    // these indices.
    for (size_t f = 0; f < mFurniture.size(); ++f)
        if (!model(mFurniture[f], plat::WFormat(L"mebel_%.2d", int(f) + 1)))
            return E_FAIL;
    for (int i = 0; i < kThings; ++i)
        if (!model(mThings[static_cast<size_t>(i)].mModel, std::wstring(L"K_") + kThingInfo[i].name))
            return E_FAIL;
    for (int i = 0; i < kThings; ++i)
        if (!pick(mThings[static_cast<size_t>(i)].mPick, std::wstring(L"T_") + kThingInfo[i].name))
            return E_FAIL;
    mBack->SetRender2D(0);
    for (int i = 0; i < kThings; ++i)
    {
        CThing& thing = mThings[static_cast<size_t>(i)];
        thing.mModel->SetRender2D(0);
        thing.mGroup = kThingInfo[i].group;
        thing.mState = kThingInfo[i].state;
        // Home is where the model file puts the item. It must be read before ResetBoard copies it
        // to mPosition and before RenderThing moves the model.
        thing.mHome = thing.mModel->GetPosition3D();
    }
    LoadMenu(L"Data\\MiniGame\\MGButtons_5.xml");
    ResetBoard();
    return 0;
}

// Needs the door models loaded. The alphas are set directly because a mDoorFade of 0 makes
// UpdateDoor do nothing. Clearing mHolding also lifts the lock left by a win.
void CMiniGame25::ResetBoard()
{
    mHolding = 0;
    for (CThing& thing : mThings)
    {
        thing.mHeld = thing.mPlaced = thing.mHover = 0;
        thing.mMoveProgress = 0.0f;
        thing.mPosition = thing.mHome;
    }
    for (SBox& slot : mBoxSlots)
        slot.mGroup = kEmpty;
    for (CBoxModel& box : mBoxes)
        box.mHover = 0;
    mDoorFade = 0.0f;
    mDoor.mModel->GetMesh().SetAlphaAll(1.0f);
    mDoor.mModel2->GetMesh().SetAlphaAll(0.0f);
}

int CMiniGame25::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetBoard();
    return 0;
}

// An item keeps mHeld while it flies away, so the progress test is what tells the one in the hand
// from those still in flight. Gives null after a win, when mHolding is set with nothing in the
// hand.
CMiniGame25::CThing* CMiniGame25::Held()
{
    if (!mHolding)
        return nullptr;
    for (CThing& thing : mThings)
        if (thing.mHeld && thing.mMoveProgress <= 0.0f)
            return &thing;
    return nullptr;
}

void CMiniGame25::FlyTo(CThing& thing, const dvkmath::Vec3f& target)
{
    thing.mStart = thing.mPosition;
    thing.mTarget = target;
    // Progress 0 means at rest, so a flight has to start just above it.
    thing.mMoveProgress = 0.01f;
}

// Keeps a culture in one box only. If box 2 holds group 1, an item of group 1 is refused by an
// empty box 0. With four cultures and four boxes, a culture without a box still finds an empty
// one.
bool CMiniGame25::Accepts(int box, const CThing& thing, const dvkmath::Vec3f& at) const
{
    const SBox& slot = mBoxSlots[static_cast<size_t>(box)];
    if (FlatDistance(at, slot.x, slot.z) >= kBoxReach)
        return false;
    for (int other = 0; other < kBoxes; ++other)
        if (other != box && mBoxSlots[static_cast<size_t>(other)].mGroup == thing.mGroup)
            return false; // the culture lies in another box
    return slot.mGroup == kEmpty || slot.mGroup == thing.mGroup;
}

void CMiniGame25::Drop(CThing& thing)
{
    // Taking the grab offset off gives the cursor point, so the reach is measured from the cursor
    // and not from the item's origin.
    const dvkmath::Vec3f at = thing.mPosition - mGrabOffset;
    for (int b = 0; b < kBoxes; ++b)
        if (Accepts(b, thing, at))
        {
            SBox& slot = mBoxSlots[static_cast<size_t>(b)];
            slot.mGroup = thing.mGroup;
            FlyTo(thing, {slot.x, 0.0f, slot.z - 50.0f});
            // Set at the click and not on landing, so the item can't be taken again and the win
            // test counts it while it still flies.
            thing.mPlaced = 1;
            mHolding = 0;
            PlayGameSound(L"25_PA_Box");
            return;
        }
    // At x 0, z -200 the nearest drop point is about 168 away, so no box takes the item, but -200
    // is below -160 and it stays in the hand. At z -100 it would fly home.
    if (at.z <= kBoxRow)
        return; // refused in the row of boxes: it stays in the hand
    FlyTo(thing, thing.mHome);
    mHolding = 0;
    PlayGameSound(L"25_Fly_1");
}

void CMiniGame25::HandleInput()
{
    CThing* held = Held();
    if (Pressed(1))
    {
        // Button 1 sends the held item home from any place, even over a box that would take it.
        if (held)
        {
            FlyTo(*held, held->mHome);
            mHolding = 0;
            PlayGameSound(L"25_Fly_1");
            return;
        }
        for (const CThing& thing : mThings)
            if (thing.mHover)
                return;
    }
    if (!Pressed(0))
        return;
    if (held)
    {
        Drop(*held);
        return;
    }
    // Held() gave null, so mHolding can only be the lock set by the win.
    if (mHolding)
        return;
    float height = 0.0f;
    // A closed door takes the click before the items behind it can. Once the fade has brought its
    // alpha down to 0 or less, clicks pass through to them.
    if (mDoor.mPick->PickOrthoPointY(mCursor, height) && mDoor.mModel->GetMesh().GetAlphaAll() > 0.0f)
    {
        mDoorFade = 0.01f; // the click only opens the door
        PlayGameSound(L"25_WO_Dver_open");
        return;
    }
    // The first hit in kPickOrder wins where picks overlap; UpdateThings walks the same order for
    // the highlight.
    for (int i : kPickOrder)
    {
        CThing& thing = mThings[static_cast<size_t>(i)];
        if (thing.mPlaced || thing.mMoveProgress > 0.0f || !thing.mPick->PickOrthoPointY(mCursor, height))
            continue;
        thing.mHeld = 1;
        mHolding = 1;
        // Keeps the item at the same distance from the cursor, so it doesn't jump when taken.
        mGrabOffset = thing.mPosition - mCursor;
        PlayGameSound(L"25_NE_Take_1");
        return;
    }
}

// Applies the alphas before advancing, so the pass that finds the fade at 1 or more still shows
// the door fully open. With dt 0.1 the fade runs 0.01, 0.41, 0.81, 1.21 and then stops at 0.
void CMiniGame25::UpdateDoor(float dt)
{
    if (mDoorFade <= 0.0f)
        return;
    mDoor.mModel->GetMesh().SetAlphaAll(1.0f - mDoorFade);
    mDoor.mModel2->GetMesh().SetAlphaAll(mDoorFade);
    if (mDoorFade < 1.0f)
        mDoorFade += 4.0f * dt;
    else
        mDoorFade = 0.0f;
}

void CMiniGame25::UpdateThings(float dt)
{
    for (CThing& thing : mThings)
        thing.mHover = 0;
    float height = 0.0f;
    if (!mHolding)
        for (int i : kPickOrder)
        {
            CThing& thing = mThings[static_cast<size_t>(i)];
            if (!thing.mPlaced && thing.mPick->PickOrthoPointY(mCursor, height))
            {
                thing.mHover = 1;
                break;
            }
        }
    for (CThing& thing : mThings)
    {
        if (thing.mHeld && thing.mMoveProgress <= 0.0f)
            thing.mPosition = mCursor + mGrabOffset;
        // The last step can pass 1, so arrival is handled on the following pass by setting the
        // exact target. Only then does mHeld end.
        if (thing.mMoveProgress >= 1.0f)
        {
            thing.mHeld = 0;
            thing.mPosition = thing.mTarget;
            thing.mMoveProgress = 0.0f;
        }
        else if (thing.mMoveProgress > 0.0f)
        {
            thing.mMoveProgress += 32.0f * dt;
            thing.mPosition = thing.mStart + (thing.mTarget - thing.mStart) * thing.mMoveProgress;
        }
    }
    for (CBoxModel& box : mBoxes)
        box.mHover = 0;
    // Lights a box by distance alone, without asking Accepts, so a box that would refuse the item
    // lights up too.
    if (const CThing* held = Held())
    {
        const dvkmath::Vec3f at = held->mPosition - mGrabOffset;
        for (int b = 0; b < kBoxes; ++b)
            mBoxes[static_cast<size_t>(b)].mHover =
                FlatDistance(at, mBoxSlots[static_cast<size_t>(b)].x, mBoxSlots[static_cast<size_t>(b)].z) <
                kBoxReach;
    }
}

int CMiniGame25::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        UpdateDoor(dt);
        // Must come before HandleInput: Drop works from mPosition, which has to follow this
        // frame's cursor first.
        UpdateThings(dt);
        HandleInput();
        bool all = true;
        for (const CThing& thing : mThings)
            all = all && thing.mPlaced;
        // Tested right after the input, so the win falls in the frame of the last drop.
        if (!mEnded && all)
        {
            mHolding = 1; // no more taking
            mEndTimer = 0.0f;
            mEnded = 1;
            mWon = 1;
        }
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

// The only place where the pick follows the item.
void CMiniGame25::RenderThing(CThing& thing, bool overlay)
{
    thing.mModel->SetPosition3D(thing.mPosition);
    thing.mPick->SetPosition3D(thing.mPosition);
    thing.mModel->Render();
    if (overlay && thing.mHover)
        thing.mModel->RenderAsOverlay(0.5f);
}

void CMiniGame25::RenderLayer(int state)
{
    // Items in flight still have mHeld set and are left out here; Render draws them later, over
    // the door.
    for (CThing& thing : mThings)
        if (thing.mState == state && !thing.mHeld)
            RenderThing(thing, true);
}

void CMiniGame25::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    mBack->Render();
    RenderLayer(1);
    mFurniture[1]->Render();
    RenderLayer(2);
    mFurniture[0]->Render();
    RenderLayer(0);
    for (size_t f = 2; f <= 4; ++f)
        mFurniture[f]->Render();
    mDoor.mModel->Render();
    mDoor.mModel2->Render();
    // Items in boxes and in flight stand in front of the door and the cupboard.
    for (CThing& thing : mThings)
        if (thing.mPlaced || thing.mMoveProgress > 0.0f)
            RenderThing(thing, false);
    // These two pieces cover the items lying in the boxes; an item in the hand is drawn after them
    // and stays on top.
    mFurniture[5]->Render();
    mFurniture[6]->Render();
    for (CBoxModel& box : mBoxes)
        if (box.mHover)
            box.mModel->RenderAsOverlay(1.0f);
    for (CThing& thing : mThings)
        if (thing.mHeld)
            RenderThing(thing, false);
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
