// The scene base's operations that the logic groups, mouse dispatch, logic runner, highlights, activity
// queue, camera zoom, command interpreter, path objects, tips and overlays give their behaviour to; here
// each does the least: nothing, no result, or "not handled".
#include "Levels/BaseBack.h"

// Path objects: the scene has none.
int CBaseBack::LoadPathObjects(const std::wstring& /*pathFile*/)
{
    return 1;
}

// Logic groups: nothing is hidden or shown.
void CBaseBack::HideSimpleObject(const std::wstring& /*kind*/, SLogicObject& /*object*/) {}
void CBaseBack::HideSimpleGroup(const std::wstring& /*kind*/, std::vector<SLogicObject>& /*group*/) {}
void CBaseBack::StartObjectEffects(const std::wstring& /*kind*/, SLogicObject& /*object*/) {}
void CBaseBack::ShowSimpleGroup(const std::wstring& /*kind*/, std::vector<SLogicObject>& /*group*/) {}
void CBaseBack::HidePiece(const std::wstring& /*kind*/, SLogicPiece& /*piece*/) {}
void CBaseBack::HideComplexGroup(const std::wstring& /*kind*/, std::vector<SLogicComplex>& /*group*/) {}
void CBaseBack::StartPieceEffects(const std::wstring& /*kind*/, SLogicPiece& /*piece*/) {}
void CBaseBack::ShowComplexGroup(const std::wstring& /*kind*/, std::vector<SLogicComplex>& /*group*/) {}

// Event routing and commands: nothing is handled (nonzero).
int CBaseBack::RunRegionEvent(const std::wstring& /*scene*/, const std::wstring& /*event*/,
                              ELogicPhase /*phase*/)
{
    return 1;
}

int CBaseBack::RunLogicEvent(const std::wstring& /*event*/, ELogicPhase /*phase*/)
{
    return 1;
}

int CBaseBack::ExecuteCommand(const SAction& /*action*/, ELogicPhase /*phase*/)
{
    return 1;
}

int CBaseBack::RunVariant(SActionVariant& /*variant*/, SActionEntry& /*entry*/, int& /*ret*/,
                          ELogicPhase /*phase*/)
{
    return 0;
}

bool CBaseBack::TestLogicCondition(const SActionIf& /*condition*/, ELogicPhase /*phase*/)
{
    return false;
}

int CBaseBack::RunRefVariant(SActionVariant& /*variant*/, SActionEntry& /*entry*/, int& /*ret*/,
                             ELogicPhase /*phase*/)
{
    return 0;
}

bool CBaseBack::TestRefCondition(const SActionIf& /*condition*/, SActionEntry& /*entry*/)
{
    return false;
}

int CBaseBack::OnLogicEvent(const std::wstring& /*event*/, ELogicPhase /*phase*/)
{
    return 1;
}

bool CBaseBack::FindLogicEntry(const std::wstring& /*event*/, SActionEntry*& /*out*/)
{
    return false;
}

int CBaseBack::RunRegionLogic(const std::wstring& /*scene*/, const std::wstring& /*event*/,
                              ELogicPhase /*phase*/)
{
    return 1;
}

int CBaseBack::RunLogic(const std::wstring& /*event*/, ELogicPhase /*phase*/)
{
    return 1;
}

bool CBaseBack::HasLogicEntry(const std::wstring& /*event*/)
{
    return false;
}

// Logic-group look-ups: nothing is found.
bool CBaseBack::IsLastPieceLeft(const std::wstring& /*kind*/, const std::wstring& /*name*/, int /*index*/)
{
    return false;
}

bool CBaseBack::FindPieceByIndex(int /*index*/)
{
    return false;
}

bool CBaseBack::FindPieceByIndex(int /*index*/, std::wstring& /*kind*/, SLogicComplex*& /*object*/,
                                 SLogicPiece*& /*piece*/)
{
    return false;
}

