// Level 3, the tutorial room: the six hints of the chain, the guard of the pending hint, and the rock
// fall with its shake, its heap and the blast.
#include "Levels/Level3.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "Levels/LevelEffects.h"
#include "Profiles/UserInfo.h"
#include "Utilities.h"

#include <dvkgame/GameLight.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>
#include <numbers>

// A tutorial hint: where its box points, and the one object whose events pass while it waits. A piece
// count above 0 means the object names "<object>%i" for 1 to count, each with its own completing event.
struct STutorialHint
{
    // Doubles as the message text id: PendingHint compares it with the stored text, and
    // ShowMessage passes the same id to the hint box.
    const wchar_t* name;
    dvkmath::Vec3f target;
    int withArrow;
    const wchar_t* groupType;
    const wchar_t* kind;
    const wchar_t* objectName;
    const wchar_t* object; // the object, or the pattern of its pieces
    int pieces;
    const wchar_t* doneEvent; // the completing event, or its pattern
};

namespace
{

// A row with pieces ends on the completing event of whichever piece comes first: for HintShashki2
// the pattern gives del_TK_Shashki_01 to del_TK_Shashki_06, and one of them is enough.
constexpr STutorialHint kHints[] = {
    {L"HintShashki",
     {-60, 0, 47},
     1,
     L"complex",
     L"find",
     L"Shashki",
     L"TK_Shashki_02",
     0,
     L"del_TK_Shashki_02"},
    {L"HintShashki2",
     {0, 0, 75},
     0,
     L"complex",
     L"find",
     L"Shashki",
     L"TK_Shashki_0%i",
     6,
     L"del_TK_Shashki_0%i"},
    {L"HintSunduk", {234, 0, -153}, 1, L"simple", L"region", L"Lom", L"TR_Lom", 0, L"mc_region_Lom"},
    {L"HintLom", {0, 0, 75}, 0, L"complex", L"find", L"Lom", L"TK_Lom_0%i", 3, L"del_TK_Lom_0%i"},
    {L"HintLom2", {234, 0, -153}, 1, L"simple", L"region", L"Lom", L"TR_Lom", 0, L"mc_region_Lom"},
    {L"HintDetonator",
     {440, 0, -158},
     1,
     L"simple",
     L"portal",
     L"B3Back0",
     L"TPO_B3Back0",
     0,
     L"mc_portal_B3Back0"},
};

// The hint events of the episode's logic and the hints they show.
constexpr std::pair<const wchar_t*, const wchar_t*> kHintEvents[] = {
    {L"a_hint_Shashki", L"HintShashki"}, {L"a_hint_Shashki2", L"HintShashki2"},
    {L"a_hint_Sunduk", L"HintSunduk"},   {L"a_hint_Lom", L"HintLom"},
    {L"a_hint_Lom2", L"HintLom2"},       {L"a_hint_Detonator", L"HintDetonator"},
};

constexpr const wchar_t* kRockLayer = L"S_Kamnepad_01";
constexpr const wchar_t* kRockFile = L"Back_003.DVKM";
constexpr float kRubbleTime = 0.66f; // the blast's flight runs slower than real time
constexpr float kRubbleFloor = 30.0f;
constexpr uint32_t kRockAmbient = 0xFF0A0A0A;

bool Is(const std::wstring& event, const wchar_t* name)
{
    return plat::IEqualsAscii(event, name);
}

// A random value in [from, to].
float Between(float from, float to)
{
    return from + (to - from) * RandomFloat();
}

// Components run from -1 to 1 and the result is not normalised. The fallback rules out the zero
// vector, which FlyRubble reads as a rock that has landed and no longer spins.
dvkmath::Vec3f RandomAxis()
{
    const float x = 1.0f - 2.0f * RandomFloat();
    const float y = 1.0f - 2.0f * RandomFloat();
    const float z = 1.0f - 2.0f * RandomFloat();
    const dvkmath::Vec3f axis{x, y, z};
    return Vec3Length(axis) == 0.0f ? dvkmath::Vec3f{1, 0, 0} : axis;
}

void RandomScale(dvkgame::CStaticObject3D& rock)
{
    const float s = Between(1.0f, 1.5f);
    rock.SetScale(s, s, s);
}

// Back to its file place, shifted left by 5 to 25.
void ReplaceRock(dvkgame::CStaticObject3D& rock)
{
    // Reloading the placement first keeps the shifts of repeated falls and blasts from adding up.
    rock.LoadTransformForMesh();
    rock.AddPositionX3D(Between(-25.0f, -5.0f));
}

} // namespace

