// Mini-game 30, the water pipes.
#include "MiniGame/MiniGame30.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"
#include "MiniGame/Geometry.h"
#include "Utilities.h"

#include <dvkcore/Mesh.h>
#include <dvkcore/RenderSystem.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/StaticObject3D.h>
#include <dvkgame/TriangleObject3D.h>
#include <plat/crt.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <cmath>

namespace
{
// Runs a pipe puzzle over several boards: a click turns a node by a quarter, water spreads from
// node 1 through outlets that meet inlets, and a board is solved when its count of flowing links
// equals its entry in kFlowCounts. Init loads the models and links the nodes, Start puts the
// boards back to their starting angles, and Update does the rest. Update first counts the flow
// from the wet flags the previous frame left, then handles turns and clicks, then floods the board
// anew. The wet flags drive the rings and their sounds, the flow marks place the drops, and
// mChange drives the fade to the next board; the last board ends the game instead.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame30";
constexpr float kHalfPi = 1.5707964f;

// One board: each node's neighbours in link order (-1 ends the list), kind and starting quarter turns.
struct SNodeRow
{
    // An entry of -1 becomes a null link, which the loops skip. Boards with fewer than kMaxNodes
    // rows leave the rest zeroed, and there a link reads 0 rather than -1, so loops over nodes
    // must stop at kNodeCounts.
    std::array<int, 4> links;
    char kind;
    // Multiplied by kHalfPi in ResetBoards: 3 turns port 0 from +z to -x, and 4 is a full turn
    // that faces the same way as 0.
    int start;
};
using BoardTable = std::array<SNodeRow, CMiniGame30::kMaxNodes>;

// clang-format off
constexpr std::array<BoardTable, CMiniGame30::kBoards> kBoardTables{{
    {{{{1, 5, -1, -1}, 'A', 3}, {{0, 2, -1, -1}, 'A', 1}, {{1, 3, -1, -1}, 'A', 2},
      {{2, 7, -1, -1}, 'A', 1}, {{5, 11, -1, -1}, 'A', 2}, {{0, 4, 6, -1}, 'B', 2},
      {{5, 7, 9, -1}, 'C', 1}, {{6, 10, 3, -1}, 'B', 2}, {{9, 12, -1, -1}, 'A', 3},
      {{6, 8, 13, -1}, 'A', 2}, {{7, 14, -1, -1}, 'A', 2}, {{4, 12, -1, -1}, 'A', 1},
      {{11, 8, 13, -1}, 'D', 2}, {{12, 9, 14, -1}, 'A', 2}, {{10, 13, -1, -1}, 'A', 1}}},
    {{{{1, 10, -1, -1}, 'A', 3}, {{0, 7, -1, -1}, 'A', 1}, {{8, 3, -1, -1}, 'A', 2},
      {{2, 4, 5, -1}, 'C', 1}, {{3, 6, -1, -1}, 'A', 2}, {{3, 6, 9, -1}, 'C', 2},
      {{4, 5, 14, -1}, 'A', 1}, {{1, 8, 11, -1}, 'A', 2}, {{7, 2, 9, 12}, 'B', 3},
      {{5, 8, -1, -1}, 'A', 2}, {{0, 11, -1, -1}, 'A', 2}, {{10, 7, 15, 12}, 'D', 1},
      {{11, 8, 13, -1}, 'A', 2}, {{12, 16, 14, -1}, 'B', 2}, {{6, 13, 17, -1}, 'A', 1},
      {{11, 16, -1, -1}, 'A', 2}, {{15, 13, 17, -1}, 'B', 2}, {{16, 14, -1, -1}, 'C', 1}}},
    {{{{1, 7, -1, -1}, 'A', 4}, {{0, 2, 4, -1}, 'C', 2}, {{1, 3, 5, -1}, 'C', 2},
      {{2, 11, -1, -1}, 'A', 1}, {{1, 5, 8, -1}, 'C', 2}, {{2, 4, 6, -1}, 'A', 2},
      {{5, 10, -1, -1}, 'A', 1}, {{0, 8, -1, -1}, 'C', 2}, {{7, 4, 9, 13}, 'A', 3},
      {{8, 10, 14, -1}, 'B', 2}, {{9, 6, 11, 15}, 'C', 2}, {{3, 10, 16, -1}, 'B', 1},
      {{13, 17, -1, -1}, 'A', 2}, {{8, 12, 18, -1}, 'C', 2}, {{9, 15, -1, -1}, 'A', 1},
      {{14, 10, 16, 19}, 'D', 2}, {{15, 11, -1, -1}, 'A', 1}, {{12, 18, -1, -1}, 'A', 2},
      {{17, 13, 19, -1}, 'A', 2}, {{18, 15, -1, -1}, 'A', 1}}},
}};
// clang-format on

// The batch clock of the flow check and the drops: it runs across frames and games.
float gBatchClock = 0.0f;

float Rand01()
{
    return float(crt::rand()) / 32767.0f;
}

dvkmath::Vec3f Normalized(dvkmath::Vec3f v)
{
    return Vec3Normalize(v);
}

uint32_t ParticleColorConstBlack(float /*t*/)
{
    return 0xFF000000u;
}

void PlayOnce(const wchar_t* name)
{
    if (gSoundSystem)
        gSoundSystem->PlaySound(name, 0.0f, 0);
}

void StopGameSound(const wchar_t* name)
{
    if (gSoundSystem)
        gSoundSystem->StopSound(name, 0.0f);
}
} // namespace

