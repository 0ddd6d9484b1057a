// A model whose texture slides across it at a constant speed (flowing water, drifting mist), through a
// texture transform applied only while the model is drawn; started, reversed and stopped by commands.
#pragma once

#include "Objects/SingleModelEffect.h"

#include <memory>
#include <string>

namespace dvkcore
{
class CRenderSystem;
}

// Draws the model with its texture moved by (u, v) through the stage-0 texture transform; the model's
// own setting is bound first (it switches texture transforms off), the transform after it.
void RenderScrolledTexture(dvkcore::CRenderSystem& render, dvkgame::CStaticObject3D& model, float u, float v);

class CROMoveTexture : public CSingleModelEffect
{
  public:
    explicit CROMoveTexture(dvkgame::CGameCore* core);
    ~CROMoveTexture() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    using CSingleModelEffect::Load;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    void SetAlpha(float alpha) override;
    // 1 stands the scroll still; with Infinity 0 any value does.
    void Stop(int mode) override;

    // Scrolls from offset 0, backwards when `reverse` is nonzero.
    void Play(int reverse);

    float GetU() const { return mU; }
    float GetV() const { return mV; }
    float GetVx() const { return mVx; }
    float GetVy() const { return mVy; }
    int GetPlayState() const { return mPlayState; }
    int GetDirection() const { return mDirection; }

  private:
    static void Advance(float& offset, float speed);

    float mVx = 0.0f, mVy = 0.0f;
    float mDx = 0.0f, mDy = 0.0f;
    float mU = 0.0f, mV = 0.0f;
    float mAlphaOwn = 1.0f;
    int mInfinity = 1;
    int mPlayState = 1;
    int mDirection = 1;
};
