// The common object: name, visibility, alpha; every life-cycle operation does nothing by default.
#include <dvkcore/DebugLog.h>
#include <dvkgame/BaseObject.h>
#include <dvkgame/GameCore.h>

namespace dvkgame
{

// A null core is accepted and stored as it is; GetRenderSystem tests it before use.
CBaseObject::CBaseObject(CGameCore* core, CBaseObject* parent) : mCore(core), mParent(parent) {}

CBaseObject::~CBaseObject() = default;

int CBaseObject::LoadProperty(TiXmlElement*)
{
    return 0;
}
// The defaults do not share one result: this overload and UnLoad answer 1, while the overloads
// that take an element answer 0, so the value has to be read per overload.
int CBaseObject::Load(unsigned long)
{
    return 1;
}
int CBaseObject::Load(TiXmlElement*, const std::wstring&, unsigned long)
{
    return 0;
}
int CBaseObject::Load(TiXmlElement*, unsigned long)
{
    return 0;
}
void CBaseObject::Render() {}
int CBaseObject::Update(float, CMouseCursor*)
{
    return 0;
}
int CBaseObject::Release(int)
{
    return 0;
}
void CBaseObject::SetVisible(int visible)
{
    mVisible = visible;
}
int CBaseObject::GetVisible() const
{
    return mVisible;
}
const std::wstring& CBaseObject::GetName() const
{
    return mName;
}
void CBaseObject::SetName(const std::wstring& name)
{
    mName = name;
}
int CBaseObject::UnLoad(unsigned long)
{
    return 1;
}
void CBaseObject::LoadTransformForMesh() {}
void CBaseObject::SetAlpha(float alpha)
{
    mAlpha = alpha;
}
float CBaseObject::GetAlpha() const
{
    return mAlpha;
}
void CBaseObject::Stop(int) {}
void CBaseObject::OnEvent(int, void*) {}

// The object's own renderer wins over the core's, which lets an object built without a core still
// draw once it has been given one. With neither, the result is null.
dvkcore::CRenderSystem* CBaseObject::GetRenderSystem() const
{
    if (mRender)
        return mRender;
    return mCore ? mCore->GetRender() : nullptr;
}

// A missing renderer is reported but still returned as null, so the caller has to test the result;
// the argument only fills in the message.
dvkcore::CRenderSystem* CBaseObject::RenderSystemToLoad(const std::wstring& what) const
{
    dvkcore::CRenderSystem* render = GetRenderSystem();
    if (!render)
        dvkcore::Report(dvkcore::ELogLevel::Error, L".\\engine\\dvkgame\\BaseObject", __LINE__,
                        L"No render system to load %s.", what.c_str());
    return render;
}

} // namespace dvkgame
