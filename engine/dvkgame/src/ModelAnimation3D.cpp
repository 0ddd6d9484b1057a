// Animated models: frame timing for once, loop and blended plays, pose interpolation, drawing.
#include <dvkcore/DebugLog.h>
#include <dvkcore/MeshDraw.h>
#include <dvkcore/RenderSystem.h>
#include <dvkcore/ViewMatrices.h>
#include <dvkgame/GameCore.h>
#include <dvkgame/ModelAnimation3D.h>
#include <plat/win32types.h>

#include <algorithm>
#include <cmath>

namespace dvkgame
{

namespace
{

constexpr const wchar_t* kLogSource = L".\\engine\\dvkgame\\ModelAnimation3D";

// The default value is the identity rotation, so an unset quaternion turns nothing.
struct SQuat
{
    float x = 0, y = 0, z = 0, w = 1;
};

// Rotation of a matrix whose rows are unit axes (row vectors), as a quaternion.
SQuat ToQuat(const float r[3][3])
{
    SQuat q;
    const float trace = r[0][0] + r[1][1] + r[2][2];
    // Each branch takes the root for a component that is known to be large and divides the others
    // by it, which keeps s away from zero. The identity has trace 3, so s = 4 and w = 1.
    if (trace > 0.0f)
    {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (r[1][2] - r[2][1]) / s;
        q.y = (r[2][0] - r[0][2]) / s;
        q.z = (r[0][1] - r[1][0]) / s;
    }
    else if (r[0][0] > r[1][1] && r[0][0] > r[2][2])
    {
        // Reached when the trace is not positive. A half turn about x has the diagonal 1, -1, -1,
        // so s = 4, x = 1 and w = 0; the first branch would have divided by zero here.
        const float s = std::sqrt(1.0f + r[0][0] - r[1][1] - r[2][2]) * 2.0f;
        q.w = (r[1][2] - r[2][1]) / s;
        q.x = 0.25f * s;
        q.y = (r[1][0] + r[0][1]) / s;
        q.z = (r[2][0] + r[0][2]) / s;
    }
    else if (r[1][1] > r[2][2])
    {
        const float s = std::sqrt(1.0f + r[1][1] - r[0][0] - r[2][2]) * 2.0f;
        q.w = (r[2][0] - r[0][2]) / s;
        q.x = (r[1][0] + r[0][1]) / s;
        q.y = 0.25f * s;
        q.z = (r[2][1] + r[1][2]) / s;
    }
    else
    {
        const float s = std::sqrt(1.0f + r[2][2] - r[0][0] - r[1][1]) * 2.0f;
        q.w = (r[0][1] - r[1][0]) / s;
        q.x = (r[2][0] + r[0][2]) / s;
        q.y = (r[2][1] + r[1][2]) / s;
        q.z = 0.25f * s;
    }
    return q;
}

// Inverse of ToQuat in the same row-vector convention, so the signs of the w terms must match
// there. It expects a unit quaternion, which Slerp provides by normalising its result.
void FromQuat(const SQuat& q, float r[3][3])
{
    r[0][0] = 1 - 2 * (q.y * q.y + q.z * q.z);
    r[0][1] = 2 * (q.x * q.y + q.z * q.w);
    r[0][2] = 2 * (q.x * q.z - q.y * q.w);
    r[1][0] = 2 * (q.x * q.y - q.z * q.w);
    r[1][1] = 1 - 2 * (q.x * q.x + q.z * q.z);
    r[1][2] = 2 * (q.y * q.z + q.x * q.w);
    r[2][0] = 2 * (q.x * q.z + q.y * q.w);
    r[2][1] = 2 * (q.y * q.z - q.x * q.w);
    r[2][2] = 1 - 2 * (q.x * q.x + q.y * q.y);
}

SQuat Slerp(SQuat a, SQuat b, float f)
{
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative describe the same rotation. Flipping one when the dot product
    // is negative makes the turn take the shorter way round.
    if (d < 0.0f)
    {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    float wa = 1.0f - f, wb = f;
    // For nearly equal rotations sin(angle) approaches zero and the division would lose precision,
    // so the plain linear weights are kept.
    if (d < 0.9995f)
    {
        const float angle = std::acos(std::min(1.0f, d));
        const float s = std::sin(angle);
        wa = std::sin((1.0f - f) * angle) / s;
        wb = std::sin(f * angle) / s;
    }
    SQuat q{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
    const float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Linear weights give a result slightly shorter than one, and FromQuat would turn that into a
    // distorted matrix.
    if (len > 0.0f)
        q = {q.x / len, q.y / len, q.z / len, q.w / len};
    return q;
}

// Splits an affine matrix into row scales, a rotation and a translation; false when an axis has no
// length (or the axes are mirrored), where only a plain mix of the elements makes sense.
bool Decompose(const dvkmath::Mat4f& m, float scale[3], SQuat& rotation)
{
    float r[3][3];
    for (int i = 0; i < 3; ++i)
    {
        scale[i] = std::sqrt(m.m[i][0] * m.m[i][0] + m.m[i][1] * m.m[i][1] + m.m[i][2] * m.m[i][2]);
        // Tested before the division below, so a collapsed axis never produces infinities in r.
        if (scale[i] < 1e-6f)
            return false;
        for (int j = 0; j < 3; ++j)
            r[i][j] = m.m[i][j] / scale[i];
    }
    const float det = r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
                      r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
                      r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
    // A quaternion cannot hold a reflection, so a mirrored matrix is left to the element-wise mix
    // in BlendPose.
    if (det <= 0.0f)
        return false;
    rotation = ToQuat(r);
    return true;
}

// The pose between a (share 0) and b (share 1): scales and translation mixed, rotation slerped.
dvkmath::Mat4f BlendPose(const dvkmath::Mat4f& a, const dvkmath::Mat4f& b, float share)
{
    // The ends return the exact matrices, free of rounding from the split and rebuild, and a share
    // outside 0..1 cannot overshoot.
    if (share <= 0.0f)
        return a;
    if (share >= 1.0f)
        return b;
    // Starting from the identity matters for the rebuilt pose: the loops at the end fill only the
    // first three columns, so the last one must already be 0, 0, 0, 1.
    dvkmath::Mat4f out = dvkmath::Mat4f::Identity();
    float sa[3], sb[3];
    SQuat qa, qb;
    if (!Decompose(a, sa, qa) || !Decompose(b, sb, qb))
    {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                out.m[i][j] = a.m[i][j] + (b.m[i][j] - a.m[i][j]) * share;
        return out;
    }
    float r[3][3];
    FromQuat(Slerp(qa, qb, share), r);
    for (int i = 0; i < 3; ++i)
    {
        const float s = sa[i] + (sb[i] - sa[i]) * share;
        for (int j = 0; j < 3; ++j)
            out.m[i][j] = r[i][j] * s;
    }
    for (int j = 0; j < 3; ++j)
        out.m[3][j] = a.m[3][j] + (b.m[3][j] - a.m[3][j]) * share;
    return out;
}

// Eases the share when a key of the pair is a resting key (`d`).
float Ease(float share, bool fromRests, bool toRests)
{
    // All the curves keep 0 at 0 and 1 at 1 and only change the speed between. A share of 0.25
    // becomes 0.15625 when both keys rest, 0.4375 when only the target rests and 0.0625 when only
    // the source rests.
    if (fromRests && toRests)
        return share * share * (3.0f - 2.0f * share);
    if (toRests)
        return 1.0f - (1.0f - share) * (1.0f - share);
    if (fromRests)
        return share * share;
    return share;
}

} // namespace

CModelAnimation3D::CModelAnimation3D(CGameCore* core, CBaseObject* parent) : CBaseGeometryObject(core, parent)
{
    if (core)
        mManager = core->GetAnimModelManager();
}

CModelAnimation3D::~CModelAnimation3D() = default;

// The pointer goes into the mLoaded vector, so it must not be kept across a LoadAnimation that may
// append or a Release.
CModelAnimation3D::SLoaded* CModelAnimation3D::FindLoaded(const std::wstring& name)
{
    for (SLoaded& a : mLoaded)
        if (a.desc.name == name)
            return &a;
    return nullptr;
}

const CModelAnimation3D::SLoaded* CModelAnimation3D::FindLoaded(const std::wstring& name) const
{
    for (const SLoaded& a : mLoaded)
        if (a.desc.name == name)
            return &a;
    return nullptr;
}

// Falls back to the first loaded animation while nothing has been played, so Render already has
// something to show. Code that must know whether a play was ever started has to test mCurrent
// itself.
const CModelAnimation3D::SLoaded* CModelAnimation3D::Current() const
{
    if (mCurrent >= 0 && mCurrent < int(mLoaded.size()))
        return &mLoaded[size_t(mCurrent)];
    return mLoaded.empty() ? nullptr : &mLoaded.front();
}

bool CModelAnimation3D::HasAnimation(const std::wstring& name) const
{
    return FindLoaded(name) != nullptr;
}

// Returns 1 on success and 0 on failure. Everything is gathered in a local SLoaded and stored only
// at the end, so a model that fails to load leaves mLoaded unchanged.
int CModelAnimation3D::LoadAnimation(const std::wstring& name, unsigned long flags, int /*mode*/)
{
    const SAnimationDesc* desc = mManager ? mManager->Find(name) : nullptr;
    dvkcore::CRenderSystem* render = GetRenderSystem();
    if (!desc || !render || desc->frames.empty())
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__, L"No animation %s to load",
                        name.c_str());
        return 0;
    }
    SLoaded loaded;
    // The description is copied, so a later reload or Release in the manager does not alter an
    // animation already loaded here.
    loaded.desc = *desc;
    dvkmath::Mat4f inverseFirst = dvkmath::Mat4f::Identity();
    for (size_t i = 0; i < desc->frames.size(); ++i)
    {
        const SAnimationFrame& frame = desc->frames[i];
        dvkcore::CMesh mesh;
        const dvkcore::CMesh* same = nullptr;
        // Looks for an earlier key with the same model and file to avoid loading it again. With
        // keys A, B, A the third takes a copy of meshes[0].
        for (size_t k = 0; k < i && !same; ++k)
            if (desc->frames[k].nameModel == frame.nameModel && desc->frames[k].fileModel == frame.fileModel)
                same = &loaded.meshes[k];
        if (same)
            mesh = *same;
        else if (render->LoadMesh(frame.fileModel.c_str(), mesh, frame.nameModel.c_str(), flags) < 0)
        {
            dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                            L"Animation %s: no model %s in %s", name.c_str(), frame.nameModel.c_str(),
                            frame.fileModel.c_str());
            return 0;
        }
        // Poses are stored relative to the first key: pose 0 comes out as the identity, and the
        // others say how far the model has moved from there. DrawFrame then applies the object's
        // own placement.
        if (i == 0)
            inverseFirst = dvkcore::MatrixInverse(mesh.GetTransform());
        // The transform has to be read before the next line moves the mesh away.
        loaded.poses.push_back(mesh.GetTransform() * inverseFirst);
        loaded.meshes.push_back(std::move(mesh));
    }
    // Replacing in place keeps the indexes of the loaded animations, so mCurrent still refers to
    // the same name after a reload.
    if (SLoaded* old = FindLoaded(name))
        *old = std::move(loaded);
    else
        mLoaded.push_back(std::move(loaded));
    return 1;
}

