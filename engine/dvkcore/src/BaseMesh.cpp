// Name, file, file transform and box of a loaded model.
#include <dvkcore/BaseMesh.h>

namespace dvkcore
{

void CBaseMesh::ResetBase()
{
    mNameModel.clear();
    mFileName.clear();
    mTransform = dvkmath::Mat4f::Identity();
    mBox = {};
}

} // namespace dvkcore