bool CBaseBack::FindComplexObject(const std::wstring& /*kind*/, const std::wstring& /*name*/)
{
    return false;
}

bool CBaseBack::FindComplexObject(const std::wstring& /*kind*/, const std::wstring& /*name*/,
                                  std::vector<SLogicComplex>*& /*group*/, SLogicComplex*& /*object*/)
{
    return false;
}

bool CBaseBack::FindSimpleByIndex(int /*index*/)
{
    return false;
}

bool CBaseBack::FindSimpleByIndex(int /*index*/, std::wstring& /*kind*/, SLogicObject*& /*object*/)
{
    return false;
}

bool CBaseBack::FindSimpleObject(const std::wstring& /*kind*/, const std::wstring& /*name*/)
{
    return false;
}

bool CBaseBack::FindSimpleObject(const std::wstring& /*kind*/, const std::wstring& /*name*/,
                                 std::vector<SLogicObject>*& /*group*/, SLogicObject*& /*object*/)
{
    return false;
}

// Mouse dispatch and taking: nothing reacts.
int CBaseBack::OnMouseMoveObject(int /*index*/, const std::wstring& /*groupType*/,
                                 const std::wstring& /*kind*/, const std::wstring& /*name*/)
{
    return 1;
}

int CBaseBack::OnMouseClickObject(int /*index*/, const std::wstring& /*groupType*/,
                                  const std::wstring& /*kind*/, const std::wstring& /*name*/)
{
    return 1;
}

int CBaseBack::PickSimpleObject(int /*index*/, const std::wstring& /*kind*/, const std::wstring& /*name*/)
{
    return 0;
}

int CBaseBack::PickComplexPiece(int /*index*/, const std::wstring& /*kind*/, const std::wstring& /*name*/)
{
    return 0;
}

bool CBaseBack::IsHintTarget(int /*index*/, const std::wstring& /*groupType*/, const std::wstring& /*kind*/,
                             const std::wstring& /*name*/)
{
    return false;
}

bool CBaseBack::CanTakeObject(int /*index*/, const std::wstring& /*kind*/, const std::wstring& /*name*/)
{
    return false;
}

bool CBaseBack::CanTakePiece(int /*index*/, const std::wstring& /*kind*/, const std::wstring& /*name*/)
{
    return false;
}

int CBaseBack::OnMouseSimpleObject(int /*index*/, int /*clicked*/)
{
    return 1;
}

int CBaseBack::OnMouseComplexPiece(int /*index*/, int /*clicked*/)
{
    return 1;
}

int CBaseBack::OnMouseSceneObject(int /*index*/, int /*clicked*/)
{
    return 1;
}

void CBaseBack::OnObjectMouse(int /*index*/, int /*clicked*/, dvkgame::CMouseCursor* /*cursor*/) {}
void CBaseBack::SetCursorForKind(const std::wstring& /*kind*/) {}
void CBaseBack::SetCursorForPush(const std::wstring& /*kind*/) {}
void CBaseBack::StartTakeBurst(int /*index*/) {}

// Alpha fades: none is started.
void CBaseBack::StartAlphaFade(int /*index*/, const std::wstring& /*mode*/) {}
void CBaseBack::UpdateAlphaFades(float /*dt*/, float /*factor*/) {}

// Activity queue: nothing is queued.
void CBaseBack::EnqueueState(EBackState /*state*/, int /*argument*/) {}
void CBaseBack::FinishState(int /*argument*/) {}
void CBaseBack::EnterState(int /*argument*/) {}
void CBaseBack::LeaveState(int /*argument*/) {}

