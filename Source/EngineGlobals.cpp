// The engine systems and shared objects the game object hands to everything else.
#include "EngineGlobals.h"

dvkgame::CGameCore* gGameCore = nullptr;
dvkcore::CRenderSystem* gRenderSystem = nullptr;
dvkcore::CInputSystem* gInputSystem = nullptr;
dvkgame::CCamera* gCamera = nullptr;
dvkgame::CMouseCursor* gMouseCursor = nullptr;
