// Glints on a point set.
#include "Objects/Blesk.h"

#include "Objects/EffectXml.h"
#include "Utilities.h"

#include <dvkcore/MeshPoint.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <plat/win32types.h>

#include <algorithm>

namespace
{
// Draws one mesh at every point of a point set, each copy fading in, shining and fading out on its
// own timetable. Load reads the mesh, the points and the ranges and builds one glint per point.
// Update steps each glint through waiting, appearing, shining and fading, drawing new values from
// the ranges as phases change. Render then draws the mesh once per glint. The glints share that
// single mesh, so its alpha has to be set before each draw.
constexpr const wchar_t* kSource = L".\\Source\\Objects\\Blesk";

// Makes a range consistent once both bounds are set: a maximum below the minimum is lifted to it,
// and mRandom tells whether there is a span to draw from. Bounds of 2 and 1 become 2 and 2, not
// random.
void RaiseMax(SBleskRange& r)
{
    r.mMax = std::max(r.mMax, r.mMin);
    r.mRandom = r.mMax > r.mMin;
}
} // namespace

float SBleskRange::Draw() const
{
    // A RandomFloat of 0.5 over the range 1 to 3 gives 2. A fixed range returns its minimum
    // without using up a random number.
    return mRandom ? mMin + RandomFloat() * (mMax - mMin) : mMin;
}

CBlesk::CBlesk(dvkgame::CGameCore* core)
    : CBaseGeometryObject(core, nullptr), mRenderSystem(core ? core->GetRender() : nullptr)
{
    // Set here and not in Defaults, which keeps the scale modes it finds.
    mBegin.mScaleMode = 1;
}

CBlesk::~CBlesk()
{
    CBlesk::Release(0);
}

void CBlesk::Defaults()
{
    // The Begin and End scale modes are saved across the reset of the phases, so they outlive a
    // Release.
    const int beginMode = mBegin.mScaleMode, endMode = mEnd.mScaleMode;
    mGlints.clear();
    mScale = {1.0f, 1.0f, false};
    mWait = {};
    mAlphaRange = {1.0f, 1.0f, false};
    mBegin = mCenter = mEnd = SBleskPhase{};
    mBegin.mScaleMode = beginMode;
    mEnd.mScaleMode = endMode;
    mBaseAlpha = 0.0f;
    mBaseScale = 0.1f;
    mOverallAlpha = 1.0f;
}

int CBlesk::Release(int)
{
    mModel.Release();
    Defaults();
    return 0;
}

bool CBlesk::ReadPoint(const TiXmlElement* point)
{
    if (ReadAttributeUpper(point, "BaseScale", mBaseScale) && mBaseScale < 0.0f)
        mBaseScale = 0.1f;
    if (ReadAttributeUpper(point, "MinScale", mScale.mMin))
    {
        if (mScale.mMin <= 0.0f)
            mScale.mMin = 1.0f;
        // Needs BaseScale to be read first, since no glint may peak below it. With BaseScale 0.5,
        // a MinScale of 0.2 becomes 0.5, while a MinScale of 0 has already become 1.
        mScale.mMin = std::max(mScale.mMin, mBaseScale);
    }
    if (ReadAttributeUpper(point, "MaxScale", mScale.mMax) && mScale.mMax <= 0.0f)
        mScale.mMax = 1.0f;
    RaiseMax(mScale);
    if (ReadAttributeUpper(point, "BaseAlpha", mBaseAlpha))
        mBaseAlpha = std::clamp(mBaseAlpha, 0.0f, 1.0f);
    // Lifted to the base alpha after the clamp, so that a glint never shines dimmer than it rests.
    if (ReadAttributeUpper(point, "MinAlpha", mAlphaRange.mMin))
        mAlphaRange.mMin = std::max(std::clamp(mAlphaRange.mMin, 0.0f, 1.0f), mBaseAlpha);
    if (ReadAttributeUpper(point, "MaxAlpha", mAlphaRange.mMax))
        mAlphaRange.mMax = std::max(std::max(mAlphaRange.mMax, 0.0f), mAlphaRange.mMin);
    RaiseMax(mAlphaRange);
    if (ReadAttributeUpper(point, "MinDeltaTime", mWait.mMin) && mWait.mMin < 0.0f)
        mWait.mMin = 0.0f;
    if (ReadAttributeUpper(point, "MaxDeltaTime", mWait.mMax) && mWait.mMax < 0.0f)
        mWait.mMax = 1.0f;
    RaiseMax(mWait);
    return true;
}

