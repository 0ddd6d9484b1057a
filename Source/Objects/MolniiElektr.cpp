// The electric discharges.
#include "Objects/MolniiElektr.h"

#include "Objects/EffectXml.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/crt.h>
#include <plat/win32types.h>

#include <algorithm>
#include <limits>

namespace
{
// Runs bolts that flash at random and fade, plus one shared glow that any flash lights to full.
// The XML Load turns child elements into mEntries in document order, and Render walks them in that
// order, so the data decides whether the glow is drawn before or after a given bolt. Update and
// Render work only while mState is 1, which comes from the data or from Activate; Stop sets it
// back to 0. Model alpha is the object alpha times the intensity of the bolt or glow.
constexpr const wchar_t* kSource = L".\\Source\\Objects\\MolniiElektr";
}

CMolniiElektr::CMolniiElektr(dvkgame::CGameCore* core) : CBaseGeometryObject(core, nullptr) {}

CMolniiElektr::~CMolniiElektr()
{
    CMolniiElektr::Release(0);
}

void CMolniiElektr::SetModelAlpha(dvkgame::CStaticObject3D& model, float alpha)
{
    model.GetMesh().SetAlphaAll(alpha);
}

// Puts each loaded setting back to its default, since Load calls this first and the XML then
// overrides only part of them.
int CMolniiElektr::Release(int flags)
{
    CBaseGeometryObject::Release(flags);
    mEntries.clear();
    mGlow.reset();
    mSpeedUnv = mSpeedUnvZasv = 1.0f;
    mGlowOn = false;
    mGlowIntensity = 0.0f;
    mCountRender = 1;
    mKoefRand = 0.5f;
    mNameSound.clear();
    mObjectAlpha = 1.0f;
    mState = 0;
    return 0;
}

int CMolniiElektr::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    Release(0);
    if (!props)
    {
        EFFECT_ERROR(kSource, L"Null xml element.");
        return E_FAIL;
    }
    const std::wstring file = EffectModelFile(props, modelFile);
    ReadAttributeUpper(props, "speed_unv", mSpeedUnv);
    ReadAttributeUpper(props, "speed_unv_zasv", mSpeedUnvZasv);
    ReadAttributeUpper(props, "koef_rand", mKoefRand);
    ReadAttributeUpper(props, "State", mState);
    ReadAttributeUpper(props, "NameSound", mNameSound);
    mSpeedUnv = std::max(mSpeedUnv, 0.0f);
    mSpeedUnvZasv = std::max(mSpeedUnvZasv, 0.0f);
    mKoefRand = std::max(mKoefRand, 0.0f);
    mState = std::max(mState, 0);
    dvkcore::CRenderSystem* render = GetRenderSystem();
    for (TiXmlElement* child = props->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = child->Value();
        std::wstring name;
        if (tag == "Molniya")
        {
            if (!EffectName(child, "NameModel", name))
                continue;
            auto model = std::make_unique<dvkgame::CStaticObject3D>(mCore);
            // A bolt whose model fails to load gets no entry. Entries of kind 0 therefore hold a
            // model, and Update, SetAlpha and Darken rely on that when they dereference it
            // unchecked.
            if (!model->LoadModel(file, name, flags | 8, 0))
                continue;
            SetModelAlpha(*model, 0.0f);
            mEntries.push_back(SElektrEntry{0, std::move(model), 0, 0.0f});
        }
        else if (tag == "Zasvet")
        {
            if (EffectName(child, "NameModel", name))
            {
                // There is one glow: a later Zasvet with a model name replaces the earlier one,
                // and if its model fails to load no glow is left.
                mGlow = std::make_unique<dvkgame::CStaticObject3D>(mCore);
                if (!mGlow->LoadModel(file, name, flags | 8, 0))
                    mGlow.reset();
                else
                {
                    SetModelAlpha(*mGlow, 0.0f);
                    std::wstring seting;
                    if (ReadAttributeUpper(child, "Render", seting) && render)
                        mGlow->GetMesh().SetRenderSeting(0, render->GetRenderSetingID(seting.c_str()));
                }
                // Only the upper end is limited; a count of 0 or less makes the loop in Render
                // draw no glow.
                dvkcore::ReadLimited(child, "CountRender", mCountRender, std::numeric_limits<int>::min(),
                                     kMaxCountRender, kSource, __LINE__);
            }
            // Added even when no glow was loaded. The entry has no model and only marks a place in
            // the drawing order, so two such entries draw the shared glow twice.
            mEntries.push_back(SElektrEntry{1, nullptr, 0, 0.0f});
        }
    }
    return 0;
}

