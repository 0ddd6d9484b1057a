// The engine core: every public header of dvkcore.
#pragma once

#include <dvkcore/DebugLog.h>
#include <dvkcore/FileSystem.h>
#include <dvkcore/Font.h>
#include <dvkcore/ScreenQuads.h>
#include <dvkcore/Timer.h>
#include <dvkcore/XmlAccess.h>
