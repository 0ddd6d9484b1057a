// The menu dialogs' shared frame: opening and closing animation, the request at the end of the closing,
// Escape as the cancel command.
#include "Interface/MenuForm.h"

#include "GameState.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/ScriptFunctions.h>

#include <cmath>

namespace
{

// Gives the menu dialogs their opening and closing animation and their Escape handling. StartOpen
// or StartClose resets the phase and sets mAnimState; Update then only steps the animation until
// the state returns to 0, and handles buttons and Escape while it is 0. The end of a closing
// copies gStateAfterClose to gNextGameState, so the request may be written at any time before that
// last step.
constexpr float kPi = 3.1415927f;
constexpr float kOpenSpeed = 5.0f;  // phase per second: an opening lasts pi / 5 s
constexpr float kCloseSpeed = 7.0f; // a closing pi / 7 s
constexpr float kOpenScale = 0.2f;  // the scale an opening starts from
constexpr int kVkEscape = 27;

// The eased factor of a phase: (1 - cos phase) / 2, from 0 to 1.
float Ease(float phase)
{
    // Phase 0 gives 0, pi / 2 gives 0.5 and pi gives 1, with no speed at either end, so the motion
    // starts and stops softly.
    return (std::sin(phase - kPi / 2.0f) + 1.0f) / 2.0f;
}

dvkmath::Vec3f Mix(const dvkmath::Vec3f& from, const dvkmath::Vec3f& to, float e)
{
    return {from.x * (1.0f - e) + to.x * e, from.y * (1.0f - e) + to.y * e, from.z * (1.0f - e) + to.z * e};
}

const dvkmath::Vec3f kRest{CMenuForm::kRestX, CMenuForm::kRestY, 0.0f};

} // namespace

CMenuForm::CMenuForm(dvkgame::CGameCore* core, dvkgame::CBaseObject* parent) : CGUIForm(core, parent) {}

CMenuForm::CMenuForm(const dvkgame::SGuiSystems& systems, dvkgame::CBaseObject* parent)
    : CGUIForm(systems, parent)
{
}

int CMenuForm::LoadProperty(TiXmlElement* element)
{
    const int result = CGUIForm::LoadProperty(element);
    KorectOpornPoint2D(dvkmath::Vec3f(516.0f, 388.0f, 0.0f), 1, 1);
    mAnimState = 0;
    return result;
}

int CMenuForm::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mAnimState != 0)
    {
        UpdateOpenClose(dt);
        // The form itself is not updated during an animation, so its buttons cannot run a command
        // halfway through.
        return 0;
    }
    // Escape answers first; the form is still updated in that frame.
    if (mEscapeWhen == EEscape::BeforeUpdate && EscapePressed())
        RunCancel();
    const int result = CGUIForm::Update(dt, cursor);
    // Also reached when a button has just started the closing in the update above; overrides have
    // to test mAnimState themselves.
    UpdateOpened(dt, cursor);
    // A button that has already started the closing keeps its request: Escape is not a second answer.
    if (mEscapeWhen == EEscape::AfterUpdate && mAnimState == 0 && EscapePressed())
        RunCancel();
    return result;
}

void CMenuForm::UpdateOpenClose(float dt)
{
    switch (mAnimState)
    {
    case 1:
    case 2:
        StepOpening(dt);
        break;
    case -1:
    case -2:
        StepClosing(dt);
        break;
    default:
        // An unknown state falls back to idle; otherwise Update would return 0 for good.
        mAnimState = 0;
        break;
    }
}

void CMenuForm::StepOpening(float dt)
{
    const SMotion& motion = mAnimState == 2 ? mMotionOverGame : mMotion;
    mAnimPhase += dt * kOpenSpeed;
    float e = 1.0f;
    if (mAnimPhase < kPi)
        e = Ease(mAnimPhase);
    else
    {
        mAnimState = 0;
        SetRender2D(1);
    }
    OnOpenCloseStep(e);
    SetAlpha(e);
    // Halfway, at e = 0.5 with the default motion, the scale is 0.6 and the position (576, 400).
    Place(e + (1.0f - e) * kOpenScale, Mix(motion.openFrom, kRest, e));
}

void CMenuForm::StepClosing(float dt)
{
    // Chosen before the state is cleared below, since the last step still needs the right motion.
    const SMotion& motion = mAnimState == -2 ? mMotionOverGame : mMotion;
    mAnimPhase += dt * kCloseSpeed;
    float e = 1.0f;
    bool ended = false;
    if (mAnimPhase < kPi)
        e = Ease(mAnimPhase);
    else
    {
        mAnimState = 0;
        SetRender2D(1);
        gNextGameState = gStateAfterClose;
        ended = true;
    }
    OnOpenCloseStep(1.0f - e);
    Place((1.0f - e) + e * motion.closeScale, Mix(kRest, motion.closeTo, e));
    SetAlpha(1.0f - e);
    // Comes after the final placement and alpha, so whatever an override sets up here is not
    // overwritten by this step.
    if (ended)
        OnClosed();
}

void CMenuForm::Place(float scale, const dvkmath::Vec3f& position)
{
    SetScaleX(scale);
    SetScaleY(scale);
    SetPosition2D(position, 1);
}

int CMenuForm::StartClose()
{
    ClearState();
    mAnimPhase = 0.0f;
    mAnimState = -1;
    return 1;
}

void CMenuForm::StartOpen(int animState, bool clearState)
{
    if (clearState)
        ClearState();
    // Position and alpha are not touched here; they change with the first StepOpening.
    mAnimPhase = 0.0f;
    mAnimState = animState;
}

void CMenuForm::ShowAtRest()
{
    ClearState();
    SetAlpha(1.0f);
    Place(1.0f, kRest);
    mAnimState = 0;
}

void CMenuForm::CloseRequesting(int state)
{
    gStateAfterClose = state;
    StartClose();
}

void CMenuForm::SetCancelCommand(const std::wstring& name, EEscape when)
{
    mCancelCommand = name;
    mEscapeWhen = when;
}

bool CMenuForm::RunCommand(const std::wstring& name)
{
    dvkgame::CScriptFunctions* script = GetSystems().script;
    // The script pointer and the name are tested first, so Run is not reached without script
    // functions or with an empty cancel command.
    return script && !name.empty() && script->Run(name, 0);
}

bool CMenuForm::EscapePressed() const
{
    const dvkcore::CInputSystem* input = GetSystems().input;
    return input && input->IsVKey(kVkEscape, dvkcore::CInputSystem::kPressed);
}

void CMenuForm::RunCancel()
{
    if (EscapeCancels())
        RunCommand(mCancelCommand);
}
