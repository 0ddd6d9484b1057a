// Mini-game 40, the fan relay.
#include "MiniGame/MiniGame40.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "MiniGame/Geometry.h"
#include "Utilities.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/InputSystem.h>
#include <dvkcore/MeshPoint.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/PointObject3D.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/crt.h>
#include <plat/win32types.h>

#include <cmath>

namespace
{
// Simulates fans that stand on sockets and pass a stream of air from one to the next. BuildLinks
// finds what lies in four directions from each fan, CheckSource and PowerChain spread power along
// those links, and the stream methods turn power into growing streams that feed the next fan. The
// links are plain pointers to fans and markers, so BuildLinks must run again whenever a fan is
// lifted or set down. A fed fan at the goal socket wins, and so does dust that has been blown and
// has faded out.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame40";
constexpr const wchar_t* kModels = L"minigame_vintiliator.DVKM";
constexpr const wchar_t* kPicks = L"minigame_vintiliator.DVKT";
constexpr const wchar_t* kPoints = L"minigame_vintiliator.DVKP";
constexpr const wchar_t* kRays = L"minigame_zerkala.DVKM";
constexpr float kTwoPi = 6.2831855f;
constexpr float kSpeckStep = 0.01f;
constexpr float kDustStep = 0.3f;

// The emission clocks run across frames and games, from the program's start.
float gSpeckClock = 0.0f;
float gDustClock = 0.0f;

// The dust comes up along the bottom of the field, within 25 units of one of these points.
constexpr std::array<std::array<float, 2>, 31> kDustEmitters{
    {{-269, -309}, {-291, -310}, {-317, -342}, {-299, -357}, {-253, -348}, {-207, -315}, {-215, -349},
     {-178, -350}, {-168, -305}, {-115, -348}, {-57, -298},  {-42, -330},  {-2, -324},   {18, -345},
     {66, -346},   {73, -314},   {104, -340},  {138, -314},  {152, -336},  {195, -332},  {215, -347},
     {257, -342},  {260, -313},  {277, -336},  {299, -324},  {336, -334},  {330, -352},  {297, -352},
     {220, -318},  {202, -324},  {-50, -360}}};

float Rand01()
{
    // Maps a draw of 0 to 32767 onto 0 to 1, both ends included.
    return float(crt::rand()) / 32767.0f;
}

// Sockets lie on the play plane: a point beyond this is a broken point file.
constexpr float kBoardReach = 100000.0f;

bool OnBoard(const dvkmath::Vec3f& p)
{
    // Height is not looked at. A coordinate that is not a number fails the comparison and so
    // counts as off the board.
    return std::fabs(p.x) <= kBoardReach && std::fabs(p.z) <= kBoardReach;
}

float FlatDistance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}
} // namespace

void CMiniGame40::CFan::PowerChain(int depth)
{
    // The depth is what ends the recursion: two neighbouring fans link to each other, so following
    // links alone would go round forever. A call with depth d reaches at most d links further, and
    // markers take no power.
    if (depth == 0 || !mPowered)
        return;
    for (CFan* link : mLinks)
        if (link && !link->mMarker)
        {
            link->mPowered = 1;
            link->PowerChain(depth - 1);
        }
}

float CMiniGame40::ParticleSizeTimes30(float t)
{
    return 30.0f * t;
}

uint32_t CMiniGame40::ParticleColorFadeWhiteTwice(float t)
{
    // Full white up to t = 0.5, then a straight fade: t = 0.75 gives a = 0.5 and alpha 128, and t
    // = 1 gives 0. Values of t beyond 1 stay at 0.
    const float a = 2.0f * (1.0f - t);
    uint32_t alpha = 0;
    if (a >= 1.0f)
        alpha = 255;
    else if (a > 0.0f)
        alpha = uint32_t(int(a * 255.0f + 0.5f));
    return alpha << 24 | 0xFFFFFFu;
}

