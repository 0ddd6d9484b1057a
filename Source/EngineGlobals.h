// The engine systems and shared objects the game object hands to everything else (null until it sets them).
#pragma once

namespace dvkcore
{
class CRenderSystem;
class CInputSystem;
class CWindowSystem;
} // namespace dvkcore

namespace dvkgame
{
class CGameCore;
class CCamera;
class CMouseCursor;
class CGameLight;
class CGameSoundSystem;
class CTextManager;
class CParticleStateManager;
class CModelAnimationManager;
} // namespace dvkgame

extern dvkgame::CGameCore* gGameCore;
extern dvkcore::CRenderSystem* gRenderSystem;
extern dvkcore::CInputSystem* gInputSystem;
extern dvkgame::CCamera* gCamera;
extern dvkgame::CMouseCursor* gMouseCursor;
extern dvkcore::CWindowSystem* gWindowSystem;
extern dvkgame::CGameSoundSystem* gSoundSystem;
extern dvkgame::CTextManager* gTextManager;
extern dvkgame::CParticleStateManager* gParticleStateManager;
extern dvkgame::CModelAnimationManager* gModelAnimationManager;
extern dvkgame::CGameLight* gLight;
