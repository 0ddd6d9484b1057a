// Mini-game 47, two rings of balls.
#include "MiniGame/MiniGame47.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "MiniGame/CursorPin.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/win32types.h>

#include <algorithm>
#include <cmath>

namespace
{
// Runs a puzzle of two crossing rings, turned by dragging until the balls of each colour lie in
// one run and have turned to stone. A CBall is a carrier bound to one ring; at the crossings two
// carriers meet, and TakeCrossings hands the ball's parts and colour to the ring about to turn. It
// therefore runs after mActiveRing is chosen and before TurnRing. SnapRing then starts the
// settling that UpdateAngle completes. After a reset Shuffle drives the same steps ten times
// before HandleInput gets the mouse.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame47";
constexpr const wchar_t* kModels = L"minigame_Balls.DVKM";
constexpr const wchar_t* kSettleSound = L"47_NE_Put_1";
// A step this large has crossed the seam of the direction angles.
constexpr float kSeamStep = 5.969026f;
constexpr float kGrabReach = 34.0f;
constexpr int kStoneBalls = 38;
// Init loads entry s into slot s of mStone, so this order has to match the slot indices used in
// DrawBall.
constexpr std::array<const wchar_t*, 5> kStoneNames{L"Shar_kamen_uzor", L"Shar_kamen_shadow_02",
                                                    L"Shar_kamen_shadow_01", L"Shar_kamen_kontur",
                                                    L"Shar_kamen_blik"};

float PlaneDistance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

float WrapAngle(float angle)
{
    if (angle < 0.0f)
        angle += CMiniGame47::kTwoPi;
    if (angle > CMiniGame47::kTwoPi)
        angle -= CMiniGame47::kTwoPi;
    return angle;
}

// Keeps the model's own y, so the layers of a ball stay at their own heights.
void PlaceAt(dvkgame::CStaticObject3D* model, const dvkmath::Vec3f& at)
{
    if (model)
        model->SetPosition3D({at.x, model->GetPosition3D().y, at.z});
}
} // namespace

// Saves the old position in mStart before moving, because DrawBall rolls the pattern by the
// difference.
void CMiniGame47::CBall::PlaceOnRing(const dvkmath::Vec3f& centre)
{
    mStart = mPosition;
    mPosition = {centre.x + kRadius * std::cos(mAngle), centre.y, centre.z + kRadius * std::sin(mAngle)};
}

// mMoveProgress is 0 at rest and climbs from 0.01 while settling. The step that reaches 1 still
// uses the curve; the call after it puts the ball exactly on its target.
void CMiniGame47::CBall::UpdateAngle(float dt, const dvkmath::Vec3f& centre, int& settleSound)
{
    if (mMoveProgress <= 0.0f)
        return;
    if (mMoveProgress < 1.0f)
    {
        mMoveProgress += mMoveSpeed * dt;
        // Eases in and out: at progress 0.5 the cosine is 0 and the ball is halfway between start
        // and target.
        mAngle = mAngleStart + (mAngleTarget - mAngleStart) * (1.0f - std::cos(kPi * mMoveProgress)) / 2.0f;
        PlaceOnRing(centre);
        return;
    }
    // All balls share this latch, so a ring that settles together sounds once, until a press or a
    // reset clears it.
    if (!settleSound)
    {
        settleSound = 1;
        // Louder the farther the ring settled: half a place gives about 1.8, which the sound layer
        // clips to full volume.
        if (gSoundSystem)
        {
            gSoundSystem->SetSoundVolume(kSettleSound, std::fabs(mAngleStart - mAngleTarget) / 0.087f);
            gSoundSystem->PlaySound(kSettleSound, 0.0f, 1);
        }
    }
    mAngle = mAngleTarget;
    PlaceOnRing(centre);
    mMoveProgress = 0.0f;
}

