// The particle pool.
#include "Objects/Points.h"

#include "EngineGlobals.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/d3dtypes.h>
#include <dvkgame/Camera.h>
#include <dvkgame/StaticObject3D.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace
{

// Moves a fixed pool of particles and turns the live ones into quads in one vertex buffer, or
// hands each to a model object. Init allocates the records and graphics resources; AddPoint and
// RemovePoint then only shift the boundary between live and spare records. UpdatePoints moves and
// ages the live ones and refills the buffer, which Render later draws. Fitting to visible texels
// and clipping to boxes change what the fill writes, so both trigger a new fill.
constexpr const wchar_t* kSource = L".\\Source\\Objects\\Points";

void PoolError(int line, const wchar_t* message, const wchar_t* source = kSource)
{
    dvkcore::Report(dvkcore::ELogLevel::Error, source, line, L"%s", message);
}

// The layout must match the vertex format given to CreateVertexBuffer: position, colour, one pair
// of texture coordinates, 24 bytes in all.
struct SPoolVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(SPoolVertex) == PointsSystem::kVertexBytes);

// Texture corners of the six vertices of a quad (two triangles); u 0 lies at the quad's +width side and
// v 0 at its +height side.
constexpr float kU[6] = {0, 0, 1, 1, 1, 0};
// Vertices 2 and 3 are the same corner, as are 0 and 5: the two triangles meet along that
// diagonal.
constexpr float kV[6] = {0, 1, 1, 1, 0, 0};
// The corners of a quad around its outline: vertices 0, 1, 2 and 4.
constexpr int kOutline[4] = {0, 1, 2, 4};
// A quad cut to a box is a polygon of at most eight corners: six triangles.
constexpr int kClippedQuadVertices = 18;

// Texture coordinates first..last texel of `size` can show at (a linear filter blends the half texel
// beside them in); the whole span when an edge texel shows, which a wrap blends with the far edge.
void ShownSpan(int first, int last, int size, float span[2])
{
    // For texels 10 to 20 of 64 the span is 9.5/64 to 21.5/64: the far side of texel 20 lies at
    // 21, plus the half texel.
    const bool edge = first == 0 || last == size - 1;
    span[0] = edge ? 0.0f : (float(first) - 0.5f) / float(size);
    span[1] = edge ? 1.0f : (float(last) + 1.5f) / float(size);
}

// The colour is taken from the first point without blending, which is enough because a quad has
// one colour at all its corners.
SPoolVertex Between(const SPoolVertex& a, const SPoolVertex& b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.colour,
            a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

// Cuts a convex polygon to the side of one of its axes (0 x, 2 z) where sign * (coordinate - limit) >= 0.
int CutPolygon(const SPoolVertex* in, int count, int axis, float limit, float sign, SPoolVertex* out)
{
    // Positive means on the kept side, whichever way the limit faces, so one routine serves all
    // four box sides.
    const auto side = [&](const SPoolVertex& p) { return sign * ((axis == 0 ? p.x : p.z) - limit); };
    int n = 0;
    for (int i = 0; i < count; ++i)
    {
        const SPoolVertex& a = in[i];
        const SPoolVertex& b = in[(i + 1) % count];
        const float sa = side(a), sb = side(b);
        if (sa >= 0.0f)
            out[n++] = a;
        // An edge that crosses the limit adds the crossing point. The two distances differ in sign
        // here, so the divisor cannot be zero; distances 1 and -3 give t = 0.25. The input and
        // output arrays must be different.
        if ((sa >= 0.0f) != (sb >= 0.0f))
            out[n++] = Between(a, b, sa / (sa - sb));
    }
    return n;
}

// Writes the part of the quad inside the box as a fan of triangles; the vertices written.
int WriteClipped(const SPoolVertex (&quad)[4], const PointsSystem::SClipBox& box, SPoolVertex* out)
{
    // Each cut of a convex polygon adds at most one corner, so four cuts turn 4 corners into at
    // most 8. The two arrays swap roles from cut to cut, and the result ends in the first.
    SPoolVertex a[8], b[8];
    std::copy(quad, quad + 4, a);
    int n = CutPolygon(a, 4, 0, box.x0, 1.0f, b);
    n = CutPolygon(b, n, 0, box.x1, -1.0f, a);
    n = CutPolygon(a, n, 2, box.z0, 1.0f, b);
    n = CutPolygon(b, n, 2, box.z1, -1.0f, a);
    int written = 0;
    // Fewer than three corners left means the quad misses the box, and nothing is written.
    for (int i = 1; i + 1 < n; ++i)
    {
        out[written++] = a[0];
        out[written++] = a[i];
        out[written++] = a[i + 1];
    }
    return written;
}

} // namespace

