// Level 29 under water: dragging the linked weights along their tracks, the win, the turning disks and
// the rising bubbles.
#include "Levels/Level29PodVodoj.h"

#include "EngineGlobals.h"
#include "Levels/LevelEffects.h"
#include "Utilities.h"

#include <dvkcore/InputSystem.h>
#include <dvkcore/MeshPoint.h>
#include <dvkgame/Camera.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/PointObject3D.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>
#include <numbers>

// One flag per weight, set when ME_Stop has played, so that a weight held against its track end
// does not repeat the sound in every frame. UpdateLevelEffects clears it once the weight has left
// the end.
std::array<int, 5> gGiryaStopSound{};
// The same for ME_Prilipaet: set when a weight snaps into place, cleared by DrawWeight when it is
// out of place again.
std::array<int, 5> gGiryaStickSound{};

namespace
{

constexpr const wchar_t* kPickFile = L"minigame_girki.DVKT";
constexpr const wchar_t* kTrackFile = L"minigame_girki.DVKP";
// A dragged weight takes along those with a lower number. The second weight has order 1 and moves
// alone; the fourth has order 5 and moves the whole set.
constexpr int kLinkOrders[CLevel29PodVodoj::kWeights] = {3, 1, 4, 5, 2};
// These heights all lie outside kInPlace, so a reset does not leave a weight already in place.
constexpr float kStartZ[CLevel29PodVodoj::kWeights] = {70.0f, 100.0f, -170.0f, -30.0f, -50.0f};
constexpr float kInPlace = 10.0f; // |Z| below this rests at the disk level
// The weight must be more than this far from both ends before the stop sound can play again, so
// small jitters at the end stay silent.
constexpr float kStopRelease = 2.0f;

struct SBubblePool
{
    float period, speed, size;
};
// The larger the bubbles of a pool, the faster they rise and the more seldom they appear.
constexpr SBubblePool kBubblePools[CLevel29PodVodoj::kPools] = {
    {0.2f, 25.0f, 2.0f}, {0.4f, 50.0f, 4.0f}, {1.2f, 100.0f, 6.0f}};
constexpr float kBubbleFloor = -520.0f;
constexpr float kBubbleFill = 30.0f; // seconds of rising the pools start with
constexpr uint32_t kBubbleColour = 0x404DFFFF;

constexpr const wchar_t* kCustomDrawn[] = {
    L"S_disk_01",  L"S_disk_02",  L"A_SvechenieKnopki_01", L"A_SvechenieKnopki_02", L"A_pyzur_01",
    L"S_girya_01", L"S_girya_02", L"S_girya_03",           L"S_girya_04",           L"S_girya_05"};

std::wstring WeightObject(int i)
{
    return plat::WFormat(L"S_girya_0%i", i + 1);
}

// Index 0..4 of a weight object "S_girya_0n", else -1.
int WeightOf(const std::wstring& name)
{
    for (int i = 0; i < CLevel29PodVodoj::kWeights; ++i)
        if (name == WeightObject(i))
            return i;
    return -1;
}

float TrackZ(const dvkgame::CPointObject3D& track, int point)
{
    return track.GetMeshPoint().GetPoint(point, true).z;
}

bool HasEnds(const dvkgame::CPointObject3D* track)
{
    // Points 0 and 1 are read as the ends of the track, so this has to hold before TrackZ is
    // called.
    return track && track->GetMeshPoint().GetCountPoint() >= 2;
}

} // namespace

CLevel29PodVodoj::CLevel29PodVodoj()
{
    for (int i = 0; i < kWeights; ++i)
        mWeights[size_t(i)].mLinkOrder = kLinkOrders[i];
}

CLevel29PodVodoj::~CLevel29PodVodoj()
{
    FreeEngineObjects();
}

void CLevel29PodVodoj::FreeEngineObjects()
{
    for (CPlummet& weight : mWeights)
    {
        weight.mPickMesh.reset();
        weight.mTrack.reset();
    }
    for (auto& pool : mBubbles)
        pool.reset();
}

