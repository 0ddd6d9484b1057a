// The tutorial's crowbar region: a chain of hint boxes teaches the panel's tabs, the crowbar in the panel,
// the lock to use it on and the crowbar left in the lock; while one of the last two is shown only the
// events of the hinted object get through.
#pragma once

#include "Regions/BaseRegion.h"

class CLevel3Region2 : public CBaseRegion
{
  public:
    // 0 when the event is held back or consumed here, 1 when it goes on.
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // Shows a tutorial hint's box, then the scene base's message; 0 while the player wants no tips.
    int ShowMessage(const std::wstring& textId) override;
    // Letting go of the crowbar while the lock is hinted raises "a_del_lom".
    void OnItemDragEnd(const std::wstring& item) override;

    const std::wstring& GetMessageText() const { return mMessageText; }

  private:
    // While the hint `message` is shown, only the events of one object pass; its completing event ends
    // the hint. False when the event is held back.
    bool PassGuarded(const std::wstring& event, const wchar_t* message, const wchar_t* kind,
                     const wchar_t* name, const wchar_t* object, const wchar_t* doneEvent);
};
