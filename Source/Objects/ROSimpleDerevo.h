// A model (a tree, a sign on a chain) swaying gently about its vertical axis on a sine; the amplitude
// can ride in the model's own name ("Tree_big_5" sways 5 degrees).
#pragma once

#include "Objects/SingleModelEffect.h"

#include <dvkmath/dvkmath.h>

#include <memory>
#include <string>
#include <vector>

class CROSimpleDerevo : public CSingleModelEffect
{
  public:
    explicit CROSimpleDerevo(dvkgame::CGameCore* core);
    ~CROSimpleDerevo() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    using CSingleModelEffect::Load;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    void SetAlpha(float alpha) override;
    void LoadTransformForMesh() override;

    virtual void GetUsedModels(std::vector<std::wstring>& names);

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
};
