// Mini-game 26, the ball, the valves and the magnets.
#include "MiniGame/MiniGame26.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "MiniGame/Geometry.h"
#include "Utilities.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/ModelAnimation3D.h>
#include <dvkgame/ModelAnimationManager.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/crt.h>
#include <plat/win32types.h>

#include <cmath>

namespace
{
// Simulates a ball driven by devices that the player puts into sockets. Update runs the start
// button, flights and clicks once a frame, then feeds the elapsed time to PhysicsStep in fixed
// steps. PhysicsStep copies the devices and the ball into plain states for mg26::Step and copies
// the results back. A device is owned by one mover at a time: Step while carried, UpdateFlights
// while flying. The time the ball spends on the exit fills mExitProgress, which fades in the
// reward and ends the game at 1.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame26";
constexpr const wchar_t* kModels = L"minigame_figyru.DVKM";
constexpr const wchar_t* kPicks = L"minigame_figyru.DVKT";
// Gives 2000 particles per unit of dt for an active valve.
constexpr float kEmitStep = 0.0005f;
constexpr float kHeight = 260.0f;
// The valves' emission clocks run across frames and games.
std::array<float, 2> gEmitClocks{};

// Only the top byte changes: it falls from the byte for 0.25 at t 0 to the byte for 0 at t 1, over
// a constant 0x00001A.
uint32_t ParticleColorFadeDarkBlue(float t)
{
    return ChannelToByte(0.25f * (1.0f - t)) << 24 | 0x00001Au;
}

// Height has to be left out: sockets lie at y 0 and devices at kHeight, so a full distance would
// be 260 or more and no device would come within 30 of a socket.
float FlatDistance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool Picks(const dvkgame::CTriangleObject3D* pick, const dvkmath::Vec3f& at)
{
    float height = 0.0f;
    // A missing pick counts as a miss.
    return pick && pick->PickOrthoPointY(at, height);
}
} // namespace

// --- a device ---

void CMiniGame26::SDevice::Place()
{
    // Null parts are skipped because a device that isn't of kind 0 has no mAnim. The pick moves
    // along with the model, so clicks meet the device where it stands.
    for (dvkgame::CBaseGeometryObject* part : {static_cast<dvkgame::CBaseGeometryObject*>(mModel),
                                               static_cast<dvkgame::CBaseGeometryObject*>(mAnim),
                                               static_cast<dvkgame::CBaseGeometryObject*>(mPick)})
        if (part)
        {
            part->SetPosition3D(mPosition);
            part->SetDirection3D(mDirection);
        }
}

void CMiniGame26::SDevice::Render()
{
    // Repeated here because the physics steps can move a carried device after HandleClick has
    // placed it.
    Place();
    if (mModel)
        mModel->Render();
    if (mAnim)
        mAnim->Render();
}

// --- the game ---

CMiniGame26::CMiniGame26(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mCustomMenu = 1;
    SetName(L"MiniGame26");
    for (int i = 0; i < mg26::kDevices; ++i)
    {
        SDevice& device = mDevices[size_t(i)];
        device.mKind = mg26::kDeviceKinds[size_t(i)];
        device.mDirection = {mg26::kDeviceDirections[size_t(i)].x, 0.0f,
                             mg26::kDeviceDirections[size_t(i)].z};
        mObjects.Register(device.mModel);
        mObjects.Register(device.mPick);
        // The other kinds leave mAnim null for good; registered, it would count as an empty slot
        // and Render would draw nothing.
        if (device.mKind == 0)
            mObjects.Register(device.mAnim);
    }
    mObjects.Register(mBack.mModel);
    mObjects.Register(mBallModel);
    mObjects.Register(mExit);
    mObjects.Register(mReward);
    for (dvkgame::CStaticObject3D*& marker : mSocketMarkers)
        mObjects.Register(marker);
    mObjects.Register(mButtons);
}

