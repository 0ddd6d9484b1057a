// Mini-game 12, the spark circuit.
#include "MiniGame/MiniGame12.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "MiniGame/Geometry.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/Mesh.h>
#include <dvkcore/MeshPoint.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/PointObject3D.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/crt.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>

namespace
{
// Runs a puzzle in which a spark travels from point to point along the wires of a figure, burning
// each wire behind it, until none is left. Init loads the models and point sets, and BuildScheme
// turns each figure into a graph whose links are the unburnt wires. A click in HandleInput removes
// a link and starts a run, RunSpark moves the spark, and EndRun tells a finished level from a dead
// end. FlashError and ChangeLevel then play their timed steps and call ResetLevel. The run, error
// and level timers are idle at zero, so 0.01 is what starts them.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame12";
constexpr const wchar_t* kModels = L"minigame_Iskra.DVKM";
constexpr const wchar_t* kPicks = L"minigame_Iskra.DVKT";
constexpr const wchar_t* kPoints = L"minigame_Iskra.DVKP";
// Positions closer than this count as the same point, both when the graph is built and when the
// spark is matched to a node.
constexpr float kMergeDistance = 5.0f;
constexpr float kHoverDistance = 20.0f;
constexpr float kSparkSpeed = 200.0f;
// Seconds of emission time that one spark costs, so 0.004 gives about 250 sparks a second.
constexpr float kSparkStep = 0.004f;
// The spark emission runs across frames and games.
float gSparkEmission = 0.0f;

float Rand01()
{
    return float(crt::rand()) / 32767.0f;
}

// Ignores height, because the cursor, the points and the drawn models need not share the same y.
float FlatDistance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

float Distance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    return dvkmath::Length(a - b);
}

void StopSound(const wchar_t* name)
{
    if (gSoundSystem)
        gSoundSystem->StopSound(name, 0.0f);
}

// Removes the first entry for which `match` holds; true when one was removed.
template <class Match> bool EraseFirst(std::vector<CMiniGame12::SNode*>& links, Match match)
{
    const auto it = std::find_if(links.begin(), links.end(), match);
    if (it == links.end())
        return false;
    // Only one entry goes. Where two wires join the same pair of points, the second link stays and
    // that wire can still be burnt.
    links.erase(it);
    return true;
}
} // namespace

CMiniGame12::CMiniGame12(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    // The members are still null here; Init fills them later through LoadGameModel and
    // LoadGamePick.
    for (dvkgame::CStaticObject3D** slot :
         {&mFon, &mBall, &mLightBlue, &mLightWhite, &mWhiteWire, &mBlackWire, &mDark, &mButtonDef,
          &mButtonSel, &mButtonDis, &mButtonDown})
        mObjects.Register(*slot);
    mObjects.Register(mButtonPick);
    SetName(L"MiniGame12");
    mParticles = std::make_unique<PointsSystem>();
}

CMiniGame12::~CMiniGame12()
{
    ReleaseWindow(); // the form and frame models before the game's own objects
    // The point sets are not registered with mObjects, so they are deleted here by hand.
    for (dvkgame::CPointObject3D*& set : mPointSets)
    {
        delete set;
        set = nullptr;
    }
    if (mParticles)
    {
        mParticles->Clear();
        mParticles->Destroy();
    }
    DestroySchemes();
}

