// Mini-game 17, the rope over pulleys.
#include "MiniGame/MiniGame17.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "Utilities.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/MeshPoint.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/PointObject3D.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{
// Plays a rope puzzle in which wheels from a tray are set on pegs until the rope runs from mStart
// to mGoal. The placed wheels form a linked list that begins at mStart, and UpdateReachable looks
// from its last wheel for pegs in a straight line. HandleClicks takes, drops and returns wheels,
// changing the list and the peg flags together. In each peg mWord1 marks a possible next place,
// mWord2 an occupied peg and mWord3 one occupied for good. Update wins the game when no wheel is
// left in the tray and the goal is in line.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame17";
constexpr const wchar_t* kModels = L"Set2_MG_17.DVKM";
constexpr const wchar_t* kPicks = L"Set2_MG_17.DVKT";
constexpr const wchar_t* kPoints = L"Set2_MG_17.DVKP";
constexpr const wchar_t* kError = L"17_Error_1";

bool Near(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b, float d)
{
    // A square test on the board, without height; a difference of exactly d is already outside.
    return std::fabs(a.x - b.x) < d && std::fabs(a.z - b.z) < d;
}

float FlatLength(const dvkmath::Vec3f& v)
{
    return std::hypot(v.x, v.z);
}

void StopSound(const wchar_t* name)
{
    if (gSoundSystem)
        gSoundSystem->StopSound(name, 0.0f);
}

bool SoundStopped(const wchar_t* name)
{
    return !gSoundSystem || gSoundSystem->IsSoundStopped(name);
}

void LoopSound(const wchar_t* name)
{
    if (gSoundSystem)
        gSoundSystem->PlaySoundLoop(name, 0.0f, 1);
}
} // namespace

CMiniGame17::SWheel* CMiniGame17::SWheel::FindLast()
{
    // The chain has no loops, because a wheel is linked only after it was cut loose or came from
    // the tray. With nothing placed, mStart is its own last wheel.
    SWheel* last = this;
    while (last->next)
        last = last->next;
    return last;
}

void CMiniGame17::SWheel::PlaceModels()
{
    // The pick meshes move along with the models, so clicks hit a wheel where it lies. The null
    // tests serve the start and goal pulleys, which have no tray parts.
    const dvkmath::Vec3f shadow{position.x + 3.0f, position.y, position.z - 3.0f};
    for (dvkgame::CBaseGeometryObject* model : std::initializer_list<dvkgame::CBaseGeometryObject*>{
             trayModel, pulleyModel, trayPick, pulleyPick, bracket})
        if (model)
            model->SetPosition3D(position);
    for (dvkgame::CStaticObject3D* model : {trayShadow, pulleyShadow})
        if (model)
            model->SetPosition3D(shadow);
}

void CMiniGame17::SWheel::ReleaseChain(CMiniGame17& game)
{
    SWheel* wheel = this;
    // Cuts this wheel and those behind it from the rope and sends them home. A wheel in the hand
    // is cut loose too but does not fly. The caller looks after the first wheel's own peg and
    // state; the loop does so for the followers.
    while (wheel)
    {
        SWheel* after = wheel->next;
        wheel->error = 0;
        if (!wheel->carried)
        {
            wheel->flight = 0.01f;
            wheel->flightStart = wheel->position;
            wheel->flightTarget = {wheel->home.x, 260.0f, wheel->home.z};
            if (SoundStopped(L"17_Fly_1"))
                PlayGameSound(L"17_Fly_1");
        }
        // This clears the next pointer of the wheel before it, so the first pass shortens the rope
        // and each later pass unlinks the wheel just handled. That is why the follower was read
        // beforehand.
        if (wheel->previous)
            wheel->previous->next = nullptr;
        wheel->previous = nullptr;
        if (after)
        {
            after->state = 0;
            game.FreePeg(after->peg);
            after->peg = -1;
        }
        wheel = after;
    }
}

void CMiniGame17::SRope::Draw(dvkmath::Vec3f start, const dvkmath::Vec3f& direction, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (shadow)
        {
            shadow->SetPosition3D({start.x + 6.0f, 254.0f, start.z - 6.0f});
            shadow->SetDirection3D(direction);
            shadow->Render();
        }
        if (rope)
        {
            rope->SetPosition3D({start.x, 254.0f, start.z});
            rope->SetDirection3D(direction);
            rope->Render();
        }
        // Pieces are laid 50 units apart, the same step that UpdateReachable uses.
        start += direction * 50.0f;
    }
}

