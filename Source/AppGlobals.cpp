// Storage of the start-up paths and flags.
#include "AppGlobals.h"

std::wstring gSaveRoot;
std::wstring gStartDirectory;
std::wstring gWindowTitle;
std::wstring gIniFileName;
int gInitializing = 0;
