// The clouds.
#include "Objects/Oblaka.h"

#include "Objects/EffectXml.h"
#include "Utilities.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <plat/win32types.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{
// Emits flat clouds made of textured quads, drifts them with the wind and drops them once they
// have left the emitter's box. All clouds share one vertex buffer, packed in the order of mClouds
// with six vertices per particle; Update, CreateStartClouds and Render each find a cloud's place
// by adding up the sizes before it, so that order must match the buffer. Writing goes through
// EnsureLocked, which locks on first need, and the outer call, Load or Update, unlocks once at the
// end. Drift changes only a cloud's matrix, so vertices are rewritten just for turning particles
// or after a removal.
constexpr const wchar_t* kSource = L".\\Source\\Objects\\Oblaka";
constexpr int kVertexBytes = 24;

struct SCloudVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// 12 bytes of position, 4 of colour and 8 of texture coordinates make 24, the stride given to the
// buffer and used in its size checks.
static_assert(sizeof(SCloudVertex) == kVertexBytes);

// A range with a negative minimum raised to 0 and a maximum below the minimum raised to it.
void Ordered(const TiXmlElement* e, const char* lo, const char* hi, SOblakaRange& r)
{
    ReadAttributeUpper(e, lo, r.mMin);
    ReadAttributeUpper(e, hi, r.mMax);
    r.mMin = std::max(r.mMin, 0.0f);
    r.mMax = std::max(r.mMax, r.mMin);
    r.mVaries = r.mMin < r.mMax;
}
} // namespace

// With a range of 2 to 6 and a random value of 0.25 the result is 3. A range of one value returns
// it without using up a random number.
float SOblakaRange::Draw() const
{
    return mVaries ? mMin + (mMax - mMin) * RandomFloat() : mMin;
}

COblaka::COblaka(dvkgame::CGameCore* core)
    : CBaseGeometryObject(core, nullptr), mRenderSystem(core ? core->GetRender() : nullptr)
{
}

COblaka::~COblaka()
{
    COblaka::Release(0);
    mRenderSystem = nullptr;
}

int COblaka::Release(int flags)
{
    mDeclaration = mRenderSeting = -1;
    mLock = nullptr;
    mBuffer.Release(flags);
    mEmitter = mDir = {};
    mEmitterBox = {};
    mSila = {};
    mClouds.clear();
    mTexture.Release(1);
    mCountCadr = mFrameWidth = 0.0f;
    mMaxCountOblaka = mMaxCountPart = mBeginCountOblaka = 0;
    mCloudArea = mParticleRect = mEmitterArea = {};
    mAlphaRange = mSpeedAngle = mInterval = {};
    // A scale of 1 keeps particles at their given size when the data has no Scale element.
    mScaleX = mScaleY = {1, 1, false};
    mTimer = mCurrentInterval = mBegRotatePart = 0.0f;
    mObjectAlpha = 1.0f;
    return CBaseGeometryObject::Release(flags);
}

