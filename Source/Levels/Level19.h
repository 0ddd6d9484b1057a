// Level 19: water drips from six places of the ceiling onto six floor spots; a drop that reaches a spot
// splashes there unless that spot's jug ("S_Kuvshin1" .. "S_Kuvshin6") stands there and takes it. The drops
// and splashes are two particle pools drawn in place of "A_Kaplya".
#pragma once

#include "Levels/BaseLevel.h"

#include <array>
#include <memory>

class PointsSystem;

namespace dvkcore
{
class CMeshPoint;
}

// Time gathered towards the next drop, shared by every visit of the run.
extern float gDripTime;

class CLevel19 : public CBaseLevel
{
  public:
    static constexpr int kStreams = 6;
    static constexpr float kDropStep = 0.01f; // of gDripTime per drop

    CLevel19();
    ~CLevel19() override;

    // Loads the streams' point sets and builds the two pools (an earlier set freed first), then the level's.
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
    int Release(int flags = 0) override;
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    // The drops and splashes in place of "A_Kaplya".
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    PointsSystem* GetDrops() const { return mDrops.get(); }
    PointsSystem* GetSplashes() const { return mSplashes.get(); }
    const dvkcore::CMeshPoint* GetDripStart(int stream) const { return mDripStarts[size_t(stream)].get(); }
    const dvkcore::CMeshPoint* GetDripEnd(int stream) const { return mDripEnds[size_t(stream)].get(); }

  private:
    void FreeDrips();
    void BuildDrips();
    void SpawnDrops(float dt);
    // Drops that have reached a floor spot of the stream vanish, splashing unless its jug stands there.
    void CatchDrops(int stream);

    std::unique_ptr<PointsSystem> mDrops;
    std::unique_ptr<PointsSystem> mSplashes;
    std::array<std::unique_ptr<dvkcore::CMeshPoint>, kStreams> mDripStarts;
    std::array<std::unique_ptr<dvkcore::CMeshPoint>, kStreams> mDripEnds;
};
