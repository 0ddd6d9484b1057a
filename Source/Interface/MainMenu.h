// The main menu over its animated background scene: the start-screen intro that zooms out into the menu,
// the buttons that request the game's screens, the greeting, the menu sounds and the two hover glows.
#pragma once

#include "Interface/MenuForm.h"

#include <memory>

class CInterfaceBack;

namespace dvkgame
{
class CGameSoundSystem;
}

class CMainMenu : public CMenuForm
{
  public:
    // The button commands are registered only when the form has script functions (a core).
    explicit CMainMenu(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    CMainMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~CMainMenu() override;

    void Render() override;
    // Outside the intro: the form's update (its commands run inside), Escape as Exit, the glows of the
    // buttons no longer hovered go out; the form's result. 0 during the intro.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    int LoadProperty(TiXmlElement* element) override;
    // The form, then the background scene "Data\Interface\Main_menu_window.xml"; E_FAIL when the scene
    // cannot be loaded, else the form's result.
    int Load(const wchar_t* path, int flags) override;
    using CMenuForm::Load;

    virtual void GlowExitOn();
    virtual void GlowGreenOn();
    virtual void GlowExitOff();
    virtual void GlowGreenOff();
    // The start screen, magnified around the shifted point; the intro then runs in UpdateIntro.
    virtual void StartIntro();
    // 1 once no intro runs.
    virtual int IsIntroDone();
    // Updates the background scene; 1 while the intro runs (also in its last frame), 0 once it has ended
    // or none runs.
    virtual int UpdateIntro(float dt, dvkgame::CMouseCursor* cursor);
    // Shows the menu proper and starts its music and ambient loops.
    virtual void ShowMenu();
    // Every leaving command calls it; 1.
    virtual int Close();
    // Shows the current profile's name, or hides the greeting without a profile.
    virtual void UpdateGreeting();

    int GetIntroState() const { return mIntroState; }
    float GetIntroTime() const { return mIntroTime; }
    CInterfaceBack* GetBack() const { return mBack.get(); }
    int IsGlowExitOn() const { return mGlowExit; }
    int IsGlowGreenOn() const { return mGlowGreen; }

  protected:
    // The background scene the menu loads and owns.
    virtual std::unique_ptr<CInterfaceBack> CreateBack();

  private:
    void RegisterCommands();
    // A glow fades in (shown first) while its button is hovered and out once it is not.
    void GlowOn(int& hover, int& glow, const wchar_t* name);
    void GlowOff(int& glow, const wchar_t* name);
    // The form and the scene at the zoom of an intro factor (0 start screen, 1 menu view).
    void LayoutIntro(float e);

    int mIntroState = 0;
    float mIntroTime = 0.0f;
    std::unique_ptr<CInterfaceBack> mBack;
    int mGlowExit = 0;
    int mGlowGreen = 0;
    int mHoverExit = 0;
    int mHoverGreen = 0;
};

extern CMainMenu* gMainMenu;

// The menu's music and ambient loops: started with their fixed volumes through gSoundSystem, stopped
// with a 2 s fade (nothing without a sound system).
void PlayMenuSounds();
void StopMenuSounds(dvkgame::CGameSoundSystem* sound);