// Common path of the four Play methods, which differ only in loop and blend. An unknown name is
// logged and leaves the current play running.
void CModelAnimation3D::StartPlay(const std::wstring& name, bool loop, bool blend, bool restart, bool reverse,
                                  float start, Callback onStart, Callback onEnd)
{
    if (name.empty())
        return; // the empty request that follows a single play
    const SLoaded* wanted = FindLoaded(name);
    if (!wanted)
    {
        dvkcore::Report(dvkcore::ELogLevel::Warning, kLogSource, __LINE__, L"Play of animation %s not loaded",
                        name.c_str());
        return;
    }
    // An index is kept rather than a pointer, because a later LoadAnimation may reallocate
    // mLoaded.
    const int index = int(wanted - mLoaded.data());
    // Lets callers repeat the same request every frame without starting over. The reverse, start
    // and callback arguments of such a repeat are ignored; pass restart to apply them.
    if (!restart && index == mCurrent && mState == kPlaying && loop == mLoop && blend == mBlend)
        return;
    // Current() alone is not enough, since it also returns the first loaded animation before any
    // play.
    const bool showing = Current() != nullptr && (mCurrent >= 0);
    if (blend && showing)
    {
        // Must be taken before the fields below change, because GetCurrentPose works from
        // mCurrent, mTime and the old blend-in. A blend that is interrupted halfway therefore
        // continues from the pose on screen.
        mBlendFrom = GetCurrentPose();
        mBlendIn = wanted->desc.frames.front().duration;
        mBlendElapsed = 0.0f;
    }
    else
        mBlendIn = 0.0f;
    mCurrent = index;
    mLoop = loop;
    mBlend = blend;
    mReverse = reverse;
    mOnEnd = onEnd;
    const float period = loop ? wanted->desc.loopLength : wanted->desc.length;
    // The time runs forward even for a reverse play, where DisplayTime mirrors it. A reverse play
    // with start 0 thus begins at the end of the period.
    mTime = std::clamp(start, 0.0f, period);
    mState = kPlaying;
    // Called last, when the new play is fully set up, so a callback that starts another play is
    // not overwritten here.
    if (onStart)
        onStart(this, name);
}

