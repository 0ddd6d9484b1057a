// The particle switch.
#include "Roliki/RASwitchParticle.h"

#include "Roliki/RAPlayAnim.h"
#include "Roliki/RAVisible.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/ParticleSystem.h>

// Plays or stops a particle system in the one step whose span holds mStart, testing before the
// clock moves on. Load fails when the model is not named or not found.
int CRASwitchParticle::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    const wchar_t* source = L".\\Source\\Roliki\\RASwitchParticle";
    if (FindUpper(element, "Model") == nullptr)
    {
        ROLIK_LOG(Error, source, L"no Model Tag");
        return E_FAIL;
    }
    if (FindTypedTarget(element, mModels, source, L"switch particle can't find ", mModel) < 0)
        return E_FAIL;
    int on = 0;
    // A missing On or a value other than 1 means off.
    mOn = ReadAttributeUpper(element, "On", on) && on == 1;
    ReadTiming(element);
    return 0;
}

int CRASwitchParticle::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    if (mModel != nullptr && FiresInStep(mElapsed, dt, mStart))
    {
        if (mOn)
            mModel->Play(1);
        else
            mModel->Stop(2);
    }
    mElapsed += dt;
    return 0;
}

int CRASwitchParticle::Reset()
{
    mElapsed = 0.0f;
    // Rewinding stops the system whichever way the switch goes.
    if (mModel != nullptr)
        mModel->Stop(0);
    return 0;
}
