// A cut-scene object that moves, scales, fades and shows several already loaded objects of the shot
// together; its members stay the shot's.
#pragma once

#include "Roliki/RolikActions.h"

#include <dvkgame/BaseGeometryObject.h>

#include <vector>

class CROGroupModel : public dvkgame::CBaseGeometryObject
{
  public:
    CROGroupModel(dvkgame::CGameCore* core, TRolikModelMap* models);

    int Update(float, dvkgame::CMouseCursor*) override { return 0; }
    void SetVisible(int visible) override;
    void SetAlpha(float alpha) override;
    void SetScale(const dvkmath::Vec3f& scale) override;
    using dvkgame::CBaseGeometryObject::SetScale;
    void SetRender2D(int render2D) override;
    void SetPosition3D(const dvkmath::Vec3f& position) override;
    void SetPositionX3D(float x) override;
    void SetPositionY3D(float y) override;
    void SetPositionZ3D(float z) override;
    dvkmath::Vec3f GetPosition3D() const override { return mOrigin; }

    // Reads the members named by the element's Model children (found in the shot's map); 0.
    virtual int LoadGroup(TiXmlElement* element, unsigned long flags);
    virtual void Clear() { mMembers.clear(); }

    struct SMember
    {
        dvkmath::Vec3f offset;
        dvkgame::CBaseGeometryObject* model = nullptr;
    };
    const std::vector<SMember>& GetMembers() const { return mMembers; }

  private:
    dvkmath::Vec3f mOrigin;
    std::vector<SMember> mMembers;
    TRolikModelMap* mModels = nullptr;
};
