// Mini-game 35, drawing the silhouette.
#include "MiniGame/MiniGame35.h"

#include "EngineGlobals.h"
#include "Interface/HintMenu.h"

#include <dvkcore/DebugLog.h>
#include <dvkcore/MeshPoint.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/PointObject3D.h>
#include <dvkgame/StaticObject3D.h>
#include <plat/win32types.h>
#include <plat/wstr.h>

#include <algorithm>
#include <cmath>

namespace
{
// Builds a graph from pairs of line ends and lets the player draw along it click by click. Init
// turns the point list into nodes, neighbours and a distance table through BuildNet, then gives
// every node a green and a red dot. In Update a click picks a node, FindPath searches the table
// for a way from mFromNode, AddSegments queues that way and AnimateSegments grows the queue one
// segment at a time. While mDrawing is set, clicks and the node highlight are off. AddSegments
// also raises mCorrectCount, from which Update reads the win.
constexpr const wchar_t* kSource = L".\\Source\\MiniGame\\MiniGame35";
constexpr const wchar_t* kModels = L"minigame_Siluet.DVKM";
// Points closer than this on the x/z plane count as the same node.
constexpr float kMerge = 2.0f;
// Means "not reached" in FindPath, so a way this long or longer counts as no way.
constexpr float kFar = 10000.0f;

// Height is left out: two points that differ only in y are at distance 0.
float FlatDistance(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z, squared = dx * dx + dz * dz;
    return squared == 1.0f ? 1.0f : std::sqrt(squared);
}

void LogError(const wchar_t* text, const wchar_t* name, int line)
{
    dvkcore::InitError(text, name);
    dvkcore::ErrorAddFileAndLine(kSource, line);
    dvkcore::AddDebugError();
}
} // namespace

CMiniGame35::CMiniGame35(dvkgame::CGameCore* core) : CBaseMiniGame(core)
{
    SetName(L"MiniGame35");
    mObjects.Register(mBack.mModel);
    mObjects.Register(mPoints);
    mObjects.Register(mHighlight.mModel);
    mObjects.Register(mStrips.mModel);
    mObjects.Register(mRedStrip);
    for (CNode& node : mNodes)
    {
        mObjects.Register(node.mModel);
        mObjects.Register(node.mRed);
    }
    mObjects.Register(mButtonsForm);
}

CMiniGame35::~CMiniGame35()
{
    CMiniGame35::Release(0);
}

int CMiniGame35::Release(int /*flags*/)
{
    mObjects.ReleaseAll();
    // The button is a child of the form, so the pointer must not outlive the form released above.
    mEraseButton = nullptr;
    return 0;
}

bool CMiniGame35::LogNet(const wchar_t* problem, int line)
{
    LogError(L"minigame 35 net: %s", problem, line);
    return false;
}

// Nodes are numbered by the first appearance of their point, and kOutline refers to those numbers,
// so reordering the point list would move the outline.
bool CMiniGame35::BuildNodes(const std::vector<dvkmath::Vec3f>& points, int nodes)
{
    mNodeCount = 0;
    for (CNode& node : mNodes)
    {
        // Wipes the dot pointers along with the net, so the dots have to be loaded after this, as
        // Init does.
        node = CNode{};
    }
    for (const dvkmath::Vec3f& point : points)
    {
        const dvkmath::Vec3f flat{point.x, 0.0f, point.z};
        if (NodeNear(flat) >= 0)
            continue;
        // Tested before the write below; with BuildNet's limit on `nodes` it keeps the index
        // inside mNodes.
        if (mNodeCount >= nodes)
            return LogNet(L"more nodes than the board holds", __LINE__);
        CNode& node = mNodes[size_t(mNodeCount)];
        node.mPos = flat;
        node.mNodeIndex = mNodeCount++;
    }
    if (mNodeCount != nodes)
        return LogNet(L"fewer nodes than the board holds", __LINE__);
    return true;
}

// Gives the lowest-numbered node within kMerge, or -1 when the point belongs to no node yet.
int CMiniGame35::NodeNear(const dvkmath::Vec3f& point) const
{
    for (int n = 0; n < mNodeCount; ++n)
        if (FlatDistance(mNodes[size_t(n)].mPos, point) < kMerge)
            return n;
    return -1;
}