// Camera zoom and reveal: the view stays.
void CBaseBack::StartZoomIn(const dvkmath::Vec3f& /*target*/, float /*zoomFactor*/, float /*frameScale*/) {}
void CBaseBack::StartZoomToObject(const std::wstring& /*name*/, float /*zoomFactor*/, float /*frameScale*/) {}
void CBaseBack::StartZoomOut() {}
void CBaseBack::UpdateZoom(float /*dt*/) {}
void CBaseBack::MoveZoomedView(const dvkmath::Vec3f& /*point*/) {}
void CBaseBack::RenderZoomFrame() {}
void CBaseBack::SetRevealAlpha(float /*alpha*/) {}
void CBaseBack::ApplyZoomMatrix() {}
void CBaseBack::AddCameraReveal(const std::wstring& /*type*/, const std::wstring& /*kind*/,
                                const std::wstring& /*name*/)
{
}
void CBaseBack::AddCameraRevealByMask(const std::wstring& /*pattern*/, int /*first*/, int /*last*/) {}
void CBaseBack::FinishCameraReveal() {}

// Timer, give-item, mini-game and dialog states: nothing runs.
void CBaseBack::UpdateTimerState(float /*dt*/) {}
void CBaseBack::UpdateGiveItemState(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) {}
void CBaseBack::RenderGiveItemState() {}
void CBaseBack::UpdateMiniGameState(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) {}
void CBaseBack::RenderMiniGameState() {}
void CBaseBack::OnMiniGameWon(const std::wstring& /*name*/) {}
void CBaseBack::QueueDialog(const std::wstring& /*name*/, int /*dim*/) {}
void CBaseBack::UpdateDialogState(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) {}
void CBaseBack::RenderDialogState() {}
void CBaseBack::QueueSceneDialog(const std::wstring& /*name*/, int /*dim*/) {}
void CBaseBack::QueueGiveItem(const std::wstring& /*item*/) {}

// Glints and highlights: none is shown; without a highlight record nothing is drawn highlighted.
void CBaseBack::StartZoneGlint(int /*index*/, int /*mode*/) {}
void CBaseBack::RemoveObjectGlint(int /*index*/) {}
void CBaseBack::UpdateGlints(float /*dt*/) {}
void CBaseBack::FlashGlints(int /*index*/) {}
void CBaseBack::AddHighlight(int /*index*/, int /*selIndex*/) {}
void CBaseBack::StartHighlight(int /*index*/) {}
void CBaseBack::ResetHighlights() {}
void CBaseBack::RemoveHighlight(int /*index*/) {}
void CBaseBack::ShowWrongHighlight(int /*index*/) {}
void CBaseBack::UpdateHighlights(float /*dt*/) {}
void CBaseBack::SetHighlightsAlpha(float /*alpha*/) {}

void CBaseBack::DrawHighlighted(dvkgame::CBaseGeometryObject* /*visual*/) {}

// Tips: none is shown.
void CBaseBack::ShowCharacterTip(const std::wstring& /*key*/) {}
void CBaseBack::ShowTextTip(const std::wstring& /*key*/, const std::wstring& /*section*/) {}
void CBaseBack::ShowTipString(const std::wstring& /*text*/) {}
void CBaseBack::ShowItemHintTip(const std::wstring& /*item*/) {}

// Overlays: nothing is dimmed or faded.
void CBaseBack::DimOverlayIn(float /*alpha*/) {}
void CBaseBack::DimOverlayOut(float /*alpha*/) {}
void CBaseBack::UpdateDimOverlay(float /*dt*/) {}
void CBaseBack::RenderDimOverlay() {}
void CBaseBack::FadeOverlayIn() {}
void CBaseBack::FadeOverlayOut() {}
void CBaseBack::UpdateFadeOverlay(float /*dt*/) {}
void CBaseBack::RenderFadeOverlay() {}

// Path objects: none runs.
int CBaseBack::StartPathObject(const std::wstring& /*name*/, const std::wstring& /*event*/, int /*wait*/)
{
    return 0;
}

int CBaseBack::StopPathObject(const std::wstring& /*name*/, int /*runEvent*/)
{
    return 0;
}