void CLevel29PodVodoj::LoadWeights()
{
    for (int i = 0; i < kWeights; ++i)
    {
        CPlummet& weight = mWeights[size_t(i)];
        auto pick = std::make_unique<dvkgame::CTriangleObject3D>(gGameCore);
        if (pick->LoadModel(kPickFile, plat::WFormat(L"TS_girya_%.2d", i + 1), 9, 0) == 0)
        {
            // The fixed x of the weight comes from its pick mesh; after this just z changes. The
            // height is set by ResetWeights or the saved state.
            weight.mPosition.x = pick->GetPosition3D().x;
            weight.mPickMesh = std::move(pick);
        }
        auto track = std::make_unique<dvkgame::CPointObject3D>(gGameCore);
        // A track that fails to load stays null, and ClampToTrack then lets the weight move
        // without limits.
        if (track->LoadModel(kTrackFile, plat::WFormat(L"P_girya_%.2d", i + 1), 9, 0) == 0)
            weight.mTrack = std::move(track);
    }
}

void CLevel29PodVodoj::AddBubble(int pool, float z, float age)
{
    PointsSystem* bubbles = mBubbles[size_t(pool)].get();
    if (!bubbles)
        return;
    const int before = bubbles->mCountLive;
    bubbles->AddPoint(RandomFloat() * 1024.0f - 512.0f, 0.0f, z, 0.0f, 0.0f, kBubblePools[pool].speed, age,
                      0.0f);
    // The live count is compared before and after because the call's outcome is not otherwise
    // checked. Without this return the colour and size would go to an older bubble.
    if (bubbles->mCountLive == before) // the pool is full
        return;
    SPointParticle& added = *bubbles->mPoints[size_t(bubbles->mCountLive - 1)];
    added.mColor = kBubbleColour;
    added.mSize = kBubblePools[pool].size;
}

void CLevel29PodVodoj::StartBubbles()
{
    mBubbleDesc.mTexture = L"bulb002.tga";
    mBubbleDesc.mCount = 500;
    // The slowest pool rises 25 * 43 = 1075 units in this time, from -520 to 555.
    mBubbleDesc.mLifetime = 43.0f;
    for (int s = 0; s < kPools; ++s)
    {
        auto pool = std::make_unique<PointsSystem>();
        if (pool->Init(mBubbleDesc))
            mBubbles[size_t(s)] = std::move(pool);
        // As if the bubbles had been rising for up to half a minute already.
        float& timer = mBubbleTimers[size_t(s)];
        // Thirty seconds of periods give roughly 150, 75 and 25 bubbles, well under the 500 a pool
        // holds. What is left in the timer, at most one period, carries on in UpdateBubbles.
        for (timer = kBubbleFill; timer > kBubblePools[s].period; timer -= kBubblePools[s].period)
        {
            const float age = RandomFloat() * kBubbleFill;
            // Height and age must agree, or the bubble would look older or younger than its place.
            // In the middle pool an age of 10 s gives 10 * 50 - 520 = -20.
            AddBubble(s, age * kBubblePools[s].speed + kBubbleFloor, age);
        }
    }
}

int CLevel29PodVodoj::InitBack(CBaseEpisod* episode, CBaseBack* parent)
{
    FreeEngineObjects(); // InitBack runs at every episode start and resume
    LoadWeights();
    StartBubbles();
    return CBaseLevel::InitBack(episode, parent);
}

int CLevel29PodVodoj::Release(int flags)
{
    FreeEngineObjects();
    return CBaseLevel::Release(flags);
}

void CLevel29PodVodoj::ResetWeights()
{
    mAnyGrabbed = 0;
    for (int i = 0; i < kWeights; ++i)
    {
        CPlummet& weight = mWeights[size_t(i)];
        weight.mHovered = weight.mLinked = 0;
        weight.mPosition.z = kStartZ[i];
    }
    gGiryaStopSound.fill(0);
    gGiryaStickSound.fill(0);
}