CMiniGame26::~CMiniGame26()
{
    CMiniGame26::Release(0);
}

int CMiniGame26::Release(int /*flags*/)
{
    mObjects.ReleaseAll();
    // The button is a child of mButtons, which was released with the other objects, so the pointer
    // must not outlive it.
    mStartButton = nullptr;
    for (std::unique_ptr<PointsSystem>& pool : mPools)
        if (pool)
        {
            pool->Clear();
            pool->Destroy();
            pool.reset();
        }
    return 0;
}

dvkmath::Vec3f CMiniGame26::GetSocket(int s) const
{
    return {mg26::kSocketPoints[size_t(s)].x, 0.0f, mg26::kSocketPoints[size_t(s)].z};
}

int CMiniGame26::LiveParticles(int valve) const
{
    return mPools[size_t(valve)] ? mPools[size_t(valve)]->mCountLive : 0;
}

dvkmath::Vec3f CMiniGame26::GetStartButtonCentre() const
{
    // The centre is in screen coordinates, x and y, unlike board points, which use x and z.
    // Without a button it is the zero vector.
    if (!mStartButton)
        return {};
    const dvkmath::Rect2f r = mStartButton->GetRectScreen();
    return {(r.left + r.right) * 0.5f, (r.top + r.bottom) * 0.5f, 0.0f};
}

int CMiniGame26::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    for (size_t v = 0; v < mPools.size(); ++v)
    {
        SPointsSystemDesc& desc = mPoolDescs[v];
        // Starts from the defaults, so a second Init carries nothing over from the first.
        desc = SPointsSystemDesc{};
        desc.mCount = 1500;
        desc.mLifetime = 0.2f;
        desc.mForce = {};
        desc.mTexture = L"minigame_plitki_004_Oblaka.tga";
        desc.mSize = ParticleSizeTimes20;
        desc.mColor = ParticleColorFadeDarkBlue;
        mPools[v] = std::make_unique<PointsSystem>();
        // A pool that fails isn't fatal: the code that uses the pools checks for null and the game
        // runs without those particles.
        if (!mPools[v]->Init(desc))
            mPools[v].reset();
    }
    // Has to come before the loop below, which loads "Fun" into the valves' animations.
    if (gModelAnimationManager && !gModelAnimationManager->LoadAnimations(L"Data\\Animation\\AMG_26.xml"))
    {
        dvkcore::InitError(L"LoadAnimations AMG_26.xml failed!");
        dvkcore::ErrorAddFileAndLine(kSource, __LINE__);
        dvkcore::AddDebugError();
        return E_FAIL;
    }
    // The line is a parameter so that an error reports the call and not this lambda.
    auto model = [this](dvkgame::CStaticObject3D*& slot, const wchar_t* name, int line)
    { return LoadGameModel(slot, kModels, name, kSource, line); };
    auto pick = [this](dvkgame::CTriangleObject3D*& slot, const wchar_t* name, int line)
    { return LoadGamePick(slot, kPicks, name, kSource, line); };
    for (int i = 0; i < mg26::kDevices; ++i)
    {
        SDevice& device = mDevices[size_t(i)];
        if (device.mKind == 0)
        {
            device.mAnim = new dvkgame::CModelAnimation3D(gGameCore);
            device.mAnim->LoadAnimation(L"Fun", 3, 0);
            device.mAnim->SetLocationMatrix3D(device.mAnim->GetTransformFirstMesh(L"Fun"));
            device.mAnim->SetRender2D(0);
        }
        // The markers are loaded in the loop over devices but placed in a loop over sockets, so
        // kSockets must not be greater than kDevices.
        if (!model(mSocketMarkers[size_t(i)], L"points_01", __LINE__))
            return E_FAIL;
    }
    for (int s = 0; s < mg26::kSockets; ++s)
        mSocketMarkers[size_t(s)]->SetPosition3D(GetSocket(s));
    if (!model(mReward, L"2_chislo", __LINE__) || !model(mBack.mModel, L"S_back", __LINE__) ||
        !model(mBallModel, L"kryg", __LINE__))
        return E_FAIL;
    mBallModel->SetRender2D(0);
    if (!pick(mExit, L"T_exit", __LINE__))
        return E_FAIL;
    for (int i = 0; i < mg26::kDevices; ++i)
    {
        SDevice& device = mDevices[size_t(i)];
        const bool valve = device.mKind == 0;
        if (!model(device.mModel, valve ? L"1_Ventil_01" : L"1_Magnit_02", __LINE__) ||
            !pick(device.mPick, valve ? L"T_ventel_01" : L"T_magnit_01", __LINE__))
            return E_FAIL;
        device.mModel->SetRender2D(0);
        device.mPick->SetRender2D(0);
        // Homes must be set before ResetBoard, which puts the devices on them.
        device.mHome = {mg26::kDeviceHomes[size_t(i)].x, kHeight, mg26::kDeviceHomes[size_t(i)].z};
    }
    LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml");
    // Without its start button the game could never run: a failed form fails the game.
    if (!LoadOwnForm(mButtons, L"Data\\MiniGame\\MG26ButtonsMenu.xml", kSource, __LINE__))
        return E_FAIL;
    mStartButton = mButtons->GetChild(L"BStart");
    ResetBoard();
    return 0;
}

