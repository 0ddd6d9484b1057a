// The animation stop.
#include "Roliki/RAStopAnim.h"

#include "Roliki/RAPlayAnim.h"
#include "Roliki/RAVisible.h"

#include <dvkgame/ModelAnimation3D.h>

// Stops the found model in the one step whose span, from the clock up to but not including clock
// plus dt, holds mStart. Update therefore tests before it advances the clock, and Reset only
// rewinds it.
int CRAStopAnim::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    if (FindTypedTarget(element, mModels, L".\\Source\\Roliki\\RAStopAnim", L"stop anim can't find ",
                        mModel) < 0)
        return E_FAIL;
    ReadTiming(element);
    return 0;
}

int CRAStopAnim::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    if (mModel != nullptr && FiresInStep(mElapsed, dt, mStart))
        mModel->Stop(0);
    mElapsed += dt;
    return 0;
}

int CRAStopAnim::Reset()
{
    mElapsed = 0.0f;
    return 0;
}
