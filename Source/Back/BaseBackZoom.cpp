// The scene's camera zoom: the scene matrix scaled and shifted about a point while the panel's zoom
// frame fades in and resizes, and the camera reveal of listed objects while the view moves back out.
#include "Back/BaseBack.h"
#include "Common/StoryServices.h"

#include <dvkgame/ParticleSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>

#include <algorithm>

namespace
{

// Drives the zoom through mZoomState: 0 at rest, 1 moving in, 2 held, 3 moving out. The start
// methods set the from and to values, UpdateZoom blends between them, and ApplyZoomStep turns the
// result into the scene matrix and the frame's position. A finished move ends the CameraZoom
// activity, while a HintZoom is ended by its own update. Objects listed for reveal are made
// transparent and fade in as the view moves back out.
constexpr float kDefaultFactor = 2.0f;
constexpr float kFrameHeight = 245.0f;
// Added to the vertical shift of scenes that have a parent.
constexpr float kRegionShift = 50.0f;

// The view's centre on the scene: x in -512..512, z in -284..384, y 0.
dvkmath::Vec3f ClampTarget(const dvkmath::Vec3f& point)
{
    // The height is dropped: {600, 20, -300} becomes {512, 0, -284}.
    return {std::clamp(point.x, -512.0f, 512.0f), 0.0f, std::clamp(point.z, -284.0f, 384.0f)};
}

float Lerp(float from, float to, float p)
{
    // Gives exactly from at 0 and to at 1; p is not limited here, so callers keep it within that
    // range.
    return from * (1.0f - p) + to * p;
}

dvkmath::Vec3f Lerp(const dvkmath::Vec3f& from, const dvkmath::Vec3f& to, float p)
{
    return {Lerp(from.x, to.x, p), Lerp(from.y, to.y, p), Lerp(from.z, to.z, p)};
}

void SetFrame(dvkgame::CStaticObject3D* frame, float alpha, float scale)
{
    if (!frame)
        return;
    frame->SetAlpha(alpha);
    frame->SetScale(scale, 1.0f, scale);
}

// UpdateZoom moves only while one of these states is at the front, so a zoom begun under another
// activity stands still.
bool IsZoomState(const std::vector<EBackState>& queue)
{
    return !queue.empty() &&
           (queue.front() == EBackState::CameraZoom || queue.front() == EBackState::HintZoom);
}

bool IsHintZoomFront(const std::vector<EBackState>& queue)
{
    return !queue.empty() && queue.front() == EBackState::HintZoom;
}

} // namespace

bool CBaseBack::StartZoomIn(const dvkmath::Vec3f& target, float zoomFactor, float frameScale)
{
    // A zoom starts only from rest; EnterState takes the refusal as a reason to finish the
    // activity.
    if (mZoomState != 0)
        return false;
    // ApplyZoomStep writes only the diagonal and the last row, so the other elements have to come
    // from the identity.
    mSceneMatrix = dvkmath::Mat4f::Identity();
    // Zero asks for the default of 2, which also keeps the division in UpdateZoom away from zero.
    mZoomFactor = zoomFactor == 0.0f ? kDefaultFactor : zoomFactor;
    mFrameScale = frameScale == 0.0f ? kDefaultFactor : frameScale;
    mZoomState = 1;
    mZoomFactorFrom = 1.0f;
    mZoomFactorTo = mZoomFactor;
    mZoomFactorNow = 1.0f;
    mFrameScaleFrom = kDefaultFactor;
    mFrameScaleTo = mFrameScale;
    mFrameScaleNow = kDefaultFactor;
    mZoomFrom = {};
    mZoomTarget = ClampTarget(target);
    mZoomOffset = {};
    mFramePosition = {0.0f, kFrameHeight, 0.0f};
    mZoomTime = 0.0f;
    // A step of zero time puts the starting matrix and frame in place without waiting for the next
    // update.
    UpdateZoom(0.0f);
    SetRevealAlpha(0.0f);
    return true;
}

bool CBaseBack::StartZoomToObject(const std::wstring& name, float zoomFactor, float frameScale)
{
    if (mZoomState != 0)
        return false;
    const auto found = mModelIndex.find(name);
    if (found == mModelIndex.end())
        return false;
    dvkmath::Vec3f point;
    if (const SBackObject* object = ObjectAt(found->second))
    {
        if (object->mVisual)
            point = object->mVisual->GetPosition3D();
        else if (object->mPick)
            point = object->mPick->GetPosition3D();
    }
    // The result can be ignored, as the only reason for refusal was tested above.
    StartZoomIn(point, zoomFactor, frameScale);
    SetRevealAlpha(0.0f);
    return true;
}

