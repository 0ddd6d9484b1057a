// The fragment-burst set-up record.
#include <dvkgame/ParamInitEmiterStaticObj3D.h>

namespace dvkgame
{

namespace
{
// Extends the base emitter record with a list of models to throw and the type name by which
// AddEmiter recognises a fragment burst.
constexpr const wchar_t* kTypeName = L"TEmiterStaticObj3D";
}

CParamInitEmiterStaticObj3D::CParamInitEmiterStaticObj3D()
{
    mTypeName = kTypeName;
}

CParamInitEmiterStaticObj3D::~CParamInitEmiterStaticObj3D()
{
    CParamInitEmiterStaticObj3D::Reset();
}

void CParamInitEmiterStaticObj3D::Reset()
{
    CBaseParamInitEmiter::Reset();
    // Set after the base reset, so that this class's name is the one that remains.
    mTypeName = kTypeName;
    mStaticObjects.clear();
    mStaticFlag1 = 1;
}

void CParamInitEmiterStaticObj3D::AddStaticObject(CStaticObject3D* object)
{
    // The pointer is not owned and must stay valid until AddEmiter has copied the model.
    mStaticObjects.push_back(object);
}

void CParamInitEmiterStaticObj3D::SetStaticObjects(const std::vector<CStaticObject3D*>& objects)
{
    mStaticObjects = objects;
}

void CParamInitEmiterStaticObj3D::ClearStaticObjects()
{
    mStaticObjects.clear();
}

} // namespace dvkgame
