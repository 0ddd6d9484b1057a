// The single cut-scene overlay, held in gRolikInterface: the subtitle label and skip button of its form,
// the letterbox over the picture and the full-screen fade that fades each shot in and out. It decides
// when a shot is over (its fade-out has completed) and turns a click on the skip button into a skip.
#pragma once

#include <dvkgame/BaseObject.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>

namespace dvkgame
{
class CGUIForm;
class CGUILabel;
class CGUIBaseObject;
class CStaticObject3D;
} // namespace dvkgame

class CRolikInterface : public dvkgame::CBaseObject
{
  public:
    explicit CRolikInterface(dvkgame::CGameCore* core);
    ~CRolikInterface() override;
    CRolikInterface(const CRolikInterface&) = delete;
    CRolikInterface& operator=(const CRolikInterface&) = delete;

    int Load(unsigned long flags) override;
    using dvkgame::CBaseObject::Load;
    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    int UnLoad(unsigned long flags) override;

    // Loads the form (Data\Roliki\RolikInterface.xml when `file` is empty) and the two models; 0, or
    // E_FAIL when the form cannot be loaded.
    virtual int LoadInterface(const std::wstring& file);
    // A shot starts: fully covered, fading in.
    virtual int Reset();
    virtual void ReInit();
    virtual int IsFinished() const { return mFinished ? 1 : 0; }
    // Shows a text through the label's own fade sequence (queued while another one shows).
    virtual void ShowText(const std::wstring& section, const std::wstring& key);
    // The fade model's colour from an ARGB value.
    virtual void SetFadeColor(uint32_t argb);
    virtual void SetFadeColorRGBA(float r, float g, float b, float a);
    // Begins the fade-out once; 1 when it began.
    virtual int StartFadeOut();
    // Marks the skip and begins a 0.5 s fade-out; 1 when a fade-out began.
    virtual int Skip();

    void SetFirstShot(bool first) { mFirstShot = first; }
    void SetLastShot(bool last) { mLastShot = last; }
    bool IsFirstShot() const { return mFirstShot; }
    bool IsLastShot() const { return mLastShot; }
    bool IsSkipped() const { return mSkipped; }
    bool IsFadingIn() const { return mFadingIn; }
    bool IsFadingOut() const { return mFadingOut; }
    void SetFadeTimes(float fadeIn, float fadeOut);
    float GetFadeOutTime() const { return mFadeOutTime; }
    // The fade model's mesh alpha, 0 without the model.
    float GetFadeAlpha() const;
    dvkgame::CGUILabel* GetLabel() const { return mLabel; }
    dvkgame::CGUIBaseObject* GetSkipButton() const { return mSkipButton; }
    dvkgame::CStaticObject3D* GetFadeModel() const { return mFade.get(); }
    dvkgame::CStaticObject3D* GetLetterbox() const { return mLetterbox.get(); }

  protected:
    void SetLabelAlpha(float alpha);
    void SetFadeAlpha(float alpha);
    // Begins fading the text in at once, whatever is queued.
    void StartText(const std::wstring& section, const std::wstring& key);
    void UpdateSubtitle(float dt);
    void UpdateFade(float dt);

    std::unique_ptr<dvkgame::CGUIForm> mForm;
    dvkgame::CGUILabel* mLabel = nullptr;
    dvkgame::CGUIBaseObject* mSkipButton = nullptr;
    std::unique_ptr<dvkgame::CStaticObject3D> mLetterbox;
    std::unique_ptr<dvkgame::CStaticObject3D> mFade;
    bool mFadingIn = false;
    bool mFadingOut = false;
    bool mFirstShot = false;
    bool mLastShot = false;
    float mFadeTimer = 100.0f;
    float mFadeInTime = 0.5f;
    float mFadeOutTime = 0.5f;
    bool mFinished = false;
    bool mSkipped = false;
    int mSubtitleState = 0; // 0 hidden, 1 fading in, 2 shown, 3 fading out
    float mSubtitleTimer = 0.0f;
    std::deque<std::pair<std::wstring, std::wstring>> mQueue;
};

// The overlay, owned by the logic object (which deletes and clears it).
extern CRolikInterface* gRolikInterface;

// gRolikInterface, created on first use.
CRolikInterface* GetRolikInterface(dvkgame::CGameCore* core);
// gRolikInterface, never created here.
CRolikInterface* PeekRolikInterface();
