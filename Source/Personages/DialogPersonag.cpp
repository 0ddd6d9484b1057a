// The dialog player.
#include "Personages/DialogPersonag.h"

CDialogPersonag* gDialogPersonag = nullptr;

CDialogPersonag::CDialogPersonag(dvkgame::CGameCore* core) : mCore(core) {}

int CDialogPersonag::LoadDialogLogic(const std::wstring& /*file*/) { return 0; }
int CDialogPersonag::PlayDialog(const std::wstring& /*name*/) { return 0; }
int CDialogPersonag::Update(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) { return 1; }
void CDialogPersonag::Render() {}
void CDialogPersonag::StopDialog() {}
int CDialogPersonag::ReInit() { return 1; }