// --- the node ---

void CMiniGame30::CNode::UpdatePortDirections()
{
    // At angle 0 ports 0 to 3 face +z, +x, -z and -x, and a quarter turn moves each to the next of
    // these. Sine and cosine of the rounded angle leave tiny remainders instead of exact zeros, so
    // the tests on ports use tolerances.
    for (int k = 0; k < 4; ++k)
    {
        const float a = mAngle + float(k) * kHalfPi;
        mPorts[size_t(k)] = {std::sin(a), 0.0f, std::cos(a)};
    }
}

// Gives the slot in this node's own link list, or -1 when the other node is not in it. CountFlow
// uses it to find the same pipe as seen from its far end.
int CMiniGame30::CNode::LinkTo(const CNode* other) const
{
    for (int i = 0; i < 4; ++i)
        if (mLinks[size_t(i)] == other)
            return i;
    return -1;
}

// Spreads water depth first from a wet node: each outlet is tried against each neighbour, and a
// neighbour whose inlet meets it turns wet and is flooded in turn. The caller must clear mWet on
// the board and bring the ports up to date first.
void CMiniGame30::CNode::Flood(int depth)
{
    // The depth bounds the recursion, also where pipes form a loop. Called with 14, node 1 passes
    // on 13, and so on; a node entered with 1 is wet already but passes nothing on, so water gets
    // at most 13 links away from node 1.
    if (!mWet || --depth == 0)
        return;
    for (int k = 0; k < 4; ++k)
    {
        if (!mPortKinds[size_t(k)])
            continue;
        const dvkmath::Vec3f out = mPorts[size_t(k)];
        for (CNode* n : mLinks)
        {
            if (!n)
                continue;
            // Points from the neighbour back to this node. With this node at x = 100 and the
            // neighbour at x = 0, c.x is 1, so the outlet must face -x and the neighbour's inlet
            // +x. A slanted link can pass on either axis.
            const dvkmath::Vec3f c = Normalized(mHome - n->mHome);
            // Along each axis the outlet must point towards the neighbour and meet an inlet facing it.
            auto enter = [&](bool outOk, auto inOk)
            {
                if (!outOk)
                    return;
                for (int m = 0; m < 4; ++m)
                {
                    const dvkmath::Vec3f in = n->mPorts[size_t(m)];
                    // Opposite unit vectors add up to nearly zero, so this holds when the two
                    // ports face each other. A port kind of 0 is an inlet; two outlets facing each
                    // other let nothing through.
                    if (inOk(in) && dvkmath::Length(out + in) < 0.01f && !n->mPortKinds[size_t(m)])
                    {
                        n->mWet = 1;
                        // A node that is already wet is flooded again on purpose of the depth: an
                        // earlier, longer way may have reached it with too little depth left to go
                        // on.
                        n->Flood(depth);
                        return;
                    }
                }
            };
            if (c.x > 0.1f)
                enter(out.x < -0.1f, [](const dvkmath::Vec3f& in) { return in.x > 0.1f; });
            if (c.x < -0.1f)
                enter(out.x > 0.1f, [](const dvkmath::Vec3f& in) { return in.x < -0.1f; });
            if (c.z < -0.1f)
                enter(out.z > 0.1f, [](const dvkmath::Vec3f& in) { return in.z < -0.1f; });
            if (c.z > 0.1f)
                enter(out.z < -0.1f, [](const dvkmath::Vec3f& in) { return in.z > 0.1f; });
        }
    }
}

