// Mini-game 11, the brook stones.
#include "MiniGame/MiniGame11.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/MeshPoint.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

namespace
{
// Source path passed to the loaders and to Report, so that a logged error names this place.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame11";
constexpr float kPi = std::numbers::pi_v<float>;
// Polylines are joined by this test alone: where two of them pass within 4 units of the same node
// they share it, and water can cross from one to the other.
constexpr float kMerge = 4.0f; // points closer than this to a node are that node

// What one stage is built from: the three resource files, how many numbered objects to load from
// them, and where to look for the spring and the outlets. The stone count must not exceed
// kMaxStones, which the third stage already reaches with 9.
struct SStageData
{
    const wchar_t* models;
    const wchar_t* picks;
    const wchar_t* points;
    int polylines, spots, stones;
    // The spring and the outlets are matched to network nodes by position, within kMerge, so these
    // coordinates must follow the points in the point file.
    dvkmath::Vec3f spring;
    dvkmath::Vec3f outlets[CMiniGame11::kOutlets];
};
const SStageData kData[CMiniGame11::kStages] = {
    {L"minigame_ruchei_01.DVKM",
     L"minigame_ruchei_01.DVKT",
     L"minigame_ruchei_01.DVKP",
     27,
     13,
     3,
     {-3, 0, 384},
     {{-512, 0, -270}, {-512, 0, -413}, {-2, 0, -640}, {512, 0, -237}, {512, 0, -426}}},
    {L"minigame_ruchei_02.DVKM",
     L"minigame_ruchei_02.DVKT",
     L"minigame_ruchei_02.DVKP",
     45,
     16,
     6,
     {-2, 0, 382},
     {{-512, 0, -281}, {-512, 0, -456}, {-4, 0, -640}, {512, 0, -272}, {512, 0, -443}}},
    {L"minigame_ruchei_03.DVKM",
     L"minigame_ruchei_03.DVKT",
     L"minigame_ruchei_03.DVKP",
     50,
     20,
     9,
     {-4, 0, 383},
     {{-512, 0, -280}, {-180, 0, -385}, {-4, 0, -384}, {178, 0, -384}, {512, 0, -275}}},
};
// Index into both the outlets of kData and kOutletNames; the two lists must keep the same order,
// or the win test would watch a different outlet from the one that lights up.
constexpr int kMiddle = 2; // outlet 3
const wchar_t* const kOutletNames[CMiniGame11::kOutlets] = {L"stop_01", L"stop_02", L"niz", L"stop_03",
                                                            L"stop_04"};

// Logs in three steps whose order matters: the text is set first, then the file and line are added
// to it, then the given function issues it as an error or a warning. The text goes through "%s" so
// that a percent sign in it is not read as a format.
void Report(void (*level)(), int line, const std::wstring& message)
{
    dvkcore::InitError(L"%s", message.c_str());
    dvkcore::ErrorAddFileAndLine(kSource, line);
    level();
}

// Translation along z for row vectors, hence row 3. Render moves the spring and outlet models with
// it during a slide, while backgrounds and stones are moved by position.
dvkmath::Mat4f Shifted(float z)
{
    dvkmath::Mat4f m = dvkmath::Mat4f::Identity();
    m.m[3][2] = z;
    return m;
}
} // namespace

// Compares on the ground plane only, so a cursor or model at another height still matches. The
// limit is exclusive: a point exactly the given distance away is not near. Squares are compared to
// avoid a root.
bool CMiniGame11::Near(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b, float distance)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz < distance * distance;
}

// Registers the address of each model pointer with mObjects before anything is loaded. The stone
// counts are set here as well, because Init and Start loop over them; stage 1 uses 3 of its 9
// stone entries, and the other 6 stay null and unregistered.
CMiniGame11::CMiniGame11(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    for (SStage& stage : mStages)
    {
        mObjects.Register(stage.back);
        mObjects.Register(stage.springModel);
        for (auto& model : stage.outletModels)
            mObjects.Register(model);
    }
    mObjects.Register(mParticle);
    for (int s = 0; s < kStages; ++s)
    {
        SStage& stage = mStages[size_t(s)];
        stage.stoneCount = kData[s].stones;
        for (int i = 0; i < stage.stoneCount; ++i)
        {
            mObjects.Register(stage.stones[size_t(i)].model);
            mObjects.Register(stage.stones[size_t(i)].pick);
        }
    }
    SetName(L"MiniGame11");
}

