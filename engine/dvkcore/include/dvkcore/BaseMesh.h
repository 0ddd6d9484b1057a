// What every model of a model file keeps: its name, its file, its file transform and its box.
#pragma once

#include <dvkmath/dvkmath.h>

#include <string>

namespace dvkcore
{

class CBaseMesh
{
  public:
    CBaseMesh() = default;
    virtual ~CBaseMesh() = default;
    CBaseMesh(const CBaseMesh&) = default;
    CBaseMesh& operator=(const CBaseMesh&) = default;

    // The model's transform as stored in the file (vertices are local to it).
    const dvkmath::Mat4f& GetTransform() const { return mTransform; }
    void SetTransform(const dvkmath::Mat4f& transform) { mTransform = transform; }
    // Box of the vertices in model space (before the file transform).
    const dvkmath::AABBox3f& GetBox() const { return mBox; }
    void SetBox(const dvkmath::AABBox3f& box) { mBox = box; }
    // The model name it was loaded from, and the model file.
    const std::wstring& GetNameModel() const { return mNameModel; }
    void SetNameModel(const std::wstring& name) { mNameModel = name; }
    const std::wstring& GetFileName() const { return mFileName; }
    void SetFileName(const std::wstring& file) { mFileName = file; }

  protected:
    void ResetBase();

    std::wstring mNameModel;
    std::wstring mFileName;
    dvkmath::Mat4f mTransform = dvkmath::Mat4f::Identity();
    dvkmath::AABBox3f mBox;
};

} // namespace dvkcore
