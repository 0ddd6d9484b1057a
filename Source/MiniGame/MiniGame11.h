// Mini-game 11, the brook stones: in three stages water runs from a spring down a network of channels
// to five outlets; stones laid on marked spots dam the channels until, once the water has settled, it
// leaves only through the middle outlet.
#pragma once

#include "MiniGame/BaseMiniGame.h"

#include <array>
#include <vector>

class CMiniGame11 : public CBaseMiniGame
{
  public:
    static constexpr int kStages = 3;
    static constexpr int kOutlets = 5;
    static constexpr int kMaxStones = 9;
    static constexpr int kMaxNodes = 1512;
    static constexpr int kMaxNeighbours = 5;

    struct SNode
    {
        dvkmath::Vec3f position{}; // y 0
        unsigned char wet = 0;
        std::array<int, kMaxNeighbours> neighbours{};
        int count = 0;
        unsigned char open = 1; // no stone lies on it
        float fill = 0.0f;      // 0 dry, 1 full
    };

    struct SStone
    {
        dvkgame::CStaticObject3D* model = nullptr;
        dvkgame::CTriangleObject3D* pick = nullptr;
        dvkmath::Vec3f home{};
        int node = -1; // the node it lies on
    };

    struct SStage
    {
        std::vector<SNode> nodes;
        int spring = -1;
        std::array<int, kOutlets> outlets{-1, -1, -1, -1, -1};
        std::vector<int> spots; // spot nodes, in the order of the spots
        std::vector<bool> isSpot;
        dvkgame::CStaticObject3D* back = nullptr;
        dvkmath::Vec3f backHome{};
        dvkgame::CStaticObject3D* springModel = nullptr;
        std::array<dvkgame::CStaticObject3D*, kOutlets> outletModels{};
        std::array<SStone, kMaxStones> stones{};
        int stoneCount = 0;
    };

    explicit CMiniGame11(dvkgame::CGameCore* core);
    ~CMiniGame11() override;

    void Render() override;
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    int Init(unsigned long flags) override;
    int Start() override;
    bool IsFinished() const override { return IsFinishedAfter(mEnd, mEndTime); }
    int Cancel() override;
    int Skip() override;

    // Builds a stage's network, outlets, spring and stone spots from its files; E_FAIL on a point-file
    // failure or too many nodes.
    int BuildStageGraph(int stage);
    // Links two nodes both ways; refused (with a warning) when either has five neighbours already.
    void AddNeighbour(int stage, int a, int b);
    void StartFlow();
    void FlowStep(float dt);
    // After a stone is laid or taken: dries what the water can no longer reach.
    void RecomputeFlow();

    // Read and set up by the tests.
    SStage& Stage(int s) { return mStages[size_t(s)]; }
    int GetStage() const { return mStage; }
    int GetHeld() const { return mHeld; }
    bool IsSliding() const { return mSliding != 0; }
    bool IsFlowing() const { return mFlowing != 0; }
    int GetEnd() const { return mEnd; }

  private:
    void RenderWater();
    void TakeOrDrop();
    void LayStone(SStone& stone, int index, int node);
    void Slide(float dt);
    void StopWaterSound();
    static bool Near(const dvkmath::Vec3f& a, const dvkmath::Vec3f& b, float distance);

    std::array<SStage, kStages> mStages{};
    int mStage = 0;
    int mHeld = -1;
    int mSpringHover = 0;
    int mFlowing = 0;
    int mWaterSound = 0;
    int mSliding = 0;
    float mSlide = 0.0f;
    int mEnd = 0;
    float mEndTime = 0.0f;
    float mTime = 0.0f; // since Start: the water's wobble and the outlets' blinking
    dvkmath::Vec3f mCursor{};
    dvkgame::CStaticObject3D* mParticle = nullptr;
};