CMiniGame11::~CMiniGame11()
{
    CMiniGame11::Release(0);
}

// Loads the models, records their resting positions, then builds each stage's network. It drops
// earlier objects first, so it can be called again. The first failure ends it with E_FAIL.
int CMiniGame11::Init(unsigned long flags)
{
    Release(0);
    mCustomMenu = 1;
    mModelFlags = flags;
    for (int s = 0; s < kStages; ++s)
    {
        SStage& stage = mStages[size_t(s)];
        if (!LoadGameModel(stage.back, kData[s].models, L"back", kSource, __LINE__) ||
            !LoadGameModel(stage.springModel, kData[s].models, L"verh", kSource, __LINE__))
            return E_FAIL;
        // Slides are computed as offsets from this position, so it has to be read before the
        // background is moved.
        stage.backHome = stage.back->GetPosition3D();
    }
    // One particle model, taken from the first stage's file, draws the water of all three stages.
    if (!LoadGameModel(mParticle, kData[0].models, L"particle", kSource, __LINE__))
        return E_FAIL;
    mParticle->SetRender2D(0);
    mParticle->SetScale(2.2f, 2.2f, 2.2f);
    for (int s = 0; s < kStages; ++s)
    {
        SStage& stage = mStages[size_t(s)];
        for (int i = 0; i < stage.stoneCount; ++i)
        {
            SStone& stone = stage.stones[size_t(i)];
            if (!LoadGameModel(stone.model, kData[s].models, plat::WFormat(L"kamen_%.2d", i + 1), kSource,
                               __LINE__) ||
                !LoadGamePick(stone.pick, kData[s].picks, plat::WFormat(L"kamen_%.2d_T", i + 1), kSource,
                              __LINE__))
                return E_FAIL;
            // The model's position as loaded serves as home for the pick mesh too, which keeps the
            // two aligned when a stone returns.
            stone.home = stone.model->GetPosition3D();
        }
        for (int o = 0; o < kOutlets; ++o)
            if (!LoadGameModel(stage.outletModels[size_t(o)], kData[s].models, kOutletNames[o], kSource,
                               __LINE__))
                return E_FAIL;
        // A stage whose network is incomplete, or lacks its spring or an outlet, cannot be played.
        if (BuildStageGraph(s) < 0)
            return E_FAIL;
        if (stage.spring < 0 ||
            std::find(stage.outlets.begin(), stage.outlets.end(), -1) != stage.outlets.end())
        {
            Report(dvkcore::AddDebugError, __LINE__,
                   plat::WFormat(L"MG11 stage %d has no node at its spring or an outlet", s + 1));
            return E_FAIL;
        }
    }
    return LoadMenu(L"Data\\MiniGame\\MGButtons_6.xml") < 0 ? E_FAIL : 0;
}

// A negative index means there is no node yet, as at the start of a polyline, and adds nothing.
// Repeated pairs are not filtered: two polylines sharing a segment use two entries on both nodes,
// which the flow code tolerates.
void CMiniGame11::AddNeighbour(int s, int a, int b)
{
    std::vector<SNode>& nodes = mStages[size_t(s)].nodes;
    if (a < 0 || b < 0)
        return;
    SNode& na = nodes[size_t(a)];
    SNode& nb = nodes[size_t(b)];
    // Both ends are checked before either is written, so links stay mutual; a one-sided link would
    // let water run in one direction only.
    if (na.count >= kMaxNeighbours || nb.count >= kMaxNeighbours)
    {
        Report(dvkcore::AddDebugWarning, __LINE__, L"too many neighbours");
        return;
    }
    na.neighbours[size_t(na.count++)] = b;
    nb.neighbours[size_t(nb.count++)] = a;
}