CMiniGame40::CMiniGame40(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    mCustomMenu = 1;
    SetName(L"MiniGame40");
    mObjects.Register(mBack);
    for (int k = 0; k < kFans; ++k)
    {
        CFan& fan = mFans[size_t(k)];
        // The index equals the fan's place in mFans. GrowStreams stores it as mSourceFan and
        // HandleClick uses it to get back to the feeding fan.
        fan.mIndex = k;
        mObjects.Register(fan.mStand);
        mObjects.Register(fan.mFan);
        mObjects.Register(fan.mPick);
        for (SStream& stream : fan.mStreams)
        {
            mObjects.Register(stream.ray1);
            mObjects.Register(stream.ray2);
        }
    }
    mObjects.Register(mSocketSet);
    mObjects.Register(mBigFan.mModel);
    for (CModel& palm : mPalms)
        mObjects.Register(palm.mModel);
    mObjects.Register(mFurniture.mModel);
}

CMiniGame40::~CMiniGame40()
{
    CMiniGame40::Release(0);
}

int CMiniGame40::Release(int /*flags*/)
{
    // Links may point at markers, so they are cleared before the markers are destroyed.
    for (CFan& fan : mFans)
        fan.mLinks = {};
    mMarkers.clear();
    if (mSpecks)
        mSpecks->Destroy();
    if (mDust)
        mDust->Destroy();
    mSpecks.reset();
    mDust.reset();
    mObjects.ReleaseAll();
    // Init appends to this list, so old sockets left here would shift the indices of the new ones.
    mSockets.clear();
    return 0;
}

void CMiniGame40::MakePools()
{
    mSpeckDesc = SPointsSystemDesc{};
    mSpeckDesc.mTexture = L"part_pil.tga";
    mSpeckDesc.mCount = 2500;
    mSpeckDesc.mLifetime = 0.07f;
    mSpeckDesc.mForce = {};
    mSpeckDesc.mSize = ParticleSizeTimes20;
    mSpeckDesc.mColor = ParticleColorFadeWhite;
    // The dust starts as a copy of the speck settings, so it shares their texture and force; only
    // the four values below differ.
    mDustDesc = mSpeckDesc;
    mDustDesc.mCount = 1000;
    mDustDesc.mLifetime = 8.0f;
    mDustDesc.mSize = ParticleSizeTimes30;
    mDustDesc.mColor = ParticleColorFadeWhiteTwice;
    mSpecks = std::make_unique<PointsSystem>();
    // A pool that fails to start is dropped and the game goes on without it. That is why the code
    // using mSpecks and mDust tests them for null first.
    if (!mSpecks->Init(mSpeckDesc))
        mSpecks.reset();
    mDust = std::make_unique<PointsSystem>();
    if (!mDust->Init(mDustDesc))
        mDust.reset();
}

int CMiniGame40::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    Release(0);
    // The pools are made after Release, which would otherwise destroy them again.
    MakePools();
    auto model = [this](dvkgame::CStaticObject3D*& slot, const wchar_t* file, const wchar_t* name, int line)
    { return LoadGameModel(slot, file, name, kSource, line); };
    if (!model(mBack, kModels, L"S_back", __LINE__))
        return E_FAIL;
    mBack->SetRender2D(0);
    for (int k = 0; k < kFans; ++k)
    {
        CFan& fan = mFans[size_t(k)];
        if (!model(fan.mStand, kModels, L"podvantil", __LINE__) ||
            !model(fan.mFan, kModels, k == kSourceFan ? L"Ventil_02_Z" : L"ventil", __LINE__) ||
            !LoadGamePick(fan.mPick, kPicks, L"T_ventil", kSource, __LINE__))
            return E_FAIL;
        for (SStream& stream : fan.mStreams)
        {
            if (!model(stream.ray1, kRays, L"lych_01", __LINE__))
                return E_FAIL;
            stream.ray1->SetRender2D(0);
            if (!model(stream.ray2, kRays, L"lych_02", __LINE__))
                return E_FAIL;
            stream.ray2->SetRender2D(0);
        }
        fan.mSpinSpeed = 16.0f;
        fan.mSpin = 1;
    }
    if (!LoadGamePoints(mSocketSet, kPoints, L"P_doroga", kSource, __LINE__))
        return E_FAIL;
    const dvkcore::CMeshPoint& points = mSocketSet->GetMeshPoint();
    for (int i = 0; i < points.GetCountPoint(); ++i)
    {
        dvkmath::Vec3f p = points.GetPoint(i, true);
        p.y = 0.0f;
        if (!OnBoard(p))
        {
            // A socket off the board is reported but still stored, because homes, source and goal
            // are looked up by index and a gap would renumber those after it. BuildLinks skips it.
            dvkcore::InitError(L"minigame 40 socket %d of %s lies off the board; no rail reaches it.", i,
                               kPoints);
            dvkcore::ErrorAddFileAndLine(kSource, __LINE__);
            dvkcore::AddDebugWarning();
        }
        mSockets.push_back(p);
    }
    if (!model(mBigFan.mModel, kModels, L"Ventil_01_Z", __LINE__))
        return E_FAIL;
    const wchar_t* palms[4] = {L"palma_03", L"palma_04", L"palma_01", L"palma_02"};
    for (int p = 0; p < 4; ++p)
        if (!model(mPalms[size_t(p)].mModel, kModels, palms[p], __LINE__))
            return E_FAIL;
    if (!model(mFurniture.mModel, kModels, L"mebel", __LINE__))
        return E_FAIL;
    // Needs the sockets loaded above, and has to come before ResetBoard, which puts the fans on
    // these homes.
    for (int k = 0; k < kFans; ++k)
        mFans[size_t(k)].mHome = Socket(kHomes[size_t(k)]);
    LoadMenu(L"Data\\MiniGame\\MGButtons_3.xml");
    mBigFan.mSpinSpeed = 16.0f;
    mBigFan.mSpin = 1;
    ResetBoard();
    return 1;
}

