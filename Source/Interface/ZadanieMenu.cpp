// The task popup: its five models of game_panel, the slide in and out along the screen's vertical, the
// five seconds shown, and the close mark.
#include "Interface/ZadanieMenu.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/InputSystem.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>

#include <cmath>

namespace
{

// Runs one task popup through four states: hidden, arriving, shown and leaving. SetTip only stores
// a text and a kind; UpdateOpenClose takes them up once the popup is hidden, so a newer tip first
// sends the current one away. mPhase is the slide's angle while moving and the seconds passed
// while shown, so each change of state must leave it fit for the next. SetDepth moves the form,
// its models and the close pick together from their loaded positions.
constexpr const wchar_t* kSource = L".\\Source\\Interface\\ZadanieMenu";
// The lines the players' logs have always named for the five models.
constexpr int kBackLine = 29;
constexpr int kNewLine = 35;
constexpr int kDoneLine = 41;
constexpr int kCheckLine = 47;
constexpr int kCloseLine = 53;
constexpr const wchar_t* kModelFile = L"game_panel.DVKM";
constexpr const wchar_t* kPickFile = L"game_panel.DVKT";
constexpr float kHalfPi = 1.5707964f;
constexpr float kSlideSpeed = 2.0f;  // phase per second: a slide takes pi / 4 s
constexpr float kShowSeconds = 5.0f; // time fully shown

// A quarter sine: phase pi/2 gives the full kHiddenDepth, pi/6 gives half of it and 0 gives the
// shown place. The popup therefore slows as it nears the hidden end.
float SlideDepth(float phase)
{
    return CZadanieMenu::kHiddenDepth * std::sin(phase);
}

dvkmath::Vec3f Lowered(const dvkmath::Vec3f& base, float z)
{
    return {base.x, base.y, base.z + z};
}

} // namespace

CZadanieMenu::CZadanieMenu(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent) : CGUIForm(core, parent) {}

CZadanieMenu::CZadanieMenu(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CGUIForm(systems, parent)
{
}

CZadanieMenu::~CZadanieMenu()
{
    CZadanieMenu::Release(0);
}

// A model that fails to load is logged and left null, and the popup works without it. The loaded
// position is kept as the base for SetDepth.
void CZadanieMenu::LoadPart(SPart& part, const wchar_t* name, int line)
{
    part.model = std::make_unique<dvkgame::CStaticObject3D>(GetCore());
    if (GetSystems().render)
        part.model->SetRenderSystem(GetSystems().render);
    if (part.model->LoadModel(kModelFile, name, 11, 0) == 0)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, line, L"Load model %s", name);
        part.model.reset();
        return;
    }
    part.base = part.model->GetPosition3D();
}

void CZadanieMenu::LoadClosePick()
{
    mClosePick = std::make_unique<dvkgame::CTriangleObject3D>(GetCore());
    if (GetSystems().render)
        mClosePick->SetRenderSystem(GetSystems().render);
    if (mClosePick->LoadModel(kPickFile, L"diary_tip_close_T", 9, 0) != 0)
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kSource, kCloseLine, L"Load model %s",
                        L"diary_tip_close_T");
        mClosePick.reset();
        return;
    }
    mClosePickBase = mClosePick->GetPosition3D();
}

int CZadanieMenu::LoadProperty(TiXmlElement* element)
{
    const int result = CGUIForm::LoadProperty(element);
    if (result < 0)
        return result;
    // Taken before SetDepth first moves the form; read later, it would already contain the hidden
    // offset.
    mFormBase = GetPosition3D();
    mText = GetChild(L"L_Text");
    mCloseButton = GetChild(L"B_Close");
    mState = kHidden;
    mShownKind = 0;
    LoadPart(mBackPart, L"diary_tip_back", kBackLine);
    LoadPart(mNewPart, L"diary_tip_new", kNewLine);
    LoadPart(mDonePart, L"diary_tip_vipoln", kDoneLine);
    LoadPart(mCheckPart, L"diary_tip_check", kCheckLine);
    LoadClosePick();
    // Comes after all parts are loaded, so that each starts at the hidden depth.
    SetDepth(kHiddenDepth);
    return result;
}

int CZadanieMenu::Release(int flags)
{
    for (SPart* part : {&mBackPart, &mNewPart, &mDonePart, &mCheckPart})
        part->model.reset();
    mClosePick.reset();
    mText = mCloseButton = nullptr;
    return CGUIForm::Release(flags);
}

