// A point list of a point-set file as a placed object: its placed points follow the object.
#pragma once

#include <dvkcore/MeshPoint.h>
#include <dvkgame/BaseGeometryObject.h>

#include <string>

namespace dvkgame
{

class CPointObject3D : public CBaseGeometryObject
{
  public:
    explicit CPointObject3D(CGameCore* core = nullptr, CBaseObject* parent = nullptr);
    ~CPointObject3D() override;

    // Loads the named point list and takes its file transform; 0 on success, E_FAIL when missing.
    int LoadModel(const std::wstring& file, const std::wstring& name, unsigned long flags, int reserved = 0);

    dvkcore::CMeshPoint& GetMeshPoint() { return mPoints; }
    const dvkcore::CMeshPoint& GetMeshPoint() const { return mPoints; }

    void UpdateTempMatrix() override;
    void LoadTransformForMesh() override;
    int Release(int flags = 0) override;

  private:
    dvkcore::CMeshPoint mPoints;
};

} // namespace dvkgame
