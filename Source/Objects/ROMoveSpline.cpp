// The figure moving along a point-set path.
#include "Objects/ROMoveSpline.h"

#include "Objects/EffectXml.h"
#include "Utilities.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/PointObject3D.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/crt.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr const wchar_t* kSource = L".\\Source\\Objects\\ROMoveSpline";

// The speed blend of a new segment covers its first 40 %.
constexpr float kBlendShare = 0.4f;

// Headings and segment lengths are measured on the ground plane, so a climbing path does not tilt
// the figure.
dvkmath::Vec3f Horizontal(dvkmath::Vec3f v)
{
    v.y = 0.0f;
    return v;
}

int RandomDirection()
{
    return crt::rand() % 2 == 0 ? 1 : -1;
}
} // namespace

CROMoveSpline::CROMoveSpline(dvkgame::CGameCore* core)
    : CBaseGeometryObject(nullptr, nullptr), mGameCore(core)
{
}

CROMoveSpline::~CROMoveSpline()
{
    CROMoveSpline::Release(0);
}

int CROMoveSpline::Release(int)
{
    for (auto& frame : mFrames)
        frame.reset();
    mPath.reset();
    return 0;
}

int CROMoveSpline::Load(TiXmlElement* props, const std::wstring& modelFile, unsigned long flags)
{
    // Freeing the old frames first matters when the new figure has fewer of them, as the surplus
    // would otherwise stay in mFrames.
    Release(0);
    dvkcore::CRenderSystem* render = mGameCore ? mGameCore->GetRender() : nullptr;
    mRenderSeting = render ? render->GetRenderSetingID(L"MT_TEXTURE_ALPHA_CULL_NONE") : -1;
    mModelFile = modelFile;
    mModelName.clear();
    if (const TiXmlElement* model = props ? FirstChildElementUpper(props, "Model") : nullptr)
    {
        ReadAttributeUpper(model, "Model", mModelName);
        ReadAttributeUpper(model, "FileModel", mModelFile);
        // By default the path has the model's name and lies in a file whose name differs only in
        // its last letter: "bird.dvm" leads to "bird.dvP". Spline and FileSpline are read
        // afterwards and replace these defaults. The test for an empty name is needed because
        // back() on an empty string is undefined.
        mPathName = mModelName;
        mPathFile = mModelFile;
        if (!mPathFile.empty())
            mPathFile.back() = L'P';
        ReadAttributeUpper(model, "Spline", mPathName);
        ReadAttributeUpper(model, "FileSpline", mPathFile);
        // The count must stay within the size of mFrames, which is indexed with it below.
        if (ReadAttributeUpper(model, "CountKadr", mCountKadr))
            mCountKadr = std::clamp(mCountKadr, 0, kMaxFrames);
        // The rate is in animation cycles per second: a TimeAnim of 0.5 gives 2.
        if (EffectAbove(model, "TimeAnim", mTimeAnim, 0.0f, kSource, __LINE__))
            mFrameRate = 1.0f / mTimeAnim;
        ReadAttributeUpper(model, "Alpha", mAlpha);
    }
    if (const TiXmlElement* move = props ? FirstChildElementUpper(props, "Move") : nullptr)
    {
        // The rate is in segments per second: a TimeMove of 4 gives 0.25, whatever the length of
        // the segment.
        if (EffectAbove(move, "TimeMove", mTimeMove, 0.0f, kSource, __LINE__))
            mSegmentRate = 1.0f / mTimeMove;
        ReadAttributeUpper(move, "Loop", mLoop);
        ReadAttributeUpper(move, "Rand", mRand);
        ReadAttributeUpper(move, "MaxScale", mMaxScale);
        ReadAttributeUpper(move, "MinScale", mMinScale);
        ReadAttributeUpper(move, "TimeStop1", mTimeStop1);
        ReadAttributeUpper(move, "TimeStop2", mTimeStop2);
        ReadAttributeUpper(move, "SmoothDir", mSmoothDir);
        ReadAttributeUpper(move, "UpKoef", mUpKoef);
        if (ReadAttributeUpper(move, "Infinity", mInfinity) && mInfinity == 0)
            mRunState = 2;
    }
    for (int i = 1; i <= mCountKadr; ++i)
    {
        // A single frame uses the plain model name; several are numbered from 1. A frame that
        // fails to load leaves its slot empty, so the others keep their place in the cycle.
        const std::wstring name = mCountKadr > 1 ? mModelName + TwoDigits(i) : mModelName;
        auto frame = std::make_unique<dvkgame::CStaticObject3D>(mGameCore);
        if (!frame->LoadModel(mModelFile, name, flags | 8, 0))
            continue;
        frame->SetRender2D(0);
        frame->GetMesh().SetAllSmooth(0);
        frame->GetMesh().SetAlphaAll(mAlpha);
        mFrames[size_t(i - 1)] = std::move(frame);
    }

    mPath = std::make_unique<dvkgame::CPointObject3D>(mGameCore);
    // A path needs two points to have a segment.
    if (mPath->LoadModel(mPathFile, mPathName, flags | 9, 0) != 0 ||
        mPath->GetMeshPoint().GetCountPoint() < 2)
    {
        // From here on a non-null mPath guarantees at least two points, which the index
        // corrections below and Update depend on. The frames stay loaded, but without a path the
        // figure does not travel.
        mPath.reset();
        return 1;
    }
    const int count = CountPoints();
    // The height range of the path is what HeightScale maps to the range of scales.
    mHighest = mLowest = mPath->GetMeshPoint().GetPoint(0, true).y;
    for (int i = 1; i < count; ++i)
    {
        const float y = mPath->GetMeshPoint().GetPoint(i, true).y;
        mHighest = std::max(mHighest, y);
        mLowest = std::min(mLowest, y);
    }

    mFramePhase = 0.0f;
    mFrame = 0;
    mProgress = 0.0f;
    mPoint = 0;
    mDirection = 1;
    if (mRand)
        mDirection = RandomDirection();
    // A looping path has no end to rest at, so both pause bounds become 0.
    if (mLoop)
        mTimeStop1 = mTimeStop2 = 0.0f;
    mPauseLength = mTimeStop1 + RandomFloat() * (mTimeStop2 - mTimeStop1);
    mPauseTimer = 0.0f;

    // Join the path at a random moment of a run and its pause.
    const float moment = RandomFloat() * (float(count) * mTimeMove + mPauseLength);
    // The pause comes first in the random moment. Below its length the figure starts out waiting;
    // above it the pause counts as finished and the rest selects a point. With 5 points, a
    // TimeMove of 2 and a pause of 3, a moment of 8 leaves 5 seconds, or 2.5 segments, and starts
    // at point 2.
    if (moment > mPauseLength)
        mPauseTimer = mPauseLength;
    // Clamped as a float: a tiny TimeMove would overflow the integer.
    const float index = (moment - mPauseLength) / mTimeMove;
    mPoint = index > 0.0f ? int(std::min(index, float(count - 1))) : 0;
    // A start on the end the figure is heading for would leave no segment ahead, so it is moved
    // back by one point; two points are enough for this to stay in range.
    if (mPoint <= 0 && mDirection == -1)
        mPoint = 1;
    if (mPoint >= count - 1 && mDirection == 1)
        mPoint = count - 2;
    // Negative lengths fail the 0.1 test in Update, so the first segment runs without a speed
    // blend.
    mPrevLength = mLength = -1.0f;
    return 0;
}

