// Level 28: the switchboard of wires, G and V fuses and ten bulbs; current spreads from the first wire
// through touching ends, and the bulbs light once it reaches the last wire.
#pragma once

#include "Levels/BaseLevel.h"
#include "Levels/LevelEffects.h"

#include <array>
#include <memory>

namespace dvkgame
{
class CPointObject3D;
}

struct SCircuitElement
{
    int mState = 0;   // 0 unreached, 1 reached and waiting to spread, 2 reached and spread
    int mPresent = 1; // it conducts: always for wires; for fuses the fuse object's visibility
    dvkgame::CPointObject3D* mPoints = nullptr;
    int mFuseV = 0; // V fuse number 1..12, else 0
    int mFuseG = 0; // G fuse number 1..12, else 0
};

class CLevel28 : public CBaseLevel
{
  public:
    static constexpr int kWires = 51;
    static constexpr int kFuses = 12;
    static constexpr int kElements = kWires + 2 * kFuses;
    static constexpr int kBulbs = 10;
    static constexpr int kFragments = 57;

    CLevel28();
    ~CLevel28() override;

    // Loads the point sets of the elements and bulbs (the earlier ones freed first), then the level's.
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
    int Release(int flags = 0) override;
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // The door with its masked overlay; every other object as the scene base draws it.
    void DrawObject(SBackObject& object) override;

    // Which elements are live, the bulbs they touch, and the bulbs shown.
    void RecalcCircuit();

    // Read access for the tests.
    const SCircuitElement& GetElement(int index) const { return mElements[size_t(index)]; }
    const FragmentList& GetFragments() const { return mFragments; }

  private:
    void LoadPoints();
    void FreePoints();
    void BuildFragments();
    void ReadFuses();
    // Spreads from element i to every unreached present element it touches; true when any was reached.
    bool Spread(int i, std::array<bool, kBulbs>& bulbs);
    void MarkBulbsNear(const dvkmath::Vec3f (&ends)[4], std::array<bool, kBulbs>& bulbs);
    void ShowBulbs(const std::array<bool, kBulbs>& bulbs);
    void DrawDoor();

    std::array<SCircuitElement, kElements> mElements;
    FragmentList mFragments;
    std::array<std::unique_ptr<dvkgame::CPointObject3D>, kElements> mElementPoints;
    std::unique_ptr<dvkgame::CPointObject3D> mBulbPoints;
    bool mBulbOverflowLogged = false;
};
