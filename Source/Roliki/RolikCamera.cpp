// The cut-scene camera: its keys, their timing and easing, and the view matrix.
#include "Roliki/RolikCamera.h"

#include "Roliki/AnimXmlCache.h"
#include "Roliki/RolikActionsManager.h"

#include <dvkcore/RenderSystem.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/GameCore.h>

#include <cmath>

namespace
{
// Turns a Camera element into timed keys and plays them as a view matrix. Load fills mKeys and
// takes mStart from the key that begins first; Reset then rewinds the clock and applies mStart, so
// it has to follow Load. Update advances the clock and works out a transform for each key whose
// time window is open. Reset and Update both end in SetCamera, which stores mCurrent and hands the
// matrix to the render entries that follow the camera.
const wchar_t* const kSource = L".\\Source\\Roliki\\RolikCamera";
// Marks a missing attribute. The test is "greater than kGivenAbove" rather than equality, so it
// does not depend on an exact float match; real coordinates and scales must stay above -99999.
constexpr float kNotGiven = -100000.0f;
constexpr float kGivenAbove = -99999.0f;

// Begin, end, easing of a key element; later attributes win over earlier ones.
void ReadKeyTiming(const TiXmlElement* e, SRolikCameraKey& key)
{
    // Begin is taken from FromT, then Begin, then kBegin. It has to be final before the lengths
    // are read, because they count from it: Begin 2, ToT 5 and Length 1.5 give an end of 3.5, not
    // 5. kLength overrides both ToT and Length.
    float fromT = 0.0f;
    ReadAttributeUpper(e, "FromT", fromT);
    key.begin = fromT;
    ReadAttributeUpper(e, "Begin", key.begin);
    key.end = 0.0f;
    ReadAttributeUpper(e, "ToT", key.end);
    float frames = 0.0f;
    if (ReadAttributeUpper(e, "kBegin", frames))
        key.begin = frames / kRolikFramesPerSecond;
    float length = -1.0f;
    ReadAttributeUpper(e, "Length", length);
    // Zero or a negative Length counts as not given and leaves the end from ToT, which is an
    // absolute time.
    if (length > 0.0f)
        key.end = key.begin + length;
    if (ReadAttributeUpper(e, "kLength", frames))
        key.end = key.begin + frames / kRolikFramesPerSecond;
    key.easing = 0;
    key.easingParam = 0.5f;
    ReadAttributeUpper(e, "easing", key.easing);
    ReadAttributeUpper(e, "easingParam", key.easingParam);
}

float Attribute(const TiXmlElement* e, const char* name, float fallback)
{
    // Relies on ReadAttributeUpper leaving the value untouched when the attribute is absent.
    float value = fallback;
    ReadAttributeUpper(e, name, value);
    return value;
}
} // namespace

CRolikCamera::CRolikCamera(dvkgame::CGameCore* core, RolikActionsManager* manager)
    : mCore(core), mManager(manager)
{
}

// True when begin lies strictly before every stored key, and for an empty list. On a tie the
// earlier element keeps the start: with keys at 2 and 1, another key at 1 is not earliest. Call it
// before the new key is stored, or the key would be compared with itself.
bool CRolikCamera::IsEarliest(float begin) const
{
    for (const SRolikCameraKey& key : mKeys)
        if (!(begin < key.begin))
            return false;
    return true;
}

