// The water jet.
#include "Objects/Struya.h"

#include "Objects/EffectXml.h"
#include "Utilities.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <plat/win32types.h>

#include <algorithm>
#include <cmath>

namespace
{
// Draws a water jet as one mesh rendered once per layer, each layer with its own scrolling texture
// offset. The jet passes through states: growing, widening, running, ending, off. SetState chooses
// where it enters; Update advances the state and the offsets and then calls ApplyFactors, which
// turns length, width and alpha into the matrix and material used by Render. A change to those
// factors shows only after ApplyFactors has run.
constexpr const wchar_t* kSource = L".\\Source\\Objects\\Struya";
}

CStruya::CStruya(dvkgame::CGameCore* core)
    : CBaseGeometryObject(core, nullptr), mRenderSystem(core ? core->GetRender() : nullptr)
{
}

CStruya::~CStruya()
{
    CStruya::Release(0);
}

int CStruya::Release(int flags)
{
    mLayers.clear();
    mMesh.Release();
    // Load begins with this reset, so a time attribute missing from the new properties means zero,
    // not the value of the previous load.
    mRunTimer = mTimeBegin = mTimeEnd = mTimeScale = mTime = 0.0f;
    mAlphaFactor = 0.0f;
    mLength = mWidth = mObjectAlpha = 1.0f;
    mState = kOff;
    return CBaseGeometryObject::Release(flags);
}

int CStruya::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    Release(0);
    if (!EffectLoadReady(kSource, mRenderSystem, props))
        return E_FAIL;
    std::wstring name;
    if (!EffectName(props, "NameModel", name))
    {
        EFFECT_ERROR(kSource, L"No find attribute  NameModel");
        return E_FAIL;
    }
    if (mRenderSystem->LoadMesh(EffectModelFile(props, modelFile).c_str(), mMesh, name.c_str(), flags, 0) < 0)
    {
        EFFECT_ERROR(kSource, L"Load struya model.");
        return 0;
    }
    ReadAttributeUpper(props, "TimeBegin", mTimeBegin);
    ReadAttributeUpper(props, "Time", mTime);
    ReadAttributeUpper(props, "TimeEnd", mTimeEnd);
    ReadAttributeUpper(props, "TimeScale", mTimeScale);
    int state = kOff;
    ReadAttributeUpper(props, "State", state);
    if (state < kOff || state > kRunning)
        state = kOff;
    for (const TiXmlElement* layer = FirstChildElementUpper(props, "Struya"); layer;
         layer = IterateChildrenElementUpper(props, "Struya", layer))
    {
        SStruyaLayer l;
        ReadAttributeUpper(layer, "dv", l.offset);
        ReadAttributeUpper(layer, "Speed", l.speed);
        // For two-component texture coordinates Direct3D takes the shift from the third matrix
        // row, so this element moves the texture along v.
        l.matrix.m[2][1] = l.offset;
        mLayers.push_back(l);
    }
    mFileTransform = mMesh.GetTransform();
    Mat4Multiply(mRenderMatrix, mFileTransform, GetTempMatrix3D());
    mMaterial = mMesh.GetD3DMaterial(0);
    mRenderSeting = mRenderSystem->GetRenderSetingID(L"MT_STRUYA");
    // Forced, to set the starting factors in full; repeat 1 keeps a jet started from the file
    // running until something stops it.
    if (state != kOff)
        SetState(1, state, 1);
    return 0;
}

void CStruya::SetState(int repeat, int state, int force)
{
    // Stored even when the state request below changes nothing.
    mRepeat = repeat;
    const bool free = force || mState == kOff;
    switch (state)
    {
    case kGrowing:
    case kWidening:
    case kRunning:
        // Only a forced call or an off jet gets starting factors. An ending jet turns back to
        // growing from its present size, whichever of the three states was asked for, and a jet
        // already under way keeps its state.
        if (free)
        {
            mState = state;
            mLength = state == kGrowing ? 0.2f : 1.0f;
            mWidth = state == kRunning ? 1.0f : 0.5f;
            mAlphaFactor = state == kGrowing ? 0.0f : 1.0f;
        }
        else if (mState == kEnding)
            mState = kGrowing;
        break;
    case kEnding:
        // A forced end starts from the full jet, even from off; otherwise the jet narrows from its
        // present width without a jump.
        if (force)
        {
            mLength = mWidth = mAlphaFactor = 1.0f;
            mState = kEnding;
        }
        else if (mState == kOff)
            return;
        else
            mState = kEnding;
        break;
    default:
        return;
    }
    // Also reached when the state was kept, so asking again for a running jet restarts its running
    // time.
    mRunTimer = 0.0f;
    ApplyFactors();
}

int CStruya::IsOff()
{
    return mState == kOff ? 1 : 0;
}

void CStruya::SwitchOff()
{
    // The length can stay as it is, since SetState sets all three factors when it starts an off
    // jet.
    mState = kOff;
    mWidth = 0.1f;
    mRunTimer = 0.0f;
    mAlphaFactor = 0.0f;
}

void CStruya::Grow(float seconds)
{
    // A zero time skips the growth and avoids the division below. The width is completed only when
    // no widening follows.
    if (mTimeBegin <= 0.0f)
    {
        mState = mTimeScale == 0.0f ? kRunning : kWidening;
        mRunTimer = 0.0f;
        mLength = mAlphaFactor = 1.0f;
        if (mTimeScale == 0.0f)
            mWidth = 1.0f;
        return;
    }
    // Growth starts at length 0.2 and so takes 0.8 of mTimeBegin: with 2 seconds, full length
    // comes after 1.6 and full alpha, at five times the rate, after 0.4.
    const float d = seconds / mTimeBegin;
    mLength += d;
    // Without a widening state the jet grows in length and width together.
    if (mTimeScale == 0.0f)
        mWidth = std::min(1.0f, mWidth + d);
    if (mLength >= 1.0f)
    {
        mLength = 1.0f;
        // Entered even when mTimeScale is zero; the next Update then passes straight on to
        // running.
        mState = kWidening;
        mAlphaFactor = 1.0f;
    }
    mAlphaFactor = std::min(1.0f, mAlphaFactor + 5.0f * d);
}

