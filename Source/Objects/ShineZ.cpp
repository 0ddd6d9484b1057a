// The sparkles along a path.
#include "Objects/ShineZ.h"

#include "EngineGlobals.h"
#include "Objects/EffectXml.h"
#include "Utilities.h"

#include <dvkcore/MeshPoint.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>

#include <algorithm>
#include <cmath>

namespace
{
// Emits short-lived sparkles at random key points of a spline and leaves their ageing and drawing
// to a particle pool. The XML Load fills the pool description, the waits and the path; the
// flags-only Load builds the pool from that description, so it belongs after the first. Update
// counts a timer down, calls EmitSparkle while it is below zero, then steps the pool. UnLoad drops
// the pool with its live sparkles, and the next flags-only Load makes a new one.
constexpr const wchar_t* kSource = L".\\Source\\Objects\\ShineZ";
}

CShineZ::customPoints::customPoints()
{
    mLogSource = kSource;
}

void CShineZ::customPoints::UpdatePoints(float dt)
{
    // The shared particle step; its buffer fill takes this pool's quads through QuadOf.
    PointsSystem::UpdatePoints(dt);
}

void CShineZ::customPoints::FillVertexBuffer()
{
    PointsSystem::FillVertexBuffer();
}

void CShineZ::customPoints::QuadOf(const SPointParticle& p, float t, float& w, float& h,
                                   uint32_t& colour) const
{
    // The size callback scales the record's own size, whereas the colour callback replaces the
    // record's colour, alpha included.
    w = h = mSizeFn ? p.mSize * mSizeFn(t) : p.mSize;
    colour = mColorFn ? mColorFn(t) : p.mColor;
}

CShineZ::CShineZ(dvkgame::CGameCore* core) : CBaseGeometryObject(nullptr, nullptr), mGameCore(core) {}

CShineZ::~CShineZ()
{
    CShineZ::Release(0);
}

int CShineZ::Release(int)
{
    // The pool goes first because its sparkles hold raw pointers to the model.
    mPool.reset();
    mModel.reset();
    return 0;
}

int CShineZ::Load(TiXmlElement* props, const std::wstring&, unsigned long flags)
{
    if (!props)
        return 0;
    std::wstring texture;
    if (EffectName(props, "Texture", texture))
        mDesc.mTexture = texture;
    else
    {
        mModel = std::make_unique<dvkgame::CStaticObject3D>(mGameCore);
        std::wstring name, file;
        if (!EffectName(props, "Model", name) || !EffectName(props, "ModelFile", file) ||
            !mModel->LoadModel(file, name, flags | 8, 0))
        {
            mModel.reset();
            dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__, L"CShineZ fail load model");
            return E_FAIL;
        }
        mDesc.mExternalRender = 1;
        mModel->SetRender2D(0);
    }
    ReadAttributeUpper(props, "T", mDesc.mLifetime);
    // A negative least wait, or no wait at all, would emit without end.
    float dtMin = mDtMin, dtRand = mDtRand;
    ReadAttributeUpper(props, "dtMin", dtMin);
    ReadAttributeUpper(props, "dtRand", dtRand);
    // The negated comparisons also reject NaN. A bad pair is refused whole, so a new wait is never
    // mixed with an old one.
    if (!(dtMin >= 0.0f) || !(dtRand >= 0.0f) || !(dtMin + dtRand > 0.0f))
        dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__,
                        L"Bad dtMin = %g, dtRand = %g, kept %g, %g", double(dtMin), double(dtRand),
                        double(mDtMin), double(mDtRand));
    else
    {
        mDtMin = dtMin;
        mDtRand = dtRand;
    }
    ReadAttributeUpper(props, "Size", mSize);
    ReadAttributeUpper(props, "Alpha", mAlpha);
    ReadAttributeUpper(props, "rotation", mRotation);
    // Estimates how many sparkles are alive at once, with some room to spare. T = 3, dtMin = 0 and
    // dtRand = 0.1 give 3 / 0.04 * 1.1 = 82.5, so 82 places. The check above keeps the divisor
    // positive.
    const float count = mDesc.mLifetime / (0.4f * mDtRand + mDtMin) * 1.1f;
    // Capping before the cast keeps a huge estimate within int. Below one, or NaN, the count is 0
    // and no pool is built.
    mDesc.mCount = count >= 1.0f ? int(std::min(count, float(kMaxSparkles))) : 0;

    std::wstring splineFile, spline;
    if (EffectName(props, "SplineFile", splineFile) && EffectName(props, "Spline", spline))
    {
        mPath.Clear();
        mPointCount = 0;
        dvkcore::CMeshPoint points;
        dvkcore::CRenderSystem* render = gRenderSystem;
        if (!render || render->LoadMesh(splineFile.c_str(), points, spline.c_str(), 0x0FFFFFFF, 0) < 0)
            dvkcore::Report(dvkcore::ELogLevel::Info, kSource, __LINE__, L"%s load points failed",
                            spline.c_str());
        else
        {
            mPointCount = points.GetCountPoint();
            // Key i sits at time i, so a whole number passed to GetPoint falls on a source point,
            // not between two.
            if (mPointCount > 1)
                for (int i = 0; i < mPointCount; ++i)
                    mPath.AddKey(points.GetPoint(i, true), float(i), true);
        }
    }
    mTimer = 0.0f;
    return 0;
}

