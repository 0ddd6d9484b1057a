// Level 37: the plate fragments' shake and drift, the sliding layers' clock and their drawing.
#include "Levels/Level37.h"

#include "EngineGlobals.h"
#include "Levels/LevelEffects.h"
#include "Utilities.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/wstr.h>

#include <cmath>
#include <numbers>

namespace
{

// Runs two independent shows, both started by logic events and stepped by the frame updates. The
// plate fragments go through mShakeState, from still to shaking to drifting, with their motion
// kept in parallel tables indexed by fragment. The slab clock drives the texture slide of two
// layer models owned by the level. DrawObject joins both to the scene by object name: it draws
// live fragments at their offset positions and puts the layers beneath the greenery.
constexpr const wchar_t* kLayerFile = L"Set1_back_037_anim.DVKM";
constexpr const wchar_t* kGreenery = L"D_zelen_026_2";
constexpr const wchar_t* kFragmentPrefix = L"S_ChasticyPlity_0";

float StepLength()
{
    return 0.05f + 0.15f * RandomFloat();
}

float DriftSpeed()
{
    return 50.0f + 150.0f * RandomFloat();
}

float FadeRate()
{
    return 0.8f + 0.4f * RandomFloat();
}

std::unique_ptr<dvkgame::CStaticObject3D> LoadLayer(const wchar_t* name)
{
    auto layer = std::make_unique<dvkgame::CStaticObject3D>(gGameCore);
    // A failed load gives null, so every use of a layer tests the pointer first.
    if (layer->LoadModel(kLayerFile, name, 8) == 0)
        return nullptr;
    return layer;
}

} // namespace

CLevel37::CLevel37()
{
    ResetFragments();
}

CLevel37::~CLevel37()
{
    FreeLofts();
}

void CLevel37::FreeLofts()
{
    mLoft1.reset();
    mLoft2.reset();
}

int CLevel37::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    FreeLofts(); // InitBack runs at every episode start and resume
    mLoft1 = LoadLayer(L"Loft01");
    mLoft2 = LoadLayer(L"Loft02");
    return CBaseLevel::InitBack(episode, parent);
}

int CLevel37::Release(int flags)
{
    FreeLofts();
    return CBaseLevel::Release(flags);
}

int CLevel37::Load(unsigned long flags)
{
    for (dvkgame::CStaticObject3D* layer : {mLoft1.get(), mLoft2.get()})
        if (layer)
            layer->Load(flags);
    return CBaseLevel::Load(flags);
}

int CLevel37::UnLoad(unsigned long flags)
{
    for (dvkgame::CStaticObject3D* layer : {mLoft1.get(), mLoft2.get()})
        if (layer)
            layer->UnLoad(flags);
    return CBaseLevel::UnLoad(flags);
}

void CLevel37::ResetFragment(int i)
{
    const size_t f = size_t(i);
    // Equal zero ends give no offset until the first new target is picked, so the shake starts
    // from the home position.
    mShakeFrom[f] = mShakeTo[f] = {};
    mStepLeft[f] = mStepLength[f] = StepLength();
    mDriftSpeed[f] = DriftSpeed();
    mDrift[f] = 0.0f;
    mFragmentAlpha[f] = 1.0f;
    mFadeRate[f] = FadeRate();
}

void CLevel37::ResetFragments()
{
    for (int i = 0; i < kFragments; ++i)
        ResetFragment(i);
}

int CLevel37::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        // The level start clears both shows; "a_back_beg" below clears only the slab and leaves
        // the shake as it is.
        SetCustomDraw(kGreenery, 1);
        mSlabTime = 0.0f;
        mSlabOn = 0;
        mShakeTime = 0.0f;
        mShakeState = 0;
        ResetFragments();
        for (const std::wstring& name : NumberedNames(kFragmentPrefix, 1, kDrawnFragments))
            SetCustomDraw(name, 1);
    }
    else if (plat::IEqualsAscii(event, L"a_back_beg"))
    {
        SetCustomDraw(kGreenery, 1);
        mSlabTime = 0.0f;
        mSlabOn = 0;
    }
    else if (plat::IEqualsAscii(event, L"a_start_droj"))
    {
        // Needed for a repeated shake: fragments that had faded out get alpha 1 and zero drift
        // again.
        ResetFragments();
        mShakeTime = 0.0f;
        mShakeState = 1;
    }
    else if (plat::IEqualsAscii(event, L"a_PlitkaStart"))
    {
        SetCustomDraw(kGreenery, 1);
        mSlabTime = 0.0f;
        mSlabOn = 1;
    }
    return 1;
}