// Replaces the keys and the start but leaves mClock and mCurrent alone, so the new start shows
// only after Reset. A null camera gives no keys and still returns 0. On E_FAIL the keys read
// before the failing one stay in mKeys.
int CRolikCamera::Load(TiXmlElement* camera, unsigned long /*flags*/)
{
    mKeys.clear();
    mStart = {};
    int smooth = -1;
    ReadAttributeUpper(camera, "Smooth", smooth);
    for (TiXmlElement* e = camera != nullptr ? camera->FirstChildElement() : nullptr; e != nullptr;
         e = e->NextSiblingElement())
    {
        const std::string tag = e->Value();
        if (tag != "MoveLine" && tag != "MoveTransform")
            continue;
        SRolikCameraKey key;
        ReadKeyTiming(e, key);
        const bool earliest = IsEarliest(key.begin);
        if (tag == "MoveLine")
        {
            const float fromX = Attribute(e, "FromX", kNotGiven);
            const float fromScale = Attribute(e, "FromScale", kNotGiven);
            // FromX alone decides whether the start position counts; a FromY without it is
            // ignored. The same flag later decides whether Update moves the position at all.
            key.hasFromPosition = fromX > kGivenAbove;
            key.hasFromZoom = fromScale > kGivenAbove;
            key.fromPosition = {fromX, 0.0f, Attribute(e, "FromY", 0.0f)};
            key.toPosition = {Attribute(e, "ToX", 0.0f), 0.0f, Attribute(e, "ToY", 0.0f)};
            key.fromZoom = {fromScale, 1.0f, fromScale};
            const float toScale = Attribute(e, "ToScale", 1.0f);
            key.toZoom = {toScale, 1.0f, toScale};
            // A value that is not given keeps the default start (position 0, zoom 1).
            if (earliest)
            {
                mStart = {};
                if (key.hasFromPosition)
                    mStart.position = key.fromPosition;
                if (key.hasFromZoom)
                    mStart.zoom = key.fromZoom;
            }
            // The key owns its tracks through unique_ptr, so it can only be moved into the list.
            mKeys.push_back(std::move(key));
            continue;
        }
        // Only Smooth="0" asks for linear movement; the default of -1 counts as smooth.
        const int loaded = LoadTransformKey(e, key, smooth != 0, earliest);
        if (loaded < 0)
            return E_FAIL;
        if (loaded > 0)
            mKeys.push_back(std::move(key));
    }
    // One key is enough to take the shot's models out of 2D rendering. Only models already in
    // mModels are reached, so they have to be there before the camera loads.
    if (!mKeys.empty() && mManager != nullptr)
        for (auto& [name, object] : mManager->mModels)
            if (object != nullptr)
                object->SetRender2D(0);
    return 0;
}

// 1 with a key, 0 when the animation is not in the file, negative on failure.
int CRolikCamera::LoadTransformKey(const TiXmlElement* element, SRolikCameraKey& key, bool smooth,
                                   bool earliest)
{
    std::wstring file, anim;
    if (!ReadAttributeUpper(element, "File", file))
    {
        ROLIK_LOG(Warning, kSource, L"camera can't find attribute File");
        return E_FAIL;
    }
    ReadAttributeUpper(element, "Anim", anim);
    TiXmlDocument* doc = gAnimXmlCache.Get(file, L"camera anim xml %s load failed");
    if (doc == nullptr)
        return E_FAIL;
    const TiXmlElement* animations = FirstChildElementUpper(doc, "Animations");
    const TiXmlElement* animation = nullptr;
    for (const TiXmlElement* a = IterateChildrenElementUpper(animations, "Animation", nullptr); a != nullptr;
         a = IterateChildrenElementUpper(animations, "Animation", a))
    {
        std::wstring name;
        if (ReadAttributeUpper(a, "Name", name) && name == anim)
        {
            animation = a;
            break;
        }
    }
    // Not an error: Load drops this key and carries on with the next element.
    if (animation == nullptr)
        return 0;
    std::wstring modelFile;
    ReadAttributeUpper(animation, "FileModel", modelFile);
    key.positionTrack = std::make_unique<CKeySpline>();
    key.angleTrack = std::make_unique<CKeySpline1D>();
    float step = 0.001f, t = 0.0f;
    std::vector<float> rests;
    bool startSet = false;
    dvkcore::CRenderSystem* render = mCore != nullptr ? mCore->GetRender() : nullptr;
    for (const TiXmlElement* c = IterateChildrenElementUpper(animation, "Cadr", nullptr); c != nullptr;
         c = IterateChildrenElementUpper(animation, "Cadr", c))
    {
        // Both values carry over to later Cadr elements until one gives its own, so a model file
        // or MinTime may be written once.
        ReadAttributeUpper(c, "FileModel", modelFile);
        ReadAttributeUpper(c, "MinTime", step);
        // Only the time is noted here, because this frame's key is not in the tracks yet; the flat
        // tangents are set after the loop.
        if (FindUpper(c, "d") != nullptr)
            rests.push_back(t);
        std::wstring mesh;
        dvkmath::Mat4f m = dvkmath::Mat4f::Identity();
        if (ReadAttributeUpper(c, "NameModel", mesh) && !modelFile.empty() && render != nullptr &&
            render->GetMatrixTransform(m, modelFile.c_str(), mesh.c_str()) >= 0)
        {
            // The middle component is not a height: it carries the matrix's first diagonal
            // element, which Update passes to SetCamera as the zoom of all three axes.
            const dvkmath::Vec3f point{m.m[3][0], m.m[0][0], m.m[3][2]};
            const float angle = std::atan2(m.m[0][2], m.m[0][0]);
            key.positionTrack->AddKey(point, t, true);
            key.angleTrack->AddKey(angle, t, true);
            // The start comes from the first frame whose matrix could be read, which need not be
            // the first Cadr.
            if (earliest && !startSet)
            {
                mStart.position = point;
                mStart.zoom = {m.m[0][0], m.m[0][0], m.m[0][0]};
                mStart.angle = angle;
                startSet = true;
            }
        }
        // Time advances even when a frame gave no key, so the later frames keep their places and
        // the spline spans the gap.
        t += step;
    }
    // Takes back the step added after the last frame: three frames with MinTime 0.5 sit at 0, 0.5
    // and 1.0, t ends at 1.5 and the length is 1.0.
    key.trackLength = t - step;
    for (float rest : rests)
    {
        key.positionTrack->SetNearestTangent({0.0f, 0.0f, 0.0f}, rest);
        key.angleTrack->SetNearestTangent(0.0f, rest);
    }
    if (!smooth)
        key.positionTrack->mLinear = 1;
    return 1;
}