CMiniGame47::CMiniGame47(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mBack.mModel);
    for (int i = 0; i < kBalls; ++i)
    {
        CBall& ball = mBalls[size_t(i)];
        ball.mIndex = i;
        ball.mRing = i / kPlaces;
        // Empty slots are registered too, since a ball loaded for one carrier may sit in another's
        // slot when the parts are released.
        for (auto*& part : ball.mParts)
            mObjects.Register(part);
        for (auto*& part : ball.mStone)
            mObjects.Register(part);
    }
    SetName(L"MiniGame47");
}

CMiniGame47::~CMiniGame47()
{
    CMiniGame47::Release(0);
}

int CMiniGame47::Release(int /*flags*/)
{
    // The parts wander between the balls at the crossings, but each stays in exactly one registered slot.
    mObjects.ReleaseAll();
    // mSaved holds second copies of the same pointers, so it is cleared and not released;
    // otherwise it would point at models already gone.
    for (CBall& ball : mBalls)
        ball.mSaved = {};
    return 0;
}

int CMiniGame47::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    // The loop below adds to these counts, so a repeated Init has to start from zero.
    mColourCounts = {};
    auto model = [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name, int line)
    { return LoadGameModel(slot, kModels, name, kSource, line); };
    if (!model(mBack.mModel, L"Fon", __LINE__))
        return E_FAIL;
    for (int i = 0; i < kBalls; ++i)
    {
        CBall& ball = mBalls[size_t(i)];
        ball.mColour = kNone;
        // These two carriers start empty, because at each crossing two carriers share one spot and
        // a single ball lies there.
        if (i != kTopCrossing && i != kBottomCrossing)
        {
            // Colours alternate by index: ring 0 gets 0 and 1, ring 1 gets 2 and 3, and an odd i
            // takes the odd colour.
            ball.mColour = (ball.mRing == 0 ? 0 : 2) + i % 2;
            ++mColourCounts[size_t(ball.mColour)];
            const std::wstring& body = mBodyNames[size_t(ball.mColour)];
            const std::wstring names[kParts] = {body, body + L"_shadow_01", body + L"_blik",
                                                body + L"_shadow_02",
                                                ball.mColour == 0 ? body + L"__uzor" : body + L"_uzor"};
            for (int p = 0; p < kParts; ++p)
                if (!model(ball.mParts[size_t(p)], names[p], __LINE__))
                    return E_FAIL;
        }
        // The empty carriers get stone models as well: these stay with the carrier, which may
        // later be handed a ball that is already stone.
        for (size_t s = 0; s < kStoneNames.size(); ++s)
        {
            if (!model(ball.mStone[s], kStoneNames[s], __LINE__))
                return E_FAIL;
            ball.mStone[s]->SetRender2D(0);
        }
        ball.mHomeAngle = float(i % kPlaces) * kPlaceAngle;
        const dvkmath::Vec3f& centre = kCentres[size_t(ball.mRing)];
        ball.mHome = {centre.x + kRadius * std::cos(ball.mHomeAngle), centre.y,
                      centre.z + kRadius * std::sin(ball.mHomeAngle)};
        for (EPart p : {kBody, kLowerShadow, kPattern, kShadow})
            if (ball.mParts[p])
                ball.mParts[p]->SetRender2D(0);
        ball.mMoveSpeed = 4.0f;
        // Taken after loading. ResetGame deals the parts back from this copy, however the
        // crossings have moved them since.
        ball.mSaved = ball.mParts;
        ball.mStartColour = ball.mColour;
    }
    LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml");
    ResetGame();
    return 0;
}

void CMiniGame47::ResetGame()
{
    for (CBall& ball : mBalls)
    {
        ball.mParts = ball.mSaved;
        ball.mColour = ball.mStartColour;
        ball.mStoneFlag = 0;
        ball.mStoneProgress = 0.0f;
        ball.mHover = 0;
        ball.mPatternMatrix = dvkmath::Mat4f::Identity();
        ball.mMoveProgress = 0.0f;
        ball.mStart = ball.mPosition = ball.mHome;
        ball.mAngle = ball.mHomeAngle;
    }
    mAngleStep = 0.0f;
    mInputLock = 0;
    mSettleSound = mStoneSound = 0;
    mActiveRing = 0;
    mCrossingChoice = 0;
    mShuffleProgress = 0.01f;
    mShuffleCount = 10;
}

