// The rain.
#include "Objects/RORain.h"

#include "Objects/EffectXml.h"
#include "Utilities.h"

#include <plat/crt.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr const wchar_t* kSource = L".\\Source\\Objects\\RORain";
constexpr float kTwoPi = 6.28318530718f;
} // namespace

CRORain::CRORain(dvkgame::CGameCore* core) : CBaseGeometryObject(nullptr, nullptr)
{
    mCore = core;
}

CRORain::~CRORain()
{
    CRORain::Release(0);
}

int CRORain::Release(int)
{
    mPool.reset();
    return 0;
}

int CRORain::Load(TiXmlElement* props, const std::wstring&, unsigned long flags)
{
    if (props)
    {
        ReadAttributeUpper(props, "Texture", mDesc.mTexture);
        ReadAttributeUpper(props, "T", mDesc.mLifetime);
        // An interval of 0 or less would emit without end.
        EffectAbove(props, "dt", mDt, 0.0f, kSource, __LINE__);
        ReadAttributeUpper(props, "VzMin", mVzMin);
        ReadAttributeUpper(props, "VzMax", mVzMax);
        ReadAttributeUpper(props, "VxMin", mVxMin);
        ReadAttributeUpper(props, "VxMax", mVxMax);
        ReadAttributeUpper(props, "Size", mSize);
        ReadAttributeUpper(props, "Alpha", mDropAlpha);
        ReadAttributeUpper(props, "Xmax", mXmax);
        ReadAttributeUpper(props, "Xmin", mXmin);
    }
    // Lifetime over interval is the number of drops alive at once, plus a tenth to spare: 2 s at
    // 0.1 s gives 22.
    const float count = mDesc.mLifetime / mDt * 1.1f;
    // The limit is applied while the value is still a float, because converting one too large for
    // an int is undefined. A count below 1 becomes 0 and BuildPool then makes no pool.
    mDesc.mCount = count >= 1.0f ? int(std::min(count, float(kMaxDrops))) : 0;
    if (flags & 4)
        BuildPool();
    return 0;
}

void CRORain::BuildPool()
{
    mPool.reset();
    if (mDesc.mCount < 1)
        return;
    mPool = std::make_unique<PointsSystem>();
    if (!mPool->Init(mDesc))
    {
        mPool.reset();
        return;
    }
    // A fresh pool knows neither the matrix nor the clip boxes; both setters reach only a pool
    // that exists at the time.
    mPool->SetWorldMatrix3D(GetTempMatrix3D());
    // The drop picture is a narrow streak down the middle of its texture: the clear sides cost fill alone.
    mPool->FitQuadsToShownTexels();
    mPool->SetClip(mClip);
}

void CRORain::SetClip(const std::vector<PointsSystem::SClipBox>& boxes)
{
    mClip = boxes;
    // When the pool does not accept the boxes it gets an empty list, so the rain shows everywhere.
    if (mPool && !mPool->SetClip(mClip))
        mPool->SetClip({});
}

int CRORain::Load(unsigned long)
{
    BuildPool();
    return 1;
}

int CRORain::UnLoad(unsigned long)
{
    mPool.reset();
    return 1;
}

void CRORain::EmitDrop()
{
    // Needs a pool with room, which Update checks. A random number of 0 gives the lower bound and
    // 32767 the upper.
    const float x = mXmin + float(crt::rand()) * (mXmax - mXmin) / 32767.0f;
    const float vz = mVzMin + float(crt::rand()) * (mVzMax - mVzMin) / 32767.0f;
    // The sine is brought from -1..1 to 0..1 and picks a drift between the bounds. At wind phase 0
    // the defaults give 125; the lean then makes it 40.5 at x = 650 and 209.5 at x = -650.
    const float vx = mVxMin + (mVxMax - mVxMin) * (std::sin(kTwoPi * mWind) + 1.0f) / 2.0f - 0.13f * x;
    mPool->AddPoint(x, 0.0f, 512.0f, vx, 0.0f, vz, 0.0f, 0.0f);
    // The new drop is taken to be the last live one, so this must directly follow AddPoint.
    SPointParticle& drop = *mPool->mPoints[size_t(mPool->mCountLive - 1)];
    drop.mWidth = mSize;
    drop.mHeight = 2.0f * mSize;
    drop.mColor = ChannelToByte(mObjectAlpha * mDropAlpha) << 24;
    drop.mAxis = {vx, 0.0f, vz};
    Vec3Normalize(drop.mAxis);
}

int CRORain::Update(float seconds, dvkgame::CMouseCursor*)
{
    // The wind turns even without a pool, so a pool built later joins the cycle where it stands.
    mWind += 0.1f * seconds;
    if (mWind > 1.0f)
        mWind -= 1.0f;
    if (!mPool)
        return 0;
    mTimer += seconds;
    // A step can emit several drops: 0.25 s at an interval of 0.1 emits two and leaves 0.05 for
    // the next update.
    while (mTimer > mDt)
    {
        mTimer -= mDt;
        // A full pool would ignore the drop: the intervals left in this step are dropped with it.
        if (mPool->mCountLive >= mPool->mCount)
        {
            // Only the part below one interval is kept; a saved-up backlog would burst out as soon
            // as the pool had room.
            mTimer = std::fmod(mTimer, mDt);
            break;
        }
        EmitDrop();
    }
    mPool->UpdatePoints(seconds);
    return 0;
}

void CRORain::Render()
{
    if (mPool)
        mPool->Render();
}

void CRORain::SetAlpha(float alpha)
{
    mObjectAlpha = alpha;
}

void CRORain::UpdateTempMatrix()
{
    // The base class goes first, so that the pool receives the refreshed matrix.
    CBaseGeometryObject::UpdateTempMatrix();
    if (mPool)
        mPool->SetWorldMatrix3D(GetTempMatrix3D());
}