bool CBaseBack::StartZoomOut()
{
    if (mZoomState != 2)
        return false;
    mZoomState = 3;
    mZoomFactorFrom = mZoomFactor;
    mZoomFactorTo = 1.0f;
    mZoomFactorNow = mZoomFactor;
    mFrameScaleFrom = mFrameScale;
    mFrameScaleTo = kDefaultFactor;
    mFrameScaleNow = mFrameScale;
    // Starts from where the view really is: the edge limits or MoveZoomedView may have moved it
    // off the original target.
    mZoomFrom = mZoomOffset;
    mZoomTarget = {};
    mZoomTime = 0.0f;
    UpdateZoom(0.0f);
    return true;
}

void CBaseBack::UpdateZoom(float dt)
{
    if (!IsZoomState(mActivityQueue) || (mZoomState != 1 && mZoomState != 3))
        return;
    // Kept in a local because the branches below change mZoomState before ApplyZoomStep needs it.
    const bool movingIn = mZoomState == 1;
    // Factors under 2 run faster. At 1.5 each step counts 2 / 1.5 = 1.33 times, so moving in takes
    // 0.375 instead of 0.5 and moving out 0.75 instead of 1.
    mZoomTime += mZoomFactor < kDefaultFactor ? dt * kDefaultFactor / mZoomFactor : dt;
    bool finished = false;
    if (movingIn && mZoomTime >= 0.5f)
    {
        // The last step sets the target values outright, so a large dt cannot overshoot them.
        SetFrame(mZoomFrame, 1.0f, mFrameScaleTo);
        mZoomFactorNow = mZoomFactorTo;
        mFrameScaleNow = mFrameScaleTo;
        mZoomOffset = mZoomTarget;
        mZoomState = 2;
        finished = true;
    }
    else if (movingIn)
    {
        // Moving in takes half a unit, so time 0.25 gives p 0.5 and a zoom from 1 to 2 stands at
        // 1.5.
        const float p = 2.0f * mZoomTime;
        mZoomFactorNow = Lerp(mZoomFactorFrom, mZoomFactorTo, p);
        mFrameScaleNow = Lerp(mFrameScaleFrom, mFrameScaleTo, p);
        mZoomOffset = Lerp(mZoomFrom, mZoomTarget, p);
        SetFrame(mZoomFrame, p, mFrameScaleNow);
    }
    else if (mZoomTime >= 1.0f)
    {
        SetFrame(mZoomFrame, 0.0f, mFrameScaleTo);
        // Full alpha has to be set before FinishCameraReveal, which empties the list.
        SetRevealAlpha(1.0f);
        FinishCameraReveal();
        mZoomFactorNow = mZoomFactorTo;
        mFrameScaleNow = mFrameScaleTo;
        mZoomOffset = mZoomTarget;
        mZoomState = 0;
        finished = true;
    }
    else
    {
        const float t = mZoomTime;
        // The objects are fully visible halfway out: 0.25 gives alpha 0.5, and from 0.5 on it
        // stays at 1.
        SetRevealAlpha(std::min(2.0f * t, 1.0f));
        mZoomFactorNow = Lerp(mZoomFactorFrom, mZoomFactorTo, t);
        mFrameScaleNow = Lerp(mFrameScaleFrom, mFrameScaleTo, t);
        mZoomOffset = Lerp(mZoomFrom, mZoomTarget, t);
        SetFrame(mZoomFrame, 1.0f - t, mFrameScaleNow);
    }
    // The matrix is applied before the state finishes, because FinishState can start another zoom
    // and overwrite these values.
    ApplyZoomStep(movingIn, true);
    if (finished && !IsHintZoomFront(mActivityQueue))
        FinishState(0);
}

void CBaseBack::ApplyZoomStep(bool moveFrame, bool regionTerm)
{
    const float f = mZoomFactorNow;
    // The share of the half-view the centre may move without showing past the edge. Factor 2 gives
    // 0.5, so x stays within -256 to 256; factor 1 gives 0 and holds the view centred.
    const float u = f == 0.0f ? 0.0f : 1.0f - 1.0f / f;
    mSceneMatrix.m[0][0] = f;
    mSceneMatrix.m[1][1] = 1.0f;
    mSceneMatrix.m[2][2] = f;

    // Near the edges the view stops and, while zooming in, the frame goes on towards the target.
    auto clamp = [&](float& value, float limit, bool below, float& frameValue)
    {
        if (below ? value < limit : value > limit)
        {
            // The part cut off moves the frame instead, scaled to the zoomed view: x 400 at factor
            // 2 exceeds 256 by 144, so the frame goes to 288.
            if (moveFrame)
                frameValue = (value - limit) * f;
            value = limit;
        }
    };
    clamp(mZoomOffset.x, -512.0f * u, true, mFramePosition.x);
    clamp(mZoomOffset.x, 512.0f * u, false, mFramePosition.x);
    clamp(mZoomOffset.z, 384.0f * u, false, mFramePosition.z);
    clamp(mZoomOffset.z, -270.0f * u, true, mFramePosition.z);
    if (moveFrame && mZoomFrame)
        mZoomFrame->SetPosition3D(mFramePosition);

    // Brings the zoomed centre to the origin: a point at 100 scaled by 2 lands on 200, and the
    // shift of -200 takes it to 0.
    mSceneMatrix.m[3][0] = -mZoomOffset.x * f;
    mSceneMatrix.m[3][1] = 0.0f;
    mSceneMatrix.m[3][2] = -mZoomOffset.z * f + (regionTerm && mParent ? kRegionShift : 0.0f);
    ApplyZoomMatrix();
}