int CMiniGame47::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetGame();
    return 0;
}

int CMiniGame47::PlaceOf(float angle)
{
    // The modulo turns an angle that rounds up to a full turn into place 0.
    return int(std::lround(angle / kPlaceAngle)) % kPlaces;
}

bool CMiniGame47::AnySettling() const
{
    return std::any_of(mBalls.begin(), mBalls.end(), [](const CBall& ball) { return ball.IsSettling(); });
}

float CMiniGame47::FlatDistance(int a, int b) const
{
    return PlaneDistance(mBalls[size_t(a)].mPosition, mBalls[size_t(b)].mPosition);
}

void CMiniGame47::TurnRing()
{
    float step = mAngleStep;
    // When the direction crosses the seam, a small move looks like almost a whole turn: from 3.1
    // to -3.1 the step is -6.2, and adding a turn leaves about 0.083.
    if (std::fabs(step) >= kSeamStep)
        step += step > 0.0f ? -kTwoPi : kTwoPi;
    for (CBall& ball : mBalls)
    {
        if (ball.mRing != mActiveRing)
            continue;
        ball.mAngle = WrapAngle(ball.mAngle + step);
        ball.PlaceOnRing(kCentres[size_t(mActiveRing)]);
    }
}

void CMiniGame47::SnapRing()
{
    for (CBall& ball : mBalls)
    {
        if (ball.mRing != mActiveRing)
            continue;
        // A ball above the limit tested next settles on a full turn and not on 0, which would send
        // it backwards round the whole ring.
        float target = kTwoPi;
        if (ball.mAngle <= 1.9f * kPi + kPlaceAngle / 2.0f)
            for (int m = 0; m < kPlaces; ++m)
                if (float(m) * kPlaceAngle > ball.mAngle - kPlaceAngle / 2.0f)
                {
                    // The first place above the angle less half a gap is the nearest one; a ball
                    // exactly midway goes to the higher place.
                    target = float(m) * kPlaceAngle;
                    break;
                }
        ball.mAngleTarget = target;
        ball.mAngleStart = ball.mAngle;
        // A value above 0 is what starts the settling in UpdateAngle.
        ball.mMoveProgress = 0.01f;
    }
    mInputLock = 0;
}

// Fills the empty carriers of the active ring from the other ring, so the turning ring takes the
// balls at the crossings along. Both rings have to stand on their places for the carriers to meet.
// A second call for the same ring changes nothing once its carriers are filled.
void CMiniGame47::TakeCrossings()
{
    for (CBall& taker : mBalls)
    {
        if (taker.mRing != mActiveRing || taker.mParts[kBody])
            continue;
        for (CBall& giver : mBalls)
        {
            if (giver.mRing == mActiveRing || PlaneDistance(giver.mPosition, taker.mPosition) >= 20.0f)
                continue;
            taker.mColour = giver.mColour;
            giver.mColour = kNone;
            taker.mParts = giver.mParts;
            // The parts move and are not shared: a pointer left in two slots would be drawn and
            // released twice.
            giver.mParts = {};
            taker.mStoneFlag = giver.mStoneFlag;
            giver.mStoneFlag = 0;
            taker.mStoneProgress = giver.mStoneProgress; // the giver's own fades out
            taker.mPatternMatrix = giver.mPatternMatrix;
            break;
        }
    }
}

// Home positions never change, so this tells whether a carrier stands at a crossing now, not
// whether it started there.
int CMiniGame47::GetCrossing(int ball) const
{
    const dvkmath::Vec3f& at = mBalls[size_t(ball)].mPosition;
    if (PlaneDistance(at, mBalls[kTopCrossing].mHome) < 10.0f)
        return 1;
    if (PlaneDistance(at, mBalls[kBottomCrossing].mHome) < 10.0f)
        return 2;
    return 0;
}

