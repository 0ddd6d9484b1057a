// A model of light rays whose opacity wanders between random levels at random moments, with dust layers
// over it: the ray model drawn again with a dust texture mapped from the camera-space position and
// scrolled, each layer with its own scale, offset and speed.
#pragma once

#include <dvkcore/Mesh.h>
#include <dvkcore/Texture.h>
#include <dvkcore/d3dtypes.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkmath/dvkmath.h>

#include <string>
#include <vector>

namespace dvkcore
{
class CRenderSystem;
}

struct SPilLayer
{
    float mDu = 0.0f;
    float mOffset = 0.0f;
    float mSu = 1.0f;
    float mSv = 1.0f;
    float mSpeed = 0.0f;
    dvkmath::Mat4f mMatrix = dvkmath::Mat4f::Identity();
};

class CLuchiPil : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CLuchiPil(dvkgame::CGameCore* core);
    ~CLuchiPil() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void LoadTransformForMesh() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mObjectAlpha; }

    const std::vector<SPilLayer>& GetLayers() const { return mLayers; }
    const D3DMATERIAL9& GetMaterial() const { return mMaterial; }
    float GetMinAlpha() const { return mMinAlpha; }
    float GetMaxDTime() const { return mMaxDTime; }
    bool GetWaitVaries() const { return mWaitVaries; }
    bool GetAlphaVaries() const { return mAlphaVaries; }
    float GetCurrent() const { return mCurrent; }
    const dvkcore::CMesh& GetMesh() const { return mMesh; }

  private:
    void ApplyMaterial();

    dvkcore::CRenderSystem* mRenderSystem = nullptr;
    D3DMATERIAL9 mMaterial;
    float mMinDTime = 0.0f, mMaxDTime = 0.0f;
    bool mWaitVaries = false;
    float mMinAlpha = 0.0f, mMaxAlpha = 0.0f;
    bool mAlphaVaries = false;
    float mTimer = 0.0f, mWait = 0.0f;
    float mCurrent = 0.0f, mTarget = 0.0f, mDirection = 0.0f;
    float mSpeed = 1.0f;
    dvkcore::CMesh mMesh;
    dvkcore::CTexture mDust;
    int mDustSeting = -1;
    std::vector<SPilLayer> mLayers;
    float mObjectAlpha = 1.0f;
};
