// The keyframed transform: the animation file's poses as spline channels, sampled with easing.
#include "Roliki/RAAnimTransform.h"

#include "EngineGlobals.h"
#include "Roliki/AnimXmlCache.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/GameCore.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
// Plays a recorded series of model poses on one object. ReadAnimation takes a matrix for each Cadr
// and stores its translation in channel 0 and its three axis rows, as length and angles, in the
// channels after it. MatrixAt samples the channels and rebuilds a matrix, which ApplyAt hands to
// the model; Update and Reset choose the moment. Init empties the channels and has to come before
// each reading, or new keys would join the old ones.
const wchar_t* const kSource = L".\\Source\\Roliki\\RAAnimTransform";
constexpr float kPi = 3.14159265358979f;
constexpr float kDefaultStep = 0.01f;

// (length, polar angle, raw azimuth) of an axis row.
dvkmath::Vec3f Spherical(const dvkmath::Vec3f& v)
{
    const float r = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    float theta = 0.0f;
    if (r >= 1e-7f)
    {
        const float c = v.z / r;
        // Rounding can push the ratio slightly past 1 or -1, where acos would return NaN.
        theta = c <= -1.0f ? kPi : (c >= 1.0f ? 0.0f : std::acos(c));
    }
    return {r, theta, std::atan2(v.y, v.x)};
}
} // namespace

CRAAnimTransform::CRAAnimTransform(dvkgame::CGameCore* core, TRolikModelMap* models)
    : RolikActions(core, models)
{
}

void CRAAnimTransform::Init()
{
    for (CKeySpline& c : mChannels)
    {
        c.Clear();
        c.mLinear = 0;
    }
    mTotal = 0.0f;
    mKeyCount = 0;
}

int CRAAnimTransform::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    // With no model map, the target is whatever mModel already holds.
    if (mModels != nullptr)
    {
        std::wstring name;
        if (!ReadAttributeUpper(element, "Model", name))
        {
            ROLIK_LOG(Error, kSource, L"AnimTransform misses Model tag!");
            return E_FAIL;
        }
        auto found = mModels->find(name);
        if (found == mModels->end() || found->second == nullptr)
        {
            ROLIK_LOG(Error, kSource, L"transform anim can't find model %s", name.c_str());
            return E_FAIL;
        }
        mModel = found->second;
    }
    if (mModel == nullptr)
    {
        ROLIK_LOG(Error, kSource, L"transform anim can't find any model");
        return E_FAIL;
    }
    mModel->SetRender2D(0);
    ReadTiming(element);
    int smooth = 1;
    ReadAttributeUpper(element, "Smooth", smooth);
    ReadAttributeUpper(element, "Easing", mEasing);
    ReadAttributeUpper(element, "easingParam", mEasingParam);
    std::wstring animName, file;
    ReadAttributeUpper(element, "AnimName", animName);
    if (!ReadAttributeUpper(element, "File", file))
    {
        ROLIK_LOG(Warning, kSource, L"transform anim xml %s load failed", file.c_str());
        return E_FAIL;
    }
    if (ReadAnimation(file, animName, smooth == 1) < 0)
        return E_FAIL;
    // Fewer than two keys give no pose: the model keeps its own transform.
    if (mKeyCount < 2)
        ROLIK_LOG(Warning, kSource, L"transform anim %s has fewer than two keys", animName.c_str());
    return 0;
}

int CRAAnimTransform::LoadAnimXml(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    std::wstring file, name;
    // Here Model names the animation to read, not a target; no model is looked up.
    ReadAttributeUpper(element, "Model", name);
    if (!ReadAttributeUpper(element, "File", file))
    {
        ROLIK_LOG(Warning, kSource, L"transform anim xml %s load failed", file.c_str());
        return E_FAIL;
    }
    return ReadAnimation(file, name, true);
}

