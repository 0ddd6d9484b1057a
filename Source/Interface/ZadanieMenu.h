// The task-tip popup of the game panel: a small form with the text label "L_Text" and the close hit mesh
// "diary_tip_close_T". It holds one pending tip and shows it when it is hidden.
#pragma once

#include <dvkgame/GUIForm.h>

#include <string>

class CZadanieMenu : public dvkgame::CGUIForm
{
  public:
    CZadanieMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent);

    // The cursor is over the popup's close hit mesh while the popup is shown.
    virtual bool IsCursorOver(dvkgame::CMouseCursor* cursor);
    void ClearState() override;
    // Stores the pending tip (kind 0 new task, 1 task done); a second call before it shows replaces it.
    virtual void SetTip(const std::wstring& text, int kind);
    // 1 in the frame the popup starts to close, else 0.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    void Render() override;

  protected:
    std::wstring mPendingText;
    int mPendingKind = 0;
    bool mShown = false;
    float mShownTime = 0.0f;
};
