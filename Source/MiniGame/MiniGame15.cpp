// Mini-game 15, the magnet and key.
#include "MiniGame/MiniGame15.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "Utilities.h"

#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>

#include <cmath>

namespace
{
// Plays a key carried by a magnet that stands in for the mouse cursor. Update decides which
// pointer shows and calls MoveKey, which attaches or drops the key, moves it, tests it against the
// obstacle mesh and checks the goal. The key's motion lives in two points, mPosition and mStart:
// their difference is the speed, so setting both alike brings the key to rest. After the goal is
// reached MoveKey still runs to animate the key, but no longer moves it.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame15";
constexpr const wchar_t* kModels = L"Set2_MG_15.DVKM";
constexpr const wchar_t* kPicks = L"Set2_MG_15.DVKT";
const dvkmath::Vec3f kKeyStart{-32.0f, 260.0f, -316.0f};

float FlatDistance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    // Distance on the board; the cursor and the key may lie at different heights.
    return std::hypot(a.x - b.x, a.z - b.z);
}
} // namespace

CMiniGame15::CMiniGame15(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mObjects.Register(mScene.mModel);
    mObjects.Register(mGlass);
    mObjects.Register(mKey.mModel);
    mObjects.Register(mMagnet);
    mObjects.Register(mObstacles);
    mObjects.Register(mCloseArea);
    mObjects.Register(mSkipArea);
    SetName(L"MiniGame15");
}

CMiniGame15::~CMiniGame15()
{
    CMiniGame15::Release(0);
}

int CMiniGame15::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    if (!LoadGameModel(mScene.mModel, kModels, L"S_Back", kSource, __LINE__) ||
        !LoadGameModel(mGlass, kModels, L"Steklo", kSource, __LINE__) ||
        !LoadGameModel(mKey.mModel, kModels, L"Klych", kSource, __LINE__) ||
        !LoadGameModel(mMagnet, kModels, L"Magnit", kSource, __LINE__) ||
        !LoadGamePick(mObstacles, kPicks, L"T_predmets", kSource, __LINE__) ||
        !LoadGamePick(mCloseArea, kPicks, L"B_close_T", kSource, __LINE__) ||
        !LoadGamePick(mSkipArea, kPicks, L"B_skip_T", kSource, __LINE__))
        return E_FAIL;
    mKey.mModel->SetRender2D(0);
    mGoal = {-120.0f, 0.0f, 324.0f};
    if (LoadMenu(L"Data\\MiniGame\\MGButtons_5.xml") < 0)
        return E_FAIL;
    ResetKey();
    return 0;
}

void CMiniGame15::ResetKey()
{
    // Both points are set together, or the first free step would take their difference for speed.
    mKey.mPosition = mKey.mStart = kKeyStart;
    mVelocity = {};
    mAcceleration = {0.0f, 0.0f, -0.8f};
    Attached() = 0;
    mKey.mPulse = 0;
    mKey.mPhase = 0.0f;
    // Start can come here before a model is loaded.
    if (mKey.mModel)
        mKey.mModel->SetScale(1, 1, 1);
}

int CMiniGame15::Start()
{
    CBaseMiniGame::Start();
    mEndTime = 0.0f;
    mStarted = 1;
    mEnd = 0;
    ResetKey();
    return 0;
}

bool CMiniGame15::OnObstacle(const dvkmath::Vec3f& point) const
{
    float height = 0.0f;
    return mObstacles && mObstacles->PickOrthoPointY(point, height);
}

bool CMiniGame15::OverButtons(const dvkmath::Vec3f& point) const
{
    float height = 0.0f;
    return (mCloseArea && mCloseArea->PickOrthoPointY(point, height)) ||
           (mSkipArea && mSkipArea->PickOrthoPointY(point, height));
}

