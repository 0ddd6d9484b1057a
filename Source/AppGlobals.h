// Paths and flags the program entry sets once at start-up and everything else reads.
#pragma once

#include <string>

// The application-data folder, a backslash and the configured save folder (no trailing backslash).
extern std::wstring gSaveRoot;
// The working folder after the start-up folder fallback.
extern std::wstring gStartDirectory;
// The window title when the text tables give none.
extern std::wstring gWindowTitle;
// The name of the settings file inside gSaveRoot ("game.ini").
extern std::wstring gIniFileName;
// 1 from the start of the program until the game object has been initialised.
extern int gInitializing;