void CZadanieMenu::ClearState()
{
    CGUIForm::ClearState();
    SetDepth(kHiddenDepth);
    mState = kHidden;
    mShownKind = 0;
}

void CZadanieMenu::SetDepth(float z)
{
    mDepth = z;
    // Every position is base plus z, not the last position plus a step, so repeated slides add up
    // no drift.
    SetPosition3D(Lowered(mFormBase, z));
    for (SPart* part : {&mBackPart, &mNewPart, &mDonePart, &mCheckPart})
        if (part->model)
            part->model->SetPosition3D(Lowered(part->base, z));
    if (mClosePick)
        mClosePick->SetPosition3D(Lowered(mClosePickBase, z));
}

// Only one tip can wait: a second call before the first is taken up replaces it. An empty text
// means no tip is waiting.
void CZadanieMenu::SetTip(const std::wstring& text, int kind)
{
    mPendingText = text;
    mPendingKind = kind;
}

bool CZadanieMenu::IsCursorOver(dvkgame::CMouseCursor* cursor)
{
    // Without the pick model no click can close the popup, and it leaves by time or for a new tip.
    if (!mClosePick)
        return false;
    const dvkgame::SGuiPointer pointer = MakePointer(cursor);
    float height = 0.0f;
    return mClosePick->PickOrthoPointY({pointer.x - 512.0f, 0.0f, 384.0f - pointer.y}, height) != 0;
}

int CZadanieMenu::UpdateOpenClose(float dt)
{
    switch (mState)
    {
    case kHidden:
        if (mPendingText.empty())
            return 0;
        if (auto* label = dynamic_cast<dvkgame::CGUILabel*>(mText))
            label->SetText(mPendingText);
        // Emptied once it is on the label; otherwise the next step would take the same tip for a
        // new one and send it away.
        mPendingText.clear();
        mShownKind = mPendingKind;
        mPhase = kHalfPi;
        mState = kArriving;
        SetDepth(kHiddenDepth);
        return 0;
    case kArriving:
        if (!mPendingText.empty())
        {
            // The phase is kept, so the way back begins at the current depth without a jump.
            mState = kLeaving; // leaves from where it is
            return 1;
        }
        mPhase -= kSlideSpeed * dt;
        if (mPhase > 0.0f)
            SetDepth(SlideDepth(mPhase));
        else
        {
            mState = kShown;
            mPhase = 0.0f;
            SetDepth(0.0f);
        }
        return 0;
    case kShown:
        if (!mPendingText.empty())
        {
            mState = kLeaving;
            // The leaving step only adds to the phase, so it passes the limit at once and hides
            // the popup without a slide; the waiting tip arrives on the step after.
            mPhase = kHalfPi; // hidden in the next step
            return 1;
        }
        mPhase += dt;
        if (mPhase < kShowSeconds)
            return 0;
        mState = kLeaving;
        // From here the phase is an angle again and starts at the shown place.
        mPhase = 0.0f;
        return 1;
    case kLeaving:
        // A waiting tip is not looked at here; it is taken up in kHidden.
        mPhase += kSlideSpeed * dt;
        if (mPhase < kHalfPi)
            SetDepth(SlideDepth(mPhase));
        else
        {
            mState = kHidden;
            mPhase = 0.0f;
            SetDepth(kHiddenDepth);
        }
        return 0;
    default:
        return 0;
    }
}

int CZadanieMenu::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    const int result = UpdateOpenClose(dt);
    // The form's controls and the close mark work only while the popup stands still.
    if (mState != kShown)
        return result;
    CGUIForm::Update(dt, cursor);
    const dvkcore::CInputSystem* input = GetSystems().input;
    if (input && input->IsButton(0, dvkcore::CInputSystem::kPressed) && IsCursorOver(cursor))
    {
        // The phase held the seconds shown. Left at 3.0, for example, it would already exceed pi/2
        // and the popup would vanish without sliding.
        mPhase = 0.0f;
        mState = kLeaving;
        return 1;
    }
    return result;
}

void CZadanieMenu::Render()
{
    if (mState == kHidden)
        return;
    const auto draw = [](const SPart& part)
    {
        if (part.model)
            part.model->Render();
    };
    draw(mBackPart);
    // Kind 1 is drawn with the done picture and, on top of the text, the check mark; every other
    // kind gets the new picture.
    draw(mShownKind == 1 ? mDonePart : mNewPart);
    if (mCloseButton)
        mCloseButton->RenderAlways();
    if (mText)
        mText->RenderAlways();
    if (mShownKind == 1)
        draw(mCheckPart);
}
