// Mini-game 49, the balance.
#include "MiniGame/MiniGame49.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "Utilities.h"

#include <dvkcore/InputSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>

namespace
{
// Runs a coin-weighing puzzle in which clicks pick up, drop or send back coins, and every change
// of load swings a simulated beam. Init loads the models and reads the home positions from them,
// then ResetBoard builds the piles. Each Update handles the clicks first, then advances the beam
// and the coin flights, tests for the win, and lets PlacePieces copy the results to the models and
// picks. Take, Drop and GoHome keep the pan weights, stack offsets, draw order and mHolding in
// step, so a coin should change place only through them.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame49";
constexpr const wchar_t* kModels = L"Set2_MG_49.DVKM";
constexpr const wchar_t* kPicks = L"Set2_MG_49.DVKT";
constexpr float kPi = 3.1415927410125732f;

float ThicknessOf(int value)
{
    switch (value)
    {
    case 1:
        return 8.0f;
    case 2:
        return 10.0f;
    case 3:
        return 12.0f;
    default:
        return 14.0f;
    }
}

bool SameThickness(float a, float b)
{
    // The four thicknesses lie 2.0 apart, so a tolerance of 0.1 absorbs float error without mixing
    // two values.
    return std::fabs(a - b) < 0.1f;
}

// The first coin of the pile coin k belongs to.
int FirstOfValue(int k)
{
    // Relies on equal values standing side by side in kValues. For k = 5 (value 2) it steps back
    // over 4 to 3 and stops there, because coin 2 has value 1.
    int first = k;
    while (first > 0 && CMiniGame49::kValues[size_t(first - 1)] == CMiniGame49::kValues[size_t(k)])
        --first;
    return first;
}

// "<prefix><value>_<number>": the pile models count up in each pile, the pan model is one per value and
// the picks are "_01" for a pile's first coin and "_02" for the others.
std::wstring CoinName(const wchar_t* prefix, int k, int number)
{
    return plat::WFormat(L"%ls%d_%.2d", prefix, CMiniGame49::kValues[size_t(k)], number);
}
} // namespace

void CMiniGame49::CCap::Reset()
{
    // This clears the right pan's fixed weight too, so ResetBoard has to put it back afterwards.
    mWeight = 0;
    mPosition = mHome;
}

void CMiniGame49::CScale::UpdateBeam(float dt)
{
    mDiff = mLeftPan->mWeight - mRightPan->mWeight;
    if (mDiff != mLastDiff)
    {
        // A positive difference means the left side is heavier. The target depends on the sign
        // alone, so a difference of 1 tilts the beam as far as one of 10.
        mAngleTarget = mDiff == 0 ? 0.0f : (mDiff > 0 ? kTilt : -kTilt);
        mLastDiff = mDiff;
    }
    // A spring of 10 with damping of 5 is underdamped (25 < 4 * 10), so the beam overshoots its
    // target a little before it settles.
    mAccel = -10.0f * (mAngle - mAngleTarget) - 5.0f * mVelocity;
    mVelocity += mAccel * dt;
    mAngle += mVelocity * dt;
    mRightPan->mPosition.z = mArm * std::sin(mAngle) - 60.0f;
    // The half turn makes the left pan mirror the right: with a positive angle the right pan rises
    // above -60 and the left sinks by the same amount.
    mLeftPan->mPosition.z = mArm * std::sin(mAngle - kPi) - 60.0f;
}

CMiniGame49::CMiniGame49(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mCustomMenu = 1;
    mObjects.Register(mBack);
    for (auto*& knee : mKnees)
        mObjects.Register(knee);
    for (int k = 0; k < kCoins; ++k)
    {
        CCoin& coin = mCoins[size_t(k)];
        mObjects.Register(coin.mModel);
        mObjects.Register(coin.mModel2);
        mObjects.Register(coin.mPick);
        coin.mValue = kValues[size_t(k)];
        coin.mThickness = ThicknessOf(coin.mValue);
        // At this speed a flight from progress 0.01 to 1 takes about 0.99 / 8 = 0.12 seconds.
        coin.mMoveSpeed = 8.0f;
    }
    for (CCap& pan : mPans)
    {
        mObjects.Register(pan.mModel);
        mObjects.Register(pan.mPick);
    }
    for (CModel& leaf : mLeaves)
        mObjects.Register(leaf.mModel);
    mBeam.mRightPan = &mPans[kRightPan];
    mBeam.mLeftPan = &mPans[kLeftPan];
    SetName(L"MiniGame49");
}

CMiniGame49::~CMiniGame49()
{
    CMiniGame49::Release(0);
}

