// The culling switch of a shot's render list.
#include "Roliki/RCullSwitch.h"

#include <dvkcore/RenderSystem.h>

void CRCullSwitch::Render()
{
    if (dvkcore::CRenderSystem* render = GetRenderSystem())
        render->SetCullModeEnable(mState ? 1 : 0);
}