// Also lifts the lock on taking that a win leaves in mCarrying. mSocket and mSocketTaken describe
// the same fact from two sides and are cleared together; were only one reset, a socket could stay
// blocked with no device in it.
void CMiniGame26::ResetBoard()
{
    mAccumulator = 0.0f;
    mCarrying = 0;
    mBall = {mg26::kBallStartX, 0.0f, mg26::kBallStartZ};
    mVelocity = {};
    mExitProgress = 0.0f;
    mRunning = 0;
    for (size_t i = 0; i < mDevices.size(); ++i)
    {
        SDevice& device = mDevices[i];
        device.mCarried = device.mActive = 0;
        device.mFlight = 0.0f;
        if (device.mAnim)
            device.mAnim->PlayLoop(L"Fun", true, false, 0.0f, nullptr, nullptr);
        device.mPosition = device.mHome;
        device.mSocket = -1;
        device.Place();
    }
    for (std::unique_ptr<PointsSystem>& pool : mPools)
        if (pool)
            pool->Clear();
    mSocketTaken = {};
}

int CMiniGame26::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mAccumulator = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetBoard();
    return 0;
}

void CMiniGame26::EmitParticles(float dt)
{
    for (int v = 0; v < 2; ++v)
    {
        // Pool v belongs to device v + 1, so the valves must stay at indices 1 and 2 of the device
        // tables.
        const SDevice& valve = mDevices[size_t(v + 1)];
        PointsSystem* pool = mPools[size_t(v)].get();
        if (valve.mActive && pool)
        {
            float& clock = gEmitClocks[size_t(v)];
            clock += dt;
            // The rest below one step stays in the clock for the next frame: from 0, a dt of
            // 0.0012 emits two particles and keeps 0.0002.
            while (clock > kEmitStep)
            {
                clock -= kEmitStep;
                // r runs from 0 to 1, so the angle spreads by half of mConeAngle to either side of
                // the valve's direction. An r of 0.75 turns it by a quarter of the cone.
                const float r = float(crt::rand()) / 32767.0f;
                const float angle =
                    std::atan2(valve.mDirection.z, valve.mDirection.x) + (r - 0.5f) * valve.mConeAngle;
                dvkmath::Vec3f u{std::cos(angle), 0.0f, std::sin(angle)};
                Vec3Normalize(u);
                const int before = pool->mCountLive;
                pool->AddPoint(valve.mPosition + valve.mDirection * 10.0f, u * (3.5f * valve.mRange), 0.0f,
                               4000.0f);
                // The count tells whether AddPoint really added a particle. If it didn't, the last
                // entry is an older one and its axis must stay as it is.
                if (pool->mCountLive > before)
                    pool->mPoints[size_t(pool->mCountLive - 1)]->mAxis = valve.mDirection;
            }
        }
        if (!pool)
            continue;
        if (mForm)
            pool->SetWorldMatrix3D(mForm->GetWorldMatrix3D());
        // Runs for a stopped valve too, so particles already in the air play out.
        pool->UpdatePoints(dt);
    }
}

