// The swaying model.
#include "Objects/ROSimpleDerevo.h"

#include "Common/SplitString.h"
#include "Objects/EffectXml.h"
#include "Utilities.h"

#include <dvkgame/StaticObject3D.h>

#include <cmath>
#include <cwchar>

namespace
{
constexpr float kPi = 3.14159265358979f;
constexpr float kDegree = kPi / 180.0f;
} // namespace

CROSimpleDerevo::CROSimpleDerevo(dvkgame::CGameCore* core) : CSingleModelEffect(core), mAmplituda(kDegree)
{
    // A random phase keeps several of these models from swaying in step. The division relies on
    // mChastota having its default already.
    mPhase = RandomFloat() * 2.0f * kPi / mChastota;
}

CROSimpleDerevo::~CROSimpleDerevo()
{
    CROSimpleDerevo::Release(0);
}

int CROSimpleDerevo::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    if (!props)
        return 0;
    mModel = LoadEffectModel(mGameCore, props, modelFile, flags | 8);
    if (mModel)
    {
        mRest = mModel->GetDirection3D();
        mModel->SetRender2D(0);
        mModel->GetMesh().SetAllSmooth(0);
        std::vector<std::wstring> parts;
        SplitString(mModel->GetMesh().GetNameModel(), L"_", parts);
        // The last of three or more parts is the amplitude in degrees (a word reads as 0).
        if (parts.size() >= 3)
            mAmplituda = float(std::wcstod(parts.back().c_str(), nullptr)) * kDegree;
        TakeLocation();
    }
    float degrees = 0.0f;
    // Read after the name, so the attribute wins. It goes through a local because the file gives
    // degrees and mAmplituda holds radians.
    if (ReadAttributeUpper(props, "Amplituda", degrees))
        mAmplituda = degrees * kDegree;
    // Unlike in CROPlavaet, a new speed leaves the phase from the constructor in place; only
    // dAlpha changes it.
    ReadAttributeUpper(props, "Chastota", mChastota);
    ReadAttributeUpper(props, "dAlpha", mPhase);
    return 0;
}

int CROSimpleDerevo::Update(float seconds, dvkgame::CMouseCursor*)
{
    // The speed is in radians per second, so 2 makes a full sway in about 3.14 s. Wrapping by
    // whole turns leaves the sine unchanged.
    mAngle += mChastota * seconds;
    if (mAngle > 2.0f * kPi)
        mAngle = std::fmod(mAngle, 2.0f * kPi);
    if (mModel)
    {
        // The rotation is applied to the current direction, so each update first returns to rest;
        // otherwise the angles would pile up and the model would drift round instead of swaying
        // within mAmplituda.
        mModel->SetDirection3D(mRest);
        mModel->RotateAxisY(std::sin(mPhase + mAngle) * mAmplituda);
    }
    return 0;
}

void CROSimpleDerevo::Render()
{
    if (mModel)
        mModel->Render();
}

void CROSimpleDerevo::SetAlpha(float alpha)
{
    if (mModel)
        mModel->GetMesh().SetAlphaAll(alpha);
}

void CROSimpleDerevo::LoadTransformForMesh()
{
    CBaseGeometryObject::LoadTransformForMesh();
    if (!mModel)
        return;
    mModel->LoadTransformForMesh();
    // Has to come last: it replaces the object's matrix with the one the model has just reloaded.
    TakeLocation();
}

void CROSimpleDerevo::TakeLocation()
{
    // The object holds the model's file transform and the model turns about its own origin under it;
    // with both holding it the model would be placed twice.
    SetLocationMatrix3D(mModel->GetLocationMatrix3D());
    mModel->SetLocationMatrix3D(dvkmath::Mat4f::Identity());
}

void CROSimpleDerevo::GetUsedModels(std::vector<std::wstring>& names)
{
    // The caller's list is emptied first, so without a model it comes back empty.
    names.clear();
    if (mModel)
        names.push_back(mModel->GetMesh().GetNameModel());
}
