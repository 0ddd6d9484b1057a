// A reflection on water that ripples: every 0.033 s the model's vertices are bent sideways by a sine
// wave travelling along its depth, always from the x coordinates taken at load.
#pragma once

#include "Objects/SingleModelEffect.h"

#include <memory>
#include <string>
#include <vector>

class CROOtragenie : public CSingleModelEffect
{
  public:
    // Seconds between two rewrites of the vertices.
    static constexpr float kStep = 0.033f;

    explicit CROOtragenie(dvkgame::CGameCore* core);
    ~CROOtragenie() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    using CSingleModelEffect::Load;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mAlphaOwn; }
    void LoadTransformForMesh() override;

    const std::vector<float>& GetBaseX() const { return mBaseX; }
    float GetPhase() const { return mPhase; }
    int GetRewrites() const { return mRewrites; }
    float GetStopFraction() const { return mStop; }

  private:
    void Rewrite();

    std::vector<float> mBaseX;
    int mVertexCount = 0;
    float mPhase = 0.0f;
    float mTimer = 0.0f;
    float mAlphaOwn = 0.85f;
    float mAmplituda = 1.5f;
    float mStop = 0.0f;
    float mSkorost = 5.0f;
    float mKoef = 1.3f;
    int mRewrites = 0;
};
