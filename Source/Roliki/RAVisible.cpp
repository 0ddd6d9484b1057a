// The visibility switch.
#include "Roliki/RAVisible.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>

// Sets the model's visibility in the one step that holds mStart. Load fails without a model, and
// Update and Reset rely on that, as they use mModel unchecked.
int CRAVisible::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    mModel = FindTarget(element, L".\\Source\\Roliki\\RAVisible", L"RAVisible can't find model %s");
    if (mModel == nullptr)
        return E_FAIL;
    int visible = 0;
    ReadAttributeUpper(element, "Visible", visible);
    mShow = visible == 1;
    ReadTiming(element);
    return 0;
}

int CRAVisible::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    if (FiresInStep(mElapsed, dt, mStart))
        mModel->SetVisible(mShow ? 1 : 0);
    mElapsed += dt;
    return 0;
}

int CRAVisible::Reset()
{
    mElapsed = 0.0f;
    // The model starts out visible even when the action is there to show it.
    mModel->SetVisible(1);
    return 0;
}