int CMiniGame47::FindPartner(int ball) const
{
    for (int i = 0; i < kBalls; ++i)
        if (mBalls[size_t(i)].mRing != mBalls[size_t(ball)].mRing && FlatDistance(i, ball) < 10.0f)
            return i;
    return -1;
}

void CMiniGame47::HandleInput(dvkgame::CMouseCursor* cursor)
{
    // Nothing is taken while balls settle, so mActiveRing keeps naming the ring that UpdateAngle
    // is moving.
    if (AnySettling())
        return;
    if (Pressed(0) && !mInputLock)
    {
        for (CBall& ball : mBalls)
        {
            if (PlaneDistance(ball.mPosition, mCursor) >= kGrabReach)
                continue;
            // At a crossing either ring could be meant, so the choice waits for the direction of
            // the drag. Elsewhere the ball's own ring is taken at once.
            mCrossingChoice = mCrossingIndex = GetCrossing(ball.mIndex);
            mPress = mLastDrag = mCursor;
            mInputLock = 1;
            if (!mCrossingChoice)
            {
                mActiveRing = ball.mRing;
                TakeCrossings();
            }
            PlayGameSound(L"47_WO_Take_2");
            break;
        }
        // An accepted press arms the settle sound again and cuts one still playing, even when it
        // hits no ball.
        mSettleSound = 0;
        if (gSoundSystem)
            gSoundSystem->StopSound(kSettleSound, 0.0f);
    }
    if (gInputSystem && gInputSystem->IsButton(0, 2) && mInputLock && !mEnded)
    {
        if (mCrossingChoice)
        {
            const float dx = mCursor.x - mLastDrag.x, dz = mCursor.z - mLastDrag.z;
            // Both signs are needed to tell the rings apart. mLastDrag stays at the press point
            // meanwhile, so slow movement adds up until both offsets differ from 0.
            if (dx == 0.0f || dz == 0.0f)
                return;
            // At the top a drag along the right ring moves x and z the same way, at the bottom opposite ways.
            const bool sameSign = (dx > 0.0f) == (dz > 0.0f);
            // At the top, dx = 3 and dz = 2 share a sign and choose ring 0; the same drag at the
            // bottom chooses ring 1.
            const int ring = (mCrossingChoice == 1) == sameSign ? 0 : 1;
            mCrossingChoice = 0;
            mActiveRing = ring;
            TakeCrossings();
            return;
        }
        const dvkmath::Vec3f& centre = kCentres[size_t(mActiveRing)];
        // The cursor is put back on the circle where it was pressed, in its present direction. The
        // angle step below depends on direction alone, so pulling towards or away from the centre
        // does not turn the ring.
        const float reach = PlaneDistance(mPress, centre);
        const float towards = std::atan2(mCursor.z - centre.z, mCursor.x - centre.x);
        PinCursor(cursor, {centre.x + reach * std::cos(towards), 0.0f, centre.z + reach * std::sin(towards)},
                  true);
        mAngleStep = std::atan2(centre.z - mCursor.z, centre.x - mCursor.x) -
                     std::atan2(centre.z - mLastDrag.z, centre.x - mLastDrag.x);
        // Shuffle leaves the speed at 40. Set back to 4, the ring settles in about a quarter of a
        // second after release.
        for (CBall& ball : mBalls)
            if (ball.mRing == mActiveRing)
                ball.mMoveSpeed = 4.0f;
        TurnRing();
        mLastDrag = mCursor;
        return;
    }
    if (Released(0) && mInputLock && !mEnded)
        SnapRing();
}

