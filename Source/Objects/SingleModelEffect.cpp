// The single-model effects' shared life cycle.
#include "Objects/SingleModelEffect.h"

#include <dvkgame/StaticObject3D.h>

// Forwards loading, unloading and placement to one owned model, and answers 1 or does nothing for
// it while there is none.
CSingleModelEffect::CSingleModelEffect(dvkgame::CGameCore* core)
    : CBaseGeometryObject(nullptr, nullptr), mGameCore(core)
{
}

// Defined here because unique_ptr needs the complete CStaticObject3D type to delete it.
CSingleModelEffect::~CSingleModelEffect() = default;

int CSingleModelEffect::Load(unsigned long flags)
{
    return mModel ? mModel->Load(flags) : 1;
}

int CSingleModelEffect::UnLoad(unsigned long flags)
{
    return mModel ? mModel->UnLoad(flags) : 1;
}

int CSingleModelEffect::Release(int)
{
    mModel.reset();
    return 0;
}

void CSingleModelEffect::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    if (mModel)
        mModel->SetWorldMatrix3D(GetTempMatrix3D());
}