void CModelAnimation3D::Play(const std::wstring& name, bool restart, bool reverse, float start,
                             Callback onStart, Callback onEnd)
{
    StartPlay(name, false, false, restart, reverse, start, onStart, onEnd);
}

void CModelAnimation3D::PlayLoop(const std::wstring& name, bool restart, bool reverse, float start,
                                 Callback onStart, Callback onEnd)
{
    StartPlay(name, true, false, restart, reverse, start, onStart, onEnd);
}

void CModelAnimation3D::PlayBlend(const std::wstring& name, bool restart, bool reverse, float start,
                                  Callback onStart, Callback onEnd)
{
    StartPlay(name, false, true, restart, reverse, start, onStart, onEnd);
}

void CModelAnimation3D::PlayBlendLoop(const std::wstring& name, bool restart, bool reverse, float start,
                                      Callback onStart, Callback onEnd)
{
    StartPlay(name, true, true, restart, reverse, start, onStart, onEnd);
}

// mCurrent and mTime are kept, so the model freezes where it is instead of vanishing, and the end
// callback is not called. Dropping the blend-in shows the animation's own pose at once.
void CModelAnimation3D::Stop(int /*flags*/)
{
    if (mState == kPlaying)
        mState = kIdle;
    mBlendIn = 0.0f;
}

