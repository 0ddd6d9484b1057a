// The set-up record of a fragment burst: the particle system throws copies of the listed scene
// models' meshes as pieces (type name "TEmiterStaticObj3D").
#pragma once

#include <dvkgame/BaseParamInitEmiter.h>

#include <vector>

namespace dvkgame
{

class CStaticObject3D;

class CParamInitEmiterStaticObj3D : public CBaseParamInitEmiter
{
  public:
    CParamInitEmiterStaticObj3D();
    CParamInitEmiterStaticObj3D(const CParamInitEmiterStaticObj3D&) = default;
    CParamInitEmiterStaticObj3D& operator=(const CParamInitEmiterStaticObj3D&) = default;
    ~CParamInitEmiterStaticObj3D() override;

    // The base Reset, then the list emptied and mStaticFlag1 = 1; mStaticFlag2 keeps its value.
    void Reset() override;
    virtual void AddStaticObject(CStaticObject3D* object);
    virtual void SetStaticObjects(const std::vector<CStaticObject3D*>& objects);
    virtual void ClearStaticObjects();

    std::vector<CStaticObject3D*> mStaticObjects; // not owned; entries may be null
    int mStaticFlag1 = 1;                         // 1: the pieces start where their models stand
    int mStaticFlag2 = 0;                         // 1: every piece gets a random spin
};

} // namespace dvkgame
