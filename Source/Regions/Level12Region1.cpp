// The falling painting region.
#include "Regions/Level12Region1.h"

#include "Regions/MaskDrawing.h"

#include <dvkgame/BaseGeometryObject.h>
#include <plat/wstr.h>

namespace
{

// Lets a painting drop out of view behind a mask. "a_fall" starts a clock that Update advances,
// and mFalling decides who draws: at rest the painting draws itself and the mask is left out, in
// the fall the mask's turn draws both. "a_back_start" puts the painting back at rest.
constexpr const wchar_t* kPainting = L"S_Kartina";
constexpr const wchar_t* kMask = L"S_AlfaKartina";
constexpr float kFallSeconds = 0.8f;
constexpr float kFallPull = 600.0f; // units per second squared

} // namespace

CLevel12Region1::CLevel12Region1() = default;

int CLevel12Region1::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        mFalling = 0;
        mFallTime = 0.0f;
        SetCustomDraw(kMask, 1);
        SetCustomDraw(kPainting, 1);
    }
    else if (plat::IEqualsAscii(event, L"a_fall"))
    {
        mFalling = 1;
        mFallTime = 0.0f;
    }
    return 1;
}

int CLevel12Region1::Update(float dt, dvkgame::CMouseCursor* cursor)
{
    if (mFalling)
        mFallTime += dt;
    return CBaseRegion::Update(dt, cursor);
}

void CLevel12Region1::DrawObject(SBackObject& object)
{
    if (object.mNameModel == kPainting)
    {
        // While it falls the painting is drawn in the mask's turn, below the mask.
        if (!mFalling)
            CBaseRegion::DrawObject(object);
    }
    else if (object.mNameModel == kMask)
    {
        if (mFalling)
            DrawFall();
    }
    else
        CBaseRegion::DrawObject(object);
}

// The mask at height 2 is drawn before the painting at 1, so the depth test can hide the painting
// behind it. The drop is 600 t²: 96 units at 0.4 s, close to 384 just before 0.8 s.
void CLevel12Region1::DrawFall()
{
    SetDepthTest(true);
    DrawMaskAt(GetObjectModel(kMask), 2.0f);
    dvkgame::CBaseGeometryObject* painting = GetObjectModel(kPainting);
    if (painting && mFallTime < kFallSeconds)
    {
        const dvkmath::Vec3f p = painting->GetPosition3D();
        painting->SetPosition3D({p.x, 1.0f, p.z - kFallPull * mFallTime * mFallTime});
        painting->Render();
        // Each frame measures the drop from the model's own position, so x and z have to go back
        // or the drops would add up.
        painting->SetPosition3D({p.x, 1.0f, p.z});
    }
    SetDepthTest(false);
}