void CStruya::End(float seconds)
{
    if (mTimeEnd <= 0.0f)
    {
        SwitchOff();
        return;
    }
    // The jet fades only in the last part of its narrowing.
    if (mWidth <= 0.2f)
        mAlphaFactor = std::max(0.0f, mAlphaFactor - 10.0f * seconds / mTimeEnd);
    // Narrowing from 1 to 0.1 takes 0.9 of mTimeEnd. The fade is ten times as fast to fit the last
    // 0.1 of width: with mTimeEnd 2, both finish in the final 0.2 seconds.
    mWidth -= seconds / mTimeEnd;
    if (mWidth <= 0.1f)
        SwitchOff();
}

int CStruya::Update(float seconds, dvkgame::CMouseCursor*)
{
    switch (mState)
    {
    case kOff:
        return 0;
    case kGrowing:
        Grow(seconds);
        break;
    case kWidening:
        if (mTimeScale > 0.0f)
        {
            mWidth += seconds / mTimeScale;
            if (mWidth >= 1.0f)
            {
                mWidth = 1.0f;
                mState = kRunning;
                mRunTimer = 0.0f;
            }
        }
        else
        {
            mState = kRunning;
            mWidth = 1.0f;
            mRunTimer = 0.0f;
        }
        break;
    case kRunning:
        mRunTimer += seconds;
        if (mRunTimer >= mTime)
        {
            mRunTimer = 0.0f;
            // With mRepeat 1 only the timer starts over and the jet goes on running.
            if (mRepeat != 1)
                mState = kEnding;
        }
        break;
    default:
        End(seconds);
        break;
    }
    if (mState != kOff)
        for (SStruyaLayer& layer : mLayers)
        {
            // A step that passes -1 wraps by one: -0.9 less 0.3 is -1.2, then -0.2. After a long
            // step fmod removes the remaining whole turns, as -3.5 becomes -2.5 and then -0.5.
            layer.offset -= seconds * layer.speed;
            if (layer.offset <= -1.0f)
                layer.offset += 1.0f;
            if (!(layer.offset > -1.0f))
                layer.offset = std::fmod(layer.offset, 1.0f);
            layer.matrix.m[2][1] = layer.offset;
        }
    ApplyFactors();
    return 0;
}

void CStruya::ApplyFactors()
{
    // Scaling rows 0 and 2 of the file transform stretches the mesh along its own x and z axes and
    // leaves its position alone, because the world matrix is multiplied in afterwards.
    dvkmath::Mat4f scaled = mFileTransform;
    for (int c = 0; c < 4; ++c)
    {
        scaled.m[0][c] *= mWidth;
        scaled.m[2][c] *= mLength;
    }
    mRenderMatrix = scaled;
    Mat4MultiplyAssign(mRenderMatrix, GetTempMatrix3D());
    mMaterial.Diffuse.a = mMaterial.Ambient.a = mObjectAlpha * mAlphaFactor;
    if (!mMesh.IsEmpty())
        mMesh.SetD3DMaterial(0, mMaterial);
}

void CStruya::Render()
{
    if (mState == kOff || !mRenderSystem)
        return;
    mRenderSystem->SetTransform(D3DTS_WORLD, mRenderMatrix);
    for (const SStruyaLayer& layer : mLayers)
    {
        mRenderSystem->SetTransform(D3DTS_TEXTURE0, layer.matrix);
        mRenderSystem->BindRenderSeting(mRenderSeting, 1, 0);
        // The setting turns texture transforms off: the layer's is switched on after it.
        mRenderSystem->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
        mRenderSystem->RenderMeshEx(mMesh, 0, 1, 1, 1);
    }
    // Restores stage 0, so the scrolling does not carry over to whatever is drawn next.
    mRenderSystem->SetTransform(D3DTS_TEXTURE0, dvkmath::Mat4f::Identity());
    mRenderSystem->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
}

void CStruya::LoadTransformForMesh()
{
    CBaseGeometryObject::LoadTransformForMesh();
    if (mMesh.IsEmpty())
        return;
    mFileTransform = mMesh.GetTransform();
    Mat4Multiply(mRenderMatrix, mFileTransform, GetTempMatrix3D());
}

void CStruya::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    Mat4Multiply(mRenderMatrix, mFileTransform, GetTempMatrix3D());
}

void CStruya::SetAlpha(float alpha)
{
    mObjectAlpha = std::clamp(alpha, 0.0f, 1.0f);
    // A step of zero seconds reaches ApplyFactors without moving the layers. While the jet is off
    // Update returns early, and the stored alpha takes effect at the next SetState that starts it.
    Update(0.0f, nullptr);
}

void CStruya::Stop(int mode)
{
    // A nonzero mode lets a running jet finish its time and then end; mode 0 hides it at once,
    // since Render skips an off jet.
    mRepeat = 0;
    if (mode == 0)
        mState = kOff;
}

int CStruya::Load(unsigned long flags)
{
    mMesh.Load(flags);
    return 1;
}

int CStruya::UnLoad(unsigned long flags)
{
    mMesh.UnLoad(flags);
    return 1;
}