int COblaka::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    Release(0);
    if (!EffectLoadReady(kSource, mRenderSystem, props))
        return E_FAIL;
    const std::wstring file = EffectModelFile(props, modelFile);
    std::wstring nameModel;
    if (!EffectName(props, "NameModel", nameModel))
    {
        EFFECT_ERROR(kSource, L"No find attribute NameModel");
        return E_FAIL;
    }
    {
        // The emitter model is never drawn: only its position and box are read, and the mesh goes
        // away with this block.
        dvkcore::CMesh mesh;
        if (mRenderSystem->LoadMesh(file.c_str(), mesh, nameModel.c_str(), 3, 0) < 0)
        {
            EFFECT_ERROR(kSource, L"Load oblaka emiter model.");
            return 0;
        }
        const dvkmath::Mat4f& t = mesh.GetTransform();
        mEmitter = {t.m[3][0], t.m[3][1], t.m[3][2]};
        mEmitterBox = mesh.GetBox();
        // Top is the larger z and bottom the smaller, so the height is negative, and adding a
        // share of it to top moves down through the area. The cloud and particle rectangles follow
        // the same convention, which is why their height is negated where a positive size is
        // needed.
        mEmitterArea = {mEmitterBox.min.x, mEmitterBox.max.z, mEmitterBox.max.x, mEmitterBox.min.z};
    }
    dvkcore::ReadLimited(props, "MaxCountOblaka", mMaxCountOblaka, 0, kMaxClouds, kSource, __LINE__);
    ReadAttributeUpper(props, "BeginCountOblaka", mBeginCountOblaka);
    mBeginCountOblaka = std::clamp(mBeginCountOblaka, 0, mMaxCountOblaka);
    Ordered(props, "MinDeltaTime", "MaxDeltaTime", mInterval);
    std::wstring seting, texture;
    if (ReadAttributeUpper(props, "Render", seting))
        mRenderSeting = mRenderSystem->GetRenderSetingID(seting.c_str());
    if (ReadAttributeUpper(props, "Texture", texture))
        mRenderSystem->LoadTexture(texture.c_str(), mTexture, (flags & 4) != 0, false);
    int countCadr = 0;
    dvkcore::ReadLimited(props, "CountCadr", countCadr, 0, kMaxFrames, kSource, __LINE__);
    mCountCadr = float(countCadr);
    if (const TiXmlElement* veter = FirstChildElementUpper(props, "Veter"))
    {
        Ordered(veter, "MinSila", "MaxSila", mSila);
        if (const TiXmlElement* dir = FirstChildElementUpper(veter, "Dir"))
        {
            ReadAttributeUpper(dir, "x", mDir.x);
            ReadAttributeUpper(dir, "y", mDir.y);
            ReadAttributeUpper(dir, "z", mDir.z);
        }
    }
    if (const TiXmlElement* oblako = FirstChildElementUpper(props, "Oblako"))
    {
        float h = 0.0f, w = 0.0f;
        ReadAttributeUpper(oblako, "H", h);
        ReadAttributeUpper(oblako, "W", w);
        dvkcore::ReadLimited(oblako, "MaxCountPart", mMaxCountPart, 0, kMaxCloudParticles, kSource, __LINE__);
        mCloudArea = {-w / 2.0f, h / 2.0f, w / 2.0f, -h / 2.0f};
    }
    if (const TiXmlElement* particle = FirstChildElementUpper(props, "Particle"))
    {
        float h = 0.0f, w = 0.0f;
        ReadAttributeUpper(particle, "H", h);
        ReadAttributeUpper(particle, "W", w);
        mParticleRect = {-w / 2.0f, h / 2.0f, w / 2.0f, -h / 2.0f};
        ReadAttributeUpper(particle, "MinAlpha", mAlphaRange.mMin);
        ReadAttributeUpper(particle, "MaxAlpha", mAlphaRange.mMax);
        // Alpha needs an upper limit of 1 as well, which Ordered does not apply. A minimum of 0.4
        // with a maximum of 0.2 gives 0.4 for both.
        mAlphaRange.mMin = std::clamp(mAlphaRange.mMin, 0.0f, 1.0f);
        mAlphaRange.mMax = std::max(std::min(mAlphaRange.mMax, 1.0f), mAlphaRange.mMin);
        mAlphaRange.mVaries = mAlphaRange.mMin < mAlphaRange.mMax;
        ReadAttributeUpper(particle, "MinSpeedAngle", mSpeedAngle.mMin);
        ReadAttributeUpper(particle, "MaxSpeedAngle", mSpeedAngle.mMax);
        // Turning speeds may be negative, meaning the other direction, so they are not raised to 0
        // as the other ranges are.
        mSpeedAngle.mVaries = mSpeedAngle.mMin != mSpeedAngle.mMax;
        // The default of pi lets the starting angle fall anywhere in a full circle, since it is
        // spread to both sides of 0.
        mBegRotatePart = 3.1415927f;
        ReadAttributeUpper(particle, "BegRotatePart", mBegRotatePart);
        if (const TiXmlElement* scale = FirstChildElementUpper(particle, "Scale"))
        {
            Ordered(scale, "MinX", "MaxX", mScaleX);
            Ordered(scale, "MinY", "MaxY", mScaleY);
        }
    }
    mDeclaration = mRenderSystem->GetDeclarationID(L"XYZDiffuseTex1");
    // The frames lie side by side in the texture: 4 frames give a width of 0.25 each. The test
    // avoids dividing by 0 when no count is given.
    mFrameWidth = mCountCadr != 0.0f ? 1.0f / mCountCadr : 0.0f;
    mCurrentInterval = mInterval.Draw();
    // 144 is 6 vertices of 24 bytes, so 100 particles in 10 clouds take 144000 bytes. The product
    // is formed in 64 bits so that one too large for the 32-bit size is caught before the cast.
    const uint64_t bytes = uint64_t(mMaxCountPart) * uint64_t(mMaxCountOblaka) * 144u;
    if (bytes > UINT32_MAX ||
        mRenderSystem->CreateVertexBuffer(uint32_t(bytes), kVertexBytes, 0, 0x142, 1, mBuffer) < 0)
    {
        EFFECT_ERROR(kSource, L"Create vertex buffer for particle oblaka.");
        return 0;
    }
    mClouds.reserve(size_t(mMaxCountOblaka));
    CreateStartClouds();
    if (mLock)
    {
        mBuffer.Unlock(0);
        mLock = nullptr;
    }
    return 0;
}