void CMiniGame26::PressStart()
{
    if (mEnded || !mStartButton)
        return;
    // The events are bit flags, tested separately so that a press and a click in one frame both
    // count. They are current because Update has already updated mButtons.
    const int event = mStartButton->GetEvent();
    if (event & dvkgame::kGuiDown)
        PlayGameSound(L"26_Button_3_down");
    if (event & dvkgame::kGuiClicked)
    {
        // Every click puts the ball back at its start, still.
        mBall = {mg26::kBallStartX, 0.0f, mg26::kBallStartZ};
        mVelocity = {};
        mAccumulator = 0.0f;
        mRunning = 1;
        PlayGameSound(L"26_Button_3_up");
    }
}

// mFlight is 0 at rest and above 0 in flight. With dt 0.05 it runs 0.01, 0.41, 0.81, 1.21; the
// pass after that sets the exact target, which removes the overshoot of the last step.
void CMiniGame26::UpdateFlights(float dt)
{
    for (SDevice& device : mDevices)
    {
        if (device.mFlight <= 0.0f)
            continue;
        if (device.mFlight < 1.0f)
        {
            device.mFlight += 8.0f * dt;
            device.mPosition =
                device.mFlightStart + (device.mFlightTarget - device.mFlightStart) * device.mFlight;
        }
        else
        {
            device.mFlight = 0.0f;
            device.mPosition = device.mFlightTarget;
        }
    }
}

// One click either takes a device or drops the carried one, never both. Where picks overlap, the
// first device in the array is taken.
void CMiniGame26::HandleClick()
{
    for (SDevice& device : mDevices)
        device.Place(); // the picks where the devices are
    if (!Pressed(0))
        return;
    if (!mCarrying)
    {
        for (SDevice& device : mDevices)
        {
            if (!Picks(device.mPick, mCursor))
                continue;
            // Stops a flight in progress, which would otherwise go on moving the device against
            // the cursor.
            device.mFlight = 0.0f;
            device.mCarried = 1;
            device.mActive = 0;
            mCarrying = 1;
            // Frees the socket at once, so the device can be dropped back into the same one.
            if (device.mSocket >= 0)
                mSocketTaken[size_t(device.mSocket)] = 0;
            device.mSocket = -1;
            PlayGameSound(L"26_PA_Take_2");
            return;
        }
        return;
    }
    for (SDevice& device : mDevices)
    {
        if (!device.mCarried)
            continue;
        device.mCarried = 0;
        mCarrying = 0;
        device.mFlightStart = device.mPosition;
        device.mFlight = 0.01f;
        for (int s = 0; s < mg26::kSockets; ++s)
        {
            const dvkmath::Vec3f socket = GetSocket(s);
            // Takes the first free socket in table order that is less than 30 away, which need not
            // be the nearest.
            if (mSocketTaken[size_t(s)] || !(FlatDistance(socket, device.mPosition) < 30.0f))
                continue;
            device.mFlightTarget = {socket.x, device.mPosition.y, socket.z};
            // The device works from the click on, while it is still flying the last stretch to the
            // socket.
            device.mActive = 1;
            mSocketTaken[size_t(s)] = 1;
            device.mSocket = s;
            PlayGameSound(L"26_ME_Click_1");
            return;
        }
        // No free socket near: back to the tray, doing nothing.
        device.mFlightTarget = {device.mHome.x, device.mPosition.y, device.mHome.z};
        PlayGameSound(L"26_Fly_1");
        return;
    }
}

