// Hand-scripted shots "MEMCHANGE" and "MEMCHANGEBACK": ten pictures follow each other ever faster
// (1, 1/2 ... 1/10 s), each shrinking from 1.2 to 1.0 under a white flash, ending on full white.
#pragma once

#include "Roliki/BaseRolik.h"

namespace dvkgame
{
class CBaseGeometryObject;
}

class CRolikMemChange : public CBaseRolik
{
  public:
    // With `forward` the pictures run "m1" to "m10", else "m10" to "m1".
    CRolikMemChange(dvkgame::CGameCore* core, bool forward);
    void Render() override { RenderShot(); }
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int LoadShot(unsigned long flags, const std::wstring& file) override;
    int Start() override;

    static float Duration(int picture) { return 1.0f / float(picture + 1); }
    static constexpr int kPictures = 10;

    bool mForward = true;
    float mClock = 0.0f;
    dvkgame::CBaseGeometryObject* mPictures[kPictures] = {};
    dvkgame::CBaseGeometryObject* mWhite = nullptr;
    dvkgame::CBaseGeometryObject* mW = nullptr;

  private:
    void SetWhite(float alpha);
};