int CROMoveSpline::CountPoints() const
{
    return mPath ? mPath->GetMeshPoint().GetCountPoint() : 0;
}

int CROMoveSpline::GetPointCount() const
{
    return CountPoints();
}

dvkgame::CStaticObject3D* CROMoveSpline::GetFrame(int i) const
{
    return i >= 0 && i < kMaxFrames ? mFrames[size_t(i)].get() : nullptr;
}

dvkmath::Vec3f CROMoveSpline::GetPathPoint() const
{
    return mPath ? mPath->GetMeshPoint().GetPoint(mPoint, true) : dvkmath::Vec3f{};
}

// Past the last point a looping path continues at its other end, which makes the closing stretch a
// segment of its own: with 5 points, point 4 leads to point 0. Without Loop the path is extended
// by the current heading, so the result still differs from the current point while there is a
// heading.
dvkmath::Vec3f CROMoveSpline::GetNextPathPoint() const
{
    const int count = CountPoints();
    const int next = mPoint + mDirection;
    if (next >= 0 && next < count)
        return mPath->GetMeshPoint().GetPoint(next, true);
    if (mLoop && count > 0)
        return mPath->GetMeshPoint().GetPoint(mDirection > 0 ? 0 : count - 1, true);
    return GetPathPoint() + mHeading;
}

// The scale follows the height linearly: with a path from 0 to 10 and scales from 0.5 to 1, a
// height of 4 gives 0.7. A nearly flat path uses the mean of both scales, which avoids dividing by
// almost zero.
float CROMoveSpline::HeightScale(float y) const
{
    if (mHighest - mLowest > 0.01f)
    {
        const float b = std::clamp((y - mLowest) / (mHighest - mLowest), 0.0f, 1.0f);
        return (1.0f - b) * mMinScale + b * mMaxScale;
    }
    return (mMinScale + mMaxScale) / 2.0f;
}