// Keys run in file order and each one calls SetCamera, so where two overlap the later one wins.
// Between keys nothing is called and the camera holds its last transform.
void CRolikCamera::Update(float dt)
{
    mClock += dt;
    for (const SRolikCameraKey& key : mKeys)
    {
        // The extra dt lets a key run on the first frame past its end, so it lands exactly on its
        // target. For a key from 1 to 2 with dt 0.2, a clock of 2.1 is still within 2.2 and u is
        // clamped to 1.
        if (!(key.begin < mClock && mClock <= key.end + dt))
            continue;
        const float span = key.end - key.begin;
        // A key without a positive span jumps straight to its end value.
        float u = span > 0.0f ? (mClock - key.begin) / span : 1.0f;
        u = EaseByCode(key.easing, u > 1.0f ? 1.0f : u, key.easingParam);
        if (key.positionTrack)
        {
            // The eased share is scaled to the recorded length, so a recording plays faster or
            // slower to fit the key's begin and end.
            const float tau = key.trackLength * u;
            const dvkmath::Vec3f p = key.positionTrack->GetPoint(tau);
            SetCamera(p.x, p.y, p.z, p.y, p.y, p.y, key.angleTrack->GetValue(tau));
            continue;
        }
        // Without a start value the current one is kept and the key's target is not used, so a
        // MoveLine can change the zoom alone or the position alone. From 0 to 10, a u of 0.25
        // gives 2.5.
        const dvkmath::Vec3f position =
            key.hasFromPosition ? key.fromPosition * (1.0f - u) + key.toPosition * u : mCurrent.position;
        const dvkmath::Vec3f zoom =
            key.hasFromZoom ? key.fromZoom * (1.0f - u) + key.toZoom * u : mCurrent.zoom;
        // A MoveLine sets the angle to 0, dropping any turn left by a recorded path.
        SetCamera(position.x, position.y, position.z, zoom.x, zoom.y, zoom.z, 0.0f);
    }
}

void CRolikCamera::Reset()
{
    mClock = 0.0f;
    SetCamera(mStart.position.x, mStart.position.y, mStart.position.z, mStart.zoom.x, mStart.zoom.y,
              mStart.zoom.z, mStart.angle);
}

// Undoes the camera's placement: with angle 0, position x 10 and zoom 2, a point at x 14 lands at
// (14 - 10) / 2 = 2. Zoom x and z are divisors and must not be 0; zoom y and position y are not
// used.
dvkmath::Mat4f CRolikCamera::ViewMatrix(const SRolikCameraTransform& t)
{
    dvkmath::Mat4f m = dvkmath::Mat4f::Identity();
    const float sx = t.zoom.x, sz = t.zoom.z;
    const float c = t.angle == 0.0f ? 1.0f : std::cos(t.angle);
    const float s = t.angle == 0.0f ? 0.0f : std::sin(t.angle);
    const float px = t.position.x, pz = t.position.z;
    m.m[0][0] = c / sx;
    m.m[0][2] = -s / sz;
    m.m[2][0] = s / sx;
    m.m[2][2] = c / sz;
    m.m[3][0] = -px * c / sx - pz * s / sz;
    m.m[3][2] = px * s / sx - pz * c / sz;
    return m;
}

// mCurrent is stored even without a manager, since Update reads it for keys that give no start.
// Entries get the matrix only at the time of the call, so one added later waits for the next
// change.
void CRolikCamera::SetCamera(float px, float py, float pz, float sx, float sy, float sz, float angle)
{
    mCurrent.position = {px, py, pz};
    mCurrent.zoom = {sx, sy, sz};
    mCurrent.angle = angle;
    if (mManager == nullptr)
        return;
    const dvkmath::Mat4f view = ViewMatrix(mCurrent);
    for (SRolikRenderEntry& entry : mManager->GetRenderList())
        if (entry.object && entry.followsCamera)
            entry.object->SetWorldMatrix3D(view);
}
