// The bobbing float.
#include "Objects/ROPlavaet.h"

#include "Objects/EffectXml.h"
#include "Utilities.h"

#include <dvkgame/StaticObject3D.h>

#include <cmath>

namespace
{
constexpr float kTwoPi = 6.28318530718f;

float StartPhase(float speed)
{
    // A speed of 0 would divide by zero, so that axis starts at phase 0.
    return speed != 0.0f ? RandomFloat() * kTwoPi / speed : 0.0f;
}

// The angle after a step, brought back below 2 pi.
void Turn(float& angle, float step)
{
    angle += step;
    if (angle > kTwoPi)
        angle = std::fmod(angle, kTwoPi);
}
} // namespace

CROPlavaet::CROPlavaet(dvkgame::CGameCore* core) : CSingleModelEffect(core)
{
    // The member defaults are already in place here, so the phases suit the default speeds until
    // Load reads others.
    mPhaseX = StartPhase(mSpeedX);
    mPhaseZ = StartPhase(mSpeedZ);
}

CROPlavaet::~CROPlavaet()
{
    CROPlavaet::Release(0);
}

void CROPlavaet::ReadAxis(const TiXmlElement* axis, float& amplitude, float& speed, float& phase)
{
    if (!axis)
        return;
    ReadAttributeUpper(axis, "Amplituda", amplitude);
    if (ReadAttributeUpper(axis, "Chastota", speed))
        phase = StartPhase(speed);
    // Read last, so a given dAlpha replaces the random phase drawn for a new speed.
    ReadAttributeUpper(axis, "dAlpha", phase);
}

void CROPlavaet::TakeLocation()
{
    // Needs a model; both callers check for one first.
    SetLocationMatrix3D(mModel->GetLocationMatrix3D());
    mModel->SetLocationMatrix3D(dvkmath::Mat4f::Identity());
}

int CROPlavaet::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    if (!props)
        return 0;
    mModel = LoadEffectModel(mGameCore, props, modelFile, flags | 8);
    if (mModel)
    {
        TakeLocation();
        // Taken after the matrix has gone to the object, so the base is the model's own position
        // beneath it.
        mBase = mModel->GetPosition3D();
        mModel->SetRender2D(0);
        mModel->GetMesh().SetAllSmooth(0);
    }
    ReadAxis(FirstChildElementUpper(props, "PropertiesX"), mAmplitudeX, mSpeedX, mPhaseX);
    ReadAxis(FirstChildElementUpper(props, "PropertiesZ"), mAmplitudeZ, mSpeedZ, mPhaseZ);
    return 0;
}

int CROPlavaet::Update(float seconds, dvkgame::CMouseCursor*)
{
    Turn(mAngleX, mSpeedX * seconds);
    Turn(mAngleZ, mSpeedZ * seconds);
    // The start phase stays out of the running angle, so wrapping the angle leaves it alone. With
    // the default amplitudes the offset reaches 4 in x and 1 in z to either side; y does not move.
    mOffset = {std::sin(mPhaseX + mAngleX) * mAmplitudeX, 0.0f, std::sin(mPhaseZ + mAngleZ) * mAmplitudeZ};
    if (mModel)
        mModel->SetPosition3D(mBase + mOffset);
    return 0;
}

void CROPlavaet::Render()
{
    if (!mModel)
        return;
    // Set again from base and offset, so a position given to the model since the last Update does
    // not show. Both places start from mBase, so the sway never adds up.
    mModel->SetPosition3D(mBase + mOffset);
    mModel->Render();
}

void CROPlavaet::SetAlpha(float alpha)
{
    if (mModel)
        mModel->GetMesh().SetAlphaAll(alpha);
}

void CROPlavaet::LoadTransformForMesh()
{
    if (!mModel)
        return;
    mModel->SetLocationMatrix3D(dvkmath::Mat4f::Identity());
    mModel->LoadTransformForMesh();
    // The reload works on the model's matrix, so the placement has to be handed to the object once
    // more.
    TakeLocation();
}