// Only the current frame is moved, so this must run after mFrame and mPosition have been updated.
void CROMoveSpline::PlaceFrame()
{
    dvkgame::CStaticObject3D* frame = mFrames[size_t(mFrame)].get();
    if (!frame)
        return;
    frame->SetPosition3D(mPosition);
    if (mSmoothDir)
        frame->SetDirection3D(mHeading);
    frame->SetUp3D({0.0f, float(mDirection == -1 ? -mUpKoef : mUpKoef), 0.0f});
}

// Run state 0 stands still, 1 ends after a single run and 2 goes on. Each call first deals with
// the pause, then picks the animation frame, then moves the figure along its segment and finally
// places the frame.
int CROMoveSpline::Update(float seconds, dvkgame::CMouseCursor*)
{
    if (mRunState == 0)
        return 0;
    if (IsPaused())
    {
        mPauseTimer += seconds;
        // A single run does not wait out a pause; reaching one ends it.
        if (mRunState == 1)
        {
            mRunState = 0;
            return 0;
        }
        if (mPauseTimer < mPauseLength)
            return 0;
    }

    mFramePhase += mFrameRate * seconds;
    if (mFramePhase > 1.0f)
    {
        // What "minus 1 while above 1" leaves, without looping over a huge phase.
        mFramePhase -= std::floor(mFramePhase);
        // A whole phase such as 2.0 would become 0 and show the first frame; 1 keeps the last one,
        // as repeated subtraction would.
        if (mFramePhase == 0.0f)
            mFramePhase = 1.0f;
    }
    // Converting an infinite or undefined value to an integer is undefined behaviour, so the phase
    // restarts instead.
    if (!std::isfinite(mFramePhase))
        mFramePhase = 0.0f;
    // The small offset keeps a phase of 1 inside the last frame: with 4 frames it gives 3.999 and
    // so index 3. With no frames the index is 0, an empty slot that the drawing code checks for.
    mFrame = std::clamp(int(float(mCountKadr) * mFramePhase - 0.001f), 0, std::max(0, mCountKadr - 1));

    if (mPath)
    {
        const int count = CountPoints();
        float rate = mSegmentRate;
        // The blend hides the change of speed between segments of different length. With a base
        // rate of 0.5, going from length 4 to length 2 starts at rate 1, so the figure still
        // covers 2 units a second. The start is capped at twice the base rate and fades to it over
        // the first 40 percent; at a progress of 0.2 the rate is 0.75.
        if (mPrevLength > 0.1f)
        {
            const float s = mLength > 0.1f
                                ? std::min(2.0f * mSegmentRate, mSegmentRate * mPrevLength / mLength)
                                : mSegmentRate;
            const float h = std::min(1.0f, mProgress / kBlendShare);
            rate = (1.0f - h) * s + h * mSegmentRate;
        }
        mProgress += seconds * rate;
        if (mProgress > 1.0f)
        {
            // Length and heading are saved before the point advances, while they still describe
            // the segment just finished.
            mPrevLength = mLength;
            mPrevHeading = mHeading;
            mPoint += mDirection;
            // The excess is carried into the next segment, so no distance is lost at a point.
            mProgress -= 1.0f;
            if (!mLoop && (mPoint <= 0 || mPoint >= count - 1))
            {
                if (mRunState == 1)
                {
                    mRunState = 0;
                    return 0;
                }
                // Zero lengths switch the speed blend off for the first segment of the next run.
                mPrevLength = mLength = 0.0f;
                mPoint = 0;
                if (mRand)
                {
                    mDirection = RandomDirection();
                    // A backward run has to begin at the last point, since mPoint was just set to
                    // the first.
                    if (mDirection == -1)
                        mPoint = count - 1;
                }
                mPauseLength = mTimeStop1 + RandomFloat() * (mTimeStop2 - mTimeStop1);
                mPauseTimer = 0.0f;
                // The figure jumps to a new start here, so the heading of the old run is replaced;
                // otherwise it would turn out of that direction during the first segment.
                mPrevHeading = GetNextPathPoint() - GetPathPoint();
                if (Vec3LengthSquared(mPrevHeading) > 0.0f)
                    Vec3Normalize(mPrevHeading);
            }
            else if (mLoop && (mPoint > count - 1 || mPoint < 0))
            {
                // Reached only after the closing segment has been travelled, so a single run on a
                // looping path ends where it began.
                mPoint = mDirection > 0 ? 0 : count - 1;
                if (mRunState == 1)
                    mRunState = 0;
            }
        }

        const dvkmath::Vec3f c = GetPathPoint(), n = GetNextPathPoint();
        mPosition = c * (1.0f - mProgress) + n * mProgress;
        dvkmath::Vec3f heading = Horizontal(n - c);
        Vec3Normalize(heading);
        // The heading turns gradually over the segment: at a progress of 0.5 it is an equal mix of
        // the old and new directions.
        const float q = std::min(1.0f, mProgress);
        mHeading = heading * q + mPrevHeading * (1.0f - q);
        mLength = Vec3Length(Horizontal(n - c));
        if (dvkgame::CStaticObject3D* frame = mFrames[size_t(mFrame)].get())
        {
            const float factor = HeightScale(mPosition.y);
            frame->SetScale(factor, 1.0f, factor);
        }
    }
    PlaceFrame();
    return 0;
}