void CMiniGame26::PhysicsStep()
{
    std::array<mg26::SDeviceState, mg26::kDevices> states{};
    for (size_t i = 0; i < mDevices.size(); ++i)
    {
        const SDevice& d = mDevices[i];
        // Filled by position, so the order must match the fields of SDeviceState.
        states[i] = {d.mPosition.x, d.mPosition.z, d.mDirection.x, d.mDirection.z,
                     d.mKind,       d.mActive,     d.mCarried};
    }
    mg26::SBall ball{mBall.x, mBall.z, mVelocity.x, mVelocity.z};
    const mg26::SStepResult result = mg26::Step(ball, mContact, states, mRunning != 0, mCursor.x, mCursor.z);
    for (int touch = 0; touch < result.firstTouches; ++touch)
        PlayGameSound(L"26_Ball_0");
    // Only carried devices take their place from the step, which is given the cursor; the others
    // keep the one set by their flight or by rest.
    for (size_t i = 0; i < mDevices.size(); ++i)
        if (mDevices[i].mCarried)
        {
            mDevices[i].mPosition.x = states[i].x;
            mDevices[i].mPosition.z = states[i].z;
        }
    mVelocity = {ball.vx, 0.0f, ball.vz};
    // Until the start button is clicked the ball keeps its place, whatever the step returned.
    if (mRunning)
        mBall = {ball.x, kHeight, ball.z};
}

int CMiniGame26::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    const bool input = UpdateFrame(dt, cursor);
    // Runs before the input test and before PressStart, which reads the button's event from this
    // update.
    mButtons->Update(dt, cursor);
    for (SDevice& device : mDevices)
        if (device.mAnim && device.mActive)
            device.mAnim->Update(4.0f * dt, nullptr);
    float exitTime = dt;
    if (input)
    {
        EmitParticles(dt);
        PressStart();
        UpdateFlights(dt);
        HandleClick();
        mAccumulator += dt;
        // Splits the frame into equal steps, so the motion doesn't depend on the frame rate; the
        // rest waits in mAccumulator. Flights and clicks are handled before it, so the steps see
        // the devices as the player has just left them.
        while (mAccumulator > mg26::kStep)
        {
            mAccumulator -= mg26::kStep;
            PhysicsStep();
            exitTime = mg26::kStep;
        }
    }
    // The progress isn't taken back when the ball leaves the exit, so separate stays add up. At 2
    // per unit of time, half a unit is needed in all.
    if (Picks(mExit, mBall))
    {
        if (mExitProgress <= 0.0f)
            PlayGameSound(L"26_Ball_1");
        if (mExitProgress < 1.0f)
            mExitProgress += 2.0f * exitTime;
    }
    if (!mEnded && mExitProgress >= 1.0f)
    {
        mEndTimer = 0.0f;
        // Keeps a click from taking a device after the win when none is in the hand.
        mCarrying = 1;
        mEnded = mWon = 1;
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame26::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    mBack.mModel->Render();
    // The last step can take the progress past 1, so the alpha is capped.
    mReward->GetMesh().SetAlphaAll(std::fmin(mExitProgress, 1.0f));
    mReward->Render();
    for (dvkgame::CStaticObject3D* marker : mSocketMarkers)
        marker->Render();
    // Devices on the board go under the particles; the carried one is drawn after them and stays
    // on top.
    for (SDevice& device : mDevices)
        if (!device.mCarried)
            device.Render();
    for (const std::unique_ptr<PointsSystem>& pool : mPools)
        if (pool)
            pool->Render();
    for (SDevice& device : mDevices)
        if (device.mCarried)
            device.Render();
    mButtons->Render();
    // The model gets its position only here; the physics and the exit test work on mBall.
    mBallModel->SetPosition3D(mBall);
    mBallModel->Render();
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
