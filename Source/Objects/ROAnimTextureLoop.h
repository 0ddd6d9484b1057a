// One model with a numbered series of up to 32 textures, one put on the model at a time, cycling at a
// set rate forwards or backwards.
#pragma once

#include <dvkcore/Texture.h>
#include <dvkgame/BaseGeometryObject.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace dvkgame
{
// Holds the state of a texture flip-book: one owned model, a fixed array of texture slots, and the
// phase, speed and direction that select a slot. The two Load overloads have separate jobs, the
// XML one configuring the object and the flags one loading the resources of what was configured.
// The private colour step pushes mColor into the model's material whenever that colour is set.
class CStaticObject3D;
}

class CROAnimTextureLoop : public dvkgame::CBaseGeometryObject
{
  public:
    static constexpr int kMaxFrames = 32;

    explicit CROAnimTextureLoop(dvkgame::CGameCore* core);
    ~CROAnimTextureLoop() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void SetAlpha(float alpha) override;
    void Stop(int mode) override;
    void UpdateTempMatrix() override;

    int GetCountKadr() const { return mCountKadr; }
    int GetLoadedTextures() const;
    float GetPhase() const { return mPhase; }
    int GetPlayState() const { return mPlayState; }
    uint32_t GetColor() const { return mColor; }
    dvkgame::CStaticObject3D* GetModel() const { return mModel.get(); }
    // The index is not checked: it must lie from 0 to kMaxFrames - 1.
    const dvkcore::CTexture& GetTexture(int i) const { return mTextures[size_t(i)]; }

  private:
    void ApplyColour();

    dvkgame::CGameCore* mGameCore = nullptr;
    std::unique_ptr<dvkgame::CStaticObject3D> mModel;
    std::array<dvkcore::CTexture, kMaxFrames> mTextures;
    float mSpeed = 1.0f;
    // Runs from 0 up to 1 forwards and from 0 down to -1 backwards.
    float mPhase = 0.0f;
    int mCountKadr = 0;
    uint32_t mColor = 0xFFFFFFFF;
    int mNapr = 1;
    // Update advances the phase only at 1; Stop and a zero Infinity set 2.
    int mPlayState = 1;
    int mInfinity = 1;
    std::wstring mTextreName;
    std::wstring mTextreName2;
};