CMiniGame17::CMiniGame17(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    for (dvkgame::CStaticObject3D** slot : {&mBack, &mMarker, &mMebel01, &mMebel03, &mMebel})
        mObjects.Register(*slot);
    mObjects.Register(mWalls);
    for (SWheel& wheel : mWheels)
    {
        for (dvkgame::CStaticObject3D** slot :
             {&wheel.trayShadow, &wheel.trayModel, &wheel.pulleyShadow, &wheel.pulleyModel, &wheel.bracket})
            mObjects.Register(*slot);
        mObjects.Register(wheel.trayPick);
        mObjects.Register(wheel.pulleyPick);
    }
    for (SWheel* pulley : {&mStart, &mGoal})
        for (dvkgame::CStaticObject3D** slot :
             {&pulley->pulleyModel, &pulley->pulleyShadow, &pulley->bracket})
            mObjects.Register(*slot);
    for (SRope& rope : mRopes)
    {
        mObjects.Register(rope.rope);
        mObjects.Register(rope.shadow);
    }
    SetName(L"MiniGame17");
}

CMiniGame17::~CMiniGame17()
{
    ReleaseWindow(); // the form and frame models before the game's own objects
    // The peg points are not registered in mObjects, so they are deleted here.
    delete mPegPoints;
}

void CMiniGame17::FreePeg(int peg)
{
    // A wheel without a peg has -1, which is ignored.
    if (peg >= 0 && peg < int(mPegs.size()))
        mPegs[size_t(peg)].mWord2 = 0;
}

int CMiniGame17::Init(unsigned long flags)
{
    mCustomMenu = 1;
    Release(0);
    mObjects.ReleaseAll();
    mModelFlags = flags;
    auto model = [this](dvkgame::CStaticObject3D*& slot, const std::wstring& name)
    { return LoadGameModel(slot, kModels, name, kSource, __LINE__); };
    auto pick = [this](dvkgame::CTriangleObject3D*& slot, const std::wstring& name)
    { return LoadGamePick(slot, kPicks, name, kSource, __LINE__); };
    if (!model(mBack, L"S_Back") || !model(mMarker, L"k_1_01"))
        return E_FAIL;
    if (!LoadGamePoints(mPegPoints, kPoints, L"P_Vertely_Pole", kSource, __LINE__))
        return E_FAIL;
    if (!pick(mWalls, L"T_Pole") || !model(mMebel01, L"S_mebel_01") || !model(mMebel03, L"S_mebel_03") ||
        !model(mMebel, L"Mebel"))
        return E_FAIL;
    for (int n = 1; n <= kWheels; ++n)
    {
        SWheel& w = mWheels[size_t(n - 1)];
        if (!model(w.trayShadow, plat::WFormat(L"SH_1_%.2d", n)) ||
            !model(w.trayModel, plat::WFormat(L"k_1_%.2d", n)) || !model(w.pulleyShadow, L"SH_2_02") ||
            !model(w.pulleyModel, L"k_2_02") || !pick(w.trayPick, plat::WFormat(L"T_k_1_%.2d", n)) ||
            !pick(w.pulleyPick, L"T_k_2_01") || !model(w.bracket, L"S_mebel_01"))
            return E_FAIL;
    }
    if (!model(mStart.pulleyModel, L"k_2_01") || !model(mGoal.pulleyModel, L"k_2_02") ||
        !model(mStart.pulleyShadow, L"SH_2_01") || !model(mGoal.pulleyShadow, L"SH_2_02") ||
        !model(mStart.bracket, L"S_mebel_01") || !model(mGoal.bracket, L"S_mebel_03") ||
        !model(mRopes[0].rope, L"kanat") || !model(mRopes[1].rope, L"kanat") ||
        !model(mRopes[0].shadow, L"kanat_Sh") || !model(mRopes[1].shadow, L"kanat_Sh"))
        return E_FAIL;
    for (SWheel& w : mWheels)
        w.home = w.position = w.trayModel->GetPosition3D();
    mPegs.clear();
    const dvkcore::CMeshPoint& points = mPegPoints->GetMeshPoint();
    for (int i = 0; i < points.GetCountPoint(); ++i)
    {
        const dvkmath::Vec3f p = points.GetPoint(i, true);
        SGridCell peg;
        peg.x = p.x;
        peg.y = p.y;
        peg.z = p.z;
        // Wheels keep their peg as an index into this list, so its order must not change during
        // play.
        mPegs.push_back(peg);
    }
    mStart.position = mStart.pulleyModel->GetPosition3D();
    mGoal.position = mGoal.pulleyModel->GetPosition3D();
    for (SGridCell& peg : mPegs)
        if (Near({peg.x, 0.0f, peg.z}, mStart.position, 5.0f) ||
            Near({peg.x, 0.0f, peg.z}, mGoal.position, 5.0f))
            peg.mWord2 = peg.mWord3 = 1;
    mStart.PlaceModels();
    mGoal.PlaceModels();
    LoadMenu(L"Data\\MiniGame\\MGButtons_2.xml");
    ResetWheels();
    return 0;
}