// Goes through every line end that merges into a node and links the node at the line's other end.
// Each line is met from both ends, so links go both ways. A line listed twice takes two neighbour
// places.
bool CMiniGame35::BuildEdges(const std::vector<dvkmath::Vec3f>& points)
{
    for (int n = 0; n < mNodeCount; ++n)
    {
        CNode& node = mNodes[size_t(n)];
        for (size_t k = 0; k < points.size(); ++k)
        {
            if (FlatDistance(node.mPos, points[k]) >= kMerge)
                continue;
            // Ends are stored in pairs: k = 4 has its partner at 5, k = 5 at 4. The even count
            // checked in BuildNet keeps k + 1 inside the list.
            const dvkmath::Vec3f& end = points[k % 2 == 0 ? k + 1 : k - 1];
            for (int m = 0; m < mNodeCount; ++m)
            {
                if (FlatDistance(mNodes[size_t(m)].mPos, end) >= kMerge)
                    continue;
                // mLastNeighbour is the index of the last entry, -1 for none, so ten neighbours
                // fit and the eleventh fails.
                if (node.mLastNeighbour + 1 >= kMaxNeighbours)
                    return LogNet(L"a node with more lines than it can hold", __LINE__);
                node.mNeighbours[size_t(++node.mLastNeighbour)] = &mNodes[size_t(m)];
            }
        }
    }
    return true;
}

void CMiniGame35::BuildOutline()
{
    for (size_t i = 0; i < kOutline.size(); ++i)
    {
        CNode& node = mNodes[size_t(kOutline[i])];
        node.mIndex = 0;
        // Adding the size before the modulo avoids a negative index: for i = 0 this is entry 35,
        // node 8, which closes the ring.
        node.mPrev = &mNodes[size_t(kOutline[(i + kOutline.size() - 1) % kOutline.size()])];
        node.mNext = &mNodes[size_t(kOutline[(i + 1) % kOutline.size()])];
    }
}

bool CMiniGame35::BuildNet(const std::vector<dvkmath::Vec3f>& points, int nodes)
{
    if (points.size() % 2 != 0)
        return LogNet(L"an odd number of line ends", __LINE__);
    if (nodes > kNodes || !BuildNodes(points, nodes) || !BuildEdges(points))
        return false;
    // The outline names nodes up to 172, so only the full net can hold it; in a smaller one every
    // node keeps mIndex 1 and all segments come out red.
    if (nodes == kNodes)
        BuildOutline();
    // A 0 in the table means "no line between these two", which is how FindPath reads it.
    std::fill(mDistances.begin(), mDistances.end(), 0.0f);
    for (int i = 0; i < mNodeCount; ++i)
    {
        const CNode& node = mNodes[size_t(i)];
        for (int k = 0; k <= node.mLastNeighbour; ++k)
        {
            const CNode* other = node.mNeighbours[size_t(k)];
            mDistances[size_t(i * kNodes + other->mNodeIndex)] = FlatDistance(node.mPos, other->mPos);
        }
    }
    return true;
}

int CMiniGame35::Init(unsigned long flags)
{
    mModelFlags = flags;
    mCustomMenu = 1;
    // Drops what an earlier Init loaded before the slots are filled again.
    Release(0);
    if (!LoadOwnForm(mButtonsForm, L"Data\\MiniGame\\MG35ButtonsMenu.xml", kSource, __LINE__))
        return E_FAIL;
    mEraseButton = mButtonsForm->GetChild(L"Button");
    if (!LoadGameModel(mBack.mModel, kModels, L"Fon", kSource, __LINE__))
        return E_FAIL;
    if (!LoadGamePoints(mPoints, L"minigame_Siluet_Otrezki.DVKP", L"Line01", kSource, __LINE__))
        return E_FAIL;
    if (!LoadGameModel(mHighlight.mModel, kModels, L"Podsvet_uzla", kSource, __LINE__) ||
        !LoadGameModel(mStrips.mModel, kModels, L"Poloska_Green", kSource, __LINE__) ||
        !LoadGameModel(mRedStrip, kModels, L"Poloska_Red", kSource, __LINE__))
        return E_FAIL;
    mStrips.mModel->SetRender2D(0);
    mRedStrip->SetRender2D(0);
    const dvkcore::CMeshPoint& mesh = mPoints->GetMeshPoint();
    std::vector<dvkmath::Vec3f> points;
    for (int k = 0; k < mesh.GetCountPoint(); ++k)
        points.push_back(mesh.GetPoint(k, true));
    if (!BuildNet(points))
        return E_FAIL;
    for (CNode& node : mNodes)
    {
        if (!LoadGameModel(node.mModel, kModels, L"Tochka_Green", kSource, __LINE__) ||
            !LoadGameModel(node.mRed, kModels, L"Tochka_Red", kSource, __LINE__))
            return E_FAIL;
        // Node positions are flattened to y = 0, so the height comes from the dot model itself.
        const dvkmath::Vec3f at{node.mPos.x, node.mModel->GetPosition3D().y, node.mPos.z};
        node.mModel->SetPosition3D(at);
        node.mRed->SetPosition3D(at);
    }
    LoadMenu(L"Data\\MiniGame\\MGButtons_2.xml");
    ClearDrawing();
    return 0;
}

