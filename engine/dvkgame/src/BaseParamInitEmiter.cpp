// The emitter set-up record: constructor values and point-list operations.
#include <dvkgame/BaseParamInitEmiter.h>

namespace dvkgame
{

// Construction goes through Reset, so a new record and a reused one hold the same values; a field
// added to the record needs its start value there.
CBaseParamInitEmiter::CBaseParamInitEmiter()
{
    Reset();
}

CBaseParamInitEmiter::~CBaseParamInitEmiter() = default;

void CBaseParamInitEmiter::Reset()
{
    mPoints.clear();
    mPoints2.clear();
    mRegion = CGeometryRegion3D();
    // Only the texts are emptied; the number of name slots stays the same.
    for (std::wstring& name : mNames)
        name.clear();
    mIndex = -1;
    mTexture = dvkcore::CTexture();
    mSpawnFlags = 0;
    mTypeName = L"TBaseEmiter";
    mEmiterName.clear();
    mPosition = {};
    mHeightBelow = mHeightAbove = 0.0f;
    // Scales start at 1 and offsets at 0, the values that change nothing when multiplied or added.
    mSizeScale = 1.0f;
    mSizeOffset = 0.0f;
    mSpeedScale = 1.0f;
    mSpeedOffset = 0.0f;
    mRectMinX = mRectMinZ = mRectMaxX = mRectMaxZ = 0.0f;
    mRectWidth = mRectDepth = 0.0f;
    mLifeScale = 1.0f;
    mRateScale = 1.0f;
    mEmitCount = 0;
    mMaxParticles = -1;
    mLoop = 0;
    mPieceFlag = 0;
    mMode = 1;
    mPieceCount = 0;
}

void CBaseParamInitEmiter::AddPoint(const dvkmath::Vec3f& point)
{
    mPoints.push_back(point);
}

// The second list is independent of the first: ClearPoints leaves it alone, and only ClearPoints2
// and Reset empty it.
void CBaseParamInitEmiter::AddPoint2(const dvkmath::Vec3f& point)
{
    mPoints2.push_back(point);
}

void CBaseParamInitEmiter::ClearPoints()
{
    mPoints.clear();
}

void CBaseParamInitEmiter::ClearPoints2()
{
    mPoints2.clear();
}

} // namespace dvkgame