int CMiniGame17::Start()
{
    CBaseMiniGame::Start();
    mEndTime = 0.0f;
    mStarted = 1;
    mEnd = 0;
    // The warning loop of an earlier round may still be sounding.
    StopSound(kError);
    ResetWheels();
    return 0;
}

void CMiniGame17::ResetWheels()
{
    mPulse = mPulseTime = 0.0f;
    mHolding = mComplete = mGoalFlag = 0;
    for (SWheel& w : mWheels)
    {
        w.state = w.carried = w.error = w.spin = 0;
        w.position = w.home;
        w.previous = w.next = nullptr;
        w.angle = 0.0f;
        w.peg = -1;
        w.flight = 0.0f;
        w.hover = 0;
    }
    for (SGridCell& peg : mPegs)
        if (!peg.mWord3)
            peg.mWord1 = peg.mWord2 = 0;
    mStart.angle = 0.0f;
    // With this link cleared, the search for pegs starts again from the start pulley.
    mStart.next = nullptr;
    mStart.spin = 0;
    mGoal.angle = 0.0f;
    mGoal.spin = 0;
    mRopeScroll = 0.0f;
}

bool CMiniGame17::OnWall(const dvkmath::Vec3f& at) const
{
    return Picks(mWalls, at);
}

bool CMiniGame17::Picks(const dvkgame::CTriangleObject3D* pick, const dvkmath::Vec3f& at)
{
    float height = 0.0f;
    // The height is set to 0, so a point counts by its place on the board alone.
    return pick && pick->PickOrthoPointY({at.x, 0.0f, at.z}, height);
}