// Walks each polyline, turning points into nodes and linking consecutive ones. A point near an
// existing node reuses it, which is how channels branch and meet. Distance is measured to the
// node, not to the last point: points at x 0, 3 and 6 on one line give nodes at 0 and 6, because 3
// merges into the first and 6 is too far from it.
int CMiniGame11::BuildStageGraph(int s)
{
    SStage& stage = mStages[size_t(s)];
    const SStageData& data = kData[s];
    stage.nodes.clear();
    stage.nodes.reserve(kMaxNodes);
    stage.spring = -1;
    stage.outlets.fill(-1);
    stage.spots.clear();
    for (int line = 1; line <= data.polylines; ++line)
    {
        dvkcore::CMeshPoint points;
        const std::wstring name = plat::WFormat(L"spline%.2d", line);
        if (!gRenderSystem || gRenderSystem->LoadMesh(data.points, points, name.c_str(), 0xfffffff, 0) < 0)
        {
            Report(dvkcore::AddDebugError, __LINE__, L"MG11 load points failed");
            return E_FAIL;
        }
        // Reset for each polyline, so the end of one is not linked to the start of the next.
        int previous = -1;
        for (int k = 0; k < points.GetCountPoint(); ++k)
        {
            dvkmath::Vec3f at = points.GetPoint(k, true);
            at.y = 0.0f;
            const auto found = std::find_if(stage.nodes.begin(), stage.nodes.end(),
                                            [&](const SNode& n) { return Near(n.position, at, kMerge); });
            if (found != stage.nodes.end())
            {
                const int index = int(found - stage.nodes.begin());
                // Neighbouring points that merge into the same node are skipped, or the node would
                // become its own neighbour.
                if (index != previous)
                {
                    AddNeighbour(s, previous, index);
                    previous = index;
                }
                continue;
            }
            // Stops at 1511 nodes, one below kMaxNodes, so the reserved storage is never outgrown.
            if (int(stage.nodes.size()) + 1 > kMaxNodes - 1)
            {
                Report(dvkcore::AddDebugError, __LINE__, L"too many points");
                return E_FAIL;
            }
            SNode node;
            node.position = at;
            stage.nodes.push_back(node);
            const int index = int(stage.nodes.size()) - 1;
            AddNeighbour(s, previous, index);
            // Tested when a node is created, against its own position. If two nodes lie within
            // reach of the same outlet, the later one is kept.
            for (int o = 0; o < kOutlets; ++o)
                if (Near(at, data.outlets[o], kMerge))
                    stage.outlets[size_t(o)] = index;
            if (Near(at, data.spring, kMerge))
                stage.spring = index;
            previous = index;
        }
    }
    for (int spot = 1; spot <= data.spots; ++spot)
    {
        // Loaded just to read where the spot lies, and released at the end of the pass.
        dvkgame::CTriangleObject3D pick(gGameCore);
        const std::wstring name = plat::WFormat(L"tochka_%.2d_T", spot);
        if (pick.LoadModel(data.picks, name, 8, 0) != 0)
        {
            Report(dvkcore::AddDebugError, __LINE__, L"minigame fail load model " + name);
            // A missing spot ends the search but not the build: the stage keeps the spots found so
            // far and the function still returns 0.
            break;
        }
        pick.AddPositionY3D(250.0f);
        dvkmath::Vec3f at = pick.GetPosition3D();
        at.y = 0.0f;
        const auto found = std::find_if(stage.nodes.begin(), stage.nodes.end(),
                                        [&](const SNode& n) { return Near(n.position, at, kMerge); });
        // A spot with no node within 4 units is left out, so there can be fewer spots than the
        // data lists.
        if (found != stage.nodes.end())
            stage.spots.push_back(int(found - stage.nodes.begin()));
    }
    // The same spots as a flag per node, so that RenderWater need not search the list. Sized here
    // because the node count is now final.
    stage.isSpot.assign(stage.nodes.size(), false);
    for (int spot : stage.spots)
        stage.isSpot[size_t(spot)] = true;
    return 0;
}