int CModelAnimation3D::Update(float seconds, CMouseCursor* /*cursor*/)
{
    const SLoaded* a = mCurrent >= 0 ? &mLoaded[size_t(mCurrent)] : nullptr;
    if (!a || mState != kPlaying || seconds <= 0.0f)
        return 0;
    mTime += seconds;
    mBlendElapsed += seconds;
    if (mLoop)
    {
        const float period = a->desc.loopLength;
        // Keeps the remainder so that loops do not drift: with a period of 2.0, a time of 2.2 goes
        // on at 0.2. A step longer than the whole period is handled as well.
        if (period > 0.0f)
            mTime = std::fmod(mTime, period);
    }
    else if (mTime >= a->desc.length)
    {
        // The time stays at the end so the final pose remains on display. The state is set before
        // the callback, since a play started from inside it must not be marked finished
        // afterwards.
        mTime = a->desc.length;
        mState = kFinished;
        if (mOnEnd)
            mOnEnd(this, a->desc.name);
    }
    return 0;
}

float CModelAnimation3D::DisplayTime() const
{
    const SLoaded* a = Current();
    if (!a || mCurrent < 0)
        return 0.0f;
    const float period = mLoop ? a->desc.loopLength : a->desc.length;
    // With a length of 2 and mTime 0.5, a reverse play shows 1.5. Only the displayed time is
    // mirrored, so Update needs no reverse case.
    return mReverse ? std::max(0.0f, period - mTime) : mTime;
}

CModelAnimation3D::SSample CModelAnimation3D::Sample() const
{
    SSample s;
    const SLoaded* a = Current();
    if (!a || a->desc.frames.empty())
        return s;
    const std::vector<SAnimationFrame>& frames = a->desc.frames;
    const float t = DisplayTime();
    int i = 0;
    // Finds the last key at or before t, relying on the ascending key times that ReadAnimation
    // enforces. Keys at 0, 1 and 3 with t = 1.5 give index 1; a t before the first key gives 0.
    while (i + 1 < int(frames.size()) && frames[size_t(i) + 1].time <= t)
        ++i;
    s.from = s.to = i;
    // Without blending, both ends are the same key, so the model steps from key to key.
    if (!mBlend || mCurrent < 0)
        return s;
    const bool last = i + 1 == int(frames.size());
    // A single play holds its last key, while a loop moves from it back to key 0 during the time
    // between the last key and loopLength.
    if (last && !mLoop)
        return s;
    s.to = last ? 0 : i + 1;
    const SAnimationFrame& f = frames[size_t(i)];
    // For a key at 1 with duration 2, t = 1.5 gives a share of 0.25 before easing. A zero duration
    // stays on the key instead of dividing by zero.
    const float share = f.duration > 0.0f ? std::clamp((t - f.time) / f.duration, 0.0f, 1.0f) : 0.0f;
    s.share = Ease(share, f.stop, frames[size_t(s.to)].stop);
    return s;
}