void CBaseBack::MoveZoomedView(const dvkmath::Vec3f& point)
{
    if (mZoomState != 2)
        return;
    mZoomOffset = ClampTarget(point);
    // Moves the frame as well when the point lies beyond the limits, but leaves out the region
    // shift.
    ApplyZoomStep(true, false);
}

// The zoomed matrix goes where the scene matrix goes: visuals, pick meshes and the glint particles.
void CBaseBack::ApplyZoomMatrix()
{
    ApplySceneMatrix();
}

void CBaseBack::RenderZoomFrame()
{
    if (mZoomState != 0 && mZoomFrame)
        mZoomFrame->Render();
}

// Calls visit only for objects that have a visual, so visitors need not test for it. An unknown
// type or name visits nothing.
void CBaseBack::ForEachRevealVisual(const SCameraReveal& reveal,
                                    const std::function<void(SBackObject&)>& visit)
{
    if (reveal.mType == L"simple")
    {
        std::vector<SLogicObject>* group = nullptr;
        SLogicObject* simple = nullptr;
        if (FindSimpleObject(reveal.mKind, reveal.mName, group, simple) && simple)
            if (SBackObject* object = ObjectAt(simple->mIndex); object && object->mVisual)
                visit(*object);
    }
    else if (reveal.mType == L"complex")
    {
        std::vector<SLogicComplex>* group = nullptr;
        SLogicComplex* complex = nullptr;
        if (FindComplexObject(reveal.mKind, reveal.mName, group, complex) && complex)
            for (const SLogicPiece& piece : complex->mPieces)
                if (SBackObject* object = ObjectAt(piece.mIndex);
                    object && object->mVisual && object->mVisible)
                    visit(*object);
    }
    else if (reveal.mType == L"object")
    {
        const auto found = mModelIndex.find(reveal.mName);
        if (found != mModelIndex.end())
            if (SBackObject* object = ObjectAt(found->second); object && object->mVisual)
                visit(*object);
    }
}

void CBaseBack::AddCameraReveal(const std::wstring& type, const std::wstring& kind, const std::wstring& name)
{
    // An entry counts as listed only if type, kind and name all match; a repeat changes nothing.
    const bool listed =
        std::any_of(mReveals.begin(), mReveals.end(),
                    [&](const SCameraReveal& reveal)
                    { return reveal.mType == type && reveal.mKind == kind && reveal.mName == name; });
    if (listed)
        return;
    mReveals.push_back({type, kind, name});
    ForEachRevealVisual(mReveals.back(), [](SBackObject& object) { object.mVisual->SetAlpha(0.0f); });
}

void CBaseBack::AddCameraRevealByMask(const std::wstring& pattern, int first, int last)
{
    std::vector<int> indices;
    CollectNumberedObjects(pattern, first, last, indices);
    // Each object is listed by its model name, so overlapping masks add it once.
    for (int index : indices)
        if (const SBackObject* object = ObjectAt(index))
            AddCameraReveal(L"object", L"", object->mNameModel);
}

void CBaseBack::FinishCameraReveal()
{
    for (const SCameraReveal& reveal : mReveals)
    {
        // Only complex objects can go on to the panel, and only with an episode present; the rest
        // are simply dropped from the list.
        if (reveal.mType != L"complex" || !mEpisode)
            continue;
        std::vector<SLogicComplex>* group = nullptr;
        SLogicComplex* complex = nullptr;
        if (!FindComplexObject(reveal.mKind, reveal.mName, group, complex) || !complex ||
            complex->mPieces.empty())
            continue;
        // The first piece decides for the whole object: its mKind must be 1.
        const SBackObject* first = ObjectAt(complex->mPieces.front().mIndex);
        if (first && first->mKind == 1)
            Story().AddFindObjectToPanel(reveal.mName);
    }
    mReveals.clear();
}