void CLevel37::StepFragments(float dt)
{
    if (mShakeState == 1)
    {
        mShakeTime += dt;
        if (mShakeTime > kShakeLength)
        {
            // The loop below already sees state 2, so the first drift step happens in this same
            // frame. The fade rates stay as the last reset drew them.
            mShakeState = 2;
            for (int i = 0; i < kFragments; ++i)
            {
                mDriftSpeed[size_t(i)] = DriftSpeed();
                mFragmentAlpha[size_t(i)] = 1.0f;
                mDrift[size_t(i)] = 0.0f;
            }
        }
    }
    for (size_t i = 0; i < size_t(kFragments); ++i)
    {
        if (mShakeState == 1)
        {
            mStepLeft[i] -= dt;
            // At most one new target is taken per frame, and the time overrun is dropped. With a
            // draw of 0.5 the next step lasts 0.125 s.
            if (mStepLeft[i] < 0.0f)
            {
                // The new target comes in at full weight and slides back towards the previous one.
                mShakeFrom[i] = mShakeTo[i];
                mShakeTo[i].x = 6.0f * RandomFloat() - 3.0f;
                mShakeTo[i].z = 6.0f * RandomFloat() - 3.0f;
                mStepLeft[i] = mStepLength[i] = StepLength();
            }
        }
        else if (mShakeState == 2)
        {
            if (mFragmentAlpha[i] > 0.0f)
                mFragmentAlpha[i] -= dt * mFadeRate[i];
            // A spent fragment is marked with -1, which is below the -0.01 limit in
            // DrawnFragmentOf, so it is no longer matched there.
            if (mFragmentAlpha[i] < 0.0f)
                mFragmentAlpha[i] = -1.0f;
            mDrift[i] += dt * mDriftSpeed[i];
        }
    }
}

void CLevel37::UpdateLevelObjects(float dt, dvkgame::CMouseCursor* cursor)
{
    // Stepped before the scene's objects and on both paths, with or without a cursor.
    StepFragments(dt);
    if (cursor)
        CBaseLevel::UpdateObjectsAndPick(dt, cursor, 0);
    else
        CBaseLevel::UpdateObjects(dt);
}

void CLevel37::UpdateObjects(float dt)
{
    // The null cursor picks the branch without picking, which calls the base UpdateObjects by its
    // qualified name and so does not come back here.
    UpdateLevelObjects(dt, nullptr);
}

float CLevel37::SlabRate(float t)
{
    // Half a sine wave, so the rate leaves and rejoins 1 without a jump; at t = 2.9 it is 0.2.
    if (t > 2.7f && t < 3.1f)
        return 1.0f - 0.8f * std::sin(std::numbers::pi_v<float> * (t - 2.7f) / 0.4f);
    return 1.0f;
}

float CLevel37::SlabScroll(float t)
{
    // Still for the first 0.3, then 1.8 per unit of clock: at t = 1.3 the slide is 1.8.
    return t > 0.3f ? (t - 0.3f) * 1.8f : 0.0f;
}

void CLevel37::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mSlabOn)
    {
        // The rate is taken at the clock value before the step. Once the clock passes kSlabLength
        // it stops, and DrawObject no longer draws the layers.
        mSlabTime += SlabRate(mSlabTime) * dt;
        if (mSlabTime > kSlabLength)
            mSlabOn = 0;
    }
    // The level holds these layers itself, so it hands them the scene matrix each time to keep
    // them aligned with the scene.
    for (dvkgame::CStaticObject3D* layer : {mLoft1.get(), mLoft2.get()})
        if (layer)
            layer->SetWorldMatrix3D(mSceneMatrix);
    CBaseLevel::UpdateLevelEffects(dt, cursor);
}

