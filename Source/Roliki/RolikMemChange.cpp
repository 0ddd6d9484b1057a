// The picture sequence of MEMCHANGE.
#include "Roliki/RolikMemChange.h"

#include "Roliki/RolikActionsManager.h"

#include <dvkgame/BaseGeometryObject.h>

#include <string>

// LoadShot looks up the pictures and the objects mWhite and mW by name in the manager, Start sets
// the clock to zero with only the first picture shown, and Update works out from the clock which
// picture is up. LoadShot must come first, because the others use the pointers it stored; null
// pointers are passed over.
CRolikMemChange::CRolikMemChange(dvkgame::CGameCore* core, bool forward) : CBaseRolik(core), mForward(forward)
{
}

int CRolikMemChange::LoadShot(unsigned long flags, const std::wstring& file)
{
    if (!file.empty())
        mManager->LoadCadrXml(file, flags);
    // The direction is settled here once: slot 0 holds "m1" going forward and "m10" going back, so
    // Start and Update can walk the slots upwards either way.
    for (int i = 0; i < kPictures; ++i)
        mPictures[i] = mManager->Find(L"m" + std::to_wstring(mForward ? i + 1 : kPictures - i));
    mWhite = mManager->Find(L"S_White");
    mW = mManager->Find(L"w");
    Init();
    return 0;
}

void CRolikMemChange::SetWhite(float alpha)
{
    if (mWhite != nullptr)
        mWhite->SetAlpha(alpha);
    if (mW != nullptr)
        mW->SetAlpha(alpha);
}

int CRolikMemChange::Start()
{
    mClock = 0.0f;
    StartShot(true);
    for (dvkgame::CBaseGeometryObject* picture : mPictures)
        if (picture != nullptr)
            picture->SetAlpha(0.0f);
    if (mPictures[0] != nullptr)
        mPictures[0]->SetAlpha(1.0f);
    SetWhite(1.0f);
    return 0;
}

int CRolikMemChange::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    UpdateShot(dt, cursor);
    mClock += dt;
    float start = 0.0f;
    // `start` sums the durations before picture i: slot 1 covers 1 to 1.5 s, slot 2 from 1.5 to
    // about 1.83 s. Each span leaves out its end, so two pictures are not up together at a cut.
    for (int i = 0; i < kPictures; ++i)
    {
        dvkgame::CBaseGeometryObject* picture = mPictures[i];
        const float d = Duration(i);
        if (start <= mClock && mClock < start + d)
        {
            const float f = (mClock - start) / d;
            if (picture != nullptr)
            {
                picture->SetAlpha(1.0f);
                const float s = 1.2f - 0.2f * f;
                picture->SetScale({s, s, s});
            }
            // The alpha falls from 0.5 to 0 over the first nine tenths and climbs back to 0.5 in
            // the last, so it meets the next picture's 0.5 without a jump. At f = 0.45 and at f =
            // 0.95 it is 0.25.
            SetWhite(f >= 0.9f ? (f - 0.9f) * 0.5f / 0.1f : (1.0f - f / 0.9f) * 0.5f);
        }
        else if (picture != nullptr)
            picture->SetAlpha(0.0f);
        start += d;
    }
    // After the loop `start` is the whole length, about 2.93 s; from then on no span matches and
    // the pictures are hidden.
    if (start <= mClock && mWhite != nullptr)
        mWhite->SetAlpha(1.0f);
    if (mManager->mTime < mManager->mClock)
        SetFadeColor(mManager->mEndColor);
    return 0;
}