// Each count is one turn: about 0.165 s of spinning, a fast snap, then the change to the other
// ring. The change waits for the settling because the carriers at the crossings have to line up
// for TakeCrossings.
void CMiniGame47::Shuffle(float dt)
{
    if (mShuffleProgress < 1.0f)
    {
        // Each turn a little faster than the one before: the step is never reset.
        mShuffleProgress += 6.0f * dt;
        mAngleStep -= 2.0f * dt;
        TurnRing();
        if (mShuffleProgress >= 1.0f)
        {
            for (CBall& ball : mBalls)
                if (ball.mRing == mActiveRing)
                    ball.mMoveSpeed = 40.0f;
            SnapRing();
        }
        return;
    }
    if (AnySettling())
        return;
    mActiveRing = 1 - mActiveRing;
    TakeCrossings();
    --mShuffleCount;
    mShuffleProgress = 0.01f;
}

void CMiniGame47::UpdateStones(float dt)
{
    for (CBall& ball : mBalls)
    {
        if (ball.mStoneFlag)
        {
            // Turning to stone takes about 2 s. A carrier that has given its stone ball away keeps
            // the old progress with flag 0, so it fades below 1 here before Update counts the
            // stones.
            if (ball.mStoneProgress < 1.0f)
                ball.mStoneProgress += 0.5f * dt;
            else
            {
                ball.mStoneProgress = 1.0f;
                // A finished stone lets the sound play again for the next colour.
                mStoneSound = 0;
            }
        }
        else if (ball.mStoneProgress > 0.0f)
            ball.mStoneProgress -= 0.5f * dt;
    }
}

// Looks for a colour whose balls all lie in one unbroken run on a single ring, and marks them as
// stone. The mark then follows the ball from carrier to carrier until a reset.
void CMiniGame47::TestRuns()
{
    for (int colour = 0; colour < kColours; ++colour)
        for (int ring : {0, 1})
        {
            // An unused entry must not pass for a neighbour: -1 would be one apart from place 0 in
            // the wrap test, -2 is not.
            mRunList.fill(-2);
            size_t count = 0;
            for (int i = ring * kPlaces; i < (ring + 1) * kPlaces && count < mRunList.size(); ++i)
            {
                // A ball at a crossing belongs to both rings though one carrier holds it, so the
                // partner's colour counts as well.
                const int partner = GetCrossing(i) ? FindPartner(i) : -1;
                if (mBalls[size_t(i)].mColour == colour ||
                    (partner >= 0 && mBalls[size_t(partner)].mColour == colour))
                    mRunList[count++] = i;
            }
            const int n = mColourCounts[size_t(colour)];
            if (n < 2)
                continue;
            int pairs = 0;
            for (int l = 0; l + 1 < n; ++l)
                pairs += mRunList[size_t(l + 1)] - mRunList[size_t(l)] == 1;
            const int wrap = std::abs(mRunList[size_t(n - 1)] - mRunList[0]);
            // A run may pass the end of the ring. In ring 0, places 0, 1, kPlaces - 2 and kPlaces
            // - 1 give two plain pairs, and the wrap makes three, which is n - 1 for n = 4.
            pairs += wrap == 1 || wrap == kPlaces - 1;
            if (pairs != n - 1)
                continue;
            for (CBall& ball : mBalls)
                if (ball.mColour == colour && !ball.mStoneFlag)
                {
                    ball.mStoneFlag = 1;
                    if (!mStoneSound)
                    {
                        mStoneSound = 1;
                        PlayGameSound(L"47_RO_Prevraschenie");
                    }
                }
        }
}