std::array<int, 4> CMiniGame30::PortKindsOf(char kind)
{
    // Entry k belongs to port k of UpdatePortDirections; 1 is an outlet and 0 an inlet. Thus B
    // pours out of two opposite sides, C out of two adjacent ones, and D out of all but port 2.
    // Letter A takes the default, with one outlet.
    switch (kind)
    {
    case 'B':
        return {1, 0, 1, 0};
    case 'C':
        return {1, 1, 0, 0};
    case 'D':
        return {1, 1, 0, 1};
    default:
        return {1, 0, 0, 0};
    }
}

// Counts the links that a wet node's outlet points along, and marks them in mFlowing for the
// drops. The marks must be cleared whenever wetness or ports may have changed; a repeated call on
// an unchanged board gives the same number.
int CMiniGame30::CountFlow(CNode* nodes, int count)
{
    int flow = 0;
    for (int a = 0; a < count; ++a)
    {
        CNode& node = nodes[a];
        if (!node.mWet)
            continue;
        for (int k = 0; k < 4; ++k)
        {
            if (!node.mPortKinds[size_t(k)])
                continue;
            for (int i = 0; i < 4; ++i)
            {
                const CNode* n = node.mLinks[size_t(i)];
                if (!n)
                    continue;
                const dvkmath::Vec3f w = Normalized(n->mHome - node.mHome);
                // For unit vectors a gap of 0.1 is a little under 6 degrees. The neighbour need
                // not be wet or have an inlet here, so this is a looser rule than Flood's, and the
                // numbers in kFlowCounts have to follow it.
                if (!(dvkmath::Length(w - node.mPorts[size_t(k)]) < 0.1f))
                    continue;
                // Where outlets at both ends point into one pipe, the end visited first gets the
                // mark and the other is skipped, so the pipe counts once.
                const int back = n->LinkTo(&node);
                if (back >= 0 && n->mFlowing[size_t(back)])
                    continue;
                ++flow;
                node.mFlowing[size_t(i)] = 1;
            }
        }
    }
    return flow;
}

// --- the game ---

CMiniGame30::CMiniGame30(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    SetName(L"MiniGame30");
    // The slots registered here match the models and picks that Init loads. A new one needs a line
    // in both places, or ReleaseAll and the check at the top of Render will not cover it.
    for (int b = 0; b < kBoards; ++b)
    {
        mObjects.Register(mBacks[size_t(b)].mModel);
        for (int j = 0; j < kNodeCounts[size_t(b)]; ++j)
        {
            CNode& node = mNodes[size_t(b)][size_t(j)];
            mObjects.Register(node.mReference);
            mObjects.Register(node.mModel);
            mObjects.Register(node.mUpper);
            mObjects.Register(node.mRing.mModel);
            mObjects.Register(node.mShadow);
            mObjects.Register(node.mPick);
        }
    }
    mObjects.Register(mOverlay.mModel);
}

CMiniGame30::~CMiniGame30()
{
    CMiniGame30::Release(0);
}

// Also runs at the start of Init and from the destructor, so it has to work when there is no drop
// pool.
int CMiniGame30::Release(int /*flags*/)
{
    mObjects.ReleaseAll();
    if (mDrops)
    {
        mDrops->Clear();
        mDrops->Destroy();
        mDrops.reset();
    }
    return 0;
}

void CMiniGame30::DropPool()
{
    // The game carries on afterwards: AddDrops returns at once on a null pool, while RunBatches
    // still checks the flow.
    if (mDrops)
        mDrops->Destroy();
    mDrops.reset();
}