// Puts all stages back to their opening state, so the game can be replayed without loading again.
// Needs the homes and networks from Init.
int CMiniGame11::Start()
{
    CBaseMiniGame::Start();
    mStarted = 1;
    mEndTime = 0.0f;
    mEnd = 0;
    mStage = 0;
    mHeld = -1;
    mFlowing = mWaterSound = 0;
    for (int s = 0; s < kStages; ++s)
    {
        SStage& stage = mStages[size_t(s)];
        // Removes the shift a slide in an earlier game may have left in the matrix.
        if (stage.springModel)
            stage.springModel->SetWorldMatrix3D(dvkmath::Mat4f::Identity());
        for (dvkgame::CStaticObject3D* model : stage.outletModels)
            if (model)
                model->SetWorldMatrix3D(dvkmath::Mat4f::Identity());
        if (stage.back)
            stage.back->SetPosition3D(stage.backHome);
        for (int i = 0; i < stage.stoneCount; ++i)
        {
            SStone& stone = stage.stones[size_t(i)];
            // Later stages wait above the view: stage 2's stones start at z -1024 and stage 3's at
            // -2048. The pick meshes go straight home, since TakeOrDrop tests those of the current
            // stage alone.
            if (stone.model)
                stone.model->SetPosition3D(stone.home - dvkmath::Vec3f{0.0f, 0.0f, 1024.0f * float(s)});
            if (stone.pick)
                stone.pick->SetPosition3D(stone.home);
            stone.node = -1;
        }
        for (SNode& node : stage.nodes)
        {
            node.fill = 0.0f;
            node.wet = 0;
            node.open = 1;
        }
    }
    mSliding = 0;
    // Must follow the loop above, which would otherwise dry the spring again.
    StartFlow();
    mTime = 0.0f;
    return 0;
}

// Wets the spring of the current stage and empties it, so that it fills again and passes water to
// its neighbours. Other nodes keep their state, which makes it usable in the middle of a stage,
// when the spring is clicked.
void CMiniGame11::StartFlow()
{
    mFlowing = 1;
    SStage& stage = mStages[size_t(mStage)];
    if (stage.spring < 0)
        return;
    stage.nodes[size_t(stage.spring)].wet = 1;
    stage.nodes[size_t(stage.spring)].fill = 0.0f;
}

// Advances the water by one frame and, once nothing changes any more, judges the stage. A wet open
// node fills at 20 per second, and on becoming full it wets its neighbours. With dt 0.02 it goes
// 0.4, 0.8, then 1.2 clamped to 1, so water takes three frames to pass it. A node already full
// does nothing further.
void CMiniGame11::FlowStep(float dt)
{
    SStage& stage = mStages[size_t(mStage)];
    bool changed = false;
    for (SNode& node : stage.nodes)
    {
        if (node.wet && node.open && node.fill < 1.0f)
        {
            node.fill += 20.0f * dt;
            if (node.fill >= 1.0f)
            {
                node.fill = 1.0f;
                for (int k = 0; k < node.count; ++k)
                {
                    SNode& next = stage.nodes[size_t(node.neighbours[size_t(k)])];
                    // Copies the flag instead of setting 1, so a node under a stone stays dry and
                    // the water stops there.
                    next.wet = next.open;
                }
            }
            changed = true;
        }
        else if (!node.wet && node.fill > 0.0f)
        {
            // Draining takes a full second, twenty times longer than filling. It also counts as a
            // change, so the verdict waits until the dried channels are empty.
            node.fill = std::max(0.0f, node.fill - dt);
            changed = true;
        }
    }
    if (changed)
    {
        // The loop is started once per spell of movement; mWaterSound remembers it until
        // StopWaterSound.
        if (!mWaterSound && gSoundSystem)
            gSoundSystem->PlaySoundLoop(L"mg11_LI_Water_1", 0.5f, 1);
        mWaterSound = 1;
        return;
    }
    // Settled: solved when only the middle outlet is wet.
    bool solved = stage.outlets[kMiddle] >= 0 && stage.nodes[size_t(stage.outlets[kMiddle])].wet;
    for (int o = 0; o < kOutlets; ++o)
        if (o != kMiddle && stage.outlets[size_t(o)] >= 0 &&
            stage.nodes[size_t(stage.outlets[size_t(o)])].wet)
            solved = false;
    if (solved)
    {
        if (mStage == kStages - 1)
        {
            mWon = 1;
            mEnd = 1;
        }
        else
        {
            mSlide = 0.0f;
            mSliding = 1;
            // The stage number moves on before StartFlow, which works on the current stage. From
            // here on, Slide and Render find the outgoing stage at mStage - 1.
            ++mStage;
            StartFlow();
        }
    }
    StopWaterSound();
}