uint32_t ChannelToByte(float x)
{
    if (x >= 1.0f)
        return 255;
    if (x <= 0.0f)
        return 0;
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 128. The tests above keep the result
    // within a byte.
    return uint32_t(x * 255.0f + 0.5f);
}

PointsSystem::PointsSystem() : CBaseGeometryObject(nullptr, nullptr), mLogSource(kSource) {}

PointsSystem::~PointsSystem()
{
    Destroy();
}

// The pointers in mPoints refer to objects owned by mRecords, so both lists go together. The spans
// and boxes return to their defaults, so a pool set up again starts with whole, unclipped quads.
void PointsSystem::Destroy()
{
    mPoints.clear();
    mRecords.clear();
    mCountLive = 0;
    mCount = 0;
    mBuffer.Release(0);
    mBufferVertices = 0;
    mTexture.Release(1);
    mSpanU[0] = mSpanV[0] = 0.0f;
    mSpanU[1] = mSpanV[1] = 1.0f;
    mClip.clear();
    mDrawnVertices = 0;
}

int PointsSystem::Init(const SPointsSystemDesc& desc)
{
    // A second Init starts from an empty pool, so pointers to records from an earlier one are no
    // longer valid.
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
        // Each record has its own allocation, so its address stays the same while mPoints is
        // reordered.
        mRecords.push_back(std::make_unique<SPointParticle>());
        mPoints.push_back(mRecords.back().get());
    }
    // Pools drawn through objects need no texture, declaration or buffer, and succeed even with a
    // count of zero; a pool with its own buffer fails on zero below.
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
    if (mCount == 0 || !MakeBuffer(mCount * 6))
    {
        PoolError(__LINE__, L"reate vertex buffer for particle.");
        return 0;
    }
    return 1;
}

bool PointsSystem::MakeBuffer(int vertices)
{
    uint32_t bytes = 0;
    dvkcore::CRenderSystem* render = gRenderSystem;
    if (!render || !dvkcore::BufferBytes(vertices, kVertexBytes, bytes) ||
        render->CreateVertexBuffer(bytes, kVertexBytes, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1, 1,
                                   mBuffer) < 0)
        return false;
    // The size is recorded only once creation has succeeded, since SetClip relies on it to decide
    // whether the buffer is big enough.
    mBufferVertices = vertices;
    auto* buffer = static_cast<SPoolVertex*>(mBuffer.Lock(0, 0, 0));
    if (!buffer)
    {
        PoolError(__LINE__, L"Lock vertex buffer particle.");
        // A failed lock is only logged: the buffer exists, and FillVertexBuffer writes complete
        // vertices, texture coordinates included, before they are drawn.
        return true;
    }
    for (int i = 0; i < vertices; ++i)
        buffer[i] = {0, 0, 0, 0x88888888u, kU[i % 6], kV[i % 6]};
    if (mBuffer.Unlock(0) < 0)
        PoolError(__LINE__, L"Unlock vertex buffer particle.");
    return true;
}

bool PointsSystem::FitQuadsToShownTexels()
{
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // A frame callback picks its own span across the texture for each particle, so a span fitted
    // to the whole texture would not apply.
    if (mExternalRender || mFrameFn || mTexture.IsEmpty() || !mTexture.ReadPixels(rgba, w, h) || w <= 0 ||
        h <= 0 || rgba.size() < size_t(w) * size_t(h) * 4)
        return false;
    // The bounds start inside out, so the first visible texel sets all four, and x1 still at -1
    // means none was found.
    int x0 = w, x1 = -1, y0 = h, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] != 0)
            {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 < 0)
        return false; // nothing shows: the quads stay as they are
    ShownSpan(x0, x1, w, mSpanU);
    ShownSpan(y0, y1, h, mSpanV);
    FillVertexBuffer();
    return true;
}

