// The fire region: its spray settings, a dense white jet thrown up and left from the nozzle.
#include "Regions/Level7Region4.h"

#include "Objects/Points.h"

namespace
{
// Supplies the values and hooks that the shared spray code asks for. The table goes to the base
// constructor, DescribePool hands over the two static functions as size and colour callbacks, and
// the jet functions turn random numbers into each new particle's direction and speed.
constexpr SSprayConfig kConfig{
    L"Ognetushitel",
    L"S_Ognetushitel",
    {106.0f, 2.0f, -174.0f},
    {-103.0f, 0.0f, 179.0f},
    L"TFP_Ognetushitel",
    L"Ognetushitel",
    L"del_ogon",
    2.0f,
    L"S_RegOgnetushitel",
    L"A_Dim_01",
    0.005f,
    50.0f,
};
constexpr float kSmokeHeight = -250.0f;
// Kept at file level, so the unspent part of an emission interval outlives a single region object.
float gEmission = 0.0f;
} // namespace

CLevel7Region4::CLevel7Region4() : CSprayRegion(kConfig) {}

float CLevel7Region4::ParticleSize(float f)
{
    return 260.0f * f + 70.0f;
}

uint32_t CLevel7Region4::ParticleColor(float f)
{
    // The alpha is about 0.078 at f = 0, 0.07 at f = 0.1 and 0 at f = 1.
    const float alpha = 0.07f * (1.0f - (f - 0.1f) / 0.9f);
    return ChannelToByte(alpha) << 24 | 0x00FFFFFFu;
}

void CLevel7Region4::DescribePool(SPointsSystemDesc& desc) const
{
    desc.mTexture = L"Back_006_Dim.tga";
    desc.mCount = 500;
    desc.mLifetime = 2.0f;
    desc.mForce = {0.0f, 0.0f, 2400.0f};
    desc.mDrag = 0.01f;
    desc.mSize = ParticleSize;
    desc.mColor = ParticleColor;
}

float CLevel7Region4::JetAngle(float r) const
{
    // The range is about 209 degrees at r = 0 to 187 at r = 1, so x and z both start negative; the
    // +z force of the pool then bends the jet round.
    return 3.655752f - 0.4f * r;
}

float CLevel7Region4::JetSpeed(float r) const
{
    return 500.0f * (1.0f + r);
}

float& CLevel7Region4::EmissionClock()
{
    return gEmission;
}

void CLevel7Region4::MarkVisitObjects()
{
    MarkCustomDraw({L"S_Ognetushitel", L"S_Alfa", L"S_RegOgnetushitel", L"A_Dim_01", L"A_Par"});
    SetObjectZTest(L"A_Dim_01", 1);
    SetObjectZTest(L"A_Par", 1);
}

void CLevel7Region4::DrawPoolObject(SBackObject& object)
{
    if (!object.mVisual)
        return;
    DrawDepthTested(object.mVisual, &kSmokeHeight, false, false);
    DrawPool();
}

void CLevel7Region4::DrawObject(SBackObject& object)
{
    if (object.mNameModel == L"A_Par")
        return;
    CSprayRegion::DrawObject(object);
}
