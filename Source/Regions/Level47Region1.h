// The door with the animal figures: the figures, the door tiles and the tile lights float like the rays
// close-ups; when the statuette is placed the figures shrink away in a second and the door tiles grow in
// the next.
#pragma once

#include "Regions/BaseRegion.h"

class CLevel47Region1 : public CBaseRegion
{
  public:
    CLevel47Region1();

    // "a_model_init" marks the drawn objects and resets the swap, "a_statuetka" starts it and a taken door
    // tile puts the scales back; every event answers 1.
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // Turns the tile lights and runs the swap, then the region's frame.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    float GetTime() const { return mTime; }
    float GetFigureScale() const { return mFigureScale; }
    float GetTileScale() const { return mTileScale; }
    int IsSwapping() const { return mSwapping; }

  private:
    void ResetScales();
    void UpdateSwap(float dt);

    float mTime = 0.0f;
    float mFigureScale = 1.0f;
    float mTileScale = 0.0f;
    int mSwapping = 0;
};