dvkmath::Vec3f CMiniGame40::Socket(int i) const
{
    // An index out of range gives the origin instead of failing, so with an empty socket list
    // every home would be (0, 0, 0).
    return i >= 0 && i < GetSocketCount() ? mSockets[size_t(i)] : dvkmath::Vec3f{};
}

void CMiniGame40::ResetStreams(CFan& fan)
{
    // The blocked flags are left alone here; they are cleared by ResetBoard, and for streams 0 and
    // 2 when the fan is lifted.
    for (SStream& stream : fan.mStreams)
        stream.progress = stream.length = 0.0f;
}

void CMiniGame40::PlaceFan(CFan& fan)
{
    // Only the pick moves here, keeping its own height, so that clicks meet the fan where it
    // stands. Render moves the visible parts.
    if (fan.mPick)
        fan.mPick->SetPosition3D({fan.mPos.x, fan.mPick->GetPosition3D().y, fan.mPos.z});
}

void CMiniGame40::EmitDust()
{
    if (!mDust)
        return;
    for (const auto& emitter : kDustEmitters)
    {
        // One point per emitter, 31 per call. The offset runs from -25 to 25: r1 = 0.9 gives 0.4 *
        // 2 * 25 = 20.
        const float r1 = Rand01(), r2 = Rand01(), r3 = Rand01(), r4 = Rand01(), r5 = Rand01();
        // Without this draw all later numbers from the shared generator would shift by one for
        // each emitter.
        crt::rand(); // drawn and not used
        mDust->AddPoint(
            {emitter[0] + (r1 - 0.5f) * 2.0f * 25.0f, 0.0f, emitter[1] + (r2 - 0.5f) * 2.0f * 25.0f},
            {r3 * 2.0f - 1.0f, 0.0f, r4 * 2.0f - 1.0f}, 0.0f, r5 - 0.5f);
    }
}

void CMiniGame40::ResetBoard()
{
    mCarrying = 0;
    for (CFan& fan : mFans)
    {
        fan.mPos = fan.mHome;
        fan.mFed = fan.mHeld = fan.mPowered = 0;
        fan.mSourceFan = fan.mSourceStream = -1;
        for (SStream& stream : fan.mStreams)
        {
            stream.progress = stream.length = 0.0f;
            stream.blocked = 0;
        }
        PlaceFan(fan);
    }
    // Links and power depend on where all the fans stand, so both steps wait until the loop has
    // put every fan back and cleared mHeld.
    BuildLinks();
    CheckSource();
    mDustAlpha = 1.0f;
    mDustBlown = 0;
    for (CModel& palm : mPalms)
    {
        palm.mSwing = 1;
        // A random phase for each palm keeps them from swinging in step.
        palm.mSwingPhase = Rand01() * kTwoPi;
    }
    if (!mDust)
        return;
    // The cloud starts in its steady state.
    mDust->Clear();
    // Ten steps of 1.0 run past the dust's lifetime of 8.0, so the pool opens with points of mixed
    // ages rather than one fresh burst.
    for (int i = 0; i < 10; ++i)
    {
        EmitDust();
        if (mForm)
            mDust->SetWorldMatrix3D(mForm->GetWorldMatrix3D());
        mDust->UpdatePoints(1.0f);
    }
}

