// The left portrait's characters and slide points.
#include "Personages/PersLeft.h"

CPersLeft::CPersLeft(dvkgame::CGameCore* core)
    : CBasePersonag(core, {{L"NikiSmall", L"NikiBig", L"Arhivarius"},
                           {-692.0f, 100.0f, -450.0f},
                           {-412.0f, 100.0f, -450.0f},
                           {-692.0f, 100.0f, -450.0f}})
{
}
