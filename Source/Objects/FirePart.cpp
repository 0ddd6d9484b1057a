// The fire with flame particles.
#include "Objects/FirePart.h"

#include "EngineGlobals.h"
#include "Objects/EffectXml.h"
#include "Objects/Fire.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <plat/crt.h>

#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979f;

// A random number from 0 to 1, both ends included when rand() reaches 32767.
float Draw()
{
    return float(crt::rand()) / 32767.0f;
}

// Reads over the values the emitter already holds, so those act as defaults for absent attributes.
void ReadEmitter(const TiXmlElement* element, SFirePartEmitter& e)
{
    ReadAttributeUpper(element, "Texture", e.mTexture);
    ReadAttributeUpper(element, "Dx", e.mDx);
    ReadAttributeUpper(element, "Dz", e.mDz);
    ReadAttributeUpper(element, "DVx", e.mDVx);
    ReadAttributeUpper(element, "DVz", e.mDVz);
    ReadAttributeUpper(element, "DTime", e.mPeriod);
}
} // namespace

// Being static, these outlive Release, and the remainder one fire part leaves counts towards the
// emission of the next part that updates.
float CFirePart::sFlameTime = 0.0f;
float CFirePart::sGlowTime = 0.0f;

float FirePartFlameSize(float t)
{
    return 40.0f - 20.0f * t;
}

// Red stays full and blue stays 0, while green falls through four keys about a third of a life
// apart and alpha follows half a sine wave, 0 at birth and death. At t = 0.5, i is 1, green is
// about 0.37 and alpha is 1.
uint32_t FirePartFlameColor(float t)
{
    static constexpr float g[4] = {0.7f, 0.5f, 0.24f, 0.0f};
    int i = int(t / 0.334f - 0.01f);
    i = i < 0 ? 0 : (i > 2 ? 2 : i);
    const float f = (t - 0.33f * float(i)) / 0.33f;
    const float green = g[i] + (g[i + 1] - g[i]) * f;
    const float alpha = std::sin(kPi * t);
    return ChannelToByte(alpha) << 24 | 0xFFu << 16 | ChannelToByte(green) << 8;
}

int FirePartFlameFrame(float t)
{
    // The cast truncates towards zero, so the frames run from 6 at t = 0 through 15 at 0.5 to 25
    // at 1, within the 32 set in Load.
    return 6 - int(0.001f - 20.0f * t);
}

float FirePartGlowSize(float t)
{
    return 40.0f - 40.0f * t;
}

uint32_t FirePartGlowColor(float t)
{
    // Opacity rises over the first tenth of the life and falls over the rest. It peaks at 0.2, and
    // at t = 0.55 it is 0.1.
    const float a = t < 0.1f ? t / 0.1f : 1.0f - (t - 0.1f) / 0.9f;
    return ChannelToByte(0.2f * a) << 24 | 0xFFFFFFu;
}

// The base gets null in place of the core. The core is kept here for the inner fire and for
// finding the render system.
CFirePart::CFirePart(dvkgame::CGameCore* core) : CBaseGeometryObject(nullptr, nullptr), mGameCore(core) {}

CFirePart::~CFirePart()
{
    CFirePart::Release(0);
}

int CFirePart::Release(int)
{
    mFire.reset();
    mGlow.reset();
    mFlames.reset();
    return 0;
}

// Returns 0 in every case: a part that fails to load is dropped and the others carry on. Update,
// Render and SetAlpha therefore test each pointer.
int CFirePart::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    if (!props)
        return 0;
    if (TiXmlElement* fire = FirstChildElementUpper(props, "Fire"))
    {
        mFire = std::make_unique<CFire>(mGameCore);
        if (mFire->Load(fire, modelFile, flags) < 0)
            mFire.reset();
        else
            mPosition = mFire->GetFirePosition();
    }
    if (const TiXmlElement* part = FirstChildElementUpper(props, "FirePart"))
    {
        // Must be read before the two emitters, because mForce and mDrag are copied into their
        // descriptions.
        if (const TiXmlElement* f = FirstChildElementUpper(part, "F"))
        {
            ReadAttributeUpper(f, "x", mForce.x);
            ReadAttributeUpper(f, "y", mForce.y);
            ReadAttributeUpper(f, "z", mForce.z);
            ReadAttributeUpper(f, "Ks", mDrag);
        }
        // This Fire element sits inside FirePart and describes the flame particles, not the
        // procedural fire read above.
        if (const TiXmlElement* flame = FirstChildElementUpper(part, "Fire"))
        {
            ReadEmitter(flame, mFlame);
            mFlameDesc = SPointsSystemDesc{};
            mFlameDesc.mCount = 200;
            mFlameDesc.mLifetime = 2.0f;
            mFlameDesc.mForce = mForce;
            mFlameDesc.mDrag = mDrag;
            mFlameDesc.mFrameCount = 32;
            mFlameDesc.mSize = FirePartFlameSize;
            mFlameDesc.mColor = FirePartFlameColor;
            mFlameDesc.mFrame = FirePartFlameFrame;
            mFlameDesc.mTexture = mFlame.mTexture;
            mFlames = std::make_unique<PointsSystem>();
            if (!mFlames->Init(mFlameDesc))
                mFlames.reset();
        }
        if (const TiXmlElement* overlay = FirstChildElementUpper(part, "Overlay"))
        {
            ReadEmitter(overlay, mGlowEmitter);
            SPointsSystemDesc desc;
            desc.mCount = 50;
            desc.mLifetime = 1.0f;
            desc.mForce = mForce;
            desc.mDrag = mDrag;
            desc.mSize = FirePartGlowSize;
            desc.mColor = FirePartGlowColor;
            desc.mTexture = mGlowEmitter.mTexture;
            mGlow = std::make_unique<PointsSystem>();
            if (!mGlow->Init(desc))
                mGlow.reset();
            else if (gRenderSystem)
                mGlow->mRenderSeting = gRenderSystem->GetRenderSetingID(L"MT_PARTICLE_OVERLAY");
        }
        std::wstring name;
        const TiXmlElement* pos = FirstChildElementUpper(part, "Pos");
        // Falls back on the global render system when there is no core.
        dvkcore::CRenderSystem* render = mGameCore ? mGameCore->GetRender() : gRenderSystem;
        if (pos && render && EffectName(pos, "NameModel", name))
        {
            dvkmath::Mat4f transform = dvkmath::Mat4f::Identity();
            dvkmath::AABBox3f box;
            // Both queries must succeed, or the earlier position stays. The result is the centre
            // of the box in x and its bottom in z: translation (10,5,0) with x from -2 to 6 and
            // lowest z -1 gives (12,5,-1).
            if (render->GetMatrixTransform(transform, modelFile.c_str(), name.c_str()) >= 0 &&
                render->GetAABBox(box, modelFile.c_str(), name.c_str()) >= 0)
                mPosition = {transform.m[3][0] + (box.min.x + box.max.x) / 2.0f, transform.m[3][1],
                             transform.m[3][2] + box.min.z};
        }
    }
    // Adds no time, so particles appear here only if the remainder in a shared accumulator already
    // exceeds this part's period.
    Update(0.0f, nullptr);
    return 0;
}

