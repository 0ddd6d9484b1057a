// The talking mouth.
#include "Roliki/RATalk.h"

#include <dvkcore/XmlAccess.h>
#include <dvkgame/BaseGeometryObject.h>
#include <plat/crt.h>

namespace
{
// Switches mouth models by their alpha: mNext is chosen one period ahead and becomes mShown at the
// next switch. Load fills the list, Reset picks the first mouth and Update does the switching.
// Names that were not found stay in the list as null, which SetAlphaOf passes over, so such a turn
// shows no mouth.
void SetAlphaOf(dvkgame::CBaseGeometryObject* model, float alpha)
{
    if (model != nullptr)
        model->SetAlpha(alpha);
}
} // namespace

void CRATalk::Init()
{
    mMouths.clear();
    mCount = 0;
}

int CRATalk::Load(TiXmlElement* element, unsigned long /*flags*/)
{
    Init();
    ReadTiming(element);
    ReadAttributeUpper(element, "Change", mChange);
    auto lookUp = [this](const TiXmlElement* child) -> dvkgame::CBaseGeometryObject*
    {
        std::wstring name;
        if (mModels == nullptr || !ReadAttributeUpper(child, "Name", name))
            return nullptr;
        auto found = mModels->find(name);
        return found != mModels->end() ? found->second : nullptr;
    };
    mIdle = nullptr;
    if (const TiXmlElement* idle = FirstChildElementUpper(element, "ModelInit"))
        mIdle = lookUp(idle);
    for (const TiXmlElement* m = IterateChildrenElementUpper(element, "Model", nullptr); m != nullptr;
         m = IterateChildrenElementUpper(element, "Model", m))
    {
        mMouths.push_back(lookUp(m));
        ++mCount;
    }
    return 0;
}

dvkgame::CBaseGeometryObject* CRATalk::RandomMouth() const
{
    // mCount must not be 0 here, as it is the divisor; both callers check it first.
    return mMouths[size_t(crt::rand() % mCount)];
}

int CRATalk::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    const float end = mStart + mLength;
    // One extra period after the end lets the last mouth give way to the idle one.
    if (mStart < mElapsed && mElapsed <= end + mChange)
    {
        mPhase += dt;
        if (mPhase >= mChange)
        {
            // Hiding comes before showing because both can be the same model, which must end up
            // visible.
            SetAlphaOf(mShown, 0.0f);
            SetAlphaOf(mNext, 1.0f);
            mShown = mNext;
            if (mElapsed + dt >= end || mCount == 0)
                mNext = mIdle;
            else
            {
                mNext = RandomMouth();
                // A repeat would hold one mouth for two periods, so the idle one is put between.
                if (mNext == mShown)
                    mNext = mIdle;
            }
            // The rest is carried over: 0.75 with a period of 0.7 leaves 0.05.
            mPhase -= mChange;
        }
        if (mElapsed + dt >= end + mChange)
        {
            SetAlphaOf(mShown, 0.0f);
            SetAlphaOf(mIdle, 1.0f);
        }
    }
    mElapsed += dt;
    return 0;
}

int CRATalk::Reset()
{
    mElapsed = 0.0f;
    mPhase = 0.0f;
    SetAlphaOf(mIdle, 1.0f);
    mShown = nullptr;
    mNext = mCount == 0 ? mIdle : RandomMouth();
    for (dvkgame::CBaseGeometryObject* mouth : mMouths)
        SetAlphaOf(mouth, 0.0f);
    return 0;
}
