// Emitter descriptions read from our Emiters.xml format.
#include "internal/FxXml.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/DebugLog.h>
#include <dvkcore/XmlAccess.h>
#include <dvkgame/ParticleStateManager.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <algorithm>
#include <limits>

namespace dvkgame
{

namespace
{

// Turns Emiter elements of an XML file into descriptions that can be looked up by name or by
// index. Load checks the file and its root, then LoadFromElement builds a record from each element
// through ReadDesc, which limits numbers and sorts the size and colour keys. SizeAt and ColorAt
// depend on that sorting, because Bracket searches the keys in ascending time. A map holds the
// records while a separate list keeps the order of the names, so the two have to change together.
constexpr const wchar_t* kLogSource = L".\\engine\\dvkgame\\ParticleStateManager";

using internal::FloatList;

// One number sets both ends and reversed ends are swapped, so 5 followed by 2 gives 2 to 5.
// Without numbers the defaults stay.
void ReadRange(const TiXmlElement* element, const char* name, float& lo, float& hi)
{
    const std::vector<float> v = FloatList(element, name);
    if (v.empty())
        return;
    lo = v[0];
    hi = v.size() > 1 ? v[1] : v[0];
    if (hi < lo)
        std::swap(lo, hi);
}

void ReadVec(const TiXmlElement* element, const char* name, dvkmath::Vec3f& out)
{
    const std::vector<float> v = FloatList(element, name);
    if (v.size() >= 3)
        out = {v[0], v[1], v[2]};
}

template <class Key> void SortKeys(std::vector<Key>& keys)
{
    // Stable, so two keys with the same time keep their file order, which lets a file describe a
    // sudden jump in value.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.t < b.t; });
}

SEmiterDesc ReadDesc(const TiXmlElement* e)
{
    SEmiterDesc d;
    ReadAttributeUpper(e, "Name", d.name);
    ReadAttributeUpper(e, "Type", d.type);
    ReadAttributeUpper(e, "Texture", d.texture);
    ReadAttributeUpper(e, "Render", d.render);
    dvkcore::ReadLimited(e, "Rate", d.rate, 0.0f, float(kMaxEmiterCount), 0.0f, kLogSource, __LINE__);
    dvkcore::ReadLimited(e, "Burst", d.burst, 0, kMaxEmiterCount, kLogSource, __LINE__);
    dvkcore::ReadLimited(e, "MaxParticles", d.maxParticles, 1, kMaxEmiterCount, kLogSource, __LINE__);
    ReadRange(e, "Life", d.lifeMin, d.lifeMax);
    ReadRange(e, "Speed", d.speedMin, d.speedMax);
    ReadVec(e, "Direction", d.direction);
    ReadAttributeUpper(e, "Spread", d.spread);
    ReadVec(e, "Gravity", d.gravity);
    ReadAttributeUpper(e, "Drag", d.drag);
    ReadRange(e, "Spin", d.spinMin, d.spinMax);
    dvkcore::ReadLimited(e, "Frames", d.frames, 1, kMaxEmiterFrames, kLogSource, __LINE__);
    dvkcore::ReadLimited(e, "FrameTime", d.frameTime, 0.0f, std::numeric_limits<float>::max(), 0.0f,
                         kLogSource, __LINE__);
    ReadAttributeUpper(e, "FadeOut", d.fadeOut);
    d.rate = std::max(0.0f, d.rate);
    d.burst = std::max(0, d.burst);
    d.maxParticles = std::max(1, d.maxParticles);
    d.frames = std::max(1, d.frames);
    // The lower end is raised first because the upper end is then measured against it: 0 to 0
    // becomes 0.01 to 0.01.
    d.lifeMin = std::max(0.01f, d.lifeMin);
    d.lifeMax = std::max(d.lifeMin, d.lifeMax);

    // Key times are sorted and interpolated between: NaN (which no sort can order) becomes 0, infinities
    // the largest float, each with a warning; so do NaN and infinite sizes.
    constexpr float kMax = std::numeric_limits<float>::max();
    auto keyNumber = [](const TiXmlElement* k, const char* name)
    {
        float value = 0.0f;
        dvkcore::ReadLimited(k, name, value, -kMax, kMax, 0.0f, kLogSource, __LINE__);
        return value;
    };
    std::vector<SEmiterKey> sizes;
    for (const TiXmlElement* k = IterateChildrenElementUpper(e, "Size", nullptr); k;
         k = IterateChildrenElementUpper(e, "Size", k))
        sizes.push_back({keyNumber(k, "T"), keyNumber(k, "V")});
    // Keys from the file replace the default ones as a whole; without such children the defaults
    // stay.
    if (!sizes.empty())
    {
        SortKeys(sizes);
        d.size = sizes;
    }
    std::vector<SEmiterColorKey> colors;
    for (const TiXmlElement* k = IterateChildrenElementUpper(e, "Color", nullptr); k;
         k = IterateChildrenElementUpper(e, "Color", k))
        colors.push_back({keyNumber(k, "T"), ColorValue(FindUpper(k, "V"))});
    if (!colors.empty())
    {
        SortKeys(colors);
        d.color = colors;
    }
    return d;
}

} // namespace

namespace
{

// The pair of keys around t and the share of the way from the first to the second (both the same
// key beyond the ends).
template <class Key> std::pair<size_t, float> Bracket(const std::vector<Key>& keys, float t)
{
    // Needs at least one key, which both callers check.
    if (t <= keys.front().t)
        return {0, 0.0f};
    // With keys at 0, 0.5 and 1, a time of 0.6 stops at i = 2 and gives key 1 with a share of 0.2.
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].t)
        {
            const float span = keys[i].t - keys[i - 1].t;
            return {i - 1, span > 0.0f ? (t - keys[i - 1].t) / span : 1.0f};
        }
    return {keys.size() - 1, 0.0f};
}

} // namespace

