// Falling leaves drifting across the picture: each leaf enters beyond one edge, travels with a velocity
// drawn around a main direction, swings on a pendulum arc while tilting, leaves beyond the opposite side
// and enters again with new random values. Up to ten leaf models are shared by all leaves.
#pragma once

#include <dvkgame/BaseGeometryObject.h>
#include <dvkmath/dvkmath.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace dvkgame
{
class CStaticObject3D;
}

struct SLeaf
{
    dvkgame::CStaticObject3D* mModel = nullptr;
    dvkmath::Vec3f mStart;
    dvkmath::Vec3f mVelocity;
    dvkmath::Vec3f mPosition;
    float mRadius = 0.0f;
    float mAmplitude = 0.0f;
    float mTiltAmplitude = 0.0f;
    float mSwingSpeed = 0.0f;
    float mTime = 0.0f;
    float mTilt = 0.0f;
    float mLife = 0.0f;
    float mScale = 0.0f;
};

class CROListopad : public dvkgame::CBaseGeometryObject
{
  public:
    static constexpr int kMaxModels = 10;
    // More leaves than this would only exhaust memory; a picture holds far fewer.
    static constexpr int kMaxLeaves = 10000;

    explicit CROListopad(dvkgame::CGameCore* core);
    ~CROListopad() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void SetAlpha(float alpha) override;
    void SetWorldMatrix3D(const dvkmath::Mat4f& world) override;
    void SetLocationMatrix3D(const dvkmath::Mat4f& location) override;

    // Gives leaf i new random values; `randomStart` spreads it along its path.
    void Spawn(SLeaf& leaf, bool randomStart);

    int GetModelCount() const { return mModelCount; }
    std::vector<SLeaf>& Leaves() { return mLeaves; }
    const dvkmath::Vec3f& GetVMinus() const { return mVMinus; }
    const dvkmath::Vec3f& GetVPlus() const { return mVPlus; }

  private:
    dvkgame::CGameCore* mGameCore = nullptr;
    int mModelCount = 0;
    float mScale = 0.7f, mAddScale = 0.3f;
    float mMargin = 50.0f;
    float mR = 100.0f, mAddR = 10.0f;
    float mRazmah = 0.9f;
    float mRot3D = 0.0f;
    dvkmath::Vec3f mVMinus, mVPlus;
    int mNum = 100;
    std::array<std::unique_ptr<dvkgame::CStaticObject3D>, kMaxModels> mModels;
    dvkmath::Mat4f mOwnLocation = dvkmath::Mat4f::Identity();
    std::vector<SLeaf> mLeaves;
    float mObjectAlpha = 1.0f;
};