int CMiniGame40::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetBoard();
    return 0;
}

void CMiniGame40::BuildLinks()
{
    // Links go first, as they may point at the markers destroyed by the next step.
    for (CFan& fan : mFans)
        fan.mLinks = {};
    mMarkers.clear();
    for (CFan& fan : mFans)
    {
        // A held fan keeps no links and is also skipped as a target below, so the rails are
        // searched as if it were not there.
        if (fan.mHeld)
            continue;
        for (int r = 0; r < 4; ++r)
        {
            // Walks from the fan in steps of kStep and goes on while each point has a socket near
            // it. The walk ends at the first other fan, or where the sockets run out, in which
            // case a marker is left on the last socket passed. With no socket at the first step,
            // last stays -1 and the link stays null.
            dvkmath::Vec3f p = fan.mPos;
            int last = -1;
            bool searching = true;
            bool pathEnded = false;
            // A rail visits each socket once at most: a longer walk starts from a fan off the board (at a
            // point that is not a number, or so far out that a step does not move it).
            for (int steps = 0; searching; ++steps)
            {
                if (steps > GetSocketCount())
                {
                    pathEnded = true;
                    break;
                }
                // The point is not snapped to the sockets it passes, so small offsets add up along
                // a rail and the tolerance of 7 has to cover them.
                p += kDirections[size_t(r)] * kStep;
                bool found = false;
                for (int i = 0; i < GetSocketCount() && searching; ++i)
                {
                    // Written as a negated comparison so that a distance that is not a number is
                    // skipped instead of accepted.
                    if (!OnBoard(mSockets[size_t(i)]) || !(FlatDistance(mSockets[size_t(i)], p) < 7.0f))
                        continue;
                    found = true;
                    last = i;
                    for (CFan& other : mFans)
                        if (&other != &fan && !other.mHeld && FlatDistance(other.mPos, p) < 7.0f)
                        {
                            fan.mLinks[size_t(r)] = &other;
                            searching = false;
                            last = -1;
                            break;
                        }
                }
                if (!found)
                {
                    pathEnded = true;
                    break;
                }
            }
            if (pathEnded && last != -1)
            {
                // Each marker is allocated on its own, so links to earlier ones stay valid when
                // the vector grows.
                mMarkers.push_back(std::make_unique<CFan>());
                mMarkers.back()->mMarker = true;
                mMarkers.back()->mPos = mSockets[size_t(last)];
                fan.mLinks[size_t(r)] = mMarkers.back().get();
            }
        }
    }
}

void CMiniGame40::CheckSource()
{
    for (CFan& fan : mFans)
    {
        // Power is wiped from every fan and given back only at the source socket; Update then
        // spreads it again. A fan cut off from the source therefore loses its power on the next
        // pass.
        fan.mPowered = 0;
        if (!fan.mHeld && FlatDistance(fan.mPos, Socket(kSourceSocket)) < 5.0f)
        {
            fan.mPowered = fan.mFed = 1;
            fan.mStreams[2].blocked = 1;
        }
    }
}

void CMiniGame40::LaunchStreams()
{
    for (CFan& fan : mFans)
    {
        if (!fan.mFed)
            continue;
        for (int r = 0; r < 4; ++r)
        {
            CFan* link = fan.mLinks[size_t(r)];
            SStream& stream = fan.mStreams[size_t(r)];
            // A target that is already fed needs no second stream, and a progress above 0 means
            // this one has been launched. ResetStreams or ResetBoard has to zero it before it can
            // start again.
            if (!link || link->mFed || stream.progress > 0.0f)
                continue;
            stream.origin = fan.mPos;
            stream.direction = link->mPos - fan.mPos;
            Vec3Normalize(stream.direction);
            stream.startLength = 0.0f;
            // Stream lengths are an eighth of the plane distance. A target 80 units away gives 10,
            // or 12.625 for a marker, which lets the stream blow 21 units past the last socket.
            stream.targetLength = FlatDistance(link->mPos, fan.mPos) / 8.0f + (link->mMarker ? 2.625f : 0.0f);
            stream.progress = 0.01f;
        }
    }
}

