// A creature or object kept alive: a still model while idle and, at random intervals, one animation
// picked at random from up to ten; one animation can be marked as the click reaction that level scripts
// play on demand.
#pragma once

#include <dvkgame/BaseGeometryObject.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace dvkgame
{
class CModelAnimation3D;
class CStaticObject3D;
} // namespace dvkgame

class CROModelAnimatoinList : public dvkgame::CBaseGeometryObject
{
  public:
    static constexpr int kMaxAnimations = 10;

    explicit CROModelAnimatoinList(dvkgame::CGameCore* core);
    ~CROModelAnimatoinList() override;

    int Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags) override;
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void SetAlpha(float alpha) override;
    void UpdateTempMatrix() override;

    virtual void GetUsedModels(std::vector<std::wstring>& names);
    // Plays the click animation at once, interrupting the idle wait or another animation.
    void PlayClickAnim();

    // -1 while idle.
    int GetPlayingSlot() const { return mPlaying; }
    int GetCount() const { return mCount; }
    int GetClickMode() const { return mClickMode; }
    int GetClickSlot() const { return mClickSlot; }
    float GetTimer() const { return mTimer; }
    dvkgame::CStaticObject3D* GetStill() const { return mStill.get(); }
    dvkgame::CModelAnimation3D* GetAnimation(int slot) const;
    const std::wstring& GetAnimationName(int slot) const;

  private:
    float NextInterval() const;
    // Plays slot `slot`, or goes idle at once when it holds no animation.
    void PlaySlot(int slot);

    dvkgame::CGameCore* mGameCore = nullptr;
    std::unique_ptr<dvkgame::CStaticObject3D> mStill;
    float mTimer = 0.0f;
    float mT1 = 1.0f, mT2 = 2.0f;
    int mCount = 0;
    std::array<std::unique_ptr<dvkgame::CModelAnimation3D>, kMaxAnimations> mAnimations;
    std::array<std::wstring, kMaxAnimations> mNames;
    int mPlaying = -1;
    int mClickMode = 0;
    int mClickSlot = 0;
};
