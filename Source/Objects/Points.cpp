// The particle pool.
#include "Objects/Points.h"

#include "EngineGlobals.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/d3dtypes.h>
#include <dvkgame/Camera.h>
#include <dvkgame/StaticObject3D.h>

#include <cmath>
#include <cstring>

namespace
{

constexpr const wchar_t* kSource = L".\\Source\\Objects\\Points";

void PoolError(int line, const wchar_t* message, const wchar_t* source = kSource)
{
    dvkcore::Report(dvkcore::ELogLevel::Error, source, line, L"%s", message);
}

struct SPoolVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(SPoolVertex) == PointsSystem::kVertexBytes);

// Corner signs of the six vertices of a quad (two triangles).
constexpr float kSignW[6] = {1, 1, -1, -1, -1, 1};
constexpr float kSignH[6] = {1, -1, -1, -1, 1, 1};
constexpr float kU[6] = {0, 0, 1, 1, 1, 0};
constexpr float kV[6] = {0, 1, 1, 1, 0, 0};

} // namespace

uint32_t ChannelToByte(float x)
{
    if (x >= 1.0f)
        return 255;
    if (x <= 0.0f)
        return 0;
    return uint32_t(x * 255.0f + 0.5f);
}

PointsSystem::PointsSystem() : CBaseGeometryObject(nullptr, nullptr), mLogSource(kSource) {}

PointsSystem::~PointsSystem()
{
    Destroy();
}

void PointsSystem::Destroy()
{
    mPoints.clear();
    mRecords.clear();
    mCountLive = 0;
    mCount = 0;
    mBuffer.Release(0);
    mTexture.Release(1);
}

int PointsSystem::Init(const SPointsSystemDesc& desc)
{
    Destroy();
    mCount = desc.mCount > 0 ? desc.mCount : 0;
    // A pool whose vertex bytes do not fit 32 bits is refused before anything is allocated, not wrapped
    // into a smaller buffer.
    uint32_t bytes = 0;
    if (!dvkcore::BufferBytes(mCount, kParticleBytes, bytes))
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, mLogSource, __LINE__,
                        L"Too many particles for PointsSystem: %d", mCount);
        mCount = 0;
        return 0;
    }
    mLifetime = desc.mLifetime;
    mForce = desc.mForce;
    mDrag = desc.mDrag;
    mFrameCount = desc.mFrameCount;
    mExternalRender = desc.mExternalRender;
    mSizeFn = desc.mSize;
    mWidthFn = desc.mWidth;
    mHeightFn = desc.mHeight;
    mColorFn = desc.mColor;
    mFrameFn = desc.mFrame;
    mCountLive = 0;
    mRecords.reserve(size_t(mCount));
    mPoints.reserve(size_t(mCount));
    for (int i = 0; i < mCount; ++i)
    {
        mRecords.push_back(std::make_unique<SPointParticle>());
        mPoints.push_back(mRecords.back().get());
    }
    if (mExternalRender)
        return 1;

    dvkcore::CRenderSystem* render = gRenderSystem;
    if (!render || render->LoadTexture(desc.mTexture.c_str(), mTexture, true, false) < 0)
    {
        PoolError(__LINE__, L"No find texture for PointsSystem");
        return 0;
    }
    mDeclaration = render->GetDeclarationID(L"XYZDiffuseTex1");
    if (mDeclaration == -1)
    {
        PoolError(__LINE__, L"No find declaration XYZDiffuseTex1");
        return 0;
    }
    mRenderSeting = render->GetRenderSetingID(L"MT_PARTICLE");
    if (mRenderSeting == -1)
    {
        PoolError(__LINE__, L"No find render seting MT_PARTICLE");
        return 0;
    }
    if (mCount == 0 || render->CreateVertexBuffer(bytes, kVertexBytes, 0,
                                                  D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 1, mBuffer) < 0)
    {
        PoolError(__LINE__, L"reate vertex buffer for particle.");
        return 0;
    }
    auto* vertices = static_cast<SPoolVertex*>(mBuffer.Lock(0, 0, 0));
    if (!vertices)
    {
        PoolError(__LINE__, L"Lock vertex buffer particle.");
        return 1;
    }
    for (int i = 0; i < mCount * 6; ++i)
        vertices[i] = {0, 0, 0, 0x88888888u, kU[i % 6], kV[i % 6]};
    if (mBuffer.Unlock(0) < 0)
        PoolError(__LINE__, L"Unlock vertex buffer particle.");
    return 1;
}

