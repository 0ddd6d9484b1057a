// Level 29 under water: five weights dragged along vertical tracks, linked so that a weight carries every
// weight of a lower link order; all five resting at the disk level win, lock the weights and turn the
// disks. Bubbles rise through the scene all the time.
#pragma once

#include "Levels/BaseLevel.h"
#include "MiniGame/Model.h"
#include "Objects/Points.h"

#include <array>
#include <memory>

namespace dvkgame
{
class CPointObject3D;
class CTriangleObject3D;
} // namespace dvkgame

// Per weight: the end-stop sound was played, the sticking sound was played (kept for the whole run).
extern std::array<int, 5> gGiryaStopSound;
extern std::array<int, 5> gGiryaStickSound;

class CLevel29PodVodoj : public CBaseLevel
{
  public:
    static constexpr int kWeights = 5;
    static constexpr int kPools = 3;

    // One weight: its position is the model position of the piece; only its Z moves.
    class CPlummet : public CModel
    {
      public:
        CPlummet() = default;
        CPlummet(const CPlummet&) = delete;
        CPlummet& operator=(const CPlummet&) = delete;

        std::unique_ptr<dvkgame::CTriangleObject3D> mPickMesh;
        std::unique_ptr<dvkgame::CPointObject3D> mTrack; // point 0 the lowest Z, point 1 the highest
        int mGrabbed = 0;
        int mHovered = 0; // frozen while a weight is held
        float mGlow = 0.0f;
        dvkmath::Vec3f mGrabOffset{};
        int mLinkOrder = 0;
        int mLinked = 0;
        float mLinkedGlow = 0.0f;
    };

    CLevel29PodVodoj();
    ~CLevel29PodVodoj() override;

    // Loads the weights' pick meshes and tracks and fills the bubble pools (any earlier set freed first).
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
    int Release(int flags = 0) override;
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void DrawObject(SBackObject& object) override;
    // Keeps the weights' heights in the saved state, then the level's reset.
    void OnReset(int value) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;

    void ResetWeights();
    void SaveWeights();

    // Read access for the tests.
    const CPlummet& GetWeight(int i) const { return mWeights[size_t(i)]; }
    CPlummet& Weight(int i) { return mWeights[size_t(i)]; }
    int IsSolved() const { return mSolved; }
    float GetSolvedTime() const { return mSolvedTime; }
    const PointsSystem* GetBubbles(int pool) const { return mBubbles[size_t(pool)].get(); }

  private:
    void FreeEngineObjects();
    void LoadWeights();
    void StartBubbles();
    bool InPlace(int i) const;
    bool AllInPlace() const;
    void ClearHold();
    void ReadMouse(dvkgame::CMouseCursor* cursor);
    void Grab(dvkgame::CMouseCursor* cursor);
    void MarkHover();
    void Drag(dvkgame::CMouseCursor* cursor);
    // Z of weight i clamped to its track ("ME_Stop" once per arrival at an end); true when clamped.
    bool ClampToTrack(int i, float z);
    void MoveCursorTo(int i, dvkgame::CMouseCursor* cursor);
    void UpdateGlows(float dt);
    void AddBubble(int pool, float z, float age);
    void UpdateBubbles(float dt);
    void DrawWeight(int i, dvkgame::CBaseGeometryObject& model);

    dvkmath::Vec3f mMouse{};
    int mAnyGrabbed = 0;
    int mGrabbedIndex = 0;
    std::array<CPlummet, kWeights> mWeights;
    std::array<std::unique_ptr<PointsSystem>, kPools> mBubbles;
    SPointsSystemDesc mBubbleDesc;
    std::array<float, kPools> mBubbleTimers{};
    int mSolved = 0;
    float mSolvedTime = 0.0f;
};