int CRAAnimTransform::ReadAnimation(const std::wstring& file, const std::wstring& name, bool smooth)
{
    if (!smooth)
        for (CKeySpline& c : mChannels)
            c.mLinear = 1;
    TiXmlDocument* doc = gAnimXmlCache.Get(file);
    if (doc == nullptr)
        return E_FAIL;
    const TiXmlElement* animations = FirstChildElementUpper(doc, "Animations");
    const TiXmlElement* animation = nullptr;
    for (const TiXmlElement* a = IterateChildrenElementUpper(animations, "Animation", nullptr); a != nullptr;
         a = IterateChildrenElementUpper(animations, "Animation", a))
    {
        std::wstring n;
        if (ReadAttributeUpper(a, "Name", n) && n == name)
        {
            animation = a;
            break;
        }
    }
    // An unknown name is no error: the result is 0 with no keys, and ApplyAt then leaves the model
    // alone.
    if (animation == nullptr)
        return 0;
    dvkcore::CRenderSystem* render = mCore != nullptr ? mCore->GetRender() : gRenderSystem;
    std::wstring modelFile;
    ReadAttributeUpper(animation, "FileModel", modelFile);
    float step = 0.0f, t = 0.0f, last = 0.0f;
    float previousAzimuth[3] = {0.0f, 0.0f, 0.0f};
    float offset[3] = {0.0f, 0.0f, 0.0f};
    std::vector<float> rests;
    bool first = true;
    for (const TiXmlElement* c = IterateChildrenElementUpper(animation, "Cadr", nullptr); c != nullptr;
         c = IterateChildrenElementUpper(animation, "Cadr", c))
    {
        // The wait before a key is the MinTime of the Cadr before it: values of 0.1, 0.2 and 0.1
        // put the keys at 0, 0.1 and 0.3. The time advances before the checks below, so a Cadr
        // that yields no pose still takes up its time.
        if (!first)
            t += step > 0.0f ? step : kDefaultStep;
        first = false;
        last = t;
        ReadAttributeUpper(c, "FileModel", modelFile);
        ReadAttributeUpper(c, "MinTime", step);
        if (FindUpper(c, "d") != nullptr)
            rests.push_back(t);
        std::wstring mesh;
        dvkmath::Mat4f m;
        if (!ReadAttributeUpper(c, "NameModel", mesh) || modelFile.empty() || render == nullptr ||
            render->GetMatrixTransform(m, modelFile.c_str(), mesh.c_str()) < 0)
            continue;
        mChannels[0].AddKey({m.m[3][0], m.m[3][1], m.m[3][2]}, t, true);
        for (int i = 0; i < 3; ++i)
        {
            dvkmath::Vec3f s = Spherical({m.m[i][0], m.m[i][1], m.m[i][2]});
            // Unwrap the azimuth so that the interpolation takes the short way round.
            if (previousAzimuth[i] > kPi / 2 && s.z < -kPi / 2)
                offset[i] += 2.0f * kPi;
            else if (s.z > kPi / 2 && previousAzimuth[i] < -kPi / 2)
                offset[i] -= 2.0f * kPi;
            // Remembers the raw angle, while offset keeps the sum of whole turns. From 3.0 to -3.0
            // the offset grows by 6.283 and the key is stored as 3.283, a short step instead of
            // nearly a full turn back.
            previousAzimuth[i] = s.z;
            mChannels[i + 1].AddKey({s.x, s.y, offset[i] + s.z}, t, true);
        }
        ++mKeyCount;
    }
    // Done after the loop, when the keys are all in place. A zero tangent in every channel brings
    // the whole pose to rest at the times marked by a "d" child.
    for (float rest : rests)
        for (CKeySpline& channel : mChannels)
            channel.SetNearestTangent({0.0f, 0.0f, 0.0f}, rest);
    mTotal = last;
    return 0;
}

dvkmath::Mat4f CRAAnimTransform::MatrixAt(float q) const
{
    // q is a share of the recording, so the action's own length can stretch or squeeze it.
    const float s = q * mTotal;
    dvkmath::Mat4f m = dvkmath::Mat4f::Identity();
    const dvkmath::Vec3f t = mChannels[0].GetPoint(s);
    for (int i = 0; i < 3; ++i)
    {
        // Blending length and angles keeps an axis from shrinking in mid-turn: halfway between (1,
        // 0, 0) and (0, 1, 0) a linear blend of them still has length 1, where blending the
        // coordinates would give about 0.71. The rows are blended separately, so nothing here
        // forces them to stay at right angles.
        const dvkmath::Vec3f a = mChannels[i + 1].GetPoint(s);
        m.m[i][0] = a.x * std::sin(a.y) * std::cos(a.z);
        m.m[i][1] = a.x * std::sin(a.y) * std::sin(a.z);
        m.m[i][2] = a.x * std::cos(a.y);
        m.m[i][3] = 0.0f;
    }
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    m.m[3][3] = 1.0f;
    return m;
}

void CRAAnimTransform::ApplyAt(float q)
{
    // A single key gives no motion, so the model's own transform is kept.
    if (mModel != nullptr && mKeyCount >= 2)
        mModel->SetLocationMatrix3D(MatrixAt(q));
}

int CRAAnimTransform::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    // The window is tested with the clock before this frame, but the pose is taken after it. The
    // frame that crosses the end therefore still applies the last pose: at 0.95 of length 1, a dt
    // of 0.1 gives 1.05, cut to 1.
    if (mStart <= mElapsed && mElapsed <= mStart + mLength)
    {
        float p = mLength > 0.0f ? (mElapsed + dt - mStart) / mLength : 1.0f;
        p = std::min(p, 1.0f);
        ApplyAt(EaseByCode(mEasing, p, mEasingParam));
    }
    mElapsed += dt;
    return 0;
}

int CRAAnimTransform::Reset()
{
    mElapsed = 0.0f;
    // Shows the first pose at once, even when mStart lies later.
    ApplyAt(0.0f);
    return 0;
}
