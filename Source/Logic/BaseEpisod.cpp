// The episode controller's operations as the logic object drives them.
#include "Logic/BaseEpisod.h"

bool CBaseEpisod::Init() { return true; }
bool CBaseEpisod::InitFromSave() { return true; }
bool CBaseEpisod::Start() { return true; }
int CBaseEpisod::Update(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) { return 0; }
void CBaseEpisod::Render() {}
void CBaseEpisod::UpdatePaused(float /*dt*/) {}
bool CBaseEpisod::Resume() { return true; }
void CBaseEpisod::AbortCurrent() {}
void CBaseEpisod::PrepareSave() {}
void CBaseEpisod::FadeOutAllSounds() {}
void CBaseEpisod::PauseEpisodeSounds() {}
void CBaseEpisod::ResumeEpisodeSounds() {}
