// The spray regions' shared mechanism: the particle pool's life, the can on the cursor, the per-frame use,
// emission, goal and sound, and the drawing of the can, the masked target and the pool.
#include "Regions/SprayRegion.h"

#include "EngineGlobals.h"
#include "Objects/Points.h"
#include "Utilities.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>

#include <cmath>
#include <numbers>

namespace
{
// Runs a held spray can from drag to goal. OnItemDrag flags the item as held and moves the can,
// UpdateRegionEffects emits particles and counts the use time while the can is in use, and
// DrawObject renders the can, mask and pool and then clears the flag. Derived classes supply the
// pool description, the jet and the emission clock through virtual calls. The pool may be absent,
// so each use of it is guarded.
constexpr float kMaskHeight = 50.0f;
constexpr float kSoundFade = 0.5f;
} // namespace

CSprayRegion::CSprayRegion(const SSprayConfig& config) : mConfig(config) {}

CSprayRegion::~CSprayRegion() = default;

void CSprayRegion::MakeParticles()
{
    if (mParticles)
        return;
    SPointsSystemDesc desc;
    // This hook is pure virtual, so the pool is made in the attach steps, when the derived object
    // is complete, and not in the constructor.
    DescribePool(desc);
    mParticles = std::make_unique<PointsSystem>();
    // Without its pool the region still works, only without the spray.
    if (mParticles->Init(desc) == 0)
        mParticles.reset();
}

int CSprayRegion::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    MakeParticles();
    return CBaseRegion::InitBack(episode, parent);
}

int CSprayRegion::InitBackFromSave(CBaseEpisod* episode, CBaseBack* parent)
{
    MakeParticles();
    return CBaseRegion::InitBackFromSave(episode, parent);
}

int CSprayRegion::Release(int flags)
{
    // Leaves the pointer null, so a later attach makes a new pool.
    mParticles.reset();
    return CBaseRegion::Release(flags);
}

void CSprayRegion::StartVisit()
{
    CItemUseRegion::StartVisit();
    MarkVisitObjects();
    // Use time counts within one visit only; time from an earlier visit does not help to reach the
    // goal.
    mUseTime = 0.0f;
}

bool CSprayRegion::OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point)
{
    if (item != mConfig.item)
        return false;
    // Set before the early returns, so the item counts as held even when this call reports false.
    mItemHeld = 1;
    // Until the spray starts the panel draws the can on the cursor.
    if (!mUsing)
        return false;
    dvkgame::CBaseGeometryObject* can = GetObjectModel(mConfig.canModel);
    if (!can)
        return false;
    can->SetPosition3D({point.x + mConfig.canOffset.x, mConfig.canOffset.y, point.z + mConfig.canOffset.z});
    return true;
}

void CSprayRegion::EmitParticle(const dvkmath::Vec3f& nozzle)
{
    // Declarators are evaluated from left to right, so each random value keeps its role whatever
    // order call arguments are evaluated in.
    const float r1 = RandomFloat(), r2 = RandomFloat(), r3 = RandomFloat(), r4 = RandomFloat(),
                r5 = RandomFloat();
    const float a = std::numbers::pi_v<float> * r1;
    // The angle runs from 0 to pi, so the sine is not negative and particles start on the +z side
    // of the nozzle. With a radius of 50 and r2 = 0.5 the distance is 25.
    const dvkmath::Vec3f start =
        nozzle + dvkmath::Vec3f{std::cos(a), 0.0f, std::sin(a)} * (mConfig.startRadius * r2);
    const float b = JetAngle(r3);
    const dvkmath::Vec3f velocity = dvkmath::Vec3f{std::cos(b), 0.0f, std::sin(b)} * JetSpeed(r4);
    mParticles->AddPoint(start, velocity, 0.0f, 6.0f * r5 - 3.0f);
}

void CSprayRegion::Emit(float dt)
{
    dvkgame::CBaseGeometryObject* can = GetObjectModel(mConfig.canModel);
    const dvkmath::Vec3f nozzle = (can ? can->GetPosition3D() : dvkmath::Vec3f{}) + mConfig.nozzleOffset;
    float& clock = EmissionClock();
    clock += dt;
    // Emission follows time and not the frame count: with an interval of 0.005 and an empty clock,
    // a frame of 0.016 emits three particles and leaves 0.001 for the next. The interval must be
    // above zero, or the loop would not end.
    while (clock > mConfig.emitInterval)
    {
        clock -= mConfig.emitInterval;
        EmitParticle(nozzle);
    }
}

void CSprayRegion::UpdateRegionEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mUsing && mItemHeld)
    {
        if (mParticles)
            Emit(dt);
        // Counted outside the pool check, so the goal can be reached without particles.
        mUseTime += dt;
        if (mUseTime > mConfig.goalTime)
        {
            StopUseSound(mConfig.sound, kSoundFade);
            RunLogicEvent(mConfig.goalEvent, ELogicPhase::Run);
        }
    }
    // Runs even when the can is not in use, so particles already in the air finish their flight.
    if (mParticles)
        mParticles->UpdatePoints(dt);
    if (TestUse(mConfig.target, cursor, true))
        PlayUseSound(mConfig.sound, false);
    if (!mUsing || !mItemHeld)
        FadeOutUseSound(mConfig.sound);
    CBaseRegion::UpdateRegionEffects(dt, cursor);
}

void CSprayRegion::DrawPool()
{
    if (!mParticles)
        return;
    if (gRenderSystem)
        gRenderSystem->SetZEnable(1);
    mParticles->Render();
    // The depth test is switched on for the pool alone and goes off again before the next object.
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
}

void CSprayRegion::DrawPoolObject(SBackObject& /*object*/)
{
    DrawPool();
}

void CSprayRegion::DrawObject(SBackObject& object)
{
    const std::wstring& name = object.mNameModel;
    if (name == mConfig.regionModel)
    {
        CBaseBack::DrawObject(object);
        DrawDepthTested(StaticModel(L"S_Alfa"), &kMaskHeight, false, true);
    }
    else if (name == mConfig.canModel)
    {
        if (mUsing && mItemHeld)
            DrawDepthTested(object.mVisual, nullptr, false, false);
        // The panel's held-item drawing later in the frame sets it again while the item is on the cursor.
        mItemHeld = 0;
    }
    else if (name == mConfig.poolModel)
        DrawPoolObject(object);
    else
        CBaseBack::DrawObject(object);
}
