// A dialog portrait: one side of the screen, a character selected on it, its state bits and a slide in
// ("Open") or out ("Close"). Portraits hold no models in this game, so they draw nothing; their slide
// timing paces the dialog's sub-steps.
#pragma once

#include <dvkgame/BaseObject.h>
#include <dvkmath/dvkmath.h>

#include <memory>
#include <string>
#include <vector>

namespace dvkgame
{
class CBaseGeometryObject;
}

// What differs between the two sides: the characters and the slide points.
struct SPersonagSide
{
    std::vector<std::wstring> characters;
    dvkmath::Vec3f openStart;
    dvkmath::Vec3f openEnd;
    dvkmath::Vec3f closeEnd;
};

class CBasePersonag : public dvkgame::CBaseObject
{
  public:
    CBasePersonag(dvkgame::CGameCore* core, SPersonagSide side);
    ~CBasePersonag() override;

    int Load(unsigned long) override { return 1; }
    using dvkgame::CBaseObject::Load;
    int UnLoad(unsigned long) override { return 1; }
    void Render() override;
    // The slide step; 1 while sliding.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    void OnEvent(int, void*) override {}

    // 1 for "Def", else 0.
    virtual int GetStateMask(const std::wstring& state) const;
    // "Open" 1, "Close" 2, else 0.
    virtual int GetMoveCode(const std::wstring& move) const;
    virtual int SetPersonag(const std::wstring& name);
    virtual void SetState(const std::wstring& state);
    virtual void SetMove(const std::wstring& move);
    // Releases the models; 1.
    virtual int Init();
    virtual int Reset();
    virtual void UpdateIdle(float, dvkgame::CMouseCursor*) {}
    // The character's index on this side, -1 for another name.
    virtual int GetPersonagIndex(const std::wstring& name) const;

    int GetMove() const { return mMove; }
    int GetStateBits() const { return mState; }
    int GetCharacter() const { return mCharacter; }
    const dvkmath::Vec3f& GetPosition() const { return mPosition; }
    float GetSlide() const { return mSlide; }

  protected:
    // The selected character's model when it is shown, else null.
    dvkgame::CBaseGeometryObject* ShownModel() const;

    SPersonagSide mSide;
    int mMove = 0;
    int mState = 0;
    std::vector<std::unique_ptr<dvkgame::CBaseGeometryObject>> mModels; // one per character, none loaded
    dvkmath::Vec3f mPosition{0.0f, 0.0f, 0.0f};
    dvkmath::Vec3f mScale{0.0f, 0.0f, 0.0f};
    float mAlpha = 1.0f;
    dvkmath::Vec3f mSlideStart{0.0f, 0.0f, 0.0f};
    dvkmath::Vec3f mSlideEnd{0.0f, 0.0f, 0.0f};
    float mSlide = 0.0f;
    int mCharacter = -1;
};
