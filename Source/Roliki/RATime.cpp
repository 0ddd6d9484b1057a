// The time warp.
#include "Roliki/RATime.h"

#include <dvkcore/XmlAccess.h>

// Eases a value from mFrom to mTo while the clock is in its window, and is active only in those
// steps.
int CRATime::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    mTimeAction = true;
    ReadTiming(element);
    ReadAttributeUpper(element, "From", mFrom);
    ReadAttributeUpper(element, "To", mTo);
    return 0;
}

int CRATime::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    mActive = false;
    mElapsed += dt;
    if (!InWindow(dt))
        return 0;
    mActive = true;
    const float p = Progress();
    // From 1 to 0, half way gives 0.75: the change starts slowly.
    mValue = mFrom * (1.0f - p * p) + mTo * p * p;
    return 0;
}

int CRATime::Reset()
{
    mElapsed = 0.0f;
    return 0;
}
