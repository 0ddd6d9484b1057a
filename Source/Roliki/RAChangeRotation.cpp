// The rotation action.
#include "Roliki/RAChangeRotation.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/StaticObject3D.h>

// Turns a static model from one angle to another along an easing curve. Load finds the model and
// the settings, Update advances the clock and sets the angle inside the window, and Reset rewinds
// both.
int CRAChangeRotation::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    const wchar_t* source = L".\\Source\\Roliki\\RAChangeRotation";
    dvkgame::CBaseGeometryObject* target = FindTarget(element, source, L"transform anim can't find model %s");
    if (target == nullptr)
        return E_FAIL;
    mModel = dynamic_cast<dvkgame::CStaticObject3D*>(target);
    // A target of another kind is only warned about: Load still succeeds, and Update and Reset
    // then move nothing but the clock.
    if (mModel == nullptr)
        ROLIK_LOG(Warning, source, L"change rotation: %s is no static model", target->GetName().c_str());
    ReadAttributeUpper(element, "From", mFrom);
    ReadAttributeUpper(element, "To", mTo);
    ReadAttributeUpper(element, "easing", mEasing);
    ReadAttributeUpper(element, "easingParam", mEasingParam);
    ReadTiming(element);
    return 0;
}

int CRAChangeRotation::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    mElapsed += dt;
    // The start is excluded and the end included: with start 1 and length 2, a clock of 1 does
    // nothing and 3 still turns.
    if (mModel == nullptr || !(mStart < mElapsed && mElapsed <= mStart + mLength))
        return 0;
    const float q = EaseByCode(mEasing, Progress(), mEasingParam);
    mModel->SetAngleAxisY(mFrom * (1.0f - q) + mTo * q);
    return 0;
}

int CRAChangeRotation::Reset()
{
    mElapsed = 0.0f;
    if (mModel != nullptr)
        mModel->SetAngleAxisY(mFrom);
    return 0;
}