void CLevel29PodVodoj::SaveWeights()
{
    // The object name doubles as the key in the saved state, and a_back_start reads the heights
    // back by it.
    for (int i = 0; i < kWeights; ++i)
        SetSavedFloat(WeightObject(i), mWeights[size_t(i)].mPosition.z);
}

void CLevel29PodVodoj::OnReset(int value)
{
    SaveWeights();
    CBaseLevel::OnReset(value);
}

int CLevel29PodVodoj::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_reset"))
    {
        ResetWeights();
        // The start heights are written at once, so the reset also replaces the heights saved
        // before it.
        SaveWeights();
    }
    else if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        mSolved = 0;
        mSolvedTime = 0.0f;
        for (const wchar_t* name : kCustomDrawn)
            SetCustomDraw(name, 1);
        // The start heights go in first and the saved ones over them, so a weight with no saved
        // height still gets a defined place.
        ResetWeights();
        for (int i = 0; i < kWeights; ++i)
            if (float z = 0.0f; GetSavedFloat(WeightObject(i), z))
                mWeights[size_t(i)].mPosition.z = z;
    }
    return 1;
}

bool CLevel29PodVodoj::InPlace(int i) const
{
    // The limit itself is outside: 9.9 and -9.9 are in place, 10 is not.
    return std::fabs(mWeights[size_t(i)].mPosition.z) < kInPlace;
}

bool CLevel29PodVodoj::AllInPlace() const
{
    for (int i = 0; i < kWeights; ++i)
        if (!InPlace(i))
            return false;
    return true;
}

void CLevel29PodVodoj::ClearHold()
{
    for (CPlummet& weight : mWeights)
        weight.mGrabbed = weight.mHovered = weight.mLinked = 0;
}

void CLevel29PodVodoj::ReadMouse(dvkgame::CMouseCursor* cursor)
{
    if (!cursor || !gCamera)
        return;
    mMouse = gCamera->OrthoScreenToWorld(1024.0f, 768.0f, cursor->GetPosition());
    // The point is laid on the ground plane, so that grab offsets taken from it hold no height.
    mMouse.y = 0.0f;
}

void CLevel29PodVodoj::Grab(dvkgame::CMouseCursor* cursor)
{
    // The sound numbers run parallel to kLinkOrders: 3, 1, 4, 5, 2.
    static const wchar_t* const kSounds[kWeights] = {L"ME_Girka_3", L"ME_Girka_1", L"ME_Girka_4",
                                                     L"ME_Girka_5", L"ME_Girka_2"};
    for (int i = 0; i < kWeights; ++i)
    {
        CPlummet& weight = mWeights[size_t(i)];
        float height = 0.0f;
        if (!weight.mPickMesh || !weight.mPickMesh->PickOrthoPointY(mMouse, height))
            continue;
        // The cursor changes over a weight even when no button starts a drag.
        if (cursor)
            cursor->SetCursor(3, 0);
        if (!gInputSystem || !gInputSystem->IsButton(0, 1))
            continue;
        PlayLevelSound(kSounds[i]);
        mAnyGrabbed = 1;
        // The offset is noted for the grabbed weight and those it takes along, so that each keeps
        // its own distance to the cursor during the drag and none jumps to it.
        for (CPlummet& other : mWeights)
            if (other.mLinkOrder <= weight.mLinkOrder)
                other.mGrabOffset = mMouse - other.mPosition;
        weight.mGrabbed = 1;
        mGrabbedIndex = i;
        // The first weight hit wins; where pick meshes overlap, the lower index is taken.
        return;
    }
}