int CMiniGame12::Init(unsigned long flags)
{
    mCustomMenu = 1;
    Release(0);
    mModelFlags = flags;
    struct SModel
    {
        dvkgame::CStaticObject3D** slot;
        const wchar_t* name;
    };
    // The first model that fails ends Init with E_FAIL and leaves the later slots unfilled, which
    // is why Render tests its models before drawing them.
    for (const SModel& m : {SModel{&mFon, L"Fon"}, SModel{&mBall, L"Ball"},
                            SModel{&mLightBlue, L"Light_Blue"}, SModel{&mLightWhite, L"Light_White"},
                            SModel{&mWhiteWire, L"Provod_white"}, SModel{&mBlackWire, L"Provod_Black"}})
        if (!LoadGameModel(*m.slot, kModels, m.name, kSource, __LINE__))
            return E_FAIL;
    if (!LoadGameModel(mDark, L"Dark_rectang.DVKM", L"Plane01", kSource, __LINE__))
        return E_FAIL;
    for (const SModel& m : {SModel{&mButtonDef, L"Button_def"}, SModel{&mButtonSel, L"Button_sel"},
                            SModel{&mButtonDis, L"Button_dis"}, SModel{&mButtonDown, L"Button_down"}})
        if (!LoadGameModel(*m.slot, kModels, m.name, kSource, __LINE__))
            return E_FAIL;
    mWhiteWire->SetRender2D(0);
    mBlackWire->SetRender2D(0);
    mDark->SetPosition3D({0.0f, 300.0f, 0.0f});
    if (!LoadGamePick(mButtonPick, kPicks, L"Button_T", kSource, __LINE__))
        return E_FAIL;
    for (int n = 0; n < kLevels; ++n)
    {
        const std::wstring name = plat::WFormat(L"P_Schema_%d_level", n + 1);
        if (!LoadGamePoints(mPointSets[size_t(n)], kPoints, name, kSource, __LINE__))
            return E_FAIL;
        const dvkcore::CMeshPoint& points = mPointSets[size_t(n)]->GetMeshPoint();
        // Cleared before filling, so that a second Init does not append the same points again.
        mFigures[size_t(n)].clear();
        for (int j = 0; j < points.GetCountPoint(); ++j)
            mFigures[size_t(n)].push_back(points.GetPoint(j, true));
    }
    mParticleDesc = SPointsSystemDesc{};
    mParticleDesc.mCount = 250;
    mParticleDesc.mLifetime = 0.2f;
    mParticleDesc.mForce = {};
    mParticleDesc.mSize = ParticleSizeTimes2;
    mParticleDesc.mColor = ParticleColorFadeRed;
    mParticleDesc.mTexture = L"minigame_006_Iskra.JPG";
    // A failed particle system is dropped and the game goes on without sparks; code that uses
    // mParticles has to test it for null.
    if (mParticles && !mParticles->Init(mParticleDesc))
        mParticles.reset();
    mLightBlue->SetPositionY3D(267.0f);
    mLightWhite->SetPositionY3D(268.0f);
    DestroySchemes();
    BuildSchemes();
    LoadMenu(L"Data\\MiniGame\\MGButtons_4.xml");
    return 0;
}

// Works in two passes: first each point is linked to its neighbours along the polyline, then
// points lying on the same place are merged. For points 0, 1, 2, 3 with 3 on top of 0, node 3 is
// folded into node 0, node 2 now links to 0 instead of 3, and node 0 ends with links to 1 and 2.
// The links are raw pointers into the same scheme, which owns the nodes.
CMiniGame12::Scheme CMiniGame12::BuildScheme(const std::vector<dvkmath::Vec3f>& points)
{
    Scheme nodes;
    const int n = int(points.size());
    for (int j = 0; j < n; ++j)
    {
        auto node = std::make_unique<SNode>();
        node->position = points[size_t(j)];
        node->index = j;
        nodes.push_back(std::move(node));
    }
    for (int j = 0; j < n; ++j)
    {
        // Each wire is entered at both of its ends. HandleInput relies on this symmetry when it
        // looks for a way from the spark and when it burns a wire.
        if (j > 0)
            nodes[size_t(j)]->links.push_back(nodes[size_t(j - 1)].get());
        if (j + 1 < n)
            nodes[size_t(j)]->links.push_back(nodes[size_t(j + 1)].get());
    }
    // Where the polyline comes back to a place it passed, the two points are one contact point.
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        SNode* kept = nodes[i].get();
        for (size_t j = i + 1; j < nodes.size();)
        {
            SNode* merged = nodes[j].get();
            if (Distance(kept->position, merged->position) >= kMergeDistance)
            {
                ++j;
                continue;
            }
            // The neighbours must be redirected before the merged node is erased below, or their
            // links would point to a destroyed node.
            for (SNode* neighbour : merged->links)
                std::replace(neighbour->links.begin(), neighbour->links.end(), merged, kept);
            kept->links.insert(kept->links.end(), merged->links.begin(), merged->links.end());
            // A wire between the two merged points would join the point to itself: it is dropped.
            std::erase_if(kept->links, [&](const SNode* link) { return link == kept || link == merged; });
            // Here j stays put, since the next node has moved into its place.
            nodes.erase(nodes.begin() + std::ptrdiff_t(j));
        }
    }
    return nodes;
}

