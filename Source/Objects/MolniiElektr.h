// Electric discharges: bolt models flashing up at random moments and fading out, a glow model that
// lights up with every flash and fades more slowly, and a named sound played with each flash.
#pragma once

#include <dvkgame/BaseGeometryObject.h>

#include <memory>
#include <string>
#include <vector>

namespace dvkgame
{
class CStaticObject3D;
}

struct SElektrEntry
{
    int mKind = 0; // 0 bolt, 1 place of the glow
    std::unique_ptr<dvkgame::CStaticObject3D> mModel;
    int mActive = 0;
    float mIntensity = 0.0f;
};

class CMolniiElektr : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CMolniiElektr(dvkgame::CGameCore* core);
    ~CMolniiElektr() override;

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
    void Stop(int mode) override;
    void UpdateTempMatrix() override;

    virtual void GetUsedModels(std::vector<std::wstring>& names);
    virtual void Activate(bool force);

    const std::vector<SElektrEntry>& GetEntries() const { return mEntries; }
    dvkgame::CStaticObject3D* GetGlow() const { return mGlow.get(); }
    bool GetGlowOn() const { return mGlowOn; }
    float GetGlowIntensity() const { return mGlowIntensity; }
    int GetState() const { return mState; }
    int GetCountRender() const { return mCountRender; }
    // The glow's passes a frame: each draws it once more, so a count from data is capped.
    static constexpr int kMaxCountRender = 16;
    // Draws made by the last Render (bolts and glow passes).
    int GetLastDraws() const { return mDraws; }

  private:
    void Darken();
    static void SetModelAlpha(dvkgame::CStaticObject3D& model, float alpha);

    std::vector<SElektrEntry> mEntries;
    std::unique_ptr<dvkgame::CStaticObject3D> mGlow;
    float mSpeedUnv = 1.0f;
    float mSpeedUnvZasv = 1.0f;
    float mGlowIntensity = 0.0f;
    float mKoefRand = 0.5f;
    bool mGlowOn = false;
    int mCountRender = 1;
    std::wstring mNameSound;
    int mState = 0;
    float mObjectAlpha = 1.0f;
    int mDraws = 0;
};
