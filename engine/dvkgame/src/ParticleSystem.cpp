// Particle emitters: spawning, motion, removal, sprite drawing; fragment bursts.
#include "internal/FxXml.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/MeshDraw.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/ParamInitEmiterStaticObj3D.h>
#include <dvkgame/ParticleSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/crt.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace dvkgame
{

namespace
{

// Runs particle emitters kept in numbered slots, from spawning to removal. AddEmiter, also used by
// Load, fills a slot from a description and the caller's record; Update then moves what is alive,
// removes what is too old and spawns what is due, and Render draws the sprites and fragments.
// Callers hold slot indexes, so a finished emitter leaves an empty slot that Find reports as null.
// mLive counts particles and fragments together and must change with their lists, because
// FreeCapacity limits spawning by it.
constexpr const wchar_t* kLogSource = L".\\engine\\dvkgame\\ParticleSystem";
constexpr float kPi = 3.14159265358979f;

float Random01()
{
    return float(crt::rand()) / float(crt::kRandMax);
}

float Lerp(float a, float b, float f)
{
    return a + (b - a) * f;
}

// A vector too short to give a direction becomes +z, which avoids dividing by a length near zero.
dvkmath::Vec3f Normalized(const dvkmath::Vec3f& v)
{
    const float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 1e-6f ? v / len : dvkmath::Vec3f{0.0f, 0.0f, 1.0f};
}

// Turns +x towards +z by `angle` about the vertical axis.
dvkmath::Vec3f RotateY(const dvkmath::Vec3f& v, float angle)
{
    const float s = std::sin(angle), c = std::cos(angle);
    return {c * v.x - s * v.z, v.y, c * v.z + s * v.x};
}

// Rotation by `angle` about a unit axis, for row vectors.
dvkmath::Mat4f AxisRotation(const dvkmath::Vec3f& a, float angle)
{
    const float s = std::sin(angle), c = std::cos(angle), t = 1.0f - c;
    dvkmath::Mat4f m = dvkmath::Mat4f::Identity();
    // Only the upper 3x3 part is filled; the translation row stays that of the identity.
    m.m[0][0] = t * a.x * a.x + c;
    m.m[0][1] = t * a.x * a.y + s * a.z;
    m.m[0][2] = t * a.x * a.z - s * a.y;
    m.m[1][0] = t * a.x * a.y - s * a.z;
    m.m[1][1] = t * a.y * a.y + c;
    m.m[1][2] = t * a.y * a.z + s * a.x;
    m.m[2][0] = t * a.x * a.z + s * a.y;
    m.m[2][1] = t * a.y * a.z - s * a.x;
    m.m[2][2] = t * a.z * a.z + c;
    return m;
}

uint32_t ScaleAlpha(uint32_t argb, float alpha)
{
    // An alpha of 255 scaled by 0.5 is 127.5 and rounds to 128; the colour bits pass through
    // unchanged.
    const float a = float(argb >> 24) * std::clamp(alpha, 0.0f, 1.0f);
    return (uint32_t(std::clamp(int(a + 0.5f), 0, 255)) << 24) | (argb & 0x00FFFFFF);
}

} // namespace

// A sprite in flight. Age and life use the time unit of the dt given to Update, and the angle is
// in radians.
struct CParticleSystem::SParticle
{
    dvkmath::Vec3f pos, vel;
    float age = 0.0f, life = 1.0f;
    float angle = 0.0f, spin = 0.0f;
};

// A thrown model. Its orientation and position are kept apart so that it can spin about its own
// origin while it flies; DrawFragments joins them again.
struct CParticleSystem::SFragment
{
    dvkcore::CMesh mesh;
    dvkmath::Mat4f orientation = dvkmath::Mat4f::Identity(); // the source placement without translation
    dvkmath::Vec3f pos, vel, axis{0.0f, 1.0f, 0.0f};
    float age = 0.0f, life = 1.0f;
    float angle = 0.0f, spin = 0.0f;
};

// A model to throw, copied when the emitter is made: its mesh (sharing the vertex buffers) and its
// placement then, so the emitter keeps no pointer into the scene.
struct SPieceSource
{
    dvkcore::CMesh mesh;
    dvkmath::Mat4f placement;
};

// The contents of one slot. The description and the record are copies, so later changes to their
// sources do not reach a running emitter.
struct CParticleSystem::SEmiter
{
    SEmiterDesc desc;
    CBaseParamInitEmiter record;
    std::vector<SPieceSource> pieces;
    bool fragments = false;
    int staticFlag2 = 0;
    int state = kStateOn;
    // Marks an emitter that is to disappear: Update empties its slot once nothing is alive and no
    // burst is waiting.
    bool ending = false;
    bool burstPending = false;
    bool playsFromLoad = false; // made by Load with Play 1: a reset (Stop (0)) switches it on again
    float timeLeft = 0.0f;      // > 0: seconds until the emitter ends itself
    // The fraction of a particle still owed by the rate, carried from step to step.
    float accumulator = 0.0f;
    float rate = 0.0f;
    int burstCount = 0;
    int maxLive = 0;
    bool worldSpace = false;
    dvkmath::Vec3f position, direction{0.0f, 0.0f, 1.0f};
    dvkcore::CTexture texture;
    // Set after the first attempt, so a missing texture is not searched for and reported on each
    // draw.
    bool textureTried = false;
    std::wstring renderName;
    std::vector<SParticle> particles;
    std::vector<SFragment> shards;
    std::vector<dvkcore::SMeshVertex> vertices;

    int Live() const { return int(particles.size() + shards.size()); }
};

CParticleSystem::CParticleSystem(CGameCore* core, CBaseObject* parent) : CBaseGeometryObject(core, parent)
{
    // Particles follow the camera's set-up (a cut-scene camera too) unless switched to the 2D one.
    mRender2D = 0;
    if (core)
        mStates = core->GetParticleStateManager();
}

CParticleSystem::~CParticleSystem() = default;

// Lowering the limit below the number alive removes nothing; it only holds back spawning until
// enough have died.
void CParticleSystem::Init(int maxParticles)
{
    mCapacity = maxParticles > 0 ? maxParticles : kDefaultCapacity;
}

CParticleSystem::SEmiter* CParticleSystem::Find(int index)
{
    if (index < 0 || index >= int(mEmiters.size()))
        return nullptr;
    return mEmiters[size_t(index)].get();
}

const CParticleSystem::SEmiter* CParticleSystem::Find(int index) const
{
    if (index < 0 || index >= int(mEmiters.size()))
        return nullptr;
    return mEmiters[size_t(index)].get();
}

// An index of 0 or more is used in place of the name. When nothing is found the defaults are
// returned, with one warning for each name. The result is a copy, which AddEmiter goes on to
// alter.
SEmiterDesc CParticleSystem::DescFor(const CBaseParamInitEmiter& record)
{
    const SEmiterDesc* desc = nullptr;
    if (mStates)
        desc = record.mIndex >= 0 ? mStates->Get(record.mIndex) : mStates->Find(record.mEmiterName);
    if (desc)
        return *desc;
    const std::wstring& name = record.mEmiterName;
    if (std::find(mWarnedNames.begin(), mWarnedNames.end(), name) == mWarnedNames.end())
    {
        mWarnedNames.push_back(name);
        dvkcore::Report(dvkcore::ELogLevel::Warning, kLogSource, __LINE__,
                        L"No emiter description %s: engine defaults used", name.c_str());
    }
    SEmiterDesc defaults;
    defaults.name = name;
    return defaults;
}

int CParticleSystem::AddEmiter(const CBaseParamInitEmiter& record, float time)
{
    auto emiter = std::make_unique<SEmiter>();
    SEmiter& e = *emiter;
    e.desc = DescFor(record);
    e.record = record;
    e.fragments = plat::IEqualsAscii(record.mTypeName, L"TEmiterStaticObj3D") ||
                  plat::IEqualsAscii(e.desc.type, L"TEmiterStaticObj3D");
    if (const auto* fragments = dynamic_cast<const CParamInitEmiterStaticObj3D*>(&record))
    {
        // The piece count cuts the list before null and empty models are dropped, so those still
        // use up part of the count.
        std::vector<CStaticObject3D*> objects = fragments->mStaticObjects;
        if (record.mPieceCount > 0 && record.mPieceCount < int(objects.size()))
            objects.resize(size_t(record.mPieceCount));
        for (const CStaticObject3D* object : objects)
            if (object && !object->GetMesh().IsEmpty())
                e.pieces.push_back({object->GetMesh(), object->GetTempMatrix3D()});
        e.staticFlag2 = fragments->mStaticFlag2;
    }
    if (!record.GetTextureName().empty())
        e.desc.texture = record.GetTextureName();
    if (!record.GetRenderName().empty())
        e.desc.render = record.GetRenderName();
    e.texture = record.mTexture;
    e.textureTried = !e.texture.IsEmpty();
    e.renderName = e.desc.render;
    e.position = record.mPosition;
    e.direction = Normalized(e.desc.direction);
    e.worldSpace = record.mPieceFlag != 0;
    // With a description rate of 50 and a scale of 1.5, a record count of 20 gives 30 and a count
    // of 0 gives 75.
    e.rate = (record.mEmitCount > 0 ? float(record.mEmitCount) : e.desc.rate) * record.mRateScale;
    const bool fromRegion =
        (record.mSpawnFlags & CBaseParamInitEmiter::kSpawnFromRegion) && !record.mRegion.IsEmpty();
    // The rate follows the ratio of the two region values: 200 against 100 doubles it.
    if (fromRegion && record.mRegion.GetEtalonPloshad() > 0.0f)
        e.rate *= record.mRegion.GetPloshad() / record.mRegion.GetEtalonPloshad();
    // Both factors come from data: their product is taken wide and held to what an int can count.
    e.burstCount = int(std::min<int64_t>(int64_t(e.desc.burst) * std::max(1, record.mEmitCount), INT32_MAX));
    e.maxLive = record.mMaxParticles > 0 ? record.mMaxParticles : e.desc.maxParticles;
    if (!record.mLoop)
        e.maxLive = std::max(e.maxLive, e.burstCount);
    e.timeLeft = time > 0.0f ? time : 0.0f;
    e.state = kStateOn;
    // A looping sprite emitter spawns by rate alone; the others wait with one burst for the next
    // Step.
    e.burstPending = !record.mLoop || e.fragments;

    mEmiters.push_back(std::move(emiter));
    const int index = int(mEmiters.size()) - 1;
    if (record.mMode == 2)
    {
        // Starts at once and removes itself when its particles are gone.
        SEmiter& started = *mEmiters.back();
        if (started.fragments)
            SpawnFragments(started);
        else if (!record.mLoop)
            SpawnParticles(started, started.burstCount);
        started.burstPending = false;
        if (!record.mLoop)
        {
            // Already ending, so Update empties the slot when the burst has died out, or at once
            // if nothing could be spawned.
            started.state = kStateOff;
            started.ending = true;
        }
    }
    return index;
}

// kStateEnd lets live particles finish unless flag is 1, which removes them and empties the slot
// before returning. An unknown state returns E_FAIL and changes nothing.
int CParticleSystem::SetEmiterState(int index, int state, int flag)
{
    SEmiter* e = Find(index);
    if (!e)
        return E_FAIL;
    switch (state)
    {
    case kStateOff:
        e->state = kStateOff;
        e->burstPending = false;
        break;
    case kStateOn:
        // Only a change to on prepares a burst; switching on an emitter that is already on does
        // not throw a second one.
        if (e->state != kStateOn && !e->record.mLoop)
            e->burstPending = true;
        e->state = kStateOn;
        e->ending = false;
        e->accumulator = 0.0f;
        break;
    case kStateEnd:
        e->state = kStateOff;
        e->burstPending = false;
        e->ending = true;
        if (flag == 1)
        {
            // Subtracted before the lists are cleared, since Live would then be 0 and mLive would
            // stay too high.
            mLive -= e->Live();
            e->particles.clear();
            e->shards.clear();
        }
        // This destroys the emitter, so e must not be used afterwards.
        if (e->Live() == 0)
            mEmiters[size_t(index)].reset();
        break;
    default:
        return E_FAIL;
    }
    return 0;
}

int CParticleSystem::GetEmiterState(int index) const
{
    const SEmiter* e = Find(index);
    if (!e)
        return E_FAIL;
    // An emitter that is dying out reports kStateEnd although its state field holds kStateOff.
    return e->ending ? kStateEnd : e->state;
}

int CParticleSystem::SetEmiterPos(int index, const dvkmath::Vec3f& position, int /*flag*/)
{
    SEmiter* e = Find(index);
    if (!e)
        return E_FAIL;
    // Sprites follow the emitter unless it works in world space: a move from x 10 to x 15 adds 5
    // to each sprite.
    if (!e->worldSpace)
    {
        const dvkmath::Vec3f delta = position - e->position;
        for (SParticle& p : e->particles)
            p.pos += delta;
    }
    e->position = position;
    return 0;
}

int CParticleSystem::SetEmiterDirection(int index, const dvkmath::Vec3f& direction)
{
    SEmiter* e = Find(index);
    if (!e)
        return E_FAIL;
    e->direction = Normalized(direction);
    return 0;
}

// Levels the sprites with the emitter once; their velocities stay, so they can drift away again on
// the next step.
int CParticleSystem::SetQualYParticleEmiter(int index)
{
    SEmiter* e = Find(index);
    if (!e)
        return E_FAIL;
    for (SParticle& p : e->particles)
        p.pos.y = e->position.y;
    return 0;
}

// Removes the live particles at once. New emitters take new slots at the end, so the old index
// finds nothing until Clear restarts the numbering.
int CParticleSystem::DeleteEmiter(int index)
{
    SEmiter* e = Find(index);
    if (!e)
        return E_FAIL;
    mLive -= e->Live();
    mEmiters[size_t(index)].reset();
    return 0;
}

bool CParticleSystem::IsEmiter(int index) const
{
    return Find(index) != nullptr;
}

void CParticleSystem::Clear()
{
    mEmiters.clear();
    mLive = 0;
}

// Also revives emitters that are dying out, because kStateOn clears their ending flag.
void CParticleSystem::Play(int /*mode*/)
{
    for (size_t i = 0; i < mEmiters.size(); ++i)
        if (mEmiters[i])
            SetEmiterState(int(i), kStateOn, 0);
}

void CParticleSystem::Stop(int mode)
{
    for (size_t i = 0; i < mEmiters.size(); ++i)
    {
        SEmiter* e = mEmiters[i].get();
        if (!e)
            continue;
        // Switched off first, so that kStateOn below counts as a change and prepares the burst of
        // a one-shot emitter again.
        e->state = kStateOff;
        e->burstPending = false;
        if (mode == 0)
        {
            mLive -= e->Live();
            e->particles.clear();
            e->shards.clear();
            e->accumulator = 0.0f;
            // A reset puts the effect back as its file made it: what played from the start plays again.
            if (e->playsFromLoad && !e->ending)
                SetEmiterState(int(i), kStateOn, 0);
        }
    }
}

int CParticleSystem::FreeCapacity() const
{
    return std::max(0, mCapacity - mLive);
}

void CParticleSystem::SpawnParticles(SEmiter& e, int count)
{
    // If 50 are asked for, the emitter has room for 30 and the pool for 12, then 12 are made. A
    // result of 0 or less makes none.
    count = std::min({count, e.maxLive - e.Live(), FreeCapacity()});
    const CBaseParamInitEmiter& r = e.record;
    const SEmiterDesc& d = e.desc;
    for (int n = 0; n < count; ++n)
    {
        SParticle p;
        dvkmath::Vec3f dir = e.direction;
        if ((r.mSpawnFlags & CBaseParamInitEmiter::kSpawnFromRegion) && !r.mRegion.IsEmpty())
        {
            // A region point is used as it is and takes only its height from the emitter; the
            // other two branches give offsets from the emitter position.
            p.pos = r.mRegion.GenPoint();
            p.pos.y = e.position.y;
        }
        else if (!r.mPoints.empty())
        {
            const size_t k = size_t(crt::rand()) % r.mPoints.size();
            p.pos = e.position + r.mPoints[k];
            // The second list is matched by index and may be shorter; points beyond its end keep
            // the emitter's direction.
            if (k < r.mPoints2.size())
                dir = Normalized(r.mPoints2[k]);
        }
        else
        {
            const float fx = Random01();
            const float fz = Random01();
            p.pos = e.position + dvkmath::Vec3f{Lerp(r.mRectMinX, r.mRectMaxX, fx), 0.0f,
                                                Lerp(r.mRectMinZ, r.mRectMaxZ, fz)};
        }
        // Both heights are distances, so 2 below and 5 above spread the start from -2 to +5.
        if (r.mHeightBelow != 0.0f || r.mHeightAbove != 0.0f)
            p.pos.y += Lerp(-r.mHeightBelow, r.mHeightAbove, Random01());
        // The spread is the full angle in degrees: 90 turns the direction by -45 to +45 about the
        // vertical axis.
        const float turn = (Random01() - 0.5f) * d.spread * kPi / 180.0f;
        const float speed = Lerp(d.speedMin, d.speedMax, Random01()) * r.mSpeedScale + r.mSpeedOffset;
        p.vel = RotateY(dir, turn) * speed;
        // Draw divides by the life, so a life scale of 0 must not bring it down to 0.
        p.life = std::max(0.01f, Lerp(d.lifeMin, d.lifeMax, Random01()) * r.mLifeScale);
        // Sprites without spin keep angle 0, while spinning ones also start at a random angle so
        // that they do not turn in step.
        if (d.spinMin != d.spinMax || d.spinMin != 0.0f)
        {
            p.spin = Lerp(d.spinMin, d.spinMax, Random01());
            p.angle = Random01() * 2.0f * kPi;
        }
        e.particles.push_back(p);
        ++mLive;
    }
}

void CParticleSystem::SpawnFragments(SEmiter& e)
{
    const SEmiterDesc& d = e.desc;
    const CBaseParamInitEmiter& r = e.record;
    for (const SPieceSource& piece : e.pieces)
    {
        // When the pool is full the remaining pieces are left out.
        if (FreeCapacity() == 0)
            break;
        SFragment f;
        f.mesh = piece.mesh;
        f.orientation = piece.placement;
        // The translation moves into pos, and clearing it below leaves an orientation that turns
        // about the piece's own origin.
        f.pos = {f.orientation.m[3][0], f.orientation.m[3][1], f.orientation.m[3][2]};
        f.orientation.m[3][0] = f.orientation.m[3][1] = f.orientation.m[3][2] = 0.0f;
        const float turn = (Random01() - 0.5f) * d.spread * kPi / 180.0f;
        const float speed = Lerp(d.speedMin, d.speedMax, Random01()) * r.mSpeedScale + r.mSpeedOffset;
        f.vel = RotateY(e.direction, turn) * speed;
        f.life = std::max(0.01f, Lerp(d.lifeMin, d.lifeMax, Random01()) * r.mLifeScale);
        if (e.staticFlag2)
        {
            f.axis = Normalized({Random01() - 0.5f, Random01() - 0.5f, Random01() - 0.5f});
            // Without a spin range in the description, pieces still tumble at a random speed
            // between -3 and 3 radians per time unit.
            const bool still = d.spinMin == 0.0f && d.spinMax == 0.0f;
            f.spin = still ? Lerp(-3.0f, 3.0f, Random01()) : Lerp(d.spinMin, d.spinMax, Random01());
        }
        e.shards.push_back(std::move(f));
        ++mLive;
    }
}

// Ages and removes before it spawns, so the dead free their room in the pool first and new
// particles are not moved until the next step.
void CParticleSystem::Step(SEmiter& e, float dt)
{
    const SEmiterDesc& d = e.desc;
    // The share of velocity kept: a drag of 2 over a dt of 0.1 keeps 0.8. The floor at 0 stops a
    // long step from reversing the motion.
    const float keep = d.drag > 0.0f ? std::max(0.0f, 1.0f - d.drag * dt) : 1.0f;
    auto advance = [&](auto& items)
    {
        // Survivors are moved down over the dead in their old order, and the leftover tail is cut
        // off after the loop.
        size_t out = 0;
        for (size_t i = 0; i < items.size(); ++i)
        {
            auto& p = items[i];
            p.vel += d.gravity * dt;
            p.vel *= keep;
            p.pos += p.vel * dt;
            p.angle += p.spin * dt;
            p.age += dt;
            if (p.age >= p.life)
            {
                --mLive;
                continue;
            }
            if (out != i)
                items[out] = std::move(p);
            ++out;
        }
        items.resize(out);
    };
    advance(e.particles);
    advance(e.shards);

    // Time runs only while the emitter is on, so one that is switched off keeps what it had left.
    if (e.state == kStateOn && e.timeLeft > 0.0f)
    {
        e.timeLeft -= dt;
        if (e.timeLeft <= 0.0f)
        {
            e.state = kStateOff;
            e.ending = true;
        }
    }
    // An ending emitter is let through as well, so that a burst is still thrown when the time ran
    // out earlier in this step.
    if (e.burstPending && (e.state == kStateOn || e.ending))
    {
        e.burstPending = false;
        if (e.fragments)
        {
            // A fragment burst is thrown once; the emitter goes with its last piece.
            SpawnFragments(e);
            e.state = kStateOff;
            e.ending = true;
        }
        else
            SpawnParticles(e, e.burstCount);
    }
    if (e.state == kStateOn && e.record.mLoop && !e.fragments)
    {
        e.accumulator += e.rate * dt;
        // An infinite or NaN sum would stay in the accumulator for good, so it starts again from
        // 0.
        if (!std::isfinite(e.accumulator) || e.accumulator < 0.0f)
            e.accumulator = 0.0f;
        // Whole particles due; more than the pool has room for are dropped, as SpawnParticles drops them.
        const float whole = std::floor(e.accumulator);
        // A rate of 25 over a dt of 0.1 owes 2.5: two particles now and 0.5 carried over.
        e.accumulator -= whole;
        // Compared as floats before the cast, because converting a value too large for an int is
        // undefined.
        SpawnParticles(e, whole >= float(FreeCapacity()) ? FreeCapacity() : int(whole));
    }
}

int CParticleSystem::Update(float dt, CMouseCursor* /*cursor*/)
{
    if (dt < 0.0f)
        dt = 0.0f;
    for (auto& slot : mEmiters)
    {
        if (!slot)
            continue;
        Step(*slot, dt);
        // Only the slot is emptied; the list keeps its length, so the other indexes stay valid.
        if (slot->ending && slot->Live() == 0 && !slot->burstPending)
            slot.reset();
    }
    return 0;
}

void CParticleSystem::Draw(SEmiter& e)
{
    dvkcore::CRenderSystem* render = GetRenderSystem();
    if (!render || e.particles.empty())
        return;
    if (!e.textureTried)
    {
        e.textureTried = true;
        if (!e.desc.texture.empty() && render->LoadTexture(e.desc.texture.c_str(), e.texture, false) < 0)
            dvkcore::Report(dvkcore::ELogLevel::Warning, kLogSource, __LINE__,
                            L"Particle texture %s not found", e.desc.texture.c_str());
    }
    const SEmiterDesc& d = e.desc;
    const CBaseParamInitEmiter& r = e.record;
    // Cleared but not freed, so its memory serves the next draw; a sprite takes six vertices, two
    // triangles.
    e.vertices.clear();
    e.vertices.reserve(e.particles.size() * 6);
    const float frames = float(std::max(1, d.frames));
    for (const SParticle& p : e.particles)
    {
        // The share of life passed, which is the time scale of the size and colour keys.
        const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        const float half = 0.5f * (d.SizeAt(t) * r.mSizeScale + r.mSizeOffset);
        if (half <= 0.0f)
            continue;
        const uint32_t color = ScaleAlpha(d.ColorAt(t), mAlpha);
        // A tiny frame time makes the frame count of an age far larger than an int: wrapped in double.
        int frame = d.frameTime > 0.0f ? dvkcore::FloorIndex(double(p.age) / double(d.frameTime), d.frames)
                                       : int(t * frames);
        // With a frame time the frames repeat; without one they run once over the life, and at t =
        // 1 the frame number equals the frame count, which this brings back to the last frame.
        frame = std::clamp(frame, 0, d.frames - 1);
        const float u0 = float(frame) / frames, u1 = float(frame + 1) / frames;
        const float s = std::sin(p.angle) * half, c = std::cos(p.angle) * half;
        // Corners (cx, cz) in units of half the size, turned by the particle's angle.
        auto corner = [&](float cx, float cz, float u, float v) {
            return dvkcore::SMeshVertex{
                p.pos.x + cx * c - cz * s, p.pos.y, p.pos.z + cz * c + cx * s, color, u, v};
        };
        const dvkcore::SMeshVertex tl = corner(-1, 1, u0, 0), tr = corner(1, 1, u1, 0);
        const dvkcore::SMeshVertex br = corner(1, -1, u1, 1), bl = corner(-1, -1, u0, 1);
        e.vertices.insert(e.vertices.end(), {tl, tr, br, tl, br, bl});
    }
    if (e.vertices.empty())
        return;
    int seting = render->GetRenderSetingID(e.renderName.c_str());
    // An unknown name falls back to MT_PARTICLE; if that is missing too, the draw goes on without
    // binding a setting.
    if (seting < 0)
        seting = render->GetRenderSetingID(L"MT_PARTICLE");
    if (seting >= 0)
        render->BindRenderSeting(seting, 1, 0);
    if (e.texture.IsEmpty())
        render->UnbindTexture(0);
    else
        render->BindTexture(0, e.texture);
    if (mRender2D)
        render->SetTransform3DWorld2D(mTemp, 1);
    else
        render->SetTransform(D3DTS_WORLD, mTemp);
    render->BindDeclaration(render->GetDeclarationID(L"XYZDiffuseTex1"));
    render->DrawPrimitiveUP(D3DPT_TRIANGLELIST, int(e.vertices.size() / 3), e.vertices.data(),
                            int(sizeof(dvkcore::SMeshVertex)));
}

void CParticleSystem::DrawFragments(SEmiter& e)
{
    dvkcore::CRenderSystem* render = GetRenderSystem();
    if (!render)
        return;
    const float fade = e.desc.fadeOut;
    for (SFragment& f : e.shards)
    {
        // Row vectors: the piece takes its orientation first and then its spin. The position is
        // written in afterwards, so the spin does not swing the piece around the world origin.
        dvkmath::Mat4f place = f.orientation * AxisRotation(f.axis, f.angle);
        place.m[3][0] = f.pos.x;
        place.m[3][1] = f.pos.y;
        place.m[3][2] = f.pos.z;
        const float left = f.life - f.age;
        dvkcore::SMeshDrawOptions options;
        options.setup2D = mRender2D != 0;
        // Fades over the last part of the life: with a fade of 2 and 0.5 left, a quarter of mAlpha
        // remains.
        options.alpha = mAlpha * (fade > 0.0f && left < fade ? left / fade : 1.0f);
        dvkcore::DrawMesh(*render, f.mesh, place * mTemp, options);
    }
}

// Draws one slot whatever mVisible says, unlike Render.
int CParticleSystem::RenderEmiter(int index, int /*flag*/)
{
    SEmiter* e = Find(index);
    if (!e)
        return E_FAIL;
    Draw(*e);
    DrawFragments(*e);
    return 0;
}

void CParticleSystem::Render()
{
    if (!mVisible)
        return;
    for (auto& slot : mEmiters)
        if (slot)
        {
            Draw(*slot);
            DrawFragments(*slot);
        }
}

int CParticleSystem::Release(int flags)
{
    Clear();
    return CBaseGeometryObject::Release(flags);
}

// Makes one emitter for each name found in the Emiter attribute and the Emiter children, all from
// one shared record. The failure checks come before the first AddEmiter, so a failed load adds no
// emitters.
int CParticleSystem::Load(TiXmlElement* properties, const std::wstring& fileName, unsigned long /*flags*/)
{
    if (!properties)
        return E_FAIL;
    std::vector<std::wstring> names;
    std::wstring name;
    if (ReadAttributeUpper(properties, "Emiter", name) && !name.empty())
        names.push_back(name);
    for (const TiXmlElement* child = IterateChildrenElementUpper(properties, "Emiter", nullptr); child;
         child = IterateChildrenElementUpper(properties, "Emiter", child))
        if (ReadAttributeUpper(child, "Name", name) && !name.empty())
            names.push_back(name);
    if (names.empty())
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                        L"Particle properties name no emiter");
        return E_FAIL;
    }

    CBaseParamInitEmiter record;
    std::wstring model;
    if (ReadAttributeUpper(properties, "NameModel", model) && !model.empty())
    {
        dvkmath::Mat4f transform = dvkmath::Mat4f::Identity();
        dvkcore::CRenderSystem* render = GetRenderSystem();
        if (!render || render->GetMatrixTransform(transform, fileName.c_str(), model.c_str()) < 0)
        {
            dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                            L"Particle model %s not found in %s", model.c_str(), fileName.c_str());
            return E_FAIL;
        }
        // Only the translation of the model is taken; its rotation does not turn the emitter.
        record.mPosition = {transform.m[3][0], transform.m[3][1], transform.m[3][2]};
    }
    ReadAttributeUpper(properties, "Texture", record.mNames[CBaseParamInitEmiter::kNameTexture]);
    ReadAttributeUpper(properties, "Render", record.mNames[CBaseParamInitEmiter::kNameRender]);
    const std::vector<float> rect = internal::FloatList(properties, "Rect");
    if (rect.size() >= 4)
    {
        record.mRectMinX = rect[0];
        record.mRectMinZ = rect[1];
        record.mRectMaxX = rect[2];
        record.mRectMaxZ = rect[3];
        record.mRectWidth = rect[2] - rect[0];
        record.mRectDepth = rect[3] - rect[1];
    }
    // Rounded to a whole count, so 12.6 becomes 13. A count of 0, also used when the attribute is
    // absent, makes AddEmiter take the description's rate.
    float rate = 0.0f;
    if (ReadAttributeUpper(properties, "Rate", rate))
        record.mEmitCount =
            dvkcore::LimitCount(std::round(double(rate)), 0, kMaxEmiterCount, 0,
                                dvkcore::AttributeSite(kLogSource, __LINE__, properties, "Rate"));
    else
        record.mEmitCount = 0;
    record.mLoop = 1;
    ReadAttributeUpper(properties, "Loop", record.mLoop);
    int play = 1;
    ReadAttributeUpper(properties, "Play", play);

    for (const std::wstring& emiterName : names)
    {
        record.mEmiterName = emiterName;
        const int index = AddEmiter(record, 0.0f);
        // AddEmiter leaves the emitter on, so one that should wait is switched off before a step
        // can spawn from it.
        if (play != 1)
            SetEmiterState(index, kStateOff, 0);
        else if (SEmiter* made = Find(index))
            made->playsFromLoad = true;
    }
    return 0;
}

// Counts filled slots only, so after a deletion valid indexes can be equal to or above this
// number.
int CParticleSystem::GetEmiterCount() const
{
    return int(std::count_if(mEmiters.begin(), mEmiters.end(), [](const auto& e) { return e != nullptr; }));
}

int CParticleSystem::GetParticleCount() const
{
    return mLive;
}

int CParticleSystem::GetParticleCount(int index) const
{
    const SEmiter* e = Find(index);
    return e ? e->Live() : 0;
}

// Sprites come first, then fragments; an index without an emitter gives an empty list.
std::vector<dvkmath::Vec3f> CParticleSystem::GetParticlePositions(int index) const
{
    std::vector<dvkmath::Vec3f> out;
    if (const SEmiter* e = Find(index))
    {
        for (const SParticle& p : e->particles)
            out.push_back(p.pos);
        for (const SFragment& f : e->shards)
            out.push_back(f.pos);
    }
    return out;
}

} // namespace dvkgame
