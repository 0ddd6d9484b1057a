// A cut-scene list entry that draws nothing: its Render switches the depth test on or off for whatever
// the shot draws after it.
#pragma once

#include <dvkgame/BaseGeometryObject.h>

class CRZSwitch : public dvkgame::CBaseGeometryObject
{
  public:
    explicit CRZSwitch(dvkgame::CGameCore* core);
    ~CRZSwitch() override;

    void Render() override;
    int Update(float seconds, dvkgame::CMouseCursor* cursor) override;

    // From a shot entry's Value: 1 switches the test on, any other value off.
    void SetValue(int value) { mOn = value == 1 ? 1 : 0; }
    int GetOn() const { return mOn; }

  private:
    int mOn = 0;
};
