// The particle pool: a fixed number of particle records moved by a constant force, quadratic drag and a
// spin about Y, aged against a lifetime (or cycled for ever), drawn as textured quads from one vertex
// buffer in a single draw call, or, in external-render mode, as one model object per particle. An owner may
// draw each quad over only the part of its texture that can show, and only inside boxes of its own.
#pragma once

#include <dvkcore/Texture.h>
#include <dvkcore/VertexBuffer.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkmath/dvkmath.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dvkgame
{
class CStaticObject3D;
}

// The set-up record of a pool, filled by its owner and copied by Init.
struct SPointsSystemDesc
{
    SPointsSystemDesc() = default;

    std::wstring mTexture;
    int mCount = 10;
    // Seconds given to each new particle; negative: particles never expire and their age cycles.
    float mLifetime = 1.0f;
    dvkmath::Vec3f mForce;
    float mDrag = 0.0f;
    // Frames side by side in the texture (used with the frame callback).
    int mFrameCount = 1;
    int mExternalRender = 0;
    // Callbacks of the life fraction t (0 born, 1 expired).
    float (*mSize)(float t) = nullptr;
    float (*mWidth)(float t) = nullptr;
    float (*mHeight)(float t) = nullptr;
    uint32_t (*mColor)(float t) = nullptr; // 0xAARRGGBB
    int (*mFrame)(float t) = nullptr;
};

// One particle; owners read and write the records directly.
struct SPointParticle
{
    dvkmath::Vec3f mPosition;
    dvkmath::Vec3f mAxis;
    dvkmath::Vec3f mVelocity;
    float mSpin = 0.0f; // radians per second about Y
    float mAge = 0.0f;
    float mSize = 0.0f;   // half-size
    float mWidth = 0.0f;  // half-width, used when above 0
    float mHeight = 0.0f; // half-height, used when above 0
    uint32_t mColor = 0;
    float mLifetime = 0.0f;
    dvkmath::Vec3f mFree;                        // left to the owner
    dvkgame::CStaticObject3D* mObject = nullptr; // drawn in external-render mode
};

class PointsSystem : public dvkgame::CBaseGeometryObject
{
  public:
    static constexpr int kVertexBytes = 24;
    static constexpr int kParticleBytes = 6 * kVertexBytes;

    // A box of the pool's x and z (its corners in either order), open along y.
    struct SClipBox
    {
        float x0, z0, x1, z1;
    };
    // The most boxes a pool is drawn inside.
    static constexpr int kMaxClipBoxes = 4;

    PointsSystem();
    ~PointsSystem() override;
    PointsSystem(const PointsSystem&) = delete;
    PointsSystem& operator=(const PointsSystem&) = delete;

    // Builds the pool; 1 on success, 0 on failure (the owner then deletes it).
    int Init(const SPointsSystemDesc& desc);
    // Appends a live particle while the pool has room; a full pool ignores the call.
    void AddPoint(float x, float y, float z, float vx, float vy, float vz, float age, float spin);
    void AddPoint(const dvkmath::Vec3f& position, const dvkmath::Vec3f& velocity, float age, float spin);
    // Swaps record i with the last live one and drops it (the order of the live ones is not kept).
    void RemovePoint(int i);
    void Clear();
    // Frees the records, the vertex buffer and the texture.
    void Destroy();
    void UpdatePoints(float dt);
    void FillVertexBuffer();
    // Draws each quad over only the span of its texture whose texels can show (alpha above 0, with the
    // half texel a linear filter blends in), at the same place on the screen: the fill of the clear rest
    // is saved. For settings without mip filtering; left out with a frame callback. False when the
    // texture cannot be read (the quads stay whole).
    bool FitQuadsToShownTexels();
    // Draws the quads only inside these boxes (at most kMaxClipBoxes; none: everywhere), each quad cut to
    // each box it meets; the owner knows that nothing of the pool shows outside them. False, and no
    // change, when the boxes are too many or their vertices cannot be held.
    bool SetClip(const std::vector<SClipBox>& boxes);
    // The vertices the last FillVertexBuffer wrote (6 a quad when unclipped).
    int GetDrawnVertices() const { return mDrawnVertices; }

    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mPoolAlpha; }
    void SetWorldMatrix3D(const dvkmath::Mat4f& world) override;
    const dvkmath::Mat4f& GetWorldMatrix3D() const override { return mPoolWorld; }
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;

    const dvkcore::CVertexBuffer& GetVertexBuffer() const { return mBuffer; }

    // Public as the owners use them: records (the live ones first), live count, capacity, offset added
    // to every vertex, render setting (replaceable after Init), pool lifetime and alpha.
    std::vector<SPointParticle*> mPoints;
    int mCountLive = 0;
    int mCount = 0;
    dvkmath::Vec3f mOffset;
    int mRenderSeting = -1;
    float mLifetime = 1.0f;
    float mPoolAlpha = 1.0f;

  protected:
    // Half-width and half-height of a particle at life fraction t.
    void Extent(const SPointParticle& p, float t, float& w, float& h) const;
    uint32_t Colour(const SPointParticle& p, float t, float alpha) const;
    // What FillVertexBuffer writes for a particle: its half-extents and its vertex colour.
    virtual void QuadOf(const SPointParticle& p, float t, float& w, float& h, uint32_t& colour) const;

    // The source file named by the buffer's log lines.
    const wchar_t* mLogSource;
    float (*mSizeFn)(float) = nullptr;
    uint32_t (*mColorFn)(float) = nullptr;
    int mExternalRender = 0;

  private:
    // A vertex buffer of so many vertices, laid out as quads; false when it cannot be made.
    bool MakeBuffer(int vertices);

    std::vector<std::unique_ptr<SPointParticle>> mRecords;
    dvkmath::Vec3f mForce;
    float mDrag = 0.0f;
    int mFrameCount = 1;
    float (*mWidthFn)(float) = nullptr;
    float (*mHeightFn)(float) = nullptr;
    int (*mFrameFn)(float) = nullptr;
    dvkmath::Mat4f mPoolWorld = dvkmath::Mat4f::Identity();
    dvkcore::CTexture mTexture;
    int mDeclaration = -1;
    dvkcore::CVertexBuffer mBuffer;
    int mBufferVertices = 0;
    float mSpanU[2] = {0.0f, 1.0f}; // the texture span a quad is drawn over
    float mSpanV[2] = {0.0f, 1.0f};
    std::vector<SClipBox> mClip;
    int mDrawnVertices = 0;
};

// A colour channel 0..1 as a byte: 255 at 1 or more, 0 at 0 or less, else trunc(x 255 + 0.5).
uint32_t ChannelToByte(float x);