void CMiniGame40::HandleClick()
{
    if (!Pressed(0))
        return;
    if (!mCarrying)
    {
        for (CFan& fan : mFans)
        {
            float height = 0.0f;
            // The source fan cannot be lifted. Among overlapping picks the lowest index is taken.
            if (fan.mIndex == kSourceFan || !fan.mPick || !fan.mPick->PickOrthoPointY(mCursor, height))
                continue;
            mCarrying = fan.mHeld = 1;
            fan.mStreams[0].blocked = fan.mStreams[2].blocked = 0;
            // Runs after mHeld is set, so the feeding fan's link now looks past the lifted fan to
            // whatever comes next.
            BuildLinks();
            if (fan.mSourceFan >= 0)
            {
                CFan& source = mFans[size_t(fan.mSourceFan)];
                const CFan* next = source.mLinks[size_t(fan.mSourceStream)];
                // The upstream stream reaches on at once to its new target.
                if (next)
                    source.mStreams[size_t(fan.mSourceStream)].length =
                        FlatDistance(source.mPos, next->mPos) * 0.125f;
                fan.mSourceFan = fan.mSourceStream = -1;
            }
            PlayGameSound(L"40_NE_Take_1");
            return;
        }
        return;
    }
    for (CFan& held : mFans)
    {
        if (!held.mHeld)
            continue;
        for (const dvkmath::Vec3f& socket : mSockets)
        {
            bool occupied = false;
            // The held fan does not count as an occupant, so it can go back to the socket it came
            // from.
            for (const CFan& fan : mFans)
                occupied = occupied || (!fan.mHeld && FlatDistance(fan.mPos, socket) < 5.0f);
            // Takes the first free socket in list order within 26 units of the cursor, not the
            // nearest. If there is none, the fan stays in hand.
            if (occupied || FlatDistance(socket, mCursor) >= 26.0f)
                continue;
            mCarrying = held.mHeld = 0;
            held.mPos = socket;
            PlaceFan(held);
            BuildLinks();
            break;
        }
        PlayGameSound(L"40_NE_Put_1");
        return;
    }
}

void CMiniGame40::EmitSpecks(float dt)
{
    if (!mSpecks)
        return;
    gSpeckClock += dt;
    // Fixed steps keep the number of specks independent of the frame rate: a clock of 0.035 gives
    // three rounds and carries 0.005 over.
    while (gSpeckClock > kSpeckStep)
    {
        gSpeckClock -= kSpeckStep;
        for (const CFan& fan : mFans)
            for (const SStream& stream : fan.mStreams)
            {
                if (stream.blocked || stream.length <= 0.0f)
                    continue;
                // Multiplying by 8 turns the stored length back into plane units. A length of 20
                // spans 160 units and gets int(160 / 7) = 22 specks per round, each at a random
                // point along it.
                const dvkmath::Vec3f span{8.0f * stream.length * stream.direction.x, 0.0f,
                                          8.0f * stream.length * stream.direction.z};
                const int n = int(std::hypot(span.x, span.z) / 7.0f);
                for (int i = 0; i < n; ++i)
                {
                    const float f = Rand01(), vx = Rand01(), vz = Rand01(), spin = Rand01();
                    mSpecks->AddPoint(stream.origin + span * f,
                                      {vx * 200.0f - 100.0f, 0.0f, vz * 200.0f - 100.0f}, 0.0f,
                                      spin * 6.0f - 3.0f);
                }
            }
    }
    if (mForm)
        mSpecks->SetWorldMatrix3D(mForm->GetWorldMatrix3D());
    mSpecks->UpdatePoints(dt);
}