int CMiniGame47::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    // No empty-slot check (BeginUpdate): the two empty balls' colour slots are null by design.
    CursorPoint(cursor, mCursor);
    RunEndTimer(mEnded, mEndTimer, dt);
    if (UpdateFrame(dt, cursor))
    {
        if (mShuffleCount > 0)
            Shuffle(dt);
        else
            HandleInput(cursor);
        UpdateStones(dt);
        // Read before UpdateAngle, so the run test waits for the frame after the last ball has
        // landed on its place.
        const bool idle = !AnySettling();
        for (CBall& ball : mBalls)
            ball.mHover = idle && PlaneDistance(ball.mPosition, mCursor) < kGrabReach ? 1 : 0;
        // Every ball gets the active ring's centre, which is right because only balls of that ring
        // can be settling.
        for (CBall& ball : mBalls)
            ball.UpdateAngle(dt, kCentres[size_t(mActiveRing)], mSettleSound);
        if (idle && !mInputLock)
            TestRuns();
    }
    int stones = 0;
    for (const CBall& ball : mBalls)
        stones += ball.mStoneProgress >= 1.0f;
    if (mEnded)
        return 0;
    if (stones == kStoneBalls)
    {
        mInputLock = 1;
        mEndTimer = 0.0f;
        mEnded = mWon = 1;
        return 0;
    }
    OpenAnim(dt);
    return 0;
}

void CMiniGame47::DrawBall(CBall& ball)
{
    const dvkmath::Vec3f& at = ball.mPosition;
    const float colour = 1.0f - ball.mStoneProgress, stone = ball.mStoneProgress;
    auto draw = [&](dvkgame::CStaticObject3D* model, float alpha)
    {
        PlaceAt(model, at);
        model->SetAlpha(alpha);
        model->Render();
    };
    draw(ball.mParts[kBody], colour);
    if (ball.mHover)
        ball.mParts[kBody]->RenderAsOverlay(0.7f);
    draw(ball.mParts[kShadow], colour);
    draw(ball.mParts[kGlint], colour);
    // The pattern rolls with the ball.
    if (!mEnded && (PlaneDistance(ball.mStart, at) > 0.1f || ball.IsSettling()))
    {
        // A travel of 68 units scrolls the pattern by 1, so moving 34 along x changes this entry
        // by -0.5. mStart then catches up, or the same move would be added again on the next draw.
        ball.mPatternMatrix.m[2][0] += (ball.mStart.x - at.x) / 68.0f;
        ball.mPatternMatrix.m[2][1] -= (ball.mStart.z - at.z) / 68.0f;
        ball.mStart = at;
    }
    const float u = ball.mPatternMatrix.m[2][0], v = ball.mPatternMatrix.m[2][1];
    ScrollTexture(u, v);
    PlaceAt(ball.mParts[kPattern], at);
    ball.mParts[kPattern]->Render();
    // The scroll is cleared after the layer that needs it, or the layers drawn next would be
    // shifted too.
    ScrollTexture(0.0f, 0.0f);
    ScrollTexture(u, v);
    draw(ball.mStone[kStonePattern], stone);
    ScrollTexture(0.0f, 0.0f);
    draw(ball.mStone[kStoneOutline], stone);
    if (ball.mHover)
        ball.mStone[kStonePattern]->RenderAsOverlay(0.7f);
    draw(ball.mStone[kStoneShadow], stone);
    draw(ball.mStone[kStoneGlint], stone);
}

void CMiniGame47::Render()
{
    if (!mBack.mModel)
        return;
    mBack.mModel->Render();
    // A separate pass, so that no lower shadow is drawn over a neighbouring ball.
    for (CBall& ball : mBalls)
        if (ball.mParts[kLowerShadow])
        {
            PlaceAt(ball.mParts[kLowerShadow], ball.mPosition);
            ball.mParts[kLowerShadow]->Render();
        }
    for (CBall& ball : mBalls)
    {
        // A carrier without a ball fails this test and draws nothing, not even the stone progress
        // it may still be fading out.
        const bool coloured =
            ball.mParts[kBody] && ball.mParts[kGlint] && ball.mParts[kShadow] && ball.mParts[kLowerShadow];
        if (coloured && ball.mParts[kPattern] && ball.mStone[kStonePattern] && ball.mStone[kStoneOutline] &&
            ball.mStone[kStoneShadow] && ball.mStone[kStoneGlint])
            DrawBall(ball);
    }
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