float SEmiterDesc::SizeAt(float t) const
{
    if (size.empty())
        return 0.0f;
    const auto [i, f] = Bracket(size, t);
    const float a = size[i].value;
    // Bracket may return the last key, so the index of its neighbour is held inside the list.
    const float b = size[std::min(i + 1, size.size() - 1)].value;
    return a + (b - a) * f;
}

uint32_t SEmiterDesc::ColorAt(float t) const
{
    if (color.empty())
        return 0xFFFFFFFF;
    const auto [i, f] = Bracket(color, t);
    const uint32_t a = color[i].argb;
    const uint32_t b = color[std::min(i + 1, color.size() - 1)].argb;
    uint32_t out = 0;
    // The four bytes, alpha included, are blended separately so that nothing carries from one
    // channel into the next. Adding 0.5 rounds: halfway from 0 to 255 is 127.5 and becomes 128.
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float ca = float((a >> shift) & 0xFF);
        const float cb = float((b >> shift) & 0xFF);
        out |= uint32_t(std::clamp(int(ca + (cb - ca) * f + 0.5f), 0, 255)) << shift;
    }
    return out;
}

// Adds to the descriptions already held, so a fresh set needs Release first. A readable file with
// the right root returns 1 even if it holds no emitters.
int CParticleStateManager::Load(const wchar_t* file)
{
    TiXmlDocument doc;
    if (!file || !LoadXmlFile(doc, file))
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__,
                        L"Emiter descriptions not loaded: %s", file ? file : L"(null)");
        return E_FAIL;
    }
    const TiXmlElement* root = doc.RootElement();
    if (!root || !plat::IEqualsAscii(ValueUtf8(root), L"Emiters"))
    {
        dvkcore::Report(dvkcore::ELogLevel::Error, kLogSource, __LINE__, L"No Emiters element in %s", file);
        return E_FAIL;
    }
    LoadFromElement(root);
    return 1;
}

int CParticleStateManager::LoadFromElement(const TiXmlElement* element)
{
    int count = 0;
    for (const TiXmlElement* e = IterateChildrenElementUpper(element, "Emiter", nullptr); e;
         e = IterateChildrenElementUpper(element, "Emiter", e))
    {
        SEmiterDesc desc = ReadDesc(e);
        if (desc.name.empty())
        {
            dvkcore::Report(dvkcore::ELogLevel::Warning, kLogSource, __LINE__,
                            L"Emiter without Name skipped");
            continue;
        }
        // A repeated name replaces the record but keeps its place in the order, so indexes already
        // in use still mean the same name.
        if (mDescs.count(desc.name) == 0)
            mOrder.push_back(desc.name);
        mDescs[desc.name] = std::move(desc);
        ++count;
    }
    return count;
}

void CParticleStateManager::Release()
{
    mDescs.clear();
    mOrder.clear();
}

// An exact match wins over one that differs only in ASCII case, which costs a walk over the map.
// The pointer leads into the map and must not be kept across Release.
const SEmiterDesc* CParticleStateManager::Find(const std::wstring& name) const
{
    auto it = mDescs.find(name);
    if (it != mDescs.end())
        return &it->second;
    for (const auto& [key, desc] : mDescs)
        if (plat::IEqualsAscii(key, name))
            return &desc;
    return nullptr;
}

const SEmiterDesc* CParticleStateManager::Get(int index) const
{
    if (index < 0 || index >= int(mOrder.size()))
        return nullptr;
    return Find(mOrder[size_t(index)]);
}

} // namespace dvkgame