void CMiniGame40::UpdateDust(float dt)
{
    // Once blown, no new dust is added; the points already there keep moving while mDustAlpha
    // fades them.
    if (mDustBlown)
        return;
    gDustClock += dt;
    while (gDustClock > kDustStep)
    {
        gDustClock -= kDustStep;
        EmitDust();
    }
}

void CMiniGame40::GrowStreams(float dt)
{
    for (CFan& fan : mFans)
        for (int r = 0; r < 4; ++r)
        {
            SStream& stream = fan.mStreams[size_t(r)];
            if (!stream.ray1 || stream.progress <= 0.0f)
                continue;
            if (stream.progress < 1.0f)
            {
                stream.progress += dt;
                // A straight blend from startLength to targetLength, so with a start of 0 and
                // progress 0.5 the stream has half its length.
                stream.length =
                    (1.0f - stream.progress) * stream.startLength + stream.progress * stream.targetLength;
                continue;
            }
            CFan* link = fan.mLinks[size_t(r)];
            if (!IsRealFan(link))
                continue;
            // A finished stream follows its link every frame, so it adjusts when the fans are
            // rearranged. One that ends at a marker keeps the length it grew to.
            stream.length = FlatDistance(fan.mPos, link->mPos) * 0.125f;
            if (link->mFed)
                continue;
            // The first stream to arrive feeds the fan and is remembered as its source; later
            // arrivals stop at the check above.
            link->mFed = 1;
            link->mSourceFan = fan.mIndex;
            link->mSourceStream = r;
            // Directions r and r + 2 are opposite, wrapping at 4: a stream along 3 silences stream
            // 1 of the fan it reaches, so that fan does not blow back at its feeder.
            link->mStreams[size_t((r + 2) % 4)].length = 0.0f;
        }
}

void CMiniGame40::SettleStreams()
{
    // Two streams blowing at each other: the one checked second gives way.
    for (CFan& fan : mFans)
        for (int r = 0; r < 4; ++r)
        {
            CFan* link = fan.mLinks[size_t(r)];
            // Without a link there is no opposite stream; the fan's own one only gives the
            // reference something to bind to, and the test below ignores it.
            SStream& back = link ? link->mStreams[size_t((r + 2) % 4)] : fan.mStreams[size_t(r)];
            if (link && fan.mStreams[size_t(r)].length > 0.0f && back.length > 0.0f)
                back.length = 0.0f;
        }
    for (CFan& fan : mFans)
        if (fan.mFed && FlatDistance(fan.mPos, Socket(kGoalSocket)) < 5.0f)
        {
            fan.mStreams[3].length = 0.0f;
            // The goal stays reached in later frames, and calling Win again would keep setting the
            // end timer back to 0.
            if (!mEnded)
                Win();
        }
    for (int socket : kBlowSockets)
    {
        if (mDustBlown)
            break;
        // The dust goes when a fan set down on one of these sockets has stream 0 longer than 3,
        // which is 24 plane units. The flag then holds until ResetBoard.
        for (const CFan& fan : mFans)
            if (!fan.mHeld && FlatDistance(fan.mPos, Socket(socket)) < 5.0f && fan.mStreams[0].length > 3.0f)
            {
                mDustBlown = 1;
                break;
            }
    }
}

void CMiniGame40::Win()
{
    mEndTimer = 0.0f;
    // Update keeps running after the win, so this makes HandleClick look for a fan to set down
    // instead of picking one up.
    mCarrying = 1;
    mEnded = mWon = 1;
}

