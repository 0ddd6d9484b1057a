// The midge region: its spray settings, a soft green cloud blown up from the nozzle.
#include "Regions/Level16Region3.h"

#include "Objects/Points.h"

#include <numbers>

namespace
{
// Supplies the aerosol's side of the shared spray region: the settings in kConfig, the particle
// pool with its size and colour callbacks, the jet's angle and speed, and the objects prepared for
// a visit.
constexpr SSprayConfig kConfig{
    L"Aerozol",
    L"S_Aerozol",
    {-25.0f, 2.0f, -100.0f},
    {25.0f, 0.0f, 100.0f},
    L"TFP_Aerozol",
    L"Muhi_death",
    L"del_Moshki",
    4.0f,
    L"S_RegMoshki",
    L"A_Aerozol",
    0.05f,
    10.0f,
};
// Held at file scope, so the instances share one clock and its value outlives each of them.
float gEmission = 0.0f;
} // namespace

CLevel16Region3::CLevel16Region3() : CSprayRegion(kConfig) {}

float CLevel16Region3::ParticleSize(float f)
{
    return 120.0f * f + 50.0f;
}

// Alpha climbs to 0.7 over the first tenth of life, then falls to 0 at the end: f = 0.55 gives
// alpha 0.35 and green 0.38. Alpha takes the top byte, green bits 8 to 15, and the other two bytes
// stay 0.
uint32_t CLevel16Region3::ParticleColor(float f)
{
    const float alpha = f < 0.1f ? 0.7f * f / 0.1f : 0.7f * (1.0f - (f - 0.1f) / 0.9f);
    const float green = 0.4f * (1.0f - f) + 0.2f;
    return ChannelToByte(alpha) << 24 | ChannelToByte(green) << 8;
}

void CLevel16Region3::DescribePool(SPointsSystemDesc& desc) const
{
    desc.mTexture = L"Back_006_Dim.tga";
    desc.mCount = 500;
    desc.mLifetime = 1.0f;
    desc.mForce = {0.0f, 0.0f, 100.0f};
    desc.mDrag = 0.01f;
    desc.mSize = ParticleSize;
    desc.mColor = ParticleColor;
}

float CLevel16Region3::JetAngle(float r) const
{
    return 2.0f * std::numbers::pi_v<float> * r;
}

float CLevel16Region3::JetSpeed(float r) const
{
    return 100.0f * r;
}

float& CLevel16Region3::EmissionClock()
{
    return gEmission;
}

void CLevel16Region3::MarkVisitObjects()
{
    MarkCustomDraw({L"S_Aerozol", L"A_Aerozol", L"S_RegMoshki", L"S_Alfa"});
    SetObjectZTest(L"A_Aerozol", 1);
}
