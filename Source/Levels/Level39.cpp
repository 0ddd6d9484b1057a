// Level 39: the wall's and the chain's fragment bursts and the shrunken ball.
#include "Levels/Level39.h"

#include <dvkgame/BaseGeometryObject.h>
#include <plat/wstr.h>

// Each burst refills its own fragment list just before the particles start, and the scene start
// fills both lists as well. The ball is dealt with at the scene start alone.
CLevel39::CLevel39() = default;
CLevel39::~CLevel39() = default;

void CLevel39::BuildWall()
{
    BuildFragmentList(*this, NumberedNames(L"S_ChasticySteny_0", 1, 15), mFragments);
}

void CLevel39::BuildChain()
{
    BuildFragmentList(*this, NumberedNames(L"S_ChasticyCepi_0", 1, 5), mFragments2);
}

// The pointer's visibility is checked once per scene start, not followed afterwards. X and Z are
// set to 0.83 rather than multiplied, so a repeated start does not shrink the ball further, and Y
// is left as it was.
void CLevel39::ShrinkBall()
{
    if (!IsObjectVisible(L"S_Ukazatel"))
        return;
    for (const wchar_t* name : {L"S_Shar", L"S_Kreplenieshara"})
        if (dvkgame::CBaseGeometryObject* model = GetObjectModel(name))
        {
            model->SetScaleX(0.83f);
            model->SetScaleZ(0.83f);
        }
}

int CLevel39::OnLogicEvent(const std::wstring& event, ELogicPhase phase)
{
    if (phase == ELogicPhase::Test)
        return 1;
    if (plat::IEqualsAscii(event, L"a_back_start"))
    {
        BuildWall();
        BuildChain();
        ShrinkBall();
    }
    else if (plat::IEqualsAscii(event, L"a_vzriv"))
    {
        BuildWall();
        StartFragmentBurst(mEffectParticles, mFragments, L"Back39_kamni");
    }
    else if (plat::IEqualsAscii(event, L"a_cep"))
    {
        BuildChain();
        StartFragmentBurst(mEffectParticles, mFragments2, L"Back39_cep");
    }
    return 1;
}
