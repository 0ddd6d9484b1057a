// A cloud emitter: clouds of textured quads in the scene's XZ plane drifting with a wind across the area
// of an emitter model, removed once they have left it, emitted at random intervals up to a maximum.
// All particles live in one vertex buffer written on the processor and drawn cloud by cloud.
#pragma once

#include <dvkcore/Texture.h>
#include <dvkcore/VertexBuffer.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkmath/dvkmath.h>

#include <string>
#include <vector>

namespace dvkcore
{
class CRenderSystem;
}

struct SCloudParticle
{
    dvkmath::Vec3f mOffset;
    dvkmath::Vec3f mU, mV;
    float mScaleX = 1.0f, mScaleY = 1.0f;
    float mSpeed = 0.0f;
    float mAlpha = 0.0f;
    float mFrame = 0.0f;
};

struct SCloud
{
    int mRotating = 0;
    std::vector<SCloudParticle> mParticles;
    dvkmath::Vec3f mPosition;
    dvkmath::Vec3f mVelocity;
    dvkmath::Mat4f mWorld = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f mLocal = dvkmath::Mat4f::Identity();
    // left, lower, near, right, upper, far: particle edges relative to the position
    float mExtent[6] = {1000, 1000, 1000, -1000, -1000, -1000};
};

// A random range: min + (max - min) r when it varies, else min.
struct SOblakaRange
{
    float mMin = 0.0f, mMax = 0.0f;
    bool mVaries = false;
    float Draw() const;
};

class COblaka : public dvkgame::CBaseGeometryObject
{
  public:
    // More frames than a texture strip has pixels cannot show; the cap keeps a frame's pick in int range.
    static constexpr int kMaxFrames = 4096;
    // More clouds or particles than these would only exhaust memory; the sky holds far fewer.
    static constexpr int kMaxClouds = 10000;
    static constexpr int kMaxCloudParticles = 100000;

    explicit COblaka(dvkgame::CGameCore* core);
    ~COblaka() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mObjectAlpha; }
    void UpdateTempMatrix() override;

    virtual int UpdateCloud(SCloud& cloud, float dt, int firstVertex, bool rewriteAll);
    virtual int CreateCloud(SCloud& cloud, int firstVertex);
    virtual void CreateStartClouds();

    const std::vector<SCloud>& GetClouds() const { return mClouds; }
    std::vector<SCloud>& Clouds() { return mClouds; }
    const dvkcore::CVertexBuffer& GetBuffer() const { return mBuffer; }
    int GetMaxCountOblaka() const { return mMaxCountOblaka; }
    int GetLocks() const { return mLocks; }

  private:
    void WriteParticle(const SCloudParticle& p, int vertex, bool positionsOnly);
    bool EnsureLocked();
    void Place(SCloud& cloud, const dvkmath::Vec3f& position);

    dvkcore::CRenderSystem* mRenderSystem = nullptr;
    int mDeclaration = -1;
    int mRenderSeting = -1;
    uint8_t* mLock = nullptr;
    dvkcore::CVertexBuffer mBuffer;
    dvkmath::Vec3f mEmitter;
    dvkmath::AABBox3f mEmitterBox;
    dvkmath::Vec3f mDir;
    SOblakaRange mSila;
    std::vector<SCloud> mClouds;
    dvkcore::CTexture mTexture;
    float mCountCadr = 0.0f;
    float mFrameWidth = 0.0f;
    int mMaxCountOblaka = 0, mMaxCountPart = 0, mBeginCountOblaka = 0;
    dvkmath::Rect2f mCloudArea, mParticleRect, mEmitterArea;
    SOblakaRange mScaleX{1, 1, false}, mScaleY{1, 1, false}, mAlphaRange, mSpeedAngle, mInterval;
    float mTimer = 0.0f, mCurrentInterval = 0.0f;
    float mBegRotatePart = 0.0f;
    float mObjectAlpha = 1.0f;
    int mLocks = 0;
};
