// The engine game layer: every public header of dvkgame (and the core it builds on).
#pragma once

#include "dvkcore.h"

#include <dvkgame/BaseParamInitEmiter.h>
#include <dvkgame/DialogManager.h>
#include <dvkgame/GManagerAmbientSound.h>
#include <dvkgame/GManagerSound.h>
#include <dvkgame/GUIBaseObject.h>
#include <dvkgame/GUIControls.h>
#include <dvkgame/GUIEditBox.h>
#include <dvkgame/GUIForm.h>
#include <dvkgame/GUIMessageBox.h>
#include <dvkgame/GameSoundSystem.h>
#include <dvkgame/InitInfoFont.h>
#include <dvkgame/ModelAnimation3D.h>
#include <dvkgame/ModelAnimationManager.h>
#include <dvkgame/MouseCursor.h>
#include <dvkgame/ParamInitEmiterStaticObj3D.h>
#include <dvkgame/ParticleStateManager.h>
#include <dvkgame/ParticleSystem.h>
#include <dvkgame/ScriptFunctions.h>
#include <dvkgame/TextManager.h>
