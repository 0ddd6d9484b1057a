// Level 35: the bush creature, the second creature model with its scrolling texture, the sliding tile.
#include "Levels/Level35.h"

#include "EngineGlobals.h"
#include "Levels/LevelEffects.h"

#include <dvkcore/RenderSystem.h>
#include <dvkgame/StaticObject3D.h>

#include <algorithm>
#include <cmath>

// Draws one show at the moment given by the show clock: a bush, a creature model with a scrolling
// texture and a sliding tile. The static functions turn that clock into fade, size, scroll and
// position, and the drawing methods apply the results, so nothing here advances a clock itself.
// The two extra models are loaded, listed and freed together with those of CLevel27.
CLevel35::CLevel35() = default;

CLevel35::~CLevel35()
{
    // Inside the base destructor a virtual call no longer reaches this class's override, so the
    // models are freed here.
    FreeModels();
}

void CLevel35::LoadModels()
{
    CLevel27::LoadModels();
    mTile = LoadShowModel(L"Set1_back_035_anim_01.DVKM", L"Plitka_01");
    mCreature = LoadShowModel(L"Set1_back_035_anim_ver_00.DVKM", L"Back_035_anim_Garum");
}

void CLevel35::FreeModels()
{
    CLevel27::FreeModels();
    mTile.reset();
    mCreature.reset();
}

std::vector<dvkgame::CStaticObject3D*> CLevel35::OwnModels() const
{
    std::vector<dvkgame::CStaticObject3D*> models = CLevel27::OwnModels();
    for (dvkgame::CStaticObject3D* model : {mTile.get(), mCreature.get()})
        if (model)
            models.push_back(model);
    return models;
}

float CLevel35::ShowFade(float t)
{
    // Half faded at 6.8 s, and held at zero from 7 s on.
    return t > 6.6f ? std::max(0.0f, 1.0f - (t - 6.6f) / 0.4f) : 1.0f;
}

float CLevel35::ShowPulse(float t)
{
    if (t < 1.0f)
        return 1.2f * t;
    if (t < 1.2f)
        return 1.2f - (t - 1.0f);
    return 1.0f;
}

float CLevel35::ShowScroll(float t)
{
    return t > 5.0f ? t - 5.0f : 0.0f;
}

dvkmath::Vec3f CLevel35::TilePosition(float t, float r, float y)
{
    // k stops at 1 after two seconds, which ends the slide; x is linear in k and z quadratic. At t
    // = 1, k is 0.5 and the centre is x = -21, z = 8, with the r terms swaying it by up to 3.
    const float k = std::min(t / 2.0f, 1.0f);
    return {108.0f * k - 75.0f + 3.0f * std::sin(2.0f * r), y,
            35.0f - 108.0f * k * k - 3.0f * std::cos(3.4f * r)};
}

float CLevel35::RayAlpha() const
{
    return std::min(mShowTime, 1.0f) * ShowFade(mShowTime);
}

void CLevel35::DrawTileAndCreature()
{
    const float t = mShowTime;
    const float a = std::min(t, 1.0f);
    const float p = ShowPulse(t);
    if (mCreature)
    {
        mCreature->SetAlpha(a);
        mCreature->SetScale(1.5f * p, 1.0f, 1.5f * p);
        mCreature->SetPosition3D({0.0f, 0.0f, 0.0f});
        mCreature->SetRender2D(0);
    }
    // The shift stays in force for the tile too, until DrawCreature resets it.
    ShiftTexture(0, -ShowScroll(t), 0.0f);
    if (!mTile)
        return; // the creature goes with its tile
    mTile->SetRender2D(0);
    {
        const CBlendedTexturing states(D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, true);
        if (mCreature)
            mCreature->RenderEx(0, 1, 1, 1);
        // The tile's own y is read back and passed through, so only x and z change.
        mTile->SetPosition3D(TilePosition(t, mRayClock, mTile->GetPosition3D().y));
        mTile->SetScale(p, 1.0f, p);
        mTile->SetAlpha(a);
        mTile->RenderEx(0, 1, 1, 1);
    }
}

void CLevel35::DrawCreature(SBackObject& anchor)
{
    const float t = mShowTime;
    const float p = ShowPulse(t);
    SetTextureAddress(0, D3DTADDRESS_CLAMP);
    if (dvkgame::CBaseGeometryObject* bush = anchor.mVisual)
    {
        bush->SetAlpha(std::min(t, 1.0f) * ShowFade(t));
        bush->SetScale(1.5f * p, 1.0f, 1.5f * p);
        bush->SetPosition3D(Wobble() + dvkmath::Vec3f{0.0f, 0.0f, 75.0f});
        bush->Render();
    }
    DrawTileAndCreature();
    // Addressing and shift are put back so that later draws do not inherit them.
    SetTextureAddress(0, D3DTADDRESS_WRAP);
    ResetTextureShift(0);
}

void CLevel35::DrawSpot()
{
    if (!mSpot)
        return;
    const float a = std::min(mShowTime, 1.0f);
    const float pulse = std::sin(4.0f * mRayClock);
    mSpot->SetAlpha(0.1f * a * (0.6f + 0.4f * pulse));
    mSpot->Render();
    // The first pass's faint alpha must not stay on the model; the overlay gets its strength as an
    // argument.
    mSpot->SetAlpha(1.0f);
    mSpot->RenderAsOverlay(0.6f * (0.6f + 0.4f * a * pulse));
}
