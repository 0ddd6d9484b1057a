// Level 21: on "a_okno" the window bursts into its 23 glass splinters.
#pragma once

#include "Levels/BaseLevel.h"
#include "Levels/LevelEffects.h"

class CLevel21 : public CBaseLevel
{
  public:
    CLevel21();
    ~CLevel21() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;

    const FragmentList& GetFragments() const { return mFragments; }

  private:
    FragmentList mFragments;
};
