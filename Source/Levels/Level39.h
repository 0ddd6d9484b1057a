// Level 39: the wall ("a_vzriv") and the chain ("a_cep") burst into fragments, each from its own list;
// the ball and its mount shrink while the pointer is shown.
#pragma once

#include "Levels/BaseLevel.h"
#include "Levels/LevelEffects.h"

class CLevel39 : public CBaseLevel
{
  public:
    CLevel39();
    ~CLevel39() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;

    const FragmentList& GetFragments() const { return mFragments; }
    const FragmentList& GetFragments2() const { return mFragments2; }

  private:
    void BuildWall();
    void BuildChain();
    void ShrinkBall();

    FragmentList mFragments;  // the wall
    FragmentList mFragments2; // the chain
};