void CMiniGame11::StopWaterSound()
{
    if (!mWaterSound)
        return;
    if (gSoundSystem)
        gSoundSystem->StopSound(L"mg11_LI_Water_1", 0.5f);
    mWaterSound = 0;
}

// Searches breadth first from the spring through nodes that are wet and open, then dries the wet
// nodes it did not reach; FlowStep drains them over the next frames. The caller must have updated
// the open flag of the stone's node beforehand.
void CMiniGame11::RecomputeFlow()
{
    SStage& stage = mStages[size_t(mStage)];
    if (stage.spring < 0)
        return;
    std::vector<bool> reached(stage.nodes.size(), false);
    std::deque<int> open{stage.spring};
    reached[size_t(stage.spring)] = true;
    while (!open.empty())
    {
        const SNode& node = stage.nodes[size_t(open.front())];
        open.pop_front();
        for (int k = 0; k < node.count; ++k)
        {
            const int next = node.neighbours[size_t(k)];
            const SNode& n = stage.nodes[size_t(next)];
            if (!reached[size_t(next)] && n.wet && n.open)
            {
                reached[size_t(next)] = true;
                open.push_back(next);
            }
        }
    }
    int dried = 0;
    for (size_t i = 0; i < stage.nodes.size(); ++i)
    {
        SNode& node = stage.nodes[i];
        if (node.wet && !reached[i])
        {
            node.wet = 0;
            ++dried;
        }
        // A full node no longer wets its neighbours in FlowStep. Just below 1, it reaches full
        // again on the next normal frame and does so once more, which is how water enters a node
        // that a lifted stone has opened.
        if (node.fill >= 1.0f)
            node.fill = 0.999f; // refills and passes the water on again
    }
    // A stone laid in water always dries its own node, so the sound needs a second one: some
    // channel behind the stone has to run dry.
    if (dried > 1)
        PlayGameSound(L"mg11_LI_Water_0");
    // The search counts the spring as reached and never dries it; this line matters when it was
    // dry before.
    stage.nodes[size_t(stage.spring)].wet = 1;
}

// Once mEnd is set, Update returns before FlowStep, which would otherwise end the looping water
// sound, so it is stopped here; the same holds for Skip.
int CMiniGame11::Cancel()
{
    if (!CancelWith(mEnd, mEndTime))
        return 0;
    StopWaterSound();
    return 1;
}

int CMiniGame11::Skip()
{
    if (!SkipWith(mEnd, mEndTime))
        return 0;
    StopWaterSound();
    return 1;
}

int CMiniGame11::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    CursorPoint(cursor, mCursor);
    mTime += dt;
    if (mObjects.HasEmptySlot())
        return 0;
    if (mEnd)
    {
        RunEndTimer(mEnd, mEndTime, dt);
        return 0;
    }
    // Read once, before UpdateBase, and used for the buttons, the stones and the spring, so that
    // all three agree within a frame. Clicks are ignored while stages slide.
    const bool input = !mSliding && InputAllowed();
    UpdateBase(dt, cursor);
    if (input)
        HandleButtons();
    // The game may have ended during the calls above; a click must then not move a stone as well.
    if (mEnd)
        return 0;
    // Comes before the held stone is placed, so a stone just taken jumps to the cursor in the same
    // frame, and the click that took it cannot also restart the spring.
    if (input && Pressed(0))
        TakeOrDrop();
    SStage& stage = mStages[size_t(mStage)];
    mSpringHover = 0;
    if (mHeld < 0)
    {
        const dvkmath::Vec3f spring = stage.springModel->GetPosition3D();
        if (Near(mCursor, spring, 30.0f))
        {
            mSpringHover = 1;
            if (input && Pressed(0))
                StartFlow();
        }
    }
    else
    {
        SStone& stone = stage.stones[size_t(mHeld)];
        stone.pick->SetPosition3D(mCursor);
        // Height 351 carries the stone over the water, at 251, and over laid stones, at 260 and
        // up.
        stone.model->SetPosition3D(mCursor + dvkmath::Vec3f{0.0f, 351.0f, 0.0f});
    }
    // Runs ahead of FlowStep, so a slide that FlowStep starts is first advanced in the next frame.
    if (mSliding)
        Slide(dt);
    if (mFlowing)
        FlowStep(dt);
    if (!mEnd)
        OpenAnim(dt);
    return 0;
}

