// The dialog portrait: character, state bits and slide.
#include "Personages/BasePersonag.h"

#include <dvkgame/BaseGeometryObject.h>
#include <plat/wstr.h>

namespace
{
// Both slides advance at 1.5 units a second, so an opening lasts 0.5 / 1.5, about 0.33 s, and a
// closing 0.4 / 1.5, about 0.27 s.
constexpr float kSlideSpeed = 1.5f;
constexpr float kOpenEnd = 0.5f;
constexpr float kCloseEnd = 0.4f;
constexpr int kShown = 1;
} // namespace

CBasePersonag::CBasePersonag(dvkgame::CGameCore* core, SPersonagSide side)
    : dvkgame::CBaseObject(core), mSide(std::move(side))
{
    // Each character gets an empty model slot, so a character index is also a valid index into
    // mModels and a missing model reads as null.
    mModels.resize(mSide.characters.size());
}

CBasePersonag::~CBasePersonag()
{
    Release(0);
}

int CBasePersonag::Release(int /*flags*/)
{
    for (auto& model : mModels)
        model.reset();
    return 0;
}

int CBasePersonag::Init()
{
    Release(0);
    return 1;
}

int CBasePersonag::GetStateMask(const std::wstring& state) const
{
    return plat::IEqualsAscii(state, L"Def") ? kShown : 0;
}

int CBasePersonag::GetMoveCode(const std::wstring& move) const
{
    if (plat::IEqualsAscii(move, L"Open"))
        return 1;
    if (plat::IEqualsAscii(move, L"Close"))
        return 2;
    return 0;
}

int CBasePersonag::GetPersonagIndex(const std::wstring& name) const
{
    for (size_t i = 0; i < mSide.characters.size(); ++i)
        if (plat::IEqualsAscii(mSide.characters[i], name))
            return int(i);
    return -1;
}

int CBasePersonag::SetPersonag(const std::wstring& name)
{
    mCharacter = GetPersonagIndex(name);
    return mCharacter;
}

void CBasePersonag::SetState(const std::wstring& state)
{
    if (state.empty())
        return;
    const int mask = GetStateMask(state);
    mState = state[0] == L'+' ? (mState | mask) : mask;
    Update(0.0f, nullptr);
}

// Starts a slide, or ignores an empty name or the move already in force, so repeating "Open" does
// not restart it. An unknown name gives code 0, which halts the slide where it stands.
void CBasePersonag::SetMove(const std::wstring& move)
{
    if (move.empty())
        return;
    const int code = GetMoveCode(move);
    if (code == mMove)
        return;
    if (code == 1)
    {
        mSlideStart = mSide.openStart;
        mPosition = mSlideStart;
        mSlideEnd = mSide.openEnd;
        mScale = {1.0f, 1.0f, 1.0f};
        mAlpha = 1.0f;
        mSlide = 0.0f;
    }
    else if (code == 2)
    {
        // Closing starts from wherever the portrait is now, so interrupting an opening causes no
        // jump.
        mSlideStart = mPosition;
        mSlideEnd = mSide.closeEnd;
        mSlide = 0.0f;
    }
    mMove = code;
    // A zero time step puts the model at the slide's start at once instead of a frame later.
    Update(0.0f, nullptr);
}

// With mMove back at 0, the next "Open" counts as a new move even if the last one was also "Open".
int CBasePersonag::Reset()
{
    mMove = 0;
    mState = 0;
    mPosition = {0.0f, 0.0f, 0.0f};
    mScale = {1.0f, 1.0f, 1.0f};
    mAlpha = 1.0f;
    mCharacter = -1;
    return 0;
}

dvkgame::CBaseGeometryObject* CBasePersonag::ShownModel() const
{
    if (mCharacter < 0 || size_t(mCharacter) >= mModels.size() || (mState & kShown) == 0)
        return nullptr;
    return mModels[size_t(mCharacter)].get();
}

int CBasePersonag::Update(float dt, dvkgame::CMouseCursor* /*cursor*/)
{
    if (mMove != 1 && mMove != 2)
        return 0;
    const float limit = mMove == 1 ? kOpenEnd : kCloseEnd;
    mSlide += kSlideSpeed * dt;
    const bool sliding = mSlide < limit;
    // Clamping makes k exactly 1 at the end, so the portrait stops on mSlideEnd whatever the frame
    // time.
    if (!sliding)
        mSlide = limit;
    // Scales progress to 0..1 for either move. Opening with dt 0.1 gives mSlide 0.15 and k 0.3, so
    // a slide from x -692 to -412 stands at -608.
    const float k = mMove == 1 ? 2.0f * mSlide : mSlide / kCloseEnd;
    mPosition = mSlideStart * (1.0f - k) + mSlideEnd * k;
    if (dvkgame::CBaseGeometryObject* model = ShownModel())
    {
        model->SetPosition3D(mPosition);
        model->SetScale(mScale);
        model->SetAlpha(mAlpha);
    }
    return sliding ? 1 : 0;
}

void CBasePersonag::Render()
{
    if (dvkgame::CBaseGeometryObject* model = ShownModel())
        model->Render();
}
