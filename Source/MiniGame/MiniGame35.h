// Mini-game 35, drawing the silhouette: a net of faint lines between 173 points; the pencil joins the
// point clicked last to the one clicked now along the net's shortest way, segment by segment. Segments
// of the hidden outline (36 of the points) turn green, all others red; 36 green segments solve it. The
// eraser clears the drawing.
#pragma once

#include "MiniGame/BaseMiniGame.h"
#include "MiniGame/Model.h"

#include <array>
#include <vector>

namespace dvkgame
{
class CGUIForm;
class CGUIBaseObject;
class CPointObject3D;
} // namespace dvkgame

class CMiniGame35 : public CBaseMiniGame
{
  public:
    static constexpr int kNodes = 173;
    static constexpr int kPoints = 742;
    static constexpr int kMaxNeighbours = 10;
    static constexpr int kOutlineLength = 36;
    // The outline's nodes, in order round it (the last joined to the first).
    static constexpr std::array<int, kOutlineLength> kOutline{
        6,   5,   16,  28,  27,  50,  63,  67,  68,  38,  49, 139, 142, 143, 151, 153, 171, 172,
        152, 141, 144, 156, 157, 161, 162, 147, 145, 140, 47, 41,  42,  46,  43,  35,  36,  8};

    // A point of the net: mModel its green dot, mRed its red dot.
    class CNode : public CModel
    {
      public:
        dvkgame::CStaticObject3D* mRed = nullptr;
        dvkmath::Vec3f mPos{};
        int mState = 0; // reached by the drawing
        int mIndex = 1; // 0 on the outline
        std::array<CNode*, kMaxNeighbours> mNeighbours{};
        CNode* mPrev = nullptr;
        CNode* mNext = nullptr;
        int mLastNeighbour = -1;
        int mNodeIndex = -1;
    };
    // A drawn segment from mPos along mDir, growing from scale 0 to mScaleTarget (a tenth of its length).
    struct SSegment
    {
        dvkmath::Vec3f mPos{};
        dvkmath::Vec3f mDir{};
        float mMoveProgress = 0.0f;
        float mScaleStart = 0.0f;
        float mScaleFactor = 0.0f;
        float mScaleTarget = 0.0f;
        int mLink = -1; // the end point
        int mIndex = 1; // 0 green, 1 red
    };

    explicit CMiniGame35(dvkgame::CGameCore* core);
    ~CMiniGame35() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Release(int flags = 0) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnded, mEndTimer); }
    int Cancel() override { return CancelWith(mEnded, mEndTimer); }
    int Skip() override { return SkipWith(mEnded, mEndTimer); }

    // The net from the point list (ends of line m at 2m and 2m + 1): nodes merged within 2.0 in order of
    // first appearance, their neighbours, the outline links and the distance table. False, logged, when
    // the list is odd, gives another number of nodes than the table holds, or a node more lines than
    // kMaxNeighbours.
    bool BuildNet(const std::vector<dvkmath::Vec3f>& points, int nodes = kNodes);
    // The shortest way along the net from `start` to `target`, target first; empty when there is none.
    std::vector<int> FindPath(int start, int target) const;
    void ClearDrawing();

    // Read by the tests.
    const CNode& GetNode(int i) const { return mNodes[static_cast<size_t>(i)]; }
    int GetNodeCount() const { return mNodeCount; }
    float GetDistance(int i, int j) const { return mDistances[static_cast<size_t>(i * kNodes + j)]; }
    const std::vector<SSegment>& GetSegments() const { return mSegments; }
    int GetCorrectCount() const { return mCorrectCount; }
    int GetFromNode() const { return mFromNode; }
    int IsDrawing() const { return mDrawing; }
    const dvkgame::CGUIBaseObject* GetEraseButton() const { return mEraseButton; }

  private:
    bool BuildNodes(const std::vector<dvkmath::Vec3f>& points, int nodes);
    bool BuildEdges(const std::vector<dvkmath::Vec3f>& points);
    void BuildOutline();
    void HandleInput();
    void AddSegments(const std::vector<int>& path);
    void AnimateSegments(float dt);
    int NodeNear(const dvkmath::Vec3f& point) const;
    bool LogNet(const wchar_t* problem, int line);

    dvkgame::CGUIBaseObject* mEraseButton = nullptr;
    dvkgame::CGUIForm* mButtonsForm = nullptr;
    CModel mStrips;                                // mModel "Poloska_Green"
    dvkgame::CStaticObject3D* mRedStrip = nullptr; // "Poloska_Red"
    std::array<CNode, kNodes> mNodes{};
    CModel mBack;                               // mModel "Fon"
    dvkgame::CPointObject3D* mPoints = nullptr; // "Line01"
    CModel mHighlight;                          // mModel "Podsvet_uzla"
    std::vector<SSegment> mSegments;
    int mAnimIndex = 0;
    dvkmath::Vec3f mCursor{};
    int mEnded = 0;
    int mDrawing = 0;
    float mEndTimer = 0.0f;
    std::vector<float> mDistances = std::vector<float>(size_t(kNodes) * kNodes, 0.0f);
    int mNodeCount = 0;
    int mFromNode = -1;
    int mToNode = -1;
    int mCorrectCount = 0;
};
