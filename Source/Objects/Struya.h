// A stream of water (a jet from a pipe, a trickle from a jug): one mesh drawn once per texture layer,
// each layer scrolling on its own; the jet grows along its length, widens, runs for a set time, then
// narrows and fades out.
#pragma once

#include <dvkcore/Mesh.h>
#include <dvkcore/d3dtypes.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkmath/dvkmath.h>

#include <string>
#include <vector>

struct SStruyaLayer
{
    float offset = 0.0f;
    float speed = 0.0f;
    // The v translation of a two-coordinate texture transform in row 2, column 1.
    dvkmath::Mat4f matrix = dvkmath::Mat4f::Identity();
};

class CStruya : public dvkgame::CBaseGeometryObject
{
  public:
    enum EState
    {
        kOff = -1,
        kGrowing = 0,
        kWidening = 1,
        kRunning = 2,
        kEnding = 3
    };

    explicit CStruya(dvkgame::CGameCore* core);
    ~CStruya() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void LoadTransformForMesh() override;
    void UpdateTempMatrix() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mObjectAlpha; }
    // 0 switches the jet off at once; any other value lets the current run end.
    void Stop(int mode) override;

    virtual void SetState(int repeat, int state, int force);
    virtual int IsOff();

    int GetState() const { return mState; }
    int GetRepeat() const { return mRepeat; }
    float GetLength() const { return mLength; }
    float GetWidth() const { return mWidth; }
    float GetAlphaFactor() const { return mAlphaFactor; }
    float GetRunTimer() const { return mRunTimer; }
    const std::vector<SStruyaLayer>& GetLayers() const { return mLayers; }
    const dvkmath::Mat4f& GetRenderMatrix() const { return mRenderMatrix; }
    const D3DMATERIAL9& GetMaterial() const { return mMaterial; }

  private:
    void Grow(float seconds);
    void End(float seconds);
    void SwitchOff();
    // The render matrix from the factors and the material from the alphas.
    void ApplyFactors();

    dvkcore::CRenderSystem* mRenderSystem = nullptr;
    float mRunTimer = 0.0f;
    float mTimeBegin = 0.0f, mTimeEnd = 0.0f, mTimeScale = 0.0f, mTime = 0.0f;
    D3DMATERIAL9 mMaterial{};
    int mRenderSeting = -1;
    float mLength = 1.0f, mWidth = 1.0f;
    int mState = kOff;
    int mRepeat = 0;
    float mAlphaFactor = 0.0f;
    dvkmath::Mat4f mRenderMatrix = dvkmath::Mat4f::Identity();
    dvkmath::Mat4f mFileTransform = dvkmath::Mat4f::Identity();
    std::vector<SStruyaLayer> mLayers;
    dvkcore::CMesh mMesh;
    float mObjectAlpha = 1.0f;
};
