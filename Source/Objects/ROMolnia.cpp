// The lightning flash.
#include "Objects/ROMolnia.h"

#include "Objects/EffectXml.h"
#include "Utilities.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

namespace
{
// The envelope: strike, rise, second flicker, afterglow (seconds since the flash).
constexpr float kStrike = 0.2f;
// Measured from the flash, not from the end of the strike, so the two phases overlap during the
// first 0.2 seconds.
constexpr float kRise = 0.43f;
constexpr float kFlicker = 0.57f;
// From here on Envelope returns no draws, and the object stays dark until mTimer passes mInterval.
constexpr float kGlow = 0.8f;
} // namespace

CROMolnia::CROMolnia(dvkgame::CGameCore* core) : CBaseGeometryObject(nullptr, nullptr), mGameCore(core)
{
    // The header initialises the factors to 0, which would make a model without an Alpha attribute
    // invisible in every phase but the strike.
    mFactors.fill(1.0f);
}

CROMolnia::~CROMolnia()
{
    CROMolnia::Release(0);
}

int CROMolnia::Release(int)
{
    for (auto& model : mModels)
        model.reset();
    return 0;
}

void CROMolnia::TakeLocation(dvkgame::CStaticObject3D& model)
{
    // The object takes the model's file transform; each model keeps its own, as this engine's static
    // models draw their vertices under their location (identities would put every model at one place).
    SetLocationMatrix3D(model.GetLocationMatrix3D());
}

int CROMolnia::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    if (!props)
        return 0;
    const std::wstring file = EffectModelFile(props, modelFile, "FileModel");
    if (const TiXmlElement* base = FirstChildElementUpper(props, "BaseProperties"))
    {
        ReadAttributeUpper(base, "Time1", mTime1);
        ReadAttributeUpper(base, "Time2", mTime2);
        ReadAttributeUpper(base, "Alpha1", mAlpha1);
        ReadAttributeUpper(base, "Alpha2", mAlpha2);
        ReadAttributeUpper(base, "TimeKoef", mTimeKoef);
    }
    if (const TiXmlElement* sound = FirstChildElementUpper(props, "Sound"))
        ReadAttributeUpper(sound, "File", mSound);
    dvkcore::CRenderSystem* render = mGameCore ? mGameCore->GetRender() : nullptr;
    mCount = 0;
    // Obj elements beyond the tenth are ignored, as the slot arrays have a fixed size.
    for (const TiXmlElement* obj = FirstChildElementUpper(props, "Obj"); obj && mCount < kMaxModels;
         obj = IterateChildrenElementUpper(props, "Obj", obj))
    {
        // Every Obj takes a slot even if its model does not load, which keeps factors and flags in
        // line with the order in the XML. Envelope relies on that order, since it treats slot 3
        // specially.
        const size_t slot = size_t(mCount);
        std::wstring name, type;
        if (EffectName(obj, "Model", name))
        {
            mModels[slot] = std::make_unique<dvkgame::CStaticObject3D>(mGameCore);
            if (!mModels[slot]->LoadModel(file, name, flags | 8, 0))
                mModels[slot].reset();
        }
        if (ReadAttributeUpper(obj, "Type", type) && plat::IEqualsAscii(type, L"Overlay") && mModels[slot])
        {
            const int seting = render ? render->GetRenderSetingID(L"MT_TEXTURE_ALPHA_SMOOTH_OVERLAY") : -1;
            dvkcore::CMesh& mesh = mModels[slot]->GetMesh();
            for (int i = 0; i < mesh.GetCountSubMesh(); ++i)
                mesh.SetRenderSeting(i, seting);
            mModels[slot]->SetRender2D(0);
        }
        ReadAttributeUpper(obj, "Alpha", mFactors[slot]);
        ReadAttributeUpper(obj, "IsMoln", mIsMoln[slot]);
        ++mCount;
    }
    if (mModels[0])
        TakeLocation(*mModels[0]);
    mInterval = mTime1 + RandomFloat() * (mTime2 - mTime1);
    // The wait starts part of the way through: an interval of 10 and a random value of 0.25 start
    // the timer at 2.5, leaving 7.5 seconds at a TimeKoef of 1. A start below 0.8 begins inside
    // the envelope.
    mTimer = RandomFloat() * mInterval;
    mStrength = mAlpha1 + RandomFloat() * (mAlpha2 - mAlpha1);
    return 0;
}

// Called as each flash starts, so one strength holds for the whole flash and the new interval is
// counted from its beginning.
void CROMolnia::DrawNext()
{
    mInterval = mTime1 + RandomFloat() * (mTime2 - mTime1);
    mStrength = mAlpha1 + RandomFloat() * (mAlpha2 - mAlpha1);
}

