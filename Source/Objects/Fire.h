// A burning fire computed on the processor: a grid of heat values seeded near its bottom, cooled and
// spread upward and sideways at a fixed step rate, mapped through a palette and uploaded into a texture
// drawn on a quad over the box of a scene model.
#pragma once

#include <dvkcore/Texture.h>
#include <dvkcore/d3dtypes.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkmath/dvkmath.h>

#include <cstdint>
#include <string>
#include <vector>

namespace dvkcore
{
class CRenderSystem;
}

// The settings the XML loader gathers for CreateFire.
struct SFireDesc
{
    dvkmath::Vec3f mPosition;
    dvkmath::Vec3f mCorners[4];
    float mDeltaTime = 0.1f;
    int mBuiltInPalette = 1;
    int mWidth = 16;
    int mHeight = 16;
    float mKoefRand = 0.1f;
    std::wstring mNameRender = L"MT_FIRE";
    int mKoefUgasanie = 1;
    float mAlpha = 1.0f;
    std::wstring mTexturePalitra;
};

// One vertex of the quad: position and texture coordinates (20 bytes, "XYZTex1").
struct SVertexTextureCoord
{
    float x, y, z, u, v;
};

class CFire : public dvkgame::CBaseGeometryObject
{
  public:
    static constexpr int kMinSize = 16;
    // The largest texture side the renderer creates.
    static constexpr int kMaxSize = 4096;
    static constexpr int kMaxStepsPerFrame = 5;

    explicit CFire(dvkgame::CGameCore* core);
    ~CFire() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    using CBaseGeometryObject::Load;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void LoadTransformForMesh() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mMaterial.Diffuse.a; }

    virtual int CreateFire(const SFireDesc& desc);
    virtual void SetCooling(int n);
    virtual dvkmath::Vec3f GetFirePosition();

    int GetWidth() const { return mWidth; }
    int GetHeight() const { return mHeight; }
    int GetCooling() const { return mCooling; }
    float GetKoefRand() const { return mKoefRand; }
    float GetStepPeriod() const { return mStepPeriod; }
    float GetAccumulator() const { return mAccumulator; }
    int GetUploads() const { return mUploads; }
    std::vector<int>& Heat() { return mHeat; }
    const std::vector<uint32_t>& Colours() const { return mColours; }
    const std::vector<uint32_t>& Palette() const { return mPalette; }
    const dvkcore::CTexture& GetTexture() const { return mTexture; }
    const SVertexTextureCoord* GetQuad() const { return mQuad; }

  private:
    void Step();
    void Spread(int k, int heat);
    void Upload();

    dvkcore::CRenderSystem* mRenderSystem = nullptr;
    std::wstring mModelFile;
    std::wstring mModelName;
    SVertexTextureCoord mQuad[4]{};
    dvkcore::CTexture mTexture;
    std::vector<int> mHeat;
    std::vector<uint32_t> mColours; // ARGB
    std::vector<uint32_t> mPalette;
    int mWidth = 0;
    int mHeight = 0;
    float mStepPeriod = 0.1f;
    float mAccumulator = 0.0f;
    float mKoefRand = 0.1f;
    int mCooling = 1;
    int mRenderSeting = -1;
    int mDeclaration = -1;
    D3DMATERIAL9 mMaterial;
    SFireDesc mDesc;
    int mUploads = 0;
};

// The fire's own palette: 100 colours, entries 0-9 transparent, a warm ramp from dark red to pale yellow.
std::vector<uint32_t> BuiltInFirePalette();
