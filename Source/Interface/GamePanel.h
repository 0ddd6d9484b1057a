// The in-game panel as the scene base and the logic use it: the overlay models it lends and the cursor
// of its current cursor mode. One instance, gGamePanel.
#pragma once

namespace dvkgame
{
class CStaticObject3D;
class CMouseCursor;
} // namespace dvkgame

class CGamePanel
{
public:
    CGamePanel() = default;
    virtual ~CGamePanel() = default;
    CGamePanel(const CGamePanel&) = delete;
    CGamePanel& operator=(const CGamePanel&) = delete;

    // Overlay models owned by the panel (null when it has none).
    virtual dvkgame::CStaticObject3D* GetLevelDimModel() { return nullptr; }
    virtual dvkgame::CStaticObject3D* GetRegionDimModel() { return nullptr; }
    virtual dvkgame::CStaticObject3D* GetSceneFadeModel() { return nullptr; }
    virtual dvkgame::CStaticObject3D* GetZoomFrameModel() { return nullptr; }
    // The full-screen dark model of the logic's and the episode's fades.
    virtual dvkgame::CStaticObject3D* GetEpisodeFadeModel() { return nullptr; }
    // Shows the image of the current cursor mode on the cursor; nothing with a null cursor.
    virtual void ApplyCursor(float /*dt*/, dvkgame::CMouseCursor* /*cursor*/) {}
};

extern CGamePanel* gGamePanel;
