// An engine animated model in place of a scene model, playing one of its animations once or in a loop,
// with or without blending.
#pragma once

#include <dvkgame/BaseGeometryObject.h>
#include <dvkmath/dvkmath.h>

#include <memory>
#include <string>

namespace dvkgame
{
class CModelAnimation3D;
}

class CAnimObject3D : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CAnimObject3D(dvkgame::CGameCore* core);
    ~CAnimObject3D() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override;
    void Stop(int mode) override;
    void UpdateTempMatrix() override;
    void LoadTransformForMesh() override;

    // The play operations the scene's Run command picks by its parameter 0 to 4.
    virtual void Play();
    virtual void PlayOnce();
    virtual void PlayLoop();
    virtual void PlayBlend();
    virtual void PlayBlendLoop();
    // Play operation `index` (0 to 4); other values do nothing.
    void PlayByIndex(int index);

    dvkgame::CModelAnimation3D* GetModel() const { return mModel.get(); }
    int GetLoop() const { return mLoop; }
    int GetBlend() const { return mBlend; }

  private:
    std::unique_ptr<dvkgame::CModelAnimation3D> mModel;
    std::wstring mAnimation;
    int mLoop = 1;
    int mBlend = 0;
    dvkmath::Mat4f mModelTransform = dvkmath::Mat4f::Identity();
};