int CMiniGame15::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    CursorPoint(cursor, mCursor);
    // There is no return here, so the key goes on pulsing while the end timer runs.
    if (mEnd)
        RunEndTimer(mEnd, mEndTime, dt);
    const bool input = InputAllowed();
    UpdateBase(dt, cursor);
    if (input)
        HandleButtons();
    // Over the buttons and while the rules show, the ordinary cursor replaces the magnet; once the game
    // has faded out the cursor is given back.
    const bool magnet = input && !OverButtons(mCursor) &&
                        !(mHintButton && (mHintButton->GetEvent() & dvkgame::kGuiOver)) &&
                        !(mEnd && mCloseProgress > 1.0f);
    if (mMagnet)
        mMagnet->SetAlpha(magnet ? 1.0f : 0.0f);
    // The opposite of the magnet's alpha, so that one of the two pointers shows. A hidden magnet
    // does not drop the key, because MoveKey follows mCursor whenever input is allowed.
    if (cursor)
        cursor->SetVisible(magnet ? 0 : 1);
    if (input)
        MoveKey(dt, input);
    if (!mEnd)
        OpenAnim(dt);
    return 0;
}

// Without allowed input this is not called, so a falling key hangs where it is and goes on
// afterwards.
void CMiniGame15::MoveKey(float dt, bool /*input*/)
{
    dvkmath::Vec3f& key = mKey.mPosition;
    dvkmath::Vec3f& previous = mKey.mStart;
    const float reach = FlatDistance(key, mCursor);
    // Attaching and letting go share one limit of 10 units, and the flag makes each sound play on
    // the change alone. An attached key is less than 10 units from the cursor, so its jump below
    // stays under that length.
    if (reach < kReach && !Attached())
    {
        Attached() = 1;
        PlayGameSound(L"15_Key_magnit");
    }
    else if (reach >= kReach && Attached())
    {
        Attached() = 0;
        PlayGameSound(L"15_Key_fall");
    }
    if (Attached() || mEnd)
    {
        if (Attached() && !mEnd)
        {
            key.x = mCursor.x;
            key.z = mCursor.z;
        }
        // An obstacle holds the key at its last free place while the cursor moves on. Once the
        // cursor is 10 units away, the test above lets the key go.
        if (OnObstacle(key))
            key = previous;
        // Equal points mean no speed, so a key let go starts its fall from rest.
        previous = key;
    }
    else
    {
        // One step per frame: a key pulled away drops from rest and stops on the next obstacle below.
        mVelocity = key - previous;
        // The speed is in units per frame. With frames of 0.02 seconds each adds 0.016, so the key
        // drops 0.016, then 0.032, then 0.048.
        mVelocity += mAcceleration * dt;
        previous = key;
        key += mVelocity;
        if (OnObstacle(key))
            key = previous;
        else if (mKey.mModel)
            mKey.mModel->RotateAxisY(0.007f);
    }
    if (mKey.mPulse)
    {
        mKey.mPhase += 7.0f * dt;
        // The scale swings between 1 and 2, one swell in about 0.45 seconds.
        const float scale = std::fabs(std::sin(mKey.mPhase)) + 1.0f;
        if (mKey.mModel)
            mKey.mModel->SetScale(scale, scale, scale);
    }
    if (!mEnd)
    {
        // The height is dropped because the key lies at 260 and the goal at 0; that difference
        // alone would exceed the radius of 30.
        dvkmath::Vec3f flat{key.x, 0.0f, key.z}, toGoal;
        if (Vec3Length(Vec3Subtract(flat, toGoal, mGoal)) < kGoalRadius)
        {
            mKey.mPulse = 1;
            mEndTime = 0.0f;
            mEnd = 1;
            mWon = 1;
        }
    }
}

void CMiniGame15::Render()
{
    if (mScene.mModel)
        mScene.mModel->Render();
    if (mKey.mModel)
    {
        mKey.mModel->SetPosition3D(mKey.mPosition);
        mKey.mModel->Render();
    }
    // Drawn after the key, to lie over it.
    if (mGlass)
        mGlass->Render();
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
    // The magnet comes last because it acts as the cursor and must cover the buttons and the hint.
    if (mMagnet)
    {
        mMagnet->SetPosition3D({mCursor.x, 260.0f, mCursor.z});
        mMagnet->Render();
    }
}