dvkmath::Mat4f CModelAnimation3D::GetCurrentPose() const
{
    const SLoaded* a = Current();
    if (!a || a->poses.empty())
        return dvkmath::Mat4f::Identity();
    const SSample s = Sample();
    dvkmath::Mat4f pose = BlendPose(a->poses[size_t(s.from)], a->poses[size_t(s.to)], s.share);
    // During the blend-in, the running animation is itself mixed with the captured pose. With 0.25
    // of 0.5 seconds gone, each contributes half.
    if (mBlendIn > 0.0f && mBlendElapsed < mBlendIn)
        pose = BlendPose(mBlendFrom, pose, mBlendElapsed / mBlendIn);
    return pose;
}

const std::wstring& CModelAnimation3D::GetPlayingName() const
{
    // The result is returned by reference, so the empty name needs storage that outlives the call.
    static const std::wstring kNone;
    return mCurrent >= 0 ? mLoaded[size_t(mCurrent)].desc.name : kNone;
}

float CModelAnimation3D::GetTime() const
{
    return DisplayTime();
}

int CModelAnimation3D::GetCurrentFrame() const
{
    return Sample().from;
}

const dvkcore::CMesh* CModelAnimation3D::GetFrameMesh(const std::wstring& name, int frame) const
{
    const SLoaded* a = FindLoaded(name);
    if (!a || frame < 0 || frame >= int(a->meshes.size()))
        return nullptr;
    return &a->meshes[size_t(frame)];
}

void CModelAnimation3D::DrawFrame(dvkcore::CMesh& mesh, const dvkmath::Mat4f& pose, float alpha)
{
    dvkcore::CRenderSystem* render = GetRenderSystem();
    if (!render || mesh.IsEmpty() || alpha <= 0.0f)
        return;
    dvkcore::SMeshDrawOptions options;
    options.setup2D = mRender2D != 0;
    options.alpha = alpha;
    // With row vectors the left matrix acts first: the key pose moves the model, then mTemp places
    // it.
    dvkcore::DrawMesh(*render, mesh, pose * mTemp, options);
}

void CModelAnimation3D::Render()
{
    if (!mVisible)
        return;
    const SLoaded* a = Current();
    if (!a || a->meshes.empty())
        return;
    // Current() returns a const pointer, but DrawFrame needs a mesh it may change, so the same
    // entry is fetched again by its index.
    SLoaded& shown = mLoaded[size_t(a - mLoaded.data())];
    const SSample s = Sample();
    const dvkmath::Mat4f pose = GetCurrentPose();
    const float alpha = mAlpha * shown.alpha;
    // Two keys showing the same model need only one mesh moved by the blended pose. Fading is for
    // keys that swap one model for another.
    const bool crossFade =
        s.from != s.to && s.share > 0.0f &&
        shown.desc.frames[size_t(s.from)].nameModel != shown.desc.frames[size_t(s.to)].nameModel;
    if (!crossFade)
    {
        DrawFrame(shown.meshes[size_t(s.from)], pose, alpha);
        return;
    }
    // The two weights add up to alpha: with alpha 0.8 and share 0.25 the meshes are drawn at 0.6
    // and 0.2. Both use the same pose, so they overlap while fading.
    DrawFrame(shown.meshes[size_t(s.from)], pose, alpha * (1.0f - s.share));
    DrawFrame(shown.meshes[size_t(s.to)], pose, alpha * s.share);
}