int CMiniGame49::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    auto model = [&](dvkgame::CStaticObject3D*& slot, const std::wstring& name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    auto pick = [&](dvkgame::CTriangleObject3D*& slot, const std::wstring& name)
    { return LoadGamePick(slot, kPicks, name, kSource, __LINE__); };
    for (int i = 0; i < kLeaves; ++i)
    {
        CModel& leaf = mLeaves[size_t(i)];
        if (!model(leaf.mModel, plat::WFormat(L"List_%.2d", i + 1)))
            return E_FAIL;
        leaf.mSwing = 1;
        leaf.mModel->SetRender2D(0);
        // Random starting phases keep the leaves from swinging in step.
        leaf.mSwingPhase = RandomFloat();
    }
    if (!model(mBack, L"S_back"))
        return E_FAIL;
    // The number restarts in each pile: coin 4 has value 2 and its pile begins at 3, so it loads
    // "moneta_2_02".
    for (int k = 0; k < kCoins; ++k)
        if (!model(mCoins[size_t(k)].mModel, CoinName(L"moneta_", k, k - FirstOfValue(k) + 1)))
            return E_FAIL;
    for (int k = 0; k < kCoins; ++k)
        if (!model(mCoins[size_t(k)].mModel2, CoinName(L"TL_moneta_", k, 1)))
            return E_FAIL;
    for (int k = 0; k < kCoins; ++k)
        if (!pick(mCoins[size_t(k)].mPick, CoinName(L"TL_moneta_", k, k == FirstOfValue(k) ? 1 : 2) + L"_T"))
            return E_FAIL;
    if (!model(mPans[kLeftPan].mModel, L"chasha_left") || !model(mPans[kRightPan].mModel, L"chasha_right") ||
        !pick(mPans[kLeftPan].mPick, L"chasha_left_T") || !pick(mPans[kRightPan].mPick, L"chasha_right_T"))
        return E_FAIL;
    // The larger pick shape lets a coin be dropped slightly beside the pan and still land on it.
    for (CCap& pan : mPans)
        pan.mPick->SetScale(1.4f, 1.4f, 1.4f);
    if (!model(mKnees[0], L"koleno_left") || !model(mKnees[1], L"koleno_right"))
        return E_FAIL;
    for (int k = 0; k < kCoins; ++k)
    {
        CCoin& coin = mCoins[size_t(k)];
        // Every coin of a pile shares the position of the pile's first model. It must be read
        // before ResetBoard, whose PlacePieces call moves the models.
        coin.mHome = mCoins[size_t(FirstOfValue(k))].mModel->GetPosition3D();
        coin.mModel->SetRender2D(0);
        coin.mModel2->SetRender2D(0);
    }
    for (CCap& pan : mPans)
    {
        pan.mHome = pan.mModel->GetPosition3D();
        pan.mModel->SetRender2D(0);
    }
    // The arm is the pan's distance from the origin in the x-z plane; y is dropped because the
    // beam moves the pans only in z.
    dvkmath::Vec3f arm = mPans[kRightPan].mModel->GetPosition3D();
    arm.y = 0.0f;
    mBeam.mArm = Vec3Length(arm);
    LoadMenu(L"Data\\MiniGame\\MGButtons_2.xml");
    ResetBoard();
    return 0;
}

void CMiniGame49::ResetBoard()
{
    mHolding = 0;
    for (int k = 0; k < kCoins; ++k)
    {
        CCoin& coin = mCoins[size_t(k)];
        coin.mPosition = coin.mHome;
        coin.mPlaced = coin.mHeld = coin.mHover = 0;
        coin.mMoveProgress = 0.0f;
        coin.mState = 0;
        coin.mIndex = -1;
        coin.mStackOffset = 0.0f;
        mDrawOrder[size_t(k)] = k;
    }
    for (CCap& pan : mPans)
        pan.Reset();
    // Must follow the pan resets. The last difference is set to 0 below, so the first UpdateBeam
    // sees 0 - 2 = -2 as a change and begins to tilt.
    mPans[kRightPan].mWeight = 2;
    mBeam.mAngle = mBeam.mAngleTarget = mBeam.mVelocity = mBeam.mAccel = 0.0f;
    mBeam.mDiff = mBeam.mLastDiff = 0;
    // Each value's coins stand one on another above their common home.
    int run = 0;
    for (int k = 0; k < kCoins; ++k)
    {
        CCoin& coin = mCoins[size_t(k)];
        // Coins 3, 4 and 5, each 10 thick, are raised by 0, 10 and 20; coin 6 has another
        // thickness and starts again at 0.
        run = k > 0 && SameThickness(mCoins[size_t(k - 1)].mThickness, coin.mThickness) ? run + 1 : 0;
        coin.mPosition.z += float(run) * coin.mThickness;
        coin.mStart = coin.mTarget = coin.mPosition;
    }
    PlacePieces();
}

int CMiniGame49::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetBoard();
    return 0;
}