// Returns at once if the buffer is already locked, so many clouds can be written under one lock.
// It never unlocks; mLocks counts the locks really taken.
bool COblaka::EnsureLocked()
{
    if (mLock)
        return true;
    mLock = static_cast<uint8_t*>(mBuffer.Lock(0, 0, 0));
    if (!mLock)
    {
        EFFECT_ERROR(kSource, L"Lock vertex buffer for particle oblaka.");
        return false;
    }
    ++mLocks;
    return true;
}

void COblaka::Place(SCloud& cloud, const dvkmath::Vec3f& position)
{
    if (mSila.mVaries)
        cloud.mVelocity = mDir * mSila.Draw();
    cloud.mPosition = position;
    // mLocal holds the cloud's place within the object, and mWorld is that place carried through
    // the object's matrix.
    cloud.mLocal = dvkmath::Mat4f::Identity();
    cloud.mLocal.m[3][0] = position.x;
    cloud.mLocal.m[3][1] = position.y;
    cloud.mLocal.m[3][2] = position.z;
    Mat4Multiply(cloud.mWorld, cloud.mLocal, mTemp);
}

void COblaka::CreateStartClouds()
{
    const int count = std::min(mBeginCountOblaka, mMaxCountOblaka);
    int vertices = 0;
    for (int i = 0; i < count; ++i)
    {
        SCloud cloud;
        // Covers both an empty cloud (0) and a failed lock (negative). Neither advances the vertex
        // count, so the buffer stays packed without gaps.
        if (CreateCloud(cloud, vertices) <= 0)
            continue;
        const float r1 = RandomFloat(), r2 = RandomFloat();
        Place(cloud, {mEmitter.x + mEmitterArea.left + mEmitterArea.width * r1, mEmitter.y,
                      mEmitter.z + mEmitterArea.top + mEmitterArea.height * r2});
        vertices += 6 * int(cloud.mParticles.size());
        mClouds.push_back(std::move(cloud));
    }
}

// Needs the lock to be held already. A particle that would run past the end of the buffer is
// skipped whole.
void COblaka::WriteParticle(const SCloudParticle& p, int vertex, bool positionsOnly)
{
    if (mBuffer.IsEmpty() || size_t(vertex + 6) * kVertexBytes > mBuffer.GetSize())
        return;
    auto* v = reinterpret_cast<SCloudVertex*>(mLock) + vertex;
    const float hw = mParticleRect.width / 2.0f, hh = -mParticleRect.height / 2.0f;
    // mU runs along the particle's height and mV along its width, so turning these two axes turns
    // the quad about its centre.
    auto corner = [&](float cx, float cy)
    { return p.mOffset + p.mU * (cy * p.mScaleY) + p.mV * (cx * p.mScaleX); };
    const dvkmath::Vec3f c[4] = {corner(-hw, hh), corner(hw, hh), corner(-hw, -hh), corner(hw, -hh)};
    // The quad is two triangles in a list, 0-1-2 and 3-4-5. Only four corners differ, so slots 3
    // and 5 are filled at the end as copies of 1 and 2.
    const int index[4] = {0, 1, 2, 4};
    for (int i = 0; i < 4; ++i)
    {
        v[index[i]].x = c[i].x;
        v[index[i]].y = c[i].y;
        v[index[i]].z = c[i].z;
    }
    if (!positionsOnly)
    {
        // A particle alpha of 0.5 under an object alpha of 0.5 gives 63 in the top byte, over
        // white. The lower bound of 0 matters because converting a negative float to unsigned is
        // undefined.
        const uint32_t a = uint32_t(std::max(0.0f, p.mAlpha * 255.0f * mObjectAlpha));
        const uint32_t colour = std::min(a, 255u) << 24 | 0xFFFFFFu;
        const float u0 = p.mFrame, u1 = p.mFrame + mFrameWidth;
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i)
        {
            v[index[i]].colour = colour;
            v[index[i]].u = us[i];
            v[index[i]].v = vs[i];
        }
    }
    // Copying whole vertices after the corners are done carries colour and texture coordinates
    // along in both modes.
    v[3] = v[1];
    v[5] = v[2];
}