int CMiniGame40::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    CursorPoint(cursor, mCursor);
    mCursor.y = 0.0f;
    RunEndTimer(mEnded, mEndTimer, dt); // the fans and streams go on while the window closes
    const bool input = InputAllowed();
    UpdateBase(dt, cursor);
    if (input)
        HandleButtons();
    for (CFan& fan : mFans)
    {
        // mPowered still holds the result of the last power pass, since CheckSource runs further
        // down. Fans that pass left without power lose their feed and their streams here.
        if (!fan.mPowered)
        {
            fan.mFed = 0;
            fan.mSourceFan = fan.mSourceStream = -1;
            ResetStreams(fan);
        }
        fan.Update(dt, 0, 1.0f);
    }
    mBigFan.Update(dt, 0, 1.0f);
    EmitSpecks(dt);
    UpdateDust(dt);
    if (input)
    {
        for (CFan& fan : mFans)
            if (fan.mHeld)
            {
                // No new links are needed while the fan follows the cursor, because a held fan
                // takes no part in them.
                fan.mPos = mCursor;
                PlaceFan(fan);
            }
        CheckSource();
        for (CFan& fan : mFans)
            if (fan.mPowered)
            {
                // The source's neighbour gets power directly and PowerChain(9) carries it up to
                // nine links further. The break matters: fans later in the loop have just been
                // powered and would otherwise start chains of their own.
                for (CFan* link : fan.mLinks)
                    if (IsRealFan(link))
                    {
                        link->mPowered = 1;
                        link->PowerChain(9);
                    }
                break;
            }
        // The order counts: a click changes the links, launching reads them, growing feeds the
        // next fan, and settling removes opposing streams before they are drawn.
        HandleClick();
        LaunchStreams();
        GrowStreams(dt);
        SettleStreams();
        if (mDustBlown && mDustAlpha > 0.0f)
            mDustAlpha -= dt;
        for (CModel& palm : mPalms)
            palm.Update(dt, 0, 0.02f);
    }
    // Blown dust wins only after it has faded, about one unit of dt after mDustBlown is set.
    if (mDustAlpha <= 0.0f && !mEnded)
        Win();
    if (mDust)
    {
        if (mForm)
            mDust->SetWorldMatrix3D(mForm->GetWorldMatrix3D());
        mDust->UpdatePoints(dt);
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame40::DrawStreams(CFan& fan)
{
    for (SStream& stream : fan.mStreams)
    {
        if (stream.blocked || !stream.ray1)
            continue;
        for (dvkgame::CStaticObject3D* ray : {stream.ray1, stream.ray2})
        {
            if (!ray)
                continue;
            ray->SetPosition3D({stream.origin.x, 256.0f, stream.origin.z});
            ray->SetDirection3D(stream.direction);
            // The stored length serves directly as the Z scale, so a stream cut to 0 is flattened
            // away without a separate test.
            ray->SetScaleZ(stream.length);
            ray->RenderAsOverlay(1.0f);
        }
    }
}

void CMiniGame40::Render()
{
    if (gRenderSystem)
        gRenderSystem->SetZEnable(1);
    RenderFrame();
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    if (mBack)
        mBack->Render();
    for (CModel& palm : mPalms)
        if (palm.mModel)
        {
            palm.mModel->SetAngleAxisY(palm.mPhase);
            palm.mModel->Render();
        }
    if (mBigFan.mModel)
    {
        mBigFan.mModel->SetAngleAxisY(mBigFan.mAngle);
        mBigFan.mModel->Render();
    }
    for (CFan& fan : mFans)
        if (!fan.mHeld)
            DrawStreams(fan);
    if (mSpecks)
        mSpecks->Render();
    if (mDust)
    {
        mDust->SetAlpha(mDustAlpha);
        mDust->Render();
    }
    if (mFurniture.mModel)
        mFurniture.mModel->Render();
    CFan* held = nullptr;
    for (CFan& fan : mFans)
    {
        const dvkmath::Vec3f at{fan.mPos.x, 0.0f, fan.mPos.z};
        for (dvkgame::CBaseGeometryObject* part : {static_cast<dvkgame::CBaseGeometryObject*>(fan.mPick),
                                                   static_cast<dvkgame::CBaseGeometryObject*>(fan.mStand),
                                                   static_cast<dvkgame::CBaseGeometryObject*>(fan.mFan)})
            if (part)
                part->SetPosition3D({at.x, part->GetPosition3D().y, at.z});
        if (fan.mHeld)
        {
            // The held fan is kept for last so that it passes over the others. Skipping the angle
            // update below also leaves its blades still while it is carried.
            held = &fan;
            continue;
        }
        if (fan.mFan)
            fan.mFan->SetAngleAxisY(fan.mAngle);
        if (fan.mStand && fan.mIndex != kSourceFan)
            fan.mStand->Render();
        if (fan.mFan)
            fan.mFan->Render();
    }
    if (held)
    {
        if (held->mStand)
            held->mStand->Render();
        if (held->mFan)
            held->mFan->Render();
    }
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