// An animation that is not loaded yet is looked up through the manager, and the render system is
// asked for the transform alone. A name unknown to both gives the identity.
dvkmath::Mat4f CModelAnimation3D::GetTransformFirstMesh(const std::wstring& name) const
{
    if (const SLoaded* a = FindLoaded(name))
        return a->meshes.front().GetTransform();
    dvkmath::Mat4f pose = dvkmath::Mat4f::Identity();
    const SAnimationDesc* desc = mManager ? mManager->Find(name) : nullptr;
    dvkcore::CRenderSystem* render = GetRenderSystem();
    if (desc && render && !desc->frames.empty())
        render->GetMatrixTransform(pose, desc->frames.front().fileModel.c_str(),
                                   desc->frames.front().nameModel.c_str());
    return pose;
}

void CModelAnimation3D::LoadTransformForMesh()
{
    // Key poses are relative to the first key, so the transform that LoadAnimation divided out is
    // given to the object as its location.
    if (const SLoaded* a = Current())
        SetLocationMatrix3D(a->meshes.front().GetTransform());
}

// The box encloses the model at every key pose, not at the poses blended between them. With flag 1
// the object's placement is included. An unknown name returns E_FAIL and leaves box untouched.
int CModelAnimation3D::GetAABBox(dvkmath::AABBox3f& box, const std::wstring& name, int flag) const
{
    const SLoaded* a = FindLoaded(name);
    if (!a)
        return E_FAIL;
    bool any = false;
    for (size_t i = 0; i < a->meshes.size(); ++i)
    {
        const dvkmath::AABBox3f& b = a->meshes[i].GetBox();
        const dvkmath::Mat4f place = flag == 1 ? a->poses[i] * mTemp : a->poses[i];
        // The three bits of c choose min or max per axis, so c = 5 is max x, min y, max z. All
        // eight corners are needed because a rotation can make any of them the outermost.
        for (int c = 0; c < 8; ++c)
        {
            const dvkmath::Vec3f corner{c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y,
                                        c & 4 ? b.max.z : b.min.z};
            const dvkmath::Vec3f p = place.TransformPoint(corner);
            // The first corner replaces whatever the caller's box held, so old contents do not
            // widen the result.
            if (!any)
                box.min = box.max = p;
            box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
            box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
            any = true;
        }
    }
    return 1;
}

void CModelAnimation3D::SetAllSmooth(int smooth)
{
    for (SLoaded& a : mLoaded)
        for (dvkcore::CMesh& mesh : a.meshes)
            mesh.SetAllSmooth(smooth);
}

void CModelAnimation3D::SetAlpha(const std::wstring& name, float alpha)
{
    if (SLoaded* a = FindLoaded(name))
        a->alpha = alpha;
}

void CModelAnimation3D::SetTexture(const std::wstring& name, int stage, const dvkcore::CTexture& texture)
{
    auto apply = [&](dvkcore::CMesh& mesh)
    {
        for (int sub = 0; sub < mesh.GetCountSubMesh(); ++sub)
            mesh.SetTexture(sub, stage, texture);
    };
    // An animation name takes precedence: if one matches, frame models of the same name elsewhere
    // are not touched.
    if (SLoaded* a = FindLoaded(name))
    {
        for (dvkcore::CMesh& mesh : a->meshes)
            apply(mesh);
        return;
    }
    // Otherwise a frame model of that name, in every animation that shows it.
    for (SLoaded& a : mLoaded)
        for (size_t i = 0; i < a.meshes.size(); ++i)
            if (a.desc.frames[i].nameModel == name)
                apply(a.meshes[i]);
}

int CModelAnimation3D::Load(unsigned long flags)
{
    int result = 1;
    // A failed mesh does not end the loop; the rest are still loaded and the result becomes 0.
    for (SLoaded& a : mLoaded)
        for (dvkcore::CMesh& mesh : a.meshes)
            if (mesh.Load(flags) < 0)
                result = 0;
    return result;
}

int CModelAnimation3D::UnLoad(unsigned long flags)
{
    for (SLoaded& a : mLoaded)
        for (dvkcore::CMesh& mesh : a.meshes)
            mesh.UnLoad(flags);
    return 1;
}

int CModelAnimation3D::ReInit()
{
    return Load(0x3);
}

int CModelAnimation3D::Release(int flags)
{
    mLoaded.clear();
    // Has to go together with the clear, because Update and GetPlayingName index mLoaded by any
    // mCurrent that is not negative.
    mCurrent = -1;
    mState = kIdle;
    mTime = 0.0f;
    mBlendIn = 0.0f;
    return CBaseGeometryObject::Release(flags);
}

} // namespace dvkgame
