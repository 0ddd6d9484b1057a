// The cut-scene overlay: form, letterbox, fade and subtitle sequence.
#include "Roliki/RolikInterface.h"

#include "Roliki/RolikActions.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TextManager.h>

#include <algorithm>
#include <cmath>

// Draws and times the overlay that lies over a shot. LoadInterface builds the form and models, and
// Reset starts a shot's fade-in. Each Update then runs the form, the subtitle states, the skip
// button and the fade, in that order. The subtitle and the fade both write the label's alpha, and
// the fade, coming last, wins while it runs. A completed fade-out sets mFinished, which stays set
// until the next Reset.
CRolikInterface* gRolikInterface = nullptr;

namespace
{
const wchar_t* const kSource = L".\\Source\\Roliki\\RolikInterface";
constexpr float kSkipFadeOut = 0.5f;
// Tied to the factor 2.0 in UpdateSubtitle, which brings the alpha to 1 after exactly 0.5 s;
// change both together.
constexpr float kSubtitleFade = 0.5f;
constexpr unsigned long kModelFlags = 15;

// A model of "RolikInterface.DVKM" drawn with the alpha setting; null when it cannot be loaded.
std::unique_ptr<dvkgame::CStaticObject3D> LoadOverlayModel(dvkgame::CGameCore* core, const wchar_t* name)
{
    auto model = std::make_unique<dvkgame::CStaticObject3D>(core);
    if (model->LoadModel(L"RolikInterface.DVKM", name, kModelFlags) == 0)
        return nullptr;
    // Resolved by name at the first draw, once the render settings are read.
    if (dvkcore::SSubMesh* sub = model->GetMesh().GetSubMeshPtr(0))
    {
        sub->renderSetingName = L"MT_DIFFUSE_ALPHA";
        sub->renderSeting = -1;
    }
    return model;
}

// Sub-mesh 0's diffuse and ambient colour; its vertices take the colour too, since the unlit diffuse
// setting draws with the vertex colour.
void SetDiffuseAmbient(dvkgame::CStaticObject3D& model, const D3DCOLORVALUE& colour)
{
    dvkcore::SSubMesh* sub = model.GetMesh().GetSubMeshPtr(0);
    if (sub == nullptr)
        return;
    sub->material.Diffuse = colour;
    sub->material.Ambient = colour;
    // Channels are expected in 0 to 1 and are rounded, so 0.5 becomes 128. The macro keeps only
    // the low 8 bits, so a larger value would wrap instead of saturating.
    const D3DCOLOR argb =
        D3DCOLOR_ARGB(uint32_t(std::lround(colour.a * 255.0f)), uint32_t(std::lround(colour.r * 255.0f)),
                      uint32_t(std::lround(colour.g * 255.0f)), uint32_t(std::lround(colour.b * 255.0f)));
    const int count = sub->GetVertexCount();
    if (dvkcore::SMeshVertex* vertices = sub->LockVertices())
    {
        for (int i = 0; i < count; ++i)
            vertices[i].diffuse = argb;
        sub->UnlockVertices();
    }
}

// A fade step's share of its duration; a duration of 0 or less is an instant change.
float FadeShare(float timer, float duration)
{
    // The cap covers a frame that overshoots the end: 0.25 of 0.5 s gives 0.5, and 0.6 of 0.5 s
    // gives 1.
    return duration > 0.0f ? std::min(timer / duration, 1.0f) : 1.0f;
}
} // namespace

CRolikInterface::CRolikInterface(dvkgame::CGameCore* core) : dvkgame::CBaseObject(core) {}

CRolikInterface::~CRolikInterface()
{
    Release(0);
    // Clearing the global lets GetRolikInterface build a new overlay after this one is deleted.
    if (gRolikInterface == this)
        gRolikInterface = nullptr;
}

// Creates nothing: it passes the flags on to the parts that LoadInterface has made and skips those
// that are absent.
int CRolikInterface::Load(unsigned long flags)
{
    if (mSkipButton != nullptr)
        mSkipButton->Load(flags);
    if (mForm)
        mForm->Load(flags);
    if (mFade)
        mFade->Load(flags);
    if (mLetterbox)
        mLetterbox->Load(flags);
    return 1;
}

int CRolikInterface::UnLoad(unsigned long flags)
{
    if (mSkipButton != nullptr)
        mSkipButton->UnLoad(flags);
    if (mForm)
        mForm->UnLoad(flags);
    if (mFade)
        mFade->UnLoad(flags);
    if (mLetterbox)
        mLetterbox->UnLoad(flags);
    return 1;
}

