// The base of every timed cut-scene action: its clock and window, the attributes all actions share, the
// easing curves, and the time scale a time action offers to the actions after it.
#pragma once

#include <dvkcore/DebugLog.h>
#include <plat/win32types.h>

#include <map>
#include <string>

class TiXmlElement;
namespace dvkgame
{
class CGameCore;
class CBaseGeometryObject;
class CMouseCursor;
} // namespace dvkgame

// A shot's objects by name (exact keys).
using TRolikModelMap = std::map<std::wstring, dvkgame::CBaseGeometryObject*>;

// Constant speed, then a constant deceleration to rest at x = 1.
float EaseCurve(float x, float p);
// Constant acceleration over the fraction p, constant speed, constant deceleration over the last p.
float EaseRamp(float x, float p);
// An easing code applied to a progress: 2 EaseRamp(u, rampParam), 1 EaseCurve(u, p), -1 its mirror,
// any other code linear.
float EaseByCode(int code, float u, float p, float rampParam = 0.5f);

// Logs a cut-scene report with its source file.
#define ROLIK_LOG(level, source, ...)                                                                        \
    dvkcore::Report(dvkcore::ELogLevel::level, source, __LINE__, __VA_ARGS__)

class RolikActions
{
  public:
    RolikActions(dvkgame::CGameCore* core, TRolikModelMap* models);
    virtual ~RolikActions() = default;
    RolikActions(const RolikActions&) = delete;
    RolikActions& operator=(const RolikActions&) = delete;

    // Render hook of an action attached to a render entry: 0 or more when it drew the entry's object,
    // negative to leave the drawing to the manager.
    virtual int Render() { return 0; }
    virtual int Update(float dt, dvkgame::CMouseCursor* cursor) = 0;
    virtual int Reset() = 0;
    // Reads the action; negative makes the manager drop it.
    virtual int Load(TiXmlElement* element, unsigned long flags) = 0;
    virtual int LoadWithRenderMode(TiXmlElement* element, unsigned long flags, int renderMode);
    virtual void Init() {}

    // The object an attached action draws (its render entry), null for the others.
    virtual dvkgame::CBaseGeometryObject* GetTarget() const { return nullptr; }
    // The render mode of the entry an attached action draws (used by the texture scroll).
    virtual void SetRenderMode(int /*mode*/) {}

    float mValue = 1.0f;
    bool mTimeAction = false;
    bool mActive = false;
    float mStart = 0.0f;
    float mLength = 0.0f;
    float mElapsed = 0.0f;

  protected:
    // Start and Length, then kStart and kLength in frames at 30 per second; with `fromTo` FromT stands
    // in for a missing Start and ToT gives Length = ToT - Start when Length is missing.
    void ReadTiming(const TiXmlElement* element, bool fromTo = false);
    // A time attribute in units of 1 / perSecond seconds into `seconds`; NaN and infinities are refused
    // with a warning. False when absent.
    static bool ReadTime(const TiXmlElement* element, const char* name, float& seconds, float perSecond);
    // The object the `Model` attribute names in the shot's map; null (with the action's error, one %s
    // for the name) when the attribute is missing or the name unknown.
    dvkgame::CBaseGeometryObject* FindTarget(const TiXmlElement* element, const wchar_t* source,
                                             const wchar_t* error) const;
    // The standard window: Start < elapsed <= Start + Length + dt.
    bool InWindow(float dt) const;
    // (elapsed - Start) / Length capped at 1; 1 for a Length of 0 or less.
    float Progress() const;

    dvkgame::CGameCore* mCore = nullptr;
    TRolikModelMap* mModels = nullptr;
};

// Frames at 30 per second to seconds.
constexpr float kRolikFramesPerSecond = 30.0f;
