// The mini-game base: the registry of the game's models, the button form and the frame models, the rules
// hint, the opening and closing fades and the three ways out (solved, skipped with OK, left with Cancel).
// Every game builds its board in Init, resets it in Start and plays it in Update and Render.
#pragma once

#include "MemControlDe.h"

#include <dvkgame/BaseObject.h>
#include <dvkmath/dvkmath.h>

#include <memory>
#include <string>

namespace dvkgame
{
class CGUIForm;
class CGUIBaseObject;
class CStaticObject3D;
class CTriangleObject3D;
class CPointObject3D;
class CMouseCursor;
} // namespace dvkgame

// The cosine ease (1 - cos(pi t)) / 2.
float EaseInOut(float t);
// Multiplies the three components of v by s in place; returns v.
dvkmath::Vec3f& Vec3Scale(dvkmath::Vec3f& v, float s);

class CBaseMiniGame : public dvkgame::CBaseObject
{
  public:
    // The games set their factory name ("MiniGame01" ...) themselves; a name without a game class gets
    // the base under that name.
    explicit CBaseMiniGame(dvkgame::CGameCore* core, const std::wstring& name = {});
    ~CBaseMiniGame() override;
    CBaseMiniGame(const CBaseMiniGame&) = delete;
    CBaseMiniGame& operator=(const CBaseMiniGame&) = delete;

    // The registry's objects, then the form and the frame models; 0 when a registered object failed.
    int Load(unsigned long flags) override;
    using dvkgame::CBaseObject::Load;
    int UnLoad(unsigned long flags) override;
    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    // The games' common release: deletes the registry's objects (their slots become null); 0. The form and
    // the frame models stay until ReleaseWindow.
    int Release(int flags = 0) override;

    virtual bool IsCustomMenu() const { return mCustomMenu != 0; }
    // Clears the tips flag when the hint box's check box is ticked, then drops the whole hint queue.
    virtual void CloseHints();
    virtual int RenderBase();
    virtual void RenderFrame();
    // Creates the form (the game's button form in the custom-menu mode) and the four frame models;
    // 0, or E_FAIL when a frame model fails.
    virtual int LoadMenu(const wchar_t* path);
    // Hint box, skip delay, form and hint button; 0.
    virtual int UpdateBase(float dt, dvkgame::CMouseCursor* cursor);
    // Delays the OK button by the skip limit.
    virtual void ArmSkipTimer();
    virtual bool IsMuteAmbient() const { return false; }
    // Builds the board; negative on failure.
    virtual int Init(unsigned long flags);
    // Resets the frame and opens the rules hint.
    virtual int Start();
    virtual int ReInit();
    virtual bool IsFinished() const { return false; }
    virtual bool IsWon() const { return mWon != 0; }
    // Leaves the game unsolved: 1 when the game may end now.
    virtual int Cancel();
    // Ends the game as solved: 1 when the game may end now (the armed skip delay has run out).
    virtual int Skip();

    dvkmath::Mat4f OpenAnim(float dt);
    dvkmath::Mat4f CloseAnim(float dt);
    // The closing fade's progress: 0 until the fade begins, above 1 once the window is closed.
    float GetCloseProgress() const { return mCloseProgress; }

