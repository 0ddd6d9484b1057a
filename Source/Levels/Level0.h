// Level 0: "a_hint_portal" shows the portal hint in the scene's hint box.
#pragma once

#include "Levels/BaseLevel.h"

class CLevel0 : public CBaseLevel
{
  public:
    CLevel0();
    ~CLevel0() override;

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // "HintPortal" also goes into the hint box, pointing at the portal; every id then queues the message.
    int ShowMessage(const std::wstring& textId) override;
};
