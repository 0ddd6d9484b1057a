// Level 30, the obelisk stand: six valuables, each pushing the obelisk it stands on down by its weight
// (never past the obelisk's own depth), lifted and moved with the cursor; the stand reports when all has
// come to rest, and the creature Garum's light show ends in a flash and a jolt of the scene.
#pragma once

#include "Levels/BaseLevel.h"
#include "Levels/GarumShow.h"

#include <array>
#include <memory>
#include <string>

namespace dvkgame
{
class CTriangleObject3D;
}

struct SValuableSlot
{
    int mPlace = 0; // 0 off the stand, -1 carried on the cursor, k standing on obelisk k
    std::wstring mName;
};

class CLevel30 : public CBaseLevel
{
  public:
    static constexpr int kObelisks = 6;

    CLevel30();
    ~CLevel30() override;

    // Loads the obelisks' and the valuables' pick meshes (an earlier set freed first), then the level's.
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
    int Release(int flags = 0) override;
    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    void UpdateLevelEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;
    // The carried valuable drawn at the cursor instead of the panel's "OBELISK" item.
    bool OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point) override;
    // A valuable given back to the panel lands on the lowest free obelisk.
    void OnItemDragEnd(const std::wstring& item) override;
    void OnReset(int value) override;

    // The stand state, the sinks and the places into the scene's saved state.
    void SaveStand();

    // Read access for the tests.
    int GetPlace(int k) const { return mValuables[size_t(k)].mPlace; }
    float GetSink(int k) const { return mSink[size_t(k)]; }
    int GetStandState() const { return mStandState; }
    bool IsFlashOn() const { return mGarum.IsDiscActive(); }
    const dvkgame::CTriangleObject3D* GetObeliskPick(int k) const { return mObeliskPicks[size_t(k)].get(); }

  protected:
    // Whether the left button went down in this frame; the tests press it.
    virtual bool IsLeftPressed();

  private:
    using PickArray = std::array<std::unique_ptr<dvkgame::CTriangleObject3D>, kObelisks + 1>;

    void FreePicks();
    void LoadPicks();
    void StartVisit();
    // The highest-numbered carried valuable, 0 when none.
    int Carried() const;
    // The last obelisk whose pick mesh holds the cursor, 0 when none (obelisk 6 only while shown, if asked).
    int TargetObelisk(bool sixOnlyWhenShown);
    void PushObelisk();
    void PushObject(int valuable);
    void CloseAllPush();
    void LiftOnto(int valuable); // the valuable comes onto the cursor
    // The lift of a standing valuable under the cursor; `withCursor` sets the hand cursor and plays sounds.
    void LiftTest(bool withCursor);
    void Settle(float dt);
    void ReportAndRise(float dt);
    bool Shown(const wchar_t* name) { return IsObjectVisible(name); }
    void DrawLowered(SBackObject& object, float sink, dvkgame::CTriangleObject3D* pick);

    std::array<SValuableSlot, kObelisks + 1> mValuables;
    PickArray mObeliskPicks;
    PickArray mValuablePicks;
    dvkmath::Vec3f mCursorPos;
    int mClickUsed = 0;
    int mCursorFree = 1;
    std::array<float, kObelisks + 1> mSink{};
    std::array<float, kObelisks + 1> mDepth{0.0f, 4.0f, 106.0f, 23.0f, 31.0f, 60.0f, 77.0f};
    int mStandState = 0;
    float mRise = 0.0f;
    int mJustPlaced = 0;
    CGarumShow mGarum;
};
