// The engine GUI form every menu is, as the game object updates and draws it, with the frame the menu
// dialogs share: the eased zoom-and-fade opening and closing, the screen request handed over when the
// closing ends, and Escape as the dialog's cancel command.
#pragma once

#include <dvkgame/GUIForm.h>
#include <dvkmath/dvkmath.h>

#include <string>

namespace dvkgame
{
class CMouseCursor;
}

class CMenuForm : public dvkgame::CGUIForm
{
  public:
    // Where a dialog comes from when it opens and where, at what scale, it goes when it closes.
    struct SMotion
    {
        dvkmath::Vec3f openFrom{636.0f, 420.0f, 0.0f};
        dvkmath::Vec3f closeTo{150.0f, 320.0f, 0.0f};
        float closeScale = 0.2f;
    };
    // When Escape is tested against the form's own update.
    enum class EEscape
    {
        AfterUpdate,
        BeforeUpdate,
    };

    // The rest point of every dialog on the 1024 x 768 virtual screen.
    static constexpr float kRestX = 516.0f;
    static constexpr float kRestY = 380.0f;

    // The dialogs' motions: from the lower right, away to the left (the profile menus, the options over
    // the main menu, the credits, the gallery; the default); from the lower left (the pause menu, the
    // video-mode confirmation); from the top (the options over the paused game, and the quit dialog,
    // which shrinks further).
    static inline const SMotion kMotionSide{{636.0f, 420.0f, 0.0f}, {150.0f, 320.0f, 0.0f}, 0.2f};
    static inline const SMotion kMotionLowerLeft{{100.0f, 600.0f, 0.0f}, {0.0f, 380.0f, 0.0f}, 0.5f};
    static inline const SMotion kMotionTop{{516.0f, -200.0f, 0.0f}, {0.0f, 380.0f, 0.0f}, 0.5f};
    static inline const SMotion kMotionQuit{{516.0f, -200.0f, 0.0f}, {0.0f, 380.0f, 0.0f}, 0.2f};

    explicit CMenuForm(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    CMenuForm(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);

    // The engine form's result; then the reference point (516, 388) and an idle animation.
    int LoadProperty(TiXmlElement* element) override;
    // While opening or closing: one animation step and 0. Otherwise the form's update (its buttons run
    // their commands), the dialog's own work and Escape; the form's result.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;

    // One step of the running opening or closing animation; dt already scaled by the game speed.
    virtual void UpdateOpenClose(float dt);
    // Clears the form state and starts the closing; 1.
    virtual int StartClose();

    // 1 opening, 2 opening over the game, 0 idle, -1 closing, -2 closing towards the game.
    int GetAnimState() const { return mAnimState; }
    float GetAnimPhase() const { return mAnimPhase; }

  protected:
    // The end of every dialog's Open: the form state cleared (unless told not to), the opening started.
    void StartOpen(int animState = 1, bool clearState = true);
    // The dialog at its rest point, fully shown, without animation.
    void ShowAtRest();
    // Writes the screen to request when the closing ends and starts the closing.
    void CloseRequesting(int state);
    // The motion of states 1 / -1, and of 2 / -2 (the dialog over the paused game).
    void SetMotion(const SMotion& motion) { mMotion = motion; }
    void SetMotionOverGame(const SMotion& motion) { mMotionOverGame = motion; }
    // The command Escape runs; an empty name makes Escape do nothing.
    void SetCancelCommand(const std::wstring& name, EEscape when = EEscape::AfterUpdate);
    // Runs a command of the form's script functions as a click would; false when it cannot run.
    bool RunCommand(const std::wstring& name);
    // Escape went down this frame (false without input).
    bool EscapePressed() const;

    // The dialog's own per-frame work while it is open and idle, after the form's update.
    virtual void UpdateOpened(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) {}
    // Whether Escape runs the cancel command in the current screen.
    virtual bool EscapeCancels() const { return true; }
    // Each animation step, before the scale and position: the shown fraction (e opening, 1 - e closing).
    virtual void OnOpenCloseStep(float /*shown*/) {}
    // The closing has ended and its request has been handed over.
    virtual void OnClosed() {}

    int mAnimState = 0;
    float mAnimPhase = 0.0f;

  private:
    void StepOpening(float dt);
    void StepClosing(float dt);
    void Place(float scale, const dvkmath::Vec3f& position);
    void RunCancel();

    SMotion mMotion;
    SMotion mMotionOverGame;
    std::wstring mCancelCommand;
    EEscape mEscapeWhen = EEscape::AfterUpdate;
};
