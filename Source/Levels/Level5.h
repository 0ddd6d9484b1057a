// Level 5: the bush bursts into fragments on "a_serp"; the seagull plays its click animation on
// "a_chaika". Both events count as handled.
#pragma once

#include "Levels/BaseLevel.h"
#include "Levels/LevelEffects.h"

class CLevel5 : public CBaseLevel
{
  public:
    CLevel5();
    ~CLevel5() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;

    const FragmentList& GetFragments() const { return mFragments; }

  private:
    void BuildFragments();

    FragmentList mFragments;
};