void CFirePart::Emit(PointsSystem& pool, const SFirePartEmitter& e, float spreadZ)
{
    // The result is dropped, but the call moves the generator on by one; removing it would shift
    // every later draw.
    crt::rand();
    const float x = mPosition.x - e.mDx + 2.0f * e.mDx * Draw();
    // spreadZ sets how far the range reaches below the emitter, while its length stays 2 * mDz.
    // With mDz = 10, 0.3 gives -3 to +17 and 1.0 gives -10 to +10.
    const float z = mPosition.z - spreadZ * e.mDz + 2.0f * e.mDz * Draw();
    const float vx = 2.0f * e.mDVx * Draw() - e.mDVx;
    const float vz = e.mDVz * Draw();
    // A spin of 0.4 to 0.8, with either sign equally likely.
    float spin = 0.8f - 0.4f * Draw();
    if (crt::rand() % 2 == 1)
        spin = -spin;
    // The live count shows whether the pool took the particle. Only then is the last live entry
    // the new one, and it gets a random unit axis in the XZ plane.
    const int before = pool.mCountLive;
    pool.AddPoint(x, mPosition.y, z, vx, 0.0f, vz, 0.0f, spin);
    const float theta = 2.0f * kPi * Draw();
    if (pool.mCountLive > before)
        pool.mPoints[size_t(pool.mCountLive - 1)]->mAxis = {std::cos(theta), 0.0f, std::sin(theta)};
}

// With 0.35 gathered and a period of 0.1, three particles are emitted and about 0.05 is kept.
void CFirePart::EmitDue(PointsSystem& pool, const SFirePartEmitter& e, float spreadZ, float& accumulator)
{
    // One particle per period passed. More than the pool holds cannot live at once: beyond that (a period
    // far below the frame time) the rest of the time is dropped.
    for (int emitted = 0; accumulator > e.mPeriod; ++emitted)
    {
        if (emitted == pool.mCount)
        {
            // A period of 0 would make fmod return NaN and spoil the shared accumulator, so the
            // time is cleared instead.
            accumulator = e.mPeriod > 0.0f ? std::fmod(accumulator, e.mPeriod) : 0.0f;
            break;
        }
        accumulator -= e.mPeriod;
        Emit(pool, e, spreadZ);
    }
}

int CFirePart::Update(float seconds, dvkgame::CMouseCursor* cursor)
{
    if (mFire)
        mFire->Update(seconds * 1.32f, cursor);
    if (mFlames)
    {
        sFlameTime += 2.0f * seconds;
        EmitDue(*mFlames, mFlame, 0.3f, sFlameTime);
        mFlames->UpdatePoints(4.42f * seconds);
    }
    if (mGlow)
    {
        sGlowTime += 2.0f * seconds;
        EmitDue(*mGlow, mGlowEmitter, 1.0f, sGlowTime);
        mGlow->UpdatePoints(2.0f * seconds);
    }
    return 0;
}

void CFirePart::Render()
{
    // The draw order sets the layers: flames first, then the quad, then the glow.
    if (mFlames)
        mFlames->Render();
    if (mFire)
        mFire->Render();
    if (mGlow)
        mGlow->Render();
}

void CFirePart::SetAlpha(float alpha)
{
    if (mFire)
        mFire->SetAlpha(alpha);
    if (mFlames)
        mFlames->SetAlpha(alpha);
    if (mGlow)
        mGlow->SetAlpha(alpha);
}

void CFirePart::UpdateTempMatrix()
{
    // The base runs first, and its mWorld is then handed to the parts so that they move with this
    // object.
    CBaseGeometryObject::UpdateTempMatrix();
    if (mFire)
        mFire->SetWorldMatrix3D(mWorld);
    if (mFlames)
        mFlames->SetWorldMatrix3D(mWorld);
    if (mGlow)
        mGlow->SetWorldMatrix3D(mWorld);
}

void CFirePart::LoadTransformForMesh()
{
    CBaseGeometryObject::LoadTransformForMesh();
    if (mFire)
        mFire->LoadTransformForMesh();
}

int CFirePart::Load(unsigned long)
{
    return 1;
}

int CFirePart::UnLoad(unsigned long flags)
{
    return mFire ? mFire->UnLoad(flags) : 1;
}