CLevel3::CLevel3() = default;

// Defined here, where CStaticObject3D and CGameLight are complete types; the header only declares
// them, and the unique_ptr members need the full types to delete their objects.
CLevel3::~CLevel3()
{
    FreeRocks();
}

void CLevel3::FreeRocks()
{
    for (auto& rock : mRocks)
        rock.reset();
    mFallLight.reset();
}

void CLevel3::BuildRocks()
{
    FreeRocks(); // InitBack runs at every episode start and resume
    mFallLight = MakeFallLight();
    for (int i = 0; i < kRocks; ++i)
    {
        // The number cycles through four models: rock 0 takes S_Kamnepad_01, rock 5 takes
        // S_Kamnepad_02. A failed load leaves the slot null, so the loops that move or draw rocks
        // test the pointer.
        auto rock = std::make_unique<dvkgame::CStaticObject3D>(gGameCore);
        if (rock->LoadModel(kRockFile, plat::WFormat(L"S_Kamnepad_0%i", i % 4 + 1), 11, 0) == 0)
            continue;
        rock->AddPositionX3D(Between(-10.0f, 10.0f));
        RandomScale(*rock);
        mRocks[size_t(i)] = std::move(rock);
    }
}

int CLevel3::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    BuildRocks();
    return CBaseLevel::InitBack(episode, parent);
}

int CLevel3::Release(int flags)
{
    FreeRocks();
    return CBaseLevel::Release(flags);
}

void CLevel3::StartRockFall()
{
    mRockFall = 1;
    // The clock starts below zero: the camera shakes for two seconds before rocks can drop, and
    // StepRockFall ends the fall once the time passes 2.
    mRockFallTime = -2.0f;
    mShakeFrom = mShakeTo = {};
    mShakePhase = 0.0f;
    for (int i = 0; i < kRocks; ++i)
        if (dvkgame::CStaticObject3D* rock = mRocks[size_t(i)].get())
        {
            ReplaceRock(*rock);
            RandomScale(*rock);
            mRockAxes[size_t(i)] = RandomAxis();
        }
}

void CLevel3::BlowRubble()
{
    mRubbleBlown = 1;
    mShakeFrom = mShakeTo = {};
    mShakePhase = 0.0f;
    for (int i = 0; i < kRocks; ++i)
        if (dvkgame::CStaticObject3D* rock = mRocks[size_t(i)].get())
        {
            ReplaceRock(*rock);
            // Rocks that drop further down the heap fly up faster.
            const float drop = RandomFloat();
            rock->AddPositionZ3D(-250.0f * drop);
            // With drop at 0.5 the rock starts 125 lower and its upward part is 125 / 70 + 0.2,
            // about 1.99; the factor of 30 to 280 turns that into roughly 60 to 556 units per
            // second. The negative x sends the rubble to the left.
            dvkmath::Vec3f velocity{-0.2f - 0.75f * RandomFloat(), 0.0f, 250.0f * drop / 70.0f + 0.2f};
            Vec3RotateY(velocity, 0.4f * RandomFloat() - 0.2f);
            mRockVelocities[size_t(i)] = velocity * (250.0f * RandomFloat() + 30.0f);
            RandomScale(*rock);
            mRockAxes[size_t(i)] = RandomAxis();
        }
}