int CMiniGame49::CoinUnderCursor() const
{
    for (int i = kCoins - 1; i >= 0; --i)
    {
        const CCoin& coin = mCoins[size_t(mDrawOrder[size_t(i)])];
        float height = 0.0f;
        if (coin.mPick->PickOrthoPointY(mCursor, height))
            return mDrawOrder[size_t(i)];
    }
    return -1;
}

int CMiniGame49::HeldCoin() const
{
    for (int k = kCoins - 1; k >= 0; --k)
        if (mCoins[size_t(k)].mHeld)
            return k;
    return -1;
}

void CMiniGame49::BringToFront(int coin)
{
    auto at = std::find(mDrawOrder.begin(), mDrawOrder.end(), coin);
    // Moves the coin to the end and keeps the order of the rest: with 0, 1, 2, 3, bringing 1
    // forward gives 0, 2, 3, 1.
    if (at != mDrawOrder.end())
        std::rotate(at, at + 1, mDrawOrder.end());
}

void CMiniGame49::Take(CCoin& coin)
{
    // The coins above it in its stack slide down by its thickness.
    for (CCoin& other : mCoins)
    {
        // On a pan the stack is all coins with the same pan index, whatever their value; off the
        // pans it is the unheld coins of equal thickness.
        const bool sameStack =
            coin.mPlaced ? other.mPlaced && other.mIndex == coin.mIndex
                         : SameThickness(other.mThickness, coin.mThickness) && !other.mPlaced && !other.mHeld;
        if (&other == &coin || !sameStack || other.mPosition.z <= coin.mPosition.z)
            continue;
        other.mStart = other.mPosition;
        other.mTarget = other.mPosition - dvkmath::Vec3f{0.0f, 0.0f, coin.mThickness};
        // CModel's tween runs only while its progress is above 0, so a small positive value starts
        // it.
        other.mMoveProgress = 0.01f;
        // The offset drops with the target; otherwise PlacePieces would lift a coin on a pan back
        // up once its slide ended.
        other.mStackOffset -= coin.mThickness;
    }
    if (coin.mPlaced)
    {
        coin.mPlaced = 0;
        // The weight comes off while mIndex still names the pan.
        mPans[size_t(coin.mIndex)].mWeight -= coin.mValue;
        coin.mIndex = -1;
    }
    coin.mState = 0;
    coin.mHeld = 1;
    coin.mStackOffset = 0.0f;
    mHolding = 1;
    // The limits lie midway between the thicknesses 8, 10, 12 and 14.
    const wchar_t* sound = coin.mThickness < 9.0f    ? L"49_Moneta_1"
                           : coin.mThickness < 11.0f ? L"49_Moneta_2"
                           : coin.mThickness < 13.0f ? L"49_Moneta_3"
                                                     : L"49_Moneta_4";
    PlayGameSound(sound);
}

void CMiniGame49::Drop(CCoin& coin)
{
    for (int p = 0; p < 2; ++p)
    {
        CCap& pan = mPans[size_t(p)];
        float height = 0.0f;
        if (!pan.mPick->PickOrthoPointY(coin.mPosition, height))
            continue;
        coin.mStackOffset = 0.0f;
        // Take has set this coin's own index to -1, so it is not counted. Over coins of value 1
        // and 3 the offset is 8 + 12 = 20.
        for (const CCoin& other : mCoins)
            if (other.mIndex == p)
                coin.mStackOffset += other.mThickness;
        coin.mIndex = p;
        coin.mStart = coin.mPosition;
        coin.mTarget = pan.mModel->GetPosition3D() + dvkmath::Vec3f{0.0f, 0.0f, coin.mStackOffset};
        coin.mPlaced = 1;
        coin.mMoveProgress = 0.01f;
        // The weight counts from the drop, so the beam starts to move while the coin is still in
        // flight.
        pan.mWeight += coin.mValue;
        coin.mHeld = 0;
        BringToFront(int(&coin - mCoins.data()));
        mHolding = 0;
        coin.mState = 1;
        return;
    }
    GoHome(coin);
}

void CMiniGame49::GoHome(CCoin& coin)
{
    coin.mStackOffset = 0.0f;
    // The coin is still marked as held here and so leaves itself out of the sum. With two coins of
    // value 2 at home it lands at 10 + 10 = 20.
    for (const CCoin& other : mCoins)
        if (SameThickness(other.mThickness, coin.mThickness) && !other.mPlaced && !other.mHeld)
            coin.mStackOffset += other.mThickness;
    coin.mTarget = coin.mHome + dvkmath::Vec3f{0.0f, 0.0f, coin.mStackOffset};
    coin.mStart = coin.mPosition;
    coin.mHeld = 0;
    coin.mMoveProgress = 0.01f;
    BringToFront(int(&coin - mCoins.data()));
    mHolding = 0;
    PlayGameSound(L"49_Fly_1");
}