// Moves the model and its pick mesh only; the caller keeps the node's open flag and the stone's
// node. Adding the index gives heights of 260 to 268, so two stones are never level with each
// other.
void CMiniGame11::LayStone(SStone& stone, int index, int node)
{
    const dvkmath::Vec3f& at = mStages[size_t(mStage)].nodes[size_t(node)].position;
    const dvkmath::Vec3f placed{at.x, at.y + 260.0f + float(index), at.z};
    stone.model->SetPosition3D(placed);
    stone.pick->SetPosition3D(placed);
}

// With empty hands, takes the first stone in index order under the cursor; otherwise drops the
// held one on a free spot, or sends it back.
void CMiniGame11::TakeOrDrop()
{
    SStage& stage = mStages[size_t(mStage)];
    if (mHeld < 0)
    {
        for (int i = 0; i < stage.stoneCount; ++i)
        {
            SStone& stone = stage.stones[size_t(i)];
            float height = 0.0f;
            if (!stone.pick->PickOrthoPointY(mCursor, height))
                continue;
            mHeld = i;
            PlayGameSound(L"mg11_RO_Take_1");
            if (stone.node >= 0)
            {
                // The spot is opened but stone.node is kept, so that a failed drop can return the
                // stone there. While it is held, water may run through the spot.
                stage.nodes[size_t(stone.node)].open = 1;
                RecomputeFlow();
            }
            return;
        }
        return;
    }
    SStone& stone = stage.stones[size_t(mHeld)];
    for (int spot : stage.spots)
    {
        SNode& node = stage.nodes[size_t(spot)];
        // Occupied spots are passed over. The stone's old spot was opened when it was taken, so it
        // is accepted again. The first match in list order wins, not the nearest.
        if (!node.open || !Near(node.position, mCursor, 30.0f))
            continue;
        stone.node = spot;
        LayStone(stone, mHeld, spot);
        node.open = 0;
        // The sound must be chosen before RecomputeFlow, which dries this node.
        PlayGameSound(node.wet ? L"mg11_RO_Put_1_water" : L"mg11_RO_Put_1");
        RecomputeFlow();
        mHeld = -1;
        return;
    }
    // No spot takes it: back to the spot it came from, or home.
    if (stone.node >= 0)
    {
        // Closes the spot again and cuts off the water that passed it while the stone was in the
        // air.
        stage.nodes[size_t(stone.node)].open = 0;
        LayStone(stone, mHeld, stone.node);
        RecomputeFlow();
    }
    else
    {
        stone.model->SetPosition3D(stone.home);
        stone.pick->SetPosition3D(stone.home);
    }
    PlayGameSound(L"mg11_Fly_1");
    mHeld = -1;
}

// Moves the stones of both stages down by 1024 over two seconds. At mSlide 0.25 the finished
// stage's stones are 256 past their places and the new ones 768 short of home. mStage is at least
// 1 here, because FlowStep raises it whenever it starts a slide.
void CMiniGame11::Slide(float dt)
{
    mSlide += 0.5f * dt;
    SStage& next = mStages[size_t(mStage)];
    SStage& done = mStages[size_t(mStage - 1)];
    if (mSlide >= 1.0f)
    {
        mSlide = 1.0f;
        mSliding = 0;
        // Render shifts the backgrounds only during a slide, so the new one is put in its final
        // place here.
        next.back->SetPosition3D(next.backHome);
    }
    for (int i = 0; i < done.stoneCount; ++i)
    {
        SStone& stone = done.stones[size_t(i)];
        // A stone on no spot slides from its home.
        const dvkmath::Vec3f from =
            stone.node >= 0 ? done.nodes[size_t(stone.node)].position + dvkmath::Vec3f{0.0f, 260.0f, 0.0f}
                            : stone.home;
        stone.model->SetPosition3D(from + dvkmath::Vec3f{0.0f, 0.0f, 1024.0f * mSlide});
    }
    for (int i = 0; i < next.stoneCount; ++i)
        next.stones[size_t(i)].model->SetPosition3D(next.stones[size_t(i)].home +
                                                    dvkmath::Vec3f{0.0f, 0.0f, 1024.0f * (mSlide - 1.0f)});
}

