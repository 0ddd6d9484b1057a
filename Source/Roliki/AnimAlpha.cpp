// The alpha wave over a model sequence.
#include "Roliki/AnimAlpha.h"

#include "Roliki/AnimXmlCache.h"
#include "Roliki/RolikActions.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/StaticObject3D.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Fades a row of models in and out one after another as a wave passes over them. LoadAnimAlpha
// reads the wave settings and fills mModels from a file held by the shared cache; Play and Update
// run mClock; Render turns the clock into a position with WavePosition, and each model's distance
// from it into an opacity with Weight. Load, UnLoad and the transform setters reach just the
// models held at the time of the call, so the sequence has to be read first.
const wchar_t* const kSource = L".\\Source\\Roliki\\AnimAlpha";

// A wave setting: NaN is refused (the value held is kept), an infinity becomes the largest float, so the
// wave position and the first index drawn stay finite.
bool ReadWaveNumber(const TiXmlElement* element, const char* name, float& value, int line = __builtin_LINE())
{
    constexpr float kMax = std::numeric_limits<float>::max();
    return dvkcore::ReadLimited(element, name, value, -kMax, kMax, value, kSource, line);
}

// The same setting given in frames at 30 per second, taking the place of `seconds`.
void ReadWaveFrames(const TiXmlElement* element, const char* name, float& seconds,
                    int line = __builtin_LINE())
{
    constexpr float kMax = std::numeric_limits<float>::max();
    // The clamp is needed because seconds times the rate may overflow to infinity. An attribute of
    // 45 frames ends up as 1.5 seconds.
    float frames = std::clamp(seconds * kRolikFramesPerSecond, -kMax, kMax);
    if (ReadWaveNumber(element, name, frames, line))
        seconds = frames / kRolikFramesPerSecond;
}
} // namespace

CAnimAlpha::CAnimAlpha(dvkgame::CGameCore* core) : dvkgame::CBaseGeometryObject(core) {}

CAnimAlpha::~CAnimAlpha() = default;

int CAnimAlpha::Load(unsigned long flags)
{
    for (auto& m : mModels)
        m->Load(flags);
    return 1;
}

int CAnimAlpha::UnLoad(unsigned long flags)
{
    for (auto& m : mModels)
        m->UnLoad(flags);
    return 1;
}

void CAnimAlpha::ClearModels()
{
    mModels.clear();
}

void CAnimAlpha::Play(int loop)
{
    // Zero also frees a negative clock, which Update treats as stopped.
    mClock = 0.0f;
    mLoop = loop != 0;
}

void CAnimAlpha::SetPosition3D(const dvkmath::Vec3f& position)
{
    CBaseGeometryObject::SetPosition3D(position);
    for (auto& m : mModels)
        m->SetPosition3D(position);
}

void CAnimAlpha::SetWorldMatrix3D(const dvkmath::Mat4f& world)
{
    CBaseGeometryObject::SetWorldMatrix3D(world);
    for (auto& m : mModels)
        m->SetWorldMatrix3D(world);
}

void CAnimAlpha::SetLocationMatrix3D(const dvkmath::Mat4f& location)
{
    CBaseGeometryObject::SetLocationMatrix3D(location);
    for (auto& m : mModels)
        m->SetLocationMatrix3D(location);
}

