// The rippling reflection.
#include "Objects/ROOtragenie.h"

#include "Objects/EffectXml.h"

#include <dvkgame/StaticObject3D.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.14159265358979f;
}

CROOtragenie::CROOtragenie(dvkgame::CGameCore* core) : CSingleModelEffect(core) {}

CROOtragenie::~CROOtragenie()
{
    // Virtual calls in a destructor do not reach further derived classes; the qualified name shows
    // which Release runs.
    CROOtragenie::Release(0);
}

int CROOtragenie::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    if (!props)
        return 0;
    mModel = LoadEffectModel(mGameCore, props, modelFile, flags | 9);
    mBaseX.clear();
    mVertexCount = 0;
    if (mModel)
    {
        mModel->SetRender2D(0);
        mModel->GetMesh().SetAllSmooth(0);
        if (const dvkcore::SSubMesh* sub = mModel->GetMesh().GetSubMeshPtr(0))
        {
            mVertexCount = sub->GetVertexCount();
            // These x values are the rest shape that Rewrite bends from. Reading them back later
            // would pick up an already bent mesh.
            if (const dvkcore::SMeshVertex* v = sub->GetVertices())
                for (int i = 0; i < mVertexCount; ++i)
                    mBaseX.push_back(v[i].x);
        }
        // The object takes over the model's placement and the model gets identity; with both
        // holding it, the placement would count twice.
        SetLocationMatrix3D(mModel->GetLocationMatrix3D());
        mModel->SetLocationMatrix3D(dvkmath::Mat4f::Identity());
    }
    // The count follows the values really taken, so Rewrite cannot index past mBaseX. Without
    // readable vertices it is 0 and Rewrite does nothing.
    mVertexCount = int(mBaseX.size());
    ReadAttributeUpper(props, "Amplituda", mAmplituda);
    if (ReadAttributeUpper(props, "StopProcent", mStop))
        mStop /= 100.0f;
    ReadAttributeUpper(props, "Skorost", mSkorost);
    ReadAttributeUpper(props, "KoefSdvigAmplituda", mKoef);
    // Set again on each load, so an alpha left by an earlier SetAlpha does not carry over.
    mAlphaOwn = 0.85f;
    ReadAttributeUpper(props, "Alpha", mAlphaOwn);
    if (mModel)
        mModel->GetMesh().SetAlphaAll(mAlphaOwn);
    return 0;
}

void CROOtragenie::Rewrite()
{
    // The model is used unchecked here; Update has already returned when there is none.
    dvkcore::SSubMesh* sub = mModel->GetMesh().GetSubMeshPtr(0);
    const dvkmath::AABBox3f& box = mModel->GetMesh().GetBox();
    const float depth = box.max.z - box.min.z;
    // A flat reflection has no depth for the wave to travel along.
    if (!sub || !(depth > 0.0f) || mVertexCount == 0)
        return;
    // The wave number grows with the vertex count. With 60 vertices, depth 100 and mKoef 1.3 it is
    // pi / (100 / 13) * 1.3, about 0.53, which puts 16.9 half waves along the depth. The division
    // by 6 is a whole-number one.
    const float k = kPi / (depth / (float(mVertexCount / 6) + 3.0f)) * mKoef;
    dvkcore::SMeshVertex* v = sub->LockVertices();
    if (!v)
        return;
    const int count = std::min(mVertexCount, sub->GetVertexCount());
    for (int i = 0; i < count; ++i)
    {
        float f = 1.0f;
        if (mStop > 1.0f)
            f = std::min(1.0f, (-v[i].z / depth) / mStop);
        v[i].x = mBaseX[size_t(i)] + mAmplituda * f * std::sin(mPhase + k * v[i].z);
    }
    sub->UnlockVertices();
    ++mRewrites;
}

int CROOtragenie::Update(float seconds, dvkgame::CMouseCursor*)
{
    if (!mModel)
        return 0;
    mPhase += mSkorost * seconds;
    mTimer += seconds;
    // At most one rewrite per update, with the rest kept: a 0.05 s step rewrites once and leaves
    // 0.017 s. The phase has moved by the full step anyway, so a long frame does not slow the
    // wave.
    if (mTimer > kStep)
    {
        mTimer -= kStep;
        Rewrite();
    }
    return 0;
}

void CROOtragenie::Render()
{
    if (mModel)
        mModel->Render();
}

void CROOtragenie::SetAlpha(float alpha)
{
    // Replaces the loaded alpha instead of multiplying it as CROMoveTexture does; GetAlpha returns
    // this value.
    mAlphaOwn = alpha;
    if (mModel)
        mModel->GetMesh().SetAlphaAll(alpha);
}

void CROOtragenie::LoadTransformForMesh()
{
    if (!mModel)
        return;
    mModel->LoadTransformForMesh();
    SetLocationMatrix3D(mModel->GetLocationMatrix3D());
    mModel->SetLocationMatrix3D(dvkmath::Mat4f::Identity());
}
