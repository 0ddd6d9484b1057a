// The set-up record of one particle emitter, filled by the game and handed to
// CParticleSystem::AddEmiter, which copies what it needs. docs/emitter-record.md tables what each
// field means to the particle system.
#pragma once

#include <dvkcore/Texture.h>
#include <dvkgame/GeometryRegion3D.h>
#include <dvkmath/dvkmath.h>

#include <string>
#include <vector>

namespace dvkgame
{

class CBaseParamInitEmiter
{
  public:
    static constexpr int kNameSlots = 10;
    static constexpr int kNameRender = 0;      // render-setting name
    static constexpr int kNameTexture = 9;     // texture file name
    static constexpr int kSpawnFromRegion = 8; // mSpawnFlags bit: spawn over mRegion

    CBaseParamInitEmiter();
    CBaseParamInitEmiter(const CBaseParamInitEmiter&) = default;
    CBaseParamInitEmiter& operator=(const CBaseParamInitEmiter&) = default;
    virtual ~CBaseParamInitEmiter();

    // Back to the constructor's values (the type name included).
    virtual void Reset();
    virtual void AddPoint(const dvkmath::Vec3f& point);
    virtual void AddPoint2(const dvkmath::Vec3f& point);
    virtual void ClearPoints();
    virtual void ClearPoints2();

    // Fields, in the record's order.
    std::vector<dvkmath::Vec3f> mPoints;  // spawn points (relative to the position)
    std::vector<dvkmath::Vec3f> mPoints2; // per-point start directions
    CGeometryRegion3D mRegion;            // spawn area when mSpawnFlags has kSpawnFromRegion
    std::wstring mNames[kNameSlots];
    int mIndex = -1; // description by load order, used instead of mEmiterName when >= 0
    dvkcore::CTexture mTexture;
    int mSpawnFlags = 0;
    std::wstring mTypeName;
    std::wstring mEmiterName;
    dvkmath::Vec3f mPosition;
    float mHeightBelow = 0.0f; // spawn heights from position.y - below to position.y + above
    float mHeightAbove = 0.0f;
    float mSizeScale = 1.0f;
    float mSizeOffset = 0.0f;
    float mSpeedScale = 1.0f;
    float mSpeedOffset = 0.0f;
    float mRectMinX = 0.0f, mRectMinZ = 0.0f, mRectMaxX = 0.0f, mRectMaxZ = 0.0f;
    float mRectWidth = 0.0f, mRectDepth = 0.0f;
    float mLifeScale = 1.0f;
    float mRateScale = 1.0f;
    int mEmitCount = 0;
    int mMaxParticles = -1;
    int mLoop = 0;
    int mPieceFlag = 0;
    int mMode = 1;
    int mPieceCount = 0;

    // Convenience accessors of the two named slots.
    const std::wstring& GetRenderName() const { return mNames[kNameRender]; }
    const std::wstring& GetTextureName() const { return mNames[kNameTexture]; }
};

} // namespace dvkgame
