// A model (a tree, a sign on a chain) swaying gently about its vertical axis on a sine; the amplitude
// can ride in the model's own name ("Tree_big_5" sways 5 degrees).
#pragma once

#include <dvkgame/BaseGeometryObject.h>
#include <dvkmath/dvkmath.h>

#include <memory>
#include <string>
#include <vector>

namespace dvkgame
{
class CStaticObject3D;
}

class CROSimpleDerevo : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CROSimpleDerevo(dvkgame::CGameCore* core);
    ~CROSimpleDerevo() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void SetAlpha(float alpha) override;
    void LoadTransformForMesh() override;
    void UpdateTempMatrix() override;

    virtual void GetUsedModels(std::vector<std::wstring>& names);

    dvkgame::CStaticObject3D* GetModel() const { return mModel.get(); }
    // Radians.
    float GetAmplituda() const { return mAmplituda; }
    float GetStartPhase() const { return mPhase; }

  private:
    void TakeLocation();

    float mAmplituda;
    float mChastota = 2.0f;
    float mPhase = 0.0f;
    float mAngle = 0.0f;
    dvkmath::Vec3f mRest;
    std::unique_ptr<dvkgame::CStaticObject3D> mModel;
    dvkgame::CGameCore* mGameCore = nullptr;
};
