// The two-point move.
#include "Roliki/RA2PointMove.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>

// Slides a model between two points whose X/Y attributes are read as X and Z. Load finds the model
// and must succeed before Update or Reset, which use mModel unchecked. Update then blends the
// points by the eased progress, and a relative move adds the position captured on its first frame
// inside the window.
void ReadPlanePoints(const TiXmlElement* element, float height, dvkmath::Vec3f& from, dvkmath::Vec3f& to)
{
    from = {0.0f, height, 0.0f};
    to = {0.0f, height, 0.0f};
    ReadAttributeUpper(element, "FromX", from.x);
    ReadAttributeUpper(element, "FromY", from.z);
    ReadAttributeUpper(element, "ToX", to.x);
    ReadAttributeUpper(element, "ToY", to.z);
}

int CRA2PointMove::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    mModel = FindTarget(element, L".\\Source\\Roliki\\RA2PointMove", L"2point move anim can't find model %s");
    if (mModel == nullptr)
        return E_FAIL;
    mModel->SetRender2D(0);
    ReadPlanePoints(element, mModel->GetPosition3D().y, mFrom, mTo);
    ReadAttributeUpper(element, "Easing", mEasing);
    ReadAttributeUpper(element, "easingParam", mEasingParam);
    int relative = 0;
    ReadAttributeUpper(element, "Relative", relative);
    mRelative = relative == 1;
    ReadTiming(element, true);
    return 0;
}

int CRA2PointMove::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    mElapsed += dt;
    if (!InWindow(dt))
        return 0;
    if (mRelative && !mCaptured)
    {
        mBase = mModel->GetPosition3D();
        mCaptured = true;
    }
    const float q = EaseByCode(mEasing, Progress(), mEasingParam);
    // With q = 0.25, an x from 10 to 30 gives 7.5 + 7.5 = 15.
    mModel->SetPosition3D((mRelative ? mBase : dvkmath::Vec3f{}) + mFrom * (1.0f - q) + mTo * q);
    return 0;
}

int CRA2PointMove::Reset()
{
    mElapsed = 0.0f;
    // mCaptured is kept, so a replayed relative move starts from the same base as the first run.
    if (!mRelative)
        mModel->SetPosition3D(mFrom);
    else if (mCaptured)
        mModel->SetPosition3D(mBase);
    return 0;
}
