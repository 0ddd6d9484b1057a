// The action base: easing curves, shared attributes, window and progress.
#include "Roliki/RolikActions.h"

#include <dvkcore/DataNumber.h>
#include <dvkcore/XmlAccess.h>

#include <limits>

// Gives timed actions their shared arithmetic. ReadTiming turns attributes into a start and a
// length in seconds, InWindow and Progress compare these with mElapsed, which the base itself does
// not advance, and the easing functions reshape a progress between 0 and 1.
float EaseCurve(float x, float p)
{
    if (x <= p)
        return 2.0f * x / (p + 1.0f);
    // Both pieces meet at x = p: for p = 0.5 the line and the parabola each give 0.667.
    return 1.0f - (x - 1.0f) * (x - 1.0f) / (1.0f - p * p);
}

float EaseRamp(float x, float p)
{
    // This factor joins the parabolas to the line, and needs p strictly between 0 and 1. For p =
    // 0.25 it is 2.667, and both pieces give 0.167 at x = 0.25.
    const float k = 0.5f / (p * (1.0f - p));
    if (x < p)
        return k * x * x;
    if (x < 1.0f - p)
        return (x - 0.5f) / (1.0f - p) + 0.5f;
    return 1.0f - k * (1.0f - x) * (1.0f - x);
}

float EaseByCode(int code, float u, float p, float rampParam)
{
    switch (code)
    {
    case 2:
        return EaseRamp(u, rampParam);
    case 1:
        return EaseCurve(u, p);
    case -1:
        return 1.0f - EaseCurve(1.0f - u, p);
    default:
        return u;
    }
}

RolikActions::RolikActions(dvkgame::CGameCore* core, TRolikModelMap* models) : mCore(core), mModels(models) {}

int RolikActions::LoadWithRenderMode(TiXmlElement* /*element*/, unsigned long /*flags*/, int /*renderMode*/)
{
    return 0;
}

void RolikActions::ReadTiming(const TiXmlElement* element, bool fromTo)
{
    const bool hasStart = ReadTime(element, "Start", mStart, 1.0f);
    if (fromTo && !hasStart)
        ReadTime(element, "FromT", mStart, 1.0f);
    const bool hasLength = ReadTime(element, "Length", mLength, 1.0f);
    float to = 0.0f;
    if (fromTo && !hasLength && ReadTime(element, "ToT", to, 1.0f))
        mLength = to - mStart;
    // The frame attributes are read last, so they win over values given in seconds.
    ReadTime(element, "kStart", mStart, kRolikFramesPerSecond);
    ReadTime(element, "kLength", mLength, kRolikFramesPerSecond);
}

bool RolikActions::ReadTime(const TiXmlElement* element, const char* name, float& seconds, float perSecond)
{
    // NaN keeps what the action held; an infinity becomes the largest float, so that sums stay ordered.
    constexpr float kMax = std::numeric_limits<float>::max();
    float read = 0.0f;
    if (!ReadAttributeUpper(element, name, read))
        return false;
    // The old value is put into the attribute's units because the result is divided below: 2 s at
    // 30 becomes 60 and returns as 2.
    const float kept = seconds * perSecond;
    seconds = dvkcore::LimitNumber(
                  read, -kMax, kMax, kept,
                  dvkcore::AttributeSite(L".\\Source\\Roliki\\RolikActions", __LINE__, element, name)) /
              perSecond;
    return true;
}

dvkgame::CBaseGeometryObject* RolikActions::FindTarget(const TiXmlElement* element, const wchar_t* source,
                                                       const wchar_t* error) const
{
    std::wstring name;
    ReadAttributeUpper(element, "Model", name);
    if (mModels != nullptr)
    {
        auto found = mModels->find(name);
        if (found != mModels->end() && found->second != nullptr)
            return found->second;
    }
    dvkcore::Report(dvkcore::ELogLevel::Error, source, __LINE__, error, name.c_str());
    return nullptr;
}

bool RolikActions::InWindow(float dt) const
{
    // The extra dt admits the frame that steps past the end, so an action can apply its final
    // state. With Start 1, Length 1 and dt 0.1, an elapsed time of 2.05 still counts and Progress
    // gives 1.
    return mStart < mElapsed && mElapsed <= mStart + mLength + dt;
}

float RolikActions::Progress() const
{
    if (mLength <= 0.0f)
        return 1.0f;
    // Only the top is capped; before the start the result is negative.
    const float u = (mElapsed - mStart) / mLength;
    return u > 1.0f ? 1.0f : u;
}