float CMiniGame30::GetBatchClock()
{
    return gBatchClock;
}

int CMiniGame30::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    // Empties the slots of an earlier Init before they are filled again.
    Release(0);
    mDropDesc = SPointsSystemDesc{};
    mDropDesc.mCount = 5000;
    mDropDesc.mLifetime = 1.0f;
    mDropDesc.mForce = {};
    mDropDesc.mTexture = L"minigame_provod_jidkosti_part.tga";
    mDropDesc.mSize = ParticleSizeTimes20;
    mDropDesc.mColor = ParticleColorConstBlack;
    mDrops = std::make_unique<PointsSystem>();
    if (!mDrops->Init(mDropDesc))
        mDrops.reset(); // the game then runs without drops
    for (int b = 0; b < kBoards; ++b)
    {
        const std::wstring models = plat::WFormat(L"minigame_provod_jidkosti_%.2d.DVKM", b + 1);
        const std::wstring picks = plat::WFormat(L"minigame_provod_jidkosti_%.2d.DVKT", b + 1);
        // The line is a parameter so that LoadGameModel receives the line of the call below, not
        // that of this lambda.
        auto model =
            [&](dvkgame::CStaticObject3D*& slot, const std::wstring& name, int line, const std::wstring& file)
        { return LoadGameModel(slot, file.c_str(), name, kSource, line); };
        if (!model(mBacks[size_t(b)].mModel, L"Back", __LINE__, models))
            return E_FAIL;
        for (int j = 0; j < kNodeCounts[size_t(b)]; ++j)
        {
            CNode& node = mNodes[size_t(b)][size_t(j)];
            const std::wstring point = plat::WFormat(L"point_%.2d", j + 1);
            if (!model(node.mReference, point, __LINE__, models))
                return E_FAIL;
            // The reference model supplies the node's place; the other models are moved there.
            // File names count from 1 and nodes from 0, so node 0 comes from point_01.
            node.mHome = node.mReference->GetPosition3D();
            node.mFacing = node.mReference->GetDirection3D();
            if (!model(node.mModel, point, __LINE__, models) ||
                !model(node.mUpper, plat::WFormat(L"point_verh_%.2d", j + 1), __LINE__, models))
                return E_FAIL;
            node.mModel->SetPosition3D(node.mHome);
            node.mUpper->SetPosition3D(node.mHome);
            node.mIndex = j;
            if (!model(node.mRing.mModel, L"krug", __LINE__, L"minigame_provod_jidkosti_01.DVKM"))
                return E_FAIL;
            node.mRing.mModel->SetPosition3D(node.mHome);
            node.mRing.mModel->SetRender2D(0);
            // 1 is the ring's scale when dry; UpdateWater moves it between this and about 2.7.
            node.mLevel = 1.0f;
            if (!model(node.mShadow, point + L"_S", __LINE__, models))
                return E_FAIL;
        }
        for (int j = 0; j < kNodeCounts[size_t(b)]; ++j)
        {
            CNode& node = mNodes[size_t(b)][size_t(j)];
            if (!LoadGamePick(node.mPick, picks.c_str(), plat::WFormat(L"point_%.2d_T", j + 1), kSource,
                              __LINE__))
                return E_FAIL;
            node.UpdatePortDirections();
        }
    }
    if (!LoadGameModel(mOverlay.mModel, L"Dark_rectang.DVKM", L"Plane01", kSource, __LINE__))
        return E_FAIL;
    BuildLinks();
    LoadMenu(L"Data\\MiniGame\\MGButtons_1.xml");
    ResetBoards();
    return 0;
}

void CMiniGame30::BuildLinks()
{
    for (int b = 0; b < kBoards; ++b)
        for (int j = 0; j < kNodeCounts[size_t(b)]; ++j)
        {
            CNode& node = mNodes[size_t(b)][size_t(j)];
            const SNodeRow& row = kBoardTables[size_t(b)][size_t(j)];
            // Links are plain pointers into mNodes of the same board, so the nodes must stay where
            // they are in memory. Slot order is kept, because mFlowing uses the same index.
            for (int i = 0; i < 4; ++i)
                node.mLinks[size_t(i)] =
                    row.links[size_t(i)] < 0 ? nullptr : &mNodes[size_t(b)][size_t(row.links[size_t(i)])];
            node.mPortKinds = PortKindsOf(row.kind);
        }
}