void CMiniGame12::BuildSchemes()
{
    for (int n = 0; n < kLevels; ++n)
        mSchemes[size_t(n)] = BuildScheme(mFigures[size_t(n)]);
}

void CMiniGame12::DestroySchemes()
{
    for (Scheme& scheme : mSchemes)
        scheme.clear();
}

// Puts the current level back to its unburnt state. The graph is rebuilt because burning removes
// links from it, so pointers to nodes do not survive this call. It leaves mLevel, mInputLock and
// the fade timers alone, which lets ChangeLevel call it in the middle of a fade.
void CMiniGame12::ResetLevel()
{
    for (const wchar_t* sound : {L"12_Error_1", L"12_Fire_2", L"12_NE_Put_1", L"12_NE_Take_1"})
        StopSound(sound);
    mErrorTimer = 0.0f;
    mFlashAlpha = 0.0f;
    if (mParticles)
        mParticles->Clear();
    mButtonState = 0;
    mBurnt.clear();
    DestroySchemes();
    BuildSchemes();
    mRunProgress = 0.0f;
    mRunDistance = 0.0f;
    mFlashCount = 0;
    // The spark starts on the first point of the figure; merging keeps the earlier node, so that
    // point is still at the front.
    const Scheme& scheme = mSchemes[size_t(mLevel)];
    if (!scheme.empty())
        mSpark = scheme.front()->position;
}

int CMiniGame12::Start()
{
    CBaseMiniGame::Start();
    mEndTime = 0.0f;
    mStarted = 1;
    mEnd = 0;
    mInputLock = 0;
    mLevel = 0;
    // A level change left running by a Cancel would otherwise go on in the new run.
    mLevelChange = mFadeTimer = mDarkness = 0.0f;
    mFadeFlag = 0;
    ResetLevel();
    return 0;
}

bool CMiniGame12::ButtonUnderCursor() const
{
    float distance = 0.0f;
    return mButtonPick && mButtonPick->PickOrthoPointY(mCursor, distance);
}

dvkmath::Vec3f CMiniGame12::GetButtonCentre() const
{
    if (!mButtonDef)
        return {};
    const dvkmath::AABBox3f box = mButtonDef->GetAABBox(1);
    return {(box.min.x + box.max.x) / 2.0f, 0.0f, (box.min.z + box.max.z) / 2.0f};
}

// A burnt wire is removed at both ends, so a single remaining link means that a wire is still
// unburnt.
bool CMiniGame12::LevelHasLinks() const
{
    for (const auto& node : mSchemes[size_t(mLevel)])
        if (!node->links.empty())
            return true;
    return false;
}

// Turns frame time into a whole number of sparks and carries the rest over. From an empty carry, a
// frame of 0.018 s emits four sparks and keeps 0.002 s for the next one, so the rate does not
// depend on the frame rate.
void CMiniGame12::EmitSparks(float dt)
{
    if (!mParticles)
        return;
    gSparkEmission += dt;
    while (gSparkEmission > kSparkStep)
    {
        gSparkEmission -= kSparkStep;
        // The result is dropped, but the call advances the generator, so each spark uses four
        // numbers; removing it would change the sequence for later draws.
        crt::rand();
        const float r1 = Rand01(), r2 = Rand01(), r3 = Rand01();
        // The factors 200 and 6 with their offsets centre the random values on zero: -100 to 100
        // for the two spreads and -3 to 3 for the last argument.
        mParticles->AddPoint(mSpark.x, 270.0f, mSpark.z, 200.0f * r1 - 100.0f, 0.0f, 200.0f * r2 - 100.0f,
                             0.0f, 6.0f * r3 - 3.0f);
    }
    mParticles->UpdatePoints(dt);
}

