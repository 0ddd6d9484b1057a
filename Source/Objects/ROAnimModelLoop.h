// A numbered series of up to 40 static models drawn one at a time, cycling at a set rate, forwards or
// backwards, free-running or started on command.
#pragma once

#include <dvkgame/BaseGeometryObject.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace dvkgame
{
class CStaticObject3D;
}

// The frame index of a flip-book phase: p = phase + 1 backwards, trunc((count - 0.001) p), kept in range.
int FlipBookIndex(float phase, int direction, int count);

class CROAnimModelLoop : public dvkgame::CBaseGeometryObject
{
  public:
    static constexpr int kMaxFrames = 40;

    explicit CROAnimModelLoop(dvkgame::CGameCore* core);
    ~CROAnimModelLoop() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void LoadTransformForMesh() override;
    void SetAlpha(float alpha) override;
    void Stop(int mode) override;
    void UpdateTempMatrix() override;

    virtual void GetUsedModels(std::vector<std::wstring>& names);
    // Starts the cycle; a nonzero `reverse` runs it backwards. The phase is kept.
    void Play(int reverse);

    int GetCountKadr() const { return mCountKadr; }
    float GetPhase() const { return mPhase; }
    int GetPlayState() const { return mPlayState; }
    int GetDirection() const { return mNapr; }
    int GetLoadedCount() const;
    // The slot drawn now, -1 when none.
    int GetShownIndex() const;

  private:
    std::array<std::unique_ptr<dvkgame::CStaticObject3D>, kMaxFrames> mModels;
    int mCountKadr = 0;
    float mSpeed = 1.0f;
    float mPhase = 0.0f;
    int mPlayState = 1;
    int mNapr = 1;
    int mInfinity = 1;
};
