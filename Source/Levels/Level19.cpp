// Level 19: the streams' point sets, the drop and splash pools, spawning and catching the drops.
#include "Levels/Level19.h"

#include "EngineGlobals.h"
#include "Objects/Points.h"

#include <dvkcore/MeshPoint.h>
#include <dvkcore/RenderSystem.h>
#include <plat/crt.h>
#include <plat/wstr.h>

#include <cmath>

// Runs dripping water with two particle pools. BuildDrips loads a start and an end point set for
// each stream and makes the pools. Each frame SpawnDrops adds drops at random start points,
// CatchDrops removes those that have reached an end point and may add a splash, and then the pools
// move. This counter carries unused time from one frame to the next; being global, it outlives the
// level object.
float gDripTime = 0.0f;

namespace
{

constexpr const wchar_t* kPointFile = L"Back_019.DVKP";
constexpr unsigned long kPointFlags = 268435455;
constexpr float kCatchReach = 5.0f; // X distance under which a floor spot catches a drop

// The pool's descriptor takes size, height and colour as functions; these three ignore their
// argument, so the values stay constant.
float DropSize(float)
{
    return 2.0f;
}

float DropHeight(float)
{
    return 13.0f;
}

uint32_t WaterColour(float)
{
    return 0x80B2B2B2;
}

// A random value in -30 .. 30.
float Spread()
{
    return float(crt::rand()) * 60.0f / 32767.0f - 30.0f;
}

std::unique_ptr<dvkcore::CMeshPoint> LoadPoints(const std::wstring& name)
{
    auto points = std::make_unique<dvkcore::CMeshPoint>();
    if (!gRenderSystem || gRenderSystem->LoadMesh(kPointFile, *points, name.c_str(), kPointFlags, 0) < 0)
        return nullptr;
    return points;
}

std::unique_ptr<PointsSystem> MakePool(const SPointsSystemDesc& desc)
{
    auto pool = std::make_unique<PointsSystem>();
    // Init reports failure with 0, whereas LoadMesh above does so with a negative value.
    if (pool->Init(desc) == 0)
        return nullptr;
    return pool;
}

} // namespace

CLevel19::CLevel19() = default;

CLevel19::~CLevel19()
{
    FreeDrips();
}

void CLevel19::FreeDrips()
{
    mDrops.reset();
    mSplashes.reset();
    for (auto& points : mDripStarts)
        points.reset();
    for (auto& points : mDripEnds)
        points.reset();
}

void CLevel19::BuildDrips()
{
    FreeDrips(); // InitBack runs at every episode start and resume
    for (int i = 0; i < kStreams; ++i)
    {
        mDripStarts[size_t(i)] = LoadPoints(plat::WFormat(L"P_KapliStart%i", i + 1));
        mDripEnds[size_t(i)] = LoadPoints(plat::WFormat(L"P_KapliEnd%i", i + 1));
    }
    SPointsSystemDesc desc;
    desc.mTexture = L"psKaplya.tga";
    desc.mColor = WaterColour;
    desc.mCount = 200;
    desc.mLifetime = 2.0f;
    desc.mForce = {0.0f, 0.0f, -400.0f};
    desc.mSize = DropSize;
    desc.mHeight = DropHeight;
    mDrops = MakePool(desc);
    // The descriptor is reused: texture and colour carry over from the drops, the rest is set
    // anew.
    desc.mCount = 100;
    desc.mLifetime = 0.4f;
    desc.mForce = {0.0f, 0.0f, -800.0f};
    desc.mSize = nullptr; // each splash droplet keeps its own size
    desc.mHeight = nullptr;
    mSplashes = MakePool(desc);
}

int CLevel19::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    BuildDrips();
    return CBaseLevel::InitBack(episode, parent);
}

int CLevel19::Release(int flags)
{
    FreeDrips();
    return CBaseLevel::Release(flags);
}

int CLevel19::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase != ELogicPhase::Test && plat::IEqualsAscii(event, L"a_back_start"))
        SetCustomDraw(L"A_Kaplya", 1);
    return 1;
}

void CLevel19::SpawnDrops(float dt)
{
    gDripTime += 2.0f * dt;
    // A dt of 1/60 adds 0.033, which gives three drops and leaves 0.003 for the next frame: about
    // 200 drops a second at any frame rate.
    while (gDripTime > kDropStep)
    {
        gDripTime -= kDropStep;
        const dvkcore::CMeshPoint* start = mDripStarts[size_t(crt::rand() % kStreams)].get();
        // The time is already taken off, so a stream without points loses this drop and the loop
        // still ends.
        if (!start || start->GetCountPoint() <= 0)
            continue;
        const int k = crt::rand() % start->GetCountPoint();
        mDrops->AddPoint(start->GetPoint(k, true), {}, 0.0f, 0.0f);
    }
}

void CLevel19::CatchDrops(int stream)
{
    const dvkcore::CMeshPoint* ends = mDripEnds[size_t(stream)].get();
    if (!ends)
        return;
    const std::wstring jug = plat::WFormat(L"S_Kuvshin%i", stream + 1);
    // Goes from the last drop down, so that removing drop i does not disturb the lower indexes
    // still to be visited. Drops of all streams are checked, not just this one's.
    for (int i = mDrops->mCountLive - 1; i >= 0; --i)
    {
        const dvkmath::Vec3f drop = mDrops->mPoints[size_t(i)]->mPosition;
        if (drop.z >= 0.0f)
            continue;
        for (int e = 0; e < ends->GetCountPoint(); ++e)
        {
            const dvkmath::Vec3f spot = ends->GetPoint(e, true);
            // Y is not compared. A spot at x 100, z -50 catches a drop at x 103, z -52, but not
            // yet at z -48.
            if (std::fabs(drop.x - spot.x) >= kCatchReach || spot.z <= drop.z)
                continue;
            // A jug missing from the level gives no splash either. The drop is removed in each of
            // these cases.
            if (mSplashes && GetObjectIndex(jug) >= 0 && !IsObjectVisible(jug))
            {
                const float vx = Spread();
                const float vz = 140.0f + Spread();
                // The new droplet is expected at the old live count, which is how its size is set
                // after AddPoint.
                const int added = mSplashes->mCountLive;
                mSplashes->AddPoint({drop.x, drop.y, drop.z + 7.0f}, {vx, 0.0f, vz}, 0.0f, 0.0f);
                const float size = 1.0f + float(crt::rand()) * 3.0f / 32767.0f;
                if (mSplashes->mCountLive > added) // a full pool takes no more
                    mSplashes->mPoints[size_t(added)]->mSize = size;
            }
            mDrops->RemovePoint(i);
            break;
        }
    }
}

void CLevel19::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    // SpawnDrops and CatchDrops use the drop pool without testing it, so they depend on this
    // check.
    if (mDrops)
    {
        SpawnDrops(dt);
        for (int j = 0; j < kStreams; ++j)
            CatchDrops(j);
        mDrops->UpdatePoints(dt);
        // Splashes step at double time, so their lifetime of 0.4 passes in 0.2 seconds.
        if (mSplashes)
            mSplashes->UpdatePoints(2.0f * dt);
    }
    CBaseLevel::UpdateLevelEffects(dt, cursor);
}

void CLevel19::DrawObject(SBackObject& object)
{
    if (object.mNameModel != L"A_Kaplya")
        return CBaseLevel::DrawObject(object);
    if (mDrops)
        mDrops->Render();
    if (mSplashes)
        mSplashes->Render();
}