void CBlesk::ReadPhase(const TiXmlElement* element, SBleskPhase& phase, bool withScale)
{
    // Center has no scale mode, because the size does not change while a glint shines.
    if (withScale)
        ReadAttributeUpper(element, "Scale", phase.mScaleMode);
    if (ReadAttributeUpper(element, "MinTime", phase.mTime.mMin) && phase.mTime.mMin < 0.0f)
        phase.mTime.mMin = 0.0f;
    if (ReadAttributeUpper(element, "MaxTime", phase.mTime.mMax) && phase.mTime.mMax < 0.0f)
        phase.mTime.mMax = 0.0f;
    RaiseMax(phase.mTime);
    // Speeds keep their sign, unlike times: a negative one turns the glint the other way.
    ReadAttributeUpper(element, "MinSpeed", phase.mSpeed.mMin);
    ReadAttributeUpper(element, "MaxSpeed", phase.mSpeed.mMax);
    RaiseMax(phase.mSpeed);
}

int CBlesk::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    Release(0);
    if (!EffectLoadReady(kSource, mRenderSystem, props))
        return E_FAIL;
    const std::wstring file = EffectModelFile(props, modelFile);
    std::wstring nameModel, namePoint, nameModelPoint;
    if (!EffectName(props, "NameModel", nameModel))
    {
        EFFECT_ERROR(kSource, L"No find attribute  NameModel");
        return E_FAIL;
    }
    if (mRenderSystem->LoadMesh(file.c_str(), mModel, nameModel.c_str(), flags, 0) < 0)
    {
        EFFECT_ERROR(kSource, L"Load blesk model.");
        // A mesh that fails to load is logged and gives 0, while a missing attribute or tag gives
        // E_FAIL. Either way no glints have been built yet.
        return 0;
    }
    if (!EffectName(props, "NamePoint", namePoint))
    {
        EFFECT_ERROR(kSource, L"No find attribute  NamePoint");
        return E_FAIL;
    }
    dvkcore::CMeshPoint points;
    const int loaded =
        EffectName(props, "NameModelPoint", nameModelPoint)
            ? mRenderSystem->LoadMesh(namePoint.c_str(), points, nameModelPoint.c_str(), 0x0FFFFFFF, 0)
            : mRenderSystem->LoadMesh(namePoint.c_str(), points, 0, 0x0FFFFFFF, 0);
    if (loaded < 0)
    {
        EFFECT_ERROR(kSource, L"Load blesk point model.");
        return 0;
    }
    std::vector<dvkmath::Vec3f> list;
    points.GetListPoint(list, points.GetCountPoint(), true);

    struct SChild
    {
        const char* tag;
        const wchar_t* missing;
    };
    const TiXmlElement* point = FirstChildElementUpper(props, "Point");
    if (!point)
    {
        EFFECT_ERROR(kSource, L"No find teg Point");
        return E_FAIL;
    }
    ReadPoint(point);
    // Matched by index with the tags below; index 1 is Center, the one phase read without a scale
    // mode.
    SBleskPhase* phases[] = {&mBegin, &mCenter, &mEnd};
    const SChild children[] = {
        {"Begin", L"No find teg Begin"}, {"Center", L"No find teg Center"}, {"End", L"No find teg End"}};
    for (int i = 0; i < 3; ++i)
    {
        const TiXmlElement* element = FirstChildElementUpper(props, children[i].tag);
        if (!element)
        {
            EFFECT_ERROR(kSource, L"%s", children[i].missing);
            return E_FAIL;
        }
        ReadPhase(element, *phases[i], i != 1);
    }

    if (!list.empty())
    {
        // Only x and z come from the points. The height is that of the mesh's own transform, so
        // all glints lie at one level.
        const float modelY = mModel.GetTransform().m[3][1];
        const float count = float(list.size());
        for (size_t i = 0; i < list.size(); ++i)
        {
            SBleskGlint g;
            // A fixed wait would make all glints flash together, so their first waits are
            // staggered: a MinDeltaTime of 2 over 4 points gives 0, 0.5, 1 and 1.5 s. Random waits
            // spread the glints by themselves.
            if (!mWait.mRandom)
            {
                g.mState = EBleskState::Wait;
                g.mDuration = float(i) * mWait.mMin / count;
            }
            g.mAlpha = mBaseAlpha;
            g.mLocal.m[3][0] = list[i].x;
            g.mLocal.m[3][1] = modelY;
            g.mLocal.m[3][2] = list[i].z;
            g.mFinal = g.mLocal;
            g.mSpinScale.m[0][0] = g.mSpinScale.m[2][2] = mBaseScale;
            mGlints.push_back(g);
        }
    }
    // Has to follow the loop, because it brings the world matrix into the final matrix of each new
    // glint.
    UpdateTempMatrix();
    return 0;
}

