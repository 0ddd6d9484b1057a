// The glint sprites.
#include "Objects/ROBliki.h"

#include "Objects/EffectXml.h"
#include "Objects/Points.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/MeshPoint.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/crt.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Scatters short-lived glint sprites over a set of points and draws them from one vertex buffer.
// Loading from XML reads the points, sizes a fixed pool of glints and creates the buffer; the
// flags overload then borrows the texture of the model, which is not drawn itself. Each Update
// ages the live glints, starts new ones at a steady rate and rewrites their vertices, and Render
// draws that many sprites. Throughout, the live glints are the first mCount entries of the pool,
// and the rest are spare.
const wchar_t* const kSource = L".\\Source\\Objects\\ROBliki";

struct SBlikVertex
{
    float x, y, z;
    uint32_t colour;
    float u, v;
};
// The vertex buffer is created with a literal stride of 24, so the struct must stay at 12 bytes of
// position, 4 of colour and 8 of texture coordinates.
static_assert(sizeof(SBlikVertex) == 24);

// The four tables share one corner index. Corners 0 to 2 and 3 to 5 form the two triangles of a
// square; 0 and 5 coincide, as do 2 and 3, along the diagonal.
constexpr float kU[6] = {0, 0, 1, 1, 1, 0};
constexpr float kV[6] = {0, 1, 1, 1, 0, 0};
constexpr float kDx[6] = {1, 1, -1, -1, -1, 1};
constexpr float kDz[6] = {1, -1, -1, -1, 1, 1};
} // namespace

CROBliki::CROBliki(dvkgame::CGameCore* core) : CBaseGeometryObject(nullptr, nullptr), mGameCore(core) {}

CROBliki::~CROBliki()
{
    CROBliki::Release(0);
}

int CROBliki::Release(int)
{
    mModel.reset();
    mPoints.reset();
    mGlints.clear();
    mCount = 0;
    mBuffer.Release(0);
    mTexture.Release(1);
    return 0;
}

int CROBliki::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    dvkcore::CRenderSystem* render = mGameCore ? mGameCore->GetRender() : nullptr;
    std::wstring nameModel;
    if (EffectName(props, "NameModel", nameModel))
    {
        mModel = std::make_unique<dvkgame::CStaticObject3D>(mGameCore);
        if (!mModel->LoadModel(EffectModelFile(props, modelFile, "FileModel"), nameModel, flags | 8, 0))
            mModel.reset();
        std::wstring pointFile = modelFile;
        // The default point file is the model file with its last character changed to P. The test
        // is needed because back() on an empty string is undefined.
        if (!pointFile.empty())
            pointFile.back() = L'P';
        ReadAttributeUpper(props, "FileModelP", pointFile);
        std::wstring pointName = nameModel;
        pointName[0] = L'P';
        ReadAttributeUpper(props, "NameSpline", pointName);
        mPoints = std::make_unique<dvkcore::CMeshPoint>();
        if (!render || render->LoadMesh(pointFile.c_str(), *mPoints, pointName.c_str(), 0x0FFFFFFF, 0) < 0)
            mPoints.reset();
    }
    if (mModel)
    {
        mModel->SetRender2D(0);
        mModel->GetMesh().SetAllSmooth(0);
    }
    ReadAttributeUpper(props, "T", mT);
    float percent = 50.0f;
    if (ReadAttributeUpper(props, "ProcentVisible", percent))
        mProcentVisible = percent / 100.0f;
    ReadAttributeUpper(props, "Alpha", mAlphaPeak);
    ReadAttributeUpper(props, "MinScale", mMinScale);
    ReadAttributeUpper(props, "MaxScale", mMaxScale);
    mCount = 0;
    if (mPoints)
    {
        const int n = mPoints->GetCountPoint();
        // The pool holds the visible share of the points, at most kMaxGlints; a share that is negative or
        // not a number holds none.
        mSize = dvkcore::LimitCount(double(n) * double(mProcentVisible), 0, kMaxGlints, 0,
                                    {kSource, __LINE__, XmlFileOf(props), L"glint count of ProcentVisible"});
        // The first point seeds both limits, so the range is right even when the heights are all
        // above or all below zero.
        for (int i = 0; i < n; ++i)
        {
            const float y = mPoints->GetPoint(i, false).y;
            mHighY = i == 0 ? y : std::max(mHighY, y);
            mLowY = i == 0 ? y : std::min(mLowY, y);
        }
    }
    mSize = std::max(mSize, 0);
    mGlints.clear();
    // The pool is allocated once here; Update only swaps pointers and reuses entries.
    for (int i = 0; i < mSize; ++i)
        mGlints.push_back(std::make_unique<SBlik>());
    if (render)
    {
        mDeclaration = render->GetDeclarationID(L"XYZDiffuseTex1");
        mRenderSeting = render->GetRenderSetingID(L"MT_PARTICLE");
    }
    if (mModel)
    {
        const dvkmath::AABBox3f box = mModel->GetAABBox(1);
        // Half the model's extent along Z becomes half the side of a sprite at scale 1.
        mHalfSize = (box.max.z - box.min.z) * 0.5f;
    }
    uint32_t bytes = 0;
    // Each glint takes 6 vertices of 24 bytes, 144 in all, so a full pool of 100000 needs
    // 14,400,000 bytes.
    if (render && mSize > 0 && dvkcore::BufferBytes(mSize, 6 * int64_t(sizeof(SBlikVertex)), bytes) &&
        render->CreateVertexBuffer(bytes, 24, 0, 0x142, 1, mBuffer) >= 0)
    {
        if (auto* v = static_cast<SBlikVertex*>(mBuffer.Lock(0, 0, 0)))
        {
            // Texture coordinates are written only here. WriteVertices fills in position and
            // colour, so its lock must keep the old contents.
            for (int i = 0; i < mSize * 6; ++i)
                v[i] = {0, 0, 0, 0, kU[i % 6], kV[i % 6]};
            mBuffer.Unlock(0);
        }
    }
    return 0;
}