void CLevel29PodVodoj::MarkHover()
{
    // The flags are cleared in a loop of their own, because the next loop sets mLinked on weights
    // before and after the current one and would wipe its own marks.
    for (CPlummet& weight : mWeights)
        weight.mHovered = weight.mLinked = 0;
    for (CPlummet& weight : mWeights)
    {
        float height = 0.0f;
        if (!weight.mPickMesh || !weight.mPickMesh->PickOrthoPointY(mMouse, height))
            continue;
        weight.mHovered = 1;
        for (CPlummet& other : mWeights)
            if (&other != &weight && other.mLinkOrder < weight.mLinkOrder)
                other.mLinked = 1;
    }
}

// Sets the height and reports whether the track cut it. With ends at -200 and 150, a z of 170
// becomes 150 and gives true, while 150 itself gives false. Drag uses the result to hold the rest
// of the group.
bool CLevel29PodVodoj::ClampToTrack(int i, float z)
{
    CPlummet& weight = mWeights[size_t(i)];
    weight.mPosition.z = z;
    if (!HasEnds(weight.mTrack.get()))
        return false;
    // Point 0 has to be the end with the lower z; the range test has no case for a track stored
    // the other way round.
    const float low = TrackZ(*weight.mTrack, 0), high = TrackZ(*weight.mTrack, 1);
    if (z >= low && z <= high)
        return false;
    weight.mPosition.z = z < low ? low : high;
    if (!gGiryaStopSound[size_t(i)])
    {
        PlayLevelSound(L"ME_Stop");
        gGiryaStopSound[size_t(i)] = 1;
    }
    return true;
}

void CLevel29PodVodoj::MoveCursorTo(int i, dvkgame::CMouseCursor* cursor)
{
    const CPlummet& weight = mWeights[size_t(i)];
    const dvkmath::Vec3f grip(weight.mPosition.x + weight.mGrabOffset.x, 0.0f,
                              weight.mPosition.z + weight.mGrabOffset.z);
    // The reverse of the grab: position plus offset is where the cursor must be for this weight.
    // Cursor and camera are not tested here, Drag has done so.
    cursor->SetPosition(gCamera->WorldToOrthoScreen(1024.0f, 768.0f, grip));
    // mMouse is read again at once, since the rest of the drag works from it and not from the
    // cursor.
    ReadMouse(cursor);
}

void CLevel29PodVodoj::Drag(dvkgame::CMouseCursor* cursor)
{
    if (!mAnyGrabbed || !cursor || !gCamera)
        return;
    const int held = mGrabbedIndex;
    const int order = mWeights[size_t(held)].mLinkOrder;
    // The held weight goes first, so the linked ones below already follow a cursor that its track
    // has limited.
    ClampToTrack(held, mMouse.z - mWeights[size_t(held)].mGrabOffset.z);
    // The cursor can only move up and down, and not past the track's ends.
    MoveCursorTo(held, cursor);
    bool stopped = false;
    for (int i = 0; i < kWeights; ++i)
    {
        CPlummet& weight = mWeights[size_t(i)];
        if (i == held || weight.mLinkOrder >= order)
            continue;
        if (ClampToTrack(i, mMouse.z - weight.mGrabOffset.z))
        {
            // Say the mouse is at 100, the held weight has offset 5 and a linked one -40, with its
            // track ending at 120. It wants 140 and stops at 120, so the cursor goes to 80. The
            // last loop then puts the held weight at 75, and the two stay 45 apart as before.
            MoveCursorTo(i, cursor);
            stopped = true;
        }
    }
    // A linked weight at the end of its track stops the whole group at the cursor's new place.
    if (stopped)
        for (CPlummet& weight : mWeights)
            if (weight.mLinkOrder <= order)
                weight.mPosition.z = mMouse.z - weight.mGrabOffset.z;
}

