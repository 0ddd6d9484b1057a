// The opacity fade.
#include "Roliki/RAChangeAlpha.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>

// Fades a model's alpha between two values while the clock is inside the action's window. Load
// looks up the model and fails without one; Update and Reset rely on that and use mModel
// unchecked.
int CRAChangeAlpha::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    mModel = FindTarget(element, L".\\Source\\Roliki\\RAChangeAlpha", L"transform anim can't find model %s");
    if (mModel == nullptr)
        return E_FAIL;
    ReadAttributeUpper(element, "From", mFrom);
    ReadAttributeUpper(element, "To", mTo);
    ReadTiming(element);
    return 0;
}

int CRAChangeAlpha::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    mElapsed += dt;
    if (!InWindow(dt))
        return 0;
    const float p = Progress();
    // Squaring p slows the start: from 1 to 0, p = 0.5 still gives 0.75.
    mModel->SetAlpha(mFrom * (1.0f - p * p) + mTo * p * p);
    return 0;
}

int CRAChangeAlpha::Reset()
{
    mElapsed = 0.0f;
    mModel->SetAlpha(mFrom);
    return 0;
}