// Returns 1 when the cloud is filled and written, 0 when it would have no particles, and E_FAIL
// when the buffer cannot be locked. The count lies between half the maximum and the maximum: 20
// with a random value of 0.5 gives 15. Position and velocity are left to Place.
int COblaka::CreateCloud(SCloud& cloud, int firstVertex)
{
    const int n = mMaxCountPart / 2 + int(float(mMaxCountPart) * 0.5f * RandomFloat());
    if (n == 0)
        return 0;
    cloud.mParticles.assign(size_t(n), SCloudParticle{});
    // The limits start inside out, so the first particle replaces them. The cloud is flat, so the
    // two y entries keep these values and are not used.
    const float reset[6] = {1000, 1000, 1000, -1000, -1000, -1000};
    std::memcpy(cloud.mExtent, reset, sizeof(reset));
    cloud.mRotating = 0;
    if (!EnsureLocked())
        return E_FAIL;
    const float wo = mCloudArea.width, ho = -mCloudArea.height;
    const float wp = mParticleRect.width, hp = mParticleRect.height;
    for (int i = 0; i < n; ++i)
    {
        SCloudParticle& p = cloud.mParticles[size_t(i)];
        const float rx = RandomFloat(), rz = RandomFloat();
        p.mOffset = {wo / 2.0f - wo * rx, 0.0f, -ho / 2.0f + ho * rz};
        if (mBegRotatePart == 0.0f)
            p.mU = {0.0f, 0.0f, 1.0f};
        else
        {
            const float a = (1.0f - 2.0f * RandomFloat()) * mBegRotatePart;
            p.mU = {std::sin(a), 0.0f, std::cos(a)};
        }
        Vec3Normalize(p.mU);
        // Perpendicular to mU within the horizontal plane, so the quad lies flat.
        p.mV = {-p.mU.z, 0.0f, p.mU.x};
        float* e = cloud.mExtent;
        e[0] = std::min(e[0], p.mOffset.x - wp / 2.0f);
        e[3] = std::max(e[3], p.mOffset.x + wp / 2.0f);
        // hp is negative here, so adding half of it gives the lower edge in z and subtracting it
        // the upper one.
        e[2] = std::min(e[2], p.mOffset.z + hp / 2.0f);
        e[5] = std::max(e[5], p.mOffset.z - hp / 2.0f);
        p.mScaleX = mScaleX.Draw();
        p.mScaleY = mScaleY.Draw();
        p.mAlpha = mAlphaRange.Draw();
        int k = int(mCountCadr * RandomFloat());
        // If the random value reaches 1, 4 frames would give index 4; this brings it back to 3,
        // the last frame.
        if (float(k) >= mCountCadr && k > 0)
            k = int(mCountCadr) - 1;
        p.mFrame = float(k) * mFrameWidth;
        p.mSpeed = 0.0f;
        if (mSpeedAngle.mMin != 0.0f || mSpeedAngle.mVaries)
            p.mSpeed = mSpeedAngle.Draw();
        // One turning particle is enough to have the cloud visited on each Update.
        if (p.mSpeed != 0.0f)
            cloud.mRotating = 1;
        WriteParticle(p, firstVertex + 6 * i, false);
    }
    return 1;
}

