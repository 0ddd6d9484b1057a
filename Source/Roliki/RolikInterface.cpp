// The cut-scene overlay.
#include "Roliki/RolikInterface.h"

CRolikInterface* gRolikInterface = nullptr;

CRolikInterface::CRolikInterface(dvkgame::CGameCore* core) : mCore(core) {}

int CRolikInterface::LoadInterface(const std::wstring& /*file*/) { return 0; }
void CRolikInterface::ReInit() {}

CRolikInterface* GetRolikInterface(dvkgame::CGameCore* core)
{
    if (gRolikInterface == nullptr)
        gRolikInterface = new CRolikInterface(core);
    return gRolikInterface;
}