void CLevel29PodVodoj::UpdateGlows(float dt)
{
    for (CPlummet& weight : mWeights)
    {
        if (weight.mHovered || weight.mGrabbed)
        {
            // The glow climbs to about 0.5 in an eighth of a second and fades in a quarter. The
            // limit is tested before the step, so the value can end slightly above it, or slightly
            // below 0 on the way down.
            if (weight.mGlow < 0.5f)
                weight.mGlow += 4.0f * dt;
        }
        else if (weight.mGlow > 0.0f)
            weight.mGlow -= 2.0f * dt;
        if (weight.mLinked)
        {
            if (weight.mLinkedGlow < 0.2f)
                weight.mLinkedGlow += 4.0f * dt;
        }
        else if (weight.mLinkedGlow > 0.0f)
            weight.mLinkedGlow -= 2.0f * dt;
    }
}

void CLevel29PodVodoj::UpdateBubbles(float dt)
{
    for (int s = 0; s < kPools; ++s)
    {
        float& timer = mBubbleTimers[size_t(s)];
        // The loop makes up for long frames: from a timer at 0, a dt of 0.5 gives the first pool
        // two bubbles and leaves 0.1 for the next frame.
        for (timer += dt; timer > kBubblePools[s].period; timer -= kBubblePools[s].period)
            AddBubble(s, kBubbleFloor, 0.0f);
        PointsSystem* pool = mBubbles[size_t(s)].get();
        if (!pool)
            continue;
        // The drawn X sways by up to 5 units while the stored X stays put.
        for (int i = 0; i < pool->mCountLive; ++i)
            pool->mPoints[size_t(i)]->mPosition.x += 5.0f * std::sin(3.0f * pool->mPoints[size_t(i)]->mAge);
        // The sway is in X just while this call runs. Added before and taken off after it, it
        // shows in the picture without moving the bubble for good.
        pool->UpdatePoints(dt);
        // The update has made the bubbles older by dt, so the age before it is used here to take
        // off the same amount that was added.
        for (int i = 0; i < pool->mCountLive; ++i)
            pool->mPoints[size_t(i)]->mPosition.x -=
                5.0f * std::sin(3.0f * (pool->mPoints[size_t(i)]->mAge - dt));
    }
}

// The state at the start of the frame is kept in mSolved, then the input may move the weights, and
// a second look at them finds the win. Saving and the bubbles follow whether or not the puzzle is
// solved.
void CLevel29PodVodoj::UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor)
{
    ReadMouse(cursor);
    mSolved = AllInPlace() ? 1 : 0;
    if (mSolved)
    {
        ClearHold();
        // This clock drives the button glow and the disks. It advances just while the weights are
        // in place, and a_back_start sets it to 0.
        mSolvedTime += dt;
    }
    for (int i = 0; i < kWeights; ++i)
    {
        const CPlummet& weight = mWeights[size_t(i)];
        // Both ends are tested, so the flag stays set while the weight rests near either one.
        if (gGiryaStopSound[size_t(i)] && HasEnds(weight.mTrack.get()) &&
            std::fabs(weight.mPosition.z - TrackZ(*weight.mTrack, 0)) > kStopRelease &&
            std::fabs(weight.mPosition.z - TrackZ(*weight.mTrack, 1)) > kStopRelease)
            gGiryaStopSound[size_t(i)] = 0;
    }
    if (IsObjectVisible(L"S_girya_01") && !mSolved)
    {
        if (!mAnyGrabbed)
            Grab(cursor);
        if (gInputSystem && gInputSystem->IsButton(0, 4))
        {
            for (CPlummet& weight : mWeights)
                weight.mGrabbed = 0;
            mAnyGrabbed = 0;
        }
        // During a drag the hover marks are left as they were at the grab, so the linked weights
        // keep glowing even if the cursor leaves the mesh.
        if (!mAnyGrabbed)
            MarkHover();
        Drag(cursor);
        UpdateGlows(dt);
    }
    if (AllInPlace())
    {
        // The weights were not in place at the start of this frame but are now, so the event runs
        // once. Next frame mSolved is already 1, as it is on a return to a solved puzzle.
        if (!mSolved)
            RunLogicEvent(L"a_win", ELogicPhase::Run);
        ClearHold();
    }
    // Saved in each frame, so the heights kept are those after the latest drag step.
    SaveWeights();
    UpdateBubbles(dt);
    CBaseLevel::UpdateLevelEffects(dt, cursor);
}