  protected:
    // The common pattern of the games' Init and Update, shared so each game states only its own steps.
    // Loads a model / a pick mesh raised by 250 along y; on failure logs "minigame fail load model %s"
    // under `source` and returns false with the slot null.
    bool LoadGameModel(dvkgame::CStaticObject3D*& slot, const wchar_t* file, const std::wstring& model,
                       const wchar_t* source, int line);
    bool LoadGamePick(dvkgame::CTriangleObject3D*& slot, const wchar_t* file, const std::wstring& model,
                      const wchar_t* source, int line);
    // A point set raised by 250 along y, with the same failure message.
    bool LoadGamePoints(dvkgame::CPointObject3D*& slot, const wchar_t* file, const std::wstring& model,
                        const wchar_t* source, int line);
    // A game's own form loaded from `path` into `slot` and moved 300 up, above the board; on failure
    // logs "Load ButtonsMenu" under `source` and returns false with the slot null.
    bool LoadOwnForm(dvkgame::CGUIForm*& slot, const wchar_t* path, const wchar_t* source, int line);
    // Texture stage 0 shifted by (u, v) for the next draws (two-component coordinates); (0, 0) puts it
    // back to the identity with the transform off.
    static void ScrollTexture(float u, float v);
    // The cursor on the board plane (the camera's view of the 1024 x 768 screen, y 0); false without a
    // camera or cursor.
    // The render setting "MT_TRUNCATE_ALPHA2" on the model's mesh.
    static void SetTruncateAlpha(dvkgame::CStaticObject3D* model);
    static bool CursorPoint(dvkgame::CMouseCursor* cursor, dvkmath::Vec3f& point);
    // True unless the mini-game hint box is on screen.
    static bool InputAllowed();
    // The left (0) or right (1) mouse button went down in this frame.
    static bool Pressed(int button = 0);
    // The left (0) or right (1) mouse button went up in this frame.
    static bool Released(int button = 0);
    static void PlayGameSound(const wchar_t* name);
    // A click on BCancel calls Cancel, one on BOK calls Skip.
    void HandleButtons();
    // The opening of a game's Update: false while a slot of the board is empty (the game then fails
    // the frame); else the cursor's board point and, once `end` is set, the end timer.
    bool BeginUpdate(float dt, dvkgame::CMouseCursor* cursor, dvkmath::Vec3f& point, int& end,
                     float& endTime);
    // The base frame (rules hint, skip delay) and, unless the rules hint covers the board, the window's
    // buttons; whether the player's input reaches the board in this frame.
    bool UpdateFrame(float dt, dvkgame::CMouseCursor* cursor);
    // The end sequence of a game: the end timer runs and, past `closeAfter`, the closing fade.
    void RunEndTimer(int& end, float& endTime, float dt, float closeAfter = 2.0f);
    // The common finished test: the end latch, more than 3 s on the end timer and the fade closed.
    bool IsFinishedAfter(int end, float endTime) const;
    // The common ways out on a game's own end latch and timer.
    int CancelWith(int& end, float& endTime, float startTime = 2.0f);
    int SkipWith(int& end, float& endTime);

    void ShowRulesHint();
    void PlayWinSoundOnce();
    // Destroys the form and the frame models (the base's own objects, which the destructor also destroys).
    void ReleaseWindow();

    int mStarted = 0;
    unsigned long mLoadFlags = 3;
    unsigned long mModelFlags = 8;
    CMemControl mObjects;
    int mWon = 0;
    float mOpenProgress = 0.0f;
    float mCloseProgress = 0.0f;
    dvkgame::CGUIBaseObject* mCancelButton = nullptr;
    dvkgame::CGUIBaseObject* mOkButton = nullptr;
    dvkgame::CGUIBaseObject* mHintButton = nullptr;
    std::unique_ptr<dvkgame::CStaticObject3D> mShadowWoodWindow;
    std::unique_ptr<dvkgame::CStaticObject3D> mAlphaEkran2;
    std::unique_ptr<dvkgame::CStaticObject3D> mAlpha;
    std::unique_ptr<dvkgame::CStaticObject3D> mAlphaEkran;
    float mSkipTime = 0.0f;
    float mSkipLimit = 60.0f;
    int mSkipArmed = 0;
    std::unique_ptr<dvkgame::CGUIForm> mForm;
    int mCustomMenu = 0;
    int mHintShown = 0;
    int mWinSoundPlayed = 0;

  private:
    // The registry, then the form and the frame models, loaded or unloaded.
    int LoadAll(unsigned long flags, bool load);
    void PlaceFade(float alpha, bool frameWithMatrix, const dvkmath::Mat4f& matrix);
    void ApplyWindowMatrix(const dvkmath::Mat4f& matrix);
};