// Handles the restart button first and the contact points second. ResetLevel replaces the nodes,
// so it has to run before the loop over the scheme begins, not inside it.
void CMiniGame12::HandleInput()
{
    if (ButtonUnderCursor())
    {
        // The button states are 0 disabled, 1 normal, 2 under the cursor and 3 held down. A press
        // counts only from state 2, so a disabled button ignores it.
        if (Pressed(0) && mButtonState == 2)
        {
            mButtonState = 3;
            PlayGameSound(L"12_Button_1_down");
        }
        if (Released(0) && mButtonState == 3)
        {
            ResetLevel();
            PlayGameSound(L"12_Button_1_up");
        }
    }
    else if (mButtonState == 3)
        mButtonState = 1;
    if (!Released(0))
        return;
    bool tried = false, refused = false;
    for (const auto& node : mSchemes[size_t(mLevel)])
    {
        SNode& s = *node;
        if (FlatDistance(s.position, mCursor) >= kHoverDistance)
            continue;
        // A click near a point counts as refused until a run really starts, so a locked level, a
        // point without wires and a point not joined to the spark all give the refusal sound. A
        // click away from the points stays silent.
        tried = true;
        refused = true;
        if (mInputLock || s.links.empty())
            continue;
        // The move is allowed only if an unburnt wire leads from the clicked point to the point
        // where the spark rests. While the spark is far out on a wire, no node is close enough to
        // match.
        const auto from =
            std::find_if(s.links.begin(), s.links.end(),
                         [this](const SNode* p) { return Distance(p->position, mSpark) < kMergeDistance; });
        if (from == s.links.end())
            continue;
        // Refers to the node itself and not to the list entry, so it stays valid when the entry is
        // erased below.
        SNode& p = **from;
        // The new entry must be the last one, because RunSpark stretches mBurnt.back() behind the
        // moving spark.
        mBurnt.push_back(SBurntWire{});
        mRunStart = mSpark;
        mRunTarget = s.position;
        mRunProgress = 0.01f;
        mRunDistance = Distance(mRunStart, mRunTarget);
        PlayGameSound(L"12_NE_Take_1");
        PlayGameSound(L"12_Fire_2");
        // The wire is taken out at both ends at once; a link left on one side would make
        // LevelHasLinks report a wire that is already burnt.
        EraseFirst(p.links,
                   [&s](const SNode* link) { return Distance(link->position, s.position) < kMergeDistance; });
        EraseFirst(s.links, [&p](const SNode* link) { return link == &p; });
        refused = false;
    }
    if (tried && refused)
        PlayGameSound(L"12_NE_Put_1");
}

void CMiniGame12::RunSpark(float dt)
{
    if (mRunProgress <= 0.0f)
        return;
    // The frame that reaches 1 only places the spark on its target; the result is judged on the
    // following call.
    if (mRunProgress >= 1.0f)
    {
        EndRun();
        return;
    }
    // Progress grows by the share of the travel time that has passed. A wire of 100 units at speed
    // 200 takes 0.5 s, so a frame of 0.02 s adds 0.04. A wire of no length finishes at once
    // instead of dividing by zero.
    mRunProgress += mRunDistance > 0.0f ? dt / (mRunDistance / kSparkSpeed) : 1.0f;
    const float e = EaseInOut(std::min(mRunProgress, 1.0f));
    // Every run ends exactly on its point, whatever the frame time.
    mSpark = mRunProgress >= 1.0f ? mRunTarget : mRunStart + (mRunTarget - mRunStart) * e;
    if (mBurnt.empty())
        return;
    SBurntWire& wire = mBurnt.back();
    wire.midpoint = (mRunStart + mSpark) * 0.5f;
    dvkmath::Vec3f direction = mRunStart - mSpark;
    direction.y = 0.0f;
    wire.direction = dvkmath::Normalized(direction);
    // Uses the same divisor of 10 as the white wires in Render, so a finished burnt wire is as
    // long as the one it covers.
    wire.scale = Distance(mRunStart, mSpark) / 10.0f;
}

