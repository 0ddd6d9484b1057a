// The middle base of the scene effects drawn through one static model of their own: the life-cycle
// operations that only pass on to that model (load, unload, release, the world matrix) live here once.
#pragma once

#include <dvkgame/BaseGeometryObject.h>

#include <memory>

namespace dvkgame
{
class CStaticObject3D;
}

class CSingleModelEffect : public dvkgame::CBaseGeometryObject
{
  public:
    // The geometry base is built without a core; the core is kept here for the effect's own loading.
    explicit CSingleModelEffect(dvkgame::CGameCore* core);
    ~CSingleModelEffect() override;

    // The model's load and unload; 1 without a model.
    int Load(unsigned long flags) override;
    using CBaseGeometryObject::Load;
    int UnLoad(unsigned long flags) override;
    // Deletes the model; 0.
    int Release(int flags = 0) override;
    // The base's matrix, then the model placed by it.
    void UpdateTempMatrix() override;

    dvkgame::CStaticObject3D* GetModel() const { return mModel.get(); }

  protected:
    dvkgame::CGameCore* mGameCore = nullptr;
    std::unique_ptr<dvkgame::CStaticObject3D> mModel;
};
