// Level 44: the brazier at the cursor, the fuse test with its smoke events, the spark on the fuse and
// the burst of the wall.
#include "Levels/Level44.h"

#include "EngineGlobals.h"
#include "Levels/LevelEffects.h"
#include "Objects/ROMoveSpline.h"
#include "Utilities.h"

#include <dvkcore/DebugLog.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/wstr.h>

#include <cmath>
#include <numbers>

namespace
{

// Shows the carried brazier at the cursor, tests the cursor against a pick mesh of the fuse, and
// plays the spark and the wall burst when their events arrive. OnItemDrag draws and marks the
// brazier as held; UpdateLevelEffects makes the fuse test that decides whether the coals are
// rendered and when the smoke events run. InitBack has to find the models first, and
// "a_back_start" has to find the spark's path and prepare the bricks before the fuse or wall
// events can use them.
constexpr const wchar_t* kBrazierItem = L"JarovnyaUgli";
constexpr const wchar_t* kFuseFile = L"Back_044.DVKT";
constexpr const wchar_t* kFusePick = L"TFP_BikfordShnur";
constexpr const wchar_t* kLogSource = L".\\Source\\Levels\\Level44";
constexpr int kFuseLoadLine = 91; // the line testers' logs have always named for this report
constexpr float kPi = std::numbers::pi_v<float>;

// A null model, or one that is not a CStaticObject3D, fails the cast and is passed over.
void SetMeshAlpha(dvkgame::CBaseGeometryObject* model, float alpha)
{
    if (auto* shaped = dynamic_cast<dvkgame::CStaticObject3D*>(model))
        shaped->GetMesh().SetAlphaAll(alpha);
}

} // namespace

CLevel44::CLevel44() = default;
CLevel44::~CLevel44() = default;

int CLevel44::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    mBrazier = GetObjectModel(L"S_JarovnyaNosim");
    for (int i = 0; i < 3; ++i)
        mCoals[size_t(i)] = GetObjectModel(plat::WFormat(L"A_UgolNosim_0%i", i + 1));
    mSmoke = GetObjectModel(L"A_DimNosim");
    mSpark = GetObjectModel(L"A_Iskra_02");
    // InitBack runs at every episode start and resume: the mesh is loaded afresh each time.
    mFusePick = std::make_unique<dvkgame::CTriangleObject3D>(gGameCore);
    // LoadModel gives 0 on success. On failure the mesh is dropped and 0 returned before the base
    // class is initialised.
    if (mFusePick->LoadModel(kFuseFile, kFusePick, 8, 0) != 0)
    {
        mFusePick.reset();
        dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, kFuseLoadLine, L"minigame fail load model %s",
                        kFusePick);
        return 0;
    }
    return CBaseLevel::InitBack(episode, parent);
}

int CLevel44::Release(int flags)
{
    mFusePick.reset();
    return CBaseLevel::Release(flags);
}

// The zero in the name is fixed text, not padding: the tenth brick is "S_Kirpich_010". The
// velocity is a random direction in the XZ plane plus 200 upwards: r = 0.5 with a = 0 gives (0, 0,
// 400). A brick without a model still gets its values, because the end of the burst is read from
// them.
void CLevel44::SetUpBricks()
{
    for (int i = 0; i < kBricks; ++i)
    {
        SBrick& brick = mBricks[size_t(i)];
        brick.mObject = GetObjectModel(plat::WFormat(L"S_Kirpich_0%i", i + 1));
        brick.mPosition = brick.mObject ? brick.mObject->GetPosition3D() : dvkmath::Vec3f{};
        const float r = RandomFloat();
        const float a = 2.0f * kPi * RandomFloat();
        brick.mVelocity = {400.0f * r * std::sin(a), 0.0f, 400.0f * r * std::cos(a) + 200.0f};
        brick.mAlpha = 1.0f;
        brick.mSpin = 10.0f * RandomFloat();
    }
}