void CBlesk::Place(SBleskGlint& g)
{
    dvkmath::Mat4f spin;
    Mat4RotationY(spin, g.mAngle);
    // Only the rows of the model's x and z axes are scaled, so a glint grows in its plane and
    // keeps its height.
    for (int j = 0; j < 4; ++j)
    {
        spin.m[0][j] *= g.mScale;
        spin.m[2][j] *= g.mScale;
    }
    g.mSpinScale = spin;
    // The order matters: spin and scale about the model's origin, then the move to the point, then
    // the object's world matrix.
    g.mFinal = g.mSpinScale * g.mLocal * mWorld;
}

void CBlesk::Ramp(SBleskGlint& g, float f)
{
    // Linear from the From value at f 0 to the To value at f 1: alpha going from 0 to 0.8 is 0.2
    // at f 0.25.
    g.mAlpha = g.mAlphaFrom + f * (g.mAlphaTo - g.mAlphaFrom);
    g.mScale = g.mScaleFrom + f * (g.mScaleTo - g.mScaleFrom);
}

void CBlesk::StepGlint(SBleskGlint& g, float dt)
{
    // Start and an unfinished Wait return early and leave the matrix alone; every other path goes
    // on to the spin and Place at the end.
    switch (g.mState)
    {
    case EBleskState::Start:
        // Time left over from the finished cycle is not carried into the wait.
        g.mDuration = mWait.Draw();
        g.mTimer = 0.0f;
        g.mState = EBleskState::Wait;
        return;
    case EBleskState::Wait:
        g.mTimer += dt;
        if (g.mTimer < g.mDuration)
            return;
        g.mState = EBleskState::Appear;
        g.mAlphaFrom = g.mAlpha = mBaseAlpha;
        g.mAlphaTo = mAlphaRange.Draw();
        g.mSpin = mBegin.mSpeed.Draw();
        g.mScaleFrom = g.mScaleTo = mBaseScale;
        // A mode of 1 or more grows from the base scale to a drawn size, a negative one shrinks
        // from a drawn size to the base, and 0 stays at the base.
        if (mBegin.mScaleMode >= 1)
            g.mScaleTo = mScale.Draw();
        else if (mBegin.mScaleMode < 0)
        {
            g.mScaleTo = mBaseScale;
            g.mScaleFrom = mScale.Draw();
        }
        g.mScale = g.mScaleFrom;
        g.mDuration = mBegin.mTime.Draw();
        g.mTimer = 0.0f;
        g.mSpinScale = dvkmath::Mat4f::Identity();
        g.mSpinScale.m[0][0] = g.mSpinScale.m[2][2] = g.mScale;
        g.mFinal = g.mSpinScale * g.mLocal * mWorld;
        g.mAngle = 0.0f;
        break;
    case EBleskState::Appear:
        g.mTimer += dt;
        if (g.mTimer >= 0.9f * g.mDuration)
        {
            // A long step can jump over the last tenth, and then the phase ends at once. A zero
            // duration also ends here, before the division by it below.
            if (g.mTimer >= g.mDuration)
            {
                g.mState = EBleskState::Shine;
                g.mAlpha = g.mAlphaTo;
                g.mScale = g.mScaleTo;
                g.mSpin = mCenter.mSpeed.Draw();
                g.mDuration = mCenter.mTime.Draw();
                g.mTimer = 0.0f;
                break;
            }
            g.mState = EBleskState::AppearEnd;
            g.mSpeedFrom = g.mSpin;
            g.mSpeedTo = mCenter.mSpeed.Draw();
            // Part of the last tenth already passed: with a duration of 2 and the timer at 1.9, f
            // is 1 - 0.1 / 0.2 = 0.5, halfway to the Shine speed.
            const float f = 1.0f - (g.mDuration - g.mTimer) / (0.1f * g.mDuration);
            g.mSpin = g.mSpeedFrom + f * (g.mSpeedTo - g.mSpeedFrom);
        }
        Ramp(g, g.mDuration > 0.0f ? g.mTimer / g.mDuration : 1.0f);
        break;
    case EBleskState::AppearEnd:
        g.mTimer += dt;
        if (g.mTimer < g.mDuration)
            g.mAlpha = g.mAlphaFrom + (g.mTimer / g.mDuration) * (g.mAlphaTo - g.mAlphaFrom);
        else
        {
            g.mState = EBleskState::Shine;
            g.mAlpha = g.mAlphaTo;
            g.mSpin = g.mSpeedTo;
            g.mDuration = mCenter.mTime.Draw();
            g.mTimer = 0.0f;
        }
        break;
    case EBleskState::Shine:
        g.mTimer += dt;
        if (g.mTimer >= g.mDuration)
        {
            g.mState = EBleskState::FadeStart;
            g.mSpeedFrom = g.mSpin;
            g.mSpeedTo = mEnd.mSpeed.Draw();
            // The fade starts from the alpha and size the glint has now, so there is no jump.
            g.mAlphaFrom = g.mAlpha;
            g.mAlphaTo = mBaseAlpha;
            g.mScaleFrom = g.mScaleTo = g.mScale;
            // A mode of 1 or more heads for a newly drawn size, a negative one for the base scale,
            // and 0 holds the present size.
            if (mEnd.mScaleMode >= 1)
                g.mScaleTo = mScale.Draw();
            else if (mEnd.mScaleMode < 0)
                g.mScaleTo = mBaseScale;
            g.mDuration = mEnd.mTime.Draw();
            g.mTimer = 0.0f;
        }
        break;
    case EBleskState::FadeStart:
        g.mTimer += dt;
        // The spin moves to the End speed within the first tenth: with a duration of 2 and the
        // timer at 0.05 it is a quarter of the way there.
        if (g.mTimer < 0.1f * g.mDuration)
            g.mSpin = g.mSpeedFrom + (g.mTimer / (0.1f * g.mDuration)) * (g.mSpeedTo - g.mSpeedFrom);
        else if (g.mTimer < g.mDuration)
        {
            g.mState = EBleskState::Fade;
            g.mSpin = g.mSpeedTo;
        }
        else
        {
            g.mState = EBleskState::Start;
            g.mAlpha = mBaseAlpha;
            g.mScale = g.mScaleTo;
            // Leaves before the ramp, which would divide by zero for a fade of no length.
            break;
        }
        Ramp(g, g.mTimer / g.mDuration);
        break;
    case EBleskState::Fade:
        g.mTimer += dt;
        if (g.mTimer < g.mDuration)
            Ramp(g, g.mTimer / g.mDuration);
        else
        {
            g.mState = EBleskState::Start;
            g.mAlpha = mBaseAlpha;
            g.mScale = g.mScaleTo;
        }
        break;
    }
    g.mAngle += g.mSpin * dt;
    Place(g);
}