void CROMoveSpline::Render()
{
    if (mRunState != 0)
    {
        // A running figure is hidden during its pause, while one stopped with run state 0 is still
        // drawn where it last stood.
        if (IsPaused())
            return;
        if (mFrames[size_t(mFrame)])
            mFrames[size_t(mFrame)]->SetPosition3D(mPosition);
    }
    dvkgame::CStaticObject3D* frame = mFrames[size_t(mFrame)].get();
    dvkcore::CRenderSystem* render = mGameCore ? mGameCore->GetRender() : nullptr;
    if (!frame || !render)
        return;
    // The mesh is drawn directly with the object's own render setting, so the frame's matrix has
    // to be put into the device here first.
    render->SetTransform(D3DTS_WORLD, frame->GetTempMatrix3D());
    render->BindRenderSeting(mRenderSeting, 1, 0);
    render->RenderMeshEx(frame->GetMesh(), 0, 1, 1, 1);
}

// Returns to the first point heading forward, even if Rand had chosen the other direction, and
// sets scale and position at once so that the next Render is already correct.
void CROMoveSpline::Restart()
{
    mProgress = 0.0f;
    mPoint = 0;
    mDirection = 1;
    mPosition = GetPathPoint();
    const dvkmath::Vec3f toNext = Horizontal(GetNextPathPoint() - mPosition);
    mHeading = toNext;
    Vec3Normalize(mHeading);
    mLength = Vec3Length(toNext);
    mFrame = 0;
    mFramePhase = 0.0f;
    if (dvkgame::CStaticObject3D* frame = mFrames[0].get())
    {
        const float factor = HeightScale(mPosition.y);
        frame->SetScale(factor, 1.0f, factor);
    }
    PlaceFrame();
    // A timer just past the pause length lets the run begin immediately instead of with a wait.
    mPauseTimer = mPauseLength + 0.001f;
}

// Carries on from the current place on the path; PlayOnceFromStart also goes back to the
// beginning.
void CROMoveSpline::PlayOnce()
{
    mRunState = 1;
}

void CROMoveSpline::PlayLoop()
{
    mRunState = 2;
}

void CROMoveSpline::PlayOnceFromStart()
{
    PlayOnce();
    Restart();
}

// Mode 1 stops the figure in every case, other modes only when Infinity is 0.
void CROMoveSpline::Stop(int mode)
{
    if (mode == 1 || mInfinity == 0)
        mRunState = 0;
}

// The given alpha scales the one from the XML and does not build up over calls: 0.5 with an Alpha
// of 0.8 gives 0.4 each time.
void CROMoveSpline::SetAlpha(float alpha)
{
    for (auto& frame : mFrames)
        if (frame)
            frame->GetMesh().SetAlphaAll(alpha * mAlpha);
}

// The base class comes first, since the frames take over the matrix it updates. All frames get it,
// so a change of frame does not shift the figure.
void CROMoveSpline::UpdateTempMatrix()
{
    CBaseGeometryObject::UpdateTempMatrix();
    for (auto& frame : mFrames)
        if (frame)
            frame->SetWorldMatrix3D(GetTempMatrix3D());
}

void CROMoveSpline::GetUsedModels(std::vector<std::wstring>& names)
{
    names.clear();
    for (auto& frame : mFrames)
        if (frame)
            names.push_back(frame->GetMesh().GetNameModel());
}

// Only the frames follow the flags; the path is left as it is.
int CROMoveSpline::Load(unsigned long flags)
{
    for (auto& frame : mFrames)
        if (frame)
            frame->Load(flags);
    return 1;
}

int CROMoveSpline::UnLoad(unsigned long flags)
{
    for (auto& frame : mFrames)
        if (frame)
            frame->UnLoad(flags);
    return 1;
}
