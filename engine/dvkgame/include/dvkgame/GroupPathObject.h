// A path group: named slots, each a key track of position (and optionally direction, scale, alpha)
// over time, moving the objects bound to the slots together; read from a GroupPath element.
#pragma once

#include <dvkmath/dvkmath.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TiXmlElement;

namespace dvkgame
{

class CGameCore;
class CBaseGeometryObject;

class CGroupPathObject
{
  public:
    struct SKey
    {
        float time = 0.0f;
        dvkmath::Vec3f position;
        std::optional<dvkmath::Vec3f> direction;
        std::optional<dvkmath::Vec3f> scale;
        std::optional<float> alpha;
    };

    struct STrack
    {
        std::wstring slot;
        bool relative = false;
        bool smooth = false;
        std::vector<SKey> keys; // in time order
    };

    explicit CGroupPathObject(CGameCore* core = nullptr);

    // Reads a GroupPath element (docs/formats.md "Path groups"); nonzero on success. A failure leaves
    // the group empty.
    int Load(TiXmlElement* element);
    // Unbinds every object (the tracks stay).
    void ClearObjects();
    // Binds an object to a slot (several objects may share one); unknown slots are kept and ignored.
    void AddObject(const std::wstring& slot, CBaseGeometryObject* object);
    // Drops tracks and bindings.
    void Release();

    // From time 0: the bound objects take the first keys and the group runs.
    void Start();
    // Halts where the group is.
    void Stop();
    // Advances the clock and moves the bound objects; a group that does not loop stops at its end.
    void Update(float seconds);
    // Applies the last keys and stops.
    void GoToEnd();
    bool IsInfinity() const { return mLoop; }
    // The running indicator: nonzero while the group moves, 0 once it has stopped.
    int IsPlaying() const { return mPlaying ? 1 : 0; }

    const std::wstring& GetName() const { return mName; }
    float GetTime() const { return mTime; }
    float GetDuration() const { return mDuration; }
    const std::vector<STrack>& GetTracks() const { return mTracks; }
    CGameCore* GetCore() const { return mCore; }

  private:
    struct SBinding
    {
        std::wstring slot;
        CBaseGeometryObject* object = nullptr;
        dvkmath::Vec3f origin; // position at Start, for relative tracks
    };

    void Apply(float time);
    const STrack* FindTrack(const std::wstring& slot) const;

    CGameCore* mCore = nullptr;
    std::wstring mName;
    float mDuration = 0.0f;
    bool mLoop = false;
    bool mPlaying = false;
    float mTime = 0.0f;
    std::vector<STrack> mTracks;
    std::vector<SBinding> mBindings;
};

} // namespace dvkgame
