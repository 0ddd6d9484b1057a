// Path groups: key tracks read from a GroupPath element, played over time on the bound objects.
#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>
#include <dvkgame/GroupPathObject.h>
#include <plat/wstr.h>

#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace dvkgame
{
namespace
{

// Moves bound objects along key tracks read from XML. Load makes one track per child element,
// named after the element, and AddObject ties an object to a track by that name. Start notes where
// the objects stand and applies time 0; Update advances the time and Apply sets the sampled
// values. Load begins by releasing everything, bindings included, so objects must be added after
// it.
constexpr const wchar_t* kSource = L".\\engine\\dvkgame\\GroupPathObject";

using dvkmath::Vec3f;

// "x y z" in the C locale; false unless there are exactly three numbers.
bool ParseVec3(const std::wstring& text, Vec3f& out)
{
    float v[3];
    const wchar_t* p = text.c_str();
    for (float& f : v)
    {
        wchar_t* end = nullptr;
        f = std::wcstof(p, &end);
        // No progress means no number was found, as with the comma in "1,2,3".
        if (end == p)
            return false;
        p = end;
    }
    // Trailing blanks are allowed; anything else, such as a fourth number, makes the text invalid.
    while (*p == L' ' || *p == L'\t')
        ++p;
    if (*p != 0)
        return false;
    out = {v[0], v[1], v[2]};
    return true;
}

// A missing attribute just returns false, while a malformed one also sets bad, so the caller can
// accept the first and reject the second.
bool ReadVec3(const TiXmlElement* e, const char* name, std::optional<Vec3f>& out, bool& bad)
{
    std::wstring text;
    if (!ReadAttributeUpper(e, name, text))
        return false;
    Vec3f v;
    if (!ParseVec3(text, v))
    {
        bad = true;
        return false;
    }
    out = v;
    return true;
}

// Catmull-Rom through p1 and p2 with the neighbours p0 and p3, at s in [0, 1].
Vec3f CatmullRom(const Vec3f& p0, const Vec3f& p1, const Vec3f& p2, const Vec3f& p3, float s)
{
    // The curve passes through its inner points: s = 0 gives p1 and s = 1 gives p2.
    const float s2 = s * s, s3 = s2 * s;
    return (p1 * 2.0f + (p2 - p0) * s + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * s2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * s3) *
           0.5f;
}

template <class T> T Lerp(const T& a, const T& b, float s)
{
    return a + (b - a) * s;
}

// The value of an optional key field at `time`, interpolated linearly between the keys that have it.
template <class T, class Get>
std::optional<T> Sample(const std::vector<CGroupPathObject::SKey>& keys, float time, Get get)
{
    // Relies on the keys being sorted by time: before ends as the last key at or before the time,
    // after as the first one later. With alpha 1 at time 0, no alpha at 1 and alpha 0 at 4, time 1
    // gives 0.75.
    const CGroupPathObject::SKey* before = nullptr;
    const CGroupPathObject::SKey* after = nullptr;
    for (const CGroupPathObject::SKey& k : keys)
    {
        if (!get(k))
            continue;
        if (k.time <= time)
            before = &k;
        else if (!after)
            after = &k;
    }
    if (!before && !after)
        return std::nullopt;
    // Outside the keys that have the field, the nearest one's value is held.
    if (!before)
        return *get(*after);
    if (!after || after->time <= before->time)
        return *get(*before);
    return Lerp(*get(*before), *get(*after), (time - before->time) / (after->time - before->time));
}

Vec3f SamplePosition(const CGroupPathObject::STrack& track, float time)
{
    const auto& k = track.keys;
    // The track must have at least one key, which ReadTrack ensures. Times outside the track hold
    // the first or last position.
    if (time <= k.front().time)
        return k.front().position;
    if (time >= k.back().time)
        return k.back().position;
    // The time is before the last key here, so the search stops with i + 1 still a valid key.
    size_t i = 0;
    while (i + 1 < k.size() && k[i + 1].time <= time)
        ++i;
    const float span = k[i + 1].time - k[i].time;
    const float s = span > 0.0f ? (time - k[i].time) / span : 1.0f;
    if (!track.smooth)
        return Lerp(k[i].position, k[i + 1].position, s);
    // At either end of the track the missing neighbour is replaced by the segment's own end point.
    const Vec3f& p0 = k[i > 0 ? i - 1 : i].position;
    const Vec3f& p3 = k[i + 2 < k.size() ? i + 2 : i + 1].position;
    return CatmullRom(p0, k[i].position, k[i + 1].position, p3, s);
}

bool ReadTrack(const TiXmlElement* slot, CGroupPathObject::STrack& track, std::wstring& problem)
{
    track.slot = ValueUtf8(slot);
    ReadAttributeUpper(slot, "Relative", track.relative);
    ReadAttributeUpper(slot, "Smooth", track.smooth);
    for (const TiXmlElement* key = IterateChildrenElementUpper(slot, "Key", nullptr); key;
         key = IterateChildrenElementUpper(slot, "Key", key))
    {
        CGroupPathObject::SKey k;
        bool bad = false;
        std::optional<Vec3f> pos;
        if (!ReadAttributeUpper(key, "T", k.time) || !ReadVec3(key, "Pos", pos, bad))
        {
            problem = L"a key of " + track.slot + L" lacks T or Pos";
            return false;
        }
        k.position = *pos;
        ReadVec3(key, "Dir", k.direction, bad);
        ReadVec3(key, "Scale", k.scale, bad);
        // Read into a local so that k.alpha stays unset without the attribute, and Sample then
        // passes over this key.
        float alpha = 0.0f;
        if (ReadAttributeUpper(key, "Alpha", alpha))
            k.alpha = alpha;
        if (bad)
        {
            problem = L"a key of " + track.slot + L" has a malformed vector";
            return false;
        }
        track.keys.push_back(k);
    }
    if (track.keys.empty())
    {
        problem = L"slot " + track.slot + L" has no keys";
        return false;
    }
    // Keys may stand in the file in any order. A stable sort keeps the file order of keys with
    // equal times, so two such keys inside a track make a jump to the later one.
    std::stable_sort(track.keys.begin(), track.keys.end(),
                     [](const CGroupPathObject::SKey& a, const CGroupPathObject::SKey& b)
                     { return a.time < b.time; });
    return true;
}

} // namespace

CGroupPathObject::CGroupPathObject(CGameCore* core) : mCore(core) {}

// All or nothing: one bad slot empties the whole group and gives 0.
int CGroupPathObject::Load(TiXmlElement* element)
{
    Release();
    if (!element)
        return 0;
    ReadAttributeUpper(element, "Name", mName);
    ReadAttributeUpper(element, "Loop", mLoop);
    // A negative value stands for no Time given; the duration is then the time of the last key
    // over all the tracks.
    float duration = -1.0f;
    ReadAttributeUpper(element, "Time", duration);
    std::wstring problem;
    for (const TiXmlElement* slot = IterateChildrenElement(element, nullptr); slot;
         slot = IterateChildrenElement(element, slot))
    {
        STrack track;
        if (!ReadTrack(slot, track, problem))
            break;
        mTracks.push_back(std::move(track));
    }
    if (problem.empty() && mTracks.empty())
        problem = L"no slots";
    if (!problem.empty())
    {
        dvkcore::Report(dvkcore::ELogLevel::Warning, kSource, __LINE__, L"Path group %s: %s.", mName.c_str(),
                        problem.c_str());
        Release();
        return 0;
    }
    float last = 0.0f;
    for (const STrack& t : mTracks)
        last = std::max(last, t.keys.back().time);
    // A longer Time holds the final values: keys up to 3 with a Time of 5 stand still for the last
    // 2 seconds. A shorter one cuts the tracks off.
    mDuration = duration >= 0.0f ? duration : last;
    return 1;
}

void CGroupPathObject::ClearObjects()
{
    mBindings.clear();
}

void CGroupPathObject::AddObject(const std::wstring& slot, CBaseGeometryObject* object)
{
    // The position noted here serves as origin if GoToEnd is called before Start, which notes it
    // again.
    if (object)
        mBindings.push_back({slot, object, object->GetPosition3D()});
}

void CGroupPathObject::Release()
{
    mTracks.clear();
    mBindings.clear();
    mName.clear();
    mDuration = 0.0f;
    mLoop = false;
    mPlaying = false;
    mTime = 0.0f;
}

// An exact match is tried first, so slots that differ only in case can each be reached.
const CGroupPathObject::STrack* CGroupPathObject::FindTrack(const std::wstring& slot) const
{
    for (const STrack& t : mTracks)
        if (t.slot == slot)
            return &t;
    for (const STrack& t : mTracks)
        if (plat::IEqualsAscii(t.slot, slot))
            return &t;
    return nullptr;
}

void CGroupPathObject::Apply(float time)
{
    for (const SBinding& b : mBindings)
    {
        const STrack* track = FindTrack(b.slot);
        if (!track)
            continue;
        const Vec3f p = SamplePosition(*track, time);
        // Relative tracks add to the stored origin, not the current position, so repeated calls do
        // not pile up. Direction, scale and alpha are left alone if no key of the track sets them.
        b.object->SetPosition3D(track->relative ? b.origin + p : p);
        if (auto d = Sample<Vec3f>(track->keys, time, [](const SKey& k) { return k.direction; }))
            b.object->SetDirection3D(*d);
        if (auto s = Sample<Vec3f>(track->keys, time, [](const SKey& k) { return k.scale; }))
            b.object->SetScale(*s);
        if (auto a = Sample<float>(track->keys, time, [](const SKey& k) { return k.alpha; }))
            b.object->SetAlpha(*a);
    }
}

void CGroupPathObject::Start()
{
    // Restarting a relative path begins from where the object now stands, not from its first
    // origin.
    for (SBinding& b : mBindings)
        b.origin = b.object->GetPosition3D();
    mTime = 0.0f;
    mPlaying = !mTracks.empty();
    Apply(0.0f);
}

// The objects stay where they are; Start begins again from time 0.
void CGroupPathObject::Stop()
{
    mPlaying = false;
}

void CGroupPathObject::Update(float seconds)
{
    if (!mPlaying)
        return;
    mTime += std::max(0.0f, seconds);
    if (mTime >= mDuration)
    {
        // A looping group with no duration has to end too, since the remainder below cannot be
        // taken by zero.
        if (!mLoop || mDuration <= 0.0f)
        {
            GoToEnd();
            return;
        }
        // Keeps the overshoot, so loops do not drift: 4.5 seconds into a duration of 4 becomes
        // 0.5.
        mTime = std::fmod(mTime, mDuration);
    }
    Apply(mTime);
}

// Also works without a running playback, to skip straight to the final state.
void CGroupPathObject::GoToEnd()
{
    mTime = mDuration;
    Apply(mDuration);
    mPlaying = false;
}

} // namespace dvkgame