dvkmath::Vec3f CLevel37::FragmentOffset(int i) const
{
    const size_t f = size_t(i);
    // The weight runs from 1 down to 0 over a step. With length 0.2 and 0.05 left it is 0.25,
    // giving a quarter of the new target and three quarters of the old one. The test avoids
    // dividing by a zero length.
    const float w = mStepLength[f] > 0.0f ? mStepLeft[f] / mStepLength[f] : 0.0f;
    return mShakeTo[f] * w + mShakeFrom[f] * (1.0f - w) + dvkmath::Vec3f{0.0f, 0.0f, mDrift[f]};
}

int CLevel37::DrawnFragmentOf(const std::wstring& name) const
{
    if (name.rfind(kFragmentPrefix, 0) != 0)
        return -1;
    // The number in the name is one above the index, so "S_ChasticyPlity_07" gives 6. The last
    // table entry is stepped but never matched.
    for (int i = 0; i < kDrawnFragments; ++i)
        if (mFragmentAlpha[size_t(i)] > -0.01f && name == kFragmentPrefix + std::to_wstring(i + 1))
            return i;
    return -1;
}

void CLevel37::DrawFragment(int i, dvkgame::CBaseGeometryObject& model)
{
    // The offset is measured from home, so home is restored after drawing; otherwise the offsets
    // would add up from frame to frame.
    const dvkmath::Vec3f home = model.GetPosition3D();
    model.SetPosition3D(home + FragmentOffset(i));
    const float alpha = mFragmentAlpha[size_t(i)];
    if (alpha <= 0.0f)
        return; // faded out: left moved and not drawn
    // Only a static object takes the fade; another kind of model is drawn without it.
    if (auto* shaded = dynamic_cast<dvkgame::CStaticObject3D*>(&model))
        shaded->GetMesh().SetAlphaAll(alpha);
    model.Render();
    model.SetPosition3D(home);
}

void CLevel37::DrawLayers()
{
    const float c = SlabScroll(mSlabTime);
    // Both shifts follow the same slide: at clock 1.3 the first layer gets -1.8 and the second
    // -1.6.
    ShiftTexture(0, 0.0f, -c);
    SetTextureAddress(0, D3DTADDRESS_CLAMP);
    if (mLoft1)
    {
        mLoft1->SetRender2D(0);
        mLoft1->GetMesh().SetAllSmooth(0);
        const CBlendedTexturing states(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, true);
        mLoft1->RenderEx(0, 1, 1, 1);
    }
    if (mLoft2)
    {
        // A faint multiplying layer, a little ahead of the first.
        ShiftTexture(0, 0.0f, 0.2f - c);
        mLoft2->SetRender2D(0);
        mLoft2->GetMesh().SetAllSmooth(0);
        mLoft2->GetMesh().SetAlphaAll(0.1f);
        const CBlendedTexturing states(D3DBLEND_DESTCOLOR, D3DBLEND_SRCALPHA, false);
        mLoft2->RenderEx(0, 1, 1, 1);
    }
    // The scene's remaining objects need wrapped, unshifted textures again.
    SetTextureAddress(0, D3DTADDRESS_WRAP);
    ResetTextureShift(0);
}

void CLevel37::DrawObject(SBackObject& object)
{
    const std::wstring& name = object.mNameModel;
    if (const int i = DrawnFragmentOf(name); i >= 0)
    {
        if (object.mVisual)
            DrawFragment(i, *object.mVisual);
        return;
    }
    if (name == kGreenery)
    {
        // With the slab off the greenery is skipped as well, since this returns before the base
        // draw. With it on, the layers are drawn first so that the greenery covers them.
        if (!mSlabOn)
            return;
        DrawLayers();
    }
    CBaseLevel::DrawObject(object);
}