// Returns 0 when the cloud is to be removed and any other value to keep it, so a failed lock does
// not lose the cloud.
int COblaka::UpdateCloud(SCloud& cloud, float dt, int firstVertex, bool rewriteAll)
{
    cloud.mPosition += cloud.mVelocity * dt;
    const dvkmath::Vec3f& p = cloud.mPosition;
    const dvkmath::Vec3f& v = cloud.mVelocity;
    const float* e = cloud.mExtent;
    const dvkmath::AABBox3f& b = mEmitterBox;
    // A cloud goes only when its trailing edge has passed the side it drifts towards. With the
    // emitter at x 0, a box reaching to 10 and a cloud extent starting at -3, a cloud moving along
    // +x is dropped once its x exceeds 13.
    if ((v.x > 0.0f && mEmitter.x + b.max.x < p.x + e[0]) ||
        (v.x < 0.0f && mEmitter.x + b.min.x > p.x + e[3]) ||
        (v.z > 0.0f && mEmitter.z + b.max.z < p.z + e[2]) ||
        (v.z < 0.0f && mEmitter.z + b.min.z > p.z + e[5]))
        return 0;
    cloud.mWorld.m[3][0] = p.x;
    cloud.mWorld.m[3][2] = p.z;
    // The stored vertices are relative to the cloud, so drift alone needs no lock and no writing.
    if (!rewriteAll && !cloud.mRotating)
        return 1;
    if (!EnsureLocked())
        return E_FAIL;
    for (size_t i = 0; i < cloud.mParticles.size(); ++i)
    {
        SCloudParticle& particle = cloud.mParticles[i];
        if (particle.mSpeed != 0.0f)
        {
            dvkmath::Mat4f turn;
            Mat4RotationY(turn, particle.mSpeed * dt);
            particle.mU = turn.TransformVector(particle.mU);
            particle.mV = turn.TransformVector(particle.mV);
        }
        // After a removal the target slots hold another cloud's data, so everything is written.
        // For plain turning, the colour and texture coordinates already there still hold.
        if (rewriteAll)
            WriteParticle(particle, firstVertex + 6 * int(i), false);
        else if (particle.mSpeed != 0.0f)
            WriteParticle(particle, firstVertex + 6 * int(i), true);
    }
    return 1;
}

int COblaka::Update(float seconds, dvkgame::CMouseCursor*)
{
    mLock = nullptr;
    int vertex = 0;
    bool rewriteAll = false;
    for (size_t i = 0; i < mClouds.size();)
    {
        if (UpdateCloud(mClouds[i], seconds, vertex, rewriteAll) != 0)
        {
            vertex += 6 * int(mClouds[i].mParticles.size());
            ++i;
        }
        else
        {
            // Later clouds now start earlier in the buffer and must be rewritten. With 10, 12 and
            // 15 particles the starts are 0, 60 and 132; without the first cloud they become 0 and
            // 72. The index stays put, as the next cloud has moved into it.
            mClouds.erase(mClouds.begin() + std::ptrdiff_t(i));
            rewriteAll = true;
        }
    }
    mTimer += seconds;
    // An interval of 0 turns emission off. When the limit is reached, the timer keeps running, so
    // a new cloud can follow as soon as one leaves.
    if (mCurrentInterval != 0.0f && mTimer >= mCurrentInterval && int(mClouds.size()) < mMaxCountOblaka)
    {
        SCloud cloud;
        if (CreateCloud(cloud, vertex) > 0)
        {
            // New clouds enter at the emitter's own x, with only z varied, while the starting
            // clouds are spread over the whole area.
            Place(cloud, {mEmitter.x, mEmitter.y,
                          mEmitter.z + mEmitterArea.top + mEmitterArea.height * RandomFloat()});
            mClouds.push_back(std::move(cloud));
        }
        // Subtracting keeps the excess: 2.3 s against an interval of 2 leaves 0.3 for the next
        // cloud.
        mTimer -= mCurrentInterval;
        mCurrentInterval = mInterval.Draw();
    }
    if (mLock)
    {
        mBuffer.Unlock(0);
        mLock = nullptr;
    }
    return 0;
}

void COblaka::Render()
{
    if (!mRenderSystem || mClouds.empty())
        return;
    mRenderSystem->BindDeclaration(mDeclaration);
    mRenderSystem->BindRenderSeting(mRenderSeting, 1, 0);
    mRenderSystem->BindTexture(0, mTexture);
    mRenderSystem->SetVertexBuffer(0, mBuffer, 0);
    int vertex = 0;
    // Each cloud has its own matrix and so needs its own draw, of two triangles per particle.
    for (const SCloud& cloud : mClouds)
    {
        mRenderSystem->SetTransform(D3DTS_WORLD, cloud.mWorld);
        mRenderSystem->DrawPrimitive(D3DPT_TRIANGLELIST, vertex, 2 * int(cloud.mParticles.size()));
        vertex += 6 * int(cloud.mParticles.size());
    }
}

void COblaka::SetAlpha(float alpha)
{
    mObjectAlpha = std::clamp(alpha, 0.0f, 1.0f);
    Update(0.0f, nullptr);
}

void COblaka::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    for (SCloud& cloud : mClouds)
        Mat4Multiply(cloud.mWorld, cloud.mLocal, mTemp);
}

// Bit 4 brings in the texture, the same bit the XML Load tests for it; the vertex buffer is not
// touched.
int COblaka::Load(unsigned long flags)
{
    if (flags & 4)
        mTexture.Load();
    return 1;
}

int COblaka::UnLoad(unsigned long)
{
    return 1;
}
