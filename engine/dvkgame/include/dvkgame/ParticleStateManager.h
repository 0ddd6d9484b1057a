// Named emitter descriptions (Data\Particles\Emiters.xml): what a particle emitter spawns, how its
// particles move and how they look over their life. Particle systems build their emitters from them.
#pragma once

#include <dvkmath/dvkmath.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

namespace dvkgame
{

// Counts an emitter takes from data (rates, bursts, live particles) and frames of its strip: beyond these
// a value only exhausts memory or overflows what is computed from it.
constexpr int kMaxEmiterCount = 1000000;
constexpr int kMaxEmiterFrames = 4096;

// One key of a value over a particle's life (t from 0 at birth to 1 at death).
struct SEmiterKey
{
    float t = 0.0f;
    float value = 0.0f;
};

struct SEmiterColorKey
{
    float t = 0.0f;
    uint32_t argb = 0xFFFFFFFF;
};

struct SEmiterDesc
{
    std::wstring name;
    std::wstring type = L"TBaseEmiter"; // "TBaseEmiter" sprites, "TEmiterStaticObj3D" mesh fragments
    std::wstring texture;
    std::wstring render = L"MT_PARTICLE";
    float rate = 20.0f;     // particles per second of a continuous emitter
    int burst = 20;         // particles of one burst
    int maxParticles = 256; // live particles of one emitter
    float lifeMin = 1.0f, lifeMax = 1.0f;
    float speedMin = 50.0f, speedMax = 100.0f;
    dvkmath::Vec3f direction{0.0f, 0.0f, 1.0f};
    float spread = 360.0f; // degrees around the direction, turned about the vertical axis
    dvkmath::Vec3f gravity;
    float drag = 0.0f;                    // share of the speed lost per second
    float spinMin = 0.0f, spinMax = 0.0f; // radians per second
    int frames = 1;                       // frames of a horizontal texture strip
    float frameTime = 0.0f;               // seconds per frame; 0 = the strip is spread over the life
    float fadeOut = 0.0f;                 // fragments: seconds of fading before death
    std::vector<SEmiterKey> size{{0.0f, 8.0f}};
    std::vector<SEmiterColorKey> color{{0.0f, 0xFFFFFFFF}};

    // Size and colour at life fraction t (keys interpolated linearly, held beyond the ends).
    float SizeAt(float t) const;
    uint32_t ColorAt(float t) const;
};

class CParticleStateManager
{
  public:
    CParticleStateManager() = default;
    virtual ~CParticleStateManager() = default;
    CParticleStateManager(const CParticleStateManager&) = delete;
    CParticleStateManager& operator=(const CParticleStateManager&) = delete;

    // Reads the descriptions of `file` (a game path) and adds them, a later one replacing an earlier
    // one of the same name. 1 on success; E_FAIL (negative) when the file is missing or malformed,
    // in which case the descriptions already held are kept.
    virtual int Load(const wchar_t* file);
    // Reads descriptions from an <Emiters> element (or any element holding <Emiter> children).
    int LoadFromElement(const TiXmlElement* element);
    void Release();

    // The description of that name (exact, then ignoring ASCII case); null when unknown.
    const SEmiterDesc* Find(const std::wstring& name) const;
    // The description by load order; null when out of range.
    const SEmiterDesc* Get(int index) const;
    int GetCount() const { return int(mOrder.size()); }

  private:
    std::map<std::wstring, SEmiterDesc> mDescs;
    std::vector<std::wstring> mOrder;
};

} // namespace dvkgame
