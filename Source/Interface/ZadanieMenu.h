// The task popup of the game panel: announces a new task or a task done with the task's diary text. It
// slides in, stays five seconds and slides out, or leaves early on a click on its close mark or when a
// newer announcement waits.
#pragma once

#include <dvkgame/GUIForm.h>

#include <memory>
#include <string>

namespace dvkgame
{
class CStaticObject3D;
class CTriangleObject3D;
} // namespace dvkgame

class CZadanieMenu : public dvkgame::CGUIForm
{
  public:
    // The popup's states.
    enum EState
    {
        kLeaving = -1,
        kHidden = 0,
        kArriving = 1,
        kShown = 2,
    };
    static constexpr float kHiddenDepth = -200.0f;

    explicit CZadanieMenu(dvkgame::CGameCore* core = nullptr, dvkgame::CBaseObject* parent = nullptr);
    CZadanieMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent);
    ~CZadanieMenu() override;

    // The engine form, its two children and the five models of "game_panel" (a model that cannot load
    // is logged and left out).
    int LoadProperty(TiXmlElement* element) override;
    // 1 in the frame the popup begins to leave, else 0.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    void Render() override;
    int Release(int flags = 0) override;
    // Hides the popup at once; a pending announcement stays pending.
    void ClearState() override;

    // The slide in, the five seconds shown and the slide out; 1 when the popup begins to leave.
    virtual int UpdateOpenClose(float dt);
    // Moves every part of the popup to this offset along the screen's vertical (0 in place, -200 hidden).
    virtual void SetDepth(float z);
    // The next announcement (kind 0 new task, 1 task done); replaces one not shown yet. An empty text
    // announces nothing.
    virtual void SetTip(const std::wstring& text, int kind);
    // The cursor is over the close mark.
    virtual bool IsCursorOver(dvkgame::CMouseCursor* cursor);

    int GetState() const { return mState; }
    float GetPhase() const { return mPhase; }
    int GetShownKind() const { return mShownKind; }
    float GetDepth() const { return mDepth; }

  protected:
    struct SPart
    {
        std::unique_ptr<dvkgame::CStaticObject3D> model;
        dvkmath::Vec3f base;
    };

    void LoadPart(SPart& part, const wchar_t* name, int line);
    void LoadClosePick();

    dvkgame::CGUIBaseObject* mText = nullptr;
    dvkgame::CGUIBaseObject* mCloseButton = nullptr;
    SPart mBackPart, mNewPart, mDonePart, mCheckPart;
    std::unique_ptr<dvkgame::CTriangleObject3D> mClosePick;
    dvkmath::Vec3f mClosePickBase;
    dvkmath::Vec3f mFormBase;
    int mState = kHidden;
    float mPhase = 0.0f;
    int mShownKind = 0;
    float mDepth = 0.0f;
    std::wstring mPendingText;
    int mPendingKind = 0;
};