void CBaseBack::FinishPathObjects(int /*flag*/) {}
void CBaseBack::UpdatePathObjects(float /*dt*/) {}

// Developer keys: no command is read.
bool CBaseBack::PollDeveloperKeys(std::wstring& /*command*/)
{
    return false;
}

void CBaseBack::RunDeveloperCommand(const std::wstring& /*command*/) {}
void CBaseBack::RunDeveloperCommandLine(const std::vector<std::wstring>& /*words*/) {}

void CBaseBack::FlushActivities() {}

// Hint zoom and targets: nothing is hinted.
void CBaseBack::ShowHintObject(int /*index*/) {}
void CBaseBack::UpdateHintState(float /*dt*/) {}

bool CBaseBack::AddHintTarget(const std::wstring& /*kind*/, const std::wstring& /*name*/,
                              std::vector<int>& /*ids*/, int /*id*/, const std::wstring& /*taskKind*/)
{
    return false;
}

// Delayed commands: none is waiting.
void CBaseBack::RunDueCommands(float /*dt*/) {}
void CBaseBack::RunAllDelayedCommands() {}

// Message state: no message shows and nothing blocks the input.
void CBaseBack::ShowMessage(const std::wstring& /*textId*/) {}
void CBaseBack::ShowSceneHint(const std::wstring& /*textId*/) {}
void CBaseBack::EnterMessageState() {}
void CBaseBack::UpdateMessageState(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) {}
void CBaseBack::RenderMessageState() {}

bool CBaseBack::IsMessageShown()
{
    return false;
}

bool CBaseBack::IsInputBlocked()
{
    return false;
}

bool CBaseBack::IsObjectEvent(const std::wstring& /*event*/, const std::wstring& /*name*/)
{
    return true;
}

// Tasks: none is opened, deleted, shown or collected.
void CBaseBack::OpenSimpleTask(const std::wstring& /*kind*/, const std::wstring& /*name*/, int /*mode*/) {}
void CBaseBack::OpenComplexTask(const std::wstring& /*kind*/, const std::wstring& /*name*/, int /*mode*/) {}
void CBaseBack::DeleteSimpleTask(const std::wstring& /*kind*/, const std::wstring& /*name*/) {}
void CBaseBack::DeleteComplexTask(const std::wstring& /*kind*/, const std::wstring& /*name*/) {}
void CBaseBack::SetSimpleTaskVisible(const std::wstring& /*kind*/, const std::wstring& /*name*/,
                                     int /*visible*/, const std::wstring& /*mode*/, int /*reset*/)
{
}
void CBaseBack::SetComplexTaskVisible(const std::wstring& /*kind*/, const std::wstring& /*name*/,
                                      int /*visible*/, const std::wstring& /*mode*/, int /*reset*/)
{
}
void CBaseBack::CollectComplexPieces(const std::wstring& /*kind*/, STaskState& /*task*/) {}

// Hint counts: nothing to hint.
bool CBaseBack::HasClickablePieces(const std::wstring& /*kind*/, const std::wstring& /*name*/)
{
    return false;
}

int CBaseBack::CountHintFindObjects()
{
    return 0;
}

int CBaseBack::CountHintObjects(const std::wstring& /*kind*/)
{
    return 0;
}

int CBaseBack::CountHintPushObjects()
{
    return 0;
}

int CBaseBack::CountHintMouseObjects()
{
    return 0;
}

// Idle while nothing is queued and no activity runs.
bool CBaseBack::IsIdle()
{
    return mActivityQueue.empty() && mActiveCount == 0;
}

bool CBaseBack::SearchHint()
{
    return false;
}

bool CBaseBack::CanLeave()
{
    return IsIdle();
}

bool CBaseBack::OnItemDrag(const std::wstring& /*item*/, const dvkmath::Vec3f& /*point*/)
{
    return false;
}

void CBaseBack::OnItemDragEnd(const std::wstring& /*item*/) {}