int CROMolnia::Update(float seconds, dvkgame::CMouseCursor*)
{
    dvkcore::CInputSystem* input = mGameCore ? mGameCore->GetInput() : nullptr;
    // The key moves the timer up to the interval, and the addition below carries it past, so the
    // flash starts in the same call if any time has elapsed. An object without a sound ignores the
    // key.
    if (input && input->IsVKey(kFlashKey, 4) && HasSound())
        mTimer = mInterval;
    // TimeKoef speeds up both the wait and the flash, as they share this timer: at 2 the
    // 0.8-second envelope takes 0.4 seconds.
    mTimer += mTimeKoef * seconds;
    if (mTimer > mInterval)
    {
        if (HasSound() && mGameCore && mGameCore->GetSound())
            mGameCore->GetSound()->PlaySound(mSound, 0.0f, 1);
        // The timer restarts at exactly 0, dropping any excess, so the envelope is played from its
        // first moment.
        mTimer = 0.0f;
        DrawNext();
    }
    return 0;
}

// Each slot passes through up to four phases. The strike draws at the object's alpha alone; the
// others also multiply in the slot's factor and the strength. The glow is limited to slots with
// IsMoln set and falls in a straight line from 0.5 to 0: at 0.685 seconds, halfway through, it
// stands at 0.25.
std::vector<CROMolnia::SDraw> CROMolnia::Envelope(float t) const
{
    std::vector<SDraw> draws;
    const float s = mStrength, a = mObjectAlpha;
    for (int i = 0; i < mCount; ++i)
    {
        const float f = mFactors[size_t(i)];
        if (t < kStrike)
            draws.push_back({i, a});
        if (t < kRise)
        {
            const float u = t / kRise;
            // A parabola that is 0 at both ends and 1 in the middle; u = 0.25 gives 0.75. Doubling
            // it for slot 3 gives 1.5 there, which the minimum below cuts to 1, so that model
            // stays at its peak for longer.
            float g = 4.0f * u * (1.0f - u);
            if (i == 3)
                g *= 2.0f;
            draws.push_back({i, f * std::min(1.0f, g) * s * a});
        }
        else if (t > kRise && t < kFlicker)
        {
            // The same parabola again over the 0.14 seconds of the flicker, with its peak at 0.5
            // seconds.
            const float v = (t - kRise) / (kFlicker - kRise);
            draws.push_back({i, f * 4.0f * v * (1.0f - v) * s * a});
        }
        else if (t > kFlicker && t < kGlow && mIsMoln[size_t(i)])
            draws.push_back({i, f * 0.5f * (1.0f - (t - kFlicker) / (kGlow - kFlicker)) * s * a});
    }
    return draws;
}

void CROMolnia::Render()
{
    for (const SDraw& draw : Envelope(mTimer))
        if (dvkgame::CStaticObject3D* model = mModels[size_t(draw.slot)].get())
        {
            // The alpha has to be set right before each draw, because one mesh can appear twice in
            // the list with different values.
            model->GetMesh().SetAlphaAll(draw.alpha);
            model->Render();
        }
}

dvkgame::CStaticObject3D* CROMolnia::GetModel(int slot) const
{
    return slot >= 0 && slot < kMaxModels ? mModels[size_t(slot)].get() : nullptr;
}

// The models reload their transforms first; only then can the object copy the new location of the
// first one.
void CROMolnia::LoadTransformForMesh()
{
    for (auto& model : mModels)
        if (model)
            model->LoadTransformForMesh();
    if (mModels[0])
        TakeLocation(*mModels[0]);
}

// Storing the value is enough, since Envelope multiplies it into each draw.
void CROMolnia::SetAlpha(float alpha)
{
    mObjectAlpha = alpha;
}

// The models receive the world matrix alone, because each holds its own location and the object's
// is just a copy of the first model's.
void CROMolnia::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    for (auto& model : mModels)
        if (model)
            model->SetWorldMatrix3D(GetWorldMatrix3D());
}

void CROMolnia::GetUsedModels(std::vector<std::wstring>& names)
{
    names.clear();
    for (auto& model : mModels)
        if (model)
            names.push_back(model->GetMesh().GetNameModel());
}

int CROMolnia::Load(unsigned long flags)
{
    for (auto& model : mModels)
        if (model)
            model->Load(flags);
    return 1;
}

int CROMolnia::UnLoad(unsigned long flags)
{
    for (auto& model : mModels)
        if (model)
            model->UnLoad(flags);
    // The thunder runs on independently of the envelope and may still be sounding when the object
    // is unloaded.
    if (HasSound() && mGameCore && mGameCore->GetSound())
        mGameCore->GetSound()->StopSound(mSound, 0.5f);
    return 1;
}
