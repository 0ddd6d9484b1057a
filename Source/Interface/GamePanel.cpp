// The in-game panel instance.
#include "Interface/GamePanel.h"

CGamePanel* gGamePanel = nullptr;
