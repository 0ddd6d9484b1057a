// The group of a shot's objects.
#include "Roliki/ROGroupModel.h"

#include <dvkcore/XmlAccess.h>

// Passes visibility, alpha, scale, 2D mode and position on to a list of models it does not own.
// LoadGroup finds them in the shot's map and stores the offset of each from a common origin; the
// position setters add the new position to that offset, so the layout is kept. The members must
// stay alive as long as the group uses them.
CROGroupModel::CROGroupModel(dvkgame::CGameCore* core, TRolikModelMap* models)
    : dvkgame::CBaseGeometryObject(core), mModels(models)
{
}

int CROGroupModel::LoadGroup(TiXmlElement* element, unsigned long /*flags*/)
{
    Clear();
    int setZero = 0;
    // Without setZero, or with 0, the first model found gives the origin; otherwise the offsets
    // are the models' own positions.
    const bool originFromFirst = !ReadAttributeUpper(element, "setZero", setZero) || setZero == 0;
    mOrigin = {};
    for (const TiXmlElement* m = IterateChildrenElementUpper(element, "Model", nullptr); m != nullptr;
         m = IterateChildrenElementUpper(element, "Model", m))
    {
        std::wstring name;
        ReadAttributeUpper(m, "Name", name);
        auto found = mModels != nullptr ? mModels->find(name) : TRolikModelMap::iterator{};
        if (mModels == nullptr || found == mModels->end() || found->second == nullptr)
            continue;
        const dvkmath::Vec3f p = found->second->GetPosition3D();
        if (mMembers.empty() && originFromFirst)
            mOrigin = p;
        // With the first model at x 10 and the second at 13, the offsets are 0 and 3;
        // SetPositionX3D(20) then puts them at 20 and 23.
        mMembers.push_back({p - mOrigin, found->second});
    }
    return 0;
}

void CROGroupModel::SetVisible(int visible)
{
    CBaseGeometryObject::SetVisible(visible);
    for (SMember& m : mMembers)
        m.model->SetVisible(visible);
}

void CROGroupModel::SetAlpha(float alpha)
{
    CBaseGeometryObject::SetAlpha(alpha);
    for (SMember& m : mMembers)
        m.model->SetAlpha(alpha);
}

void CROGroupModel::SetScale(const dvkmath::Vec3f& scale)
{
    // The offsets are not scaled, so the members keep their distances.
    for (SMember& m : mMembers)
        m.model->SetScale(scale);
}

void CROGroupModel::SetRender2D(int render2D)
{
    CBaseGeometryObject::SetRender2D(render2D);
    for (SMember& m : mMembers)
        m.model->SetRender2D(render2D);
}

void CROGroupModel::SetPosition3D(const dvkmath::Vec3f& position)
{
    for (SMember& m : mMembers)
        m.model->SetPosition3D(m.offset + position);
}

void CROGroupModel::SetPositionX3D(float x)
{
    for (SMember& m : mMembers)
        m.model->SetPositionX3D(m.offset.x + x);
}

void CROGroupModel::SetPositionY3D(float y)
{
    for (SMember& m : mMembers)
        m.model->SetPositionY3D(m.offset.y + y);
}

void CROGroupModel::SetPositionZ3D(float z)
{
    for (SMember& m : mMembers)
        m.model->SetPositionZ3D(m.offset.z + z);
}
