// The engine systems and shared objects the game object hands to everything else (null until it sets them).
#pragma once

namespace dvkcore
{
class CRenderSystem;
class CInputSystem;
} // namespace dvkcore

namespace dvkgame
{
class CGameCore;
class CCamera;
class CMouseCursor;
} // namespace dvkgame

extern dvkgame::CGameCore* gGameCore;
extern dvkcore::CRenderSystem* gRenderSystem;
extern dvkcore::CInputSystem* gInputSystem;
extern dvkgame::CCamera* gCamera;
extern dvkgame::CMouseCursor* gMouseCursor;