int CRolikInterface::Release(int /*flags*/)
{
    // The label and button pointers come from the form and are not owned here, so they are cleared
    // along with it to avoid dangling. Fade and subtitle states are left for Reset.
    mLabel = nullptr;
    mSkipButton = nullptr;
    mForm.reset();
    mFade.reset();
    mLetterbox.reset();
    mQueue.clear();
    return 0;
}

int CRolikInterface::LoadInterface(const std::wstring& file)
{
    // Dropping the old parts first makes a repeated call a clean replacement, and leaves
    // everything null if the form then fails.
    Release(0);
    mForm = std::make_unique<dvkgame::CGUIForm>(mCore, nullptr);
    const std::wstring path = file.empty() ? L"Data\\Roliki\\RolikInterface.xml" : file;
    if (mForm->Load(path.c_str(), 3) < 0)
    {
        ROLIK_LOG(Error, kSource, L"Load Rolik's Scene");
        mForm.reset();
        return E_FAIL;
    }
    mLetterbox = LoadOverlayModel(mCore, L"poloski");
    // Opaque black, written once; SetFadeColor touches only the fade model.
    if (mLetterbox)
        SetDiffuseAmbient(*mLetterbox, {0.0f, 0.0f, 0.0f, 1.0f});
    // Null when the child is missing or is not a label. Subtitles then still run through their
    // states, with nothing drawn.
    mLabel = dynamic_cast<dvkgame::CGUILabel*>(mForm->GetChild(L"LText"));
    mSkipButton = mForm->GetChild(L"BSkip");
    mFade = LoadOverlayModel(mCore, L"zatemnenie");
    if (mFade)
        mFade->SetPosition3D({0.0f, 499.0f, 0.0f});
    return 0;
}

// The first and last shot flags and the fade times survive a reset, so they are set separately for
// each shot. The label keeps its text and alpha.
int CRolikInterface::Reset()
{
    mFadeTimer = 0.0f;
    mFinished = mFadingOut = mSkipped = false;
    mFadingIn = true;
    mSubtitleState = 0;
    mQueue.clear();
    SetFadeAlpha(1.0f);
    return 0;
}

void CRolikInterface::ReInit()
{
    if (mForm)
        mForm->ReInit();
}

void CRolikInterface::SetFadeTimes(float fadeIn, float fadeOut)
{
    mFadeInTime = fadeIn;
    mFadeOutTime = fadeOut;
}

float CRolikInterface::GetFadeAlpha() const
{
    return mFade ? mFade->GetMesh().GetAlphaAll() : 0.0f;
}

void CRolikInterface::SetFadeAlpha(float alpha)
{
    if (mFade)
        mFade->GetMesh().SetAlphaAll(alpha);
}

void CRolikInterface::SetLabelAlpha(float alpha)
{
    if (mLabel != nullptr)
        mLabel->SetAlpha(alpha);
}

int CRolikInterface::StartFadeOut()
{
    // mFadingOut stays set after the fade completes, so repeated calls cannot restart it before
    // the next Reset.
    if (mFadingOut)
        return 0;
    mFadingOut = true;
    // Both fades share mFadeTimer, so only one may run. A fade-in still under way is dropped and
    // the alpha starts again from 0.
    mFadingIn = false;
    mFadeTimer = 0.0f;
    SetFadeAlpha(0.0f);
    return 1;
}

int CRolikInterface::Skip()
{
    // The skip is recorded even when a fade-out is already running; that fade keeps its own
    // duration.
    mSkipped = true;
    if (mFadingOut)
        return 0;
    // Overwrites the stored time, which stays at 0.5 s until SetFadeTimes is called again.
    mFadeOutTime = kSkipFadeOut;
    return StartFadeOut();
}

void CRolikInterface::ShowText(const std::wstring& section, const std::wstring& key)
{
    // Any state but hidden counts as busy. A queued text is also what makes the one on show fade
    // out.
    if (mSubtitleState != 0 || !mQueue.empty())
    {
        mQueue.emplace_back(section, key);
        return;
    }
    StartText(section, key);
}

void CRolikInterface::StartText(const std::wstring& section, const std::wstring& key)
{
    mSubtitleTimer = 0.0f;
    // The state advances even without a label or text manager, so the queue keeps moving.
    mSubtitleState = 1;
    if (mLabel != nullptr)
    {
        if (dvkgame::CTextManager* texts = mCore != nullptr ? mCore->GetTextManager() : nullptr)
            mLabel->SetText(texts->GetText(section.c_str(), key.c_str()));
        mLabel->SetAlpha(0.0f);
    }
}