// The level's own events are handled before the hint guard, so the room's start, the fall, the
// blast and new hints get through while a hint waits. The test phase answers 1 without side
// effects.
int CLevel3::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (Is(event, L"a_back_beg") || Is(event, L"a_back_start"))
    {
        mRubbleBlown = mRockFall = 0;
        SetCustomDraw(kRockLayer, 1);
        return 1;
    }
    if (Is(event, L"a_start_camera"))
        return StartRockFall(), 1;
    if (Is(event, L"a_vzriv"))
        return BlowRubble(), 1;
    for (const auto& [hintEvent, hint] : kHintEvents)
        if (Is(event, hintEvent))
            return ShowMessage(hint), 1;

    const STutorialHint* pending = PendingHint();
    if (!pending)
        return 1;
    const int count = std::max(pending->pieces, 1);
    for (int i = 1; i <= count; ++i)
    {
        const std::wstring object = pending->pieces > 0 ? plat::WFormat(pending->object, i) : pending->object;
        if (!IsObjectEvent(event, pending->groupType, pending->kind, pending->objectName, object))
            continue;
        const std::wstring done =
            pending->pieces > 0 ? plat::WFormat(pending->doneEvent, i) : pending->doneEvent;
        if (plat::IEqualsAscii(event, done))
            EndHint(pending->name, false);
        // An event of the hinted object passes even when it is not the completing one; the hint
        // then stays open.
        return 1;
    }
    return 0;
}

// The text is compared exactly, while event names ignore ASCII case. A message outside the table
// gives null, and OnLogicEvent then holds nothing back. The pointer leads into the static table,
// so the caller must not free it.
const STutorialHint* CLevel3::PendingHint() const
{
    if (FrontState() != EBackState::Message)
        return nullptr;
    for (const STutorialHint& hint : kHints)
        if (mMessageText == hint.name)
            return &hint;
    return nullptr;
}

int CLevel3::ShowMessage(const std::wstring& textId)
{
    // With tips off this returns before the base is asked to show anything, so no hint from here
    // can start holding events back.
    if (gCurrentUser.mTips == 0)
        return 0;
    for (const STutorialHint& hint : kHints)
        if (textId == hint.name && mHintBox)
        {
            mHintBox->SelectHint(textId);
            mHintBox->ShowHint(hint.target, 1, hint.withArrow, 1, 0.0f, 2.0f, 1, 4);
        }
    return CBaseLevel::ShowMessage(textId);
}

void CLevel3::EndHint(const std::wstring& textId, bool byHand)
{
    const std::wstring hint = textId; // often the stored text id itself, which the base clears
    // The qualified call matters: this class's own ShowSceneHint leads back into EndHint and would
    // recurse. The message also ends before the follow-up events run, so the guard no longer finds
    // this hint pending.
    CBaseLevel::ShowSceneHint(hint);
    if (hint == L"HintShashki")
        RunLogicEvent(L"a_other_Shashki", ELogicPhase::Run);
    // A click on the portal has already run the portal's logic; only a box closed by hand enters it.
    if (hint == L"HintDetonator" && byHand)
        RunLogicEvent(L"mc_portal_B3Back0", ELogicPhase::Run);
}

void CLevel3::ShowSceneHint(const std::wstring& textId)
{
    EndHint(textId, true);
}

void CLevel3::FlyRubble(float dt)
{
    const float step = kRubbleTime * dt;
    for (int i = 0; i < kRocks; ++i)
    {
        dvkgame::CStaticObject3D* rock = mRocks[size_t(i)].get();
        if (!rock)
            continue;
        dvkmath::Vec3f& velocity = mRockVelocities[size_t(i)];
        // Velocity is updated before position. At dt 0.1 the step is 0.066, so the rock loses 46.2
        // units per second of upward speed.
        velocity.z -= 700.0f * step;
        dvkmath::Vec3f at = rock->GetPosition3D() + velocity * step;
        if (at.z < kRubbleFloor)
        {
            // Gravity pulls a landed rock under the floor again in later frames, and this branch
            // puts it back. The zero axis stops its spin until a new blast or fall picks another.
            velocity = {};
            mRockAxes[size_t(i)] = {};
            at.z = kRubbleFloor;
        }
        rock->SetPosition3D(at);
        if (Vec3Length(mRockAxes[size_t(i)]) != 0.0f)
            rock->RotateAxis(mRockAxes[size_t(i)], 7.0f * step);
    }
}