void CMiniGame17::UpdateReachable()
{
    if (mComplete)
        return;
    // The marks are rebuilt from nothing, but mGoalFlag is only ever set here. TakeBack and
    // ResetWheels clear it.
    for (SGridCell& peg : mPegs)
        peg.mWord1 = 0;
    SWheel* last = mStart.FindLast();
    const dvkmath::Vec3f from = last->position;
    const dvkmath::Vec3f directions[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    for (const dvkmath::Vec3f& d : directions)
    {
        // The rope never goes back the way it came.
        if (FlatLength(last->back - d) <= 0.1f)
            continue;
        // Looks up to 800 units along each axis. From x = 100 towards larger x it tests 150, 200
        // and so on up to 900. Walls, occupied pegs and the goal end the line; places without a
        // peg do not.
        for (int step = 1; step <= 16; ++step)
        {
            const dvkmath::Vec3f p{from.x + d.x * 50.0f * float(step), 0.0f,
                                   from.z + d.z * 50.0f * float(step)};
            if (OnWall(p))
                break;
            // Tested before the pegs, because the goal's own peg is permanently occupied and would
            // end the line without setting the flag.
            if (mGoal.pulleyModel && Near(mGoal.pulleyModel->GetPosition3D(), p, 5.0f))
            {
                mGoalFlag = 1;
                break;
            }
            bool blocked = false;
            for (SGridCell& peg : mPegs)
                if (Near({peg.x, 0.0f, peg.z}, p, 5.0f))
                {
                    peg.mWord1 = 1;
                    if (peg.mWord2)
                    {
                        peg.mWord1 = 0;
                        blocked = true;
                    }
                }
            if (blocked)
                break;
        }
    }
}

int CMiniGame17::FreePegNear(const dvkmath::Vec3f& at) const
{
    // The square of 20 units each way is wider than the 5 used along the rope, so the player need
    // not drop a wheel exactly. The result is -1 when no free peg is near.
    for (size_t i = 0; i < mPegs.size(); ++i)
        if (!mPegs[i].mWord2 && Near({mPegs[i].x, 0.0f, mPegs[i].z}, at, 20.0f))
            return int(i);
    return -1;
}

void CMiniGame17::SendHome(SWheel& w)
{
    // The flight counter is above 0 while a wheel travels, so 0.01 starts it. The carried wheel
    // has no peg or links to undo, since TakeBack has already done that.
    w.flight = 0.01f;
    w.flightStart = w.position;
    w.flightTarget = w.home;
    w.carried = 0;
    w.state = 0;
    mHolding = 0;
    PlayGameSound(L"17_Fly_1");
}

void CMiniGame17::TakeBack(SWheel& w)
{
    // Must be set before ReleaseChain, or this wheel would fly home with its followers.
    w.carried = 1;
    w.ReleaseChain(*this);
    mHolding = 1;
    // The peg is freed before the search below, so that the wheel can be put back where it was.
    FreePeg(w.peg);
    w.peg = -1;
    mPulse = mPulseTime = 0.0f;
    w.back = {};
    w.error = 0;
    // UpdateReachable does not clear this flag, and the shorter rope may no longer reach the goal.
    mGoalFlag = 0;
    UpdateReachable();
    PlayGameSound(L"17_ME_Take_1");
    StopSound(kError);
}

void CMiniGame17::TakeFromTray(SWheel& w)
{
    w.carried = 1;
    w.state = 1;
    mHolding = 1;
    UpdateReachable();
    mPulse = mPulseTime = 0.0f;
    PlayGameSound(L"17_ME_Take_1");
}

void CMiniGame17::Drop(SWheel& w)
{
    const int peg = FreePegNear(w.position);
    // The peg must be free and also marked as in line with the rope's end; otherwise the wheel
    // goes back to the tray.
    if (peg >= 0 && mPegs[size_t(peg)].mWord1)
    {
        SGridCell& p = mPegs[size_t(peg)];
        w.position = {p.x, 255.0f, p.z};
        w.carried = 0;
        mHolding = 0;
        // The last wheel is looked up before the new one is linked, or the new one would be found
        // as its own predecessor.
        SWheel* last = mStart.FindLast();
        dvkmath::Vec3f back = last->position - w.position;
        back.y = 0.0f;
        // Points back along the rope, so that the next search leaves out that direction.
        w.back = dvkmath::Normalized(back);
        last->next = &w;
        w.previous = last;
        p.mWord2 = 1;
        w.peg = peg;
        for (SGridCell& other : mPegs)
            other.mWord1 = 0;
        w.PlaceModels();
        PlayGameSound(L"17_ME_Put_1");
    }
    else
        SendHome(w);
    UpdateReachable();
    bool any = false;
    for (const SGridCell& p : mPegs)
        any = any || p.mWord1;
    // No peg can follow. The error flag bars further wheels from the tray until a placed wheel is
    // taken back. If this was the last wheel and the goal is in line, Update stops the sound
    // again.
    if (!any)
    {
        w.error = 1;
        LoopSound(kError);
    }
}

void CMiniGame17::HandleClicks()
{
    if (Pressed(0) && !mHolding)
    {
        // A rope that has reached the goal or a dead end takes no new wheels, but placed ones can
        // still be picked up.
        bool blocked = mGoalFlag != 0;
        for (const SWheel& w : mWheels)
            blocked = blocked || w.error;
        for (SWheel& w : mWheels)
        {
            if (w.state == 1 && Picks(w.pulleyPick, mCursor))
            {
                TakeBack(w);
                break;
            }
            if (w.state == 0 && !blocked && Picks(w.trayPick, mCursor))
            {
                TakeFromTray(w);
                break;
            }
        }
    }
    else if (Pressed(0) && mHolding)
    {
        for (SWheel& w : mWheels)
            if (w.carried)
            {
                Drop(w);
                break;
            }
    }
    if (Pressed(1))
        for (SWheel& w : mWheels)
            if (w.carried)
                SendHome(w);
}

void CMiniGame17::RunFlights(float dt)
{
    for (SWheel* w : {&mWheels[0], &mWheels[1], &mWheels[2], &mWheels[3], &mWheels[4], &mWheels[5],
                      &mWheels[6], &mWheels[7], &mWheels[8], &mWheels[9], &mWheels[10], &mWheels[11]})
    {
        if (w->spin)
            w->angle -= 6.0f * dt;
        if (w->flight > 0.0f && w->flight < 1.0f)
        {
            // At 8 per second a flight lasts about an eighth of a second. The position is a
            // straight blend from start to target, with the height held at 260.
            w->flight += 8.0f * dt;
            const float p = std::min(w->flight, 1.0f);
            w->position = w->flightStart * (1.0f - p) + w->flightTarget * p;
            w->position.y = 260.0f;
        }
        else if (w->flight >= 1.0f)
        {
            // The frame after the counter reaches 1 sets the exact target, its height included,
            // and ends the flight.
            w->flight = 0.0f;
            w->position = w->flightTarget;
        }
    }
    if (mStart.spin)
    {
        mStart.angle -= 6.0f * dt;
        mRopeScroll += dt;
    }
    if (mGoal.spin)
        mGoal.angle -= 6.0f * dt;
}

int CMiniGame17::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    CursorPoint(cursor, mCursor);
    if (mEnd)
    {
        mEndTime += dt;
        // The solved rope turns for 2 seconds before the window starts to close.
        if (mEndTime > 2.0f)
            CloseAnim(dt);
    }
    const bool input = InputAllowed();
    UpdateBase(dt, cursor);
    if (input)
    {
        // Both buttons are read before either acts, so that the looping warning is stopped before
        // the game is left.
        const bool cancel = mCancelButton && (mCancelButton->GetEvent() & dvkgame::kGuiClicked);
        const bool skip = mOkButton && (mOkButton->GetEvent() & dvkgame::kGuiClicked);
        if (cancel || skip)
            StopSound(kError);
        if (cancel)
            Cancel();
        if (skip)
            Skip();
    }
    if (input)
    {
        // Brings the pick meshes to the current positions before the clicks are tested.
        for (SWheel& w : mWheels)
            w.PlaceModels();
        HandleClicks();
        for (SWheel& w : mWheels)
            if (w.carried)
            {
                // Done after the clicks, so a wheel just taken jumps to the cursor at once, while
                // a drop uses the position from the frame before.
                w.position.x = mCursor.x;
                w.position.z = mCursor.z;
            }
        if (mPulseTime < 0.6f)
        {
            // The time runs at half speed, so 0.3 is reached after 0.6 seconds. The pulse rises to
            // about 0.6 by then, falls back to 0 and starts again after 1.2 seconds.
            mPulseTime += dt / 2.0f;
            mPulse += mPulseTime < 0.3f ? dt : -dt;
        }
        else
            mPulse = mPulseTime = 0.0f;
        for (SWheel& w : mWheels)
            w.hover = Picks(w.trayPick, mCursor) && !mHolding ? 1 : 0;
        // A wheel in the hand also has state 1, so without this test the last wheel would count as
        // placed while it is still carried.
        if (!mHolding)
        {
            bool trayEmpty = true;
            for (const SWheel& w : mWheels)
                trayEmpty = trayEmpty && w.state != 0;
            mComplete = trayEmpty && mGoalFlag;
            if (mComplete)
                for (SGridCell& peg : mPegs)
                    peg.mWord1 = 0;
            // The rope reached the goal with wheels left over. The loop is started only when it is
            // silent, not on each frame.
            if (mGoalFlag && !trayEmpty && !mEnd && SoundStopped(kError))
                LoopSound(kError);
        }
        RunFlights(dt);
        // Once the goal is in line there is no next peg to choose, so no markers are shown.
        if (mGoalFlag)
            for (SGridCell& peg : mPegs)
                peg.mWord1 = 0;
        if (!mEnd && mComplete)
        {
            StopSound(kError);
            PlayGameSound(L"17_Rotate_2");
            for (SWheel& w : mWheels)
            {
                w.hover = 0;
                w.spin = 1;
            }
            mStart.spin = mGoal.spin = 1;
            mEndTime = 0.0f;
            mEnd = 1;
            mWon = 1;
            // No wheel is carried, so this only blocks clicks, hover and the completion test
            // during the ending.
            mHolding = 1;
        }
    }
    if (!mEnd)
        OpenAnim(dt);
    return 0;
}

