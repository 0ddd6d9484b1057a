// The chainsaw: "start_pila" plays a fixed sequence drawn by the region. The saw swings in, lowers into
// the wood and cuts across, then the cart rolls away and the two logs fall aside; the chain runs along
// the blade all the while.
#pragma once

#include "Regions/BaseRegion.h"

class CLevel40Region1 : public CBaseRegion
{
  public:
    CLevel40Region1();

    int OnLogicEvent(const std::wstring& event, ELogicPhase phase) override;
    // Runs the chain and the stages, then the region's frame.
    int Update(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    // Read access for the tests.
    float GetChainPhase() const { return mChainPhase; }
    int GetStage() const { return mStage; }
    float GetStageTime() const { return mStageTime; }

  private:
    void AdvanceStages(float dt);
    void DrawPicture(SBackObject& picture);
    void DrawSaw(SBackObject& saw);
    // The saw or its chain at the current stage, drawn at height y.
    void DrawSawPart(dvkgame::CBaseGeometryObject& part, float y);
    void DrawCart(dvkgame::CBaseGeometryObject& cart);
    void DrawLog(dvkgame::CBaseGeometryObject& log, const dvkmath::Vec3f& offset, float angle, float y);

    float mChainPhase = 0.0f;
    int mStage = 0;
    float mStageTime = 0.0f;
};