void PointsSystem::AddPoint(float x, float y, float z, float vx, float vy, float vz, float age, float spin)
{
    if (mCountLive >= mCount)
        return;
    SPointParticle& p = *mPoints[size_t(mCountLive++)];
    p.mPosition = {x, y, z};
    p.mAxis = {0, 0, 1};
    p.mVelocity = {vx, vy, vz};
    p.mSpin = spin;
    p.mAge = age;
    p.mSize = 5.0f;
    p.mWidth = -5.0f;
    p.mHeight = -5.0f;
    p.mColor = 0x55FFFFFF;
    p.mLifetime = mLifetime;
}

void PointsSystem::AddPoint(const dvkmath::Vec3f& position, const dvkmath::Vec3f& velocity, float age,
                            float spin)
{
    AddPoint(position.x, position.y, position.z, velocity.x, velocity.y, velocity.z, age, spin);
}

void PointsSystem::RemovePoint(int i)
{
    if (i < 0 || i >= mCountLive)
        return;
    std::swap(mPoints[size_t(i)], mPoints[size_t(mCountLive - 1)]);
    --mCountLive;
}

void PointsSystem::Clear()
{
    while (mCountLive > 0)
        RemovePoint(mCountLive - 1);
}

void PointsSystem::UpdatePoints(float dt)
{
    for (int i = mCountLive - 1; i >= 0; --i)
    {
        SPointParticle& p = *mPoints[size_t(i)];
        p.mVelocity += mForce * dt;
        if (mDrag > 0.0f)
        {
            const float speed = dvkmath::Length(p.mVelocity);
            p.mVelocity -= p.mVelocity * (dt * speed * mDrag);
        }
        p.mPosition += p.mVelocity * dt;
        if (std::fabs(p.mSpin) > 0.00001f)
        {
            const float a = p.mSpin * dt, c = std::cos(a), s = std::sin(a);
            const dvkmath::Vec3f axis = p.mAxis;
            p.mAxis = {axis.x * c + axis.z * s, axis.y, -axis.x * s + axis.z * c};
        }
        if (mLifetime > 0.0f)
        {
            p.mAge += dt;
            if (p.mLifetime < p.mAge)
                RemovePoint(i);
        }
        else if (mLifetime < 0.0f)
        {
            p.mAge -= dt;
            if (p.mLifetime > p.mAge)
                p.mAge = 0.0f;
        }
    }
    if (!mExternalRender)
        FillVertexBuffer();
}

void PointsSystem::Extent(const SPointParticle& p, float t, float& w, float& h) const
{
    if (mSizeFn)
        w = h = mSizeFn(t);
    else
    {
        w = p.mWidth > 0.0f ? p.mWidth : p.mSize;
        h = p.mHeight > 0.0f ? p.mHeight : p.mSize;
    }
    if (mWidthFn)
        w = mWidthFn(t);
    if (mHeightFn)
        h = mHeightFn(t);
}

void PointsSystem::QuadOf(const SPointParticle& p, float t, float& w, float& h, uint32_t& colour) const
{
    Extent(p, t, w, h);
    colour = Colour(p, t, mPoolAlpha);
}

uint32_t PointsSystem::Colour(const SPointParticle& p, float t, float alpha) const
{
    const uint32_t c = mColorFn ? mColorFn(t) : p.mColor;
    const float a = float((c >> 24) & 0xFF) / 255.0f * alpha;
    const float r = float((c >> 16) & 0xFF) / 255.0f;
    const float g = float((c >> 8) & 0xFF) / 255.0f;
    const float b = float(c & 0xFF) / 255.0f;
    return ChannelToByte(a) << 24 | ChannelToByte(r) << 16 | ChannelToByte(g) << 8 | ChannelToByte(b);
}

