// The action base: easing curves, shared attributes, window and progress.
#include "Roliki/RolikActions.h"

#include <dvkcore/XmlAccess.h>

float EaseCurve(float x, float p)
{
    if (x <= p)
        return 2.0f * x / (p + 1.0f);
    return 1.0f - (x - 1.0f) * (x - 1.0f) / (1.0f - p * p);
}

float EaseRamp(float x, float p)
{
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
    const bool hasStart = ReadAttributeUpper(element, "Start", mStart);
    if (fromTo && !hasStart)
        ReadAttributeUpper(element, "FromT", mStart);
    const bool hasLength = ReadAttributeUpper(element, "Length", mLength);
    float to = 0.0f;
    if (fromTo && !hasLength && ReadAttributeUpper(element, "ToT", to))
        mLength = to - mStart;
    float frames = 0.0f;
    if (ReadAttributeUpper(element, "kStart", frames))
        mStart = frames / kRolikFramesPerSecond;
    if (ReadAttributeUpper(element, "kLength", frames))
        mLength = frames / kRolikFramesPerSecond;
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
    return mStart < mElapsed && mElapsed <= mStart + mLength + dt;
}

float RolikActions::Progress() const
{
    if (mLength <= 0.0f)
        return 1.0f;
    const float u = (mElapsed - mStart) / mLength;
    return u > 1.0f ? 1.0f : u;
}
