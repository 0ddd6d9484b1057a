// A cut-scene object showing a sequence of models, one per frame of a recorded animation, with a wave of
// alpha travelling along the sequence (once, or round and round).
#pragma once

#include <dvkgame/BaseGeometryObject.h>

#include <memory>
#include <vector>

namespace dvkgame
{
class CStaticObject3D;
}

class CAnimAlpha : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CAnimAlpha(dvkgame::CGameCore* core);
    ~CAnimAlpha() override;

    int Load(unsigned long flags) override;
    using dvkgame::CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    void SetAlpha(float alpha) override { mAlpha = alpha; }
    float GetAlpha() const override { return mAlpha; }
    void SetPosition3D(const dvkmath::Vec3f& position) override;
    void SetWorldMatrix3D(const dvkmath::Mat4f& world) override;
    void SetLocationMatrix3D(const dvkmath::Mat4f& location) override;

    // Restarts the wave; `loop` makes it wrap around.
    virtual void Play(int loop);
    // Reads the settings and the models of the animation; 0, or E_FAIL.
    virtual int LoadAnimAlpha(TiXmlElement* element, unsigned long flags);
    virtual void ClearModels();

    // A model's weight at a wave position (no wrap).
    float Weight(float distance) const;
    // The wave position for the current clock.
    float WavePosition() const;
    size_t GetCountModels() const { return mModels.size(); }
    dvkgame::CStaticObject3D* GetModel(size_t i) const { return mModels[i].get(); }

    float mStart = 0.0f;
    float mLength = 1.0f;
    float mTop = 0.0f;
    float mBottom = 1.0f;
    float mClock = 0.0f;
    bool mLoop = false;
    int mRenderMode = 1; // 0 plain, 1 overlay, 2 nothing

  private:
    std::vector<std::unique_ptr<dvkgame::CStaticObject3D>> mModels;
};
