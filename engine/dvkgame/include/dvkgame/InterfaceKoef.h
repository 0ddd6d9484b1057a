// Interface factors of the current device: pixels per virtual-screen unit (height and width) and the
// pixel offset of the 1024-unit virtual screen inside a wider back buffer. Recomputed after every
// device set-up.
#pragma once

namespace dvkcore
{
class CRenderSystem;
}

namespace dvkgame
{

class CGameCore;

void CalculateInterfaceKoef(dvkcore::CRenderSystem* render);
// The same for the core's render system.
void CalculateInterfaceKoef(CGameCore* core);

// Back-buffer height / 768 (the 2D screen's height).
float GetKH();
// Pixels per virtual unit across: the same as GetKH with the wide view on, width / 1024 without.
float GetKW();
// Pixels from the back buffer's left edge to the virtual screen's left edge (0 without the wide view).
float GetInterfaceOffsetX();

} // namespace dvkgame