void CRolikInterface::SetFadeColor(uint32_t c)
{
    // 0x80FF0000 gives red 1, green and blue 0 and alpha 128/255, about 0.5. This alpha belongs to
    // the colour and is separate from the mesh alpha that drives the fade.
    SetFadeColorRGBA(float((c >> 16) & 0xFF) / 255.0f, float((c >> 8) & 0xFF) / 255.0f,
                     float(c & 0xFF) / 255.0f, float((c >> 24) & 0xFF) / 255.0f);
}

void CRolikInterface::SetFadeColorRGBA(float r, float g, float b, float a)
{
    if (mFade)
        SetDiffuseAmbient(*mFade, {r, g, b, a});
}

void CRolikInterface::UpdateSubtitle(float dt)
{
    switch (mSubtitleState)
    {
    case 1:
        mSubtitleTimer += dt;
        SetLabelAlpha(2.0f * mSubtitleTimer);
        if (mSubtitleTimer >= kSubtitleFade)
        {
            // Pins the final value, as the last step may overshoot: a timer of 0.55 would have
            // given 1.1.
            SetLabelAlpha(1.0f);
            mSubtitleState = 2;
            mSubtitleTimer = 0.0f;
        }
        break;
    case 2:
        // A shown text has no time limit; it stays until another one is queued.
        if (!mQueue.empty())
        {
            mSubtitleState = 3;
            mSubtitleTimer = 0.0f;
        }
        break;
    case 3:
        mSubtitleTimer += dt;
        SetLabelAlpha(1.0f - 2.0f * mSubtitleTimer);
        if (mSubtitleTimer >= kSubtitleFade)
        {
            SetLabelAlpha(0.0f);
            mSubtitleTimer = 0.0f;
            mSubtitleState = 0;
            // The first queued text fades in straight away; the rest stay queued behind it.
            if (!mQueue.empty())
            {
                // Copied before the pop, because pop_front destroys the element and StartText
                // takes its strings by reference.
                const auto next = mQueue.front();
                mQueue.pop_front();
                StartText(next.first, next.second);
            }
        }
        break;
    default:
        break;
    }
}

void CRolikInterface::UpdateFade(float dt)
{
    if (mFadingOut)
    {
        mFadeTimer += dt;
        const float share = FadeShare(mFadeTimer, mFadeOutTime);
        SetFadeAlpha(share);
        // The label follows the picture, replacing the alpha that UpdateSubtitle set in this
        // frame.
        if (mSubtitleState != 0)
            SetLabelAlpha(1.0f - share);
        if (mFadeTimer >= mFadeOutTime)
        {
            if (mSubtitleState != 0)
                SetLabelAlpha(0.0f);
            // mFadingOut is not cleared, so the share stays at 1 and the picture remains covered
            // until Reset.
            mFinished = true;
        }
    }
    if (mFadingIn)
    {
        mFadeTimer += dt;
        const float share = FadeShare(mFadeTimer, mFadeInTime);
        SetFadeAlpha(1.0f - share);
        // A text that starts during the fade-in appears at the picture's pace, not its own.
        if (mSubtitleState != 0)
            SetLabelAlpha(share);
        if (mFadeTimer >= mFadeInTime)
        {
            if (mSubtitleState != 0)
                SetLabelAlpha(1.0f);
            mFadingIn = false;
        }
    }
}

// The form goes first so that the button's event is current when it is tested. Skip comes before
// UpdateFade, so a click begins to darken the picture in the same frame.
int CRolikInterface::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mForm)
        mForm->Update(dt, cursor);
    UpdateSubtitle(dt);
    if (mSkipButton != nullptr && (mSkipButton->GetEvent() & dvkgame::kGuiClicked) != 0)
        Skip();
    UpdateFade(dt);
    return 0;
}

void CRolikInterface::Render()
{
    // The first shot's fade-in and the last shot's fade-out must cover the letterbox and form too,
    // so they are drawn last. Between shots the fade lies beneath, and the bars and text stay
    // visible over it.
    const bool top = (mFadingIn && mFirstShot) || (mFadingOut && mLastShot);
    if (mFade && (mFadingOut || (mFadingIn && !mFirstShot)))
        mFade->Render();
    if (mLetterbox)
        mLetterbox->Render();
    if (mForm)
        mForm->Render();
    if (mFade && top)
        mFade->Render();
}

// The core matters only on the call that creates the overlay; later calls return the existing one
// and ignore the argument.
CRolikInterface* GetRolikInterface(dvkgame::CGameCore* core)
{
    if (gRolikInterface == nullptr)
        gRolikInterface = new CRolikInterface(core);
    return gRolikInterface;
}

CRolikInterface* PeekRolikInterface()
{
    return gRolikInterface;
}
