// The ice region: the blowtorch held on the ice melts it in five seconds of use, kept across visits; the
// last half second finishes by itself, then "del_led" is raised.
#pragma once

#include "Regions/ItemUseRegion.h"

class CLevel24Region5 : public CItemUseRegion
{
  public:
    bool OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point) override;
    void UpdateRegionEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    float GetMeltTime() const { return mMeltTime; }

  protected:
    // Marks the objects and takes the melting so far from the ice's saved alpha.
    void StartVisit() override;
    void Melt(float dt);
    // A flame model drawn at its height with a flickering alpha while the torch burns.
    void DrawFlame(dvkgame::CBaseGeometryObject* flame, float height, float alpha);

    float mMeltTime = 0.0f;
};
