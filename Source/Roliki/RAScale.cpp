// The scale action.
#include "Roliki/RAScale.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>

// Scales a model between two sizes along an easing curve. Load takes the ends from the attributes,
// Update blends them inside the window, and Reset returns to the first; both need the model Load
// found.
int CRAScale::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    mModel = FindTarget(element, L".\\Source\\Roliki\\RAScale", L"transform anim can't find model %s");
    if (mModel == nullptr)
        return E_FAIL;
    mModel->SetRender2D(0);
    // The model's own y goes into both ends, so the blend leaves it unchanged. The attributes' Y
    // is stored in z, and sides not given stay at 1.
    const float y = mModel->GetScale().y;
    mFrom = {1.0f, y, 1.0f};
    mTo = {1.0f, y, 1.0f};
    ReadAttributeUpper(element, "FromX", mFrom.x);
    ReadAttributeUpper(element, "FromY", mFrom.z);
    ReadAttributeUpper(element, "ToX", mTo.x);
    ReadAttributeUpper(element, "ToY", mTo.z);
    ReadAttributeUpper(element, "Easing", mEasing);
    ReadAttributeUpper(element, "easingParam", mEasingParam);
    ReadTiming(element, true);
    return 0;
}

int CRAScale::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    mElapsed += dt;
    if (!(mStart < mElapsed && mElapsed <= mStart + mLength))
        return 0;
    const float q = EaseByCode(mEasing, Progress(), mEasingParam);
    mModel->SetScale(mFrom * (1.0f - q) + mTo * q);
    return 0;
}

int CRAScale::Reset()
{
    mElapsed = 0.0f;
    mModel->SetScale(mFrom);
    return 0;
}