// Draws the one particle model at each node that holds water, moving it and resetting its alpha
// every time.
void CMiniGame11::RenderWater()
{
    auto draw = [this](const SStage& stage, float shift)
    {
        for (size_t n = 0; n < stage.nodes.size(); ++n)
        {
            const SNode& node = stage.nodes[n];
            if (node.fill <= 0.0f)
                continue;
            const float i = float(n);
            // Each node sways by up to 2 units on both axes. The index shifts the phase, so
            // neighbours do not move in step, and the two speeds differ, so the path does not
            // close into a simple loop.
            mParticle->SetPosition3D(node.position +
                                     dvkmath::Vec3f{2.0f * std::sin(2.0f * kPi * mTime + i), 251.0f,
                                                    2.0f * std::sin(1.7f * kPi * mTime - i) + shift});
            // Water on a stone spot is half as opaque, which lets the spot be made out: at fill
            // 0.5 the alpha is 0.125 there and 0.25 elsewhere.
            mParticle->GetMesh().SetAlphaAll(std::min(node.fill, 1.0f) * (stage.isSpot[n] ? 0.25f : 0.5f));
            mParticle->Render();
        }
    };
    if (mSliding && mStage > 0)
    {
        draw(mStages[size_t(mStage)], 1024.0f * (mSlide - 1.0f));
        draw(mStages[size_t(mStage - 1)], 1024.0f * mSlide);
    }
    else
        draw(mStages[size_t(mStage)], 0.0f);
}

// Draws from the background forward: water over the channels, then stones, spring and outlets.
// During a slide the finished stage is drawn too, and the shifts are applied here from mSlide.
void CMiniGame11::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    RenderFrame();
    SStage& stage = mStages[size_t(mStage)];
    // The stage test guards the index mStage - 1 used below.
    const bool sliding = mSliding && mStage > 0;
    SStage* done = sliding ? &mStages[size_t(mStage - 1)] : nullptr;
    if (sliding)
    {
        stage.back->SetPosition3D(stage.backHome + dvkmath::Vec3f{0.0f, 0.0f, 1024.0f * (mSlide - 1.0f)});
        done->back->SetPosition3D(done->backHome + dvkmath::Vec3f{0.0f, 0.0f, 1024.0f * mSlide});
        done->back->Render();
    }
    stage.back->Render();
    RenderWater();
    // The held stone is left out here and drawn last, over the buttons and the hint.
    for (int i = 0; i < stage.stoneCount; ++i)
        if (i != mHeld)
            stage.stones[size_t(i)].model->Render();
    if (sliding)
    {
        for (int i = 0; i < done->stoneCount; ++i)
            done->stones[size_t(i)].model->Render();
        done->springModel->SetWorldMatrix3D(Shifted(1024.0f * mSlide));
        done->springModel->Render();
        if (mSpringHover)
            done->springModel->RenderAsOverlay(0.5f);
        stage.springModel->SetWorldMatrix3D(Shifted(1024.0f * (mSlide - 1.0f)));
        for (dvkgame::CStaticObject3D* model : stage.outletModels)
            model->SetWorldMatrix3D(Shifted(1024.0f * (mSlide - 1.0f)));
        for (dvkgame::CStaticObject3D* model : done->outletModels)
        {
            model->SetWorldMatrix3D(Shifted(1024.0f * mSlide));
            model->Render();
        }
    }
    stage.springModel->Render();
    if (mSpringHover)
        stage.springModel->RenderAsOverlay(0.5f);
    // On during the second half of each second: 0.3 s gives 0, 0.6 s gives 1. Outlets that water
    // has reached light up in that half, which shows the player what still leaks.
    const bool blink = int(2.0f * mTime) % 2 == 1;
    for (int o = 0; o < kOutlets; ++o)
    {
        dvkgame::CStaticObject3D* model = stage.outletModels[size_t(o)];
        model->Render();
        const int node = stage.outlets[size_t(o)];
        if (blink && node >= 0 && stage.nodes[size_t(node)].wet)
            model->RenderAsOverlay(0.5f);
    }
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
    RenderBase();
    if (mHeld >= 0)
        stage.stones[size_t(mHeld)].model->Render();
}