void PointsSystem::FillVertexBuffer()
{
    if (mCountLive == 0)
        return;
    auto* vertices = static_cast<SPoolVertex*>(mBuffer.Lock(0, 0, 0));
    if (!vertices)
    {
        PoolError(__LINE__, L"Lock vertex buffer particle.", mLogSource);
        return;
    }
    for (int i = 0; i < mCountLive; ++i)
    {
        const SPointParticle& p = *mPoints[size_t(i)];
        const float t = p.mLifetime != 0.0f ? p.mAge / p.mLifetime : 0.0f;
        float w = 0, h = 0;
        uint32_t colour = 0;
        QuadOf(p, t, w, h, colour);
        SPoolVertex* quad = vertices + size_t(i) * 6;
        if (mFrameFn && mFrameCount > 0)
        {
            const int frame = mFrameFn(t);
            const float u0 = float(frame) / float(mFrameCount), u1 = float(frame + 1) / float(mFrameCount);
            quad[0].u = quad[1].u = quad[5].u = u0;
            quad[2].u = quad[3].u = quad[4].u = u1;
        }
        const dvkmath::Vec3f& a = p.mAxis;
        const dvkmath::Vec3f across{-a.z, 0.0f, a.x};
        for (int k = 0; k < 6; ++k)
        {
            const dvkmath::Vec3f v = p.mPosition + across * (kSignW[k] * w) + a * (kSignH[k] * h) + mOffset;
            quad[k].x = v.x;
            quad[k].y = v.y;
            quad[k].z = v.z;
            quad[k].colour = colour;
        }
    }
    if (mBuffer.Unlock(0) < 0)
        PoolError(__LINE__, L"Unlock vertex buffer particle.", mLogSource);
}

void PointsSystem::Render()
{
    if (mCountLive == 0)
        return;
    if (mExternalRender)
    {
        for (int i = 0; i < mCountLive; ++i)
        {
            const SPointParticle& p = *mPoints[size_t(i)];
            if (!p.mObject)
                continue;
            p.mObject->SetPosition3D(p.mPosition);
            p.mObject->SetDirection3D(p.mAxis);
            const float t = p.mLifetime != 0.0f ? p.mAge / p.mLifetime : 0.0f;
            float w = 0, h = 0;
            Extent(p, t, w, h);
            p.mObject->SetScale(w, 1.0f, h);
            const uint32_t colour = Colour(p, t, 1.0f);
            p.mObject->GetMesh().SetAlphaAll(float(colour >> 24) / 255.0f);
            p.mObject->Render();
        }
        return;
    }
    dvkcore::CRenderSystem* render = gRenderSystem;
    if (!render)
        return;
    render->SetTransform(D3DTS_WORLD, mPoolWorld);
    render->BindDeclaration(mDeclaration);
    render->BindRenderSeting(mRenderSeting, 1, 0);
    render->SetVertexBuffer(0, mBuffer, 0);
    render->SetRenderState(D3DRS_SPECULARENABLE, 0);
    render->BindTexture(0, mTexture);
    if (render->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2 * mCountLive) < 0)
        PoolError(__LINE__, L"Render particle.");
    if (gCamera)
    {
        render->SetTransform(D3DTS_VIEW, gCamera->GetViewMatrix());
        render->SetTransform(D3DTS_PROJECTION, gCamera->GetProjectionMatrix());
    }
    render->SetRenderState(D3DRS_LIGHTING, 1);
    render->SetRenderState(D3DRS_SRCBLEND, 5);
    render->SetRenderState(D3DRS_DESTBLEND, 6);
}

int PointsSystem::Update(float seconds, dvkgame::CMouseCursor*)
{
    UpdatePoints(seconds);
    return 0;
}

void PointsSystem::SetAlpha(float alpha)
{
    mPoolAlpha = alpha;
}

void PointsSystem::SetWorldMatrix3D(const dvkmath::Mat4f& world)
{
    mPoolWorld = world;
}

int PointsSystem::Load(unsigned long)
{
    return 1;
}

int PointsSystem::UnLoad(unsigned long)
{
    return 1;
}