// Judges the point where the spark stopped. If that point still has links, play simply goes on.
// Without links the spark is stuck, which means success if the whole level is burnt and an error
// if wires remain elsewhere.
void CMiniGame12::EndRun()
{
    StopSound(L"12_Fire_2");
    mRunProgress = 0.0f;
    // The first finished run takes the restart button out of the disabled state that ResetLevel
    // gave it.
    mButtonState = 1;
    for (const auto& node : mSchemes[size_t(mLevel)])
    {
        if (FlatDistance(node->position, mSpark) >= kMergeDistance || !node->links.empty())
            continue;
        if (!LevelHasLinks())
        {
            // Holds back further moves until ChangeLevel has finished its fade, or until Start
            // runs again.
            mInputLock = 1;
            if (mLevel == kLevels - 1)
            {
                if (mParticles)
                    mParticles->Clear();
                mEndTime = 0.0f;
                mEnd = 1;
                mWon = 1;
            }
            else
                mLevelChange = 0.01f;
        }
        else
        {
            PlayGameSound(L"12_Error_1");
            mErrorTimer = 0.01f;
        }
        break;
    }
}

// Flashes the figure and then restarts the level. The timer gains 3 per second, so one flash lasts
// about a third of a second, with the alpha rising in the first half and falling in the second.
void CMiniGame12::FlashError(float dt)
{
    if (mFlashCount >= 5 || mErrorTimer <= 0.0f)
        return;
    if (mErrorTimer < 1.0f)
    {
        mErrorTimer += 3.0f * dt;
        mFlashAlpha += mErrorTimer < 0.5f ? 6.0f * dt : -6.0f * dt;
        return;
    }
    mErrorTimer = 0.01f;
    mFlashAlpha = 0.0f;
    // The fourth flash restarts the level, and ResetLevel also zeroes the timer and the count,
    // which stops the flashing.
    if (++mFlashCount == 4)
        ResetLevel();
}

// Plays a pause of about one second, then a fade of about one second. Darkness climbs at 2 per
// second to nearly 1 at the middle of the fade and falls back in the second half.
void CMiniGame12::ChangeLevel(float dt)
{
    if (mLevelChange > 0.0f)
    {
        if (mLevelChange < 1.0f)
            mLevelChange += dt;
        else
        {
            PlayGameSound(L"12_Button_1_up");
            mFadeTimer = 0.01f;
            mLevelChange = 0.0f;
        }
    }
    if (mFadeTimer <= 0.0f)
        return;
    if (mFadeTimer >= 1.0f)
    {
        mFadeTimer = 0.0f;
        mInputLock = 0;
        mDarkness = 0.0f;
        return;
    }
    mFadeTimer += dt;
    if (mFadeTimer < 0.5f)
    {
        mFadeFlag = 0;
        mDarkness += 2.0f * dt;
        return;
    }
    // The next level is set up at the darkest moment.
    if (!mFadeFlag)
    {
        // The flag makes this happen once per fade, and the limit keeps mLevel a valid index into
        // the level arrays.
        mLevel = std::min(mLevel + 1, kLevels - 1);
        mFadeFlag = 1;
        ResetLevel();
    }
    mDarkness -= 2.0f * dt;
}

