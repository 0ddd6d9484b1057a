// Level 36: on "a_babax" the stone bursts into its 20 fragments.
#pragma once

#include "Levels/BaseLevel.h"
#include "Levels/LevelEffects.h"

class CLevel36 : public CBaseLevel
{
  public:
    CLevel36();
    ~CLevel36() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;

    const FragmentList& GetFragments() const { return mFragments; }

  private:
    FragmentList mFragments;
};