int CLevel44::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        mWallBurst = 0;
        mSparkPath = dynamic_cast<CROMoveSpline*>(GetObjectModel(L"A_Iskra_01"));
        SetUpBricks();
    }
    if (plat::IEqualsAscii(event, L"a_shnur_gorit") && mSparkPath)
    {
        mSparkPath->PlayOnceFromStart();
        mSparkPath->PlayOnce();
    }
    // Only raises the flag; the speeds and alphas were chosen at "a_back_start", so another burst
    // needs another scene start.
    if (plat::IEqualsAscii(event, L"a_stena_vzryv"))
        mWallBurst = 1;
    return 1;
}

bool CLevel44::OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point)
{
    if (item != kBrazierItem)
        return CBaseLevel::OnItemDrag(item, point);
    mBrazierHeld = 1;
    PlaceAndRender(mBrazier, point);
    dvkmath::Vec3f at = point;
    if (mCoals[0] && mCoals[1] && mCoals[2])
    {
        // The smoke below starts from the raised position too: for a cursor at (100, 0, 50) the
        // coals go to (100, 0, 59) and the smoke to (510, 0, 269).
        at.z += 9.0f;
        for (dvkgame::CBaseGeometryObject* coal : mCoals)
        {
            coal->SetPosition3D(at);
            if (mOverFuse)
                coal->Render();
        }
    }
    PlaceAndRender(mSmoke, {at.x + 410.0f, at.y, at.z + 210.0f});
    return true;
}

void CLevel44::OnItemDragEnd(const std::wstring& item)
{
    if (item == kBrazierItem)
        mBrazierHeld = 0;
    CBaseLevel::OnItemDragEnd(item);
}

void CLevel44::UpdateBricks(float dt)
{
    for (SBrick& brick : mBricks)
    {
        brick.mVelocity = brick.mVelocity + mGravity * dt;
        brick.mPosition = brick.mPosition + brick.mVelocity * dt;
        if (brick.mObject)
        {
            brick.mObject->SetPosition3D(brick.mPosition);
            brick.mObject->RotateAxisY(brick.mSpin * dt);
            SetMeshAlpha(brick.mObject, brick.mAlpha);
        }
        brick.mAlpha -= dt;
    }
    // All alphas fall together: the burst ends a second after it began.
    if (mBricks[1].mAlpha > 0.0f)
        return;
    mWallBurst = 0;
    for (int i = 1; i <= kBricks; ++i)
        SetObjectVisible(plat::WFormat(L"S_Kirpich_0%i", i), 0, L"", 0);
}

void CLevel44::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    CBaseLevel::UpdateLevelEffects(dt, cursor);
    if (cursor)
        mCursorPos = cursor->GetPosition3D();
    // The pick runs along Y, so the cursor is laid on the plane y = 0. Without a cursor the last
    // position is kept.
    mCursorPos.y = 0.0f;
    mGlowPhase += dt;
    if (mGlowPhase > 1.0f)
        mGlowPhase = 0.0f;
    if (mFusePick)
    {
        float height = 0.0f;
        mOverFuse = mFusePick->PickOrthoPointY(mCursorPos, height) != 0 ? 1 : 0;
        if (mOverFuse)
        {
            // The outer coals swell and fade once a second, with full alpha at phase 0.5; the
            // middle one follows the cosine and is brightest at phase 0, when the others are dark.
            SetMeshAlpha(mCoals[0], std::sin(kPi * mGlowPhase));
            SetMeshAlpha(mCoals[1], std::cos(kPi * mGlowPhase));
            SetMeshAlpha(mCoals[2], std::sin(kPi * mGlowPhase));
        }
    }
    // mSmokeOn remembers the last event sent, so each is run once per change and not on every
    // update. Starting needs the brazier in hand; stopping depends only on leaving the fuse.
    if (mOverFuse && mBrazierHeld && !mSmokeOn)
    {
        RunLogicEvent(L"a_start_dym", ELogicPhase::Run);
        mSmokeOn = 1;
    }
    else if (!mOverFuse && mSmokeOn)
    {
        RunLogicEvent(L"a_stop_dym", ELogicPhase::Run);
        mSmokeOn = 0;
    }
    if (mSparkPath)
    {
        // The visible spark is a separate model that copies the path object's position on each
        // update.
        mSparkPos = mSparkPath->GetCurrentPosition();
        if (mSpark)
            mSpark->SetPosition3D(mSparkPos);
    }
    if (mWallBurst)
        UpdateBricks(dt);
}
