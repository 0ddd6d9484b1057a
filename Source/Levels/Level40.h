// Level 40: the matchbox carried from the panel strikes a match; the level draws it burning at the cursor,
// and a flame brought near the switch lights it, with a glow flying there and staying.
#pragma once

#include "Levels/BaseLevel.h"

class CLevel40 : public CBaseLevel
{
  public:
    CLevel40();
    ~CLevel40() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // Draws the matchbox's match at the cursor instead of the panel's item; other items as the level does.
    bool OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point) override;
    void OnItemDragEnd(const std::wstring& item) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    int GetMatchState() const { return mMatchState; }
    float GetGlowTime() const { return mGlowTime; }

  private:
    int mMatchState = 1; // 0 not struck, 1 struck, 2 burning on the cursor, 3 switch reached (saved)
    float mGlowTime = 1.0f;
    dvkmath::Vec3f mGlowFrom{443.0f, 0.0f, 223.0f};
    dvkmath::Vec3f mGlowTo{443.0f, 0.0f, 223.0f};
};