void CMiniGame30::ResetBoards()
{
    if (mDrops)
        mDrops->Clear();
    mBusy = 0;
    mBoard = 0;
    mChanged = 0;
    // A turn or a board change left running by a Cancel ends here: every Start gives the first board
    // at its starting angles.
    mChange = 0.0f;
    for (int b = 0; b < kBoards; ++b)
        for (int j = 0; j < kNodeCounts[size_t(b)]; ++j)
        {
            CNode& node = mNodes[size_t(b)][size_t(j)];
            node.mFilling = 0;
            node.mMoveProgress = 0.0f;
            node.mAngle = float(kBoardTables[size_t(b)][size_t(j)].start) * kHalfPi;
        }
    mOverlayAlpha = 0.0f;
}

int CMiniGame30::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ResetBoards();
    return 0;
}

void CMiniGame30::HandleClick()
{
    // mBusy blocks clicks during a board change and after the win.
    if (!Pressed(0) || mBusy)
        return;
    CNode* nodes = Nodes();
    for (int j = 0; j < NodeCount(); ++j)
    {
        CNode& node = nodes[j];
        float height = 0.0f;
        // A node in mid-turn ignores clicks. Starting again from a part-way angle would put the
        // target off the quarter turns, and its ports would no longer line up with any
        // neighbour's.
        if (!node.mPick || node.mMoveProgress > 0.0f || !node.mPick->PickOrthoPointY(mCursor, height))
            continue;
        StopGameSound(L"30_LI_Water_2_00");
        StopGameSound(L"30_LI_Water_0_00");
        node.mAngleTarget = node.mAngle + kHalfPi;
        node.mAngleStart = node.mAngle;
        // Zero means at rest, so a turn has to start just above it for UpdateTurns to pick it up.
        node.mMoveProgress = 0.01f;
        PlayGameSound(L"30_NE_Put_1");
    }
}

void CMiniGame30::AddDrops(const dvkmath::Vec3f& middle, const dvkmath::Vec3f& along, float length, int count)
{
    if (!mDrops)
        return;
    for (int d = 0; d < count; ++d)
    {
        mDrops->mLifetime = 0.5f + 0.5f * Rand01();
        // Each axis gets its own random offset, scaled by the size of that component of the
        // direction; its sign does not matter. On a pipe along x the z part is 0 and the drops lie
        // on a line, while on a slanted one they fill a rectangle around the middle.
        const float u1 = Rand01(), u2 = Rand01();
        mDrops->AddPoint(middle.x + (u1 * length - length / 2.0f) * std::fabs(along.x), middle.y,
                         middle.z + (u2 * length - length / 2.0f) * std::fabs(along.z), 0.0f, 0.0f, 0.0f,
                         0.0f, 0.0f);
    }
}

