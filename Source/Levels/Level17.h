// Level 17: on "a_stena" the wall bursts into its six fragments.
#pragma once

#include "Levels/BaseLevel.h"
#include "Levels/LevelEffects.h"

class CLevel17 : public CBaseLevel
{
  public:
    CLevel17();
    ~CLevel17() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;

    const FragmentList& GetFragments() const { return mFragments; }

  private:
    void BuildFragments();

    FragmentList mFragments;
};
