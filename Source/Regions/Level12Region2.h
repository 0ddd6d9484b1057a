// The code lock of the chest of drawers: four number wheels turned by clicks and a button that opens the
// chest when the wheels show 7-2-5-1.
#pragma once

#include "Regions/BaseRegion.h"

class CLevel12Region2 : public CBaseRegion
{
  public:
    static constexpr int kWheels = 4;

    CLevel12Region2();

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // Rolls the wheels towards their targets, then the region's frame.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    // The wheels with their texture offset; every other object as the scene base draws it.
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    int GetWheelValue(int wheel) const { return mWheelValue[wheel]; }
    float GetWheelOffset(int wheel) const { return mWheelOffset[wheel]; }
    float GetWheelTarget(int wheel) const { return mWheelTarget[wheel]; }
    int IsOpened() const { return mOpened; }

  private:
    void StartVisit();
    int TurnWheel(int wheel);
    int PressButton();
    // The wheel drawn by that render object, -1 for another object.
    static int WheelOf(const std::wstring& name);

    int mWheelValue[kWheels] = {};
    float mWheelOffset[kWheels] = {};
    float mWheelTarget[kWheels] = {};
    int mOpened = 0;
};
