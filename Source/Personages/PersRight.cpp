// The right portrait's characters and slide points.
#include "Personages/PersRight.h"

CPersRight::CPersRight(dvkgame::CGameCore* core)
    : CBasePersonag(core, {{L"Alex", L"Lisa"},
                           {692.0f, 100.0f, -450.0f},
                           {390.0f, 100.0f, -450.0f},
                           {692.0f, 100.0f, -450.0f}})
{
}
