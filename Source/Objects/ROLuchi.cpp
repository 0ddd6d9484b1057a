// The rays with keyframed alpha.
#include "Objects/ROLuchi.h"

#include "Objects/EffectXml.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/StaticObject3D.h>

CROLuchi::CROLuchi(dvkgame::CGameCore* core) : CSingleModelEffect(core) {}

CROLuchi::~CROLuchi()
{
    CROLuchi::Release(0);
}

// The key copies the four bounds, so Load calls this once it has read every attribute; changing
// mTime1 or mAlpha1 later would not reach a track already built.
void CROLuchi::BuildTrack(dvkgame::CPPFloatTrack& track, float time1, float time2, float alpha1, float alpha2)
{
    dvkgame::SPPMoveKey key;
    key.mDuration.mFrom = time1;
    key.mDuration.mTo = time2;
    key.mDuration.mRandom = 1;
    key.mValue.mFrom = alpha1;
    key.mValue.mTo = alpha2;
    key.mValue.mRandom = 1;
    key.mInterpolate = 1;
    // Assigning a fresh track first keeps the keys of an earlier load from piling up beside the
    // new one.
    track = dvkgame::CPPFloatTrack();
    track.mKeys.push_back(key);
    track.mLoops = -1;
    track.AddPlay();
}

int CROLuchi::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    mModel = LoadEffectModel(mGameCore, props, modelFile, flags | 8);
    if (props)
    {
        // The main time is also the fallback for the overlay pass. Time1Overlay is read further
        // down and so wins: Time1 = 3 alone gives 3 to both tracks, while Time1 = 3 with
        // Time1Overlay = 5 gives 3 and 5.
        if (ReadAttributeUpper(props, "Time1", mTime1))
            mTime1Overlay = mTime1;
        if (ReadAttributeUpper(props, "Time2", mTime2))
            mTime2Overlay = mTime2;
        ReadAttributeUpper(props, "Alpha1", mAlpha1);
        ReadAttributeUpper(props, "Alpha2", mAlpha2);
        ReadAttributeUpper(props, "Alpha1Overlay", mAlpha1Overlay);
        ReadAttributeUpper(props, "Alpha2Overlay", mAlpha2Overlay);
        ReadAttributeUpper(props, "Time1Overlay", mTime1Overlay);
        ReadAttributeUpper(props, "Time2Overlay", mTime2Overlay);
        std::wstring material;
        if (ReadAttributeUpper(props, "Material", material) && mModel)
        {
            dvkcore::CRenderSystem* render = mGameCore ? mGameCore->GetRender() : nullptr;
            if (render)
                mModel->GetMesh().SetRenderSeting(0, render->GetRenderSetingID(material.c_str()));
            mModel->SetRender2D(0);
        }
        ReadAttributeUpper(props, "Overlay", mOverlay);
        int smooth = 0;
        // Read after Material, so with both attributes present the value set here replaces the 0
        // from the material branch.
        if (ReadAttributeUpper(props, "Smooth", smooth) && mModel)
        {
            mModel->SetRender2D(smooth);
            mModel->GetMesh().SetAllSmooth(0);
        }
    }
    BuildTrack(mMainTrack, mTime1, mTime2, mAlpha1, mAlpha2);
    BuildTrack(mOverlayTrack, mTime1Overlay, mTime2Overlay, mAlpha1Overlay, mAlpha2Overlay);
    // A step of zero seconds lets both tracks deliver a value before the first Render, instead of
    // leaving the initial alphas in use.
    Update(0.0f, nullptr);
    return 0;
}

// When UpdatePlay reports -1 the alpha keeps its last value, so the rays do not jump.
void CROLuchi::Step(dvkgame::CPPFloatTrack& track, float seconds, float& alpha)
{
    track.SetDeltaTime(0, seconds);
    if (track.UpdatePlay(0) != -1)
        alpha = track.GetValue(0);
}

int CROLuchi::Update(float seconds, dvkgame::CMouseCursor*)
{
    if (!mModel)
        return 0;
    Step(mMainTrack, seconds, mMainAlpha);
    Step(mOverlayTrack, seconds, mOverlayAlpha);
    return 0;
}

// The overlay pass comes first and is skipped at an opacity of 0.01 or less, which saves a draw
// nobody would see. The object's alpha scales both passes: 0.5 with an overlay alpha of 0.4 draws
// at 0.2.
void CROLuchi::Render()
{
    mDrewOverlay = false;
    if (!mModel)
        return;
    if (mOverlayAlpha > 0.01f)
    {
        mModel->RenderAsOverlay(mObjectAlpha * mOverlayAlpha);
        mDrewOverlay = true;
    }
    if (mOverlay)
        mModel->RenderAsOverlay(mObjectAlpha * mMainAlpha);
    else
    {
        mModel->SetAlpha(mObjectAlpha * mMainAlpha);
        mModel->Render();
        mModel->SetAlpha(1.0f);
    }
}

// With mOverlay set, Render passes the alpha as an argument, so nothing has to be put on the model
// here.
void CROLuchi::SetAlpha(float alpha)
{
    mObjectAlpha = alpha;
    if (mModel && !mOverlay)
        mModel->SetAlpha(alpha * mMainAlpha);
}