int CShineZ::Load(unsigned long flags)
{
    // With a zero count or a failed Init there is no pool, and Update and Render then do nothing.
    mPool.reset();
    if (mDesc.mCount > 0)
    {
        mPool = std::make_unique<customPoints>();
        if (!mPool->Init(mDesc))
            mPool.reset();
        else
            mPool->SetWorldMatrix3D(GetTempMatrix3D());
    }
    if (mModel)
        mModel->Load(flags);
    return 1;
}

int CShineZ::UnLoad(unsigned long flags)
{
    mPool.reset();
    if (mModel)
        mModel->UnLoad(flags);
    return 1;
}

void CShineZ::EmitSparkle()
{
    // The wait is added, not assigned, so lateness carries over: at -0.03 a wait of 0.05 leaves
    // 0.02.
    mTimer += mDtRand * RandomFloat() + mDtMin;
    const float r = RandomFloat();
    // One random number picks both point and turn: with 10 points, r = 0.37 gives key 3 and a turn
    // of 0.13 * mRotation.
    const dvkmath::Vec3f p = mPath.GetPoint(std::trunc(float(mPointCount) * r));
    mPool->AddPoint(p.x, p.y, p.z, 0.0f, 0.0f, 0.0f, 0.0f, (0.5f - r) * mRotation);
    // Needs a free place in the pool, which Update checks before calling; the new sparkle is then
    // the last live one.
    SPointParticle& sparkle = *mPool->mPoints[size_t(mPool->mCountLive - 1)];
    sparkle.mObject = mModel.get();
    // A point at height 50 with mSize 32 gives a sparkle of size 16.
    sparkle.mSize = sparkle.mWidth = sparkle.mHeight = p.y * mSize * 0.01f;
    sparkle.mColor = ChannelToByte(mAlpha) << 24 | 0xFFFFFFu;
}

int CShineZ::Update(float seconds, dvkgame::CMouseCursor*)
{
    if (!mPool)
        return 0;
    mTimer -= seconds;
    while (mTimer < 0.0f)
    {
        // A full pool would ignore the sparkle: the waits left in this step go with it.
        if (mPool->mCountLive >= mPool->mCount)
        {
            mTimer = std::max(0.0f, mTimer + mDtRand * RandomFloat() + mDtMin);
            break;
        }
        EmitSparkle();
    }
    mPool->UpdatePoints(seconds);
    return 0;
}

void CShineZ::Render()
{
    if (mPool)
        mPool->Render();
}

void CShineZ::SetAlpha(float alpha)
{
    mAlpha = alpha;
}

void CShineZ::SetWorldMatrix3D(const dvkmath::Mat4f& world)
{
    CBaseGeometryObject::SetWorldMatrix3D(world);
    if (mModel)
        mModel->SetWorldMatrix3D(world);
    if (mPool)
        mPool->SetWorldMatrix3D(world);
}

void CShineZ::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    if (mPool)
        mPool->SetWorldMatrix3D(GetTempMatrix3D());
}