int CBlesk::Update(float seconds, dvkgame::CMouseCursor*)
{
    for (SBleskGlint& g : mGlints)
        StepGlint(g, seconds);
    return 0;
}

void CBlesk::Render()
{
    if (!mRenderSystem)
        return;
    for (SBleskGlint& g : mGlints)
    {
        if (g.mState == EBleskState::Start)
        {
            // A resting glint is shown at the base alpha, so with a base of zero the draw can be
            // skipped.
            if (mBaseAlpha == 0.0f)
                continue;
            mModel.SetAlphaAll(mBaseAlpha * mOverallAlpha);
        }
        else
            mModel.SetAlphaAll(mOverallAlpha * g.mAlpha);
        mRenderSystem->SetTransform(D3DTS_WORLD, g.mFinal);
        mRenderSystem->RenderMesh(mModel, 0, 1);
    }
}

void CBlesk::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    // Waiting glints are not placed by StepGlint, so a moved object has to refresh their matrices
    // here.
    for (SBleskGlint& g : mGlints)
        g.mFinal = g.mSpinScale * g.mLocal * mWorld;
}

int CBlesk::Load(unsigned long flags)
{
    mModel.Load(flags);
    return 1;
}

int CBlesk::UnLoad(unsigned long flags)
{
    mModel.UnLoad(flags);
    return 1;
}

void CBlesk::SetAlpha(float alpha)
{
    // Only stored; Render multiplies it into the alpha of each glint, so the glints keep their
    // relative brightness. Release sets it back to 1.
    mOverallAlpha = alpha;
}