void CLevel29PodVodoj::DrawWeight(int i, dvkgame::CBaseGeometryObject& model)
{
    CPlummet& weight = mWeights[size_t(i)];
    const bool inPlace = InPlace(i);
    dvkmath::Vec3f at = weight.mPosition;
    if (inPlace)
    {
        // Just the local copy is changed: a weight stored at 7 is drawn at 0 and still saved as 7.
        at.z = 0.0f; // the weight snaps to the disk level on screen
        if (!gGiryaStickSound[size_t(i)])
        {
            PlayLevelSound(L"ME_Prilipaet");
            gGiryaStickSound[size_t(i)] = 1;
        }
    }
    else
        gGiryaStickSound[size_t(i)] = 0;
    model.SetPosition3D(at);
    // The pick mesh follows the drawn place, snap included, so the mouse hits the weight where it
    // is seen.
    if (weight.mPickMesh)
        weight.mPickMesh->SetPosition3D(at);
    model.Render();
    if (auto* shaded = dynamic_cast<dvkgame::CStaticObject3D*>(&model);
        shaded && (weight.mGrabbed || weight.mHovered || weight.mLinked))
    {
        // The first pass shows the glow of a weight under the cursor or held, the second that of
        // one linked to it. Either strength may be 0.
        shaded->RenderShadow(0.0f, 0.0f, weight.mGlow, D3DXCOLOR(0.0f, 1.0f, 0.0f, 0.0f));
        shaded->RenderShadow(0.0f, 0.0f, weight.mLinkedGlow, D3DXCOLOR(0.0f, 0.0f, 1.0f, 0.0f));
    }
    if (!inPlace)
        return;
    if (auto* glow = dynamic_cast<dvkgame::CStaticObject3D*>(
            GetObjectModel(plat::WFormat(L"A_SvechenieGiri0%i", i + 1))))
    {
        glow->SetPosition3D(at);
        glow->RenderAsOverlay(1.0f);
        glow->RenderAsOverlay(0.5f);
    }
}

void CLevel29PodVodoj::DrawObject(SBackObject& object)
{
    const std::wstring& name = object.mNameModel;
    dvkgame::CBaseGeometryObject* model = object.mVisual;
    if (name == L"A_pyzur_01")
    {
        // This one scene object stands for all three pools, so its place in the drawing order
        // decides what the bubbles cover.
        for (auto& pool : mBubbles)
            if (pool)
                pool->Render();
        return;
    }
    if (name == L"A_SvechenieKnopki_01" || name == L"A_SvechenieKnopki_02")
    {
        // One flash after the win: the sine rises from 0 to 1 at half a second and is back at 0
        // after one second. Before the win the time is 0, and so is the strength.
        if (auto* glow = dynamic_cast<dvkgame::CStaticObject3D*>(model); glow && mSolvedTime < 1.0f)
            glow->RenderAsOverlay(std::sin(std::numbers::pi_v<float> * mSolvedTime));
        return;
    }
    if (name == L"S_disk_01" || name == L"S_disk_02")
    {
        if (!model)
            return;
        // The disks turn faster and faster: angle t (t - 1) up to t = 4, then 3 t.
        const float angle = mSolvedTime * std::clamp(mSolvedTime - 1.0f, 0.0f, 3.0f);
        // The clamp keeps the angle at 0 through the first second, while the buttons flash. At 2 s
        // it is 2 radians and at 4 s it is 12, where both parts of the curve meet.
        model->SetDirection3D(dvkmath::Vec3f(std::sin(angle), 0.0f, std::cos(angle)));
        model->Render();
        return;
    }
    if (const int i = WeightOf(name); i >= 0)
    {
        // A weight without a model is left out altogether and not handed to the base class.
        if (model)
            DrawWeight(i, *model);
        return;
    }
    CBaseLevel::DrawObject(object);
}
