// The confirmation of a new display mode: 15 seconds to keep it; No, Escape or the end of the countdown
// go back to the previous mode.
#pragma once

#include "Interface/MenuForm.h"

#include <string>

class CSaveOptionsMenu : public CMenuForm
{
  public:
    static constexpr float kCountdownSeconds = 15.0f;

    explicit CSaveOptionsMenu(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    CSaveOptionsMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~CSaveOptionsMenu() override;

    // The frame's part, the label "Text" and the two texts around the number.
    int LoadProperty(TiXmlElement* element) override;
    int Release(int flags = 0) override;
    // Places the dialog, starts its opening and the countdown from 15.
    virtual void Open();

    // The button commands.
    void Yes();
    void No();

    float GetCountdown() const { return mCountdown; }

  protected:
    // The countdown (after the opening), the question with the seconds left.
    void UpdateOpened(float dt, dvkgame::CMouseCursor* cursor) override;

  private:
    void Setup();
    void ShowText(const wchar_t* separator);

    dvkgame::CGUIBaseObject* mText = nullptr;
    std::wstring mBefore;
    std::wstring mAfter;
    float mCountdown = kCountdownSeconds;
};

extern CSaveOptionsMenu* gSaveOptionsMenu;