void CMiniGame49::HandleInput()
{
    const int held = HeldCoin();
    if (Pressed(1) && held >= 0)
    {
        GoHome(mCoins[size_t(held)]);
        return;
    }
    if (!Pressed(0))
        return;
    // After the win mHolding is 1 with no coin held, so neither branch acts and clicks change
    // nothing.
    if (!mHolding)
    {
        const int under = CoinUnderCursor();
        if (under >= 0)
            Take(mCoins[size_t(under)]);
    }
    else if (held >= 0)
        Drop(mCoins[size_t(held)]);
}

void CMiniGame49::PlacePieces()
{
    for (CCap& pan : mPans)
    {
        if (pan.mModel)
            pan.mModel->SetPosition3D(pan.mPosition);
        if (pan.mPick)
            pan.mPick->SetPosition3D(pan.mPosition);
    }
    for (CCoin& coin : mCoins)
    {
        // A landed coin takes its height from the moving pan. One in flight is left out, so that
        // its tween keeps control of z.
        if (coin.mPlaced && !coin.mHeld && coin.mMoveProgress <= 0.0f)
            coin.mPosition.z = mPans[size_t(coin.mIndex)].mPosition.z + coin.mStackOffset;
        for (dvkgame::CBaseGeometryObject* part : {static_cast<dvkgame::CBaseGeometryObject*>(coin.mModel),
                                                   static_cast<dvkgame::CBaseGeometryObject*>(coin.mModel2),
                                                   static_cast<dvkgame::CBaseGeometryObject*>(coin.mPick)})
            if (part)
                part->SetPosition3D(coin.mPosition);
    }
}

int CMiniGame49::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    // The balance goes on while the game closes.
    const bool input = UpdateFrame(dt, cursor);
    for (CModel& leaf : mLeaves)
        leaf.Update((RandomFloat() + 1.5f) * dt, 0, 0.1f);
    if (input)
        HandleInput();
    // Looked up after HandleInput, which may just have taken or released a coin.
    const int held = HeldCoin();
    for (CCoin& coin : mCoins)
        coin.mHover = 0;
    if (held < 0 && input)
    {
        const int under = CoinUnderCursor();
        if (under >= 0)
            mCoins[size_t(under)].mHover = 1;
    }
    if (held >= 0)
        mCoins[size_t(held)].mPosition = mCursor;
    mBeam.UpdateBeam(dt);
    for (int k = kCoins - 1; k >= 0; --k)
    {
        CCoin& coin = mCoins[size_t(k)];
        // Progress stays above 1 for a single frame, until the Update below resets it to 0, so
        // this test must come first for the landing sound to play once.
        if (coin.mMoveProgress > 1.0f && coin.mState == 1)
            PlayGameSound(L"49_Moneta_in");
        coin.Update(dt, 0, 1.0f);
    }
    bool allPlaced = true;
    for (const CCoin& coin : mCoins)
        allPlaced = allPlaced && coin.mPlaced;
    // The coins total 28 and the fixed weight adds 2, so each side must reach 15: all 15 in coins
    // on the left, 13 on the right. Equal weights can occur while the beam still swings, hence the
    // tests on its motion.
    if (!mEnded && mPans[kLeftPan].mWeight == mPans[kRightPan].mWeight && allPlaced &&
        std::fabs(mBeam.mVelocity) < 0.01f && mBeam.mAccel < 0.01f &&
        std::fabs(mBeam.mAngle - mBeam.mAngleTarget) < 0.01f)
    {
        mHolding = 1;
        mEndTimer = 0.0f;
        mEnded = mWon = 1;
    }
    // Runs after the beam and the tweens so that models and picks take this frame's positions.
    PlacePieces();
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame49::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    mBack->Render();
    for (CModel& leaf : mLeaves)
    {
        leaf.mModel->SetAngleAxisY(leaf.mPhase);
        leaf.mModel->Render();
    }
    PlacePieces();
    for (CCap& pan : mPans)
        pan.mModel->Render();
    for (int k : mDrawOrder)
    {
        CCoin& coin = mCoins[size_t(k)];
        // The held coin is drawn after RenderBase instead, so that it appears over the board.
        if (coin.mHeld)
            continue;
        dvkgame::CStaticObject3D* drawn = coin.mState == 0 ? coin.mModel : coin.mModel2;
        drawn->Render();
        if (coin.mHover)
            drawn->RenderAsOverlay(0.6f);
    }
    for (auto* knee : mKnees)
        knee->Render();
    RenderBase();
    const int held = HeldCoin();
    if (held >= 0)
        mCoins[size_t(held)].mModel->Render();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