void CLevel3::ShakeCamera(float dt)
{
    dvkmath::Vec3f centre{};
    if (dvkgame::CBaseGeometryObject* marker = GetObjectModel(L"S_UkazatelObval"))
        centre = marker->GetPosition3D();
    if (mRockFallTime <= -2.0f)
        return;
    // At 40 phases a second a new target is due about every 25 ms. From phase 0.9 a frame of 0.016
    // s gives 1.54; the floor leaves 0.54, and the old target becomes the new start, so the path
    // has no break.
    mShakePhase += 40.0f * dt;
    if (mShakePhase > 1.0f)
    {
        mShakePhase -= std::floor(mShakePhase);
        mShakeFrom = mShakeTo;
        const float angle = 2.0f * std::numbers::pi_v<float> * RandomFloat();
        const float length = RandomFloat();
        mShakeTo = {20.0f * length * std::cos(angle), 0.0f, 20.0f * length * std::sin(angle)};
    }
    MoveZoomedView(centre + mShakeFrom * (1.0f - mShakePhase) + mShakeTo * mShakePhase);
}

void CLevel3::StepRockFall(float dt)
{
    const float t = mRockFallTime;
    if (t > 0.0f)
    {
        // 15 rocks a second start in index order; the floor they stop on rises, so they pile up.
        const int falling = std::min(int(t * 0.3f * 0.5f * 100.0f), kRocks);
        // At t 1.5 this level is 135 and 22 rocks have started. Before t 1 it lies under 35, where
        // the fixed limit of 35 stops the rocks instead. Once the rising level passes a rock, that
        // rock stays where it is.
        const float floor = (t - 1.0f) * 200.0f + 35.0f;
        for (int i = 0; i < falling; ++i)
        {
            dvkgame::CStaticObject3D* rock = mRocks[size_t(i)].get();
            if (!rock)
                continue;
            dvkmath::Vec3f at = rock->GetPosition3D();
            if (at.z > 35.0f && at.z > floor)
            {
                at.z -= 500.0f * dt;
                rock->RotateAxis(mRockAxes[size_t(i)], 7.0f * dt);
            }
            rock->SetPosition3D(at);
        }
    }
    mRockFallTime += dt;
    // The product is zero or negative when the step reaches or passes 0.2: from 0.19 to 0.21 it is
    // -0.01 * 0.01.
    if ((t - 0.2f) * (mRockFallTime - 0.2f) <= 0.0f)
        RunLogicEvent(L"a_start_pil_obval", ELogicPhase::Run);
    ShakeCamera(dt);
    if (mRockFallTime > 2.0f)
    {
        // Cleared before the event runs, so that a new fall started by the event's logic is not
        // switched off again.
        mRockFall = 0;
        RunLogicEvent(L"a_end_obval", ELogicPhase::Run);
    }
}

void CLevel3::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    CBaseLevel::UpdateLevelEffects(dt, cursor);
    if (mRubbleBlown)
        FlyRubble(dt);
    if (mRockFall)
        StepRockFall(dt);
    for (auto& rock : mRocks)
        if (rock)
            rock->SetWorldMatrix3D(mSceneMatrix);
}

void CLevel3::RenderRock(dvkgame::CStaticObject3D& rock)
{
    rock.Render();
}

void CLevel3::DrawRocks()
{
    // The rocks' own light is set for this layer alone; the scene light returns after the loop for
    // whatever is drawn next.
    UseOwnLight(mFallLight.get(), kRockAmbient, false);
    // After the blast only every third rock is drawn; all of them still move.
    for (int i = 0; i < kRocks; ++i)
        if (mRocks[size_t(i)] && (!mRubbleBlown || i % 3 == 1))
            RenderRock(*mRocks[size_t(i)]);
    UseSceneLight(mFallLight.get());
}

void CLevel3::DrawObject(SBackObject& object)
{
    if (object.mNameModel == kRockLayer)
        DrawRocks();
    else
        CBaseLevel::DrawObject(object);
}