int CROBliki::Update(float seconds, dvkgame::CMouseCursor*)
{
    // Going backwards matters: the entry swapped into a freed slot comes from the end and has
    // already been aged in this pass. With three live glints, when number 0 expires number 2 takes
    // its place and is not aged twice.
    for (int i = mCount - 1; i >= 0; --i)
    {
        mGlints[size_t(i)]->mAge += seconds;
        if (mGlints[size_t(i)]->mAge > mT)
        {
            std::swap(mGlints[size_t(i)], mGlints[size_t(mCount - 1)]);
            --mCount;
        }
    }
    mTimer += seconds;
    const float share = float(mSize) * mProcentVisible;
    // Spreads share births over one lifetime: a pool of 50 with a share of 0.5 and a life of 0.3
    // gives 0.3 / 25 = 0.012 seconds. An infinite interval means no births, and the loop's test
    // for a positive interval keeps a zero life from looping forever.
    mInterval = share > 0.0f ? mT / share : std::numeric_limits<float>::infinity();
    for (int added = 0; mInterval > 0.0f && mInterval < mTimer; ++added)
    {
        // More new glints than the pool holds cannot show; the rest of the time is dropped.
        if (added > mSize)
        {
            mTimer = std::fmod(mTimer, mInterval);
            break;
        }
        // Time is taken off before either continue, so the loop still ends when there are no
        // points or the pool is full.
        mTimer -= mInterval;
        if (!mPoints || mPoints->GetCountPoint() == 0)
            continue;
        const int index = crt::rand() % mPoints->GetCountPoint();
        const dvkmath::Vec3f p = mPoints->GetPoint(index, true);
        if (mCount >= mSize)
            continue;
        SBlik& g = *mGlints[size_t(mCount++)];
        g = {p.x, p.y, p.z, 0.0f};
    }
    if (mCount > 0)
        WriteVertices();
    return 0;
}

void CROBliki::WriteVertices()
{
    auto* v = static_cast<SBlikVertex*>(mBuffer.Lock(0, 0, 0));
    if (!v)
        return;
    const dvkmath::Mat4f& world = GetWorldMatrix3D();
    for (int i = 0; i < mCount; ++i)
    {
        const SBlik& g = *mGlints[size_t(i)];
        const float t = mT > 0.0f ? g.mAge / mT : 0.0f;
        // A parabola over the life: 0 at birth, 0.75 of the peak at a quarter, the full peak at
        // half, and 0 again at the end.
        const float brightness = 4.0f * t * (1.0f - t) * mAlphaPeak * mObjectAlpha;
        const uint32_t colour = ChannelToByte(brightness) << 24;
        float scale = mMinScale;
        // A flat point set would divide by almost nothing, so it takes the minimum scale.
        // Otherwise, with heights 0 to 10 and scales 1 to 3, a glint at 2.5 gets h = 0.25 and
        // scale 1.5.
        if (mMaxScale - mMinScale > 0.01f && std::fabs(mHighY - mLowY) > 0.01f)
        {
            const float h = std::clamp((g.y - mLowY) / (mHighY - mLowY), 0.0f, 1.0f);
            scale = (1.0f - h) * mMinScale + h * mMaxScale;
        }
        const float s = mHalfSize * scale;
        for (int k = 0; k < 6; ++k)
        {
            SBlikVertex& out = v[i * 6 + k];
            out.x = g.x + world.m[3][0] + kDx[k] * s;
            out.y = g.y;
            out.z = g.z + world.m[3][2] + kDz[k] * s;
            out.colour = colour;
        }
    }
    mBuffer.Unlock(0);
}

void CROBliki::Render()
{
    dvkcore::CRenderSystem* render = mGameCore ? mGameCore->GetRender() : nullptr;
    if (mCount == 0 || !render)
        return;
    // The world offset is already in the vertices, so a world matrix here would apply it twice.
    render->SetTransformIdentity();
    render->BindDeclaration(mDeclaration);
    render->BindRenderSeting(mRenderSeting, 1, 0);
    render->SetVertexBuffer(0, mBuffer, 0);
    render->SetRenderState(D3DRS_SPECULARENABLE, 0);
    render->BindTexture(0, mTexture);
    render->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2 * mCount);
    render->SetRenderState(D3DRS_LIGHTING, 1);
}

int CROBliki::Load(unsigned long flags)
{
    // Time gathered before the resources were loaded is discarded, so it does not set off a burst
    // of glints.
    mTimer = 0.0f;
    if (mModel)
    {
        mModel->Load(flags);
        // Taken after the model has loaded, so that the texture is the one its mesh holds by then.
        mTexture = mModel->GetMesh().GetTexture(0, 0);
    }
    return 1;
}

int CROBliki::UnLoad(unsigned long flags)
{
    return mModel ? mModel->UnLoad(flags) : 1;
}

void CROBliki::SetAlpha(float alpha)
{
    // Reaches the sprites at the next WriteVertices, which multiplies it into the brightness.
    mObjectAlpha = alpha;
}

void CROBliki::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    if (mModel)
        mModel->SetWorldMatrix3D(GetWorldMatrix3D());
}
