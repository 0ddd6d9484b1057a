// The model flip-book.
#include "Objects/ROAnimModelLoop.h"

#include "Objects/EffectXml.h"

#include <dvkgame/StaticObject3D.h>

#include <algorithm>
#include <cmath>

namespace
{
// Plays a flip-book made of separate static meshes: a signed phase runs through the cycle, and its
// position picks the mesh to draw. Loading from XML fills the slots and sets the speed, Update
// moves the phase, and Render turns it into a slot through FlipBookIndex. Matrices, alpha and
// resource loading are passed on to the held models, since each draws itself. A slot can stay
// empty after a failed load, so calls into a slot test it first.
const wchar_t* const kSource = L".\\Source\\Objects\\ROAnimModelLoop";
}

int FlipBookIndex(float phase, int direction, int count)
{
    if (count <= 0)
        return -1;
    const float p = direction == -1 ? phase + 1.0f : phase;
    const float f = (float(count) - 0.001f) * p;
    // Compared before the conversion: a phase far out of range, or not a number, must not overflow it.
    if (!(f > 0.0f))
        return 0;
    return f >= float(count - 1) ? count - 1 : int(f);
}

CROAnimModelLoop::CROAnimModelLoop(dvkgame::CGameCore* core) : CBaseGeometryObject(nullptr, nullptr)
{
    mCore = core;
}

CROAnimModelLoop::~CROAnimModelLoop()
{
    CROAnimModelLoop::Release(0);
}

int CROAnimModelLoop::Release(int)
{
    for (int i = 0; i < mCountKadr; ++i)
        mModels[size_t(i)].reset();
    return 0;
}

int CROAnimModelLoop::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    const std::wstring file = EffectModelFile(props, modelFile, "FileModel");
    std::wstring base;
    ReadAttributeUpper(props, "NameModel", base);
    if (ReadAttributeUpper(props, "CountKadr", mCountKadr))
        mCountKadr = std::clamp(mCountKadr, 0, kMaxFrames);
    float perSecond = 0.0f;
    // Frames per second become cycles per second: 10 a second over 20 frames is a speed of 0.5.
    // The test on the count avoids a division by zero.
    if (EffectFinite(props, "CountKadrSek", perSecond, kSource, __LINE__))
        mSpeed = mCountKadr > 0 ? perSecond / float(mCountKadr) : 0.0f;
    ReadAttributeUpper(props, "Napr", mNapr);
    ReadAttributeUpper(props, "Play", mPlayState);
    // Read after Play, so a one-shot series starts halted whatever Play said.
    if (ReadAttributeUpper(props, "Infinity", mInfinity) && mInfinity == 0)
        mPlayState = 2;
    for (int i = 1; i <= mCountKadr; ++i)
    {
        const std::wstring name = mCountKadr > 1 ? base + TwoDigits(i) : base;
        auto model = std::make_unique<dvkgame::CStaticObject3D>(mCore);
        // A frame that fails to load does not shift the later ones; its number keeps its share of
        // the cycle.
        if (!model->LoadModel(file, name, flags | 8, 0))
            continue;
        model->SetRender2D(0);
        model->GetMesh().SetAllSmooth(0);
        mModels[size_t(i - 1)] = std::move(model);
    }
    mPhase = 0.0f;
    return 0;
}

int CROAnimModelLoop::Load(unsigned long flags)
{
    for (auto& model : mModels)
        if (model)
            model->Load(flags);
    return 1;
}

int CROAnimModelLoop::UnLoad(unsigned long flags)
{
    for (auto& model : mModels)
        if (model)
            model->UnLoad(flags);
    return 1;
}

int CROAnimModelLoop::GetShownIndex() const
{
    return FlipBookIndex(mPhase, mNapr, mCountKadr);
}

void CROAnimModelLoop::Render()
{
    const int index = GetShownIndex();
    if (index >= 0 && mModels[size_t(index)])
        mModels[size_t(index)]->Render();
}

int CROAnimModelLoop::Update(float seconds, dvkgame::CMouseCursor*)
{
    if (mPlayState != 1 || mCountKadr <= 0)
        return 0;
    mPhase += mSpeed * seconds * float(mNapr);
    // Whole cycles are dropped however long the step was: 2.3 becomes 0.3 and -1.25 becomes -0.25.
    if (mPhase > 1.0f)
        mPhase -= std::trunc(mPhase);
    else if (mPhase < -1.0f)
        mPhase = -(-mPhase - std::trunc(-mPhase));
    return 0;
}

void CROAnimModelLoop::LoadTransformForMesh()
{
    // The object takes the first frame's file transform; each frame keeps its own, as this engine's
    // static models draw their vertices under their location (an identity location would put every
    // frame at the world origin).
    for (auto& model : mModels)
        if (model)
            model->LoadTransformForMesh();
    if (mModels[0])
        SetLocationMatrix3D(mModels[0]->GetLocationMatrix3D());
}

void CROAnimModelLoop::SetAlpha(float alpha)
{
    for (auto& model : mModels)
        if (model)
            model->GetMesh().SetAlphaAll(alpha);
}

// An endless series stopped with a mode other than 1 is only rewound and goes on playing.
void CROAnimModelLoop::Stop(int mode)
{
    if (mode == 1 || mInfinity == 0)
        mPlayState = 2;
    mPhase = 0.0f;
}

void CROAnimModelLoop::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    for (auto& model : mModels)
        if (model)
            model->SetWorldMatrix3D(GetWorldMatrix3D());
}

// Empty slots are left out, so a position in the list need not be the frame index.
void CROAnimModelLoop::GetUsedModels(std::vector<std::wstring>& names)
{
    names.clear();
    for (int i = 0; i < mCountKadr; ++i)
        if (mModels[size_t(i)])
            names.push_back(mModels[size_t(i)]->GetMesh().GetNameModel());
}

void CROAnimModelLoop::Play(int reverse)
{
    mPlayState = 1;
    mNapr = reverse ? -1 : 1;
}

int CROAnimModelLoop::GetLoadedCount() const
{
    return int(std::count_if(mModels.begin(), mModels.end(), [](const auto& m) { return m != nullptr; }));
}