bool PointsSystem::SetClip(const std::vector<SClipBox>& boxes)
{
    if (mExternalRender || boxes.size() > size_t(kMaxClipBoxes))
        return false;
    // This is the worst case, every quad meeting every box: 100 particles and 2 boxes need 3600
    // vertices, against 600 unclipped. The 64-bit product keeps the comparison exact before it is
    // narrowed to int.
    const int64_t needed = int64_t(mCount) * kClippedQuadVertices * int64_t(boxes.size());
    if (needed > mBufferVertices && (needed > INT32_MAX || !MakeBuffer(int(needed))))
        return false;
    mClip.clear();
    // Ordering the corners matters because the cuts keep x from x0 to x1 and z from z0 to z1; a
    // reversed pair would cut everything away.
    for (const SClipBox& b : boxes)
        mClip.push_back(
            {std::min(b.x0, b.x1), std::min(b.z0, b.z1), std::max(b.x0, b.x1), std::max(b.z0, b.z1)});
    FillVertexBuffer();
    return true;
}

void PointsSystem::AddPoint(float x, float y, float z, float vx, float vy, float vz, float age, float spin)
{
    if (mCountLive >= mCount)
        return;
    // The first spare record becomes live. Its mFree and mObject are left as they were, so a
    // reused record still carries the owner's earlier values.
    SPointParticle& p = *mPoints[size_t(mCountLive++)];
    p.mPosition = {x, y, z};
    p.mAxis = {0, 0, 1};
    p.mVelocity = {vx, vy, vz};
    p.mSpin = spin;
    p.mAge = age;
    p.mSize = 5.0f;
    // Negative extents mean unset, so the quad takes mSize for both sides until the owner writes
    // positive ones.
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
    // Only pointers are swapped, and the dropped record moves just past the live range, where the
    // next AddPoint picks it up. An index held by an owner may therefore refer to another particle
    // afterwards.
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
    // Going backwards makes removal harmless to the loop: the record swapped into place i comes
    // from the end and has already been moved in this step.
    for (int i = mCountLive - 1; i >= 0; --i)
    {
        SPointParticle& p = *mPoints[size_t(i)];
        p.mVelocity += mForce * dt;
        if (mDrag > 0.0f)
        {
            const float speed = dvkmath::Length(p.mVelocity);
            // The loss grows with the square of the speed: at speed 10, drag 0.1 and a step of 0.1
            // the factor is 0.1, leaving 9.
            p.mVelocity -= p.mVelocity * (dt * speed * mDrag);
        }
        p.mPosition += p.mVelocity * dt;
        if (std::fabs(p.mSpin) > 0.00001f)
        {
            const float a = p.mSpin * dt, c = std::cos(a), s = std::sin(a);
            const dvkmath::Vec3f axis = p.mAxis;
            // Turns the axis about Y with its length kept; the old axis is copied first because
            // both new components need both old ones.
            p.mAxis = {axis.x * c + axis.z * s, axis.y, -axis.x * s + axis.z * c};
        }
        if (mLifetime > 0.0f)
        {
            p.mAge += dt;
            // A particle whose age equals its lifetime survives this step. The reference p must
            // not be used after the removal for this particle's sake, as its record is then spare.
            if (p.mLifetime < p.mAge)
                RemovePoint(i);
        }
        else if (mLifetime < 0.0f)
        {
            // Age and lifetime are both negative here, so their quotient still runs from 0 to 1:
            // age -0.5 with lifetime -2 gives 0.25. Past the end the age restarts at 0.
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
    // The later source wins: the size callback replaces the particle's own extents, and the width
    // and height callbacks then replace one side each.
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

// Derived pools can override this to change the quads in the buffer; drawing through objects calls
// Extent and Colour directly and is not affected.
void PointsSystem::QuadOf(const SPointParticle& p, float t, float& w, float& h, uint32_t& colour) const
{
    Extent(p, t, w, h);
    colour = Colour(p, t, mPoolAlpha);
}

uint32_t PointsSystem::Colour(const SPointParticle& p, float t, float alpha) const
{
    const uint32_t c = mColorFn ? mColorFn(t) : p.mColor;
    // Only the alpha channel is scaled by the pool's alpha: 0x80 at 0.5 becomes 64, while red,
    // green and blue keep their bytes.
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
    // The corner signs of the span drawn (1 and -1 for the whole texture).
    const float signW[2] = {1.0f - 2.0f * mSpanU[0], 1.0f - 2.0f * mSpanU[1]};
    const float signH[2] = {1.0f - 2.0f * mSpanV[0], 1.0f - 2.0f * mSpanV[1]};
    int written = 0;
    for (int i = 0; i < mCountLive; ++i)
    {
        const SPointParticle& p = *mPoints[size_t(i)];
        // A lifetime of 0 means no ageing, so the callbacks see 0 throughout.
        const float t = p.mLifetime != 0.0f ? p.mAge / p.mLifetime : 0.0f;
        float w = 0, h = 0;
        uint32_t colour = 0;
        QuadOf(p, t, w, h, colour);
        float u[2] = {mSpanU[0], mSpanU[1]};
        if (mFrameFn && mFrameCount > 0)
        {
            const int frame = mFrameFn(t);
            // Frame 1 of 4 covers u from 0.25 to 0.5. The quad keeps its full width, because
            // fitting is refused for pools with a frame callback.
            u[0] = float(frame) / float(mFrameCount);
            u[1] = float(frame + 1) / float(mFrameCount);
        }
        const dvkmath::Vec3f& a = p.mAxis;
        // This is the axis turned a quarter circle in the XZ plane, so width and height stay at
        // right angles: axis (0, 0, 1) gives (-1, 0, 0).
        const dvkmath::Vec3f across{-a.z, 0.0f, a.x};
        SPoolVertex quad[6];
        for (int k = 0; k < 6; ++k)
        {
            const int su = kU[k] == 0 ? 0 : 1, sv = kV[k] == 0 ? 0 : 1;
            // mOffset is added before clipping, so the boxes are compared with offset positions,
            // but ahead of the world matrix, which Render applies.
            const dvkmath::Vec3f v = p.mPosition + across * (signW[su] * w) + a * (signH[sv] * h) + mOffset;
            quad[k] = {v.x, v.y, v.z, colour, u[su], mSpanV[sv]};
        }
        if (mClip.empty())
        {
            std::copy(quad, quad + 6, vertices + size_t(i) * 6);
            written += 6;
            continue;
        }
        const SPoolVertex outline[4] = {quad[kOutline[0]], quad[kOutline[1]], quad[kOutline[2]],
                                        quad[kOutline[3]]};
        // Clipped pieces are packed without gaps, so one draw from the start covers them. Where
        // boxes overlap, the shared part is written once for each.
        for (const SClipBox& box : mClip)
            written += WriteClipped(outline, box, vertices + written);
    }
    mDrawnVertices = written;
    if (mBuffer.Unlock(0) < 0)
        PoolError(__LINE__, L"Unlock vertex buffer particle.", mLogSource);
}

void PointsSystem::Render()
{
    if (mCountLive == 0)
        return;
    if (mExternalRender)
    {
        // The model's unit size is stretched to the half-extents in x and z. Of the colour only
        // the alpha reaches the mesh, and neither the pool's alpha nor its world matrix is used.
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
    // Clipped quads draw what the last fill wrote, which may be nothing.
    const int triangles = mClip.empty() ? 2 * mCountLive : mDrawnVertices / 3;
    if (!render || triangles == 0)
        return;
    render->SetTransform(D3DTS_WORLD, mPoolWorld);
    render->BindDeclaration(mDeclaration);
    render->BindRenderSeting(mRenderSeting, 1, 0);
    render->SetVertexBuffer(0, mBuffer, 0);
    render->SetRenderState(D3DRS_SPECULARENABLE, 0);
    render->BindTexture(0, mTexture);
    if (render->DrawPrimitive(D3DPT_TRIANGLELIST, 0, triangles) < 0)
        PoolError(__LINE__, L"Render particle.");
    // Device state outlasts this draw, so the camera's matrices and the lighting and blend
    // settings are set again for what is drawn next.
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
    // The value goes into the vertex colours, so it shows from the next fill on.
    mPoolAlpha = alpha;
}

void PointsSystem::SetWorldMatrix3D(const dvkmath::Mat4f& world)
{
    mPoolWorld = world;
}

// Nothing is loaded here: Init acquires the pool's resources, and Destroy rather than UnLoad gives
// them back.
int PointsSystem::Load(unsigned long)
{
    return 1;
}

int PointsSystem::UnLoad(unsigned long)
{
    return 1;
}
