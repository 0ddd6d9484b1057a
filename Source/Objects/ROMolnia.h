// A lightning flash: at random intervals a thunder sound and up to ten models (bolts, sky glow, lit
// parts of the scene) drawn under a fixed 0.8-second brightness envelope. The L key fires a flash.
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

class CROMolnia : public dvkgame::CBaseGeometryObject
{
  public:
    static constexpr int kMaxModels = 10;
    // The key that fires a flash (virtual key L), in its released state.
    static constexpr int kFlashKey = 0x4C;

    explicit CROMolnia(dvkgame::CGameCore* core);
    ~CROMolnia() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void LoadTransformForMesh() override;
    void SetAlpha(float alpha) override;
    float GetAlpha() const override { return mObjectAlpha; }
    void UpdateTempMatrix() override;

    virtual void GetUsedModels(std::vector<std::wstring>& names);

    // The mesh alphas of one drawing at time t since the flash: one entry per model draw, in order
    // (slot, alpha); the envelope's phases overlap, so a model may be drawn twice.
    struct SDraw
    {
        int slot;
        float alpha;
    };
    std::vector<SDraw> Envelope(float t) const;

    float GetTimer() const { return mTimer; }
    float GetInterval() const { return mInterval; }
    float GetStrength() const { return mStrength; }
    int GetCount() const { return mCount; }
    const std::wstring& GetSoundName() const { return mSound; }
    dvkgame::CStaticObject3D* GetModel(int slot) const;
    void SetTimer(float t) { mTimer = t; }

  private:
    bool HasSound() const { return mSound.size() >= 2; }
    void DrawNext();
    void TakeLocation(dvkgame::CStaticObject3D& model);

    float mTime1 = 1.0f, mTime2 = 1.0f;
    float mAlpha1 = 0.5f, mAlpha2 = 1.0f;
    std::wstring mSound;
    std::array<std::unique_ptr<dvkgame::CStaticObject3D>, kMaxModels> mModels;
    std::array<float, kMaxModels> mFactors{};
    std::array<int, kMaxModels> mIsMoln{};
    int mCount = 0;
    float mTimer = 0.0f;
    float mInterval = 1.0f;
    float mStrength = 1.0f;
    float mObjectAlpha = 1.0f;
    float mTimeKoef = 1.0f;
    dvkgame::CGameCore* mGameCore = nullptr;
};