// Returns to the state before the first click but leaves the net and the outline marks alone.
// Emptying the queue and mAnimIndex together keeps the index valid when the eraser is used in the
// middle of a drawing.
void CMiniGame35::ClearDrawing()
{
    mDrawing = 0;
    mSegments.clear();
    mAnimIndex = 0;
    mFromNode = mToNode = -1;
    for (CNode& node : mNodes)
        node.mState = 0;
    mCorrectCount = 0;
}

int CMiniGame35::Start()
{
    CBaseMiniGame::Start();
    mEndTimer = 0.0f;
    mStarted = 1;
    mEnded = 0;
    ClearDrawing();
    return 0;
}

void CMiniGame35::HandleInput()
{
    if (!Pressed(0) || mDrawing)
        return;
    int chosen = -1;
    // Takes the first node by number within 5.0, not the nearest. Render picks its highlight by
    // the same test, so both must change together for the highlight to show the node a click
    // takes.
    for (int n = 0; n < mNodeCount && chosen < 0; ++n)
        if (FlatDistance(mNodes[size_t(n)].mPos, mCursor) < 5.0f)
            chosen = n;
    if (chosen < 0)
        return;
    // The first click only lights a starting point; later clicks set a target and lock input until
    // AnimateSegments is done.
    if (mFromNode < 0)
    {
        mNodes[size_t(chosen)].mState = 1;
        mFromNode = chosen;
    }
    else
    {
        mToNode = chosen;
        mDrawing = 1;
    }
    PlayGameSound(L"35_Button_2_down");
    PlayGameSound(L"35_Karandash");
}

std::vector<int> CMiniGame35::FindPath(int start, int target) const
{
    std::vector<float> distance(kNodes, kFar);
    std::vector<int> before(kNodes, -1);
    std::vector<char> visited(kNodes, 0);
    distance[size_t(start)] = 0.0f;
    visited[size_t(start)] = 1;
    int current = start;
    for (;;)
    {
        for (int j = 0; j < mNodeCount; ++j)
        {
            const float step = GetDistance(current, j);
            if (visited[size_t(j)] || step == 0.0f)
                continue;
            if (distance[size_t(current)] + step < distance[size_t(j)])
            {
                distance[size_t(j)] = distance[size_t(current)] + step;
                before[size_t(j)] = current;
            }
        }
        // The nearest open node can't be reached any shorter, so its distance is final; on a tie
        // the lower number wins.
        int next = -1;
        for (int j = 0; j < mNodeCount; ++j)
            if (!visited[size_t(j)] && distance[size_t(j)] < kFar &&
                (next < 0 || distance[size_t(j)] < distance[size_t(next)]))
                next = j;
        if (next < 0)
            return {};
        if (next == target)
        {
            std::vector<int> path;
            // Follows the predecessors back; the start has none (-1), which ends the loop.
            for (int n = target; n >= 0; n = before[size_t(n)])
                path.push_back(n);
            return path;
        }
        visited[size_t(next)] = 1;
        current = next;
    }
}

// Expects the path with its start first. Fewer than two nodes add nothing.
void CMiniGame35::AddSegments(const std::vector<int>& path)
{
    for (size_t i = 0; i + 1 < path.size(); ++i)
    {
        const CNode& a = mNodes[size_t(path[i])];
        const CNode& b = mNodes[size_t(path[i + 1])];
        SSegment segment;
        segment.mPos = a.mPos;
        segment.mDir = dvkmath::Normalized(b.mPos - a.mPos);
        // Above 0 because AnimateSegments moves only segments whose progress has begun.
        segment.mMoveProgress = 0.01f;
        segment.mScaleTarget = FlatDistance(a.mPos, b.mPos) / 10.0f;
        segment.mLink = b.mNodeIndex;
        // Being on the outline is not enough, the two nodes must follow each other on it: 6 to 5
        // is green, 6 to 16 red, though all three are outline nodes.
        const bool green = a.mIndex == 0 && (a.mPrev == &b || a.mNext == &b);
        segment.mIndex = green ? 0 : 1;
        mCorrectCount += green ? 1 : 0;
        mSegments.push_back(segment);
    }
}