int CMolniiElektr::Update(float seconds, dvkgame::CMouseCursor*)
{
    if (mState != 1)
        return 0;
    bool flashed = false;
    for (SElektrEntry& e : mEntries)
    {
        if (e.mKind != 0)
            continue;
        const float r = float(crt::rand()) / 32767.0f;
        // Each bolt makes its own draw on each call, whatever the value of seconds. A higher
        // mKoefRand makes flashes rarer: at 0.5 a draw of 0.7 flashes and 0.3 does not. A bolt
        // still fading can flash again and returns to full intensity.
        if (r > mKoefRand)
        {
            e.mActive = 1;
            e.mIntensity = 1.0f;
            SetModelAlpha(*e.mModel, mObjectAlpha);
            if (!mNameSound.empty() && mCore && mCore->GetSound())
                mCore->GetSound()->PlaySound(mNameSound, 0.0f, 1);
            flashed = true;
        }
        else if (e.mActive)
        {
            // With a speed of 2 and a step of 0.1 s, intensity falls from 1.0 to 0.8. A speed of 0
            // keeps the bolt lit.
            e.mIntensity -= seconds * mSpeedUnv;
            if (e.mIntensity <= 0.0f)
            {
                e.mIntensity = 0.0f;
                e.mActive = 0;
            }
            SetModelAlpha(*e.mModel, mObjectAlpha * e.mIntensity);
        }
    }
    if (!mGlow)
        return 0;
    // One flash by any bolt is enough to relight the glow, and it fades at its own speed only in
    // calls where no bolt flashed.
    if (flashed)
    {
        mGlowOn = true;
        mGlowIntensity = 1.0f;
        SetModelAlpha(*mGlow, mObjectAlpha);
    }
    else if (mGlowOn)
    {
        mGlowIntensity -= seconds * mSpeedUnvZasv;
        if (mGlowIntensity <= 0.0f)
        {
            mGlowIntensity = 0.0f;
            mGlowOn = false;
        }
        SetModelAlpha(*mGlow, mObjectAlpha * mGlowIntensity);
    }
    return 0;
}

void CMolniiElektr::Render()
{
    // Reset before the state test, so a stopped object reports 0 draws.
    mDraws = 0;
    if (mState != 1)
        return;
    for (SElektrEntry& e : mEntries)
    {
        if (e.mKind == 0)
        {
            if (e.mActive)
            {
                e.mModel->Render();
                ++mDraws;
            }
        }
        else if (mGlow && mGlowOn)
            for (int i = 0; i < mCountRender; ++i)
            {
                mGlow->Render();
                ++mDraws;
            }
    }
}

// The value is kept even while stopped, and the next flash uses it. Dark models are skipped here
// because their alpha must stay 0.
void CMolniiElektr::SetAlpha(float alpha)
{
    mObjectAlpha = std::clamp(alpha, 0.0f, 1.0f);
    if (mState != 1)
        return;
    for (SElektrEntry& e : mEntries)
        if (e.mKind == 0 && e.mActive)
            SetModelAlpha(*e.mModel, mObjectAlpha * e.mIntensity);
    if (mGlow && mGlowOn)
        SetModelAlpha(*mGlow, mObjectAlpha * mGlowIntensity);
}

// Puts out all bolts and the glow but leaves mState to the caller.
void CMolniiElektr::Darken()
{
    for (SElektrEntry& e : mEntries)
        if (e.mKind == 0)
        {
            e.mIntensity = 0.0f;
            e.mActive = 0;
            SetModelAlpha(*e.mModel, 0.0f);
        }
    if (mGlow)
        SetModelAlpha(*mGlow, 0.0f);
    mGlowOn = false;
    mGlowIntensity = 0.0f;
}

void CMolniiElektr::Stop(int)
{
    Darken();
    mState = 0;
}

// Without force, a call on a running object leaves its current flashes alone; with force they are
// cut off and start afresh.
void CMolniiElektr::Activate(bool force)
{
    if (force || mState != 1)
        Darken();
    mState = 1;
}

void CMolniiElektr::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    // The models take the object's matrix after the base call, so bolts and glow move with the
    // object.
    for (SElektrEntry& e : mEntries)
        if (e.mModel)
            e.mModel->SetWorldMatrix3D(GetTempMatrix3D());
    if (mGlow)
        mGlow->SetWorldMatrix3D(GetTempMatrix3D());
}

void CMolniiElektr::LoadTransformForMesh()
{
    for (SElektrEntry& e : mEntries)
        if (e.mModel)
            e.mModel->LoadTransformForMesh();
    if (mGlow)
        mGlow->LoadTransformForMesh();
    CBaseGeometryObject::LoadTransformForMesh();
}

// Appends to names without clearing it, and a model used by several bolts is listed once for each.
void CMolniiElektr::GetUsedModels(std::vector<std::wstring>& names)
{
    for (const SElektrEntry& e : mEntries)
        if (e.mModel)
            names.push_back(e.mModel->GetMesh().GetNameModel());
    if (mGlow)
        names.push_back(mGlow->GetMesh().GetNameModel());
}

int CMolniiElektr::Load(unsigned long flags)
{
    for (SElektrEntry& e : mEntries)
        if (e.mModel)
            e.mModel->Load(flags);
    if (mGlow)
        mGlow->Load(flags);
    return 1;
}

int CMolniiElektr::UnLoad(unsigned long flags)
{
    for (SElektrEntry& e : mEntries)
        if (e.mModel)
            e.mModel->UnLoad(flags);
    if (mGlow)
        mGlow->UnLoad(flags);
    return 1;
}
