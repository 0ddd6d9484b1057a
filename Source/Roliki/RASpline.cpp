// The scalar tracks of one model.
#include "Roliki/RASpline.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>

#include <algorithm>
#include <vector>

namespace
{
// Moves, fades and scales one model along keyed scalar tracks. Load resets the state, finds the
// model and fills the tracks through ReadTrack; Update advances the clock, TrackTime turns it into
// a track time and Apply writes the value of each present track to the model. A track whose
// element is absent leaves its property alone. After a failed Load no track is present, so Apply
// does not touch the null model.
const wchar_t* const kSource = L".\\Source\\Roliki\\RASpline";
}

void CRASpline::Init()
{
    for (int i = 0; i < kTrackCount; ++i)
    {
        mTracks[i].Clear();
        mPresent[i] = false;
    }
    // A length that is not positive makes TrackTime go by mCps instead.
    mLength = -1.0f;
    mCps = 30.0f;
    mModel = nullptr;
}

void CRASpline::ReadTrack(const TiXmlElement* element, const char* tag, ETrack track)
{
    const TiXmlElement* e = FirstChildElementUpper(element, tag);
    if (e == nullptr)
        return;
    mPresent[track] = true;
    const std::wstring tagName(tag, tag + std::char_traits<char>::length(tag));
    std::vector<float> rests;
    for (const TiXmlElement* s = IterateChildrenElementUpper(e, "s", nullptr); s != nullptr;
         s = IterateChildrenElementUpper(e, "s", s))
    {
        float t = 0.0f, x = 0.0f;
        if (!ReadAttributeUpper(s, "t", t))
        {
            ROLIK_LOG(Warning, kSource, L"RASpline misses attribute t in %s tag", tagName.c_str());
            continue;
        }
        // Counted before x is checked, so a key without x still stretches the end time, which the
        // tracks share.
        mMaxT = std::max(mMaxT, t);
        if (!ReadAttributeUpper(s, "x", x))
        {
            ROLIK_LOG(Warning, kSource, L"RASpline misses attribute x in %s tag", tagName.c_str());
            continue;
        }
        if (FindUpper(s, "d") != nullptr)
            rests.push_back(t);
        // After each added key the zero slopes are set again at every d key so far, so AddKey does
        // not have the last word on them.
        mTracks[track].AddKey(x, t, true);
        for (float rest : rests)
            mTracks[track].SetNearestTangent(0.0f, rest);
    }
}

int CRASpline::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    std::wstring name;
    if (!ReadAttributeUpper(element, "Model", name))
    {
        ROLIK_LOG(Error, kSource, L"AnimTransform misses Model tag!");
        return E_FAIL;
    }
    // The empty iterator only fills the variable when there is no map; the test below checks
    // mModels first and never compares it.
    auto found = mModels != nullptr ? mModels->find(name) : TRolikModelMap::iterator{};
    if (mModels == nullptr || found == mModels->end() || found->second == nullptr)
    {
        ROLIK_LOG(Error, kSource, L"transform anim can't find model %s", name.c_str());
        return E_FAIL;
    }
    mModel = found->second;
    mModel->SetRender2D(0);
    ReadTiming(element);
    ReadAttributeUpper(element, "CPS", mCps);
    ReadTrack(element, "X", kX);
    ReadTrack(element, "Y", kY);
    ReadTrack(element, "Z", kZ);
    ReadTrack(element, "A", kA);
    ReadTrack(element, "Scale", kScale);
    return 0;
}

float CRASpline::TrackTime() const
{
    // With mMaxT 4 and mLength 2, 0.5 past the start gives 4 * 0.25 = 1; the cap holds the end
    // time afterwards.
    if (mLength > 0.0f)
        return mMaxT * std::min((mElapsed - mStart) / mLength, 1.0f);
    return std::min((mElapsed - mStart) / mCps, mMaxT);
}

void CRASpline::Apply(float u)
{
    if (mPresent[kX])
        mModel->SetPositionX3D(mTracks[kX].GetValue(u));
    if (mPresent[kY])
        mModel->SetPositionY3D(mTracks[kY].GetValue(u));
    if (mPresent[kZ])
        mModel->SetPositionZ3D(mTracks[kZ].GetValue(u));
    if (mPresent[kA])
        mModel->SetAlpha(mTracks[kA].GetValue(u));
    if (mPresent[kScale])
    {
        const float s = mTracks[kScale].GetValue(u);
        mModel->SetScale({s, s, s});
    }
}

int CRASpline::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    mElapsed += dt;
    if (mElapsed <= mStart)
        return 0;
    Apply(TrackTime());
    return 0;
}

int CRASpline::Reset()
{
    mElapsed = 0.0f;
    Apply(0.0f);
    return 0;
}
