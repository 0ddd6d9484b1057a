// The stepped cross-fade move.
#include "Roliki/RAAlphaMove.h"

#include "Roliki/RA2PointMove.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>

#include <algorithm>
#include <limits>

// Moves a model in discrete steps and hides the jumps by drawing it twice, at the two neighbouring
// steps with opposing opacities. Load reads the points, step count and scales; Update runs the
// clock and captures the base of a relative move; Render picks the pair of steps and DrawStep
// places and draws each one.
int CRAAlphaMove::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    mModel = FindTarget(element, L".\\Source\\Roliki\\RAAlphaMove", L"2point move anim can't find model %s");
    if (mModel == nullptr)
        return E_FAIL;
    ReadPlanePoints(element, mModel->GetPosition3D().y, mFrom, mTo);
    int relative = 0;
    ReadAttributeUpper(element, "Relative", relative);
    mRelative = relative == 1;
    // Past a thousand steps the drawn pair no longer moves visibly; the cap keeps the step index an int.
    constexpr int kMaxSteps = 1000;
    int steps = 0;
    // The attribute counts positions while mSteps counts the gaps between them: 5 becomes 4, and
    // anything below 2 becomes 1, so Render never divides by zero.
    if (dvkcore::ReadLimited(element, "Steps", steps, std::numeric_limits<int>::min(), kMaxSteps,
                             L".\\Source\\Roliki\\RAAlphaMove", __LINE__))
        mSteps = steps >= 2 ? steps - 1 : 1;
    // A start scale given alone ends at natural size; ToScale, read next, can still replace that.
    if (ReadAttributeUpper(element, "FromScale", mFromScale))
        mToScale = 1.0f;
    ReadAttributeUpper(element, "ToScale", mToScale);
    ReadTiming(element, true);
    return 0;
}

int CRAAlphaMove::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    mElapsed += dt;
    if (InWindow(dt) && mRelative && !mCaptured)
    {
        mBase = mModel->GetPosition3D();
        mCaptured = true;
    }
    return 0;
}

void CRAAlphaMove::DrawStep(float share, float alpha)
{
    if (ScaleActive())
    {
        const float s = mFromScale * (1.0f - share) + mToScale * share;
        mModel->SetScale({s, s, s});
    }
    mModel->SetPosition3D((mRelative ? mBase : dvkmath::Vec3f{}) + mFrom * (1.0f - share) + mTo * share);
    mModel->SetAlpha(alpha);
    mModel->Render();
}

int CRAAlphaMove::Render()
{
    if (mModel == nullptr)
        return 0;
    if (mElapsed <= mStart || mElapsed > mStart + mLength + 0.1f)
    {
        mModel->Render();
        return 0;
    }
    // With 4 steps and progress 0.6, f is 2.4: step 2 is drawn at share 0.5 with alpha 1 - 0.16 =
    // 0.84, then step 3 at share 0.75 with alpha 0.4. At progress 1 the min keeps j on the last
    // step.
    const float f = float(mSteps) * Progress();
    const int i = int(f);
    const float frac = f - float(i);
    const int j = std::min(i + 1, mSteps);
    DrawStep(float(i) / float(mSteps), 1.0f - frac * frac);
    DrawStep(float(j) / float(mSteps), frac);
    // Restores full opacity, which the plain draw outside the window relies on.
    mModel->SetAlpha(1.0f);
    return 0;
}

int CRAAlphaMove::Reset()
{
    mElapsed = 0.0f;
    if (!mRelative)
        mModel->SetPosition3D(mFrom);
    else if (mCaptured)
        mModel->SetPosition3D(mBase);
    // Skips the -500 that stands for no start scale.
    if (mFromScale > -400.0f)
        mModel->SetScale({mFromScale, mFromScale, mFromScale});
    return 0;
}