int CMiniGame12::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    CursorPoint(cursor, mCursor);
    if (mEnd)
    {
        mEndTime += dt;
        if (mEndTime > 2.0f)
            CloseAnim(dt);
        return 0;
    }
    // Asked once, so the board and the menu buttons act on the same answer for the whole frame.
    const bool input = InputAllowed();
    if (input)
    {
        EmitSparks(dt);
        HandleInput();
        for (const auto& node : mSchemes[size_t(mLevel)])
            node->hover = FlatDistance(node->position, mCursor) < kHoverDistance ? 1 : 0;
    }
    RunSpark(dt);
    FlashError(dt);
    // Runs after RunSpark, so a button just enabled by EndRun shows the hover look in the same
    // frame. States 0 and 3 are left alone.
    if (mButtonPick && (mButtonState == 1 || mButtonState == 2))
        mButtonState = ButtonUnderCursor() ? 2 : 1;
    ChangeLevel(dt);
    UpdateBase(dt, cursor);
    if (input)
    {
        if (mCancelButton && (mCancelButton->GetEvent() & dvkgame::kGuiClicked))
            Cancel();
        if (mOkButton && (mOkButton->GetEvent() & dvkgame::kGuiClicked))
        {
            if (mParticles)
                mParticles->Clear();
            Skip();
        }
    }
    // Tested again because a run, Cancel or Skip may have ended the game during this call.
    if (!mEnd)
        OpenAnim(dt);
    return 0;
}

// One model serves for many wires, so position, direction and scale are all set again before each
// draw.
void CMiniGame12::RenderWire(dvkgame::CStaticObject3D* model, const dvkmath::Vec3f& midpoint,
                             const dvkmath::Vec3f& direction, float scale, float y)
{
    model->SetPosition3D({midpoint.x, y, midpoint.z});
    model->SetDirection3D(direction);
    model->SetScaleZ(scale);
    model->Render();
}

void CMiniGame12::Render()
{
    RenderFrame();
    if (mFon)
        mFon->Render();
    const std::vector<dvkmath::Vec3f>& figure = mFigures[size_t(mLevel)];
    // Draws from the figure and not from the graph, so the white wires remain whole while their
    // links are burnt away.
    if (mWhiteWire && figure.size() >= 2)
        for (size_t i = 0; i + 1 < figure.size(); ++i)
        {
            dvkmath::Vec3f direction = figure[i] - figure[i + 1];
            direction.y = 0.0f;
            RenderWire(mWhiteWire, (figure[i] + figure[i + 1]) * 0.5f, dvkmath::Normalized(direction),
                       FlatDistance(figure[i], figure[i + 1]) / 10.0f, 252.0f);
            // Draws over the wire in the pose that RenderWire has just left on the model, so it
            // must follow that call directly.
            mWhiteWire->RenderAsOverlay(mFlashAlpha);
        }
    if (mBlackWire)
        for (const SBurntWire& wire : mBurnt)
            RenderWire(mBlackWire, wire.midpoint, wire.direction, wire.scale, 253.0f);
    if (mBall)
        for (const auto& node : mSchemes[size_t(mLevel)])
        {
            mBall->SetPosition3D({node->position.x, 255.0f, node->position.z});
            mBall->Render();
            if (node->hover)
                mBall->RenderAsOverlay(0.8f);
        }
    if (mLightBlue)
    {
        mLightBlue->SetPosition3D({mSpark.x, 267.0f, mSpark.z});
        mLightBlue->Render();
    }
    if (mLightWhite)
    {
        mLightWhite->SetPosition3D({mSpark.x, 268.0f, mSpark.z});
        mLightWhite->Render();
    }
    if (mButtonDef && mButtonSel && mButtonDis && mButtonDown)
    {
        dvkgame::CStaticObject3D* looks[] = {mButtonDis, mButtonDef, mButtonSel, mButtonDown};
        // The order of the table matches the values of mButtonState, and the clamp keeps the index
        // inside it.
        dvkgame::CStaticObject3D* look = looks[std::clamp(mButtonState, 0, 3)];
        if (mButtonState == 0)
            look->SetRender2D(0);
        look->Render();
    }
    if (mParticles)
        mParticles->Render();
    if (mDark)
    {
        mDark->GetMesh().SetAlphaAll(mDarkness);
        mDark->Render();
    }
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
