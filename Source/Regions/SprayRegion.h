// A region where a spray can is held on a target (the aerosol on the midges, the extinguisher on the fire):
// while the button is down on the target with the item on the cursor the region draws the can itself,
// emits its particle pool from the nozzle, plays the spray sound and, after enough seconds of use in one
// visit, raises the goal event in every further frame of use.
#pragma once

#include "Regions/ItemUseRegion.h"

#include <dvkmath/dvkmath.h>

#include <memory>

class PointsSystem;
struct SPointsSystemDesc;

// What one spray region differs in.
struct SSprayConfig
{
    const wchar_t* item;         // the inventory item ("Aerozol")
    const wchar_t* canModel;     // the can drawn while in use ("S_Aerozol")
    dvkmath::Vec3f canOffset;    // the can's place from the held item's point (y absolute)
    dvkmath::Vec3f nozzleOffset; // the nozzle from the can's position
    const wchar_t* target;       // the target's pick mesh ("TFP_Aerozol")
    const wchar_t* sound;        // played when the use starts
    const wchar_t* goalEvent;    // raised once the use time passes goalTime
    float goalTime;
    const wchar_t* regionModel; // drawn with the mask "S_Alfa" over it
    const wchar_t* poolModel;   // where the particle pool is drawn
    float emitInterval;         // seconds per particle
    float startRadius;          // particles start this far from the nozzle at most
};

class CSprayRegion : public CItemUseRegion
{
  public:
    ~CSprayRegion() override;
    // Makes the particle pool (once), then the region base's InitBack.
    int InitBack(CBaseEpisod* episode, CBaseBack* parent) override;
    int InitBackFromSave(CBaseEpisod* episode, CBaseBack* parent) override;
    int Release(int flags = 0) override;
    bool OnItemDrag(const std::wstring& item, const dvkmath::Vec3f& point) override;
    void UpdateRegionEffects(float dt, dvkgame::CMouseCursor* cursor) override;
    void DrawObject(SBackObject& object) override;

    float GetUseTime() const { return mUseTime; }
    PointsSystem* GetParticles() const { return mParticles.get(); }

  protected:
    explicit CSprayRegion(const SSprayConfig& config);
    void StartVisit() override;
    // The pool's texture, count, lifetime, force, drag and callbacks.
    virtual void DescribePool(SPointsSystemDesc& desc) const = 0;
    // A particle's direction (radians about Y) and speed from successive random values in [0, 1].
    virtual float JetAngle(float r) const = 0;
    virtual float JetSpeed(float r) const = 0;
    // One particle born within the start radius of the nozzle on the half disc ahead of it.
    void EmitParticle(const dvkmath::Vec3f& nozzle);
    // The class's emission accumulator, kept for all its instances.
    virtual float& EmissionClock() = 0;
    // The objects marked for custom drawing and depth-tested at each visit's start.
    virtual void MarkVisitObjects() = 0;
    // The pool object's own drawing: by default only the pool.
    virtual void DrawPoolObject(SBackObject& object);
    void DrawPool();
    // The pool, made once: the attach steps run at every episode start and resume.
    void MakeParticles();
    void Emit(float dt);

    SSprayConfig mConfig;
    std::unique_ptr<PointsSystem> mParticles;
    float mUseTime = 0.0f;
};