int CAnimAlpha::LoadAnimAlpha(TiXmlElement* element, unsigned long flags)
{
    ClearModels();
    ReadWaveNumber(element, "Start", mStart);
    ReadWaveNumber(element, "Length", mLength);
    ReadWaveFrames(element, "kStart", mStart);
    ReadWaveFrames(element, "kLength", mLength);
    ReadWaveNumber(element, "top", mTop);
    ReadWaveNumber(element, "bottom", mBottom);
    std::wstring animName, file, render;
    ReadAttributeUpper(element, "AnimName", animName);
    if (!ReadAttributeUpper(element, "File", file))
    {
        ROLIK_LOG(Error, kSource, L"can't find File attribute");
        return E_FAIL;
    }
    TiXmlDocument* doc = gAnimXmlCache.Get(file);
    if (doc == nullptr)
        return E_FAIL;
    // Without the attribute the mode is plain, though the member starts as overlay; an unknown
    // word leaves the mode as it was.
    if (!ReadAttributeUpper(element, "Render", render))
        mRenderMode = 0;
    else if (render == L"Overlay")
        mRenderMode = 1;
    else if (render == L"Shadow")
        mRenderMode = 2;
    else if (render == L"Normal")
        mRenderMode = 0;

    const TiXmlElement* animations = FirstChildElementUpper(doc, "Animations");
    for (const TiXmlElement* a = IterateChildrenElementUpper(animations, "Animation", nullptr); a != nullptr;
         a = IterateChildrenElementUpper(animations, "Animation", a))
    {
        std::wstring name;
        if (!ReadAttributeUpper(a, "Name", name) || name != animName)
            continue;
        std::wstring modelFile;
        ReadAttributeUpper(a, "FileModel", modelFile);
        for (const TiXmlElement* c = IterateChildrenElementUpper(a, "Cadr", nullptr); c != nullptr;
             c = IterateChildrenElementUpper(a, "Cadr", c))
        {
            ReadAttributeUpper(c, "FileModel", modelFile);
            std::wstring mesh;
            if (!ReadAttributeUpper(c, "NameModel", mesh) || modelFile.empty())
                continue;
            auto model = std::make_unique<dvkgame::CStaticObject3D>(mCore);
            // A model that fails to load is left out, so the wave runs over a shorter sequence
            // rather than over a gap.
            if (model->LoadModel(modelFile, mesh, flags | 8, 0) == 0)
            {
                ROLIK_LOG(Error, kSource, L"animAlpha fail load model %s", mesh.c_str());
                continue;
            }
            mModels.push_back(std::move(model));
        }
        // The first animation of that name ends the search. If none matches, the sequence stays
        // empty and the result is still 0.
        break;
    }
    mClock = 0.0f;
    return 0;
}

int CAnimAlpha::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    if (mClock < 0.0f)
        return 0;
    mClock += dt;
    // Takes off all whole lengths at once, however large dt was, and leaves the clock above 0 and
    // up to mLength: with length 2, a clock of 5 loses 2 * ceil(1.5) = 4 and becomes 1.
    if (mLoop && mLength > 0.0f && mClock > mLength)
        mClock -= mLength * std::ceil(mClock / mLength - 1.0f);
    return 0;
}

float CAnimAlpha::Weight(float distance) const
{
    // Full up to mTop, then a straight slope to 0 at mBottom, and -1 beyond, which Render skips.
    // With top 0 and bottom 1, a distance of 0.25 gives 0.75.
    const float d = std::fabs(distance);
    if (d < mTop)
        return 1.0f;
    if (d > mBottom)
        return -1.0f;
    // Equal bounds make a step instead of a slope.
    if (mBottom <= mTop)
        return 1.0f;
    return 1.0f - (d - mTop) / (mBottom - mTop);
}

float CAnimAlpha::WavePosition() const
{
    // Start 1, length 2 and clock 2 give u = 0.5; over 5 models that is position 2 when played
    // once (the last index is 4) and 2.5 in a loop, where position 5 is model 0 again. A length of
    // 0 or less puts the wave at its end.
    float u = mLength > 0.0f ? std::clamp((mClock - mStart) / mLength, 0.0f, 1.0f) : 1.0f;
    if (std::isnan(u)) // the clamp passes NaN through
        u = 0.0f;
    const float n = float(mModels.size());
    return mLoop ? u * n : u * (n - 1.0f);
}

void CAnimAlpha::Render()
{
    const int n = int(mModels.size());
    if (n == 0)
        return;
    const float w = WavePosition();
    // Taken in double and wrapped there: a large bottom must not overflow the conversion to int.
    const int first = dvkcore::FloorIndex(double(w) + double(mBottom) + 1.0, n);
    // Starts just past the foremost model the wave can reach, so the visible ones are drawn in
    // sequence order even across the seam. In a loop of 10 with bottom 1 and position 9.5, first
    // is 1 and model 9 is drawn before model 0.
    for (int i = 0; i < n; ++i)
    {
        const int k = (first + i) % n;
        float weight = Weight(w - float(k));
        // Also measures the distance one round away on either side: at position 9.5 of 10, model 0
        // is 9.5 away directly but only 0.5 through the seam.
        if (mLoop)
            weight = std::max({weight, Weight(w - float(k) - float(n)), Weight(w - float(k) + float(n))});
        if (weight <= 0.0f)
            continue;
        dvkgame::CStaticObject3D& model = *mModels[size_t(k)];
        model.SetAlpha(weight * mAlpha);
        if (mRenderMode == 0)
            model.Render();
        else if (mRenderMode == 1)
            model.RenderAsOverlay(weight * 0.84f);
    }
}