void CMiniGame17::RenderWheel(SWheel& w, float y)
{
    w.position.y = y;
    w.PlaceModels();
    if (w.pulleyShadow)
        w.pulleyShadow->Render();
    if (w.pulleyModel)
    {
        w.pulleyModel->SetAngleAxisY(w.angle);
        w.pulleyModel->Render();
        if (w.hover)
            w.pulleyModel->RenderAsOverlay(0.5f);
    }
    if (w.bracket)
        w.bracket->Render();
}

void CMiniGame17::Render()
{
    if (mBack)
        mBack->Render();
    if (gRenderSystem)
    {
        // The scroll applies to the ropes alone. It is undone after them, or the furniture and
        // wheels would be drawn with it too.
        dvkmath::Mat4f scroll = dvkmath::Mat4f::Identity();
        scroll.m[2][0] = mRopeScroll;
        gRenderSystem->SetTransform(16, scroll);
        gRenderSystem->SetTextureStageState(0, 24, 2);
    }
    for (SWheel& w : mWheels)
        if (w.previous)
        {
            dvkmath::Vec3f d = w.previous->position - w.position;
            d.y = 0.0f;
            const float length = FlatLength(d);
            // Dividing by 51 avoids a piece too many at exact multiples of 50: 150 units give 2 +
            // 1 = 3 pieces, where dividing by 50 would give 4 and overshoot the wheel.
            mRopes[0].Draw(w.position, dvkmath::Normalized(d), int(length / 51.0f) + 1);
        }
    // Four pieces, 200 units, lead away from the start pulley to the left; the goal has a like
    // tail on its right once the rope reaches it.
    mRopes[0].Draw(mStart.position, {-1, 0, 0}, 4);
    if (mGoalFlag)
    {
        mRopes[1].Draw(mGoal.position + dvkmath::Vec3f{200, 0, 0}, {-1, 0, 0}, 4);
        dvkmath::Vec3f d = mStart.FindLast()->position - mGoal.position;
        d.y = 0.0f;
        mRopes[1].Draw(mGoal.position, dvkmath::Normalized(d), int(FlatLength(d) / 55.0f) + 1);
    }
    if (gRenderSystem)
    {
        gRenderSystem->SetTransform(16, dvkmath::Mat4f::Identity());
        gRenderSystem->SetTextureStageState(0, 24, 0);
    }
    if (mMebel)
        mMebel->Render();
    for (SWheel& w : mWheels)
    {
        // Carried wheels are left for the end, where they are drawn at height 270 over the rest.
        if (w.carried)
            continue;
        w.position.y = 256.0f;
        w.PlaceModels();
        // A wheel on its way home already has state 0, so it flies in its tray form.
        if (w.state == 1)
        {
            if (w.trayShadow)
                w.trayShadow->Render();
            RenderWheel(w, 256.0f);
            if (w.error && w.pulleyModel)
                w.pulleyModel->RenderShadow(0.0f, 0.0f, mPulse, D3DXCOLOR(0.7f, 0.0f, 0.0f, 1.0f));
        }
        else
        {
            if (w.trayShadow)
                w.trayShadow->Render();
            if (w.trayModel)
            {
                w.trayModel->Render();
                if (w.hover)
                    w.trayModel->RenderAsOverlay(0.5f);
                if (mGoalFlag)
                    w.trayModel->RenderShadow(0.0f, 0.0f, mPulse, D3DXCOLOR(0.7f, 0.0f, 0.0f, 1.0f));
            }
        }
    }
    for (SWheel* pulley : {&mStart, &mGoal})
        if (pulley->pulleyShadow)
            pulley->pulleyShadow->Render();
    for (SWheel* pulley : {&mStart, &mGoal})
        if (pulley->pulleyModel)
        {
            pulley->pulleyModel->SetAngleAxisY(pulley->angle);
            pulley->pulleyModel->Render();
        }
    for (SWheel* pulley : {&mStart, &mGoal})
        if (pulley->bracket)
            pulley->bracket->Render();
    if (mMebel01)
        mMebel01->Render();
    if (mMebel03)
        mMebel03->Render();
    if (mMarker)
    {
        // One model serves for all marked pegs, moved and drawn again for each, so they pulse
        // together.
        mMarker->GetMesh().SetAlphaAll(mPulse);
        for (const SGridCell& peg : mPegs)
            if (peg.mWord1)
            {
                mMarker->SetPosition3D({peg.x, 265.0f, peg.z});
                mMarker->Render();
            }
    }
    for (SWheel& w : mWheels)
        if (w.carried)
            RenderWheel(w, 270.0f);
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
