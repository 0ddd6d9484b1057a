// The animated model object.
#include "Objects/AnimObject3D.h"

#include "Objects/EffectXml.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/ModelAnimation3D.h>
#include <dvkgame/ModelAnimationManager.h>
#include <plat/win32types.h>

namespace
{
// Lets an engine animated model stand in a scene as a geometry object. The long Load reads the
// names and play options, loads the animation set through the core's manager, builds the model,
// takes its placement from the model file and starts playback. Later calls are forwarded to the
// model, and each copes with a null mModel, the state before a load and after a release. The
// placement stays in this object and reaches the model as a world matrix.
constexpr const wchar_t* kSource = L".\\Source\\Objects\\AnimObject3D";
}

CAnimObject3D::CAnimObject3D(dvkgame::CGameCore* core) : CBaseGeometryObject(core, nullptr) {}

CAnimObject3D::~CAnimObject3D()
{
    CAnimObject3D::Release(0);
}

int CAnimObject3D::Release(int flags)
{
    mModel.reset();
    mAnimation.clear();
    // Back to the field initialisers, so that options of an earlier load do not carry over into
    // the next.
    mLoop = 1;
    mBlend = 0;
    mModelTransform = dvkmath::Mat4f::Identity();
    return CBaseGeometryObject::Release(flags);
}

int CAnimObject3D::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    // The old model goes before the new element is checked, so a failed reload leaves the object
    // empty.
    Release(0);
    if (!mCore || !props)
        return E_FAIL;
    std::wstring nameModel, animXml;
    if (!EffectName(props, "NameModel", nameModel))
        return E_FAIL;
    ReadAttributeUpper(props, "Blend", mBlend);
    ReadAttributeUpper(props, "Infinity", mLoop);
    if (!EffectName(props, "NameAnimXml", animXml))
        return E_FAIL;
    dvkgame::CModelAnimationManager* manager = mCore->GetAnimModelManager();
    if (!manager || manager->LoadAnimations((L"Data\\Animation\\" + animXml).c_str()) == 0)
        return E_FAIL;
    // Without a NameAnim the load still succeeds, but mModel stays null and nothing is drawn.
    if (!ReadAttributeUpper(props, "NameAnim", mAnimation))
        return 0;
    mModel = std::make_unique<dvkgame::CModelAnimation3D>(mCore);
    if (!mModel->LoadAnimation(mAnimation, flags, 0))
    {
        EFFECT_ERROR(kSource, L"Load object anim 3d name = %s", nameModel.c_str());
        // Drops the half-loaded model so that the null tests elsewhere see an empty object.
        mModel.reset();
        return E_FAIL;
    }
    mModelTransform = dvkmath::Mat4f::Identity();
    if (dvkcore::CRenderSystem* render = GetRenderSystem())
        render->GetMatrixTransform(mModelTransform, modelFile.c_str(), nameModel.c_str());
    SetLocationMatrix3D(mModelTransform);
    mModel->SetRender2D(1);
    Play();
    return 0;
}

int CAnimObject3D::Load(unsigned long flags)
{
    return mModel ? mModel->Load(flags) : 1;
}

int CAnimObject3D::UnLoad(unsigned long flags)
{
    return mModel ? mModel->UnLoad(flags) : 1;
}

void CAnimObject3D::Render()
{
    if (mModel)
        mModel->Render();
}

int CAnimObject3D::Update(float seconds, dvkgame::CMouseCursor* cursor)
{
    if (mModel)
        mModel->Update(seconds, cursor);
    return 0;
}

void CAnimObject3D::SetAlpha(float alpha)
{
    if (mModel)
        mModel->SetAlpha(alpha);
}

float CAnimObject3D::GetAlpha() const
{
    return mModel ? mModel->GetAlpha() : 1.0f;
}

void CAnimObject3D::Stop(int mode)
{
    if (!mModel)
        return;
    // Mode 1 stops any playback; mode 0 stops only an object loaded as non-looping. The test uses
    // the loaded option, so with Infinity 0 even a loop started by PlayLoop ends on mode 0.
    if ((mode == 0 && mLoop == 0) || mode == 1)
        mModel->Stop(0);
}

void CAnimObject3D::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    if (mModel)
        mModel->SetWorldMatrix3D(GetTempMatrix3D());
}

void CAnimObject3D::LoadTransformForMesh()
{
    CBaseGeometryObject::LoadTransformForMesh();
    if (mModel)
    {
        mModel->LoadTransformForMesh();
        // This object's location carries the placement; the animated model draws each frame relative
        // to its first one under the matrix it is given, so its own location stays the identity.
        mModel->SetLocationMatrix3D(dvkmath::Mat4f::Identity());
    }
    // Set last, so that the placement read at load wins over the location the base call leaves.
    SetLocationMatrix3D(mModelTransform);
}

void CAnimObject3D::Play()
{
    if (!mModel)
        return;
    if (mLoop && mBlend)
        mModel->PlayBlendLoop(mAnimation, true, false, 0.0f, nullptr, nullptr);
    else if (mLoop)
        mModel->PlayLoop(mAnimation, true, false, 0.0f, nullptr, nullptr);
    else if (mBlend)
    {
        mModel->PlayBlend(mAnimation, true, false, 0.0f, nullptr, nullptr);
        // Unlike the PlayBlend method, this branch follows the blended call with a plain Play.
        mModel->Play(L"", false, false, 0.0f, nullptr, nullptr);
    }
    else
        PlayOnce();
}

void CAnimObject3D::PlayOnce()
{
    if (!mModel)
        return;
    mModel->Play(mAnimation, true, false, 0.0f, nullptr, nullptr);
    mModel->Play(L"", false, false, 0.0f, nullptr, nullptr);
}

void CAnimObject3D::PlayLoop()
{
    if (mModel)
        mModel->PlayLoop(mAnimation, true, false, 0.0f, nullptr, nullptr);
}

void CAnimObject3D::PlayBlend()
{
    if (!mModel)
        return;
    mModel->PlayBlend(mAnimation, true, false, 0.0f, nullptr, nullptr);
    mModel->PlayBlend(L"", false, false, 0.0f, nullptr, nullptr);
}

void CAnimObject3D::PlayBlendLoop()
{
    if (mModel)
        mModel->PlayBlendLoop(mAnimation, true, false, 0.0f, nullptr, nullptr);
}

void CAnimObject3D::PlayByIndex(int index)
{
    // Operation 0 follows the loaded Blend and Infinity options. Operations 1 to 4 bypass them for
    // one call and leave mLoop and mBlend as they are.
    switch (index)
    {
    case 0:
        Play();
        break;
    case 1:
        PlayOnce();
        break;
    case 2:
        PlayLoop();
        break;
    case 3:
        PlayBlend();
        break;
    case 4:
        PlayBlendLoop();
        break;
    default:
        break;
    }
}