void CMiniGame30::RunBatch()
{
    // Works on mWet and the ports as the previous frame's flood left them, since Update refreshes
    // both after the batches.
    CNode* nodes = Nodes();
    const int flow = CountFlow(nodes, NodeCount());
    mLastFlowCount = flow;
    for (int a = 0; a < NodeCount(); ++a)
        for (int i = 0; i < 4; ++i)
        {
            const CNode* n = nodes[a].mLinks[size_t(i)];
            if (!n || !nodes[a].mFlowing[size_t(i)])
                continue;
            const dvkmath::Vec3f from = nodes[a].mHome, to = n->mHome;
            const float length = dvkmath::Length(from - to);
            // The number of drops follows the length: a pipe 80 long gets 20 drops per batch,
            // spread up to 40 to either side of its middle.
            AddDrops((from + to) * 0.5f, Normalized(from - to), length, int(0.25f * length));
        }
    // The count must match exactly; extra flowing links leave the board unsolved just as missing
    // ones do. The test on mChange keeps a running board change from being started again by later
    // batches.
    if (flow == kFlowCounts[size_t(mBoard)] && mChange <= 0.0f)
    {
        if (mBoard < kBoards - 1)
            mChange = 0.01f;
        else if (!mEnded)
        {
            mEndTimer = 0.0f;
            // Stays set, since UpdateBoardChange clears it only at the end of a change and none is
            // started here; ResetBoards clears it.
            mBusy = 1;
            mEnded = mWon = 1;
        }
    }
    // The source pours onto node 1 at every batch, wet or not.
    const dvkmath::Vec3f p = nodes[1].mHome;
    // The middle lies 60 above the node and the spread is 60 long, not 120. With the node at y =
    // 0, the drops fall between z + 30 and z + 90.
    const dvkmath::Vec3f top{p.x, 0.0f, p.z + 120.0f};
    AddDrops((p + top) * 0.5f, Normalized(p - top),
             dvkmath::Length(p - dvkmath::Vec3f{p.x, 0.0f, p.z + 60.0f}), 16);
    // The exit pours out of each of its downward outlets.
    const CNode& exit = nodes[kExitNodes[size_t(mBoard)]];
    if (!exit.mWet)
        return;
    const dvkmath::Vec3f e = exit.mHome;
    const dvkmath::Vec3f below{e.x, 0.0f, e.z - 120.0f};
    // Here the spread is the full 120, so with the node at y = 0 the drops reach from the node
    // down to z - 120.
    for (int k = 0; k < 4; ++k)
        if (exit.mPorts[size_t(k)].z < -0.1f && exit.mPortKinds[size_t(k)])
            AddDrops((e + below) * 0.5f, Normalized(e - dvkmath::Vec3f{e.x, 0.0f, e.z + 120.0f}),
                     dvkmath::Length(e - below), 20);
}

void CMiniGame30::RunBatches(float dt)
{
    // The flow check runs without a drop pool too; only the drops need it.
    gBatchClock += dt;
    // A long frame can run several batches on the same wet flags and a short one none, so a solved
    // board is noticed at the next batch rather than at the click.
    while (gBatchClock > kBatchStep)
    {
        gBatchClock -= kBatchStep;
        RunBatch();
    }
    if (!mDrops)
        return;
    if (mForm)
        mDrops->SetWorldMatrix3D(mForm->GetWorldMatrix3D());
    mDrops->UpdatePoints(dt);
}

void CMiniGame30::UpdateTurns(float dt)
{
    CNode* nodes = Nodes();
    for (int j = 0; j < NodeCount(); ++j)
    {
        CNode& node = nodes[j];
        if (node.mMoveProgress <= 0.0f)
            continue;
        // At dt = 0.02 the progress runs 0.01, 0.25, 0.49, 0.73, 0.97, 1.21. The frame after that
        // sets the exact target, which the port tests depend on.
        if (node.mMoveProgress < 1.0f)
        {
            node.mMoveProgress += 12.0f * dt;
            node.mAngle =
                node.mAngleStart * (1.0f - node.mMoveProgress) + node.mAngleTarget * node.mMoveProgress;
        }
        else
        {
            node.mMoveProgress = 0.0f;
            node.mAngle = node.mAngleTarget;
        }
    }
}

void CMiniGame30::UpdateWater(float dt)
{
    CNode* nodes = Nodes();
    for (int j = 0; j < NodeCount(); ++j)
    {
        CNode& node = nodes[j];
        // Growing from 1 to 2.7 at 8 per second takes about 0.21 s. mFilling remembers the last
        // direction, so the sound starts once per change and not in each frame; a node that turns
        // dry half way simply shrinks from where it is.
        if (node.mWet && node.mLevel < 2.7f)
        {
            if (!node.mFilling)
            {
                node.mFilling = 1;
                PlayOnce(L"30_LI_Water_0_00");
                StopGameSound(L"30_LI_Water_2_00");
            }
            node.mLevel += 8.0f * dt;
        }
        else if (!node.mWet && node.mLevel > 1.0f)
        {
            if (node.mFilling)
            {
                node.mFilling = 0;
                PlayOnce(L"30_LI_Water_2_00");
                StopGameSound(L"30_LI_Water_0_00");
            }
            node.mLevel -= 8.0f * dt;
        }
    }
}

