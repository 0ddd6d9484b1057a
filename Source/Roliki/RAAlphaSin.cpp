// The opacity pulse.
#include "Roliki/RAAlphaSin.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>

#include <cmath>

// Drives a model's opacity with a sine of the action's clock, from a long default window set here
// before Load reads the timing. Load has to find the model before Update or Reset may run.
CRAAlphaSin::CRAAlphaSin(dvkgame::CGameCore* core, TRolikModelMap* models) : RolikActions(core, models)
{
    mStart = 0.0f;
    mLength = 9001.0f;
}

int CRAAlphaSin::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    mModel = FindTarget(element, L".\\Source\\Roliki\\RAAlphaSin", L"transform anim can't find model %s");
    if (mModel == nullptr)
        return E_FAIL;
    ReadAttributeUpper(element, "a", mA);
    ReadAttributeUpper(element, "b", mB);
    ReadAttributeUpper(element, "w", mW);
    ReadAttributeUpper(element, "phi", mPhi);
    ReadTiming(element);
    return 0;
}

float CRAAlphaSin::ValueAt(float time) const
{
    constexpr float kTwoPi = 6.2831855f;
    // mW is in cycles per unit of time and mPhi in parts of a cycle: with the defaults, time 0.25
    // gives 0.5 + 0.5 * 1 = 1.
    return mA + mB * std::sin(kTwoPi * (mW * time + mPhi));
}

int CRAAlphaSin::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    mElapsed += dt;
    if (mStart < mElapsed && mElapsed < mStart + mLength)
        mModel->SetAlpha(ValueAt(mElapsed));
    return 0;
}

int CRAAlphaSin::Reset()
{
    mElapsed = 0.0f;
    // Takes the value at mStart, so the pulse begins without a jump.
    mModel->SetAlpha(ValueAt(mStart));
    return 0;
}