// Only the segment at mAnimIndex grows. With dt = 0.02 the progress rises by 0.16 a frame from
// 0.01, passing 1 on the seventh frame.
void CMiniGame35::AnimateSegments(float dt)
{
    if (mAnimIndex < int(mSegments.size()))
    {
        SSegment& segment = mSegments[size_t(mAnimIndex)];
        if (segment.mMoveProgress > 0.0f && segment.mMoveProgress < 1.0f)
        {
            segment.mMoveProgress += 8.0f * dt;
            segment.mScaleFactor = (1.0f - segment.mMoveProgress) * segment.mScaleStart +
                                   segment.mMoveProgress * segment.mScaleTarget;
        }
        if (segment.mMoveProgress >= 1.0f)
        {
            // Removes the overshoot of the last step; the end node lights up only now that the
            // line has reached it.
            segment.mScaleFactor = segment.mScaleTarget;
            mNodes[size_t(segment.mLink)].mState = 1;
            ++mAnimIndex;
        }
    }
    // Also reached with nothing queued, which is how a click that found no way gets its mDrawing
    // lock released.
    if (mAnimIndex >= int(mSegments.size()))
    {
        if (gSoundSystem)
            gSoundSystem->StopSound(L"35_Karandash", 0.0f);
        mDrawing = 0;
    }
}

int CMiniGame35::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (!BeginUpdate(dt, cursor, mCursor, mEnded, mEndTimer))
        return E_FAIL;
    // The drawing goes on while the game closes.
    const bool input = UpdateFrame(dt, cursor);
    if (input)
    {
        mButtonsForm->Update(dt, cursor);
        if (mEraseButton && (mEraseButton->GetEvent() & dvkgame::kGuiClicked))
        {
            PlayGameSound(L"35_Lastik");
            ClearDrawing();
        }
        HandleInput();
        if (mFromNode >= 0 && mToNode >= 0)
        {
            std::vector<int> path = FindPath(mFromNode, mToNode);
            // FindPath returns the target first, while the segments have to grow from the start.
            std::reverse(path.begin(), path.end());
            if (!path.empty())
            {
                AddSegments(path);
                // The next click continues from here. If no way was found, the old starting point
                // stays.
                mFromNode = mToNode;
            }
            // Cleared either way, so each click is searched once.
            mToNode = -1;
        }
        AnimateSegments(dt);
        // The count rises when segments are queued, so the win can come while the last ones are
        // still growing.
        if (mCorrectCount == kOutlineLength && !mEnded)
        {
            mDrawing = 1;
            mEndTimer = 0.0f;
            mEnded = mWon = 1;
        }
    }
    if (!mEnded)
        OpenAnim(dt);
    return 0;
}

void CMiniGame35::Render()
{
    if (mObjects.HasEmptySlot())
        return;
    mBack.mModel->Render();
    for (const SSegment& segment : mSegments)
    {
        // One strip model per colour serves all segments and is moved, turned and scaled before
        // each draw. Segments still waiting in the queue have scale 0.
        dvkgame::CStaticObject3D* strip = segment.mIndex == 0 ? mStrips.mModel : mRedStrip;
        const float y = strip->GetPosition3D().y;
        strip->SetPosition3D({segment.mPos.x, y, segment.mPos.z});
        strip->SetDirection3D(segment.mDir);
        strip->SetScaleZ(segment.mScaleFactor);
        strip->Render();
    }
    for (CNode& node : mNodes)
        if (node.mState)
            (node.mIndex == 0 ? node.mModel : node.mRed)->Render();
    if (gMiniGameHintMenu && !gMiniGameHintMenu->IsHintShown() && !mDrawing)
    {
        for (int n = 0; n < mNodeCount; ++n)
            if (FlatDistance(mNodes[size_t(n)].mPos, mCursor) < 5.0f)
            {
                const float y = mHighlight.mModel->GetPosition3D().y;
                mHighlight.mModel->SetPosition3D({mNodes[size_t(n)].mPos.x, y, mNodes[size_t(n)].mPos.z});
                mHighlight.mModel->Render();
                break;
            }
    }
    mButtonsForm->Render();
    RenderBase();
    if (gMiniGameHintMenu)
        gMiniGameHintMenu->RenderHint();
}