void CMiniGame30::UpdateBoardChange(float dt)
{
    if (mChange <= 0.0f)
        return;
    // Tested before the progress advances. Even a frame long enough to jump from below 0.5 past 1
    // therefore goes through the board switch below first, and the change ends one frame later.
    if (mChange >= 1.0f)
    {
        mChange = 0.0f;
        mBusy = 0;
        mChanged = 0;
        return;
    }
    mBusy = 1;
    mChange += dt;
    // The overlay darkens for the first half second and clears in the second. Starting from 0.01,
    // its alpha climbs to nearly 1 before the boards are switched behind it.
    if (mChange < 0.5f)
    {
        mOverlayAlpha += 2.0f * dt;
        return;
    }
    // This branch is reached in each frame of the second half, and mChanged limits the switch to
    // one board.
    if (!mChanged)
    {
        ++mBoard;
        mChanged = 1;
        if (mDrops)
            mDrops->Clear();
    }
    mOverlayAlpha -= 2.0f * dt;
}

int CMiniGame30::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        CNode* nodes = Nodes();
        // Must come before the batches, or links that flowed in an earlier frame would still
        // produce drops and hide the far end of a pipe from CountFlow.
        for (int j = 0; j < NodeCount(); ++j)
            nodes[j].mFlowing = {};
        RunBatches(dt);
        UpdateTurns(dt);
        for (int j = 0; j < NodeCount(); ++j)
        {
            float height = 0.0f;
            nodes[j].mHover = nodes[j].mPick && nodes[j].mPick->PickOrthoPointY(mCursor, height) ? 1 : 0;
        }
        HandleClick();
        for (int j = 0; j < NodeCount(); ++j)
        {
            nodes[j].mWet = 0;
            // A turning node keeps the ports of its last rest position, so water goes on passing
            // through it the old way until the turn is done. Node 1 is the exception below.
            if (nodes[j].mMoveProgress <= 0.0f)
                nodes[j].UpdatePortDirections();
        }
        // The source fills node 1 through an inlet facing up; while node 1 turns every node stays dry.
        CNode& first = nodes[1];
        if (first.mMoveProgress <= 0.0f)
        {
            // Wants an inlet facing almost straight along +z. If an outlet faces up instead, node
            // 1 stays dry and Flood returns at once.
            for (int k = 0; k < 4; ++k)
                if (first.mPorts[size_t(k)].z > 0.9f && !first.mPortKinds[size_t(k)])
                    first.mWet = 1;
            first.Flood(14);
        }
        UpdateWater(dt);
        // Comes last because it may advance mBoard, while the nodes pointer used above still
        // belongs to the old board.
        UpdateBoardChange(dt);
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame30::Render()
{
    // The drawing below uses the model pointers unchecked, so nothing is drawn while a slot is
    // empty, for example after an Init that failed part way.
    if (mObjects.HasEmptySlot())
        return;
    // Without the depth test the order of the calls decides what lies on top: background, drops,
    // nodes, then the dark overlay.
    if (gRenderSystem)
        gRenderSystem->SetZEnable(0);
    mBacks[size_t(mBoard)].mModel->Render();
    if (mDrops)
        mDrops->Render();
    CNode* nodes = Nodes();
    for (int j = 0; j < NodeCount(); ++j)
    {
        CNode& node = nodes[j];
        // Drawn from mAngle and not from mPorts, so the model turns smoothly while the ports wait
        // for the end of the turn.
        node.mModel->SetDirection3D({std::sin(node.mAngle), 0.0f, std::cos(node.mAngle)});
        node.mShadow->Render();
        node.mModel->Render();
        if (node.mHover)
            node.mModel->RenderAsOverlay(0.65f);
        node.mRing.mModel->SetScale(node.mLevel, node.mLevel, node.mLevel);
        node.mRing.mModel->Render();
    }
    // The fade covers the board and its nodes but not what RenderBase and the hint draw after it.
    mOverlay.mModel->GetMesh().SetAlphaAll(mOverlayAlpha);
    mOverlay.mModel->Render();
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
