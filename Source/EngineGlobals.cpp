// The engine systems and shared objects the game object hands to everything else.
#include "EngineGlobals.h"

dvkgame::CGameCore* gGameCore = nullptr;
dvkcore::CRenderSystem* gRenderSystem = nullptr;
dvkcore::CInputSystem* gInputSystem = nullptr;
dvkgame::CCamera* gCamera = nullptr;
dvkgame::CMouseCursor* gMouseCursor = nullptr;
dvkcore::CWindowSystem* gWindowSystem = nullptr;
dvkgame::CGameSoundSystem* gSoundSystem = nullptr;
dvkgame::CTextManager* gTextManager = nullptr;
dvkgame::CParticleStateManager* gParticleStateManager = nullptr;
dvkgame::CModelAnimationManager* gModelAnimationManager = nullptr;
dvkgame::CGameLight* gLight = nullptr;
