// Level 35: the creature show of level 27 in the bush "D_Kust1_06_3", with a second creature model and a
// tile that slides away along a parabola; the layers pop to 1.2 times their size at the first second.
#pragma once

#include "Levels/Level27.h"

class CLevel35 : public CLevel27
{
  public:
    CLevel35();
    ~CLevel35() override;

    // The fade of the last 0.4 s (1 before, never below 0).
    static float ShowFade(float t);
    // The pop: growing to 1.2 over the first second, settling to 1 by 1.2 s.
    static float ShowPulse(float t);
    // How far the creature's texture has scrolled (after 5 s).
    static float ShowScroll(float t);
    // Where the tile is at show time t and ray clock r.
    static dvkmath::Vec3f TilePosition(float t, float r, float y);

    // Read access for the tests.
    const dvkgame::CStaticObject3D* GetTile() const { return mTile.get(); }
    const dvkgame::CStaticObject3D* GetCreature() const { return mCreature.get(); }

  protected:
    const wchar_t* Anchor() const override { return L"D_Kust1_06_3"; }
    void LoadModels() override;
    void FreeModels() override;
    std::vector<dvkgame::CStaticObject3D*> OwnModels() const override;
    float RayAlpha() const override;
    void DrawCreature(SBackObject& anchor) override;
    void DrawSpot() override;

  private:
    void DrawTileAndCreature();

    std::unique_ptr<dvkgame::CStaticObject3D> mTile;
    std::unique_ptr<dvkgame::CStaticObject3D> mCreature;
};
